// The Fiskel factory bank: kits sliced one hit per pad, loops sliced in sixteenths (with
// stutter, reverse and arpeggiated variations), and single hits played chromatically.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "FactorySampleSet.h"

namespace fiskel_resources {

struct PadPlan {
    size_t startFrame = 0, endFrame = 0;
    int pitchCents = 0;
    float attackMs = 0;
    float decayMs = 5000;
    bool reverse = false;
    int level = 120;
    int pan = 64;
    int group = 0; // 0 off, 1 A, 2 B
    bool send = false;
    int repeat = 0; // 0 off, 1..12
};

struct ProgramPlan {
    std::string name;
    const pad_samples::FactorySample* sample = nullptr;
    std::array<PadPlan, 16> pads{};
    int fxType = 0, fxEdit1 = 64, fxEdit2 = 64;
    int volume = 112;
    bool arp = false;
    int arpMode = 0, arpRate = 7;
};

// The Init program (the first kit, plain) and the factory programs.
ProgramPlan fiskelInitProgram(const std::vector<pad_samples::FactorySample>& samples);
std::vector<ProgramPlan> fiskelFactoryPrograms(const std::vector<pad_samples::FactorySample>& samples);

} // namespace fiskel_resources
