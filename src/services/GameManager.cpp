/*
 * Keeps one game manager for the bound engine and drives sound, saved progress and the social
 * sign-in through it. bind must come before the first getInstance, which builds the manager from
 * the stored binding. init then copies the preferences into GameData and starts the sign-in, whose
 * answer arrives in HandleAuthenticated and leads on to the score report. Sound calls all go
 * through the audio host and read the switches in GameData, while the manager remembers which
 * sources it may have to stop later.
 */
#include "services/GameManager.h"

#include <cstdlib>

#include "common/GameData.h"
#include "engine/Bound.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "services/Localization.h"
#include "services/ScoreReporter.h"
#include "services/musicScript.h"

namespace onestroke {

namespace {

struct Binding {
    engine::Engine* engine = nullptr;
    platform::SocialApi* social = nullptr;
    std::string platform;
};

Binding& binding() {
    static Binding b;
    return b;
}

std::unique_ptr<GameManager>& slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}

}  // namespace

// Only the binding changes here. A manager that already exists keeps the engine and social service
// it was built with, so a new binding reaches only the next manager made.
void GameManager::bind(engine::Engine& engine, platform::SocialApi& social, std::string runningPlatform) {
    binding() = {&engine, &social, std::move(runningPlatform)};
}

// The manager holds plain references to the engine and the social service, so it must end while
// both still exist. References handed out by getInstance dangle from here on, and getInstance
// aborts until the next bind.
void GameManager::unbind() {
    slot().reset();
    binding() = {};
}

GameManager& GameManager::getInstance() {
    auto& instance = slot();
    if (!instance) {
        Binding& b = binding();
        if (!b.engine || !b.social) {
            // In every build: the manager would run on a gone engine.
            engine::Log::error("the game manager was asked for while no engine is bound to it");
            std::abort();
        }
        // The constructor is private, so std::make_unique could not call it.
        instance.reset(new GameManager(*b.engine, *b.social, b.platform));
    }
    return *instance;
}

void GameManager::resetInstance() {
    slot().reset();
    // The flag is static and outlives the manager; left set, it would make the next manager's init
    // return at once.
    inited = false;
}

// The audio host is looked up here only: a manager made while there is no
// "music" stays silent for the rest of the process.
GameManager::GameManager(engine::Engine& engine, platform::SocialApi& social, std::string runningPlatform)
    : music(engine.find("music")), engine_(engine), social_(social), platform_(std::move(runningPlatform)) {}

musicScript* GameManager::host() const { return music ? music->getComponent<musicScript>() : nullptr; }

void GameManager::init() {
    // lvStar is appended to below, so a second pass would double the list and leave stale stars at
    // the front.
    if (inited) return;
    initLocalize();

    GameData& data = GameData::getInstance();
    const engine::Preferences& prefs = engine_.prefs();
    for (int i = 0; i < GameData::totalLevel; ++i) {
        data.lvStar.push_back(prefs.getInt("levelStar_" + std::to_string(i), 0));
    }
    const int sum = GameData::totalScore(prefs);
    engine::Log::info("bestScore is:" + std::to_string(sum));
    data.levelPassed = prefs.getInt("levelPassed", 0);
    engine::Log::info("current passed level = " + std::to_string(data.levelPassed));
    // Play resumes at the saved progress: with levelPassed at 7, cLevel starts at 7 too.
    data.cLevel = data.levelPassed;
    data.bestScore = sum;
    data.isSoundOn = prefs.getInt("sound", 0);
    data.isSfxOn = prefs.getInt("sfx", 0);

    // Comes after bestScore is filled in, because a successful sign-in reports that value.
    initGameCenter();
    inited = true;
}

void GameManager::initLocalize() {
    if (Localization* localization = Localization::Instance(engine_)) localization->SetLanguage(0);
}

// Unless forced, asking for the background track already named in musicName changes nothing, so it
// doesn't start over. Asking for "bg1" twice starts it once; after stopBGMusic the name is empty
// and "bg1" starts again.
void GameManager::playMusic(const std::string& str, bool isforce) {
    if (!isforce && bgMusic && musicName == str) return;
    musicScript* audio = host();
    if (!audio) return;
    std::optional<engine::AudioClip> clip = engine_.loadAudioClip("sound/" + str);
    // Despite the name, 0 means sound is on, which is also the default when nothing is saved.
    if (GameData::getInstance().isSoundOn != 0) return;
    if (bgMusic) bgMusic->stop();
    engine::AudioSource* source = audio->PlayAudioClip(clip, true);
    // Only a "bg" track is the background music that stopBGMusic silences.
    if (str.starts_with("bg")) {
        bgMusic = source;
        musicName = str;
    }
}

engine::AudioSource* GameManager::playSfx(const std::string& str) {
    musicScript* audio = host();
    if (!audio) return nullptr;
    std::optional<engine::AudioClip> clip = engine_.loadAudioClip("sound/" + str);
    if (GameData::getInstance().isSfxOn != 0) return nullptr;
    engine::AudioSource* source = audio->PlayAudioClip(clip, false);
    if (source) {
        auto it = sfxdic.find(str);
        // A mark of 1 means this name's source is already in currentSFX, so repeated plays don't
        // make the list grow. stopMusic sets the mark to 0, and the next play then adds the source
        // again.
        if (it == sfxdic.end() || it->second != 1) {
            currentSFX.emplace_back(source);
            sfxdic[str] = 1;
        }
    }
    return source;
}

void GameManager::stopBGMusic() {
    if (!bgMusic) return;
    bgMusic->stop();
    musicName.clear();
}

void GameManager::stopAllSFX() {
    for (const auto& source : currentSFX) {
        if (source) source->stop();
    }
    currentSFX.clear();
    // Both are cleared together: a mark left at 1 would keep the next play of that name out of
    // currentSFX, beyond the reach of this method.
    sfxdic.clear();
}

void GameManager::stopMusic(const std::string& name) {
    if (!music) return;
    for (engine::AudioSource* source : music->getComponentsInChildren<engine::AudioSource>(true)) {
        if (name.empty()) {
            source->stop();
            return;
        }
        if (source->clip() && source->clip()->name() == name) {
            source->stop();
            if (auto it = sfxdic.find(name); it != sfxdic.end()) it->second = 0;
            return;
        }
    }
}

// When several active objects share the name, the last in the engine's order wins; null when none
// matches.
engine::SceneObject* GameManager::getObjectByName(std::string_view objname) const {
    engine::SceneObject* last = nullptr;
    for (engine::SceneObject* object : engine_.objects()) {
        if (object->activeInHierarchy() && object->name() == objname) last = object;
    }
    return last;
}

void GameManager::submitGameCenter() {
    if (!isAuthored) return;
    engine::Log::info("submitting score...");
    if (platform_ != "Android") return;
    engine::Log::info("점수등록");
    engine::SceneObject* services = engine_.find("serviceManager");
    if (ScoreReporter* reporter = services ? services->getComponent<ScoreReporter>() : nullptr) {
        reporter->reportScore(GameData::getInstance().bestScore);
    } else {
        engine::Log::warn("no leaderboard service on \"serviceManager\"; the score stays local");
    }
}

void GameManager::initGameCenter() { social_.authenticate(engine::bound(*this, &GameManager::HandleAuthenticated)); }

void GameManager::HandleAuthenticated(bool success) {
    if (!success) return;
    social_.loadFriends(engine::bound(*this, &GameManager::HandleFriendsLoaded));
    social_.loadAchievements(engine::bound(*this, &GameManager::HandleAchievementsLoaded));
    social_.loadAchievementDescriptions(engine::bound(*this, &GameManager::HandleAchievementDescriptionsLoaded));
    // Must be set before the call below, which returns at once while it is false.
    isAuthored = true;
    submitGameCenter();
}

void GameManager::HandleFriendsLoaded(bool) {}
void GameManager::HandleAchievementsLoaded(const std::vector<platform::Achievement>&) {}
void GameManager::HandleAchievementDescriptionsLoaded(const std::vector<platform::AchievementDescription>&) {}
void GameManager::HandleProgressReported(bool) {}
void GameManager::HandleScoreReported(bool) {}

void GameManager::ReportProgress(const std::string& achievementId, double progress) {
    if (social_.isAuthenticated()) {
        social_.reportProgress(achievementId, progress, engine::bound(*this, &GameManager::HandleProgressReported));
    }
}

void GameManager::ShowAchievements() {
    if (social_.isAuthenticated()) social_.showAchievementsUI();
}

void GameManager::ShowLeaderboard() {
    engine::Log::info("showLeaderboard");
    if (social_.isAuthenticated()) social_.showLeaderboardUI();
}

}  // namespace onestroke
