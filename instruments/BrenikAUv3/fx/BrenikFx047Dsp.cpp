/*
 * Detunes a stereo signal by reading one interleaved delay line through two moving taps per
 * channel. Parameter changes are queued as events that write base delays and the phase increment
 * into the state record, and the audio loop dispatches them before it processes a frame. Each
 * frame advances the phase, derives ramps and cross-fade weights from it, writes the input, then
 * reads the taps and blends them with the dry signal. The write comes before the reads, and the
 * write counter runs down, so a delay is added to the position.
 */
#include "BrenikFx047Dsp.h"

#include "BrenikFxPitchTaps.h"
#include "engine/BrenikParameter.h"

#include <cstring>

using velmar::breniklib::CParameter;

const char BrenikFx047Dsp::sm_aParamName[kNumParams + 1][32] = {"Delay Left", "Delay Right", "Shift", ""};
const char BrenikFx047Dsp::sm_aParamLabel[kNumParams + 1][32] = {"mS", "mS", "", ""};
// The empty last row pads the table to kNumParams + 1 entries, as in the name and label tables.
const int BrenikFx047Dsp::sm_aParamSettings[kNumParams + 1][3] = {
    {0, 500, 30}, {0, 500, 50}, {1, 100, 12}, {}};

namespace {

BrenikFx047Ram makeTemplate() {
    BrenikFx047Ram r{};
    for (int k = 0; k < 4; ++k) {
        r.sweep[k] = 512.0f;
        // The four masks must stay equal and one below a power of two, since the write uses
        // mask[0] while the reads use all four on the same buffer.
        r.mask[k] = BrenikFx047Dsp::kFrames - 1;
        r.unused[k] = 1;
    }
    r.fracScale = 1.0f / 8192.0f;
    return r;
}

} // namespace

const BrenikFx047Ram BrenikFx047Dsp::sm_mInitRamFx = makeTemplate();

BrenikFx047Dsp::BrenikFx047Dsp(void* ram, int capacity)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel, 50.0f,
                           &sm_mInitRamFx) {
    PointAtRam();
    InitParameters();
}

void BrenikFx047Dsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->buffer = reinterpret_cast<float*>(after);
    m_pState->lfo = velmar::breniklib::sm_afLfoTable;
}

void BrenikFx047Dsp::Reset() {
    BrenikFxDsp::Reset();
    // Both channels share the buffer, hence twice kFrames. Once it is all zeros, the place where
    // writing resumes makes no difference to the sound.
    ClearRam(m_pState->buffer, 2 * kFrames);
}

// The common Dry/Wet is a balance in eleven steps: 1..11 to the host, 0..10 inside.
float BrenikFx047Dsp::RegulateParameter(int index, int step) {
    if (index == 3)
        return CParameter::Regulate(float(step), 1.0f, 11.0f);
    return BrenikFxFamilyDsp::RegulateParameter(index, step);
}

int BrenikFx047Dsp::QuantizeParameter(int index, float value) {
    if (index == 3)
        return CParameter::Quantize(value, 11, 1);
    return BrenikFxFamilyDsp::QuantizeParameter(index, value);
}

float BrenikFx047Dsp::SetParameter(int index, float value, int offset) {
    // The base class receives the inner step as a fraction: host step 6 is inner step 5 and is
    // passed on as 0.5.
    if (index == 3)
        return BrenikFxDsp::SetParameter(3, float(CParameter::Quantize(value, 11, 0)) / 10.0f, offset);
    if (index < kFirstParam)
        return BrenikFxDsp::SetParameter(index, value, offset);
    if (!IsOwn(index))
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFx047Ram& s = *m_pState;
    if (index == 22) {
        // Shift starts at 1 and the table at 0, so the default 12 picks entry 11. The entry is the
        // phase advance per frame and so sets how fast the delays slide.
        AddEventInt(offset, &s.increment, velmar::breniklib::sm_aiLfoOffsetTable[v - 1]);
    } else {
        const int ch = index - 20;
        // Milliseconds become samples at 44.1 per millisecond, plus one, so the base delay is at
        // least 1: 100 ms gives 4411. Both taps get the same base and differ only in their place
        // on the ramp.
        const int delay = int(float(v) * 44.1f) + 1;
        AddEventInt(offset, &s.baseA[ch], delay);
        AddEventInt(offset, &s.baseB[ch], delay);
    }
    return normalised;
}

void BrenikFx047Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (index == 3 && text)
        return MixStepToString(CParameter::Quantize(value, 11, 0), 10, text);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFx047Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    using Taps = BrenikFxPitchTaps;
    BrenikFx047Ram& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    for (int n = 0; n < count; ++n) {
        DispatchEvents(n);
        const float x[2] = {FlushTiny(input[0][n]), FlushTiny(input[1][n])};
        // The unsigned phase wraps at 32 bits by itself, which closes the LFO cycle without a
        // test.
        s.phase += uint32_t(s.increment);
        const Taps::Phase ph = Taps::At(s.phase, s.fracScale);
        const float rA = Taps::Wave(s.lfo, Taps::kRampWave, ph.i, ph.frac);
        const float rB = Taps::Wave(s.lfo, Taps::kRampWave, ph.j, ph.frac);
        const float wA = Taps::Wave(s.lfo, Taps::kTriangleWave, ph.i, ph.frac);
        const float wB = Taps::Wave(s.lfo, Taps::kTriangleWave, ph.j, ph.frac);
        const uint32_t p = s.write--;
        s.buffer[2 * (p & uint32_t(s.mask[0]))] = x[0];
        s.buffer[2 * (p & uint32_t(s.mask[0])) + 1] = x[1];
        // The left delays shrink as the ramp rises, the right ones grow.
        const float a[2] = {
            Taps::Read(s.buffer, p, float(s.baseA[0]) + s.sweep[0] * (kMax - rA), uint32_t(s.mask[0]), 0),
            Taps::Read(s.buffer, p, float(s.baseA[1]) + s.sweep[1] * rA, uint32_t(s.mask[1]), 1)};
        // Tap B repeats the reads of tap A half a cycle later. With a ramp value of 0.25, the
        // right delay is its base plus 128 samples, while the left one is its base plus 512 *
        // (kMax - 0.25), about 384 if kMax is close to 1.
        const float b[2] = {
            Taps::Read(s.buffer, p, float(s.baseB[0]) + s.sweep[2] * (kMax - rB), uint32_t(s.mask[2]), 0),
            Taps::Read(s.buffer, p, float(s.baseB[1]) + s.sweep[3] * rB, uint32_t(s.mask[3]), 1)};
        const float level = AdvanceLevel();
        for (int ch = 0; ch < 2; ++ch) {
            // Each tap is weighted by the other tap's triangle: with wA = 0.75 and wB = 0.25, tap
            // A gets 0.75 and tap B 0.25. Swapping the weights would make a tap loudest where its
            // delay jumps.
            const float o = kMax * x[ch] + level * ((1.0f - wB) * a[ch] + (1.0f - wA) * b[ch] - x[ch]);
            Emit<Adding>(output[ch][n], Clamp1(o));
        }
    }
}
