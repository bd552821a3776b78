#pragma once
// The two App Store links of the main menu: a search for the maker's apps
// and the review page of an app. Hosts and search term are settings of the
// build, so a release points at its own store pages without a code change.
#include <optional>
#include <string>
#include <string_view>

namespace onestroke {

struct StoreLinks {
    std::string searchHost = "search.itunes.apple.com";
    std::string reviewHost = "itunes.apple.com";
    std::string searchTerm = "xxxxxx";

    // Nullopt, with an error in the log, when a host setting is not a plain
    // host name: a link must never lead anywhere but the store.
    std::optional<std::string> search() const;
    // `appid`: the app's numeric App Store id.
    std::optional<std::string> review(int appid) const;

    // The search term as it may stand in a query: letters, digits and
    // "-._~" as they are, every other byte as %XX.
    static std::string encodeQueryValue(std::string_view value);
    static bool isHostName(std::string_view host);
};

}  // namespace onestroke
