#pragma once
// The game's process-wide manager: music and sound effects through the audio
// host "music", the once-per-process progress load, the display language, and
// the social sign-in with the score report. Created on first use, never freed.
//
// It lives beside one engine: the program binds the two (and the platform it
// runs on) before the first scene starts, and unbinds them before the engine
// goes, which ends the manager made for it (social answers still on their way
// find it gone).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Lifetime.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "platform/SocialApi.h"

namespace engine {
class Engine;
}

namespace onestroke {

class GameManager {
public:
    static void bind(engine::Engine& engine, platform::SocialApi& social, std::string runningPlatform);
    static void unbind();
    static GameManager& getInstance();
    // A fresh manager, as a new process has (with `inited` cleared). The game
    // never calls it; tests that play several runs in one process do.
    static void resetInstance();

    void init();
    void initLocalize();
    void playMusic(const std::string& str, bool isforce);
    engine::AudioSource* playSfx(const std::string& str);
    void stopBGMusic();
    void stopAllSFX();
    void stopMusic(const std::string& musicName);
    engine::SceneObject* getObjectByName(std::string_view objname) const;

    void submitGameCenter();
    void initGameCenter();
    void HandleAuthenticated(bool success);
    void HandleFriendsLoaded(bool success);
    void HandleAchievementsLoaded(const std::vector<platform::Achievement>& achievements);
    void HandleAchievementDescriptionsLoaded(const std::vector<platform::AchievementDescription>& achievementDescriptions);
    void HandleProgressReported(bool success);
    void HandleScoreReported(bool success);
    void ReportProgress(const std::string& achievementId, double progress);
    void ShowAchievements();
    void ShowLeaderboard();

    engine::Ref<engine::SceneObject> music;
    std::vector<engine::Ref<engine::AudioSource>> currentSFX;
    std::map<std::string, int, std::less<>> sfxdic;
    engine::Ref<engine::AudioSource> bgMusic;
    std::string musicName;
    static inline bool inited = false;
    bool isAuthored = false;

    // Social answers come later; they are bound to the manager
    // (engine/Bound.h) and reach it only while it is the current one.
    const engine::Lifetime& lifetime() const { return lifetime_; }

private:
    GameManager(engine::Engine& engine, platform::SocialApi& social, std::string runningPlatform);

    class musicScript* host() const;
    engine::Engine& engine_;
    platform::SocialApi& social_;
    std::string platform_;
    engine::Lifetime lifetime_;
};

}  // namespace onestroke
