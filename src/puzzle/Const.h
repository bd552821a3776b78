#pragma once
// Identifiers of the build that the game reads. They are settings of the
// build, taken over once before the first scene starts.
namespace platform {
class Settings;
}  // namespace platform

namespace onestroke {

class Const {
public:
    // The app's number in the iOS App Store (nine digits); the main menu's
    // review link ends with it.
    static inline int appid = 0;

    // Takes the values from the build's settings ("appid").
    static void configure(const platform::Settings& settings);
};

}  // namespace onestroke
