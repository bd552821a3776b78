/*
 * Limits requests with one token bucket per key under a single mutex. A bucket starts full and
 * refills by elapsed time when next used.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace server {

namespace {
constexpr std::size_t kSweepAbove = 100'000;
}  // namespace

bool RateLimiter::allow(const std::string& key, int& retryAfter, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kSweepAbove) forgetIdle(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        // A `now` earlier than the last use adds no tokens.
        const double seconds = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, seconds) * rate_);
        b.at = now;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // With 0.25 tokens left at 0.5 a second, 1.5 seconds round up to 2.
    retryAfter = std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / rate_)));
    return false;
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    if (now - swept_ < std::chrono::seconds(1)) return;
    swept_ = now;
    // A bucket idle this long would be full again, just like a new one, so erasing it changes no
    // answer.
    const double refill = burst_ / rate_;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double idle = std::chrono::duration<double>(now - it->second.at).count();
        it = idle >= refill ? buckets_.erase(it) : std::next(it);
    }
}

}  // namespace server
