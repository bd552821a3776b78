#pragma once
// The game's four sounds. Effects start and end in silence; the music is a
// loop whose last sample flows into its first.
#include <string>
#include <vector>

namespace soundgen {

struct Sound {
    std::string name;  // the resource name: "sound/" + name
    std::vector<float> samples;
    bool loops = false;
};

Sound click();
Sound push();
Sound win();
Sound bgmusic();

std::vector<Sound> allSounds();

}  // namespace soundgen
