#pragma once
// The local game services' scores, one best score per leaderboard, in
// DATA/leaderboard.json, with the reports that are on their way: a report is
// written to the file's "pending" list as soon as it is made and leaves it
// only once it is on the board, so quitting, a kill or a crash in between
// never loses it; the next start delivers what is left. Only the service
// thread touches the file. Writes are atomic like the preferences'. The file
// is read entry by entry, like the preferences: a score that is a whole number
// in any JSON form counts; one of another form (or a pending report that is
// not a board and a whole number) is said once, counts for nothing and is
// written back as it was, and so are keys a newer version added. Only a file
// that is not a JSON object at all is kept aside under a new name, the board
// starting empty. A file that is there but cannot be read at all is left
// alone: the board starts empty and is kept in memory.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class LeaderboardFile {
public:
    using Scores = std::map<std::string, long long, std::less<>>;
    struct Report {
        std::string leaderboardId;
        long long score = 0;
        bool operator==(const Report&) const = default;
    };

    // An empty path keeps the scores in memory.
    explicit LeaderboardFile(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the file the first time it is asked; later calls give what is held.
    const Scores& load();
    // Keeps `report` in the pending list until `deliver`; false when the save
    // failed (it is still held and goes out with the next save).
    bool queue(const Report& report);
    // Puts a queued report on its board (kept if it beats the best) and takes
    // it off the pending list; false when the save failed.
    bool deliver(const Report& report);
    // Delivers every report still pending, those an earlier run left behind.
    void deliverPending();
    const std::vector<Report>& pending() const { return pending_; }

    // What happened worth telling the player's log since the last call.
    std::vector<std::string> takeMessages();
    // Where a file that was not a JSON object was moved, for the player to
    // be told once; none since the last call otherwise.
    std::optional<std::filesystem::path> takeKeptAside() { return std::exchange(keptAside_, std::nullopt); }

private:
    void read();
    // False when the text is not a JSON object; what the rest held is said
    // in the messages.
    bool parse(const std::string& text);
    void putOnBoard(const Report& report);
    bool save();

    std::filesystem::path file_;
    bool loaded_ = false;
    bool keepOff_ = false;  // the file could not be read: it is not ours to replace
    Scores scores_;
    std::vector<Report> pending_;
    // What the file held that this version cannot use, as JSON text, to be
    // written back unchanged: whole keys, odd scores by board, odd reports.
    std::map<std::string, std::string> otherKeys_;
    std::map<std::string, std::string> otherScores_;
    std::vector<std::string> otherPending_;
    std::vector<std::string> messages_;
    std::optional<std::filesystem::path> keptAside_;
};

}  // namespace platform
