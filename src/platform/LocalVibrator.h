#pragma once
// The stand-in vibration motor: every buzz is kept (length and strength);
// in a browser that can buzz the phone it does, elsewhere the screen gives
// a short shake instead.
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
