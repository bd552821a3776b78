#pragma once
// The Android store's details page of an app: the store's documented link
// (a setting, "https://play.google.com/store/apps/details?id=") with the
// package id as the value of its `id` query key.
#include <string>
#include <string_view>

namespace onestroke {

class AndroidStoreLink {
public:
    // The package id is encoded for a query value, so a bad setting can only
    // ever make a wrong search, never another link.
    static std::string details(std::string_view detailsLink, std::string_view packageId);
};

}  // namespace onestroke
