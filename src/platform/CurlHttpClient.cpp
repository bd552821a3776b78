/*
 * Carries out HTTP requests through libcurl and turns each outcome into an HttpResponse. send
 * wraps the blocking exchange in a job for handOver_, and that job returns a second closure that
 * passes the response to the caller's callback. While a transfer runs, libcurl feeds the two
 * callbacks, which fill one Answer on exchange's stack. Each exchange makes and frees its own curl
 * handle, so requests share nothing but the one-time library setup.
 */
#include "platform/CurlHttpClient.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>

#include <curl/curl.h>

namespace platform {
namespace {

struct Answer {
    std::string body;
    bool tooLong = false;
    std::optional<double> retryAfter;
};

// libcurl may deliver a body in many pieces, so the cap is tested on the running total before
// appending: exactly 1048576 bytes pass, one more ends the transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& answer = *static_cast<Answer*>(user);
    const std::size_t bytes = size * count;
    if (answer.body.size() + bytes > CurlHttpClient::kMaxAnswerBytes) {
        answer.tooLong = true;
        return 0;  // ends the exchange
    }
    answer.body.append(data, bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& answer = *static_cast<Answer*>(user);
    const std::size_t bytes = size * count;
    std::string line(data, bytes);
    const auto colon = line.find(':');
    // The status line and the blank line that ends the headers normally have no colon; returning
    // the full count keeps the transfer going, as any other value would abort it.
    if (colon == std::string::npos) return bytes;
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "retry-after") {
        // Seconds only; a date form is taken as "later", which the client's
        // own backoff already means.
        char* end = nullptr;
        // strtod skips the space after the colon, so "Retry-After: 120" gives 120. For a date
        // starting with a weekday it reads nothing, end stays put and retryAfter remains empty.
        const double seconds = std::strtod(line.c_str() + colon + 1, &end);
        if (end != line.c_str() + colon + 1 && seconds >= 0 && seconds < 86400) answer.retryAfter = seconds;
    }
    return bytes;
}

// Called from exchange too, since that is static and may run without any client having been
// constructed.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpClient::CurlHttpClient(std::function<void(Job)> handOver) : handOver_(std::move(handOver)) { globalInit(); }

void CurlHttpClient::send(HttpRequest request, std::function<void(HttpResponse)> done) {
    // The job is good for one run: it moves the callback out of its own captures, which is why the
    // lambda is mutable.
    handOver_([request = std::move(request), done = std::move(done)]() mutable -> std::function<void()> {
        HttpResponse response = exchange(request);
        return [response = std::move(response), done = std::move(done)] { done(response); };
    });
}

// Failures to get an answer are reported in failure, with status left unset. A 404 or an
// unfollowed 302 still counts as a completed exchange and arrives with its status and body.
HttpResponse CurlHttpClient::exchange(const HttpRequest& request) {
    globalInit();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.failure = "the HTTP library could not start";
        return response;
    }
    Answer answer;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/json");
    if (!request.body.empty() || request.method != "GET") {
        headers = curl_slist_append(headers, "Content-Type: application/json");
    }
    std::string authorization;
    if (!request.bearer.empty()) {
        authorization = "Authorization: Bearer " + request.bearer;
        headers = curl_slist_append(headers, authorization.c_str());
    }
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which is unsuitable when transfers run
    // off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "onestroke");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer);
    if (request.method == "POST" || request.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // libcurl keeps only the pointer, so the request must outlive the transfer; the explicit
        // size below lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        response.body = std::move(answer.body);
        response.retryAfter = answer.retryAfter;
    } else if (answer.tooLong) {
        // Tested before the general case because libcurl itself would report only a write error
        // here.
        response.failure = "the server's answer was longer than " + std::to_string(kMaxAnswerBytes) + " bytes";
    } else {
        response.failure = error[0] ? error : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace platform
