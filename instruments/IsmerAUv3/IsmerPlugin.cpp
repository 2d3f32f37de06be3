/*
 * Adapts the integer drum engine to a float host. Parameter numbers are routed to a voice, the
 * effect slot or the kit levels, with normalised values converted by each parameter's step count.
 * process2 takes events and parameter changes first, then has the engine render 16-bit audio in
 * pieces, converts it to float and passes it through the gate and the kit gain. The listener is
 * told when values may have changed.
 */
#include "IsmerPlugin.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "plugin/CParameter.h"

namespace velmar::sorvik::plugin::ismer {



// The engine gets a plain pointer to the store, which store_ owns. The buffers hold kMaxFrames
// samples each, which is why process2 never asks for more at once.
IsmerPlugin::IsmerPlugin()
    : engine_(std::make_unique<iVORTANER>(44100.0f)), store_(std::make_unique<IsmerProgramDataProvider>()) {
    engine_->attachProgramStore(store_.get());
    for (auto& channel : output_)
        channel.assign(iVORTANER::kMaxFrames, 0);
}

IsmerPlugin::~IsmerPlugin() = default;

// Voice parameters lie voice by voice, 22 apiece: 47 is voice 2, index 3.
std::pair<int, int> IsmerPlugin::voiceIndex_(int number) noexcept {
    if (number < 0 || number >= kFirstEffectParameter)
        number = 0;
    return {number / kVoiceParameterCount, number % kVoiceParameterCount};
}

// A range counts both its ends, so 0..127 has 128 steps. setParameter and getParameter must use
// the same count for a value to survive the round trip.
int IsmerPlugin::steps_(int number) {
    if (isKitLevel_(number))
        return 128;
    if (number >= kFirstEffectParameter && number < kEngineParameters) {
        const auto* d = engine_->getFxParameterDescription(0, number - kFirstEffectParameter);
        return d->maximum - d->minimum + 1;
    }
    const auto [voice, index] = voiceIndex_(number);
    const auto* d = engine_->getParameterDescription(voice, index);
    return d->maximum - d->minimum + 1;
}

int IsmerPlugin::stored_(int number) {
    if (isKitLevel_(number))
        return volume_.levels[size_t(number - kVolumeParameter)];
    if (number >= kFirstEffectParameter && number < kEngineParameters)
        return engine_->getFxParameter(0, number - kFirstEffectParameter);
    const auto [voice, index] = voiceIndex_(number);
    return engine_->getParameter(voice, index);
}

void IsmerPlugin::setParameter(int number, float value) {
    const int v = CParameter::QuantizeToInt(value, steps_(number), 0);
    // Kit levels are tested first, since voiceIndex_ would turn 92 and 93 into voice parameter 0.
    if (isKitLevel_(number)) {
        volume_.set(number - kVolumeParameter, v);
        return;
    }
    if (number >= kFirstEffectParameter && number < kEngineParameters) {
        engine_->setFxParameter(0, number - kFirstEffectParameter, v);
        return;
    }
    const auto [voice, index] = voiceIndex_(number);
    engine_->setParameter(voice, index, v);
}

float IsmerPlugin::getParameter(int number) {
    return CParameter::RegulateFromInt(stored_(number), steps_(number), 0);
}

bool IsmerPlugin::getParameterDescription(int number, velmar::pelk::ParameterDescription* description) {
    if (!description)
        return false;
    const IsmerParameterDescription* d = nullptr;
    // Static, because d may point here after the branch that chose it.
    static constexpr IsmerParameterDescription kKitLevels[2] = {{"Volume", 0, 127}, {"Expression", 0, 127}};
    if (isKitLevel_(number)) {
        d = &kKitLevels[number - kVolumeParameter];
    } else if (number >= kFirstEffectParameter && number < kEngineParameters) {
        d = engine_->getFxParameterDescription(0, number - kFirstEffectParameter);
    } else {
        const auto [voice, index] = voiceIndex_(number);
        d = engine_->getParameterDescription(voice, index);
    }
    *description = {};
    // At most 15 characters are copied, and a null name becomes an empty one.
    std::snprintf(description->name, sizeof description->name, "%.15s", d->name ? d->name : "");
    description->minimum = float(d->minimum);
    description->maximum = float(d->maximum);
    // The normalised size of a single step, not the number of steps.
    description->steps = CParameter::RegulateFromInt(1, d->maximum - d->minimum + 1, 0);
    return true;
}

std::string IsmerPlugin::getParameterDisplay(int number) {
    if (isKitLevel_(number))
        return std::to_string(stored_(number));
    if (number >= kFirstEffectParameter && number < kEngineParameters)
        return engine_->getFxParameterValueExpression(0, number - kFirstEffectParameter, stored_(number));
    const auto [voice, index] = voiceIndex_(number);
    return engine_->getParameterValueExpression(voice, index, engine_->getParameter(voice, index));
}

void IsmerPlugin::getChunk(void** data, unsigned long& size) {
    size = engine_->getChunk(data);
}

void IsmerPlugin::setChunk(void* data, unsigned long size) {
    // The host gets no result back, so this message is the only sign that a chunk was refused.
    if (!engine_->setChunk(data, size))
        std::fprintf(stderr, "Ismer: a state chunk of %lu bytes is not one of the two layouts; kept the state\n",
                     size);
}

// Volume 64 with expression 127 gives a target of about 0.254, so from gain 1 each frame moves by
// about -0.0117. A change during a glide starts a new 64-frame one from the gain reached so far.
void IsmerPlugin::KitVolume::set(int which, int value) noexcept {
    levels[size_t(which)] = value;
    const float v = float(levels[0]) / 127.0f, e = float(levels[1]) / 127.0f;
    target = v * v * e * e;
    step = (target - gain) / float(kGlideFrames);
    glideLeft = target == gain ? 0 : kGlideFrames;
}

void IsmerPlugin::KitVolume::apply(float* left, float* right, int frames) noexcept {
    int i = 0;
    for (; i < frames && glideLeft > 0; ++i) {
        // The last frame takes the target itself, not a sum of rounded steps, so the comparisons
        // of gain with target and with 1 can be exact.
        gain = --glideLeft == 0 ? target : gain + step;
        left[i] *= gain;
        right[i] *= gain;
    }
    if (gain == 1.0f)
        return;
    for (; i < frames; ++i) {
        left[i] *= gain;
        right[i] *= gain;
    }
}

void IsmerPlugin::process2(velmar::pelk::ProcessDataStructure<float>& data) {
    // Returning here leaves the block's events and parameter changes untouched.
    if (!data.outputs || !data.outputs[0] || !data.outputs[1])
        return;
    const uint32_t frames = data.frames;
    // A block longer than the engine's buffers is rendered in pieces, each taking its own notes.
    if (frames <= iVORTANER::kMaxFrames) {
        processEvents(data.midiInEvents);
    } else if (data.midiInEvents) {
        // Only the effect gets the whole list here; the engine's triggers follow piece by piece in
        // the loop, so a note lands in the piece that holds its time.
        engine_->effect().processEvents(data.midiInEvents);
    }
    bool changed = false;
    // All changes are applied before rendering, so they hold from the first frame of the block,
    // and the listener hears of them once.
    if (data.parameterChanges) {
        velmar::pelk::ValueChange<float> change;
        while (data.parameterChanges->pop(change)) {
            setParameter(change.index, change.value);
            changed = true;
        }
    }
    if (changed && listener_)
        listener_->parametersUpdated();
    int16_t* pair[2] = {output_[0].data(), output_[1].data()};
    for (uint32_t start = 0; start < frames;) {
        const uint32_t n = std::min(frames - start, iVORTANER::kMaxFrames);
        if (frames > iVORTANER::kMaxFrames && data.midiInEvents)
            engine_->addTriggers(*data.midiInEvents, start, start + n);
        engine_->processAudio(pair, n);
        for (uint32_t i = 0; i < n; ++i) {
            // The factor is 1 / 32767: 32767 becomes 1.0 and -32768 falls just below -1.0.
            data.outputs[0][start + i] = float(output_[0][i]) * 3.051851e-5f;
            data.outputs[1][start + i] = float(output_[1][i]) * 3.051851e-5f;
        }
        float* channels[2] = {data.outputs[0] + start, data.outputs[1] + start};
        // The gate works in place and ahead of the kit gain, so what it sees does not depend on
        // volume or expression.
        gate_.Process(channels, channels, int(n));
        volume_.apply(channels[0], channels[1], int(n));
        start += n;
    }
    if (firstBlock_) {
        // Cleared even without a listener, so one attached later does not get this first notice.
        firstBlock_ = false;
        if (listener_)
            listener_->parametersUpdated();
    }
}

} // namespace velmar::sorvik::plugin::ismer
