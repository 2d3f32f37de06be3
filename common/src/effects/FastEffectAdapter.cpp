#include "effects/FastEffectAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace velmar::pelk {

namespace {

bool sounds(short x) noexcept {
    return x != 0;
}

// Values that are not a number are passed over.
bool sounds(float x) noexcept {
    return std::fabs(x) > FastEffectAdapter::kSilenceThreshold;
}

template <class Sample> bool frameSounds(Sample* const* channels, unsigned long i) noexcept {
    return sounds(channels[0][i]) || sounds(channels[1][i]);
}

template <class Sample>
void copyThrough(Sample* const* inputs, Sample* const* outputs, unsigned long from, unsigned long frames) {
    for (int ch = 0; ch < 2; ++ch)
        if (inputs[ch] != outputs[ch])
            std::memmove(outputs[ch] + from, inputs[ch] + from, frames * sizeof(Sample));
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

// Wakes on the first sounding input frame and goes idle on the frame that ends the
// hold: the effect runs in pieces no longer than the hold left, so both land on
// the same frames whatever the lengths of the calls.
template <class Sample, class Process>
void FastEffectAdapter::processGated_(Sample** inputs, Sample** outputs, unsigned long frames,
                                      Process process) noexcept {
    unsigned long done = 0;
    while (done < frames) {
        if (idle_) {
            // Measured on the input before the copy, since inputs and outputs may be the same arrays.
            unsigned long first = done;
            while (first < frames && !frameSounds(inputs, first))
                ++first;
            copyThrough(inputs, outputs, done, first - done);
            done = first;
            if (done == frames)
                return;
            idle_ = false;
            countdown_ = kHoldLength;
        }
        const unsigned long n = std::min(frames - done, countdown_);
        Sample* in[2] = {inputs[0] + done, inputs[1] + done};
        Sample* out[2] = {outputs[0] + done, outputs[1] + done};
        process(in, out, n);
        unsigned long silent = 0;
        while (silent < n && !frameSounds(out, n - 1 - silent))
            ++silent;
        countdown_ = silent == n ? countdown_ - n : kHoldLength - silent;
        if (countdown_ == 0)
            idle_ = true;
        done += n;
    }
}

void FastEffectAdapter::ProcessReplacingInteger(short** inputs, short** outputs, unsigned long frames) noexcept {
    processGated_(inputs, outputs, frames, [this](short** in, short** out, unsigned long n) {
        effect_->ProcessReplacingInteger(in, out, n);
    });
}

void FastEffectAdapter::ProcessReplacingFloat(float** inputs, float** outputs, unsigned long frames) noexcept {
    processGated_(inputs, outputs, frames, [this](float** in, float** out, unsigned long n) {
        effect_->ProcessReplacingFloat(in, out, n);
    });
}

} // namespace velmar::pelk
