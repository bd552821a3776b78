/*
 * Holds the best scores and the undelivered reports in memory and mirrors them to one JSON file.
 * The first load reads the file and sorts its content into usable entries and entries kept as JSON
 * text; save puts both kinds back together. A report goes through queue, which saves it as
 * pending, and then through deliver, which moves it to the board and saves again. Problems on the
 * way become messages that the caller collects with takeMessages.
 */
#include "platform/LeaderboardFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/FileReader.h"

namespace platform {
namespace {

// A whole number that a score can hold, in whichever form JSON wrote it
// (700, 700.0, 7e2); 18446744073709551615 is a whole number to JSON but not a
// score.
std::optional<long long> wholeNumber(const nlohmann::json& value) {
    // Must come before the integer test, which is true for unsigned values as well; without the
    // range check a value such as 9223372036854775808 would turn negative in the cast.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(v);
    }
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        // 2^63 itself is the first double past the range.
        constexpr double kPast = 9223372036854775808.0;
        const double v = value.get<double>();
        // 7e2 passes and gives 700, while 700.5 differs from its truncated value and is refused.
        // The range is checked before the cast, since converting a double that does not fit is
        // undefined.
        if (!std::isfinite(v) || v != std::trunc(v) || v < -kPast || v >= kPast) return std::nullopt;
        return static_cast<long long>(v);
    }
    return std::nullopt;
}

// Compact text on one line, fit for messages and for parsing again in save. Invalid UTF-8 is
// replaced, where the default handler would throw.
std::string jsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const LeaderboardFile::Scores& LeaderboardFile::load() {
    if (!loaded_) {
        // Set before reading, so a file that fails to read is not tried again and its messages are
        // not repeated.
        loaded_ = true;
        read();
    }
    return scores_;
}

void LeaderboardFile::read() {
    if (file_.empty()) return;
    engine::AtomicFile::Cleanup cleanup = engine::AtomicFile::removeAbandoned(file_);
    for (const std::filesystem::path& temp : cleanup.removed) {
        messages_.push_back("removed the unfinished leaderboard write " + temp.string());
    }
    messages_.insert(messages_.end(), cleanup.messages.begin(), cleanup.messages.end());
    const engine::FileReader::Result read = engine::FileReader::read(file_);
    // No file yet is the normal first run: nothing to report, and save may create it.
    if (read.missing) return;
    if (!read.text) {
        // From here on save() does nothing and reports success, so the scores live in memory only.
        keepOff_ = true;
        messages_.push_back("leaderboard file " + file_.string() + " cannot be read (" + read.error +
                            "); starting with no scores and saving nothing over it in this run");
        return;
    }
    if (parse(*read.text)) return;
    const auto moved = engine::AtomicFile::moveAside(file_);
    if (const auto* aside = std::get_if<std::filesystem::path>(&moved)) {
        keptAside_ = *aside;
        messages_.push_back("leaderboard file " + file_.string() + " is not a JSON object; kept it as " +
                            aside->string() + " and starting with no scores");
    } else {
        messages_.push_back("leaderboard file " + file_.string() + " is not a JSON object and " +
                            std::get<std::string>(moved) + "; starting with no scores");
    }
}

bool LeaderboardFile::parse(const std::string& text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    // Parsing is told not to throw and gives a discarded value for bad text. Nothing has been
    // stored yet at this point, so a false return leaves the scores and reports empty.
    if (root.is_discarded() || !root.is_object()) return false;
    const std::string where = "leaderboard file " + file_.string();
    for (const auto& [key, value] : root.items()) {
        if (key != "scores" && key != "pending") otherKeys_[key] = jsonText(value);
    }
    if (const auto scores = root.find("scores"); scores != root.end()) {
        if (!scores->is_object()) {
            messages_.push_back(where + " holds " + jsonText(*scores) + " for \"scores\", not a list of boards; "
                                "starting with no scores");
        } else {
            for (const auto& [board, best] : scores->items()) {
                if (const std::optional<long long> score = wholeNumber(best)) {
                    scores_[board] = *score;
                    continue;
                }
                otherScores_[board] = jsonText(best);
                messages_.push_back(where + " holds " + jsonText(best) + " as the score of \"" + board +
                                    "\", not a whole number a score can hold; it counts for nothing and is kept");
            }
        }
    }
    const auto pending = root.find("pending");
    if (pending == root.end()) return true;
    if (!pending->is_array()) {
        messages_.push_back(where + " holds " + jsonText(*pending) + " for \"pending\", not a list; no reports wait");
        return true;
    }
    for (const nlohmann::json& entry : *pending) {
        // A missing field and an entry that is not an object both end up as end(), so one test
        // below covers the two cases.
        const auto board = entry.is_object() ? entry.find("leaderboard") : entry.end();
        const auto score = entry.is_object() ? entry.find("score") : entry.end();
        std::optional<long long> value;
        if (score != entry.end()) value = wholeNumber(*score);
        if (board != entry.end() && board->is_string() && value) {
            pending_.push_back({board->get<std::string>(), *value});
            continue;
        }
        otherPending_.push_back(jsonText(entry));
        messages_.push_back(where + " holds the pending report " + jsonText(entry) +
                            ", not a leaderboard and a whole number; it is not sent and is kept");
    }
    return true;
}

bool LeaderboardFile::queue(const Report& report) {
    // Loading first matters: a save without it would write a file that lacks what was there
    // before.
    load();
    pending_.push_back(report);
    return save();
}

bool LeaderboardFile::deliver(const Report& report) {
    load();
    putOnBoard(report);
    // Removes one matching entry only, so of two equal reports the other stays pending until its
    // own delivery. The new best and the shorter list go out in the same write, so the file does
    // not show one without the other.
    if (const auto it = std::find(pending_.begin(), pending_.end(), report); it != pending_.end()) pending_.erase(it);
    return save();
}

void LeaderboardFile::deliverPending() {
    load();
    if (pending_.empty()) return;
    for (const Report& report : pending_) putOnBoard(report);
    messages_.push_back("delivered " + std::to_string(pending_.size()) +
                        " score report(s) that an earlier run left on their way");
    // If the save then fails, the file still lists these reports and the next run delivers them
    // again, which does no harm because the board keeps the maximum.
    pending_.clear();
    save();
}

void LeaderboardFile::putOnBoard(const Report& report) {
    // A real score replaces an unusable one that was kept for the same board.
    otherScores_.erase(report.leaderboardId);
    // A board without a score starts from the report itself, not from 0, so a first score of -5
    // stays -5. With a best of 700, a report of 650 changes nothing.
    long long& best = scores_.try_emplace(report.leaderboardId, report.score).first->second;
    best = std::max(best, report.score);
}

bool LeaderboardFile::save() {
    if (file_.empty() || keepOff_) return true;
    nlohmann::json root = nlohmann::json::object();
    // These texts came from jsonText, so they parse again here.
    for (const auto& [key, text] : otherKeys_) root[key] = nlohmann::json::parse(text, nullptr, false);
    root["scores"] = nlohmann::json::object();
    for (const auto& [board, text] : otherScores_) root["scores"][board] = nlohmann::json::parse(text, nullptr, false);
    // Written after the kept entries, so a usable score would win if both had the same board.
    for (const auto& [board, value] : scores_) root["scores"][board] = value;
    root["pending"] = nlohmann::json::array();
    for (const Report& report : pending_) {
        root["pending"].push_back({{"leaderboard", report.leaderboardId}, {"score", report.score}});
    }
    // Kept reports go behind the usable ones, so their place in the list can change from one save
    // to the next.
    for (const std::string& text : otherPending_) root["pending"].push_back(nlohmann::json::parse(text, nullptr, false));
    if (const auto failure = engine::AtomicFile::write(file_, root.dump(2) + "\n")) {
        messages_.push_back("leaderboard not saved: " + *failure);
        return false;
    }
    return true;
}

std::vector<std::string> LeaderboardFile::takeMessages() { return std::exchange(messages_, {}); }

}  // namespace platform
