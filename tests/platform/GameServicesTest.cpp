// The game services and their social platform: sign-in by the settings, the
// picture a little later, scores kept in the data folder, the leaderboard
// screen with the player's rank.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/LeaderboardFile.h"
#include "platform/LeaderboardOverlay.h"
#include "platform/LeaderboardView.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalSocialApi.h"
#include "platform/NoticeOverlay.h"
#include "platform/SocialRouter.h"
#include "Phone.h"
#include "support/UnreadablePaths.h"

namespace platform {
namespace {

using test::Phone;

const std::string kBoard = "lbOnestrokeBest_Q1";

// A scratch folder for one test, removed again at scope end. The process id and the test's name
// keep parallel runs apart, and clearing the path first drops what an earlier run left behind. All
// instances in one test share one path, so only one may live at a time; the loops below make a new
// one in each pass.
class TempDir {
public:
    TempDir() : path_(std::filesystem::temp_directory_path() / ("onestroke-lb-" + std::to_string(::getpid()) + "-" +
                                                               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Configures the services first and activates them second. From then on the phone's social router
// leads to them; a test that leaves this call out talks to the default platform.
void activate(Phone& phone) {
    GameServices& services = phone.device.gameServices();
    services.initializeInstance(GameServicesConfiguration::Builder().build());
    services.setDebugLogEnabled(true);
    services.activate();
}

// Runs 0.6 s, which is 36 frames, for the answer to land. The optional keeps "no answer" apart
// from "refused": no answer is recorded as a failure and returned as false. The callback writes to
// a local, so the answer has to come within this wait.
bool signIn(Phone& phone) {
    std::optional<bool> result;
    phone.device.social().authenticate([&](bool ok) { result = ok; });
    phone.wait(0.6);
    EXPECT_TRUE(result.has_value());
    return result.value_or(false);
}

TEST(GameServices, ActivatingMakesThemTheSocialPlatform) {
    Phone phone;
    SocialRouter& social = phone.device.social();
    EXPECT_EQ(&social.active(), &phone.device.defaultSocial());
    activate(phone);
    // The router hands out the SocialApi base, so the address of the services is converted to that
    // base before the two are compared.
    EXPECT_EQ(&social.active(), static_cast<SocialApi*>(&phone.device.gameServices()));
    EXPECT_TRUE(phone.device.gameServices().isActive());
}

TEST(GameServices, SignInFollowsTheSetting) {
    for (const bool succeeds : {true, false}) {
        // The setting goes in as key=value text before the phone is built, so each outcome gets a
        // phone of its own.
        Phone phone({std::string("gameServicesSignIn=") + (succeeds ? "true" : "false")});
        activate(phone);
        EXPECT_EQ(signIn(phone), succeeds);
        EXPECT_EQ(phone.device.social().isAuthenticated(), succeeds);
        EXPECT_EQ(phone.device.social().userName(), succeeds ? "Desktop Player" : "");
    }
}

TEST(GameServices, ThePictureArrivesSomeFramesAfterTheSignIn) {
    Phone phone;
    activate(phone);
    ASSERT_TRUE(signIn(phone));
    SocialApi& social = phone.device.social();
    int frames = 0;
    // The limit of 120 frames, two seconds, turns a picture that never comes into a failed check
    // below instead of an endless loop.
    while (!social.userImage() && frames < 120) {
        phone.frames(1);
        ++frames;
    }
    EXPECT_EQ(social.userImage(), std::optional<std::string>(LocalGameServices::kPlayerPicture));
    // Counting starts after the 36 frames that signIn ran, so more than 10 here means frame 47
    // after the request at the earliest.
    EXPECT_GT(frames, 10) << "the picture comes later than the sign-in";
    phone.device.gameServices().signOut();
    EXPECT_FALSE(social.isAuthenticated());
    EXPECT_FALSE(social.userImage());
}

TEST(GameServices, ScoresNeedASignInAndKeepTheBestInTheDataFolder) {
    TempDir dir;
    {
        // This phone lives in an inner scope: it is gone before the file is read and before a
        // second phone opens the same folder.
        Phone phone({}, dir.path());
        activate(phone);
        std::vector<bool> answers;
        // Waits for each answer before the next report, so the answers stand in the order of the
        // calls.
        auto report = [&](long long score) {
            phone.device.social().reportScore(score, kBoard, [&](bool ok) { answers.push_back(ok); });
            phone.wait(0.6);
        };
        // Made before the sign-in, so it is answered with false. Of the two after it, 90 is below
        // 120 and still answered with true: the answer tells that the report was taken, not that
        // it is a new best.
        report(50);
        ASSERT_TRUE(signIn(phone));
        report(120);
        report(90);
        EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));
        EXPECT_EQ(phone.device.gameServices().bestScore(kBoard), 120);
    }
    std::ifstream in(dir.path() / "leaderboard.json");
    const nlohmann::json saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["scores"][kBoard], 120);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "leaderboard.json.tmp"));

    // This phone neither activates the services nor signs in; the best score comes back from the
    // folder alone.
    Phone again({}, dir.path());
    again.frames(2);
    EXPECT_EQ(again.device.gameServices().bestScore(kBoard), 120) << "read back at start";
}

TEST(GameServices, ALeaderboardFileThatIsNotAJsonObjectIsKeptAside) {
    for (const char* broken : {
             "{\"scores\": {\"x\": 1",
             "[1, 2]",
             "",
         }) {
        TempDir dir;
        std::ofstream(dir.path() / "leaderboard.json") << broken;
        engine::Log::Capture log;
        Phone phone({}, dir.path());
        phone.frames(2);
        EXPECT_TRUE(log.contains("[warn] leaderboard file")) << broken;
        EXPECT_TRUE(log.contains("kept it as")) << broken;
        // The player hears of it too, on a notice that closes.
        ASSERT_TRUE(phone.shows(NoticeOverlay::kName)) << broken;
        EXPECT_NE(phone.textOf("body").find((dir.path() / "leaderboard.json.bad-1").string()), std::string::npos)
            << phone.textOf("body");
        ASSERT_TRUE(phone.tap("btnClose"));
        phone.frames(1);
        EXPECT_FALSE(phone.shows(NoticeOverlay::kName)) << broken;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "leaderboard.json.bad-1")) << broken;
        activate(phone);
        ASSERT_TRUE(signIn(phone));
        bool saved = false;
        phone.device.social().reportScore(7, kBoard, [&](bool ok) { saved = ok; });
        phone.wait(0.6);
        EXPECT_TRUE(saved);
        std::ifstream kept(dir.path() / "leaderboard.json.bad-1");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), broken) << "the old file is untouched";
    }
}

// A missing or half-written file makes the parser throw, which fails the calling test.
nlohmann::json savedBoard(const std::filesystem::path& dir) {
    std::ifstream in(dir / "leaderboard.json");
    return nlohmann::json::parse(in);
}

// One odd entry, or a key a newer version added, once set the whole board
// aside: a player going back a version lost every score. Now the odd entry
// counts for nothing, is said, and goes back into the file as it was, beside
// the scores that were read and the one reported now.
struct OddEntry {
    const char* json;      // the whole file
    long long best;        // what the board "b" holds after it was read
    const char* said;      // part of the log's line about it; empty: none
    const char* kept;      // a JSON pointer to what must come back unchanged
};

TEST(GameServices, AnOddLeaderboardEntryCostsThatEntryAloneAndIsKeptAsItWas) {
    const std::vector<OddEntry> cases{
        {R"({"scores": {"b": 700.0}})", 700, "", ""},
        {R"({"scores": {"b": 7e2}})", 700, "", ""},
        {R"({"scores": {"b": 700, "x": "lots"}})", 700, "as the score of \"x\"", "/scores/x"},
        // A whole number to JSON, but no score: it once read back as -1.
        {R"({"scores": {"b": 700, "x": 18446744073709551615}})", 700, "as the score of \"x\"", "/scores/x"},
        {R"({"scores": {"b": 700}, "pending": {"x": 1}})", 700, "for \"pending\", not a list", ""},
        {R"({"scores": {"b": 700}, "pending": [{"leaderboard": "x", "score": 1.5}]})", 700, "the pending report",
         "/pending/0"},
        {R"({"scores": {"b": 700}, "pending": [{"score": 1}]})", 700, "the pending report", "/pending/0"},
        {R"({"scores": {"b": 700}, "friends": {"ann": [1, 2]}})", 700, "", "/friends"},
        {R"({"scores": 5, "version": 3})", 0, "for \"scores\", not a list of boards", "/version"},
    };
    for (const OddEntry& c : cases) {
        SCOPED_TRACE(c.json);
        TempDir dir;
        std::ofstream(dir.path() / "leaderboard.json") << c.json;
        engine::Log::Capture log;
        LeaderboardFile file(dir.path() / "leaderboard.json");
        const auto& scores = file.load();
        EXPECT_EQ(scores.contains("b") ? scores.at("b") : 0, c.best);
        const auto messages = file.takeMessages();
        if (*c.said) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find(c.said), std::string::npos) << messages[0];
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{});
        }
        ASSERT_TRUE(file.queue({"b", 900}));
        ASSERT_TRUE(file.deliver({"b", 900}));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "leaderboard.json.bad-1"));
        const nlohmann::json saved = savedBoard(dir.path());
        EXPECT_EQ(saved["scores"]["b"], 900);
        if (*c.kept) {
            const nlohmann::json::json_pointer at(c.kept);
            EXPECT_EQ(saved.at(at), nlohmann::json::parse(c.json).at(at)) << saved.dump();
        }
    }
}

TEST(GameServices, AScoreReportMadeJustBeforeQuittingIsDeliveredAtTheNextStart) {
    TempDir dir;
    {
        Phone phone({}, dir.path());
        activate(phone);
        ASSERT_TRUE(signIn(phone));
        bool answered = false;
        phone.device.social().reportScore(300, kBoard, [&](bool) { answered = true; });
        // Two frames are a thirtieth of a second, too short for the answer but enough for the
        // report to reach the disk.
        phone.frames(2);
        EXPECT_FALSE(answered) << "still on its way";
        // On disk already: a kill or a crash from here on loses nothing.
        EXPECT_EQ(savedBoard(dir.path())["pending"],
                  nlohmann::json::parse(R"([{"leaderboard": ")" + kBoard + R"(", "score": 300}])"));
    }  // the game quits before the report's delay is over
    // A killed write of the board left its temporary file.
    const auto killedWrite = dir.path() / "leaderboard.json.tmp-999999999-1";
    // Cut-off JSON beside the real board: the next start has to remove it and still take the score
    // of 300 from the board.
    std::ofstream(killedWrite) << "{\"scores\": {";

    engine::Log::Capture log;
    Phone again({}, dir.path());
    again.frames(2);
    EXPECT_EQ(again.device.gameServices().bestScore(kBoard), 300);
    EXPECT_TRUE(log.contains("delivered 1 score report(s) that an earlier run left on their way"));
    EXPECT_TRUE(log.contains("removed the unfinished leaderboard write " + killedWrite.string()));
    EXPECT_FALSE(std::filesystem::exists(killedWrite));
    const nlohmann::json saved = savedBoard(dir.path());
    EXPECT_EQ(saved["scores"][kBoard], 300);
    // The delivered report has left the list, so a further start does not find it there again.
    EXPECT_TRUE(saved["pending"].empty());
}

TEST(GameServices, AnUnreadableLeaderboardFileIsLeftAloneAndScoresStayInMemory) {
    for (const ::test::UnreadablePath& c : ::test::unreadablePaths()) {
        TempDir dir;
        const auto file = dir.path() / "leaderboard.json";
        c.make(file);
        // What stands at the path is described before and after the run; the second look comes
        // once the phone is gone, so its shutdown is covered as well.
        const std::string before = ::test::shapeAt(file);
        engine::Log::Capture log;
        {
            Phone phone({}, dir.path());
            phone.frames(2);
            activate(phone);
            ASSERT_TRUE(signIn(phone)) << c.name;
            bool saved = false;
            phone.device.social().reportScore(42, kBoard, [&](bool ok) { saved = ok; });
            phone.wait(0.6);
            // The report counts as taken although it is held in memory only.
            EXPECT_TRUE(saved) << c.name;
            EXPECT_EQ(phone.device.gameServices().bestScore(kBoard), 42) << c.name;
        }
        EXPECT_EQ(::test::shapeAt(file), before) << c.name;
        // Unlike a file that reads but does not parse, this one is not moved aside.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "leaderboard.json.bad-1")) << c.name;
        int said = 0;
        // Each matching line adds one. The complaint must come once for the whole run, although a
        // score is reported after the start as well.
        for (const std::string& line : log.lines()) said += line.find("cannot be read") != std::string::npos;
        EXPECT_EQ(said, 1) << c.name;
        EXPECT_TRUE(log.contains(std::string("[warn] leaderboard file ") + file.string() + " cannot be read (" +
                                 c.reason + ")"))
            << c.name;
    }
}

TEST(GameServices, TheLeaderboardScreenShowsThePlayersRankAndCloses) {
    Phone phone;
    activate(phone);
    phone.device.gameServices().showLeaderboardUI(kBoard);
    phone.frames(1);
    EXPECT_FALSE(phone.shows("LeaderboardScreen")) << "not before the sign-in";
    ASSERT_TRUE(signIn(phone));
    phone.device.social().reportScore(5000, kBoard, [](bool) {});
    phone.wait(0.6);
    phone.device.gameServices().showLeaderboardUI(kBoard);
    phone.frames(1);
    ASSERT_TRUE(phone.shows("LeaderboardScreen"));
    EXPECT_EQ(phone.textOf("yourRank"), "You are #5 of 9");
    // Without a server it says plainly that the rivals are made up.
    const auto* view = phone.find("LeaderboardScreen")->getComponent<LeaderboardView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->source, LeaderboardView::Source::LocalDemo);
    EXPECT_EQ(phone.textOf("subtitle").rfind("Local demo", 0), 0u) << phone.textOf("subtitle");
    ASSERT_TRUE(phone.tap("btnClose"));
    EXPECT_FALSE(phone.shows("LeaderboardScreen"));
}

TEST(LeaderboardOverlay, RanksThePlayerAmongTheRivals) {
    struct Case {
        long long score;
        int rank;
    };
    for (const Case& c : {Case{0, 9}, Case{240, 8}, Case{241, 8}, Case{24860, 1}, Case{31200, 1}, Case{4000, 6}}) {
        const auto rows = LeaderboardOverlay::rank("Me", c.score);
        ASSERT_EQ(rows.size(), 9u);
        const auto me = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.you; });
        EXPECT_EQ(me->rank, c.rank) << c.score;
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.total > b.total; }));
    }
}

// Without activate the router stays on the default platform, which answers within one frame, where
// the game services are given 0.6 s.
TEST(DefaultSocialPlatform, SignsThePlaceholderInAtOnceAndHasNoPicture) {
    Phone phone;
    SocialApi& social = phone.device.social();
    bool signedIn = false;
    social.authenticate([&](bool ok) { signedIn = ok; });
    phone.frames(1);
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(social.isAuthenticated());
    EXPECT_FALSE(social.userImage());
}

}  // namespace
}  // namespace platform
