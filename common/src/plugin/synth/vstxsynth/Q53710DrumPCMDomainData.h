// The PCM part of the engine's domain data: the class domain data (ROM and drum-sample
// tables), the per-lane PCM buffers with the silent sample, and the wave-change steps. The
// engine's full domain data (Q53710DrumSorvikDomainData) begins with this part; the lane
// parameter tables reach the tables and the steps through it.
#pragma once

#include <cstdint>

#include "plugin/synth/vstxsynth/CurrentPCMData.h"
#include "plugin/synth/vstxsynth/DrumPCMROM.h"
#include "plugin/synth/vstxsynth/WaveChange.h"

namespace velmar::sorvik::plugin::cadrix {

class Q53710DrumPCMDomainData {
public:
    // Without class domain data the tables are absent: no drum samples, every lane silent.
    Q53710DrumPCMDomainData(Q53710DrumSorvikClassDomainData* classDomainData, int32_t laneCount,
                            uint64_t framesPerLane);
    Q53710DrumPCMDomainData(const Q53710DrumPCMDomainData&) = delete;
    Q53710DrumPCMDomainData& operator=(const Q53710DrumPCMDomainData&) = delete;

    // The drum-sample tables, or null.
    Q53710DrumDrumsample* drumsamples() const;

    Q53710DrumSorvikClassDomainData* classDomainData;
    CurrentPCMData pcmData;
    PrepareWaveChange prepareWaveChange;
    PCMLoadAck pcmLoadAck;
    PCMLoadTask pcmLoadTask;
    ThroughBack throughBack;

    // The steps a lane's Wave change runs, in order (the objects above; null skips one, and
    // without the second the third is not run either).
    IParameter* waveChangeSteps[3];
};

} // namespace velmar::sorvik::plugin::cadrix
