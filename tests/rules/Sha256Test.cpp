/*
 * Checks SHA-256 digests in two ways: whole inputs against known hex digests, and input added in
 * pieces against the one-call digest of the same bytes. The second check leans on the first, which
 * shows that the one-call form is right.
 */
#include "rules/Sha256.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

// The published test vectors, and lengths around the block's padding edge.
TEST(Sha256Test, KnownDigests) {
    const std::vector<std::pair<std::string, const char*>> vectors = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [bytes, digest] : vectors) {
        // Traces the size, not the bytes, as one input is a million characters long.
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(Sha256::hex(bytes), digest);
    }
}

TEST(Sha256Test, PiecesGiveTheDigestOfTheWhole) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i * 7));
    // Padding takes at least 9 bytes of a 64-byte block, so 55 bytes still fit in one block and 56
    // need a second; 119 and 120 are the same edge one block later.
    for (std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 200u}) {
        for (std::size_t length : {0u, 55u, 56u, 64u, 119u, 120u, 300u}) {
            SCOPED_TRACE(std::to_string(piece) + " " + std::to_string(length));
            Sha256 hash;
            for (std::size_t at = 0; at < length; at += piece) hash.add(std::string_view(bytes).substr(at, std::min(piece, length - at)));
            EXPECT_EQ(Sha256::toHex(hash.finish()), Sha256::hex(std::string_view(bytes).substr(0, length)));
        }
    }
}

}  // namespace
}  // namespace rules
