/*
 * Turns a submitted name into the form to keep, or into a reason for refusing it. The text is
 * decoded to code points first, so trimming, the length limit and the search for unshowable
 * characters work on characters and not on bytes. What survives is encoded back to UTF-8. The
 * steps depend on that order: spaces at the ends are dropped before the name is measured and
 * inspected.
 */
#include "server/DisplayName.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace server {
namespace {

// Decodes UTF-8 strictly: no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool decode(const std::string& text, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xe0) == 0xc0) {
            extra = 1;
            c = b & 0x1f;
        } else if ((b & 0xf0) == 0xe0) {
            extra = 2;
            c = b & 0x0f;
        } else if ((b & 0xf8) == 0xf0) {
            extra = 3;
            c = b & 0x07;
        } else {
            // A continuation byte with no lead before it (0x80 to 0xbf) and the bytes from 0xf8 up
            // end here.
            return false;
        }
        // The last byte needed is at i + extra, so a three-byte lead at index 5 needs a text of at
        // least 8 bytes. Without this test the loop below would read past the end.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) return false;
            c = (c << 6) | (next & 0x3f);
        }
        // The least value that needs each length, indexed by the number of extra bytes. The pair
        // 0xc0 0x80 decodes to 0, below 0x80, and is refused as overlong.
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[extra] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return false;
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool isSpace(char32_t c) {
    return c == 0x20 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x202f || c == 0x205f ||
           c == 0x3000;
}

// What shows nothing, moves text around, or is no character at all.
bool isHidden(char32_t c) {
    // The mask test on the last line catches the final two code points of every plane, such as
    // U+1FFFE and U+1FFFF.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) ||   // control characters
           c == 0xad || c == 0x34f || c == 0x61c ||  // soft hyphen, grapheme joiner, Arabic letter mark
           c == 0x115f || c == 0x1160 || c == 0x3164 || c == 0xffa0 ||  // Hangul fillers
           (c >= 0x17b4 && c <= 0x17b5) || c == 0x180e ||                // Khmer vowels inherent, Mongolian separator
           (c >= 0x200b && c <= 0x200f) ||                               // zero-width characters, direction marks
           (c >= 0x2028 && c <= 0x202e) ||                               // separators, embeddings, overrides
           (c >= 0x2060 && c <= 0x206f) ||                               // word joiner, invisible operators, isolates
           c == 0xfeff || (c >= 0xfff0 && c <= 0xfffb) ||                // byte order mark, specials
           (c >= 0xfe00 && c <= 0xfe0f) || (c >= 0xe0100 && c <= 0xe01ef) ||  // variation selectors
           (c >= 0xe0000 && c <= 0xe007f) ||                                 // tags
           (c >= 0xe000 && c <= 0xf8ff) || c >= 0xf0000 ||                   // private use
           (c & 0xfffe) == 0xfffe || (c >= 0xfdd0 && c <= 0xfdef);           // noncharacters
}

// Encodes the half-open range from..to. It relies on decode having bounded the values; U+00E9
// becomes 0xc3 0xa9.
std::string encode(const std::vector<char32_t>& cs, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        const char32_t c = cs[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> DisplayName::check(const std::string& text, std::string& why) {
    std::vector<char32_t> cs;
    if (!decode(text, cs)) {
        why = "the name is not valid UTF-8";
        return std::nullopt;
    }
    // A tab is not a space to isSpace, so one at either end is not trimmed but refused below as
    // U+0009.
    std::size_t from = 0;
    std::size_t to = cs.size();
    while (from < to && isSpace(cs[from])) ++from;
    while (to > from && isSpace(cs[to - 1])) --to;
    if (from == to) {
        why = "the name is empty";
        return std::nullopt;
    }
    // Counts code points: twenty four-byte characters pass, though they take 80 bytes.
    if (to - from > static_cast<std::size_t>(kMaxLength)) {
        why = "the name is longer than " + std::to_string(kMaxLength) + " characters";
        return std::nullopt;
    }
    for (std::size_t i = from; i < to; ++i) {
        // Wider or non-breaking spaces are trimmed at the ends but refused inside, where only
        // U+0020 may stand.
        if (isHidden(cs[i]) || (cs[i] != 0x20 && isSpace(cs[i]))) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cs[i]));
            why = std::string("the name holds a character that cannot be shown (") + code + ")";
            return std::nullopt;
        }
    }
    return encode(cs, from, to);
}

}  // namespace server
