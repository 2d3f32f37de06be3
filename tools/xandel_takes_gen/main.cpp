// Writes the drum machine's factory takes below a folder (the factory sample folder's
// layout: "Xandel/PCM/<NN Category>/<Sound>/<Sound> Dry.wav" and "... Amb.wav").
//
// Usage: xandel_takes_gen <folder>

#include <cstdio>

#include "XandelTakes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xandel_takes_gen <folder>\n");
        return 2;
    }
    return pad_samples::writeFactorySamples(argv[1], xandel_takes::takes()) ? 0 : 1;
}
