#include "platform/LocalVibrator.h"

#include <algorithm>

#include "engine/Log.h"
#include "platform/LocalDevice.h"

namespace platform {

void LocalVibrator::vibrate(long long milliseconds, int amplitude) {
    if (milliseconds <= 0 || amplitude < kMinAmplitude || amplitude > kMaxAmplitude) {
        engine::Log::warn("Vibration: " + std::to_string(milliseconds) + " ms at amplitude " +
                          std::to_string(amplitude) + " is not a buzz the motor can make");
        return;
    }
    history_.push_back({milliseconds, amplitude});
    // A short buzz still shows for a few frames, or nobody would see it.
    const double seconds = std::max(static_cast<double>(milliseconds) / 1000.0, 0.06);
    if (DeviceLayer* layer = device_.layer()) layer->shake(seconds, 2.f + 6.f * static_cast<float>(amplitude) / kMaxAmplitude);
}

}  // namespace platform
