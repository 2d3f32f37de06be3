#include "plugin/synth/vstxsynth/CurrentPCMData.h"

namespace velmar::sorvik::plugin::cadrix {

CurrentPCMData::CurrentPCMData(uint64_t laneCount, uint64_t framesPerLane)
    : laneCount_(laneCount),
      framesPerLane_(framesPerLane),
      samplesPerLane_(2 * framesPerLane),
      totalSamples_(laneCount * 2 * framesPerLane),
      samples_(2 * totalSamples_, 0),
      entries_(laneCount),
      current_(laneCount, 0) {
    for (LaneEntry& e : entries_)
        e.samplePointer = silent_.data();
}

int16_t* CurrentPCMData::incomingBuffer(uint64_t lane) { return buffer_(lane, current_[lane] ^ 1u); }

const int16_t* CurrentPCMData::currentBuffer(uint64_t lane) const { return buffer_(lane, current_[lane]); }

bool CurrentPCMData::pointsIntoIncoming(uint64_t lane, const int16_t* pointer) const {
    const int16_t* begin = buffer_(lane, current_[lane] ^ 1u);
    return pointer >= begin && pointer < begin + samplesPerLane_;
}

} // namespace velmar::sorvik::plugin::cadrix
