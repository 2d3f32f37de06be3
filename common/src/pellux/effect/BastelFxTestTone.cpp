#include "pellux/effect/BastelFxTestTone.h"

#include <cmath>
#include <numbers>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect::TestToneImpl {

int BastelFxTestTone::Frequency(int pitch) noexcept {
    const double x = double(pitch) / 127.0;
    return int(std::exp((1.0 - x) * 4.605170185988092 + x * 9.210340371976184));
}

BastelFxTestTone::BastelFxTestTone() noexcept {
    update_();
    level_ = levelTarget_;
}

int BastelFxTestTone::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = pitch_ = value % 128;
    else if (id == 3) stored = levelSetting_ = value % 128;
    else return value;
    update_();
    return stored;
}

void BastelFxTestTone::update_() noexcept {
    increment_ = int32_t(double(Frequency(pitch_)) * 2.0 / 44100.0 * 2147483647.0);
    levelTarget_ = float(levelSetting_) / 127.0f;
}

void BastelFxTestTone::Process(float** stereo, unsigned frames) noexcept {
    const float k = dsp::GlideCoefficient(immediate);
    for (unsigned i = 0; i < frames; ++i) {
        scanEvents(i);
        dsp::Glide(level_, levelTarget_, k);
        phase_ = dsp::WrapAdd(phase_, increment_);
        const float v = float(std::sin(double(phase_) * 4.656612873077393e-10 * std::numbers::pi)) * level_;
        stereo[0][i] = stereo[1][i] = v;
    }
}

} // namespace velmar::pellux::effect::TestToneImpl
