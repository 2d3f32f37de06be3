// Our loop container, read and written: a RIFF/WAVE file (16-bit or 24-bit PCM, or 32-bit
// float, one or two channels) with one extra chunk, "rxlp", that holds the loop's tempo,
// length, time signature and slice table. All fields are little-endian:
//   "rxlp" chunk: magic "RXLP", version 1, tempo (BPM x 1000), authored tempo, PPQ length,
//   time-signature numerator and denominator, slice count, then per slice its PPQ
//   position and its length in frames. The slices' audio follows one another in "data".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rex/RexLibrary.h"

namespace rex {

inline constexpr uint32_t kLoopChunkMagic = 0x504C5852; // "RXLP"
inline constexpr uint32_t kLoopChunkVersion = 1;
inline constexpr uint32_t kLoopMaximumSlices = 4096;

struct LoopContainer {
    REXInfo info;
    std::vector<REXSliceInfo> slices;
    std::vector<int64_t> sliceStarts; // first frame of each slice in the audio
    // De-interleaved audio, one vector per channel, as floats from -1 to 1.
    std::vector<std::vector<float>> audio;

    // Reads a whole file through the bounded reader; every check a loop must pass is made
    // here. On refusal the reason is written to `error`.
    static std::optional<LoopContainer> decode(const uint8_t* data, size_t size, std::string& error);
};

// What a container is made of, for writers.
struct LoopContainerSpec {
    int32_t channels = 1;
    int32_t sampleRate = 44100;
    int32_t bitDepth = 16; // 16, 24 or 32 (float)
    int32_t tempo = 120000;
    int32_t originalTempo = 120000;
    int32_t ppqLength = 4 * kREXPPQPerQuarter;
    int32_t timeSignNumerator = 4;
    int32_t timeSignDenominator = 4;
    std::vector<REXSliceInfo> slices;
    std::vector<float> interleaved; // every slice's frames in order
};

std::vector<uint8_t> encodeLoopContainer(const LoopContainerSpec& spec);

} // namespace rex
