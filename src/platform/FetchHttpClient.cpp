/*
 * Sends one HTTP request through Emscripten's fetch and turns its result into an HttpResponse. The
 * send method puts all that the request points to in a heap Exchange and gives it up to the fetch
 * as userData; finished, the callback for success and error alike, takes it back, copies the
 * answer out, closes the fetch and posts the caller's callback to the main thread.
 */
#include "platform/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/MainThread.h"

namespace platform {
namespace {

// Everything the browser reads while the exchange runs, kept until it ends.
struct Exchange {
    HttpRequest request;
    std::function<void(HttpResponse)> done;
    std::string authorization;
    std::vector<const char*> headers;
};

std::optional<double> retryAfterOf(emscripten_fetch_t* fetch) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return std::nullopt;
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    char** lines = emscripten_fetch_unpack_response_headers(text.c_str());
    std::optional<double> seconds;
    for (char** at = lines; at && at[0] && at[1]; at += 2) {
        if (strcasecmp(at[0], "retry-after") != 0) continue;
        char* end = nullptr;
        const double value = std::strtod(at[1], &end);
        // Takes a number of seconds below one day: "120" gives 120, while the date form of the
        // header starts with no number, leaves end at the start and is ignored.
        if (end != at[1] && value >= 0 && value < 86400) seconds = value;
    }
    if (lines) emscripten_fetch_free_unpacked_response_headers(lines);
    return seconds;
}

void finished(emscripten_fetch_t* fetch) {
    std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(fetch->userData));
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->numBytes > 0 && fetch->data) response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    if (response.status == 0) {
        response.failure = fetch->statusText[0] ? fetch->statusText : "no answer (offline, refused or not allowed)";
    } else {
        // Headers and body must be copied out before the close below, which frees the fetch and
        // its data.
        response.retryAfter = retryAfterOf(fetch);
    }
    emscripten_fetch_close(fetch);
    engine::MainThread::post(
        [done = std::move(exchange->done), response = std::move(response)] { done(response); });
}

}  // namespace

void FetchHttpClient::send(HttpRequest request, std::function<void(HttpResponse)> done) {
    auto exchange = std::make_unique<Exchange>();
    exchange->request = std::move(request);
    exchange->done = std::move(done);
    // Names and values alternate in this list, and the null pushed last marks its end.
    exchange->headers = {"Accept", "application/json"};
    if (!exchange->request.body.empty()) {
        exchange->headers.push_back("Content-Type");
        exchange->headers.push_back("application/json");
    }
    if (!exchange->request.bearer.empty()) {
        exchange->authorization = "Bearer " + exchange->request.bearer;
        exchange->headers.push_back("Authorization");
        // Points into the Exchange's own string, so authorization must not change after this.
        exchange->headers.push_back(exchange->authorization.c_str());
    }
    exchange->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The attributes were zeroed by the init call, so copying one character less than the array
    // holds leaves a terminator.
    std::strncpy(attr.requestMethod, exchange->request.method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = kTimeoutMs;
    attr.requestHeaders = exchange->headers.data();
    if (!exchange->request.body.empty()) {
        attr.requestData = exchange->request.body.data();
        attr.requestDataSize = exchange->request.body.size();
    }
    attr.onsuccess = finished;
    attr.onerror = finished;
    // Copied out first, because exchange is null once release() has run.
    const std::string url = exchange->request.url;
    attr.userData = exchange.release();
    emscripten_fetch(&attr, url.c_str());
}

}  // namespace platform
