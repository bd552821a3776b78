/*
 * Holds the process's one set of phone services in a function-local static, empty until bind fills
 * it; get requires that bind has already run.
 */
#include "monetization/Phone.h"

#include <cassert>

namespace onestroke {
namespace {

std::optional<platform::PhoneServices>& slot() {
    static std::optional<platform::PhoneServices> services;
    return services;
}

}  // namespace

void Phone::bind(const platform::PhoneServices& services) { slot().emplace(services); }

platform::PhoneServices& Phone::get() {
    assert(slot() && "Phone::bind runs before the first scene");
    return *slot();
}

}  // namespace onestroke
