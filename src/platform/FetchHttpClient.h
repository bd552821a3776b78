#pragma once
// The browser's HTTP: the page's own fetch (Emscripten's), which answers on
// the main thread between frames; the answer is handed to the game at the
// start of its next frame, as every service's answer is. The page's origin
// rules apply: the server must allow the site's origin.
#include "platform/HttpClient.h"

namespace platform {

class FetchHttpClient final : public HttpClient {
public:
    static constexpr unsigned kTimeoutMs = 10000;

    void send(HttpRequest request, std::function<void(HttpResponse)> done) override;
};

}  // namespace platform
