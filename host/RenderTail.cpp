/*
 * Works out the longest a render may run, then, block by block, ends an until-silence tail once
 * enough quiet frames have followed one another. The count of quiet frames carries over between
 * keep() calls, so blocks must arrive in order and without gaps.
 */
#include "host/RenderTail.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

int64_t RenderTail::eventsEnd(const MidiFile& midi, double sampleRate) {
    int64_t end = MidiFile::frameAt(midi.duration(), sampleRate);
    if (midi.eventCount() > 0)
        end = std::max(end, saturatingAdd(MidiFile::frameAt(midi.lastEventSeconds(), sampleRate), 1));
    return end;
}

RenderTail::RenderTail(int64_t eventsEnd, double sampleRate, double tailSeconds, int64_t limit)
    : eventsEnd_(eventsEnd), untilSilent_(tailSeconds < 0.0),
      silence_(float(std::pow(10.0, kSilenceDecibels / 20.0))),
      silentFramesToEnd_(std::max<int64_t>(1, std::llround(kSilenceSeconds * sampleRate))) {
    total_ = saturatingAdd(eventsEnd,
                           MidiFile::frameAt(untilSilent_ ? kLongestTailSeconds : tailSeconds, sampleRate));
    // The limit shortens the tail but not the events: with 1000 event frames and a limit of 800,
    // the total stays 1000.
    if (untilSilent_)
        total_ = std::min(total_, std::max(eventsEnd, limit));
}

uint32_t RenderTail::keep(int64_t position, std::span<const float* const> channels, uint32_t frames) {
    if (finished_)
        return 0;
    for (uint32_t i = 0; untilSilent_ && i < frames; ++i) {
        float peak = 0.0f;
        for (const float* channel : channels)
            peak = std::max(peak, std::fabs(channel[i]));
        // One loud channel is enough to restart the count.
        if (position + i < eventsEnd_ || !(peak < silence_)) {
            silentFrames_ = 0;
        } else if (++silentFrames_ >= silentFramesToEnd_) {
            finished_ = true;
            return i + 1;
        }
    }
    return frames;
}

} // namespace host
