/*
 * Allocates both buffer sets as one zeroed block and picks between them by each lane's current_
 * bit, so a swap moves no samples.
 */
#include "plugin/synth/vstxsynth/CurrentPCMData.h"

#include <new>

namespace velmar::sorvik::plugin::cadrix {

CurrentPCMData::CurrentPCMData(uint64_t laneCount, uint64_t framesPerLane)
    : laneCount_(laneCount), framesPerLane_(framesPerLane), samplesPerLane_(2 * framesPerLane),
      totalSamples_(laneCount * 2 * framesPerLane),
      samples_(static_cast<int16_t*>(std::calloc(2 * totalSamples_ + 1, sizeof(int16_t)))),
      entries_(laneCount), current_(laneCount, 0), extent_(2 * laneCount, 0) {
    // The extra element in the calloc keeps the request above zero when there are no lanes, so a
    // null here is a failed allocation.
    if (!samples_)
        throw std::bad_alloc();
    for (LaneEntry& e : entries_)
        e.samplePointer = silent_.data();
}

int16_t* CurrentPCMData::incomingBuffer(uint64_t lane) { return buffer_(lane, current_[lane] ^ 1u); }

const int16_t* CurrentPCMData::currentBuffer(uint64_t lane) const { return buffer_(lane, current_[lane]); }

// The silent sample lies outside the block, so an unloaded lane answers false.
bool CurrentPCMData::pointsIntoIncoming(uint64_t lane, const int16_t* pointer) const {
    const int16_t* begin = buffer_(lane, current_[lane] ^ 1u);
    return pointer >= begin && pointer < begin + samplesPerLane_;
}

} // namespace velmar::sorvik::plugin::cadrix
