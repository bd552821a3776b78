#pragma once
// Token buckets by key (an address, a player): each key may spend `rate`
// requests a second on average and `burst` at once. Kept in memory per
// process; behind several processes each holds its own share.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}

    // Whether `key` may go on now; when not, `retryAfter` says in how many
    // whole seconds it may (at least 1).
    bool allow(const std::string& key, int& retryAfter, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    // Full buckets are forgotten now and then, so the table stays the size
    // of the keys that were busy lately.
    void forgetIdle(Clock::time_point now);

    double rate_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point swept_{};
};

}  // namespace server
