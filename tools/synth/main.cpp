// Build-time generator of the games' music loops and sound effects: peepster_synth OUTDIR.
// Silent on success, so it adds no noise to the build log.

#include <exception>
#include <iostream>

#include "asset_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: peepster_synth OUTDIR\n";
        return 1;
    }
    try {
        peepster::synth::writeAllAssets(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "peepster_synth: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
