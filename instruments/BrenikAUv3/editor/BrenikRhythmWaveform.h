#pragma once

// The step data of one oscillator slot's wave sequence as the waveform strip draws it: per
// step its number, its wave's samples and rate, and its length in display samples, with
// the rhythm length (their sum) and whether every step had its wave. The editor fills it on
// the main thread; the drawing queue reads it. One mutex guards everything; the samples
// are captured when the step is pushed, so drawing never asks the engine.

#include <mutex>
#include <vector>

#include "BrenikEditorEngine.h"

class BrenikRhythmWaveform {
public:
    using Samples = velmar::brenik::BrenikEditorEngine::Samples;

    // Display samples per unit of a step's duration.
    static constexpr double kDisplaySamplesPerDuration = 459.375;

    void RefreshWaveform();
    void PushStepInfo(int step, float sampleRate, Samples samples = nullptr);
    void PushStepLength(unsigned length);
    void SetRhythmLength(unsigned length);
    void SetUpdated(bool updated);
    void SetOscillatorSlot(int slot);

    // Out-of-range indexes read 0 (null for the samples).
    int numOfSteps() const;
    int getStepNumber(int i) const;
    unsigned getStepLength(int i) const;
    float getWaveSampleRate(int i) const;
    unsigned getRhythmLength() const;
    bool isUpdated() const;
    int oscillatorSlot() const;
    Samples getSampleData(int i) const;
    unsigned getSampleLength(int i) const;

private:
    mutable std::mutex mutex_;
    std::vector<int> steps_;
    std::vector<float> rates_;
    std::vector<Samples> samples_;
    std::vector<unsigned> lengths_;
    unsigned rhythmLength_ = 0;
    int slot_ = 0;
    bool updated_ = false;
};
