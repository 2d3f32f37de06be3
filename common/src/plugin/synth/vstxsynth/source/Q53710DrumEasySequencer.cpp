#include "plugin/synth/vstxsynth/source/Q53710DrumEasySequencer.h"

#include <cmath>

namespace velmar::sorvik::plugin::cadrix {

Q53710DrumEasySequencer::Q53710DrumEasySequencer()
    : pattern_(std::make_unique<EasyPattern>()), clock_(std::make_unique<EasyClock>()) {}

Q53710DrumEasySequencer::~Q53710DrumEasySequencer() = default;

void Q53710DrumEasySequencer::addEvents(const PatternEvent* events, int count, int length) {
    for (int i = 0; events && i < count; ++i)
        pattern_->events.push_back(events[i]);
    pattern_->length = length;
}

int Q53710DrumEasySequencer::getSampleForNextEvents() const noexcept {
    return int(std::ceil(clock_->samplesUntilNextStep));
}

void Q53710DrumEasySequencer::advanceClock(int renderedSamples) noexcept {
    clock_->samplesUntilNextStep =
        clock_->samplesUntilNextStep - float(renderedSamples) + clock_->samplesPerStep;
}

void Q53710DrumEasySequencer::collectStep(std::vector<Message>& out) {
    out.clear();
    EasyPattern& p = *pattern_;
    const int32_t s = p.selector;
    p.selector = 1 - s;
    const int32_t current = p.steps[1 - s];
    for (const PatternEvent& e : p.events)
        if (e.step == current)
            out.push_back({e.status, e.data1, e.data2});
    const int32_t next = current + 1;
    p.steps[s] = next >= p.length ? 0 : next;
}

} // namespace velmar::sorvik::plugin::cadrix
