#include "effects/FastEffectAdapter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace velmar::pelk {

namespace {

int peakOf(short* const* channels, unsigned long frames) noexcept {
    int peak = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (unsigned long i = 0; i < frames; ++i) {
            const int a = std::abs(static_cast<int>(channels[ch][i]));
            peak = a > peak ? a : peak;
        }
    return peak;
}

// Values that are not a number are passed over.
float peakOf(float* const* channels, unsigned long frames) noexcept {
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (unsigned long i = 0; i < frames; ++i) {
            const float a = std::fabs(channels[ch][i]);
            peak = a > peak ? a : peak;
        }
    return peak;
}

template <class Sample> void copyThrough(Sample* const* inputs, Sample* const* outputs, unsigned long frames) {
    for (int ch = 0; ch < 2; ++ch)
        if (inputs[ch] != outputs[ch])
            std::memmove(outputs[ch], inputs[ch], frames * sizeof(Sample));
}

} // namespace

FastEffectAdapter::FastEffectAdapter(std::unique_ptr<BasicEffect> effect) : effect_(std::move(effect)) {
    Setup();
}

FastEffectAdapter::~FastEffectAdapter() = default;

void FastEffectAdapter::Reset() {
    effect_->Reset();
}

void FastEffectAdapter::Resume() {
    effect_->Resume();
}

void FastEffectAdapter::Suspend() {
    effect_->Suspend();
}

unsigned long FastEffectAdapter::GetParameterCount() const {
    return effect_->GetParameterCount();
}

void FastEffectAdapter::SetParameter(unsigned long index, float value) {
    BasicEffect::SetParameter(index, value);
    effect_->SetParameter(index, value);
}

bool FastEffectAdapter::IsFloatProcessor() const {
    return effect_->IsFloatProcessor();
}

void FastEffectAdapter::countDown_(unsigned long frames) noexcept {
    if (frames < countdown_) {
        countdown_ -= frames;
    } else {
        countdown_ = 0;
        idle_ = true;
    }
}

void FastEffectAdapter::ProcessReplacingInteger(short** inputs, short** outputs, unsigned long frames) noexcept {
    if (idle_) {
        // Measured on the copy, since inputs and outputs may be the same arrays.
        copyThrough(inputs, outputs, frames);
        if (peakOf(outputs, frames) == 0)
            return;
        idle_ = false;
        countdown_ = kHoldLength;
    }
    effect_->ProcessReplacingInteger(inputs, outputs, frames);
    if (peakOf(outputs, frames) > 0)
        countdown_ = kHoldLength;
    else
        countDown_(frames);
}

void FastEffectAdapter::ProcessReplacingFloat(float** inputs, float** outputs, unsigned long frames) noexcept {
    if (idle_) {
        copyThrough(inputs, outputs, frames);
        if (!(peakOf(outputs, frames) > kSilenceThreshold))
            return;
        idle_ = false;
        countdown_ = kHoldLength;
    }
    effect_->ProcessReplacingFloat(inputs, outputs, frames);
    if (kSilenceThreshold >= peakOf(outputs, frames))
        countDown_(frames);
    else
        countdown_ = kHoldLength;
}

} // namespace velmar::pelk
