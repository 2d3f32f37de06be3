/*
 * Steps the filter and amplifier envelopes and the modulation generator by n samples at a time.
 * The filter envelope changes its own state to the end, while the amplifier one reports events and
 * leaves restart and shutdown to its caller. For the generator, Advance moves the phase and notes
 * a wrap, which the next ComputeOutput uses up.
 */
#include "KrevisEnvelope.h"

#include <cmath>

namespace velmar::pellux::plugin {

namespace {

void attack(KrevisEnvelope& eg, float a, int32_t n, int32_t rate) noexcept {
    const float a4 = a * a * a * a;
    // Aims at 1.3 so that 1.0 is reached in finite time. With a = 0 the time constant is 1 ms: 64
    // samples at 48000 overshoot and are clamped to 1 in one step.
    eg.value += float(n) * (1.3f - eg.value) / (float(rate) * (13.0f * a4 + 0.001f));
    if (eg.value >= 1.0f) {
        eg.value = 1.0f;
        eg.state = kEgTopHold;
    }
}

bool holdOver(KrevisEnvelope& eg, float h, int32_t n, int32_t rate) noexcept {
    eg.holdCounter += n;
    // h = 0.5 holds for 3.75 seconds, 180000 samples at 48000. Nothing here resets holdCounter.
    return eg.holdCounter > int32_t(h * h * h * 30.0f * float(rate));
}

void decay(KrevisEnvelope& eg, float d, float s, int32_t n, int32_t rate) noexcept {
    // A sustain raised above the present value is taken at once, without a ramp.
    if (eg.value >= s)
        eg.value += float(n) * (s - eg.value) / ((25.0f * d * d * d * d + 0.001f) * float(rate));
    else
        eg.value = s;
}

float releaseFactor(float r, int32_t n, int32_t rate) noexcept {
    // With r = 0, 64 samples at 48000 give 1 - 64 / 96, about 0.33.
    return 1.0f - float(n) / ((25.0f * r * r * r * r + 0.002f) * float(rate));
}

} // namespace

void KrevisFilterEgUpdate(KrevisEnvelope& eg, const KrevisEgTimes& t, int32_t n, int32_t rate) noexcept {
    switch (eg.state) {
    case kEgAttack:
        attack(eg, KrevisClamp01(t.attack), n, rate);
        break;
    case kEgTopHold:
        if (holdOver(eg, KrevisClamp01(t.hold), n, rate))
            eg.state = kEgDecay;
        break;
    case kEgDecay:
        decay(eg, KrevisClamp01(t.decay), KrevisClamp01(t.sustain), n, rate);
        break;
    case kEgRelease:
        if (eg.value >= 0.00001f) {
            eg.value *= releaseFactor(KrevisClamp01(t.release), n, rate);
        } else {
            eg.value = 0.0f;
            eg.state = kEgOff;
        }
        break;
    default:
        break;
    }
}

KrevisEgEvent KrevisAmpEgUpdate(KrevisEnvelope& eg, const KrevisEgTimes& t, int32_t n, int32_t rate,
                                bool keyOffControl) noexcept {
    switch (eg.state) {
    case kEgAttack:
        attack(eg, KrevisClamp01(t.attack), n, rate);
        return KrevisEgEvent::kNone;
    case kEgTopHold:
        if (!holdOver(eg, KrevisClamp01(t.hold), n, rate))
            return KrevisEgEvent::kNone;
        // The state stays kEgTopHold, so the event repeats on each update until the caller changes
        // it.
        if (keyOffControl)
            return KrevisEgEvent::kHoldEnded;
        eg.state = kEgDecay;
        return KrevisEgEvent::kNone;
    case kEgDecay:
        decay(eg, KrevisClamp01(t.decay), KrevisClamp01(t.sustain), n, rate);
        return KrevisEgEvent::kNone;
    case kEgRelease:
        if (eg.value >= 0.04f) {
            eg.value *= releaseFactor(KrevisClamp01(t.release), n, rate);
            return KrevisEgEvent::kNone;
        }
        // Below 0.04 the level halves per update, which cuts the long exponential end short.
        if (eg.value > 0.001f) {
            eg.value *= 0.5f;
            return KrevisEgEvent::kNone;
        }
        return KrevisEgEvent::kEnded;
    case kEgStop:
        if (eg.value <= 0.0f)
            return KrevisEgEvent::kEnded;
        // Gives one update at zero level before the event is reported.
        eg.value = 0.0f;
        return KrevisEgEvent::kNone;
    case kEgRestart:
        if (eg.value <= 0.0f)
            return KrevisEgEvent::kRestart;
        eg.value = 0.0f;
        return KrevisEgEvent::kNone;
    default:
        return KrevisEgEvent::kNone;
    }
}

void KrevisMg::ComputeOutput(int waveform) noexcept {
    float value = 0.0f;
    switch (waveform) {
    case 0:
        value = 1.0f - std::fabs(phase);
        break;
    case 1:
        value = 0.5f - 0.5f * phase;
        break;
    case 2:
        value = 0.5f + 0.5f * phase;
        break;
    case 3:
        value = phase >= 0.0f ? 0.0f : 1.0f;
        break;
    default:
        // A new random value is drawn once per cycle from a shift register, which must not be
        // zero: zero feeds back zero and the output stays 0.
        if (wrapped) {
            const uint32_t x = shift;
            held = float(int8_t(uint8_t(x >> 7))) / 256.0f + 0.5f;
            const uint32_t feedback = ((x ^ (x << 1) ^ (x << 4) ^ (x << 12)) >> 15) & 1u;
            shift = uint16_t(((x << 1) | feedback) & 0xFFFFu);
        }
        value = held;
        break;
    }
    output = value - 0.5f;
    wrapped = false;
}

void KrevisMg::Advance(float frequency, int32_t n, int32_t rate) noexcept {
    const float f = KrevisClamp01(frequency);
    // Phase runs from -1 to 1, so a cycle is 2 long and KrevisMgFrequencyHz halves the same rate.
    // One subtraction suffices while a step is at most 2.
    phase += float(n) * (199.9f * f * f * f + 0.01f) / float(rate);
    if (phase >= 1.0f) {
        phase -= 2.0f;
        wrapped = true;
    }
}

void KrevisMg::Restart(int waveform) noexcept {
    phase = -1.0f;
    wrapped = true;
    ComputeOutput(waveform);
}

double KrevisMgFrequencyHz(float frequency) noexcept {
    const double f = KrevisClamp01(frequency);
    return (199.9 * f * f * f + 0.01) / 2.0;
}

double KrevisMgCycleSamples(double rate, int clocks, int times, double tempo) noexcept {
    // The factor 2.5 is 60 / 24, for 24 clocks per beat: 24 clocks at tempo 120 and rate 48000
    // give 24000 samples.
    return rate * 2.5 * clocks * times / tempo;
}

int KrevisMgBaseNoteClocks(int index) noexcept {
    static constexpr int kClocks[] = {96, 48, 36, 24, 16, 12, 8, 6, 4, 3};
    return kClocks[index < 0 ? 0 : (index > 9 ? 9 : index)];
}

} // namespace velmar::pellux::plugin
