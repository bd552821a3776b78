// The online game services as the game meets them: the sign-in behind the
// social API, the state kept in the data folder for its owner alone, and
// the leaderboard screen showing the server's board, the player marked,
// and the last board while the server cannot be reached.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/LeaderboardView.h"
#include "platform/NameEntryOverlay.h"
#include "platform/OnlineGameServices.h"
#include "platform/SocialRouter.h"
#include "Phone.h"
#include "ScriptedServer.h"

namespace platform {
namespace {

using test::Phone;
using test::ScriptedServer;

const std::string kServer = "http://127.0.0.1:9";

nlohmann::json row(int rank, const std::string& player, const std::string& name, long long total) {
    return {{"rank", rank}, {"player", player}, {"name", name}, {"total", total}};
}

class TempDir {
public:
    TempDir()
        : path_(std::filesystem::temp_directory_path() /
                ("onestroke-online-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class Online : public ::testing::Test {
protected:
    explicit Online(std::filesystem::path dataDir = {}) : phone({}, std::move(dataDir)) {}

    void startServices() {
        auto http = std::make_unique<ScriptedServer>();
        server = http.get();
        online = std::make_unique<OnlineGameServices>(phone.device, phone.device.social(), kServer, std::move(http));
        online->setGame({std::string(64, 'b'), [this] { return stored; }});
        online->start();
        online->initializeInstance(GameServicesConfiguration::Builder().build());
        online->activate();
    }
    void signIn(const std::string& player = "me") {
        std::optional<bool> ok;
        phone.device.social().authenticate([&](bool success) { ok = success; });
        server->signIn(player, "secret-token-of-" + player);
        phone.frames(2);
        ASSERT_EQ(ok, true);
    }
    const LeaderboardView* view() const {
        engine::SceneObject* screen = phone.find("LeaderboardScreen");
        return screen ? screen->getComponent<LeaderboardView>() : nullptr;
    }

    Phone phone;
    ScriptedServer* server = nullptr;
    std::unique_ptr<OnlineGameServices> online;
    std::vector<LevelResult> stored;
};

TEST_F(Online, TheyBecomeTheSocialPlatformAndSignInAnonymously) {
    startServices();
    EXPECT_EQ(&phone.device.social().active(), static_cast<SocialApi*>(online.get()));
    EXPECT_FALSE(phone.device.social().isAuthenticated());
    signIn();
    EXPECT_TRUE(phone.device.social().isAuthenticated());
    EXPECT_EQ(phone.device.social().userName(), "Player me");
}

TEST_F(Online, TheBoardShowsTheServersRowsWithThePlayerMarked) {
    startServices();
    signIn();
    online->showLeaderboardUI("lbOnestrokeBest_Q1");
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->source, LeaderboardView::Source::Updating);
    ASSERT_EQ(server->waiting.size(), 1u);
    EXPECT_EQ(server->waiting.front().request.bearer, "secret-token-of-me");
    server->answer(200, {{"top", {row(1, "x", "Ann", 420), row(2, "me", "Bo", 230), row(2, "y", "Cy", 230)}},
                         {"around", nlohmann::json::array()},
                         {"me", row(2, "me", "Bo", 230)},
                         {"players", 3},
                         {"changed", "2027-01-04T08:00:00Z"}});
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->source, LeaderboardView::Source::Online);
    EXPECT_EQ(view()->rows, (std::vector<LeaderboardView::Row>{
                                {1, "Ann", 420, false}, {2, "Bo", 230, true}, {2, "Cy", 230, false}}));
    EXPECT_EQ(phone.textOf("yourRank"), "You are #2 of 3");
    EXPECT_NE(view()->subtitle.find("127.0.0.1:9"), std::string::npos);
    nlohmann::json described;
    view()->describe(described);
    EXPECT_EQ(described["leaderboard"]["rows"][1],
              nlohmann::json({{"rank", 2}, {"name", "Bo"}, {"total", 230}, {"you", true}}));
}

TEST_F(Online, APlayerBelowTheTopSeesTheirNeighboursAfterAGap) {
    startServices();
    signIn();
    online->showLeaderboardUI();
    nlohmann::json top = nlohmann::json::array();
    for (int i = 1; i <= 10; ++i) top.push_back(row(i, "p" + std::to_string(i), "P" + std::to_string(i), 1000 - i));
    server->answer(200, {{"top", top},
                         {"around", {row(40, "a", "Above", 90), row(41, "me", "Me", 80), row(42, "b", "Below", 70)}},
                         {"me", row(41, "me", "Me", 80)},
                         {"players", 57},
                         {"changed", "2027-01-04T08:00:00Z"}});
    ASSERT_TRUE(view());
    ASSERT_EQ(view()->rows.size(), 13u);
    EXPECT_TRUE(view()->rows[10].gapBefore);
    EXPECT_EQ(view()->rows[11], (LeaderboardView::Row{41, "Me", 80, true, false}));
    EXPECT_EQ(phone.textOf("yourRank"), "You are #41 of 57");
}

TEST_F(Online, OfflineItSaysSoAndShowsTheLastBoard) {
    startServices();
    signIn();
    online->showLeaderboardUI();
    server->answer(200, {{"top", {row(1, "me", "Bo", 230)}}, {"me", row(1, "me", "Bo", 230)}, {"players", 1},
                         {"changed", "2027-01-04T08:00:00Z"}});
    ASSERT_TRUE(phone.tap("btnClose"));
    EXPECT_FALSE(view());
    online->showLeaderboardUI();
    server->answer(0);
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->source, LeaderboardView::Source::Offline);
    EXPECT_NE(view()->subtitle.find("Offline"), std::string::npos);
    EXPECT_NE(view()->subtitle.find("2027-01-04T08:00:00Z"), std::string::npos);
    EXPECT_EQ(view()->rows, (std::vector<LeaderboardView::Row>{{1, "Bo", 230, true}}));
}

TEST_F(Online, ABoardClosedBeforeTheAnswerStaysClosed) {
    startServices();
    signIn();
    online->showLeaderboardUI();
    ASSERT_TRUE(phone.tap("btnClose"));
    server->answer(200, {{"top", nlohmann::json::array()}, {"players", 0}});
    phone.frames(2);
    EXPECT_FALSE(view());
}

// The folder is made before the phone that keeps its files there.
struct DataFolder {
    TempDir dir;
};

class OnlineOnDisk : private DataFolder, public Online {
protected:
    OnlineOnDisk() : Online(DataFolder::dir.path()) {}
    using DataFolder::dir;
};

TEST_F(OnlineOnDisk, TheSignInIsKeptForItsOwnerAloneAndNeverLogged) {
    engine::Log::Capture log;
    stored = {{1, std::string(32, 'c'), {1, 2, 3, 1}, {0, 300, 600, 900}, 119}};
    startServices();
    signIn();
    phone.frames(2);
    const auto file = dir.path() / OnlineGameServices::kStateFile;
    ASSERT_TRUE(std::filesystem::exists(file));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const nlohmann::json kept = nlohmann::json::parse(std::ifstream(file));
    EXPECT_EQ(kept["token"], "secret-token-of-me");
    EXPECT_EQ(kept["pending"].size(), 1u);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;

    // The next run signs in with what was kept and sends what waits.
    server->waiting.clear();
    online.reset();
    startServices();
    EXPECT_TRUE(online->isAuthenticated());
    ASSERT_EQ(server->waiting.size(), 1u);
    EXPECT_EQ(server->waiting.front().request.url, kServer + "/v1/results");
    EXPECT_EQ(server->waiting.front().request.bearer, "secret-token-of-me");
}

TEST_F(OnlineOnDisk, ADamagedStateFileIsSetAsideAndTheServicesStartAfresh) {
    const auto file = dir.path() / OnlineGameServices::kStateFile;
    std::ofstream(file) << "{\"token\": [";
    engine::Log::Capture log;
    startServices();
    EXPECT_FALSE(online->isAuthenticated());
    EXPECT_TRUE(log.contains("services.json does not parse; kept it as"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "services.json.bad-1"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(NameEntry, KeysTypeANameAsItReads) {
    struct Case {
        std::vector<std::string> keys;
        std::string name;
    };
    const Case cases[] = {
        {{"A", "N", "N"}, "Ann"},
        {{"A", "N", "N", "Space", "L", "E", "E"}, "Ann Lee"},
        {{"Space", "B", "O", "Space", "Space", "7"}, "Bo 7"},
        {{"A", "B", "Backspace", "Backspace", "Backspace", "C"}, "C"},
        {{"Q", "Tab", "F11", "Left Shift", "-", "Return"}, "Q"},
        {std::vector<std::string>(25, "Z"), "Z" + std::string(19, 'z')},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& key : c.keys) NameEntryOverlay::type(text, key);
        EXPECT_EQ(text, c.name);
    }
}

class Naming : public Online {
protected:
    void openBoard() {
        startServices();
        signIn();
        online->showLeaderboardUI();
        server->answer(200, {{"top", {row(1, "me", "Player me", 100)}}, {"me", row(1, "me", "Player me", 100)},
                             {"players", 1}});
        ASSERT_TRUE(phone.tap("btnName"));
        ASSERT_TRUE(phone.shows("NameEntryScreen"));
    }
    void keys(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            engine::InputEvent key;
            key.type = engine::InputEvent::Type::Key;
            key.key = name;
            phone.engine.injectEvent(key);
            phone.frames(1);
        }
    }
};

TEST_F(Naming, TheNameTypedOnTheBoardGoesToTheServerAndShowsThere) {
    openBoard();
    keys({"Backspace", "Backspace", "Space", "A", "N", "N", "Return"});
    EXPECT_FALSE(phone.shows("NameEntryScreen"));
    ASSERT_EQ(server->waiting.size(), 1u);
    const HttpRequest put = server->answer(200, {{"player", "me"}, {"name", "Player Ann"}});
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.url, kServer + "/v1/players/me");
    EXPECT_EQ(nlohmann::json::parse(put.body), nlohmann::json({{"name", "Player Ann"}}));
    EXPECT_EQ(phone.device.social().userName(), "Player Ann");
    // The board asks again and shows it.
    ASSERT_EQ(server->waiting.size(), 1u);
    EXPECT_EQ(server->waiting.front().request.method, "GET");
}

TEST_F(Naming, ARefusedNameSaysWhyAndTheOldOneStays) {
    openBoard();
    keys({"B", "O", "Return"});
    server->answer(400, {{"error", "bad_name"}, {"message", "that name is taken by the rules"}});
    server->answer(200, {{"top", {row(1, "me", "Player me", 100)}}, {"me", row(1, "me", "Player me", 100)},
                         {"players", 1}});
    EXPECT_EQ(phone.device.social().userName(), "Player me");
    EXPECT_EQ(phone.textOf("yourRank"), "Name not changed: that name is taken by the rules");
}

TEST_F(Naming, EscapeLeavesTheNameAsItIs) {
    openBoard();
    keys({"X", "Escape"});
    EXPECT_FALSE(phone.shows("NameEntryScreen"));
    EXPECT_TRUE(phone.shows("LeaderboardScreen"));
    EXPECT_TRUE(server->waiting.empty());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The setting chooses the services: none, the local stand-in; an address,
// the shared board; an address that cannot be one, the stand-in and a line
// in the log that says why.
TEST(ServicesAddress, TheSettingChoosesTheServices) {
    struct Case {
        std::string url;
        bool online;
        std::string said;
    };
    const Case cases[] = {
        {"", false, ""},
        {"http://127.0.0.1:9", true, ""},
        {"https://board.example.com/", true, ""},
        {"board.example.com", false, "starts with http:// or https://"},
        {"http://user:secret@board.example.com", false, "one of"},
        {"http://", false, "names no host"},
    };
    for (const Case& c : cases) {
        engine::Log::Capture log;
        Phone phone({"servicesUrl=" + c.url});
        EXPECT_EQ(phone.device.onlineServices() != nullptr, c.online) << c.url;
        GameServices* chosen = &phone.device.services().gameServices;
        EXPECT_EQ(chosen == static_cast<GameServices*>(phone.device.onlineServices()), c.online) << c.url;
        if (!c.said.empty()) {
            EXPECT_TRUE(log.contains(c.said)) << c.url;
            EXPECT_TRUE(log.contains("playing with the local stand-in instead")) << c.url;
        }
        EXPECT_FALSE(log.contains("secret")) << "a login in the address is never repeated";
    }
}

}  // namespace
}  // namespace platform
