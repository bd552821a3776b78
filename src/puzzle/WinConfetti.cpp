/*
 * Waits for the shared win flag, then throws paper once and moves it by hand until its time is up.
 * update() drives it all: burst() fills pieces_, fly() moves and fades what is there, and clear()
 * destroys it. burst_ stays true afterwards, so a component that has thrown its paper ignores the
 * flag from then on.
 */
#include "puzzle/WinConfetti.h"

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/Time.h"

namespace onestroke {

namespace {

constexpr float kGravity = 9.f;  // board units per second squared
constexpr float kFadeSeconds = 0.6f;
constexpr engine::Color kPaper[] = {
    {0.98f, 0.71f, 0.20f, 1.f}, {0.27f, 0.55f, 0.93f, 1.f}, {0.20f, 0.85f, 0.45f, 1.f},
    {0.95f, 0.40f, 0.62f, 1.f}, {0.96f, 0.97f, 1.f, 1.f},
};

}  // namespace

void WinConfetti::update() {
    if (!burst_) {
        if (GameData::getInstance().isWin) burst();
        return;
    }
    if (pieces_.empty()) return;
    engine().wakeWithin(0.0);
    age_ += time().deltaTime();
    if (age_ >= kSeconds) {
        clear();
        return;
    }
    fly(time().deltaTime());
}

void WinConfetti::burst() {
    burst_ = true;
    for (int i = 0; i < kPieces; ++i) {
        engine::SceneObject& piece = engine().createObject("confetti", &sceneObject());
        // Braced lists are evaluated left to right, so the draws come in a fixed order. Adding,
        // removing or moving a random() call shifts the values of the draws after it.
        piece.setLocalPosition({random(-0.6f, 0.6f), random(-1.2f, -0.6f), 0.f});
        piece.setLocalRotation(random(0.f, 360.f));
        auto& paper = piece.addComponent<engine::Sprite>();
        paper.setSize({random(0.10f, 0.16f), random(0.18f, 0.26f)});
        paper.setColor(kPaper[i % std::size(kPaper)]);
        paper.setOrder(order_);
        pieces_.push_back({&piece, {random(-3.2f, 3.2f), random(2.5f, 6.f)}, random(-540.f, 540.f)});
    }
}

void WinConfetti::fly(float dt) {
    // Full opacity until 1.9 s, then a straight fall to zero at 2.5 s; at 2.2 s it is 0.3 / 0.6 =
    // 0.5.
    const float fade = age_ > kSeconds - kFadeSeconds ? (kSeconds - age_) / kFadeSeconds : 1.f;
    for (Piece& p : pieces_) {
        engine::SceneObject* object = p.object.get();
        if (!object) continue;
        p.velocity.y -= kGravity * dt;
        const engine::Vec3 at = object->localPosition();
        object->setLocalPosition({at.x + p.velocity.x * dt, at.y + p.velocity.y * dt, at.z});
        object->setLocalRotation(object->localRotation() + p.spin * dt);
        if (auto* paper = object->getComponent<engine::Sprite>()) {
            engine::Color c = paper->color();
            c.a = fade;
            paper->setColor(c);
        }
    }
}

void WinConfetti::clear() {
    for (Piece& p : pieces_) {
        if (p.object) engine().destroy(*p.object);
    }
    pieces_.clear();
}

float WinConfetti::random(float low, float high) {
    // xorshift32: small, fast, and the same sequence on every machine.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The low 24 bits over 2^24 give a fraction from 0 to just under 1: 0x800000 is one half, so
    // random(-3.2, 3.2) gives 0. The seed must not be zero, or these shifts would yield zero for
    // ever.
    return low + (high - low) * static_cast<float>(seed_ & 0xffffffu) / static_cast<float>(0x1000000);
}

void WinConfetti::describe(nlohmann::json& out) const { out["confetti"] = static_cast<int>(pieces_.size()); }

}  // namespace onestroke
