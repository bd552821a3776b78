#pragma once
// On each promotional picture of the house-ad panel: the package id of the
// app it promotes, opened in the Android store.
#include <string>

#include "engine/Component.h"

namespace onestroke {

class adUrlControl final : public engine::Component {
public:
    std::string url;               // a bare package id (a setting)
    std::string storeDetailsLink;  // the store's details link (a setting)

    void goAd();
};

}  // namespace onestroke
