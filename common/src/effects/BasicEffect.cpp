#include "effects/BasicEffect.h"

#include <array>
#include <cassert>

namespace velmar::pelk {

struct BasicEffect::State {
    BasicEffect* _parent = nullptr;
    FrameEventSource* frameEventSource = nullptr;
    bool active = false;
    std::vector<float> parameters;
    // Four channels of 256 frames each: input left, input right, output left, output right.
    std::array<float, 4 * kChunkFrames> floatWork{};
    std::array<short, 4 * kChunkFrames> integerWork{};
};

BasicEffect::BasicEffect() : state_(std::make_unique<State>()) {
    state_->_parent = this;
}

BasicEffect::~BasicEffect() = default;

float BasicEffect::GetSampleRate() const {
    return kSampleRate;
}

bool BasicEffect::SetSampleRate(float rate) {
    return rate == kSampleRate;
}

void BasicEffect::Reset() {}

void BasicEffect::Resume() {
    state_->active = true;
}

void BasicEffect::Suspend() {
    state_->active = false;
}

bool BasicEffect::IsActive() const {
    return state_->active;
}

unsigned long BasicEffect::GetParameterCount() const {
    return 0;
}

float BasicEffect::GetParameter(unsigned long index) const {
    return index < state_->parameters.size() ? state_->parameters[index] : 0.0f;
}

void BasicEffect::SetParameter(unsigned long index, float value) {
    if (index < state_->parameters.size())
        state_->parameters[index] = value;
}

bool BasicEffect::IsFloatProcessor() const {
    return true;
}

void BasicEffect::Setup() {
    const unsigned long count = GetParameterCount();
    state_->parameters.assign(count, 0.0f);
    for (unsigned long i = 0; i < count; ++i)
        SetParameter(i, 0.0f);
}

void BasicEffect::ProcessFrameEvent() noexcept {
    if (state_->frameEventSource != nullptr)
        state_->frameEventSource->onFrame();
}

void BasicEffect::SetFrameEventSource(FrameEventSource* source) noexcept {
    state_->frameEventSource = source;
}

short BasicEffect::FloatToSample(float x) noexcept {
    if (!(x >= -1.0f))
        return -32767;
    if (x > 1.0f)
        return 32767;
    return static_cast<short>(x * 32767.0f);
}

void BasicEffect::ProcessReplacingFloat(float** inputs, float** outputs, unsigned long frames) noexcept {
    assert(!IsFloatProcessor());
    short* work = state_->integerWork.data();
    short* in[2] = {work, work + kChunkFrames};
    short* out[2] = {work + 2 * kChunkFrames, work + 3 * kChunkFrames};
    for (unsigned long done = 0; done < frames;) {
        const unsigned long n = frames - done < kChunkFrames ? frames - done : kChunkFrames;
        for (int ch = 0; ch < 2; ++ch)
            for (unsigned long i = 0; i < n; ++i)
                in[ch][i] = FloatToSample(inputs[ch][done + i]);
        ProcessReplacingInteger(in, out, n);
        for (int ch = 0; ch < 2; ++ch)
            for (unsigned long i = 0; i < n; ++i)
                outputs[ch][done + i] = SampleToFloat(out[ch][i]);
        done += n;
    }
}

void BasicEffect::ProcessReplacingInteger(short** inputs, short** outputs, unsigned long frames) noexcept {
    assert(IsFloatProcessor());
    float* work = state_->floatWork.data();
    float* in[2] = {work, work + kChunkFrames};
    float* out[2] = {work + 2 * kChunkFrames, work + 3 * kChunkFrames};
    for (unsigned long done = 0; done < frames;) {
        const unsigned long n = frames - done < kChunkFrames ? frames - done : kChunkFrames;
        for (int ch = 0; ch < 2; ++ch)
            for (unsigned long i = 0; i < n; ++i)
                in[ch][i] = SampleToFloat(inputs[ch][done + i]);
        ProcessReplacingFloat(in, out, n);
        for (int ch = 0; ch < 2; ++ch)
            for (unsigned long i = 0; i < n; ++i)
                outputs[ch][done + i] = FloatToSample(out[ch][i]);
        done += n;
    }
}

} // namespace velmar::pelk
