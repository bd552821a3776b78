/*
 * Drives load from one thread per connection and boils the timings down to a rate, percentiles and
 * a failure count, and gives callers a blocking loopback TCP stream to make the requests on. The
 * stream reads in large chunks into a buffer, from which whole lines and counted bytes are cut, so
 * bytes that arrive early wait for the next call.
 */
#include "LoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace bench {

// `request` is called from all threads at once, so it should touch only state belonging to its
// connection number. It must report failure by returning false: an exception leaving a thread ends
// the program.
Load LoadClient::run(int connections, double seconds, const Request& request) {
    using Clock = std::chrono::steady_clock;
    // Sized before any thread starts; each thread then writes only its own slot, so no lock is
    // needed.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    std::vector<long> failed(static_cast<std::size_t>(connections), 0);
    std::atomic<bool> go{false};
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        // `c` is captured by value because the loop changes it while threads run.
        threads.emplace_back([&, c] {
            while (!go) std::this_thread::yield();
            std::vector<double>& mine = latencies[static_cast<std::size_t>(c)];
            for (long n = 0; Clock::now() < end; ++n) {
                const auto t0 = Clock::now();
                const bool ok = request(c, n);
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!ok) ++failed[static_cast<std::size_t>(c)];
            }
        });
    }
    // Releases the waiting threads together, once all of them exist.
    go = true;
    for (std::thread& t : threads) t.join();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    Load load;
    for (std::size_t c = 0; c < latencies.size(); ++c) {
        all.insert(all.end(), latencies[c].begin(), latencies[c].end());
        load.failed += failed[c];
    }
    std::sort(all.begin(), all.end());
    // Failed requests count in the percentiles but not in the rate.
    load.answered = static_cast<long>(all.size()) - load.failed;
    load.perSecond = static_cast<double>(load.answered) / took;
    if (!all.empty()) {
        load.p50Ms = all[all.size() / 2];
        // With 200 samples, p50 is element 100 and p99 element 198 of the sorted list.
        load.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return load;
}

Socket::Socket(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
    const int one = 1;
    // Small requests go out at once instead of waiting to be merged with later ones.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Socket::~Socket() {
    if (fd_ >= 0) close(fd_);
}

void Socket::send(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        // The kernel may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
        // closed peer into an error return instead of a SIGPIPE.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("the connection broke");
        sent += static_cast<std::size_t>(n);
    }
}

void Socket::fill() {
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    // Zero means the peer closed the stream, so waiting for more would never end.
    if (n <= 0) throw std::runtime_error("the connection closed");
    buffer_.append(chunk, static_cast<std::size_t>(n));
}

std::string Socket::line() {
    std::size_t at;
    while ((at = buffer_.find("\r\n")) == std::string::npos) fill();
    std::string out = buffer_.substr(0, at);
    // The two extra bytes are the "\r\n" itself; a blank line comes back as an empty string.
    buffer_.erase(0, at + 2);
    return out;
}

std::string Socket::take(std::size_t n) {
    while (buffer_.size() < n) fill();
    std::string out = buffer_.substr(0, n);
    buffer_.erase(0, n);
    return out;
}

}  // namespace bench
