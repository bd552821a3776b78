#pragma once
// The local game services' scores, one best score per leaderboard, in
// DATA/leaderboard.json. Only the service thread touches it. Writes are
// atomic like the preferences'; a file that does not parse is kept aside
// under a new name and the board starts empty, so nothing is overwritten that
// could still be rescued.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class LeaderboardFile {
public:
    using Scores = std::map<std::string, long long, std::less<>>;

    // An empty path keeps the scores in memory.
    explicit LeaderboardFile(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the file the first time it is asked; later calls give what is held.
    const Scores& load();
    // Keeps `score` if it beats the board's best and saves; false when the
    // save failed (the score is still held and goes out with the next save).
    bool record(const std::string& leaderboardId, long long score);

    // What happened worth telling the player's log since the last call.
    std::vector<std::string> takeMessages();

private:
    void read();

    std::filesystem::path file_;
    bool loaded_ = false;
    Scores scores_;
    std::vector<std::string> messages_;
};

}  // namespace platform
