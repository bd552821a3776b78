#pragma once
// The device's vibration motor: one buzz of a length and a strength.
namespace platform {

class Vibrator {
public:
    static constexpr int kMinAmplitude = 1;
    static constexpr int kMaxAmplitude = 255;

    virtual ~Vibrator() = default;
    virtual void vibrate(long long milliseconds, int amplitude) = 0;
};

}  // namespace platform
