/*
 * Draws bytes from the kernel and spells each as two hex digits, so 12 bytes give 24 characters;
 * token hashing is left to the game's SHA-256.
 */
#include "server/Secrets.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "rules/Sha256.h"

namespace server {

std::string Secrets::randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    std::size_t got = 0;
    while (got < bytes) {
        // A call may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues from `got`.
        const ssize_t n = getrandom(raw.data() + got, bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the kernel's random generator gave nothing");
        got += static_cast<std::size_t>(n);
    }
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xf]);
    }
    return out;
}

std::string Secrets::tokenHash(const std::string& token) { return rules::Sha256::hex(token); }

}  // namespace server
