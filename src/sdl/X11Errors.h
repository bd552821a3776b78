#pragma once
// Errors of the X window system. Xlib reports a failed request through one
// process-wide handler, and its own prints the error and calls exit(): under
// a window manager, a request about a window the manager has just destroyed
// fails with BadWindow through no fault of the game's. SDL (2.26) answers
// each ConfigureNotify by asking for our window's parent, the manager's frame,
// and then translating coordinates from it; a manager that takes the frame
// away when the window is unmapped can do so between the two requests, and
// the game ended on the spot, inside SDL's event polling, without saving. Here such an error is written
// to the log and play goes on; losing the connection to the X server, after
// which nothing can be drawn, saves first and then ends the program with a
// log line saying why.
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace sdl {

class X11Errors {
public:
    // Installs the handlers until the object goes; `lastSave` runs when the
    // connection is lost, before the program ends.
    explicit X11Errors(std::function<void()> lastSave);
    ~X11Errors();
    X11Errors(const X11Errors&) = delete;
    X11Errors& operator=(const X11Errors&) = delete;

    struct Error {
        int code = 0;
        int request = 0;  // the major opcode of the request that failed
        unsigned long resource = 0;
        std::string codeName;     // "BadWindow (invalid Window parameter)"
        std::string requestName;  // "X_TranslateCoords"
    };
    // Logs `error` as a warning, the first of each kind (code and request)
    // only: an X server repeats itself. Whether it was logged.
    bool report(const Error& error);
    void saveBeforeTheEnd() const {
        if (lastSave_) lastSave_();
    }

private:
    std::function<void()> lastSave_;
    std::set<std::pair<int, int>> reported_;
};

}  // namespace sdl
