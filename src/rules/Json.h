#pragma once
// The game's JSON reader. It offers just what reading a level line takes, with
// forgiving outcomes: asking past the end of an array, or anything of a
// missing value, gives a missing value instead of an error, so the board
// builder can walk a level line without checking every step.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace rules {

class Json {
public:
    // A missing value.
    Json() = default;
    explicit Json(nlohmann::json value);

    // A text that does not parse gives a missing value, and `why` (when
    // given) says where it failed and how the text begins.
    static Json parse(std::string_view text, std::string* why = nullptr);

    bool isMissing() const { return node_ == nullptr; }
    // Whether this is an array: the one shape check a level line needs before
    // the forgiving reads above take over.
    bool isArray() const;

    // Element of an array by position, of an object by key; missing when out
    // of range, absent, of another kind, or when this value is missing.
    Json operator[](int index) const;
    Json operator[](std::string_view key) const;

    // Elements of an array or object; 0 for anything else, missing included.
    int count() const;

    // Text form: a string gives itself, a number with a whole value its decimal
    // digits ("12", also for 12.0), another number its shortest form ("1.5"),
    // true/false their words, an array or object its compact JSON. Missing and
    // null give "" (isMissing() tells them apart from a string).
    std::string str() const;

    // Number form: a number gives itself, a string that holds a number (spaces
    // around it allowed) gives that number; anything else, missing and null
    // included, gives 0. toInt() drops the fraction and clamps to int's range.
    float toFloat() const;
    int toInt() const;

    // Equal to a text only for a string value with exactly that text; equal to
    // an integer only for a number value with that value. So a missing value
    // equals neither "" nor 0, and "0" is not 0.
    bool operator==(std::string_view text) const;
    bool operator==(int number) const;

private:
    Json(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node);
    double number() const;

    // Elements share the parsed tree instead of copying their subtree.
    std::shared_ptr<const nlohmann::json> root_;
    const nlohmann::json* node_ = nullptr;
};

}  // namespace rules
