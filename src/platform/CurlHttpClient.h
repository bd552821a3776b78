#pragma once
// The desktop's HTTP: libcurl, run on the device's network thread, so
// neither the game's frames nor the other services wait for it. Only http and https, the server's
// certificate checked, no redirects followed (the token goes to the address
// it was given for and nowhere else), short timeouts, and a cap on what an
// answer may hold.
#include <functional>

#include "platform/HttpClient.h"

namespace platform {

class CurlHttpClient final : public HttpClient {
public:
    // `handOver` runs its job on another thread and the job's answer on the
    // main thread (LocalDevice::overNetwork).
    using Job = std::function<std::function<void()>()>;
    explicit CurlHttpClient(std::function<void(Job)> handOver);

    void send(HttpRequest request, std::function<void(HttpResponse)> done) override;

    // Blocking: the exchange itself, on whatever thread calls it.
    static HttpResponse exchange(const HttpRequest& request);

    static constexpr long kConnectTimeoutMs = 4000;
    static constexpr long kTimeoutMs = 10000;
    static constexpr std::size_t kMaxAnswerBytes = 1 << 20;

private:
    std::function<void(Job)> handOver_;
};

}  // namespace platform
