/*
 * Builds, combines and takes apart 2D transforms whose x axis image is (a, b) and y axis image is
 * (c, d), with depth scaled and moved separately.
 */
#include "engine/Affine.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegrees = 180.f / std::numbers::pi_v<float>;
}

Affine Affine::trs(Vec3 position, float degrees, Vec3 scale) {
    const float radians = degrees / kDegrees;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    Affine m;
    // A quarter turn with scale (2, 3) gives a = 0, b = 2, c = -3, d = 0, so (1, 0) lands on (0,
    // 2).
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    m.sz = scale.z;
    m.tz = position.z;
    return m;
}

// The right-hand map applies first, so a parent's matrix goes on the left.
Affine Affine::operator*(const Affine& in) const {
    Affine m;
    m.a = a * in.a + c * in.b;
    m.b = b * in.a + d * in.b;
    m.c = a * in.c + c * in.d;
    m.d = b * in.c + d * in.d;
    m.tx = a * in.tx + c * in.ty + tx;
    m.ty = b * in.tx + d * in.ty + ty;
    m.sz = sz * in.sz;
    m.tz = sz * in.tz + tz;
    return m;
}

Vec3 Affine::invert(Vec3 p, Vec3 fallback) const {
    Vec3 out = fallback;
    const float det = a * d - b * c;
    if (det != 0.f) {
        const float x = p.x - tx;
        const float y = p.y - ty;
        out.x = (d * x - c * y) / det;
        out.y = (-b * x + a * y) / det;
    }
    if (sz != 0.f) {
        out.z = (p.z - tz) / sz;
    }
    return out;
}

float Affine::rotationDegrees() const { return std::atan2(b, a) * kDegrees; }

Vec3 Affine::scale() const {
    const float sx = std::hypot(a, b);
    const float det = a * d - b * c;
    // Dividing the determinant by sx keeps a mirror's sign, always on y: scale (-2, 3) reads back
    // as (2, -3) with a half turn.
    return {sx, sx != 0.f ? det / sx : std::hypot(c, d), sz};
}

}  // namespace engine
