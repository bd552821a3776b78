/*
 * Keeps players, results and the board in PostgreSQL through a fixed pool of connections. Each
 * operation takes a Lease, which borrows one connection and opens a transaction on it, runs its
 * statements, and commits; leaving early rolls back and returns the connection. Taking a result
 * updates the best score, the total, the board key and the rank tree in one transaction, so the
 * board reads find them in agreement. The constructor brings the schema up to date before any
 * other method can run.
 */
#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <map>

#include "rules/Scoring.h"
#include "server/BoardKey.h"
#include "server/RankTree.h"

namespace server {

namespace {

// The entry at index v lifts a database from version v to v + 1. A database past that version does
// not run it again, so a schema change needs a new entry at the end; an edit to an old one would
// reach new databases only. The partial index on board_key leaves out players who are not on the
// board.
constexpr const char* kMigrations[] = {
    // 1: players (with the last time each changed the board), their bests
    // and results, the rank tree.
    R"sql(
    CREATE TABLE players (
        key BIGSERIAL PRIMARY KEY,
        id TEXT NOT NULL UNIQUE,
        token_hash TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL,
        total INTEGER NOT NULL DEFAULT 0,
        board_key BIGINT,
        created_ms BIGINT NOT NULL,
        changed_ms BIGINT NOT NULL DEFAULT 0);
    CREATE INDEX players_board ON players(board_key) WHERE board_key IS NOT NULL;
    CREATE INDEX players_changed ON players(changed_ms);
    CREATE TABLE bests (
        player BIGINT NOT NULL,
        level INTEGER NOT NULL,
        score INTEGER NOT NULL,
        PRIMARY KEY (player, level));
    CREATE TABLE results (
        player BIGINT NOT NULL,
        request_id TEXT NOT NULL,
        content_hash TEXT NOT NULL UNIQUE,
        level INTEGER NOT NULL,
        score INTEGER NOT NULL,
        taken_ms BIGINT NOT NULL,
        PRIMARY KEY (player, request_id));
    CREATE TABLE rank_tree (node INTEGER PRIMARY KEY, players BIGINT NOT NULL);
    )sql",
};
constexpr int kKnownSchema = static_cast<int>(std::size(kMigrations));
// Adding a migration without raising Store::kSchema, or the reverse, stops the build here.
static_assert(kKnownSchema == Store::kSchema);
// Held while the schema is checked and migrated, so servers that start
// together migrate once.
constexpr const char* kMigrationLock = "4242002400";

// One query's rows; cleared however the scope is left.
class Rows {
public:
    explicit Rows(PGresult* r) : r_(r) {}
    ~Rows() { PQclear(r_); }
    // The source gives up its result, so that it is cleared once; PQclear accepts null.
    Rows(Rows&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Rows(const Rows&) = delete;
    int count() const { return PQntuples(r_); }
    bool isNull(int row, int column) const { return PQgetisnull(r_, row, column) != 0; }
    std::string text(int row, int column) const { return PQgetvalue(r_, row, column); }
    // A NULL comes back from libpq as empty text, on which stoll throws. Callers therefore check
    // isNull first or select something that cannot be NULL, as the COALESCE sums do.
    std::int64_t integer(int row, int column) const { return std::stoll(PQgetvalue(r_, row, column)); }

private:
    PGresult* r_;
};

// Writes a PostgreSQL array literal: nodes 4 and 6 give {4,6}, and no nodes give {}, which matches
// no row.
std::string arrayOf(const std::vector<int>& nodes) {
    std::string out = "{";
    for (std::size_t i = 0; i < nodes.size(); ++i) out += (i ? "," : "") + std::to_string(nodes[i]);
    return out + "}";
}

}  // namespace

// One libpq connection, which must not run statements from two threads at once. The pool sees to
// that by handing it to one Lease at a time.
class PostgresStore::Connection {
public:
    explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection and must be copied before PQfinish. The
            // connection is closed here because the destructor does not run when a constructor
            // throws.
            const std::string why = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw StoreError("cannot connect to the database: " + why);
        }
        exec("SET client_min_messages = warning");
    }
    ~Connection() { PQfinish(conn_); }

    // A statement with its parameters bound as text, never spliced in.
    Rows query(const char* sql, const std::vector<std::string>& params = {}) {
        // These pointers lead into the strings of `params`, which live until the call returns.
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        // No parameter types are given, so the casts in the SQL, such as $1::bigint, settle them.
        // The final 0 asks for results as text, which Rows parses.
        PGresult* r = PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                   nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            lastState_ = state ? state : "";
            // Copied before PQclear frees the result that holds it.
            const std::string why = PQresultErrorMessage(r);
            PQclear(r);
            throw StoreError("a statement failed: " + why);
        }
        return Rows(r);
    }
    // Statements without parameters, several at once (the migrations).
    void exec(const char* sql) {
        PGresult* r = PQexec(conn_, sql);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const std::string why = PQresultErrorMessage(r);
            PQclear(r);
            throw StoreError("a statement failed: " + why);
        }
        PQclear(r);
    }

    // Whether the connection still works; a broken one is made again.
    void heal() {
        // A reset that fails is not reported here; the next statement on the connection throws
        // instead.
        if (PQstatus(conn_) != CONNECTION_OK) PQreset(conn_);
    }
    const std::string& lastState() const { return lastState_; }

    // Runs inside the caller's transaction and so sees the caller's snapshot. Nodes that have no
    // row yet add nothing, and COALESCE turns a sum over no rows into 0.
    std::int64_t countAbove(int total) {
        const Rows r = query("SELECT COALESCE(SUM(players), 0) FROM rank_tree WHERE node = ANY($1::int[])",
                             {arrayOf(RankTree::above(total))});
        return r.integer(0, 0);
    }

private:
    PGconn* conn_;
    std::string lastState_;
};

// A pooled connection for one scope, with a transaction that rolls back
// unless committed.
class PostgresStore::Lease {
public:
    // Waits until a connection is free. A method that holds a lease must not take a second one:
    // with a pool of one it would wait for itself forever.
    Lease(PostgresStore& store, const char* begin) : store_(store) {
        std::unique_lock lock(store_.mutex_);
        store_.free_.wait(lock, [this] { return !store_.pool_.empty(); });
        c_ = std::move(store_.pool_.back());
        store_.pool_.pop_back();
        // Released before the database is spoken to, so a slow server does not keep other threads
        // from the pool.
        lock.unlock();
        try {
            c_->heal();
            c_->exec(begin);
        } catch (...) {
            // The destructor will not run if this constructor throws, so the connection must go
            // back here or the pool would shrink for good.
            giveBack();
            throw;
        }
    }
    ~Lease() {
        if (!committed_) {
            try {
                c_->exec("ROLLBACK");
            } catch (const StoreError&) {
                // A destructor must not throw, so a failed rollback ends here, with an attempt to
                // mend the connection before it returns to the pool.
                c_->heal();
            }
        }
        giveBack();
    }
    Connection* operator->() { return c_.get(); }
    Connection& operator*() { return *c_; }
    void commit() {
        c_->exec("COMMIT");
        // Set only once COMMIT has succeeded; if it throws, the destructor still tries to roll
        // back.
        committed_ = true;
    }

private:
    void giveBack() {
        {
            std::lock_guard lock(store_.mutex_);
            store_.pool_.push_back(std::move(c_));
        }
        // One connection came back, so one waiter is woken, after the mutex is free for it to
        // take.
        store_.free_.notify_one();
    }
    PostgresStore& store_;
    std::unique_ptr<Connection> c_;
    bool committed_ = false;
};

PostgresStore::PostgresStore(const std::string& url, int connections) : url_(url) {
    // Asking for zero or fewer connections still opens one, since a Lease on an empty pool would
    // never get its turn.
    for (int i = 0; i < std::max(1, connections); ++i) pool_.push_back(std::make_unique<Connection>(url));
    Lease l(*this, "BEGIN");
    // Must come before the version is read: a second server waits here until the first commits,
    // then reads the new version and has nothing to migrate. PostgreSQL releases this lock when
    // the transaction ends.
    l->query("SELECT pg_advisory_xact_lock($1::bigint)", {kMigrationLock});
    l->exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const Rows r = l->query("SELECT version FROM schema_version");
    // A new database has no version row and counts as version 0, so every migration runs.
    const int version = r.count() > 0 ? static_cast<int>(r.integer(0, 0)) : 0;
    if (version > kKnownSchema) {
        throw StoreError("the database has schema version " + std::to_string(version) +
                         ", newer than this program knows (" + std::to_string(kKnownSchema) +
                         "); run the onestroke-server that wrote it, or a newer one");
    }
    for (int v = version; v < kKnownSchema; ++v) l->exec(kMigrations[v]);
    // Delete and insert keep the table at exactly one row. A failure anywhere above rolls back the
    // migrations along with the version.
    l->exec("DELETE FROM schema_version");
    l->query("INSERT INTO schema_version VALUES ($1::int)", {std::to_string(kKnownSchema)});
    l.commit();
}

// Defined here because destroying the pool needs the complete Connection type, which the header
// only declares.
PostgresStore::~PostgresStore() = default;

int PostgresStore::schema() {
    Lease l(*this, "BEGIN READ ONLY");
    const Rows r = l->query("SELECT version FROM schema_version");
    const int version = r.count() > 0 ? static_cast<int>(r.integer(0, 0)) : 0;
    l.commit();
    return version;
}

// The database assigns the key. The total starts at 0 with no board key, so a new player is not on
// the board, and an id or token hash already in use throws StoreError.
Player PostgresStore::createPlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                                   std::int64_t nowMs) {
    Lease l(*this, "BEGIN");
    const Rows r = l->query("INSERT INTO players (id, token_hash, name, created_ms) VALUES ($1, $2, $3, $4::bigint) "
                            "RETURNING key",
                            {id, tokenHash, name, std::to_string(nowMs)});
    Player player{r.integer(0, 0), id, name, 0};
    l.commit();
    return player;
}

std::optional<Player> PostgresStore::playerByToken(const std::string& tokenHash) {
    Lease l(*this, "BEGIN READ ONLY");
    const Rows r = l->query("SELECT key, id, name, total FROM players WHERE token_hash = $1", {tokenHash});
    // The rows were already fetched into client memory, so they can be read after the commit.
    l.commit();
    if (r.count() == 0) return std::nullopt;
    return Player{r.integer(0, 0), r.text(0, 1), r.text(0, 2), static_cast<int>(r.integer(0, 3))};
}

void PostgresStore::rename(std::int64_t player, const std::string& name, std::int64_t nowMs) {
    Lease l(*this, "BEGIN");
    // GREATEST keeps the stamp from going back: with 2000 stored and a clock at 1500 it stays
    // 2000. An unknown player matches no row and raises no error.
    l->query("UPDATE players SET name = $1, changed_ms = GREATEST(changed_ms, $3::bigint) WHERE key = $2::bigint",
             {name, std::to_string(player), std::to_string(nowMs)});
    l.commit();
}

Taken PostgresStore::take(const Result& result) {
    Lease l(*this, "BEGIN");
    const std::string player = std::to_string(result.player);
    const std::string level = std::to_string(result.level);
    Taken taken;
    // The player's row is the lock every result of one player waits on.
    {
        const Rows r = l->query("SELECT total FROM players WHERE key = $1::bigint FOR UPDATE", {player});
        taken.total = r.count() > 0 ? static_cast<int>(r.integer(0, 0)) : 0;
    }
    {
        const Rows r = l->query("SELECT score FROM bests WHERE player = $1::bigint AND level = $2::int", {player, level});
        taken.best = r.count() > 0 ? static_cast<int>(r.integer(0, 0)) : 0;
    }
    {
        // Looked up under the row lock, so a repeated request waits for the first one to finish
        // and then finds its row. It gets the stored score back and changes nothing.
        const Rows r = l->query("SELECT score FROM results WHERE player = $1::bigint AND request_id = $2",
                                {player, result.requestId});
        if (r.count() > 0) {
            taken.kind = Taken::Kind::Duplicate;
            taken.score = static_cast<int>(r.integer(0, 0));
            l.commit();
            return taken;
        }
    }
    {
        // Another player's transaction may be taking the same content now:
        // the unique index decides, after it ends.
        const Rows r = l->query(
            "INSERT INTO results (player, request_id, content_hash, level, score, taken_ms) "
            "VALUES ($1::bigint, $2, $3, $4::int, $5::int, $6::bigint) ON CONFLICT DO NOTHING RETURNING 1",
            {player, result.requestId, result.contentHash, level, std::to_string(result.score),
             std::to_string(result.takenAtMs)});
        // The request id was found unused above, so the conflict is over the content hash, which
        // is unique across all players. Returning without a commit loses nothing, as no row was
        // written.
        if (r.count() == 0) {
            taken.kind = Taken::Kind::Replay;
            return taken;
        }
    }
    taken.score = result.score;
    if (rules::Scoring::improves(taken.best, result.score)) {
        // Only the gain on this level counts: a total of 300 with a best of 40 and a new score of
        // 55 becomes 315.
        const int total = taken.total - taken.best + result.score;
        l->query("INSERT INTO bests (player, level, score) VALUES ($1::bigint, $2::int, $3::int) "
                 "ON CONFLICT (player, level) DO UPDATE SET score = excluded.score",
                 {player, level, std::to_string(result.score)});
        const std::optional<std::int64_t> key = BoardKey::of(total, result.player);
        // Parameters are bound as text, so a missing board key travels as empty text and NULLIF
        // makes it NULL, which takes the row out of the board's index.
        l->query("UPDATE players SET total = $1::int, board_key = NULLIF($2, '')::bigint, changed_ms = $3::bigint "
                 "WHERE key = $4::bigint",
                 {std::to_string(total), key ? std::to_string(*key) : std::string(), std::to_string(result.takenAtMs),
                  player});
        // Needs the old total, so taken.total is replaced only afterwards. A node without a row
        // starts at its delta, and the upsert adds to the stored count rather than writing back
        // one read earlier.
        for (const auto& [node, delta] : RankTree::move(taken.total, total)) {
            l->query("INSERT INTO rank_tree (node, players) VALUES ($1::int, $2::bigint) "
                     "ON CONFLICT (node) DO UPDATE SET players = rank_tree.players + excluded.players",
                     {std::to_string(node), std::to_string(delta)});
        }
        taken.best = result.score;
        taken.total = total;
    }
    l.commit();
    return taken;
}

// Players with equal totals share a rank, since only strictly higher totals are counted.
std::int64_t PostgresStore::rankOf(int total) {
    Lease l(*this, "BEGIN READ ONLY");
    const std::int64_t above = l->countAbove(total);
    l.commit();
    return 1 + above;
}

Board PostgresStore::board(int top, int around, std::optional<std::int64_t> me) {
    // One snapshot for every part of the answer.
    Lease l(*this, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    Board board;
    {
        const Rows r = l->query(
            "SELECT (SELECT COALESCE(SUM(players), 0) FROM rank_tree WHERE node = $1::int), "
            "(SELECT COALESCE(MAX(changed_ms), 0) FROM players)",
            {std::to_string(RankTree::kRoot)});
        board.players = r.integer(0, 0);
        board.changedMs = r.integer(0, 1);
    }
    {
        const Rows r = l->query("SELECT id, name, total FROM players WHERE board_key IS NOT NULL "
                                "ORDER BY board_key DESC LIMIT $1::int",
                                {std::to_string(top)});
        for (int i = 0; i < r.count(); ++i) {
            const int total = static_cast<int>(r.integer(i, 2));
            // Ties share the rank of the first among them, and the next total skips ahead: 90, 90,
            // 80 rank 1, 1, 3.
            const int rank = i > 0 && board.top.back().total == total ? board.top.back().rank : i + 1;
            board.top.push_back({rank, r.text(i, 0), r.text(i, 1), total});
        }
    }
    if (!me) {
        l.commit();
        return board;
    }
    std::string myKey;
    {
        const Rows r = l->query("SELECT id, name, total, board_key FROM players WHERE key = $1::bigint",
                                {std::to_string(*me)});
        // An unknown player, or one with no board key, gets the top alone, with no entry of their
        // own and no neighbours.
        if (r.count() == 0 || r.isNull(0, 3)) {
            l.commit();
            return board;
        }
        const int total = static_cast<int>(r.integer(0, 2));
        board.me = BoardEntry{static_cast<int>(1 + l->countAbove(total)), r.text(0, 0), r.text(0, 1), total};
        myKey = r.text(0, 3);
    }
    // Ranks already worked out, by total, starting with the player's own; neighbours with equal
    // totals then cost no further query.
    std::map<int, int> ranks{{board.me->total, board.me->rank}};
    const auto rankOfTotal = [&](int total) {
        auto it = ranks.find(total);
        if (it == ranks.end()) it = ranks.emplace(total, static_cast<int>(1 + l->countAbove(total))).first;
        return it->second;
    };
    if (around > 0) {
        // Ascending order with a limit picks the nearest players above, closest first. The loop
        // runs backwards to list the highest first: keys 12, 15, 20 are added as 20, 15, 12.
        const Rows r = l->query("SELECT id, name, total FROM players WHERE board_key > $1::bigint "
                                "ORDER BY board_key ASC LIMIT $2::int",
                                {myKey, std::to_string(around)});
        for (int i = r.count() - 1; i >= 0; --i) {
            const int total = static_cast<int>(r.integer(i, 2));
            board.around.push_back({rankOfTotal(total), r.text(i, 0), r.text(i, 1), total});
        }
    }
    board.around.push_back(*board.me);
    if (around > 0) {
        // Descending order is already the order of the list, so these rows are added as they come.
        const Rows r = l->query("SELECT id, name, total FROM players WHERE board_key < $1::bigint "
                                "ORDER BY board_key DESC LIMIT $2::int",
                                {myKey, std::to_string(around)});
        for (int i = 0; i < r.count(); ++i) {
            const int total = static_cast<int>(r.integer(i, 2));
            board.around.push_back({rankOfTotal(total), r.text(i, 0), r.text(i, 1), total});
        }
    }
    l.commit();
    return board;
}

}  // namespace server
