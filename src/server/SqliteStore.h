#pragma once
// The embedded store: one SQLite file in the server's data folder, in WAL
// mode, so readers never wait for the one writer. Results are committed
// before they are answered; a commit in WAL survives the process being
// killed at any moment after it.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

namespace server {

class SqliteStore final : public Store {
public:
    // Opens (creating and migrating when needed) `file`; throws StoreError
    // with a message for the operator when it cannot, or when the file's
    // schema is newer than this program knows.
    SqliteStore(const std::string& file, int readers);
    ~SqliteStore() override;

    int schema() override;
    Player createPlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                        std::int64_t nowMs) override;
    std::optional<Player> playerByToken(const std::string& tokenHash) override;
    void rename(std::int64_t player, const std::string& name, std::int64_t nowMs) override;
    Taken take(const Result& result) override;
    Board board(int top, int around, std::optional<std::int64_t> me) override;
    std::int64_t rankOf(int total) override;

    // Bulk seeding for benchmarks: `totals` become players with those totals
    // (one best each on level 1 .. as needed), in one transaction.
    void seed(const std::vector<int>& totals, std::int64_t nowMs);

    class Connection;

private:
    class Reader;
    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> connection);

    std::string file_;
    std::mutex writeMutex_;
    std::unique_ptr<Connection> writer_;
    std::mutex readMutex_;
    std::condition_variable readFree_;
    std::vector<std::unique_ptr<Connection>> readers_;
};

}  // namespace server
