#pragma once

// The rhythm waveform data of the four oscillator slots of part 0, built from the
// processor's wave-sequence steps: with one valid oscillator only slot 0 has steps, with
// two slots 0 and 2; the others stay empty and count as updated. A slot is updated once
// every one of its steps had its wave's samples. Main thread; the drawing queue reads the
// slots through their own mutexes.

#include <array>
#include <functional>
#include <memory>
#include <mutex>

#include "BrenikEditorEngine.h"
#include "BrenikRhythmWaveform.h"

class AUv3BrenikWaveformViewModel {
public:
    static constexpr int kNumOscs = 4;
    // Finds the processor's editor view each time data are built (null without one).
    using EngineSource = std::function<std::shared_ptr<velmar::brenik::BrenikEditorEngine>()>;

    explicit AUv3BrenikWaveformViewModel(EngineSource engine);

    void generateRhythmWaveform();
    // Null outside slots 0-3.
    std::shared_ptr<BrenikRhythmWaveform> getRhythmWaveform(int slot) const;
    bool isRhythmUpdated() const;

private:
    EngineSource engine_;
    std::array<std::shared_ptr<BrenikRhythmWaveform>, kNumOscs> waveforms_;
    mutable std::mutex mutex_;
};
