#pragma once
// SHA-256 of bytes. A result names the level file it was played on by this
// digest, so the game and the server must compute it the same way.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rules {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    // Bytes may come in pieces of any size.
    void add(std::string_view bytes);
    // The digest of everything added; the hash is spent after it.
    Digest finish();

    static Digest of(std::string_view bytes);
    // The digest as 64 lowercase hex digits.
    static std::string hex(std::string_view bytes);
    static std::string toHex(const Digest& digest);

private:
    void block(const std::uint8_t* bytes);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace rules
