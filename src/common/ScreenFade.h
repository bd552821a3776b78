#pragma once
// The fade every screen controller carries: when its scene starts a black
// mask fades away (the reveal, fadeOut), and a leave action fades it in to
// opaque black (the cover, fadeIn) before the next scene loads. A leave
// request while the mask shows is dropped, not queued. Each controller picks
// the clock its fades run on.
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Tweens.h"

namespace onestroke {

class ScreenFade : public engine::Component {
public:
    static constexpr float kDuration = 1.f;

    // The full-screen cover; always black, only its alpha changes.
    engine::Ref<engine::Image> mask;

    void fadeOut();
    void fadeIn(const std::string& sceneName);
    void OnUpdateTween(float value);
    void fadeOutOver();
    void fadeInOver(const std::string& sceneName);

    engine::Clock fadeClock() const { return clock_; }
    void describe(nlohmann::json& out) const override;

protected:
    explicit ScreenFade(engine::Clock clock) : clock_(clock) {}
    ScreenFade(const ScreenFade&) = default;
    void remapRefs(const engine::CloneMap& map) override;

private:
    bool maskShown() const;
    engine::TweenSettings settings();

    engine::Clock clock_;
};

}  // namespace onestroke
