/*
 * Plays a looping list of short messages against a sample clock that the caller drives. For each
 * step the caller reads getSampleForNextEvents(), renders that many samples, passes the count to
 * advanceClock() and calls collectStep(), which hands out the messages due and moves the loop on.
 * Clock and loop position know nothing of each other, so a skipped or doubled call shifts the
 * pattern against the audio. StartUpCheck() drives an instance of its own and keeps only the first
 * mismatch.
 */
#include "plugin/synth/vstxsynth/source/Q53710DrumEasySequencer.h"

#include <cmath>
#include <initializer_list>

namespace velmar::sorvik::plugin::cadrix {

Q53710DrumEasySequencer::Q53710DrumEasySequencer()
    : pattern_(std::make_unique<EasyPattern>()), clock_(std::make_unique<EasyClock>()) {}

Q53710DrumEasySequencer::~Q53710DrumEasySequencer() = default;

// Events pile up over repeated calls, while the length is replaced each time. Null events or a
// count of 0 still set the length.
void Q53710DrumEasySequencer::addEvents(const PatternEvent* events, int count, int length) {
    for (int i = 0; events && i < count; ++i)
        pattern_->events.push_back(events[i]);
    pattern_->length = length;
}

int Q53710DrumEasySequencer::getSampleForNextEvents() const noexcept {
    return int(std::ceil(clock_->samplesUntilNextStep));
}

// Rounding up renders a little too much, and the excess stays on the clock: 229.6875 - 230 +
// 229.6875 = 229.375. Dropping it would make the steps drift.
void Q53710DrumEasySequencer::advanceClock(int renderedSamples) noexcept {
    clock_->samplesUntilNextStep =
        clock_->samplesUntilNextStep - float(renderedSamples) + clock_->samplesPerStep;
}

void Q53710DrumEasySequencer::collectStep(std::vector<Message>& out) {
    out.clear();
    EasyPattern& p = *pattern_;
    const int32_t s = p.selector;
    // From selector 0, the first call reads steps[1] and writes the next step to steps[0], which
    // the second call reads.
    p.selector = 1 - s;
    const int32_t current = p.steps[1 - s];
    for (const PatternEvent& e : p.events)
        if (e.step == current)
            out.push_back({e.status, e.data1, e.data2});
    const int32_t next = current + 1;
    // With length 384, step 383 is followed by 0; a length of 0 or 1 stays on step 0.
    p.steps[s] = next >= p.length ? 0 : next;
}

bool Q53710DrumEasySequencer::StartUpCheck(std::FILE* report, int length) {
    Q53710DrumEasySequencer seq;
    EasyClock& clock = seq.clock();
    clock.sampleRate = 44100.0f;
    clock.tempo = 120.0f;
    clock.stepsPerBeat = 96;
    // The fields above do not update this one: 44100 * 60 / (120 * 96) = 229.6875.
    clock.samplesPerStep = 229.6875f;
    const PatternEvent events[] = {{0, 0x90, 0, 100},  {48, 0x80, 0, 100},  {96, 0x90, 0, 100},
                                   {96, 0x90, 1, 101}, {144, 0x80, 0, 100}, {144, 0x80, 1, 101}};
    seq.addEvents(events, 6, length);
    // The float just below 229.6875: the carried fraction must keep the steps in place.
    clock.samplesPerStep = 229.68748f;

    bool passed = true;
    auto expect = [&](int found, int expected, const char* expression, int line) {
        if (passed && found != expected) {
            if (report)
                std::fprintf(report, "[%s:%d] %s result: %d ( %d expected )\n", __FILE__, line, expression,
                             found, expected);
            passed = false;
        }
        return passed;
    };
    std::vector<Message> out;
    // Renders until the next step, moves the clock on and collects, until a step has messages.
    auto nextStep = [&] {
        out.clear();
        // The limit of 768 steps is two rounds of a 384-step loop; a silent pattern leaves out
        // empty and fails the size comparison.
        for (int step = 0; step < 2 * 384 && out.empty(); ++step) {
            seq.advanceClock(seq.getSampleForNextEvents());
            seq.collectStep(out);
        }
    };
    auto expectMessages = [&](std::initializer_list<Message> wanted, int line) {
        // The sizes must agree before out[i] is read, and names has room for two messages.
        if (!expect(int(out.size()), int(wanted.size()), "(int)events.size()", line))
            return;
        static const char* const names[2][3] = {{"events[0].status", "events[0].data1", "events[0].data2"},
                                                {"events[1].status", "events[1].data1", "events[1].data2"}};
        size_t i = 0;
        for (const Message& m : wanted) {
            expect(out[i].status, m.status, names[i][0], line);
            expect(out[i].data1, m.data1, names[i][1], line);
            expect(out[i].data2, m.data2, names[i][2], line);
            ++i;
        }
    };
    expect(seq.getSampleForNextEvents(), 0, "seq.getSampleForNextEvents()", __LINE__);
    if (passed) {
        clock.samplesUntilNextStep += clock.samplesPerStep;
        seq.collectStep(out);
        expectMessages({{0x90, 0, 100}}, __LINE__);
    }
    if (passed) {
        nextStep();
        expectMessages({{0x80, 0, 100}}, __LINE__);
    }
    if (passed) {
        nextStep();
        expectMessages({{0x90, 0, 100}, {0x90, 1, 101}}, __LINE__);
    }
    return passed;
}

} // namespace velmar::sorvik::plugin::cadrix
