// Language resources, look-ups and captions that follow the language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NullBackend.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "services/LanguageTable.h"
#include "services/Localization.h"
#include "services/TextLocalizer.h"

namespace onestroke {
namespace {

struct FormatCase {
    const char* name;
    const char* resource;
    const char* key;
    const char* expected;  // nullptr: the key is not defined
};

class LanguageFormat : public ::testing::TestWithParam<FormatCase> {};

// The parse must succeed even where the key is expected to be absent, so a null result means that
// the key is undefined and not that the resource was refused.
TEST_P(LanguageFormat, ReadsTheTextOfAKey) {
    std::string error;
    std::optional<LanguageTable> table = LanguageTable::parse(GetParam().resource, error);
    ASSERT_TRUE(table) << error;
    const std::string* text = table->find(GetParam().key);
    if (GetParam().expected) {
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, GetParam().expected);
    } else {
        EXPECT_EQ(text, nullptr);
    }
}

// Keys and values are trimmed after the cut at the first equals sign, so "a = b = c" gives the key
// "a" and the text "b = c". The key being looked up is not trimmed: "Total Score: " is stored
// without its last space and so is not found with it. A carriage return is dropped at the end of a
// text but kept inside one, as in "1\rb=2". In the backslash case the resource holds a backslash
// and an n, two characters that become one line feed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFormat,
    ::testing::Values(FormatCase{"CutAtTheFirstEquals", "a = b = c\n", "a", "b = c"},
                      FormatCase{"TrimsBothSides", " \tkey\t =  text  \n", "key", "text"},
                      FormatCase{"BackslashNBreaksTheLine", "k=one\\ntwo\\n\n", "k", "one\ntwo\n"},
                      FormatCase{"CarriageReturnsAreTrimmed", "k=v\r\nother=w\r\n", "k", "v"},
                      FormatCase{"LastLineWithoutLineFeed", "x=1\ny=2", "y", "2"},
                      FormatCase{"LineWithoutEqualsAddsNothing", "Heading\nk=v\n", "Heading", nullptr},
                      FormatCase{"EmptyKeyIsAllowed", "=nameless\n", "", "nameless"},
                      FormatCase{"KeyEndingInSpaceNeverMatches", "Total Score: = S\n", "Total Score: ", nullptr},
                      FormatCase{"OnlyLineFeedsSplitLines", "a=1\rb=2\n", "a", "1\rb=2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageFormat, ARepeatedKeyIsAFaultNamingTheLine) {
    std::string error;
    EXPECT_FALSE(LanguageTable::parse("a=1\n\nb=2\na = 3\n", error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    EXPECT_NE(error.find("\"a\""), std::string::npos) << error;
}

// A scene of its own with language files written for the test.
class LocalizationScene : public ::testing::Test {
protected:
    // The directory is named after the running test, so tests do not read each other's files. The
    // inner parentheses around the `resources_` argument make its comma an operator: the
    // directories are created first, and then `dir_` is passed on. A parameterized test's name
    // contains a slash, which adds a path level that `create_directories` makes as well.
    LocalizationScene()
        : dir_(std::filesystem::temp_directory_path() /
               ("onestroke-lang-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          resources_((std::filesystem::create_directories(dir_ / "lang"), dir_)),
          engine_(backend_, prefs_, resources_) {
        engine::Log::setStderr(false);
        write("English", "greeting = Hello\nlevel = Level\n");
        write("Korean", "greeting = 안녕\nlevel = 레벨\n");
    }
    ~LocalizationScene() override { std::filesystem::remove_all(dir_); }

    // Writes in binary mode so that line ends reach the parser as given. The temporary stream
    // closes at the end of the statement, so the text is on disk before anything reads it. Writing
    // a name again replaces the file.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "lang" / (name + ".txt"), std::ios::binary) << text;
    }

    // Only sets the list; no language file is parsed until the first look-up or selection. A test
    // can therefore still rewrite a file or add listeners after this call.
    Localization& localization(std::vector<std::string> languages = {"lang/English", "lang/Korean"}) {
        auto& l = engine_.createObject("Localization").addComponent<Localization>();
        l.languages = std::move(languages);
        return l;
    }

    // The object needs its `Text`, because a `TextLocalizer` without one removes itself. The
    // object is named after the key, so a test can find it as "caption_level".
    engine::Text& caption(const std::string& key) {
        engine::SceneObject& object = engine_.createObject("caption_" + key);
        auto& text = object.addComponent<engine::Text>();
        object.addComponent<TextLocalizer>(key);
        return text;
    }

    // The order of these members matters: `resources_` is built from `dir_`, and `engine_` from
    // the three members before it, which must also outlive it.
    std::filesystem::path dir_;
    engine::NullBackend backend_;
    engine::Preferences prefs_;
    engine::Resources resources_;
    engine::Engine engine_;
};

// The handler looks up a text while the first look-up is still selecting its language. It must
// already see "Hello", and its call must not start a second selection, which would raise the event
// again. A key that is not defined comes back as its own text.
TEST_F(LocalizationScene, FirstLookUpBuildsSelectsTheFirstLanguageAndRaisesTheEvent) {
    Localization& l = localization();
    int raised = 0;
    std::string seenInHandler;
    l.onLocalize.addListener([&] {
        ++raised;
        seenInHandler = l.GetString("greeting");
    });
    EXPECT_FALSE(l.isGenerated());
    EXPECT_EQ(l.GetString("greeting"), "Hello");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seenInHandler, "Hello");
    EXPECT_EQ(l.GetString("missing key"), "missing key");
}

// With two languages, index 5 is out of range: the selection stays on Korean and no event is
// raised.
TEST_F(LocalizationScene, AnIndexPastTheEndChangesNothing) {
    Localization& l = localization();
    l.SetLanguage(1);
    int raised = 0;
    l.onLocalize.addListener([&] { ++raised; });
    l.SetLanguage(5);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(l.GetString("greeting"), "안녕");
}

TEST_F(LocalizationScene, CaptionsFollowEverySelection) {
    localization();
    engine::Text& text = caption("level");
    engine_.runFrame();
    EXPECT_EQ(text.text(), "Level");  // became active: asked for its text
    Localization::Instance(engine_)->SetLanguage(1);
    EXPECT_EQ(text.text(), "레벨");
    text.sceneObject().setActive(false);
    Localization::Instance(engine_)->SetLanguage(0);
    EXPECT_EQ(text.text(), "Level");  // inactive captions still follow
}

// Covers both reasons separately: the first object has a key but no `Text`, the second a `Text`
// but an empty key. The removal shows after one frame, and the text already set is left alone.
TEST_F(LocalizationScene, ALocalizerWithoutKeyOrTextRemovesItself) {
    localization();
    engine::SceneObject& noText = engine_.createObject("noText");
    noText.addComponent<TextLocalizer>("level");
    engine::SceneObject& noKey = engine_.createObject("noKey");
    noKey.addComponent<engine::Text>().setText("as built");
    noKey.addComponent<TextLocalizer>("");
    engine_.runFrame();
    EXPECT_EQ(noText.getComponent<TextLocalizer>(), nullptr);
    EXPECT_EQ(noKey.getComponent<TextLocalizer>(), nullptr);
    EXPECT_EQ(noKey.getComponent<engine::Text>()->text(), "as built");
}

// A listener left behind would have the next language change call into a destroyed component.
TEST_F(LocalizationScene, ADestroyedCaptionLeavesTheEvent) {
    Localization& l = localization();
    caption("level");
    engine_.runFrame();
    EXPECT_EQ(l.onLocalize.listenerCount(), 1u);
    engine_.destroyImmediate(*engine_.find("caption_level"));
    EXPECT_EQ(l.onLocalize.listenerCount(), 0u);
}

struct FaultCase {
    const char* name;
    std::vector<std::string> languages;
    const char* englishText;
    int select;
    const char* logged;
    const char* lookedUp;  // what a later look-up of "level" shows
};

class LocalizationFault : public LocalizationScene, public ::testing::WithParamInterface<FaultCase> {};

// The faulty file is written before the first selection, since that is when the languages are
// read. The event count and the current data have to be checked before the look-up at the end,
// because `GetString` may select a language itself, as it does after a negative index.
TEST_P(LocalizationFault, IsAnErrorAndSelectsNothing) {
    write("English", GetParam().englishText);
    Localization& l = localization(GetParam().languages);
    engine::Log::Capture log;
    int raised = 0;
    l.onLocalize.addListener([&] { ++raised; });
    l.SetLanguage(GetParam().select);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(l.CurrentData(), nullptr);
    EXPECT_TRUE(log.contains(GetParam().logged)) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(l.GetString("level"), GetParam().lookedUp);
}

// The list decides what the later look-up shows. Where the languages cannot be built, "level"
// comes back as the key itself; a negative index leaves them intact, so the look-up finds "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationFault,
    ::testing::Values(
        FaultCase{"RepeatedKey", {"lang/English"}, "level = A\nlevel = B\n", 0, "defined twice", "level"},
        FaultCase{"RepeatedResourceName", {"lang/English", "lang/English"}, "level = A\n", 0, "two language resources",
                  "level"},
        FaultCase{"EmptyEntry", {""}, "level = A\n", 0, "is empty", "level"},
        // The look-up then selects the first language on its own.
        FaultCase{"NegativeIndex", {"lang/English"}, "level = A\n", -1, "negative", "A"},
        FaultCase{"EmptyList", {}, "level = A\n", 0, "language list is empty", "level"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fault surfaces at the first look-up: the log names the resource, and the caller still gets a
// string to show, the key.
TEST_F(LocalizationScene, AMissingLanguageFileIsLoggedAndShowsKeys) {
    Localization& l = localization({"lang/French"});
    engine::Log::Capture log;
    EXPECT_EQ(l.GetString("level"), "level");
    EXPECT_TRUE(log.contains("lang/French"));
}

// Reads the committed assets instead of the fixture's own files. Equal sizes catch a key added to
// one language only, even if it is missing from the list here.
TEST_F(LocalizationScene, TheShippedLanguagesHoldTheSameKeys) {
    engine::Resources shipped(ONESTROKE_SOURCE_ASSETS);
    std::string error;
    auto english = LanguageTable::parse(*shipped.loadText("lang/English"), error);
    ASSERT_TRUE(english) << error;
    auto korean = LanguageTable::parse(*shipped.loadText("lang/Korean"), error);
    ASSERT_TRUE(korean) << error;
    for (const char* key : {"levelComplete", "btnRetry", "continue", "askTip", "btnyes", "btnno", "nextTip", "level",
                            "lb_ins", "btnReturn", "totalScore", "btnStart", "btnMore"}) {
        EXPECT_NE(english->find(key), nullptr) << key;
        EXPECT_NE(korean->find(key), nullptr) << key;
    }
    EXPECT_EQ(english->size(), korean->size());
}

}  // namespace
}  // namespace onestroke
