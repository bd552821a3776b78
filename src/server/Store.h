#pragma once
// Where the server keeps its players, results and board, behind one small
// interface: SQLite in one file for one process, PostgreSQL for several
// processes sharing one database. Each operation is one transaction; every
// value that reaches SQL is a bound parameter.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct Player {
    std::int64_t key = 0;  // the row's own number, never shown
    std::string id;        // the public id boards show
    std::string name;
    int total = 0;
};

// A verified result, ready to be taken.
struct Result {
    std::int64_t player = 0;
    std::string requestId;    // the client's id for this result
    std::string contentHash;  // what the result says, hashed: the same play twice is a replay
    int level = 0;            // as shown, from 1
    int score = 0;
    std::int64_t takenAtMs = 0;  // the server's clock
};

struct Taken {
    enum class Kind { Taken, Duplicate, Replay };
    Kind kind = Kind::Taken;
    int score = 0;  // of this result (of the one taken before, for a duplicate)
    int best = 0;   // the player's best of the level now
    int total = 0;  // the player's total now
};

struct BoardEntry {
    int rank = 0;
    std::string player;
    std::string name;
    int total = 0;
};

struct Board {
    std::vector<BoardEntry> top;
    std::vector<BoardEntry> around;
    std::optional<BoardEntry> me;
    std::int64_t players = 0;    // ranked players: those with a total above 0
    std::int64_t changedMs = 0;  // the last change of the board, the server's clock
};

// A store that cannot do its work (the database is gone, full, refused).
// The message is for the log, never for a client.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    // The schema this program writes; a database with a newer one is refused.
    static constexpr int kSchema = 1;

    virtual ~Store() = default;

    virtual int schema() = 0;
    virtual Player createPlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                                std::int64_t nowMs) = 0;
    virtual std::optional<Player> playerByToken(const std::string& tokenHash) = 0;
    virtual void rename(std::int64_t player, const std::string& name, std::int64_t nowMs) = 0;
    // Takes a result unless its request id was taken for this player before
    // (Duplicate, nothing changes) or the same player's same play was taken
    // under another id (Replay). A better score replaces the best of its level and moves the
    // player's total, and with it the board.
    virtual Taken take(const Result& result) = 0;
    // The top `top`, `around` players each side of `me`, and my rank.
    virtual Board board(int top, int around, std::optional<std::int64_t> me) = 0;
    // The rank a total has now (1 + the players above it).
    virtual std::int64_t rankOf(int total) = 0;
};

}  // namespace server
