/*
 * Moves a lane from one drum sample to another through its entry in CurrentPCMData, which holds
 * the loaded mark, sample pointer and length. The new sample is read into the incoming buffer
 * while the entry stays on silence, and the entry is pointed at it only after the read has
 * returned frames. The load step's early exits count on the prepare step having silenced the lane
 * first, an order that ThroughBack keeps.
 */
#include "plugin/synth/vstxsynth/WaveChange.h"

#include <algorithm>

#include "plugin/synth/vstxsynth/CurrentPCMData.h"

namespace velmar::sorvik::plugin::cadrix {

WaveChangeStep::WaveChangeStep(CurrentPCMData* pcmData, Q53710DrumSorvikClassDomainData* classDomainData,
                               Q53710DrumDrumsample* drumsamples, int32_t laneCount)
    : pcmData_(pcmData), classDomainData_(classDomainData), drumsamples_(drumsamples), laneCount_(laneCount) {}

void PrepareWaveChange::setParameter(int32_t lane, int32_t&) {
    if (!hasLane_(lane))
        return;
    // The listener hears of the change before the entry is touched, while the lane still points at
    // its old sample.
    if (LaneSampleListener* listener = pcmData_->listener())
        listener->laneSampleChanging(lane);
    CurrentPCMData::LaneEntry& entry = pcmData_->entry(uint64_t(lane));
    entry.loaded = 0;
    entry.samplePointer = pcmData_->silentSample();
    entry.length = 0;
}

PCMLoadTask::PCMLoadTask(CurrentPCMData* pcmData, Q53710DrumSorvikClassDomainData* classDomainData,
                         Q53710DrumDrumsample* drumsamples, int32_t laneCount, uint64_t framesPerLane)
    : WaveChangeStep(pcmData, classDomainData, drumsamples, laneCount), framesPerLane_(framesPerLane) {}

void PCMLoadTask::setParameter(int32_t lane, int32_t& value) {
    // Fewer than two frames per lane would make the unsigned framesPerLane_ - 2 below wrap to a
    // huge count.
    if (!hasLane_(lane) || !drumsamples_ || !classDomainData_ || framesPerLane_ < 2)
        return;
    const Q53710DrumDrumsample::Retriver sample(*drumsamples_, value);
    if (!sample.valid)
        return;
    const unsigned long offsets[2] = {static_cast<unsigned long>(sample.leftStart),
                                     static_cast<unsigned long>(sample.rightStart)};
    const unsigned long lengths[2] = {sample.leftFrames(), sample.rightFrames()};
    // The left channel sets the length. With 1000 frames per lane, a sample of 1500 is cut to 998,
    // leaving room for the two zero frames.
    const unsigned long frames = std::min<unsigned long>(sample.leftFrames(), framesPerLane_ - 2);
    int16_t* buffer = pcmData_->incomingBuffer(uint64_t(lane));
    // Zeroes past the sample only as far as an earlier sample wrote (two frames at least):
    // beyond that the buffer is still zero.
    const unsigned long zeroTo =
        std::max<unsigned long>(frames + 2, pcmData_->incomingExtent(uint64_t(lane)));
    // If an earlier sample reached frame 800 and the new one has 300, the limit is 800, so the old
    // tail is cleared.
    const unsigned long read = classDomainData_->readWithInterleaving(
        buffer, offsets, lengths, 2, frames, std::min<unsigned long>(zeroTo, framesPerLane_));
    if (read == 0)
        return;
    // Recorded before the swap, while the incoming side still means the buffer just filled. The
    // local pointer is kept from before the swap for the same reason.
    pcmData_->setIncomingExtent(uint64_t(lane), read);
    pcmData_->swapBuffers(uint64_t(lane));
    CurrentPCMData::LaneEntry& entry = pcmData_->entry(uint64_t(lane));
    entry.samplePointer = buffer;
    entry.length = int64_t(read);
}

void PCMLoadAck::setParameter(int32_t lane, int32_t&) {
    // Set even when the load step returned early, so loaded with length 0 means a finished change
    // to silence.
    if (hasLane_(lane))
        pcmData_->entry(uint64_t(lane)).loaded = 1;
}

// The steps are borrowed, not owned, and must outlive this object.
ThroughBack::ThroughBack(PrepareWaveChange* prepare, PCMLoadTask* load, PCMLoadAck* ack)
    : prepare_(prepare), load_(load), ack_(ack) {}

void ThroughBack::setParameter(int32_t lane, int32_t& value) {
    if (prepare_)
        prepare_->setParameter(lane, value);
    // Without a load step the acknowledgement is skipped too, so a prepared lane stays at loaded
    // 0.
    if (!load_)
        return;
    load_->setParameter(lane, value);
    if (ack_)
        ack_->setParameter(lane, value);
}

int32_t ThroughBack::getNumParameter() { return load_ ? load_->getNumParameter() : 0; }

int32_t ThroughBack::getParameter(int32_t id) { return load_ ? load_->getParameter(id) : 0; }

std::string ThroughBack::getValueExpression(int32_t id, int32_t value) {
    return load_ ? load_->getValueExpression(id, value) : std::string();
}

const IParameter::ParameterDescription* ThroughBack::getParameterDescription(int32_t id) {
    return load_ ? load_->getParameterDescription(id) : nullptr;
}

int32_t ThroughBack::getIdFromName(const std::string& name) { return load_ ? load_->getIdFromName(name) : 0; }

} // namespace velmar::sorvik::plugin::cadrix
