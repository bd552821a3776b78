/*
 * Answers Backend calls from plain members, which a test sets and reads through the extra methods
 * below the overrides. Injected events wait in pending_ until the next pollEvents hands them over
 * in order, so inject has to come before the poll that should see them. Apart from the wake
 * counter nothing is synchronized, so the other calls belong on one thread.
 */
#pragma once
// A backend without a device, for tests: events are injected, frames and
// sounds are recorded, the wall clock only moves when told.
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace engine {

class NullBackend final : public Backend {
public:
    // One accepted call of play; a clip id out of range leaves no record.
    struct Playback {
        std::string clip;  // resource path
        bool loop = false;
        float volume = 1.f;
        VoiceId voice = -1;
        // Only stop clears this: a clip that does not loop never ends by itself, whatever
        // advanceWall adds.
        bool playing = true;
    };

    void pollEvents(std::vector<InputEvent>& out) override;
    void present(const DrawList& list) override;
    double wallSeconds() override { return wall_; }
    void wake() override { ++wakes_; }
    ClipId loadClip(const std::string& resourcePath) override;
    VoiceId play(ClipId clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setAudioPaused(bool paused) override { audioPaused_ = paused; }
    void openUrl(const std::string& url) override { urls_.push_back(url); }
    std::string systemLanguage() const override { return language_; }
    void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
    bool cursorVisible() const override { return cursorVisible_; }
    void setCursorImage(const std::string& texture, Vec2 hotspot) override {
        cursorImage_ = texture;
        cursorHotspot_ = hotspot;
    }

    // Test controls.
    void inject(InputEvent event) { pending_.push_back(std::move(event)); }
    void advanceWall(double seconds) { wall_ += seconds; }
    void setSystemLanguage(std::string language) { language_ = std::move(language); }
    // Loading this clip fails from now on.
    void markClipMissing(std::string resourcePath) { missing_.insert(std::move(resourcePath)); }

    // Refers to the copy made by present, so the next present changes what the reference shows.
    const DrawList& lastPresented() const { return last_; }
    int presentCount() const { return presents_; }
    int wakes() const { return wakes_; }
    // A later play may move the records in memory, so take a fresh reference to a single record
    // after it.
    const std::vector<Playback>& playbacks() const { return playbacks_; }
    bool audioPaused() const { return audioPaused_; }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    const std::string& cursorImage() const { return cursorImage_; }
    Vec2 cursorHotspot() const { return cursorHotspot_; }

private:
    std::vector<InputEvent> pending_;
    DrawList last_;
    int presents_ = 0;
    // Atomic so that a wake from another thread can be counted while the test reads the total.
    std::atomic<int> wakes_ = 0;
    double wall_ = 0.0;
    std::vector<std::string> clips_;  // index = ClipId
    std::set<std::string> missing_;
    std::vector<Playback> playbacks_;  // index = VoiceId
    std::vector<std::string> urls_;
    std::string language_ = "English";
    bool cursorVisible_ = true;
    bool audioPaused_ = false;
    std::string cursorImage_;
    Vec2 cursorHotspot_;
};

}  // namespace engine
