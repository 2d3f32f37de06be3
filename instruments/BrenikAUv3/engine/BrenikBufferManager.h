// A short history of the tone generator's 32 voice-lane signals for drawing: per lane four
// generations of 512 samples, generation 0 the newest. Allocated once; appending copies
// samples and moves the generations on once per 512 samples, without allocating.
#pragma once

#include <memory>

class BrenikBufferManager {
public:
    static constexpr int kChannels = 32;
    static constexpr int kGenerations = 4;
    static constexpr int kLength = 512;

    // The argument is not used: there are always 32 lanes.
    explicit BrenikBufferManager(unsigned int channels = kChannels);

    // Appends n samples of each of the 32 lane signals; nothing for a null table or n = 0
    // (a null lane is skipped).
    void CopyAudioDataToDrawBuffer(float** channels, unsigned int n) noexcept;

    // Generation 0..3 of a lane (0 the newest); null outside the ranges.
    const float* GetDrawBuffer(int channel, int generation) const noexcept;
    int GetWritePosition() const noexcept { return position_; }

private:
    float* buffer_(int channel, int generation) const noexcept;

    std::unique_ptr<float[]> samples_; // [channel][slot][sample]
    int newest_ = 0;                   // the slot that holds generation 0
    int position_ = 0;
};
