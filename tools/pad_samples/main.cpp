// Writes the Fiskel factory sample set as WAV files below a folder.
//
// Usage: pad_sample_gen <folder>

#include <cstdio>

#include "FactorySampleSet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pad_sample_gen <folder>\n");
        return 2;
    }
    return pad_samples::writeFactorySamples(argv[1], pad_samples::fiskelFactorySamples()) ? 0 : 1;
}
