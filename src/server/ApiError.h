#pragma once
// A refusal with its status, its code and a message that says what is wrong
// (which field, which step); the handlers throw it, one place answers it.
#include <stdexcept>
#include <string>

namespace server {

class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string code, const std::string& message, int retryAfter = 0)
        : std::runtime_error(message), status_(status), code_(std::move(code)), retryAfter_(retryAfter) {}
    int status() const { return status_; }
    const std::string& code() const { return code_; }
    // Seconds a refused client should wait (429), else 0.
    int retryAfter() const { return retryAfter_; }

private:
    int status_;
    std::string code_;
    int retryAfter_;
};

}  // namespace server
