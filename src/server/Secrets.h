#pragma once
// Random ids and tokens from the kernel's generator, and the one-way hash a
// token is kept under: the database never holds a token itself, so a copy of
// it signs nobody in.
#include <cstddef>
#include <string>

namespace server {

class Secrets {
public:
    // `bytes` random bytes as lowercase hex. Throws std::runtime_error when
    // the kernel gives none (never expected).
    static std::string randomHex(std::size_t bytes);
    // 256 random bits.
    static std::string newToken() { return randomHex(32); }
    // A public player id: 96 random bits.
    static std::string newPlayerId() { return randomHex(12); }
    // SHA-256 of the token, hex. Tokens carry 256 random bits, so a fast
    // hash is enough: there is nothing to guess a token from.
    static std::string tokenHash(const std::string& token);
};

}  // namespace server
