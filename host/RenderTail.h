// Where a render ends: the frames of its events, then a tail of a fixed length or one that
// lasts until the output has stayed below kSilenceDecibels for kSilenceSeconds (at most
// kLongestTailSeconds). `render` and the frameworks' renders end by this one rule.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "host/MidiFile.h"

namespace host {

// a + b, held at the ends of int64_t instead of overflowing.
inline int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

class RenderTail {
public:
    // A tail of this many seconds (any negative number) lasts until the output falls silent.
    static constexpr double kUntilSilent = -1.0;
    static constexpr double kSilenceDecibels = -100.0;
    static constexpr double kSilenceSeconds = 0.5;
    static constexpr double kLongestTailSeconds = 30.0;

    // Frames up to the file's last event or track end, whichever is later.
    static int64_t eventsEnd(const MidiFile& midi, double sampleRate);

    // `eventsEnd` frames of events, then the tail; `limit` caps a tail until silence.
    RenderTail(int64_t eventsEnd, double sampleRate, double tailSeconds, int64_t limit = INT64_MAX);

    bool untilSilent() const { return untilSilent_; }
    // Frames to render at most: the events and the whole tail.
    int64_t totalFrames() const { return total_; }

    // How many of the block's frames starting at `position` the render keeps: all of them,
    // or, once the silence after the events has lasted long enough, those up to that frame
    // (and finished() is true from then on). The cut falls on the same frame whatever the
    // block size.
    uint32_t keep(int64_t position, std::span<const float* const> channels, uint32_t frames);
    bool finished() const { return finished_; }

private:
    int64_t eventsEnd_ = 0;
    int64_t total_ = 0;
    bool untilSilent_ = false;
    float silence_ = 0.0f;
    int64_t silentFramesToEnd_ = 1;
    int64_t silentFrames_ = 0;
    bool finished_ = false;
};

} // namespace host
