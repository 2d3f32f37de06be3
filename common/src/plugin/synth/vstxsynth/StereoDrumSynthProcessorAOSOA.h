#pragma once

// The eight drum voices: two groups of four over the domain data's column blocks. Voice k
// is entry k & 3 of group k >> 2. Each frame runs the glide pool, the pending starts, the
// 64-frame refresh, the chain of every group that holds an active voice and the end of
// finished voices.

#include "plugin/synth/vstxsynth/StereoDrumSynthProcessor4.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix {

class CurrentPCMData;

namespace StereoDrumSynth {

class ProcessorAOSOA {
public:
    static constexpr int kVoices = 8;

    // Registers the pool slots of all eight voices.
    ProcessorAOSOA(VoiceParameterSOA* block0, VoiceParameterSOA* block1, LaneManager* laneManager,
                   Q53710DrumSorvikDomainData* domainData, float rate) noexcept;

    // Renders n frames of the first `active` voices into four consecutive interleaved buses
    // (dry left, dry right, effect left, effect right; `stride` int32 from one frame to the
    // next), overwriting them. The refresh runs on frame 0, 64, 128 ... of the call: it only
    // takes up changed values, so a change reaches the voices at the call after it.
    void Process(int32_t** buses, int n, int active, int stride) noexcept;

    Processor4& group(int g) noexcept { return processors_[g & 1]; }
    Processor4& groupOfVoice(int k) noexcept { return processors_[(k >> 2) & 1]; }

    // Before a lane's sample is replaced: its voices that read the buffer about to be
    // overwritten stop at once, the others fade out on the data they took.
    void laneSampleChanging(int32_t lane, const CurrentPCMData& pcm) noexcept;

private:
    LaneManager* laneManager_;
    Q53710DrumSorvikDomainData* domainData_;
    Q53710DrumCoefInterpolator16Pool* pool_;
    float rate_;
    VoiceParameterSOA* blocks_[2];
    Processor4 processors_[2];
};

} // namespace StereoDrumSynth
} // namespace velmar::sorvik::plugin::cadrix
