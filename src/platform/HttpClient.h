#pragma once
// How the online game services reach their server: one HTTP exchange at a
// time per call, answered later on the main thread, never inside the call,
// so no frame of the game ever waits for the network. The desktop sends from
// the services' thread (CurlHttpClient), the browser through its own fetch
// (FetchHttpClient).
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct HttpRequest {
    std::string method;  // GET, POST, PUT
    std::string url;
    std::string body;    // JSON, or empty
    std::string bearer;  // the sign-in token, or empty; never logged
};

struct HttpResponse {
    // 0: no answer at all (no connection, a timeout, a refused address);
    // `failure` then says why.
    int status = 0;
    std::string body;
    std::string failure;
    std::optional<double> retryAfter;  // seconds, when the server asked for a pause

    bool answered() const { return status != 0; }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
};

}  // namespace platform
