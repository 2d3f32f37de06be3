/*
 * Lets a stereo effect be written for one sample format and still serve callers of the other.
 * IsFloatProcessor names the native format. The base version of the other process call converts
 * each chunk into a work area, calls the native one virtually and converts the result back. The
 * two base versions call each other, so a subclass must override the native one. Parameter values,
 * the active flag and the frame listener share the State object, and the parameter list stays
 * empty until Setup has run.
 */
#include "effects/BasicEffect.h"

#include <array>
#include <cassert>

namespace velmar::pelk {

namespace {

// Runs a stereo block through the processing of the other sample format, a chunk of
// the work area at a time: the input converted in, processed, the result converted back.
// `work` holds four channels of `chunk` frames: input left, input right, output left, right.
template <class Sample, class Work, class ToWork, class FromWork, class Process>
void processThroughWork(Sample** inputs, Sample** outputs, unsigned long frames, Work* work,
                        unsigned long chunk, ToWork toWork, FromWork fromWork, Process process) noexcept {
    Work* in[2] = {work, work + chunk};
    Work* out[2] = {work + 2 * chunk, work + 3 * chunk};
    for (unsigned long done = 0; done < frames;) {
        // The last chunk may be short: 600 frames run as 256, 256 and 88.
        const unsigned long n = frames - done < chunk ? frames - done : chunk;
        // Both inputs are copied before any output of the chunk is written, so a caller may pass
        // the same buffers as inputs and outputs.
        for (int ch = 0; ch < 2; ++ch)
            for (unsigned long i = 0; i < n; ++i)
                in[ch][i] = toWork(inputs[ch][done + i]);
        process(in, out, n);
        for (int ch = 0; ch < 2; ++ch)
            for (unsigned long i = 0; i < n; ++i)
                outputs[ch][done + i] = fromWork(out[ch][i]);
        done += n;
    }
}

} // namespace

struct BasicEffect::State {
    FrameEventSource* frameEventSource = nullptr;
    bool active = false;
    std::vector<float> parameters;
    // Four channels of 256 frames each: input left, input right, output left, output right.
    std::array<float, 4 * kChunkFrames> floatWork{};
    std::array<short, 4 * kChunkFrames> integerWork{};
};

BasicEffect::BasicEffect() : state_(std::make_unique<State>()) {}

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

// GetParameterCount and SetParameter are virtual, so this has to run from the subclass constructor
// or later; during the base constructor the count would be the base's 0. The list is sized first
// because the base SetParameter ignores indexes beyond it.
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
    // Written as a negated comparison because every ordered comparison with NaN is false, which
    // sends NaN here too. The result is never -32768, so the range stays symmetric.
    if (!(x >= -1.0f))
        return -32767;
    if (x > 1.0f)
        return 32767;
    // For example, 0.5 gives 16383.5 and is stored as 16383; -0.5 gives -16383.
    return static_cast<short>(x * 32767.0f);
}

void BasicEffect::ProcessReplacingFloat(float** inputs, float** outputs, unsigned long frames) noexcept {
    // Where asserts are enabled, this stops the endless mutual calls that would follow if the
    // native format had no override.
    assert(!IsFloatProcessor());
    processThroughWork(
        inputs, outputs, frames, state_->integerWork.data(), kChunkFrames, FloatToSample, SampleToFloat,
        [this](short** in, short** out, unsigned long n) { ProcessReplacingInteger(in, out, n); });
}

void BasicEffect::ProcessReplacingInteger(short** inputs, short** outputs, unsigned long frames) noexcept {
    assert(IsFloatProcessor());
    processThroughWork(
        inputs, outputs, frames, state_->floatWork.data(), kChunkFrames, SampleToFloat, FloatToSample,
        [this](float** in, float** out, unsigned long n) { ProcessReplacingFloat(in, out, n); });
}

} // namespace velmar::pelk
