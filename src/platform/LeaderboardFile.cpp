#include "platform/LeaderboardFile.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"

namespace platform {

const LeaderboardFile::Scores& LeaderboardFile::load() {
    if (!loaded_) {
        loaded_ = true;
        read();
    }
    return scores_;
}

void LeaderboardFile::read() {
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string problem;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!in.is_open() || in.bad()) {
        problem = "cannot be read";
    } else if (root.is_discarded()) {
        problem = "does not parse";
    } else if (!root.is_object() || !root.contains("scores") || !root["scores"].is_object()) {
        problem = "has no \"scores\" object";
    } else {
        for (const auto& [board, best] : root["scores"].items()) {
            if (!best.is_number_integer()) {
                problem = "holds a score for \"" + board + "\" that is not a whole number";
                break;
            }
            scores_[board] = best.get<long long>();
        }
    }
    if (problem.empty()) return;
    scores_.clear();
    const auto moved = engine::AtomicFile::moveAside(file_);
    if (const auto* aside = std::get_if<std::filesystem::path>(&moved)) {
        messages_.push_back("leaderboard file " + file_.string() + " " + problem + "; kept it as " + aside->string() +
                            " and starting with no scores");
    } else {
        messages_.push_back("leaderboard file " + file_.string() + " " + problem + " and " +
                            std::get<std::string>(moved) + "; starting with no scores");
    }
}

bool LeaderboardFile::record(const std::string& leaderboardId, long long score) {
    load();
    long long& best = scores_.try_emplace(leaderboardId, score).first->second;
    if (score > best) best = score;
    if (file_.empty()) return true;
    nlohmann::json root;
    root["scores"] = nlohmann::json::object();
    for (const auto& [board, value] : scores_) root["scores"][board] = value;
    if (const auto failure = engine::AtomicFile::write(file_, root.dump(2) + "\n")) {
        messages_.push_back("leaderboard not saved: " + *failure);
        return false;
    }
    return true;
}

std::vector<std::string> LeaderboardFile::takeMessages() { return std::exchange(messages_, {}); }

}  // namespace platform
