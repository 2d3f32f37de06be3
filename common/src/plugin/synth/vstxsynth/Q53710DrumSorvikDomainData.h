#pragma once

// The drum engine's domain data: the PCM part (ROM, lane buffers, wave-change steps), the
// shared glide pool, the two voice column blocks and the voice processor that computes them.

#include "plugin/synth/vstxsynth/CurrentPCMData.h"
#include "plugin/synth/vstxsynth/Q53710DrumCoefInterpolator16Pool.h"
#include "plugin/synth/vstxsynth/Q53710DrumPCMDomainData.h"
#include "plugin/synth/vstxsynth/StereoDrumSynthVoiceParameterSOA.h"

#include <cstdint>
#include <memory>

namespace velmar::sorvik::plugin::cadrix {

namespace StereoDrumSynth {
class ProcessorAOSOA;
}

class Q53710DrumSorvikDomainData : public Q53710DrumPCMDomainData, private LaneSampleListener {
public:
    Q53710DrumSorvikDomainData(Q53710DrumSorvikClassDomainData* classDomainData, int32_t laneCount,
                               uint64_t framesPerLane);
    ~Q53710DrumSorvikDomainData();

    Q53710DrumCoefInterpolator16Pool& pool() noexcept { return pool_; }
    StereoDrumSynth::VoiceParameterSOA& block(int group) noexcept { return blocks_[group & 1]; }

    // The voice processor (made by the engine after the domain data); owned from here on.
    void setProcessor(std::unique_ptr<StereoDrumSynth::ProcessorAOSOA> processor);
    StereoDrumSynth::ProcessorAOSOA* processor() const noexcept { return processor_.get(); }

    // What a starting voice takes from its lane.
    int32_t pcmLaneCount() const noexcept { return int32_t(pcmData.laneCount()); }
    const int16_t* laneSample(int32_t lane) const noexcept;
    int64_t laneLength(int32_t lane) const noexcept;
    // The sample rate of a drum sample (44,100 for one that is not valid).
    float drumSampleRate(int32_t wave) const noexcept;

private:
    void laneSampleChanging(int32_t lane) override;

    Q53710DrumCoefInterpolator16Pool pool_;
    StereoDrumSynth::VoiceParameterSOA blocks_[2];
    std::unique_ptr<StereoDrumSynth::ProcessorAOSOA> processor_;
};

} // namespace velmar::sorvik::plugin::cadrix
