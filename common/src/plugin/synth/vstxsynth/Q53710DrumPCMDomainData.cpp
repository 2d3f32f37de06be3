/*
 * Builds the PCM buffers and the wave-change steps that work on them, and lists the steps in the
 * order a Wave change runs them.
 */
#include "plugin/synth/vstxsynth/Q53710DrumPCMDomainData.h"

namespace velmar::sorvik::plugin::cadrix {

namespace {

// Turns missing class domain data into null tables, so the constructor can pass the result on
// without a check.
Q53710DrumDrumsample* tablesOf(Q53710DrumSorvikClassDomainData* classDomainData) {
    return classDomainData ? &classDomainData->drumsamples() : nullptr;
}

} // namespace

// A negative lane count becomes 0 before the unsigned cast, which would turn -1 into 2^64 - 1.
Q53710DrumPCMDomainData::Q53710DrumPCMDomainData(Q53710DrumSorvikClassDomainData* classDomainData,
                                                 int32_t laneCount, uint64_t framesPerLane)
    : classDomainData(classDomainData),
      pcmData(uint64_t(laneCount > 0 ? laneCount : 0), framesPerLane),
      prepareWaveChange(&pcmData, classDomainData, tablesOf(classDomainData), laneCount),
      pcmLoadAck(&pcmData, classDomainData, tablesOf(classDomainData), laneCount),
      pcmLoadTask(&pcmData, classDomainData, tablesOf(classDomainData), laneCount, framesPerLane),
      throughBack(&prepareWaveChange, &pcmLoadTask, &pcmLoadAck),
      waveChangeSteps{&prepareWaveChange, &pcmLoadTask, &pcmLoadAck} {}

Q53710DrumDrumsample* Q53710DrumPCMDomainData::drumsamples() const { return tablesOf(classDomainData); }

} // namespace velmar::sorvik::plugin::cadrix
