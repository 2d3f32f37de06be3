// What the editor shows of the running instrument, published by the processor so that the
// main thread polls it without reading memory the render thread writes.
//
// The render thread stores the numbers at the end of every block (relaxed atomics, then
// `generation` with release); a reader loads `generation` (acquire) first and may compare
// it afterwards to see whether a block ended meanwhile. The step tables change only when
// the performance or one of its wave sequences changes: `stepsGeneration` counts those
// changes. The step waves themselves (`BrenikStepSample`) are shared sample vectors that
// the processor collects on the main thread; only the main thread reads them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmar::brenik {

struct BrenikEditorSnapshot {
    static constexpr int kOscillators = 4;
    static constexpr int kMaxSteps = 127;
    static constexpr int kMaxVoices = 64;
    static constexpr int kRhythmParameters = 6; // "RTM Pattern" .. "RTM Ratio"

    // Counts the blocks that published (0: nothing rendered yet). Each field is an atomic
    // of its own, so a reader never sees a torn value.
    std::atomic<uint32_t> generation{0};
    // Parameters 0..5 as getParameter gives them after the block.
    std::atomic<float> parameters[kRhythmParameters] = {};
    std::atomic<int> rhythmVariation{0};
    // 1, 2 or 4 oscillators of the widest active part, 0 when no part plays.
    std::atomic<int> validOscillators{0};

    // The wave sequences of part 0, one per oscillator.
    std::atomic<uint32_t> stepsGeneration{0};
    std::atomic<int> numSteps[kOscillators] = {};
    std::atomic<int> stepDuration[kOscillators][kMaxSteps] = {};

    // The current step of each sounding voice of part 0, per oscillator.
    std::atomic<int> voiceCount{0};
    std::atomic<int> currentStep[kOscillators][kMaxVoices] = {};
};

// The wave of one step: the sample vector (shared with the PCM reader's cache, so it stays
// valid while held), its length in samples and its sample rate. Empty when the step has
// no PCM wave or the block is not loaded.
struct BrenikStepSample {
    std::shared_ptr<const std::vector<int32_t>> samples;
    size_t length = 0;
    float rate = 0.0f;
};

} // namespace velmar::brenik
