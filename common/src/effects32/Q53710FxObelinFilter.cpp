/*
 * Runs one filter core over a stereo block with two parameters, in a mode chosen at construction.
 * SetParameter only stores a clamped value; Process picks it up at its next 64-frame step, where
 * UpdateCoef looks up the tables and starts the ramps. Both channels read the same coefficients
 * but keep their own states.
 */
#include "effects32/Q53710FxObelinFilter.h"

#include "effects32/Q53710FxTables.h"

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;

constexpr ParameterDescription kDescriptions[] = {
    {"Fc", 0, 127, 64},
    {"Reso", 0, 127, 64},
};
constexpr const char* kNames[] = {"LPF", "HPF", "BPF"};

} // namespace

Q53710FxObelinFilter::Q53710FxObelinFilter(EFilterMode mode) : mode_(mode) {}

int32_t Q53710FxObelinFilter::getNumParameter() {
    return 2;
}

int32_t Q53710FxObelinFilter::getParameter(int32_t id) {
    return parameters_.get(id);
}

const ParameterDescription* Q53710FxObelinFilter::getParameterDescription(int32_t id) {
    return describe_(kDescriptions, 2, id);
}

const char* Q53710FxObelinFilter::getName() {
    return kNames[T::clamp(mode_, 0, 2)];
}

uint64_t Q53710FxObelinFilter::getMemorySize() {
    return 0;
}

int32_t Q53710FxObelinFilter::SetParameter(int32_t id, int32_t value) {
    // 0 is also a valid stored value, so the result alone does not tell a rejected id from an
    // accepted one.
    if (id < 1 || id > 2)
        return 0;
    const int32_t v = T::clamp(value, 0, 127);
    parameters_.set(id, v);
    return v;
}

void Q53710FxObelinFilter::UpdateTimeConstants(bool) {}

void Q53710FxObelinFilter::UpdateCoef() noexcept {
    if (parameters_.takeChange()) {
        // Fc 0..127 maps to entries 23..150; the clamp in SetParameter keeps both indexes inside
        // their tables.
        cutoff_ = Q53710FxObelinCore::cutoffTable_[static_cast<size_t>(parameters_.get(1) + 23)];
        resonance_ = Q53710FxObelinCore::resonanceTable_[static_cast<size_t>(parameters_.get(2))];
        inputGain_ = Q53710FxObelinCore::inputGain(resonance_);
    }
    // Every step restarts the ramps at their targets, so an unchanged setting holds still.
    core_.start(cutoff_, resonance_);
}

void Q53710FxObelinFilter::Reset() {
    parameters_.touch();
    channels_ = {};
}

void Q53710FxObelinFilter::Process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep())
            UpdateCoef();
        for (size_t ch = 0; ch < 2; ++ch)
            io[ch][n] = static_cast<int16_t>(core_.filter(channels_[ch], io[ch][n], inputGain_, mode_));
        // Once per frame and after both channels, so that they share each coefficient pair and a
        // ramp spans 64 frames.
        core_.advance();
    }
}

} // namespace velmar::VstXEffect
