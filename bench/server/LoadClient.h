#pragma once
// A load client of our own: many connections at once, each a thread that
// sends its next request as soon as the last is answered, for a while; the
// answers a second and the latencies of every request.
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Load {
    double perSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long answered = 0;
    long failed = 0;
};

class LoadClient {
public:
    // `request(connection, n)` makes one request on the thread's own
    // connection and says whether it was answered as hoped.
    using Request = std::function<bool(int connection, long n)>;
    static Load run(int connections, double seconds, const Request& request);
};

// A plain TCP connection to 127.0.0.1 with a read buffer.
class Socket {
public:
    explicit Socket(int port);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    void send(const std::string& bytes);
    // Up to and without "\r\n".
    std::string line();
    std::string take(std::size_t n);

private:
    void fill();
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace bench
