#pragma once
// The phone services the game's monetization components talk to, bound once
// for the process before the first scene (like the game manager's engine),
// so that scene builders, which only know the engine and the settings, can
// place components that reach them.
#include <optional>

#include "platform/PhoneServices.h"

namespace onestroke {

class Phone {
public:
    static void bind(const platform::PhoneServices& services);
    static platform::PhoneServices& get();
};

}  // namespace onestroke
