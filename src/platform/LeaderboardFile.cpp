#include "platform/LeaderboardFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/FileReader.h"

namespace platform {
namespace {

// A JSON integer that a score can hold: 18446744073709551615 is a whole
// number to JSON but not a score.
std::optional<long long> wholeNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(v);
    }
    if (value.is_number_integer()) return value.get<long long>();
    return std::nullopt;
}

}  // namespace

const LeaderboardFile::Scores& LeaderboardFile::load() {
    if (!loaded_) {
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
    if (read.missing) return;
    if (!read.text) {
        keepOff_ = true;
        messages_.push_back("leaderboard file " + file_.string() + " cannot be read (" + read.error +
                            "); starting with no scores and saving nothing over it in this run");
        return;
    }
    const std::optional<std::string> problem = parse(*read.text);
    if (!problem) return;
    scores_.clear();
    pending_.clear();
    const auto moved = engine::AtomicFile::moveAside(file_);
    if (const auto* aside = std::get_if<std::filesystem::path>(&moved)) {
        messages_.push_back("leaderboard file " + file_.string() + " " + *problem + "; kept it as " + aside->string() +
                            " and starting with no scores");
    } else {
        messages_.push_back("leaderboard file " + file_.string() + " " + *problem + " and " +
                            std::get<std::string>(moved) + "; starting with no scores");
    }
}

std::optional<std::string> LeaderboardFile::parse(const std::string& text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return "does not parse";
    if (!root.is_object() || !root.contains("scores") || !root["scores"].is_object()) {
        return "has no \"scores\" object";
    }
    for (const auto& [board, best] : root["scores"].items()) {
        const std::optional<long long> score = wholeNumber(best);
        if (!score) return "holds a score for \"" + board + "\" that is not a whole number a score can hold";
        scores_[board] = *score;
    }
    if (!root.contains("pending")) return std::nullopt;
    if (!root["pending"].is_array()) return "has a \"pending\" entry that is not a list";
    for (const nlohmann::json& entry : root["pending"]) {
        const auto board = entry.is_object() ? entry.find("leaderboard") : entry.end();
        const auto score = entry.is_object() ? entry.find("score") : entry.end();
        std::optional<long long> value;
        if (score != entry.end()) value = wholeNumber(*score);
        if (board == entry.end() || !board->is_string() || !value) {
            return "holds a pending report that is not a leaderboard and a whole number";
        }
        pending_.push_back({board->get<std::string>(), *value});
    }
    return std::nullopt;
}

bool LeaderboardFile::queue(const Report& report) {
    load();
    pending_.push_back(report);
    return save();
}

bool LeaderboardFile::deliver(const Report& report) {
    load();
    putOnBoard(report);
    if (const auto it = std::find(pending_.begin(), pending_.end(), report); it != pending_.end()) pending_.erase(it);
    return save();
}

void LeaderboardFile::deliverPending() {
    load();
    if (pending_.empty()) return;
    for (const Report& report : pending_) putOnBoard(report);
    messages_.push_back("delivered " + std::to_string(pending_.size()) +
                        " score report(s) that an earlier run left on their way");
    pending_.clear();
    save();
}

void LeaderboardFile::putOnBoard(const Report& report) {
    long long& best = scores_.try_emplace(report.leaderboardId, report.score).first->second;
    best = std::max(best, report.score);
}

bool LeaderboardFile::save() {
    if (file_.empty() || keepOff_) return true;
    nlohmann::json root;
    root["scores"] = nlohmann::json::object();
    for (const auto& [board, value] : scores_) root["scores"][board] = value;
    root["pending"] = nlohmann::json::array();
    for (const Report& report : pending_) {
        root["pending"].push_back({{"leaderboard", report.leaderboardId}, {"score", report.score}});
    }
    if (const auto failure = engine::AtomicFile::write(file_, root.dump(2) + "\n")) {
        messages_.push_back("leaderboard not saved: " + *failure);
        return false;
    }
    return true;
}

std::vector<std::string> LeaderboardFile::takeMessages() { return std::exchange(messages_, {}); }

}  // namespace platform
