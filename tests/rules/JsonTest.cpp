/*
 * Pins down what a Json value answers for numbers, strings, null, true, arrays, objects and values
 * that are not there. A table of lookups runs over one parsed document, and each result is asked
 * the same seven questions. Further tests cover equality, the reason given for text that does not
 * parse, and an element kept after its document is gone. A lookup that finds nothing yields a
 * missing value, not an error, so lookups can be chained.
 */
#include "rules/Json.h"

#include <climits>
#include <functional>

#include <gtest/gtest.h>

namespace rules {
namespace {

// Every outcome the board builder relies on, one row per kind of value.
struct Outcome {
    const char* what;
    // Walks from the document to the value under test; a function, so that a row can chain lookups
    // or ignore the document altogether.
    std::function<Json(const Json&)> pick;
    // True only where the lookup found nothing: a null in the document is present, though its text
    // is empty too.
    bool missing;
    // Elements of an array or keys of an object; 0 for a number or a string, whatever its length.
    int count;
    std::string text;
    float number;
    // The fraction is dropped, so 1.5 gives 1, and 1e12 stops at INT_MAX instead of wrapping.
    int integer;
    // Held by the empty string alone: null and missing values also give "" as text, yet do not
    // equal it.
    bool equalsEmpty;
    // Held by numbers alone: the string "0" converts to 0 but does not equal it.
    bool equalsZero;
};

TEST(JsonTest, OutcomesOfEveryKindOfValue) {
    const Json doc = Json::parse(R"([
        [[1, 100, "200"], [2, "x", ""]],
        [2, 2.0, 1.5, -7, 0, 0.0, 1e12],
        ["", "0", " 12.5 ", "3abc", "노드"],
        null, true, {"k": "v"}
    ])");
    // Stops here on a failed parse, since each row below would then fail for the same reason.
    ASSERT_FALSE(doc.isMissing());

    const std::vector<Outcome> outcomes = {
        {"whole number", [](const Json& d) { return d[0][0][1]; }, false, 0, "100", 100.f, 100, false, false},
        {"whole number written as float", [](const Json& d) { return d[1][1]; }, false, 0, "2", 2.f, 2, false, false},
        {"fraction", [](const Json& d) { return d[1][2]; }, false, 0, "1.5", 1.5f, 1, false, false},
        {"negative number", [](const Json& d) { return d[1][3]; }, false, 0, "-7", -7.f, -7, false, false},
        {"zero", [](const Json& d) { return d[1][4]; }, false, 0, "0", 0.f, 0, false, true},
        {"zero written as float", [](const Json& d) { return d[1][5]; }, false, 0, "0", 0.f, 0, false, true},
        {"number beyond int", [](const Json& d) { return d[1][6]; }, false, 0, "1000000000000", 1e12f, INT_MAX, false, false},
        {"numeric string", [](const Json& d) { return d[0][0][2]; }, false, 0, "200", 200.f, 200, false, false},
        {"numeric string with spaces", [](const Json& d) { return d[2][2]; }, false, 0, " 12.5 ", 12.5f, 12, false, false},
        {"string zero", [](const Json& d) { return d[2][1]; }, false, 0, "0", 0.f, 0, false, false},
        {"non-numeric text", [](const Json& d) { return d[0][1][1]; }, false, 0, "x", 0.f, 0, false, false},
        {"text that starts with digits", [](const Json& d) { return d[2][3]; }, false, 0, "3abc", 0.f, 0, false, false},
        {"korean text", [](const Json& d) { return d[2][4]; }, false, 0, "노드", 0.f, 0, false, false},
        {"empty string", [](const Json& d) { return d[2][0]; }, false, 0, "", 0.f, 0, true, false},
        {"null", [](const Json& d) { return d[3]; }, false, 0, "", 0.f, 0, false, false},
        {"true", [](const Json& d) { return d[4]; }, false, 0, "true", 0.f, 0, false, false},
        {"array", [](const Json& d) { return d[0][0]; }, false, 3, R"([1,100,"200"])", 0.f, 0, false, false},
        {"object", [](const Json& d) { return d[5]; }, false, 1, R"({"k":"v"})", 0.f, 0, false, false},
        {"object by key", [](const Json& d) { return d[5]["k"]; }, false, 0, "v", 0.f, 0, false, false},
        {"past the end", [](const Json& d) { return d[0][0][3]; }, true, 0, "", 0.f, 0, false, false},
        {"negative position", [](const Json& d) { return d[1][-1]; }, true, 0, "", 0.f, 0, false, false},
        {"any position of a missing value", [](const Json& d) { return d[9][0][2]; }, true, 0, "", 0.f, 0, false, false},
        {"position in a number", [](const Json& d) { return d[1][0][0]; }, true, 0, "", 0.f, 0, false, false},
        {"position in an object", [](const Json& d) { return d[5][0]; }, true, 0, "", 0.f, 0, false, false},
        {"absent key", [](const Json& d) { return d[5]["nope"]; }, true, 0, "", 0.f, 0, false, false},
        {"key of an array", [](const Json& d) { return d[0]["k"]; }, true, 0, "", 0.f, 0, false, false},
        {"default-constructed", [](const Json&) { return Json(); }, true, 0, "", 0.f, 0, false, false},
    };
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.what);
        Json v = o.pick(doc);
        EXPECT_EQ(v.isMissing(), o.missing);
        EXPECT_EQ(v.count(), o.count);
        EXPECT_EQ(v.str(), o.text);
        EXPECT_FLOAT_EQ(v.toFloat(), o.number);
        EXPECT_EQ(v.toInt(), o.integer);
        EXPECT_EQ(v == "", o.equalsEmpty);
        EXPECT_EQ(v == 0, o.equalsZero);
    }
}

// Equality looks at the kind of value as well as its content: "12" equals only the text and 12
// only the integer, although both convert to 12.
TEST(JsonTest, EqualityWithOtherTextsAndIntegers) {
    const Json doc = Json::parse(R"(["12", 12, 12.5, "a"])");
    EXPECT_TRUE(doc[0] == "12");
    EXPECT_FALSE(doc[0] == 12);
    EXPECT_TRUE(doc[1] == 12);
    EXPECT_FALSE(doc[1] == "12");
    // Compared without truncation: 12.5 is not 12, even though toInt() would drop the fraction.
    EXPECT_FALSE(doc[2] == 12);
    EXPECT_TRUE(doc[3] == "a");
    EXPECT_TRUE(doc[3] != "b");
    EXPECT_TRUE(doc[3] != 0);
}

// The last two texts are well formed in outline: 1e500 is too large for a double, and the byte ff
// is not valid UTF-8.
TEST(JsonTest, TextThatDoesNotParseIsMissingAndSaysWhy) {
    // The empty text is what the level file's final line feed leaves behind.
    for (const char* text : {"", "[1, 2", "{'a': 1}", "[1e500]", "[\"\xff\"]"}) {
        SCOPED_TRACE(text);
        std::string why;
        Json v = Json::parse(text, &why);
        EXPECT_TRUE(v.isMissing());
        EXPECT_EQ(v.count(), 0);
        EXPECT_TRUE(why.starts_with("JSON text does not parse")) << why;
    }
}

TEST(JsonTest, ElementOutlivesTheDocumentItCameFrom) {
    Json node;
    {
        Json line = Json::parse("[[[1,100,200],[2,300,200],[3,300,400]],[[1,2],[3,2]],[1,2,3]]");
        // Picks [3,300,400]. The document is destroyed at the closing brace, so the reads below
        // work only if the element keeps its own data alive.
        node = line[0][2];
    }
    EXPECT_EQ(node.count(), 3);
    EXPECT_EQ(node[0].str(), "3");
    EXPECT_EQ(node[2].toInt(), 400);
}

}  // namespace
}  // namespace rules
