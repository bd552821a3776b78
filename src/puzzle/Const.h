#pragma once
// Identifiers of the build that the game reads. They are settings of the
// build ("appid"), which the program's setup copies here once before the
// first scene starts.

namespace onestroke {

class Const {
public:
    // The app's number in the iOS App Store (nine digits); the main menu's
    // review link ends with it.
    static inline int appid = 0;
};

}  // namespace onestroke
