#include "platform/LocalVibrator.h"

#include <algorithm>

#include "engine/Log.h"
#include "platform/LocalDevice.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// A phone's browser buzzes the phone itself; it has no strength to set. It
// refuses before the player has touched the page (and says so in the
// console), so it is not asked then; it may refuse later too (vibration
// turned off for the site).
EM_JS(int, buzzPhone, (double milliseconds), {
    try {
        if (typeof navigator.vibrate !== 'function') return 0;
        if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
        return navigator.vibrate(milliseconds) ? 1 : 0;
    } catch (error) {
        return 0;
    }
});
#else
int buzzPhone(double) { return 0; }
#endif

}  // namespace

void LocalVibrator::vibrate(long long milliseconds, int amplitude) {
    if (milliseconds <= 0 || amplitude < kMinAmplitude || amplitude > kMaxAmplitude) {
        engine::Log::warn("Vibration: " + std::to_string(milliseconds) + " ms at amplitude " +
                          std::to_string(amplitude) + " is not a buzz the motor can make");
        return;
    }
    history_.push_back({milliseconds, amplitude});
    // A phone that buzzed needs no picture of it: the board stays still
    // under the finger.
    if (buzzPhone(static_cast<double>(milliseconds)) != 0) return;
    // A short buzz still shows for a few frames, or nobody would see it.
    const double seconds = std::max(static_cast<double>(milliseconds) / 1000.0, 0.06);
    if (DeviceLayer* layer = device_.layer()) layer->shake(seconds, 2.f + 6.f * static_cast<float>(amplitude) / kMaxAmplitude);
}

}  // namespace platform
