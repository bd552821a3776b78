#pragma once
// The bare SDL program kept running on the renderer the figures are taken on
// (Renderers), presenting frames when asked: the yardstick of every frame
// figure.
#include <optional>

#include "bench/figures/Process.h"

namespace bench {

class BareServer {
public:
    BareServer();
    // Seconds one bare frame takes, over `frames` frames; nullopt when the
    // program is not there.
    std::optional<double> frameSeconds(int frames);

private:
    Child child_;
};

}  // namespace bench
