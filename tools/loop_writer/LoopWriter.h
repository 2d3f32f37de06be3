// Makes loop files: generated audio cut into the loop container at given onsets. The
// tests make their fixtures with it and the command writes loops for trying the player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rex/LoopContainer.h"

namespace loopwriter {

struct LoopCut {
    int32_t channels = 1;
    int32_t sampleRate = 44100;
    int32_t bitDepth = 16; // 16, 24 or 32 (float)
    double bpm = 120.0;
    int32_t timeSignNumerator = 4;
    int32_t timeSignDenominator = 4;
    int32_t bars = 1;
    // First frame of each slice; the loop's audio spans one bar count at the tempo.
    std::vector<int64_t> onsets;
    // PPQ position of each slice; empty: taken from the onsets.
    std::vector<int32_t> ppqPositions;
};

// Evenly spaced onsets over the loop's length.
std::vector<int64_t> evenOnsets(const LoopCut& cut, int slices);
// One bar of 4/4 at 120 BPM cut into `slices` even slices.
LoopCut evenCut(int slices, int channels = 1, int bitDepth = 16, int sampleRate = 44100);
// Frames of the loop at its tempo, and its length in ticks.
int64_t loopFrames(const LoopCut& cut);
int32_t loopTicks(const LoopCut& cut);
// Each slice a decaying tone of its own pitch (the right channel a fifth above), so that
// slices tell apart in what they play.
std::vector<float> generateAudio(const LoopCut& cut);
rex::LoopContainerSpec cutLoop(const LoopCut& cut, const std::vector<float>& interleaved);
std::vector<uint8_t> writeLoop(const LoopCut& cut);
// Writes through a temporary file and a rename; false (with a line on standard error) on failure.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace loopwriter
