#pragma once

// A minimal step sequencer for MIDI patterns: a looping list of three-byte messages placed
// on steps and a sample clock that says how many samples remain until the next step. The
// step position is double-buffered, so a reader on another thread always finds a whole step
// in the slot the selector does not name. Nothing here reads the time: the caller renders
// getSampleForNextEvents() samples, advances the clock and collects the step.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace velmar::sorvik::plugin::cadrix {

class Q53710DrumEasySequencer {
public:
    struct PatternEvent {
        int32_t step = 0;
        uint8_t status = 0, data1 = 0, data2 = 0, spare = 0;
    };
    static_assert(sizeof(PatternEvent) == 8, "a pattern event is eight bytes");

    struct Message {
        uint8_t status = 0, data1 = 0, data2 = 0;
    };

    struct EasyPattern {
        int32_t selector = 0;
        int32_t steps[2] = {0, 0};
        std::vector<PatternEvent> events;
        int32_t length = 0;
    };

    struct EasyClock {
        float sampleRate = 44100.0f;
        float tempo = 120.0f;
        float samplesUntilNextStep = 0.0f;
        int32_t stepsPerBeat = 96;
        float samplesPerStep = 0.0f;
    };

    Q53710DrumEasySequencer();
    virtual ~Q53710DrumEasySequencer();

    // Appends the events in order and sets the loop length.
    void addEvents(const PatternEvent* events, int count, int length);
    // Whole samples to render before the next step: the samples until it, rounded up.
    int getSampleForNextEvents() const noexcept;
    // Takes the rendered samples off the clock and adds one step's worth.
    void advanceClock(int renderedSamples) noexcept;
    // The messages of the current step, in the order added; moves on to the next step.
    void collectStep(std::vector<Message>& out);

    // The check each extension that carries the sequencer runs once when its code is
    // loaded: the start-up pattern (loop length `length`, 384 at load) at 44,100 Hz,
    // 120 BPM and 96 steps a beat, played for four steps that have messages. True when
    // every step gives what it should; otherwise the first mismatch is written to `report`
    // as "[file:line] expression result: found ( expected expected )".
    static bool StartUpCheck(std::FILE* report, int length = 384);

    EasyPattern& pattern() noexcept { return *pattern_; }
    EasyClock& clock() noexcept { return *clock_; }

private:
    std::unique_ptr<EasyPattern> pattern_;
    std::unique_ptr<EasyClock> clock_;
};

} // namespace velmar::sorvik::plugin::cadrix
