/*
 * Connects the PCM buffers with the voice processor. Starting voices read their lane's sample and
 * length here, and a notice that a lane's sample is changing travels from pcmData through this
 * object, its listener, to the processor.
 */
#include "plugin/synth/vstxsynth/Q53710DrumSorvikDomainData.h"

#include "plugin/synth/vstxsynth/StereoDrumSynthProcessorAOSOA.h"

namespace velmar::sorvik::plugin::cadrix {

// The silence given for a lane number out of range, together with a length of 0.
const int16_t StereoDrumSynth::VoiceParameterSOA::dummySample_[4] = {0, 0, 0, 0};

Q53710DrumSorvikDomainData::Q53710DrumSorvikDomainData(Q53710DrumSorvikClassDomainData* classDomainData,
                                                       int32_t laneCount, uint64_t framesPerLane)
    : Q53710DrumPCMDomainData(classDomainData, laneCount, framesPerLane) {
    pcmData.setListener(this);
}

Q53710DrumSorvikDomainData::~Q53710DrumSorvikDomainData() {
    // The processor and the listener base are destroyed before pcmData, so the link is cut first
    // and no late notice can reach them.
    pcmData.setListener(nullptr);
}

void Q53710DrumSorvikDomainData::setProcessor(std::unique_ptr<StereoDrumSynth::ProcessorAOSOA> processor) {
    processor_ = std::move(processor);
}

const int16_t* Q53710DrumSorvikDomainData::laneSample(int32_t lane) const noexcept {
    if (lane < 0 || lane >= pcmLaneCount())
        return StereoDrumSynth::VoiceParameterSOA::dummySample_;
    return pcmData.entry(uint64_t(lane)).samplePointer;
}

int64_t Q53710DrumSorvikDomainData::laneLength(int32_t lane) const noexcept {
    if (lane < 0 || lane >= pcmLaneCount())
        return 0;
    return pcmData.entry(uint64_t(lane)).length;
}

float Q53710DrumSorvikDomainData::drumSampleRate(int32_t wave) const noexcept {
    Q53710DrumDrumsample* tables = drumsamples();
    if (tables == nullptr)
        return 44100.0f;
    // Names fit the string's own storage: the lookup allocates nothing.
    const Q53710DrumDrumsample::Retriver found(*tables, wave);
    // A table's rate of 0 or less would stop the voice's pitch and envelope arithmetic.
    return found.sampleRate > 0 ? float(found.sampleRate) : 44100.0f;
}

void Q53710DrumSorvikDomainData::laneSampleChanging(int32_t lane) {
    // There is no processor yet while the kit's constructor loads the lanes' first samples, so
    // those notices end here.
    if (processor_)
        processor_->laneSampleChanging(lane, pcmData);
}

} // namespace velmar::sorvik::plugin::cadrix
