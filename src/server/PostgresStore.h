#pragma once
// The shared store: PostgreSQL, so that several server processes serve one
// board. The rank tree's counts live in the database with the players, and
// each result moves them in the transaction that takes it, so every process
// reads ranks that agree with every other's writes at once.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

namespace server {

class PostgresStore final : public Store {
public:
    // Connects `connections` times to `url` (creating and migrating the
    // schema when needed); throws StoreError saying why it cannot, or when
    // the database's schema is newer than this program knows.
    PostgresStore(const std::string& url, int connections);
    ~PostgresStore() override;

    int schema() override;
    Player createPlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                        std::int64_t nowMs) override;
    std::optional<Player> playerByToken(const std::string& tokenHash) override;
    void rename(std::int64_t player, const std::string& name, std::int64_t nowMs) override;
    Taken take(const Result& result) override;
    Board board(int top, int around, std::optional<std::int64_t> me) override;
    std::int64_t rankOf(int total) override;

    class Connection;

private:
    class Lease;
    std::string url_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Connection>> pool_;
};

}  // namespace server
