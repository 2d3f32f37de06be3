/*
 * Turns the engine's step sequences into one drawable waveform object per oscillator slot.
 * generateRhythmWaveform() refills the same four objects in place, so a pointer handed out by
 * getRhythmWaveform() stays good across rebuilds, and isRhythmUpdated() reports whether another
 * rebuild is still needed. All three take mutex_, so a query through this class waits until a
 * running rebuild is over.
 */
#include "AUv3BrenikWaveformViewModel.h"

#include <cmath>

AUv3BrenikWaveformViewModel::AUv3BrenikWaveformViewModel(EngineSource engine) : engine_(std::move(engine)) {
    for (auto& waveform : waveforms_)
        waveform = std::make_shared<BrenikRhythmWaveform>();
}

void AUv3BrenikWaveformViewModel::generateRhythmWaveform() {
    std::lock_guard lock(mutex_);
    const auto engine = engine_ ? engine_() : nullptr;
    const int valid = engine ? engine->getNumOfValidOscs() : 0;
    for (int slot = 0; slot < kNumOscs; ++slot) {
        BrenikRhythmWaveform& waveform = *waveforms_[size_t(slot)];
        waveform.RefreshWaveform();
        waveform.SetOscillatorSlot(slot);
        if (!engine)
            continue;
        // One oscillator plays slot 0, two play slots 0 and 2.
        const bool used = valid == 1 ? slot == 0 : valid == 2 ? slot % 2 == 0 : true;
        if (!used) {
            waveform.SetRhythmLength(0);
            waveform.SetUpdated(true);
            continue;
        }
        unsigned rhythm = 0;
        bool complete = true;
        const int steps = engine->getNumSteps(slot);
        for (int step = 0; step < steps; ++step) {
            float rate = 0.0f;
            auto samples = engine->getStepSamplePtr(step, rate, slot);
            // A step without samples is still pushed, so step numbers and lengths stay right; it
            // only keeps the slot from counting as complete.
            complete = complete && samples && !samples->empty();
            waveform.PushStepInfo(step, rate, std::move(samples));
            const double duration = engine->getStepDuration(step, slot);
            // A duration of zero or less gives length 0, which also keeps a negative number out of
            // the unsigned conversion.
            const unsigned length =
                duration > 0 ? unsigned(std::floor(duration * BrenikRhythmWaveform::kDisplaySamplesPerDuration)) : 0u;
            waveform.PushStepLength(length);
            rhythm += length;
        }
        waveform.SetRhythmLength(rhythm);
        waveform.SetUpdated(complete);
    }
}

std::shared_ptr<BrenikRhythmWaveform> AUv3BrenikWaveformViewModel::getRhythmWaveform(int slot) const {
    std::lock_guard lock(mutex_);
    return slot >= 0 && slot < kNumOscs ? waveforms_[size_t(slot)] : nullptr;
}

bool AUv3BrenikWaveformViewModel::isRhythmUpdated() const {
    std::lock_guard lock(mutex_);
    for (const auto& waveform : waveforms_)
        if (!waveform->isUpdated())
            return false;
    return true;
}
