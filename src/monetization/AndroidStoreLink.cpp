/*
 * Appends the encoded package id straight onto the given link, which must therefore already end
 * where the value begins.
 */
#include "monetization/AndroidStoreLink.h"

#include "menus/StoreLinks.h"

namespace onestroke {

std::string AndroidStoreLink::details(std::string_view detailsLink, std::string_view packageId) {
    return std::string(detailsLink) + StoreLinks::encodeQueryValue(packageId);
}

}  // namespace onestroke
