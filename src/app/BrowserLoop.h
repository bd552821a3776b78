#pragma once
// The browser owns the frame loop: main() hands the program over and returns
// to the page, which from then on runs one step of the game per animation
// frame (no ASYNCIFY, no threads), and none while a player's game rests:
// then the browser's loop stands still until input or the rest's end, so an
// idle page costs next to nothing. Around the run:
//  - the data folder, /data, is the page's IndexedDB store, mounted and
//    loaded by the page before main() runs; every save is synced to it
//    straight after the file is in place. A page whose store could not be
//    opened sets Module.onestrokeStoreFailed, and the game plays on memory
//    only, saying so once in the log. A save the store refuses later (full)
//    is said once in the log, and the page's
//    Module.onestrokeSaveFailed(reason) hears of each, if it has one;
//  - the working folder is /out, in memory: the scripts' dumps and
//    screenshots land there, for the page to read through Module.FS;
//  - when the player leaves the game (the back key on the main menu) the
//    page's Module.onestrokeQuit(exitCode) is called, if it has one; every
//    run, a script's too, then ends as a program does, with its exit code
//    (the page's Module.quit hears it).
#include "app/App.h"

namespace app {

class BrowserLoop {
public:
    static constexpr const char* kDataDir = "/data";
    static constexpr const char* kWorkDir = "/out";

    // The exit code of a program that could not start; otherwise it returns
    // only to let the browser run the frames.
    static int run(Options options, App::GameFactory game);
};

}  // namespace app
