// The server's pieces that need no network: the rank tree against a plain
// count, display names, the database address in the log.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "server/DisplayName.h"
#include "server/RankTree.h"
#include "server/ServerOptions.h"

namespace server {
namespace {

TEST(RankTreeTest, SumsAgreeWithAPlainCount) {
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    std::mt19937 random(seed);
    std::printf("seed %u\n", seed);
    std::map<int, long long> tree;  // node -> players
    std::vector<int> totals(300, 0);
    std::uniform_int_distribution<int> pick(0, 299);
    std::uniform_int_distribution<int> total(0, RankTree::kMaxTotal);
    for (int round = 0; round < 3000; ++round) {
        int& t = totals[static_cast<std::size_t>(pick(random))];
        const int next = round % 5 == 0 ? 0 : (round % 7 == 0 ? 31200 : total(random));
        for (const auto& [node, delta] : RankTree::move(t, next)) tree[node] += delta;
        t = next;
        const int probe = 1 + total(random) % RankTree::kMaxTotal;
        long long above = 0;
        for (int node : RankTree::above(probe)) above += tree[node];
        long long counted = 0;
        for (int other : totals) counted += other > probe ? 1 : 0;
        ASSERT_EQ(above, counted) << "round " << round << " total " << probe;
        long long ranked = 0;
        for (int other : totals) ranked += other > 0 ? 1 : 0;
        ASSERT_EQ(tree[RankTree::kRoot], ranked);
    }
}

TEST(RankTreeTest, AMoveWritesNodesInAscendingOrderAndFewOfThem) {
    for (auto [from, to] : std::vector<std::pair<int, int>>{{0, 1}, {1, 65535}, {31200, 30000}, {120, 0}, {5, 5}}) {
        const auto changes = RankTree::move(from, to);
        EXPECT_LE(changes.size(), static_cast<std::size_t>(2 * RankTree::kDepth));
        for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_LT(changes[i - 1].first, changes[i].first);
        EXPECT_LE(RankTree::above(from > 0 ? from : 1).size(), static_cast<std::size_t>(RankTree::kDepth));
    }
    EXPECT_TRUE(RankTree::move(5, 5).empty());
}

TEST(DisplayNameTest, KeepsVisibleNamesAndSaysWhyOthersAreRefused) {
    struct Case {
        std::string text;
        const char* kept;  // nullptr: refused
        const char* why;
    };
    const std::vector<Case> cases = {
        {"Mina", "Mina", ""},
        {"  Haru  ", "Haru", ""},
        {"미나 🙂", "미나 🙂", ""},
        {"O'Brien; --", "O'Brien; --", ""},
        {std::string(20, 'x'), "xxxxxxxxxxxxxxxxxxxx", ""},
        {"가나다라마바사아자차카타파하가나다라마바", "가나다라마바사아자차카타파하가나다라마바", ""},
        {std::string(21, 'x'), nullptr, "longer than 20"},
        {"", nullptr, "empty"},
        {" \u3000 ", nullptr, "empty"},
        {"a\tb", nullptr, "U+0009"},
        {"a\nb", nullptr, "U+000A"},
        {"Mi\u200bna", nullptr, "U+200B"},
        {"\u202eaniM", nullptr, "U+202E"},
        {"Mina\u00a0", "Mina", ""},
        {"Mi\u00a0na", nullptr, "U+00A0"},
        {"\u3164", nullptr, "U+3164"},
        {"a\xff", nullptr, "UTF-8"},
        {"\xc0\xaf", nullptr, "UTF-8"},
        {"\xed\xa0\x80", nullptr, "UTF-8"},
        {"\xe3\x81", nullptr, "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        const std::optional<std::string> kept = DisplayName::check(c.text, why);
        if (c.kept) {
            EXPECT_EQ(kept, std::optional<std::string>(c.kept)) << why;
        } else {
            EXPECT_FALSE(kept);
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

TEST(ServerOptionsTest, TheDatabasePasswordNeverReachesTheLog) {
    EXPECT_EQ(ServerOptions::redacted("postgresql://game:s3cret@db.example:5432/board"),
              "postgresql://game:***@db.example:5432/board");
    EXPECT_EQ(ServerOptions::redacted("postgresql://game@db/board?password=s3cret&sslmode=require"),
              "postgresql://game@db/board?password=***&sslmode=require");
    EXPECT_EQ(ServerOptions::redacted("postgresql://db/board"), "postgresql://db/board");
}

}  // namespace
}  // namespace server
