#pragma once
// An X server of the benchmark's own (Xvfb): it picks a free display and
// names it once it is ready; stopped when this goes out of scope.
#include <string>

#include "bench/figures/Process.h"

namespace bench {

class XServer {
public:
    XServer();
    // Empty when Xvfb is not installed or did not start.
    const std::string& display() const { return display_; }
    // Whether Xvfb is on the PATH.
    static bool installed();

private:
    Child child_;
    std::string display_;
};

}  // namespace bench
