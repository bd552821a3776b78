/*
 * Wraps a parsed tree in light handles, each a shared owner of the root and a plain pointer to one
 * node inside it. parse() makes the first handle, operator[] makes further ones on the same tree,
 * and the text, number and comparison reads end the walk. A null node pointer means a missing
 * value, and the reads test it first, so lookups can be chained.
 */
#include "rules/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "rules/NumberReader.h"

namespace rules {
namespace {

constexpr std::size_t kExcerptLength = 60;

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    std::size_t first = text.find_first_not_of(kSpace);
    // A text of spaces alone must stop here, since substr() throws when it starts at npos.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Whole numbers keep their digits: level files write node numbers as 12 or
// 12.0 and both must name "node_12".
std::string numberText(const nlohmann::json& value) {
    // Integers skip the double route below, which would lose digits above 2^53; the unsigned
    // branch keeps values past int64's maximum.
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                          : std::to_string(value.get<std::int64_t>());
    }
    double d = value.get<double>();
    constexpr double kWholeLimit = 9.0e18;  // well inside int64
    // The limit keeps the cast to int64 defined: 12.0 gives "12", while 1.5 and 1e300 go on to
    // dump().
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < kWholeLimit) {
        return std::to_string(static_cast<std::int64_t>(d));
    }
    return value.dump();
}

}  // namespace

// root_ is declared before node_, so it is already set when node_ takes its address from it.
Json::Json(nlohmann::json value)
    : root_(std::make_shared<const nlohmann::json>(std::move(value))), node_(root_.get()) {}

// Sharing the root keeps the whole tree alive for an element, even after the handle it came from
// is gone.
Json::Json(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node)
    : root_(std::move(root)), node_(node) {}

Json Json::parse(std::string_view text, std::string* why) {
    try {
        return Json(nlohmann::json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& e) {
        std::string excerpt(text.substr(0, kExcerptLength));
        if (text.size() > kExcerptLength) {
            excerpt += "...";
        }
        if (why) *why = "JSON text does not parse (" + std::string(e.what()) + "); it begins: \"" + excerpt + "\"";
        return Json();
    }
}

Json Json::operator[](int index) const {
    if (node_ == nullptr || !node_->is_array() || index < 0 ||
        static_cast<std::size_t>(index) >= node_->size()) {
        return Json();
    }
    return Json(root_, &(*node_)[static_cast<std::size_t>(index)]);
}

Json Json::operator[](std::string_view key) const {
    if (node_ == nullptr || !node_->is_object()) {
        return Json();
    }
    auto it = node_->find(key);
    if (it == node_->end()) {
        return Json();
    }
    return Json(root_, &*it);
}

int Json::count() const {
    // The kind test is needed because nlohmann's size() is 1 for a string or number.
    if (node_ == nullptr || !(node_->is_array() || node_->is_object())) {
        return 0;
    }
    return static_cast<int>(node_->size());
}

bool Json::isArray() const { return node_ != nullptr && node_->is_array(); }

std::string Json::str() const {
    if (node_ == nullptr || node_->is_null()) {
        return {};
    }
    if (node_->is_string()) {
        return node_->get<std::string>();
    }
    if (node_->is_number()) {
        return numberText(*node_);
    }
    return node_->dump();
}

double Json::number() const {
    if (node_ == nullptr) {
        return 0.0;
    }
    if (node_->is_number()) {
        return node_->get<double>();
    }
    if (!node_->is_string()) {
        return 0.0;
    }
    // readNumber() takes no spaces, so they are cut off first: " 12 " gives 12, while "12a" gives
    // 0.
    std::string_view text = trimmed(node_->get_ref<const std::string&>());
    return readNumber<double>(text).value_or(0.0);
}

float Json::toFloat() const { return static_cast<float>(number()); }

int Json::toInt() const {
    double value = std::trunc(number());
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    // The limits are compared as doubles before the cast, which is undefined for a value outside
    // int: 3e9 gives the largest int, and -1.9 has already become -1.
    if (value <= kMin) {
        return std::numeric_limits<int>::min();
    }
    if (value >= kMax) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

bool Json::operator==(std::string_view text) const {
    return node_ != nullptr && node_->is_string() && node_->get_ref<const std::string&>() == text;
}

bool Json::operator==(int number) const {
    if (node_ == nullptr || !node_->is_number()) {
        return false;
    }
    if (node_->is_number_unsigned()) {
        // The sign is tested first because a negative int would wrap in the cast and could equal a
        // huge unsigned value.
        return number >= 0 && node_->get<std::uint64_t>() == static_cast<std::uint64_t>(number);
    }
    if (node_->is_number_integer()) {
        return node_->get<std::int64_t>() == number;
    }
    return node_->get<double>() == static_cast<double>(number);
}

}  // namespace rules
