/*
 * Builds the two store links from the host settings. search and review first put their host
 * through hostUsable, which logs a refusal by isHostName, and then return nullopt instead of a
 * link. Only the search term is percent-encoded.
 */
#include "menus/StoreLinks.h"

#include "engine/Log.h"

namespace onestroke {

namespace {

bool hostUsable(std::string_view host, std::string_view setting) {
    if (StoreLinks::isHostName(host)) return true;
    engine::Log::error("store link: the " + std::string(setting) + " host \"" + std::string(host) +
                       "\" is not a host name; the link stays closed");
    return false;
}

}  // namespace

std::optional<std::string> StoreLinks::search() const {
    if (!hostUsable(searchHost, "search")) return std::nullopt;
    return "https://" + searchHost +
           "/WebObjects/MZSearch.woa/wa/search?submit=seeAllLockups&media=software&entity=software&term=" +
           encodeQueryValue(searchTerm);
}

std::optional<std::string> StoreLinks::review(int appid) const {
    if (!hostUsable(reviewHost, "review")) return std::nullopt;
    return "itms-apps://" + reviewHost + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" +
           std::to_string(appid);
}

std::string StoreLinks::encodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        // char may be signed; without the cast a byte above 127 could give a negative index into
        // kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // High half first: a space is 0x20 and becomes "%20".
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    return out;
}

// Labels of letters, digits and inner hyphens, joined by dots.
bool StoreLinks::isHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t labelStart = 0;
    for (std::size_t i = 0; i <= host.size(); ++i) {
        // The extra pass at i == host.size() checks the last label, which no dot ends. A closing
        // dot leaves an empty label there and is refused.
        if (i == host.size() || host[i] == '.') {
            const std::size_t length = i - labelStart;
            // The empty label is tested first, which keeps both indexes inside the label: for ".a"
            // the length is 0 and host[i - 1] is never read.
            if (length == 0 || length > 63 || host[labelStart] == '-' || host[i - 1] == '-') return false;
            labelStart = i + 1;
            continue;
        }
        const char c = host[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace onestroke
