#pragma once
// The desktop build's vibration motor: every buzz is kept (length and
// strength) and shown as a short shake of the screen.
#include <vector>

#include "platform/Vibrator.h"

namespace platform {

class LocalDevice;

class LocalVibrator final : public Vibrator {
public:
    struct Buzz {
        long long milliseconds;
        int amplitude;
    };

    explicit LocalVibrator(LocalDevice& device) : device_(device) {}

    void vibrate(long long milliseconds, int amplitude) override;
    const std::vector<Buzz>& history() const { return history_; }

private:
    LocalDevice& device_;
    std::vector<Buzz> history_;
};

}  // namespace platform
