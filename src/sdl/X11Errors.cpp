/*
 * Xlib's C callbacks carry no user data, so they find their object through the file-level pointer
 * that the constructor sets and the destructor clears. A failed request is spelled out as text and
 * handed to report, which logs it unless its kind was seen before. A lost connection runs the save
 * callback and ends the process inside the handler.
 */
#include "sdl/X11Errors.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"

#if ONESTROKE_X11
#include <X11/Xlib.h>
#endif

namespace sdl {

#if ONESTROKE_X11
namespace {

X11Errors* installed = nullptr;
XErrorHandler previousError = nullptr;
XIOErrorHandler previousIoError = nullptr;

int onError(Display* display, XErrorEvent* event) {
    X11Errors::Error error;
    error.code = event->error_code;
    error.request = event->request_code;
    error.resource = event->resourceid;
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    error.codeName = text;
    const std::string number = std::to_string(event->request_code);
    text[0] = '\0';
    // The number doubles as the default text, so a request the database does not know still shows,
    // as "130" for example.
    XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), text, sizeof text);
    error.requestName = text;
    if (installed) installed->report(error);
    return 0;  // ignored: Xlib goes on
}

// Xlib ends the process when this returns, so it ends it itself, after the
// save, with a line that says why.
int onIoError(Display*) {
    engine::Log::error("lost the connection to the X server; saving and closing");
    if (installed) installed->saveBeforeTheEnd();
    engine::Log::info("bye");
    // _Exit skips static destructors and atexit handlers, which might use the dead connection
    // again.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace
#endif

X11Errors::X11Errors(std::function<void()> lastSave) : lastSave_(std::move(lastSave)) {
#if ONESTROKE_X11
    installed = this;
    previousError = XSetErrorHandler(onError);
    previousIoError = XSetIOErrorHandler(onIoError);
#endif
}

X11Errors::~X11Errors() {
#if ONESTROKE_X11
    XSetErrorHandler(previousError);
    XSetIOErrorHandler(previousIoError);
    installed = nullptr;
#endif
}

bool X11Errors::report(const Error& error) {
    // The resource is not part of the kind: the same request failing with the same code on another
    // window is not logged again.
    if (!reported_.insert({error.code, error.request}).second) return false;
    char resource[32];
    std::snprintf(resource, sizeof resource, "0x%lx", error.resource);
    engine::Log::warn("X error " + error.codeName + " from request " + std::to_string(error.request) + " (" +
                      error.requestName + ") on resource " + resource +
                      "; ignored, the game goes on (further ones of this kind are not logged)");
    return true;
}

}  // namespace sdl
