/*
 * Joins the store link with this picture's package id and has the backend open the result.
 */
#include "monetization/adUrlControl.h"

#include "engine/Backend.h"
#include "monetization/AndroidStoreLink.h"

namespace onestroke {

void adUrlControl::goAd() { backend().openUrl(AndroidStoreLink::details(storeDetailsLink, url)); }

}  // namespace onestroke
