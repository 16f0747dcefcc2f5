// soundgen <folder>: synthesizes the game's sound effects and music loop as WAV files.
#include <iostream>
#include <string>

#include "tools/soundgen/SoundCatalog.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen <output folder>\n";
        return 2;
    }
    std::string error;
    if (!Quintara::Tools::SoundCatalog::Generate(argv[1], error)) {
        std::cerr << "soundgen: " << error << '\n';
        return 1;
    }
    return 0;
}
