/*
 * Adds a reverb network's two taps to the dry signal, with decay and wet level gliding towards
 * their targets. SetParameter posts both targets as a pair, Process takes them into live_ and aims
 * the glides, and Reset settles the glides on live_. Only Reset, called directly or through
 * Trigger, brings the network its block, so it has to run before any reverb is heard.
 */
#include "effects/CadrixFxReverb.h"

#include "effects/Fx16Tables.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxReverb::CadrixFxReverb() {
    SetParameter(2, 0);
    SetParameter(3, 0);
    live_ = ComputeTargets(0, 0);
    glides_.settle(live_.decay, live_.level);
}

CadrixFxReverb::~CadrixFxReverb() = default;

CadrixFxReverb::Targets CadrixFxReverb::ComputeTargets(int32_t decay, int32_t level) noexcept {
    Targets t;
    // A curve value of 0 gives 20480 (0.625 in Q15) and 32767 gives 30719 (about 0.94), so the
    // comb gain stays below 1.
    t.decay = (Fx16Tables::inverseSquare(decay) * 10240 >> 15) + 20480;
    t.level = Fx16Tables::square(level);
    return t;
}

int32_t CadrixFxReverb::SetParameter(uint64_t id, int32_t value) {
    if (id == 2)
        decayValue_ = value;
    else if (id == 3)
        levelValue_ = value;
    else
        return 0;
    pending_.post(ComputeTargets(decayValue_, levelValue_));
    return value;
}

void CadrixFxReverb::Reset() noexcept {
    network_.assign(TakeMemoryBlock());
    glides_.settle(live_.decay, live_.level);
    inputGain_ = 4096 + (glides_.second.value() >> 3);
}

void CadrixFxReverb::UpdateTimeConstants(bool fast) noexcept {
    fast_ = fast;
}

void CadrixFxReverb::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

uint64_t CadrixFxReverb::GetMemorySize() const {
    return RoomReverbNetwork::kLineCount * RoomReverbNetwork::kLineLength;
}

void CadrixFxReverb::Process(int16_t** io, uint32_t frames) noexcept {
    // Without a block the audio in io stays dry, and neither events nor posted targets are taken.
    if (!network_.hasMemory())
        return;
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t i = 0; i < frames; ++i) {
        DecodeEvents(i);
        if (pending_.take(live_)) {
            glides_.aim(live_.decay, live_.level);
        }
        const int32_t decay = glides_.first.step(fast_);
        const int32_t level = glides_.second.step(fast_);
        // Runs from 4096 (0.125) at level 0 to 8191 (about 0.25) at level 32767.
        inputGain_ = 4096 + (level >> 3);
        const int32_t l = left[i];
        const int32_t r = right[i];
        const int32_t in = Fx16Tables::clampSample(inputGain_ * (l + r) >> 15);
        const RoomReverbNetwork::Taps taps = network_.step(in, decay);
        const int32_t wetL = (level * taps.a >> 15) * RoomReverbNetwork::kLeftScale >> 15;
        const int32_t wetR = level * taps.b >> 15;
        left[i] = static_cast<int16_t>(Fx16Tables::clampSample(l + wetL));
        right[i] = static_cast<int16_t>(Fx16Tables::clampSample(r + wetR));
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
