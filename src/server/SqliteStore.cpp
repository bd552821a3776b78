/*
 * Keeps players, results, best scores and the rank tree in one SQLite file. Writes go through a
 * single connection under writeMutex_, each in a transaction that takes SQLite's write lock at its
 * start; reads borrow a connection from a pool for one scope. take() changes a player's total,
 * board key and tree counts together, and board() and rankOf() rely on that agreement to work out
 * ranks from the tree instead of counting players. Statements are prepared once per connection,
 * found again by their text, and reset by Use after each use. The constructor brings the schema up
 * to date before it opens the readers.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <map>

#include "rules/Scoring.h"
#include "server/BoardKey.h"
#include "server/RankTree.h"

namespace server {

namespace {

// Entry v takes a database from version v to v + 1, and the constructor runs only the entries from
// the stored version on. An edit to an entry therefore does not reach databases that already ran
// it; a schema change needs a new entry at the end. A NULL board_key means the player is not on
// the board, and players_board indexes only the others.
constexpr const char* kMigrations[] = {
    // 1: players (with the last time each changed the board), their bests
    // and results, the rank tree.
    R"sql(
    CREATE TABLE players (
        key INTEGER PRIMARY KEY,
        id TEXT NOT NULL UNIQUE,
        token_hash TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL,
        total INTEGER NOT NULL DEFAULT 0,
        board_key INTEGER,
        created_ms INTEGER NOT NULL,
        changed_ms INTEGER NOT NULL DEFAULT 0);
    CREATE INDEX players_board ON players(board_key) WHERE board_key IS NOT NULL;
    CREATE INDEX players_changed ON players(changed_ms);
    CREATE TABLE bests (
        player INTEGER NOT NULL,
        level INTEGER NOT NULL,
        score INTEGER NOT NULL,
        PRIMARY KEY (player, level)) WITHOUT ROWID;
    CREATE TABLE results (
        player INTEGER NOT NULL,
        request_id TEXT NOT NULL,
        content_hash TEXT NOT NULL UNIQUE,
        level INTEGER NOT NULL,
        score INTEGER NOT NULL,
        taken_ms INTEGER NOT NULL,
        PRIMARY KEY (player, request_id));
    CREATE TABLE rank_tree (node INTEGER PRIMARY KEY, players INTEGER NOT NULL);
    )sql",
};
constexpr int kKnownSchema = static_cast<int>(std::size(kMigrations));
// Adding a migration without raising Store::kSchema, or the reverse, fails to compile.
static_assert(kKnownSchema == Store::kSchema);

// Writes one numbered parameter per possible node: a depth of 3 would end in "IN (?1,?2,?3)". The
// text is the same for every total, so a connection prepares it once. COALESCE is needed because
// SUM over no rows is NULL.
std::string above17Sql() {
    std::string sql = "SELECT COALESCE(SUM(players), 0) FROM rank_tree WHERE node IN (";
    for (int i = 1; i <= RankTree::kDepth; ++i) sql += (i > 1 ? ",?" : "?") + std::to_string(i);
    return sql + ")";
}

}  // namespace

// One prepared statement; reset after each use so it holds no read lock.
class Statement {
public:
    // The persistent flag tells SQLite that the statement will be kept for long. When preparing
    // fails, stmt_ is null, so the throw leaves nothing to finalize.
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
            throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int at, std::int64_t value) {
        check(sqlite3_bind_int64(stmt_, at, value));
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be bound and
    // be gone before step().
    Statement& bind(int at, const std::string& value) {
        check(sqlite3_bind_text(stmt_, at, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while there is a row.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("a statement failed: ") + sqlite3_errmsg(db_));
    }
    // Runs the statement to its end, ignoring rows, and clears it. The second reset when a
    // surrounding Use ends does no harm.
    void run() {
        while (step()) {
        }
        reset();
    }
    // A NULL reads as 0 here, so a column where the two differ, such as board_key, needs isNull()
    // first.
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string text(int column) const {
        // The text is fetched before its length, since fetching may convert the value and change
        // its byte count. Using the length keeps text with a zero byte in it whole.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    // sqlite3_reset alone keeps the bound values. Clearing them makes an unbound parameter NULL on
    // the next use, which take() and seed() rely on for a player without a board key.
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("cannot bind a value: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets its statement however the scope is left.
class Use {
public:
    explicit Use(Statement& s) : s_(s) {}
    ~Use() { s_.reset(); }
    Statement* operator->() { return &s_; }

private:
    Statement& s_;
};

// One SQLite handle with its prepared statements. It is opened without SQLite's own locking, so
// only one thread may use it at a time: the writer is guarded by writeMutex_, a reader belongs to
// whoever took it from the pool.
class SqliteStore::Connection {
public:
    explicit Connection(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open usually still leaves a handle, which holds the error text and must be
            // closed; the text is copied first.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open the database file " + file + ": " + why);
        }
        // A lock held by another connection, in this process or another, is waited for up to 5
        // seconds before the statement fails.
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode = WAL");
        // In WAL mode a commit is in the log file before it returns: a
        // killed process loses nothing it answered.
        exec("PRAGMA synchronous = NORMAL");
    }
    ~Connection() {
        // sqlite3_close refuses while statements exist, and members are destroyed only after this
        // body, so they are dropped by hand first.
        statements_.clear();
        sqlite3_close(db_);
    }

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocates this text, so it is copied before being freed.
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError("a statement failed: " + why);
        }
    }

    // The same text gives the same Statement, so two uses of one text must not overlap on a
    // connection: the inner one would reset the outer one's rows.
    Statement& sql(const std::string& text) {
        auto it = statements_.find(text);
        if (it == statements_.end()) it = statements_.emplace(text, std::make_unique<Statement>(db_, text)).first;
        return *it->second;
    }

    // A transaction that rolls back unless committed.
    class Transaction {
    public:
        // If BEGIN fails, the constructor throws and the destructor does not run, so no rollback
        // is tried without a transaction.
        Transaction(Connection& c, const char* begin) : c_(c) { c_.exec(begin); }
        ~Transaction() {
            // Calls SQLite directly and ignores the result, because exec() could throw from a
            // destructor.
            if (!done_) sqlite3_exec(c_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void commit() {
            c_.exec("COMMIT");
            // Set only after COMMIT succeeded, so a failed commit is still rolled back.
            done_ = true;
        }

    private:
        Connection& c_;
        bool done_ = false;
    };

    // Adds up the counts of the tree nodes that together cover the totals above `total`; callers
    // add 1 to get a rank. Parameters beyond the nodes needed are bound to 0, so one statement
    // serves for any number of them.
    std::int64_t countAbove(int total) {
        Use s(sql(above17Sql()));
        const std::vector<int> nodes = RankTree::above(total);
        for (int i = 0; i < RankTree::kDepth; ++i) {
            s->bind(i + 1, static_cast<std::int64_t>(i < static_cast<int>(nodes.size()) ? nodes[i] : 0));
        }
        s->step();
        return s->integer(0);
    }

    std::int64_t lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

SqliteStore::SqliteStore(const std::string& file, int readers) : file_(file) {
    writer_ = std::make_unique<Connection>(file);
    int version = 0;
    {
        // Taking the write lock before reading the version keeps two servers starting on one new
        // file from both running the migrations: the second waits, then finds the version the
        // first wrote.
        Connection::Transaction t(*writer_, "BEGIN IMMEDIATE");
        writer_->exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        {
            // The inner block resets this SELECT before the schema is changed. A new file has no
            // row, so the version stays 0 and the migrations run from the first.
            Use s(writer_->sql("SELECT version FROM schema_version"));
            if (s->step()) version = static_cast<int>(s->integer(0));
        }
        if (version > kKnownSchema) {
            throw StoreError("the database " + file + " has schema version " + std::to_string(version) +
                             ", newer than this program knows (" + std::to_string(kKnownSchema) +
                             "); run the onestroke-server that wrote it, or a newer one");
        }
        for (int v = version; v < kKnownSchema; ++v) writer_->exec(kMigrations[v]);
        // Delete and insert keep the table at one row, which is what schema() reads.
        writer_->exec("DELETE FROM schema_version");
        Use s(writer_->sql("INSERT INTO schema_version VALUES (?1)"));
        s->bind(1, static_cast<std::int64_t>(kKnownSchema)).run();
        t.commit();
    }
    // Opened last, so a reader never meets a file without its tables. There is at least one, since
    // acquire() would otherwise wait forever.
    for (int i = 0; i < std::max(1, readers); ++i) readers_.push_back(std::make_unique<Connection>(file));
}

// Defined here because destroying the connections needs the full Connection type, which the header
// cannot see.
SqliteStore::~SqliteStore() = default;

// Blocks while all readers are lent out. A thread that already holds one must not ask for another,
// or a small pool could lock up; board() therefore counts on its own connection and does not call
// rankOf().
std::unique_ptr<SqliteStore::Connection> SqliteStore::acquire() {
    std::unique_lock lock(readMutex_);
    readFree_.wait(lock, [this] { return !readers_.empty(); });
    std::unique_ptr<Connection> c = std::move(readers_.back());
    readers_.pop_back();
    return c;
}

void SqliteStore::release(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(readMutex_);
        readers_.push_back(std::move(connection));
    }
    // Notified after the lock is released, so the woken thread can take the mutex at once.
    readFree_.notify_one();
}

// A read connection for one scope.
class SqliteStore::Reader {
public:
    // Declare it before any Use or Transaction on its connection: those then end first, and the
    // connection goes back to the pool idle.
    explicit Reader(SqliteStore& store) : store_(store), c_(store.acquire()) {}
    ~Reader() { store_.release(std::move(c_)); }
    Connection& operator*() { return *c_; }

private:
    SqliteStore& store_;
    std::unique_ptr<Connection> c_;
};

int SqliteStore::schema() {
    Reader r(*this);
    Use s((*r).sql("SELECT version FROM schema_version"));
    return s->step() ? static_cast<int>(s->integer(0)) : 0;
}

Player SqliteStore::createPlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                                 std::int64_t nowMs) {
    std::lock_guard lock(writeMutex_);
    Connection::Transaction t(*writer_, "BEGIN IMMEDIATE");
    {
        Use s(writer_->sql("INSERT INTO players (id, token_hash, name, created_ms) VALUES (?1, ?2, ?3, ?4)"));
        s->bind(1, id).bind(2, tokenHash).bind(3, name).bind(4, nowMs).run();
    }
    // `key` is the table's rowid, so the last inserted rowid is the new player's key; the held
    // lock keeps another insert from coming between. An id or token hash already in use makes the
    // insert throw, and the transaction rolls back.
    Player player{writer_->lastInsertRowid(), id, name, 0};
    t.commit();
    return player;
}

std::optional<Player> SqliteStore::playerByToken(const std::string& tokenHash) {
    Reader r(*this);
    Use s((*r).sql("SELECT key, id, name, total FROM players WHERE token_hash = ?1"));
    s->bind(1, tokenHash);
    if (!s->step()) return std::nullopt;
    return Player{s->integer(0), s->text(1), s->text(2), static_cast<int>(s->integer(3))};
}

void SqliteStore::rename(std::int64_t player, const std::string& name, std::int64_t nowMs) {
    std::lock_guard lock(writeMutex_);
    Connection::Transaction t(*writer_, "BEGIN IMMEDIATE");
    {
        // A name on the board is a change of the board.
        Use s(writer_->sql("UPDATE players SET name = ?1, changed_ms = ?3 WHERE key = ?2"));
        s->bind(1, name).bind(2, player).bind(3, nowMs).run();
    }
    t.commit();
}

// Sorts a result into one of three outcomes. The request id is looked up before the content hash,
// because a client's retry repeats both: in the other order an honest retry would count as a
// replay. A retry is answered with the score stored the first time and changes nothing.
Taken SqliteStore::take(const Result& result) {
    std::lock_guard lock(writeMutex_);
    Connection& c = *writer_;
    Connection::Transaction t(c, "BEGIN IMMEDIATE");
    // Fills in the player's best on this level and overall total as they stand now; a level
    // without a best counts as 0.
    const auto bestAndTotal = [&c, &result](Taken& taken) {
        {
            Use s(c.sql("SELECT score FROM bests WHERE player = ?1 AND level = ?2"));
            s->bind(1, result.player).bind(2, static_cast<std::int64_t>(result.level));
            taken.best = s->step() ? static_cast<int>(s->integer(0)) : 0;
        }
        Use s(c.sql("SELECT total FROM players WHERE key = ?1"));
        s->bind(1, result.player);
        taken.total = s->step() ? static_cast<int>(s->integer(0)) : 0;
    };
    Taken taken;
    {
        Use s(c.sql("SELECT score FROM results WHERE player = ?1 AND request_id = ?2"));
        s->bind(1, result.player).bind(2, result.requestId);
        if (s->step()) {
            taken.kind = Taken::Kind::Duplicate;
            taken.score = static_cast<int>(s->integer(0));
        }
    }
    if (taken.kind == Taken::Kind::Duplicate) {
        bestAndTotal(taken);
        t.commit();
        return taken;
    }
    {
        Use s(c.sql("SELECT 1 FROM results WHERE content_hash = ?1"));
        s->bind(1, result.contentHash);
        if (s->step()) {
            taken.kind = Taken::Kind::Replay;
            // Leaves without a commit, so the transaction rolls back; nothing was written, and
            // best and total are not filled in.
            return taken;
        }
    }
    bestAndTotal(taken);
    taken.score = result.score;
    {
        Use s(c.sql("INSERT INTO results (player, request_id, content_hash, level, score, taken_ms) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
        s->bind(1, result.player).bind(2, result.requestId).bind(3, result.contentHash);
        s->bind(4, static_cast<std::int64_t>(result.level)).bind(5, static_cast<std::int64_t>(result.score));
        s->bind(6, result.takenAtMs).run();
    }
    if (rules::Scoring::improves(taken.best, result.score)) {
        // The new score replaces the old best in the total: with a total of 120 and a best of 50,
        // a score of 70 gives 140.
        const int total = taken.total - taken.best + result.score;
        {
            Use s(c.sql("INSERT INTO bests (player, level, score) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT (player, level) DO UPDATE SET score = excluded.score"));
            s->bind(1, result.player).bind(2, static_cast<std::int64_t>(result.level));
            s->bind(3, static_cast<std::int64_t>(result.score)).run();
        }
        {
            Use s(c.sql("UPDATE players SET total = ?1, board_key = ?2, changed_ms = ?4 WHERE key = ?3"));
            s->bind(1, static_cast<std::int64_t>(total));
            // Without a key the parameter stays unbound, which stores NULL and leaves the player
            // off the board.
            if (const std::optional<std::int64_t> key = BoardKey::of(total, result.player)) s->bind(2, *key);
            s->bind(3, result.player).bind(4, result.takenAtMs).run();
        }
        // Only the nodes whose counts differ between the old and the new total are touched, by
        // adding each change to the stored count. Being in the same transaction as the total, the
        // tree cannot drift from the players table.
        for (const auto& [node, delta] : RankTree::move(taken.total, total)) {
            Use s(c.sql("INSERT INTO rank_tree (node, players) VALUES (?1, ?2) "
                        "ON CONFLICT (node) DO UPDATE SET players = players + excluded.players"));
            s->bind(1, static_cast<std::int64_t>(node)).bind(2, static_cast<std::int64_t>(delta)).run();
        }
        // The answer reports the values after this result, not those read earlier.
        taken.best = result.score;
        taken.total = total;
    }
    t.commit();
    return taken;
}

std::int64_t SqliteStore::rankOf(int total) {
    Reader r(*this);
    // Players with equal totals get the same rank, since only higher totals are counted.
    return 1 + (*r).countAbove(total);
}

Board SqliteStore::board(int top, int around, std::optional<std::int64_t> me) {
    Reader r(*this);
    Connection& c = *r;
    // One snapshot for every part of the answer.
    Connection::Transaction t(c, "BEGIN");
    Board board;
    {
        // The root's count is the number of players in the whole tree; an empty tree has no row
        // and gives 0.
        Use s(c.sql("SELECT players FROM rank_tree WHERE node = ?1"));
        s->bind(1, static_cast<std::int64_t>(RankTree::kRoot));
        board.players = s->step() ? s->integer(0) : 0;
    }
    {
        Use s(c.sql("SELECT COALESCE(MAX(changed_ms), 0) FROM players"));
        board.changedMs = s->step() ? s->integer(0) : 0;
    }
    {
        Use s(c.sql("SELECT id, name, total FROM players WHERE board_key IS NOT NULL ORDER BY board_key DESC LIMIT ?1"));
        s->bind(1, static_cast<std::int64_t>(top));
        while (s->step()) {
            const int total = static_cast<int>(s->integer(2));
            // Rows come highest first, so an equal total takes the rank of the entry before it and
            // any other takes its own place: totals 90, 80, 80, 70 get ranks 1, 2, 2, 4.
            const int position = static_cast<int>(board.top.size());
            // The top is the board's beginning: a rank is the place of the
            // first of its total.
            const int rank = position > 0 && board.top.back().total == total ? board.top.back().rank : position + 1;
            board.top.push_back({rank, s->text(0), s->text(1), total});
        }
    }
    if (!me) {
        t.commit();
        return board;
    }
    std::int64_t myKey = 0;
    {
        Use s(c.sql("SELECT id, name, total, board_key FROM players WHERE key = ?1"));
        s->bind(1, *me);
        // An unknown player, or one not on the board yet, gets the general part of the board
        // without `me` or neighbours.
        if (!s->step() || s->isNull(3)) {
            t.commit();
            return board;
        }
        const int total = static_cast<int>(s->integer(2));
        board.me = BoardEntry{static_cast<int>(1 + c.countAbove(total)), s->text(0), s->text(1), total};
        myKey = s->integer(3);
    }
    // Remembers the rank of each total already counted, so neighbours with equal totals cost one
    // count between them.
    std::map<int, int> ranks{{board.me->total, board.me->rank}};
    const auto rankOfTotal = [&](int total) {
        auto it = ranks.find(total);
        if (it == ranks.end()) it = ranks.emplace(total, static_cast<int>(1 + c.countAbove(total))).first;
        return it->second;
    };
    if (around > 0) {
        std::vector<BoardEntry> above;
        {
            // Ascending order with a limit picks the neighbours closest above; descending would
            // pick the leaders. With my key 5 and keys 6, 7 and 9 above, a limit of 2 finds 6 and
            // 7, which are then reversed to run highest first.
            Use s(c.sql("SELECT id, name, total FROM players WHERE board_key > ?1 ORDER BY board_key ASC LIMIT ?2"));
            s->bind(1, myKey).bind(2, static_cast<std::int64_t>(around));
            while (s->step()) above.push_back({0, s->text(0), s->text(1), static_cast<int>(s->integer(2))});
        }
        std::reverse(above.begin(), above.end());
        for (BoardEntry& e : above) e.rank = rankOfTotal(e.total);
        board.around = std::move(above);
    }
    // The list runs from the players above, through this one, to those below; with `around` at 0
    // it holds this player alone.
    board.around.push_back(*board.me);
    if (around > 0) {
        Use s(c.sql("SELECT id, name, total FROM players WHERE board_key < ?1 AND board_key IS NOT NULL "
                    "ORDER BY board_key DESC LIMIT ?2"));
        s->bind(1, myKey).bind(2, static_cast<std::int64_t>(around));
        while (s->step()) {
            const int total = static_cast<int>(s->integer(2));
            // Counting here while rows are still being read works because the count is a different
            // statement on the same connection.
            board.around.push_back({rankOfTotal(total), s->text(0), s->text(1), total});
        }
    }
    t.commit();
    return board;
}

// Adds one made-up player per total. Tree changes are gathered in memory and written once at the
// end, so many players share one write per node instead of each updating its own nodes.
void SqliteStore::seed(const std::vector<int>& totals, std::int64_t nowMs) {
    std::lock_guard lock(writeMutex_);
    Connection& c = *writer_;
    Connection::Transaction t(c, "BEGIN IMMEDIATE");
    // One slot more than there are nodes, so a node's number is its index; numbering starts at 1.
    std::vector<std::int64_t> tree(RankTree::kSize + 1, 0);
    {
        Use s(c.sql("SELECT node, players FROM rank_tree"));
        while (s->step()) tree[static_cast<std::size_t>(s->integer(0))] = s->integer(1);
    }
    // Keys are chosen here, after the highest in use, because the board key is made from the
    // player's key and is stored in the same insert.
    std::int64_t next = 0;
    {
        Use s(c.sql("SELECT COALESCE(MAX(key), 0) FROM players"));
        s->step();
        next = s->integer(0);
    }
    for (const int total : totals) {
        ++next;
        const std::string id = "seed" + std::to_string(next);
        Use s(c.sql("INSERT INTO players (key, id, token_hash, name, total, board_key, created_ms) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
        // The token hash has to be unique but must match no token: real ones are hex digits only,
        // and this text is not.
        s->bind(1, next).bind(2, id).bind(3, "seed-no-token-" + id).bind(4, "Seed " + std::to_string(next));
        s->bind(5, static_cast<std::int64_t>(total));
        if (const std::optional<std::int64_t> key = BoardKey::of(total, next)) s->bind(6, *key);
        s->bind(7, nowMs).run();
        for (const auto& [node, delta] : RankTree::move(0, total)) tree[static_cast<std::size_t>(node)] += delta;
    }
    for (int node = 1; node <= RankTree::kSize; ++node) {
        // A node without players needs no row, as a missing one adds nothing to a sum.
        if (tree[static_cast<std::size_t>(node)] == 0) continue;
        // The stored count is replaced, not added to as in take(): `tree` began with the stored
        // counts, so adding would count the earlier players twice.
        Use s(c.sql("INSERT INTO rank_tree (node, players) VALUES (?1, ?2) "
                    "ON CONFLICT (node) DO UPDATE SET players = excluded.players"));
        s->bind(1, static_cast<std::int64_t>(node)).bind(2, tree[static_cast<std::size_t>(node)]).run();
    }
    t.commit();
}

}  // namespace server
