// The main menu through the real scene: the switches' start state from the
// store, every button and switch with the links it opens and the sounds it
// plays.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/Log.h"
#include "engine/Toggle.h"
#include "menus/MenuTesting.h"
#include "scenes/BootScene.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

using testing::GameHarness;
using testing::played;
using testing::playing;

// Runs the main menu in a simulated game. The path is the same throughout: startGame boots into
// the menu and waits out its reveal, a test taps objects by name, and the outcome is read back
// from the prefs, the playback list, the opened links, the log and GameData. In the store and in
// GameData 1 means silenced and 0 audible, so a ticked switch stands for silence. Prefs and
// settings are written before startGame, while click counts are compared with a count taken after
// it.
constexpr const char* kSearchLink =
    "https://search.itunes.apple.com/WebObjects/MZSearch.woa/wa/search?submit=seeAllLockups&media=software&entity=software&term=xxxxxx";
// Both links hold the default term, host and id; the settings tests further down replace one part
// at a time or, for the review link, host and id together.
constexpr const char* kReviewLink =
    "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=123456789";

// The name has to belong to an object that carries a Toggle, since the result is a reference to
// that component.
engine::Toggle& toggle(GameHarness& game, const char* name) {
    engine::SceneObject* object = game.find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->getComponent<engine::Toggle>();
}

// The game as it starts: the boot scene, then the main menu (which the audio
// host asks for too), and the menu's reveal over.
void startGame(GameHarness& game) {
    game.open(BootScene::kName);
    // Derived from the engine's constant, so the wait follows if an asynchronous load is given
    // more or fewer frames.
    game.frames(engine::SceneManager::kAsyncFrames + 2);
    // ASSERT_EQ compiles here because the function returns void; on failure it returns from
    // startGame alone.
    ASSERT_EQ(game.scene(), "MainMenu");
    // Has to outlast the reveal: a press on btnStart while the mask is still fading is dropped.
    game.wait(1.1);
}

// Keeps an absent key apart from a stored 0. FreshStore needs the difference: its start writes 0
// for sound but leaves sfx without a key.
std::optional<int> stored(GameHarness& game, const char* key) {
    if (!game.prefs().hasKey(key)) return std::nullopt;
    return game.prefs().getInt(key);
}

// The first two optionals are put into the store before the start, an empty one leaving its key
// out; the last two are what the store must hold afterwards, where empty means the key must still
// be absent.
struct StartCase {
    const char* name;
    std::optional<int> sound, sfx;
    bool musicTicked, sfxTicked, musicPlays;
    std::optional<int> soundAfter, sfxAfter;
};

class MainMenuStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(MainMenuStart, ShowsSwitchesPlaysMusicIfAllowed) {
    const StartCase& c = GetParam();
    GameHarness game;
    // Written before startGame because the switches take their start state from the store.
    if (c.sound) game.prefs().setInt("sound", *c.sound);
    if (c.sfx) game.prefs().setInt("sfx", *c.sfx);
    startGame(game);

    EXPECT_EQ(toggle(game, "ToggleMusic").isOn(), c.musicTicked);
    EXPECT_EQ(toggle(game, "ToggleSfx").isOn(), c.sfxTicked);
    EXPECT_EQ(playing(game, "bgmusic"), c.musicPlays);
    // An upper bound, as the muted cases never start the track and the others start it once.
    EXPECT_LE(played(game, "bgmusic"), 1) << "a second menu start must not restart the track";
    EXPECT_EQ(stored(game, "sound"), c.soundAfter);
    EXPECT_EQ(stored(game, "sfx"), c.sfxAfter);
    EXPECT_EQ(GameData::getInstance().cLevel, -1);
    // Effects that are silenced are never heard, not even the switches' own click.
    if (c.sfxTicked) {
        EXPECT_EQ(played(game, "click"), 0);
    }
}

// Read EffectsMuted as an example: sound 0 and sfx 1 are stored, so the music switch is unticked,
// the effects switch ticked, the track plays, and the store still holds 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    StoredSwitches, MainMenuStart,
    ::testing::Values(
        // A first start: music plays (the switch in the scene is ticked, the
        // start unticks it, and that starts the track).
        StartCase{"FreshStore", std::nullopt, std::nullopt, false, false, true, 0, std::nullopt},
        StartCase{"BothAudible", 0, 0, false, false, true, 0, 0},
        StartCase{"MusicMuted", 1, 0, true, false, false, 1, 0},
        StartCase{"EffectsMuted", 0, 1, false, true, true, 0, 1},
        StartCase{"BothMuted", 1, 1, true, true, false, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The links are the complete list expected after one tap, so an empty vector demands that no link
// was opened. The platform is handed to the harness when the game is built.
struct ButtonCase {
    const char* name;
    const char* button;
    const char* platform;
    std::vector<std::string> links;
    bool shopShown;
    bool leaderboard;
};

class MainMenuButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MainMenuButton, ClicksAndDoesWhatItsNameSays) {
    const ButtonCase& c = GetParam();
    GameHarness game(c.platform);
    startGame(game);
    const int clicksBefore = played(game, "click");
    // Created after startGame, so that the search for showLeaderboard concerns the tap and not the
    // start.
    engine::Log::Capture log;

    ASSERT_TRUE(game.tap(c.button));
    game.frames(1);

    EXPECT_EQ(played(game, "click"), clicksBefore + 1);
    EXPECT_EQ(game.backend().openedUrls(), c.links);
    // An open shop is recognised by find returning its panel; a closed one gives null.
    EXPECT_EQ(game.find("PanelShop") != nullptr, c.shopShown);
    EXPECT_EQ(log.contains("showLeaderboard"), c.leaderboard);
    EXPECT_EQ(game.scene(), "MainMenu");
}

// On WP8Player the More button opens nothing, yet the test still expects its one click sound.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MainMenuButton,
    ::testing::Values(ButtonCase{"More", "btnMore", "Android", {kSearchLink}, false, false},
                      ButtonCase{"Review", "btnReview", "Android", {kReviewLink}, false, false},
                      ButtonCase{"Shop", "btnShop", "Android", {}, true, false},
                      ButtonCase{"Leaderboard", "btnGC", "Android", {}, false, true},
                      // Windows Phone 8 offers no store search, but still the review page.
                      ButtonCase{"MoreOnWindowsPhone8", "btnMore", "WP8Player", {}, false, false},
                      ButtonCase{"ReviewOnWindowsPhone8", "btnReview", "WP8Player", {kReviewLink}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenu, TheShopCoversTheMenuUntilItsCloseButton) {
    GameHarness game;
    startGame(game);
    ASSERT_TRUE(game.tap("btnShop"));
    ASSERT_NE(game.find("PanelShop"), nullptr);
    const int clicks = played(game, "click");

    // The shop lies over the menu's buttons: a press there reaches none of
    // them, the leaderboard opt-in's rank button included.
    ASSERT_TRUE(game.tap("btnRank"));
    // A true result from tap does not mean that the button reacted; that shows only in what the
    // button would have changed, here the stored rankCheck.
    EXPECT_EQ(game.prefs().getInt("rankCheck", 0), 0);
    ASSERT_TRUE(game.tap("btnStart"));
    // Long enough for a scene change to finish, had the press on btnStart got through.
    game.wait(1.1);
    EXPECT_EQ(game.scene(), "MainMenu");
    EXPECT_EQ(played(game, "click"), clicks);

    ASSERT_TRUE(game.tap("btnCloseShop"));
    EXPECT_EQ(game.find("PanelShop"), nullptr);
    EXPECT_EQ(played(game, "click"), clicks + 1);
    // Opening it a second time shows that closing leaves both the panel and its button usable.
    ASSERT_TRUE(game.tap("btnShop"));
    EXPECT_NE(game.find("PanelShop"), nullptr);
}

TEST(MainMenu, SilencingEffectsClicksFirstThenStopsEveryRegisteredEffect) {
    GameHarness game;
    startGame(game);
    ASSERT_TRUE(game.tap("btnMore"));  // an effect that is still registered
    const int clicks = played(game, "click");

    ASSERT_TRUE(game.tap("ToggleSfx"));
    EXPECT_TRUE(toggle(game, "ToggleSfx").isOn());
    EXPECT_EQ(played(game, "click"), clicks + 1) << "the click follows the switch as it was before the change";
    // The manager registers one source per sound name, the first one: that
    // one is stopped, the click just asked for is still heard.
    const auto& all = game.backend().playbacks();
    // Searching from both ends tells the earliest click from the latest. Both exist and differ,
    // because btnMore clicked before the switch did.
    const auto firstClick = std::find_if(all.begin(), all.end(), [](const auto& p) { return p.clip == "sound/click"; });
    const auto lastClick = std::find_if(all.rbegin(), all.rend(), [](const auto& p) { return p.clip == "sound/click"; });
    EXPECT_FALSE(firstClick->playing);
    EXPECT_TRUE(lastClick->playing);
    EXPECT_EQ(GameData::getInstance().isSfxOn, 1);
    EXPECT_EQ(stored(game, "sfx"), 1);

    ASSERT_TRUE(game.tap("ToggleSfx"));
    EXPECT_FALSE(toggle(game, "ToggleSfx").isOn());
    // The same rule as above, the other way round: the click is judged by the state before the
    // change, which is still silent, so the count stays.
    EXPECT_EQ(played(game, "click"), clicks + 1) << "un-silencing is not heard";
    EXPECT_EQ(GameData::getInstance().isSfxOn, 0);
    EXPECT_EQ(stored(game, "sfx"), 0);

    ASSERT_TRUE(game.tap("btnReview"));
    // Two more than at the start of the count: one from silencing, one from this button, which
    // proves that effects are audible again.
    EXPECT_EQ(played(game, "click"), clicks + 2);
}

TEST(MainMenu, TheMusicSwitchStopsAndRestartsTheTrackAndStoresItsState) {
    GameHarness game;
    startGame(game);
    ASSERT_TRUE(playing(game, "bgmusic"));

    ASSERT_TRUE(game.tap("ToggleMusic"));
    EXPECT_FALSE(playing(game, "bgmusic"));
    EXPECT_EQ(GameData::getInstance().isSoundOn, 1);
    EXPECT_EQ(stored(game, "sound"), 1);

    ASSERT_TRUE(game.tap("ToggleMusic"));
    EXPECT_TRUE(playing(game, "bgmusic"));
    // Switching back on begins a second playback; the first was the one from the menu's start.
    EXPECT_EQ(played(game, "bgmusic"), 2);
    EXPECT_EQ(stored(game, "sound"), 0);

    // Back from the level select the track goes on, not from its start.
    ASSERT_TRUE(game.tap("btnStart"));
    game.wait(1.1);
    ASSERT_EQ(game.scene(), "LevelMenu");
    // The level select has to finish its own reveal first, or the press on btnBack would be
    // dropped.
    game.wait(1.1);
    ASSERT_TRUE(game.tap("btnBack"));
    game.wait(1.1);
    ASSERT_EQ(game.scene(), "MainMenu");
    EXPECT_TRUE(playing(game, "bgmusic"));
    // Still two playbacks with one of them running: the return did not start a third.
    EXPECT_EQ(played(game, "bgmusic"), 2);
}

TEST(MainMenu, StartClicksOnEveryPressButLoadsTheLevelSelectOnce) {
    GameHarness game;
    startGame(game);
    const int clicks = played(game, "click");
    ASSERT_TRUE(game.tap("btnStart"));
    // Puts the second press inside the cover that the first one began, when the scene is still the
    // main menu.
    game.wait(0.3);
    ASSERT_TRUE(game.tap("btnStart"));
    EXPECT_EQ(played(game, "click"), clicks + 2);
    game.wait(0.7);
    EXPECT_EQ(game.scene(), "LevelMenu");
    game.wait(1.0);
    EXPECT_EQ(game.scene(), "LevelMenu");
    EXPECT_EQ(GameData::getInstance().cLevel, -1);
}

// The setting is one key=value text; an empty search marks a link that must be refused.
struct LinkCase {
    const char* name;
    const char* setting;
    std::optional<std::string> search;
};

class StoreLinkSettings : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StoreLinkSettings, BuildTheSearchLinkOrRefuseIt) {
    GameHarness game;
    // Every case passes this step, the malformed hosts included: a bad host is refused only when
    // the button builds the link.
    ASSERT_EQ(game.settings().assign(GetParam().setting), std::nullopt);
    startGame(game);
    engine::Log::Capture log;
    ASSERT_TRUE(game.tap("btnMore"));
    const auto& urls = game.backend().openedUrls();
    if (GetParam().search) {
        EXPECT_EQ(urls, std::vector<std::string>{*GetParam().search});
    } else {
        EXPECT_TRUE(urls.empty());
        EXPECT_TRUE(log.contains("is not a host name")) << "a refused link says why";
    }
}

// In TermWithQueryCharacters only the first equals sign separates key from value. The rest, "a
// b&id=1#x", is the term, and its space, ampersand, equals sign and hash become %20, %26, %3D and
// %23. The refused hosts contain a path, a user part or nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoreLinkSettings,
    ::testing::Values(
        LinkCase{"OwnTerm", "storeSearchTerm=StrokeSoft",
                 "https://search.itunes.apple.com/WebObjects/MZSearch.woa/wa/"
                 "search?submit=seeAllLockups&media=software&entity=software&term=StrokeSoft"},
        // A term cannot add query keys or end the link early.
        LinkCase{"TermWithQueryCharacters", "storeSearchTerm=a b&id=1#x",
                 "https://search.itunes.apple.com/WebObjects/MZSearch.woa/wa/"
                 "search?submit=seeAllLockups&media=software&entity=software&term=a%20b%26id%3D1%23x"},
        LinkCase{"OwnHost", "storeSearchHost=store.example.org",
                 "https://store.example.org/WebObjects/MZSearch.woa/wa/"
                 "search?submit=seeAllLockups&media=software&entity=software&term=xxxxxx"},
        LinkCase{"HostWithAPath", "storeSearchHost=evil.example/x?", std::nullopt},
        LinkCase{"HostWithUser", "storeSearchHost=user@evil.example", std::nullopt},
        LinkCase{"EmptyHost", "storeSearchHost=", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the settings go in through the harness constructor. Host and id change, while the itms-apps
// scheme, the path and the type stay as in kReviewLink.
TEST(MainMenu, TheReviewLinkCarriesTheBuildsAppId) {
    GameHarness game("Android", {"appid=987654321", "storeReviewHost=apps.example.org"});
    startGame(game);
    ASSERT_TRUE(game.tap("btnReview"));
    EXPECT_EQ(game.backend().openedUrls(),
              std::vector<std::string>{"itms-apps://apps.example.org/WebObjects/MZStore.woa/wa/"
                                       "viewContentsUserReviews?type=Purple+Software&id=987654321"});
}

}  // namespace
}  // namespace onestroke
