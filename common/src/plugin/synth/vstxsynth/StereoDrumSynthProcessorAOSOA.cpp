/*
 * Drives the two voice groups frame by frame and writes their sum to the output. Within a frame
 * the order matters: the pool moves the gains, pending starts load their voices, every 64th frame
 * refreshes the lane values, the groups render, and finished voices are released last.
 * laneSampleChanging works on the same column blocks from outside the render loop, before a lane's
 * data is replaced.
 */
#include "plugin/synth/vstxsynth/StereoDrumSynthProcessorAOSOA.h"

#include "plugin/synth/vstxsynth/CurrentPCMData.h"
#include "plugin/synth/vstxsynth/DrumDebugCheck.h"
#include "plugin/synth/vstxsynth/Q53710DrumSorvikDomainData.h"

namespace velmar::sorvik::plugin::cadrix::StereoDrumSynth {

ProcessorAOSOA::ProcessorAOSOA(VoiceParameterSOA* block0, VoiceParameterSOA* block1, LaneManager* laneManager,
                               Q53710DrumSorvikDomainData* domainData, float rate) noexcept
    : laneManager_(laneManager), domainData_(domainData), pool_(domainData ? &domainData->pool() : nullptr),
      rate_(rate), blocks_{block0, block1}, processors_{Processor4(laneManager, domainData, rate, block0),
                                                        Processor4(laneManager, domainData, rate, block1)} {
    // Slots are handed out voice by voice, group 0 first.
    for (Processor4& p : processors_)
        for (int e = 0; e < 4; ++e)
            p.registerModulePools(e);
}

void ProcessorAOSOA::Process(int32_t** buses, int n, int active, int stride) noexcept {
    int32_t* ldata = buses[0];
    SORVIK_DRUM_CHECK(buses[1] == ldata + 1, "Process", "StereoDrumSynth", "rdata == ldata + 1");
    SORVIK_DRUM_CHECK(buses[2] == ldata + 2, "Process", "StereoDrumSynth", "lifx == ldata + 2");
    SORVIK_DRUM_CHECK(buses[3] == ldata + 3, "Process", "StereoDrumSynth", "rifx == ldata + 3");
    if (pool_ == nullptr)
        return;
    int32_t* out = ldata;
    // Rounds up to whole groups, so 5 active voices run both. active must not exceed 8, as there
    // are only two processors.
    const int groups = (active + 3) >> 2;
    for (int f = 0; f < n; ++f, out += stride) {
        // Runs once per frame even with no active voice, so glides go on through silence.
        pool_->update();
        if (active == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
        }
        for (int k = 0; k < active; ++k) {
            Processor4& p = groupOfVoice(k);
            const int e = k & 3;
            if (p.block().pendingStart[e] != 0) {
                p.PrepareVoiceParams(e, p.block().pendingVelocity[e]);
                // Cleared even if PrepareVoiceParams found no lane and did nothing, so a start is
                // not tried again.
                p.block().pendingStart[e] = 0;
            }
        }
        if ((f & 63) == 0)
            for (int k = 0; k < active; ++k)
                groupOfVoice(k).UpdateVoiceParams(k & 3);
        int32_t sums[4] = {0, 0, 0, 0};
        for (int g = 0; g < groups; ++g)
            processors_[g].ProcessFrame(sums);
        out[0] = sums[0];
        out[1] = sums[1];
        out[2] = sums[2];
        out[3] = sums[3];
        for (int k = 0; k < active; ++k)
            groupOfVoice(k).EndOfVoice(k & 3);
    }
}

void ProcessorAOSOA::laneSampleChanging(int32_t lane, const CurrentPCMData& pcm) noexcept {
    if (lane < 0 || uint64_t(lane) >= pcm.laneCount())
        return;
    for (int k = 0; k < kVoices; ++k) {
        Processor4& p = groupOfVoice(k);
        VoiceParameterSOA& b = p.block();
        const int e = k & 3;
        // Length 0 marks an entry that reads no lane data, such as one already cut.
        if (b.pcmPartId[e] != lane || b.pcmLength[e] == 0)
            continue;
        if (pcm.pointsIntoIncoming(uint64_t(lane), b.pcmSample[e]))
            p.CutSample(e);
        else
            p.FadeOut(e);
    }
}

} // namespace velmar::sorvik::plugin::cadrix::StereoDrumSynth
