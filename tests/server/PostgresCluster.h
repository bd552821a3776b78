#pragma once
// A throwaway PostgreSQL cluster from Debian's postgresql for a test: initdb
// in a temporary folder, the postgres server on a free port of 127.0.0.1
// with a password, run as an unprivileged user (the suite may run as root,
// which PostgreSQL refuses), stopped and removed when the object goes.
#include <sys/types.h>

#include <string>

namespace testing_support {

class PostgresCluster {
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // postgresql://onestroke:PASSWORD@127.0.0.1:PORT/postgres
    std::string url() const;
    const std::string& password() const { return password_; }
    // Whether Debian's postgresql is on this machine.
    static bool available();

private:
    std::string dir_;
    std::string password_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace testing_support
