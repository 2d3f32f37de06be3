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

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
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
    // The performance that plays, and the numbers the rhythm displays show: start step, loop
    // start, loop end (part 0, wave sequence 0) and step ratio.
    std::atomic<int> bank{0};
    std::atomic<int> program{0};
    static constexpr int kStart = 0, kLoopStart = 1, kLoopEnd = 2, kRatio = 3;
    std::atomic<int> sequence[4] = {};
    // 1, 2 or 4 oscillators of the widest active part, 0 when no part plays.
    std::atomic<int> validOscillators{0};

    // The wave sequences of part 0, one per oscillator.
    std::atomic<uint32_t> stepsGeneration{0};
    std::atomic<int> numSteps[kOscillators] = {};
    std::atomic<int> stepDuration[kOscillators][kMaxSteps] = {};

    // The current step of each sounding voice of part 0, per oscillator.
    std::atomic<int> voiceCount{0};
    std::atomic<int> currentStep[kOscillators][kMaxVoices] = {};

    // The playing performance's name, at most 15 characters. The render thread writes it
    // between two steps of nameGeneration (odd while it writes); a reader takes the words
    // again when the count moved meanwhile, so it never sees half of each of two names.
    void publishProgramName(const char* text) noexcept {
        uint64_t words[2] = {};
        std::memcpy(words, text, std::min(std::strlen(text), sizeof words - 1));
        nameGeneration.fetch_add(1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        name[0].store(words[0], std::memory_order_relaxed);
        name[1].store(words[1], std::memory_order_relaxed);
        nameGeneration.fetch_add(1, std::memory_order_release);
    }
    std::string programName() const {
        uint64_t words[2];
        for (;;) {
            const uint32_t before = nameGeneration.load(std::memory_order_acquire);
            words[0] = name[0].load(std::memory_order_relaxed);
            words[1] = name[1].load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if ((before & 1) == 0 && nameGeneration.load(std::memory_order_relaxed) == before)
                break;
        }
        char text[sizeof words + 1] = {};
        std::memcpy(text, words, sizeof words);
        return text;
    }

private:
    std::atomic<uint32_t> nameGeneration{0};
    std::atomic<uint64_t> name[2] = {};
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
