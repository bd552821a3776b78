// soundgen OUTDIR: writes click.wav, push.wav, win.wav and bgmusic.wav.
#include <iostream>

#include "Wav.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen OUTDIR\n"
                     "Writes the game's sounds (click, push, win, bgmusic) as 16-bit WAV files.\n";
        return 2;
    }
    return soundgen::writeSounds(argv[1]) ? 0 : 1;
}
