/*
 * Stores a wave sequence step by step and hands it out by index, with each access under the mutex.
 * A fill starts with RefreshWaveform(), then pushes step data and lengths and sets the total and
 * the updated flag. The lock covers one call, not a series of them.
 */
#include "BrenikRhythmWaveform.h"

namespace {

// Returns a copy, so the caller keeps no reference into a vector after the lock is released.
// Negative indexes are tested before the cast to size_t.
template <class T> T at(const std::vector<T>& v, int i) {
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : T{};
}

} // namespace

// Keeps slot_, which is set separately from the step data.
void BrenikRhythmWaveform::RefreshWaveform() {
    std::lock_guard lock(mutex_);
    steps_.clear();
    rates_.clear();
    samples_.clear();
    lengths_.clear();
    rhythmLength_ = 0;
    updated_ = false;
}

// The three vectors grow together, so one index means the same step in each; lengths_ is filled by
// its own call.
void BrenikRhythmWaveform::PushStepInfo(int step, float sampleRate, Samples samples) {
    std::lock_guard lock(mutex_);
    steps_.push_back(step);
    rates_.push_back(sampleRate);
    samples_.push_back(std::move(samples));
}

void BrenikRhythmWaveform::PushStepLength(unsigned length) {
    std::lock_guard lock(mutex_);
    lengths_.push_back(length);
}

void BrenikRhythmWaveform::SetRhythmLength(unsigned length) {
    std::lock_guard lock(mutex_);
    rhythmLength_ = length;
}

void BrenikRhythmWaveform::SetUpdated(bool updated) {
    std::lock_guard lock(mutex_);
    updated_ = updated;
}

void BrenikRhythmWaveform::SetOscillatorSlot(int slot) {
    std::lock_guard lock(mutex_);
    slot_ = slot;
}

int BrenikRhythmWaveform::numOfSteps() const {
    std::lock_guard lock(mutex_);
    return int(steps_.size());
}

int BrenikRhythmWaveform::getStepNumber(int i) const {
    std::lock_guard lock(mutex_);
    return at(steps_, i);
}

unsigned BrenikRhythmWaveform::getStepLength(int i) const {
    std::lock_guard lock(mutex_);
    return at(lengths_, i);
}

float BrenikRhythmWaveform::getWaveSampleRate(int i) const {
    std::lock_guard lock(mutex_);
    return at(rates_, i);
}

unsigned BrenikRhythmWaveform::getRhythmLength() const {
    std::lock_guard lock(mutex_);
    return rhythmLength_;
}

bool BrenikRhythmWaveform::isUpdated() const {
    std::lock_guard lock(mutex_);
    return updated_;
}

int BrenikRhythmWaveform::oscillatorSlot() const {
    std::lock_guard lock(mutex_);
    return slot_;
}

BrenikRhythmWaveform::Samples BrenikRhythmWaveform::getSampleData(int i) const {
    std::lock_guard lock(mutex_);
    return at(samples_, i);
}

unsigned BrenikRhythmWaveform::getSampleLength(int i) const {
    // Takes no lock here: getSampleData() locks the mutex itself, and std::mutex must not be
    // locked twice by one thread.
    const Samples samples = getSampleData(i);
    return samples ? unsigned(samples->size()) : 0u;
}
