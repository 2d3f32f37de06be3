/*
 * Turns the mono sum of a stereo input into a burst of early reflections followed by a short
 * diffuse tail. Setters never touch the sound directly: they compute tap positions, all-pass
 * delays and shelf coefficients and queue them as events aimed at the state record, which Render
 * applies at the frame they are due. Render then runs each frame through a low shelf, a high
 * shelf, the tapped line and the diffuser, and blends the result with the dry input. The state
 * record must be in place before a parameter is set, because the events carry addresses inside it.
 */
#include "BrenikFxERDsp.h"

#include "effects/CShelvingEQ.h"
#include "engine/BrenikParameter.h"

#include <cstring>

using velmar::breniklib::CParameter;

// Milliseconds per Decay Time step. The first entry is 0, so the first reflection moves with Pre
// Delay alone, while step 40 puts the last one 9.865 x 40 = 394.6 ms after it.
const float BrenikFxReflections::sm_afPreDelayTable[kTaps] = {
    0.0f,   0.298f, 0.619f, 1.091f, 1.539f, 1.947f, 2.31f,  2.715f, 3.354f, 3.798f, 3.912f, 4.4f,  4.878f,
    5.381f, 5.6f,   5.901f, 6.617f, 6.731f, 7.266f, 7.711f, 8.057f, 8.512f, 8.721f, 9.2f,   9.865f};

void BrenikFxReflections::WriteTaps(BrenikFxDsp& fx, int offset, int32_t* taps, float pre,
                                    float decay) noexcept {
    // With Pre Delay 20 and Decay Time 40 the last tap is 414.6 ms, or 18283.86 samples, stored as
    // 18284. At 200 and 80 it would be 43623 samples and wrap inside the 32768-word line, hence
    // the cap. The added 1 keeps a tap off the word written in the current frame.
    for (int i = 0; i < kTaps; ++i) {
        const float ms = sm_afPreDelayTable[i] * decay + pre;
        const uint32_t q = uint32_t(ms * 44.1f);
        fx.AddEventInt(offset, &taps[i], q + 1 >= uint32_t(kMaxTap) ? kMaxTap : int32_t(q + 1));
    }
}

void BrenikFxReflections::WriteAllPassDelays(BrenikFxDsp& fx, int offset, int32_t* delays,
                                             float decay) noexcept {
    // Samples per Decay Time step for lanes 0..3: step 40 gives 468, 244, 94 and 102. At the top
    // step, 80, the longest is 935, which still fits the 1024-frame ring that maskB selects.
    const float factors[4] = {11.686499f, 6.0857997f, 2.3372998f, 2.53575f};
    for (int i = 0; i < 4; ++i)
        fx.AddEventInt(offset, &delays[i], int32_t(decay * factors[i]) + 1);
}

const char BrenikFxERDsp::sm_aParamName[kNumParams][32] = {"Pre Delay", "Decay Time", "Low EQ", "High EQ"};
const char BrenikFxERDsp::sm_aParamLabel[kNumParams][32] = {"mS", "mS x 10", "dB", "dB"};

// Reflection weights: near-equal with mixed signs, falling and rising, and a build-up.
const float BrenikFxReflections::sm_afWeights[3][kTaps] = {
    {0.64935f,     -0.64935f,   -0.6435f,  -0.6435f,     0.6435f,  -0.63699996f, -0.62399995f, 0.611f, 0.598f,
     -0.585f,      0.57199997f, 0.559f,    -0.54599994f, 0.559f,   0.57199997f,  -0.585f,      0.598f, 0.611f,
     -0.62399995f, 0.63699996f, -0.64935f, -0.6435f,     0.64935f, -0.64935f,    0.64935f},
    {0.64935f,     -0.64935f,    -0.6435f,    0.6435f,     0.6435f, -0.5785f,     0.52f,
     0.46149996f,  0.40949997f,  -0.351f,     0.299f,      0.247f,  -0.20799999f, 0.182f,
     0.16899998f,  -0.16899998f, 0.16899998f, 0.19500001f, -0.221f, 0.26f,        -0.325f,
     -0.42249995f, 0.64935f,     -0.64935f,   0.64935f},
    {0.0064999997f, 0.012999999f, 0.012999999f, -0.012999999f, -0.019499999f, 0.019499999f, -0.019499999f,
     0.038999997f,  -0.0585f,     0.077999994f, 0.097500004f,  0.117f,        -0.13649999f, -0.1625f,
     0.182f,        -0.2015f,     0.38349998f,  0.41599998f,   -0.46149996f,  0.52f,        0.57199997f,
     -0.62399995f,  -0.6435f,     0.64935f,     0.64935f}};

namespace {

BrenikFxERRam makeTemplate(int t) {
    BrenikFxERRam r{};
    // Lanes 2 and 3 feed left and right from the same signal, so their differing coefficients and
    // delays are what set the two outputs apart.
    const float c[4] = {-0.7f, -0.7f, -0.7124f, -0.7f};
    for (int i = 0; i < 4; ++i) {
        r.c[i] = c[i];
        r.maskA[i] = BrenikFxReflections::kSizeA - 1;
        r.maskB[i] = 1023;
    }
    for (int i = 0; i < 25; ++i)
        r.w[i] = BrenikFxReflections::sm_afWeights[t][i];
    return r;
}

} // namespace

const int BrenikFx010Dsp::sm_aParamSettings010[kNumParams][3] = {
    {0, 200, 20}, {1, 80, 40}, {-12, 12, 0}, {-12, 12, 0}};
const int BrenikFx011Dsp::sm_aParamSettings011[kNumParams][3] = {
    {0, 200, 20}, {1, 80, 40}, {-12, 12, 0}, {-12, 12, 0}};
const int BrenikFx012Dsp::sm_aParamSettings012[kNumParams][3] = {
    {0, 200, 20}, {1, 80, 40}, {-12, 12, 0}, {-12, 12, 0}};
const BrenikFxERRam BrenikFx010Dsp::sm_mInitRamFx010 = makeTemplate(0);
const BrenikFxERRam BrenikFx011Dsp::sm_mInitRamFx011 = makeTemplate(1);
const BrenikFxERRam BrenikFx012Dsp::sm_mInitRamFx012 = makeTemplate(2);

BrenikFx010Dsp::BrenikFx010Dsp(void* ram, int capacity)
    : BrenikFxERDsp(ram, capacity, sm_aParamSettings010, &sm_mInitRamFx010) {}
BrenikFx011Dsp::BrenikFx011Dsp(void* ram, int capacity)
    : BrenikFxERDsp(ram, capacity, sm_aParamSettings011, &sm_mInitRamFx011) {}
BrenikFx012Dsp::BrenikFx012Dsp(void* ram, int capacity)
    : BrenikFxERDsp(ram, capacity, sm_aParamSettings012, &sm_mInitRamFx012) {}

BrenikFxERDsp::BrenikFxERDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxERRam* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 50.0f, init) {
    PointAtRam();
    InitParameters();
}

void BrenikFxERDsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->pA = reinterpret_cast<float*>(after);
    m_pState->pB = m_pState->pA + BrenikFxReflections::kSizeA;
}

void BrenikFxERDsp::InitOwnParameters() {
    m_fPreDelay = float(m_pParamSettings[0][2]);
    m_fDecay = float(m_pParamSettings[1][2]);
}

void BrenikFxERDsp::Reset() {
    BrenikFxDsp::Reset();
    // One call clears both lines because PointBuffers lays pB directly behind pA. The counter n
    // can keep its value, since positions only matter relative to it.
    ClearRam(m_pState->pA, BrenikFxReflections::kSizeA + 4 * BrenikFxReflections::kSizeB);
    m_pState->x1 = m_pState->y1 = m_pState->spare[0] = m_pState->spare[1] = 0.0f;
}

float BrenikFxERDsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam)
        return BrenikFxDsp::SetParameter(index, value, offset);
    if (!IsOwn(index) && index >= kFirstParam)
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxERRam& s = *m_pState;
    if (index == 20 || index == 21) {
        (index == 20 ? m_fPreDelay : m_fDecay) = float(v);
        // Each tap depends on both settings, so a change of either rewrites all 25. Decay Time
        // also moves the diffuser, which makes 29 events for one change.
        BrenikFxReflections::WriteTaps(*this, offset, s.t, m_fPreDelay, m_fDecay);
        if (index == 21)
            BrenikFxReflections::WriteAllPassDelays(*this, offset, s.D, m_fDecay);
    } else {
        float p, q, r;
        if (index == 22)
            CShelvingEQ::CalculateLEQCoeffs(&p, &q, &r, v, 17);
        else
            CShelvingEQ::CalculateHEQCoeffs(&p, &q, &r, v, 17);
        // The three coefficients share one offset, so Render takes them in before the same frame
        // and never filters with a mixed set.
        AddEventFloat(offset, index == 22 ? &s.aL : &s.aH, q);
        AddEventFloat(offset, index == 22 ? &s.bL : &s.bH, p * -0.966796875f);
        AddEventFloat(offset, index == 22 ? &s.gL : &s.gH, r + 1.0f);
    }
    return normalised;
}

template <bool Adding> void BrenikFxERDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxERRam& s = *m_pState;
    float* inL = in[channel];
    float* inR = in[channel + 1];
    float* outL = out[channel];
    float* outR = out[channel + 1];
    const uint32_t maskA = uint32_t(s.maskA[0]), maskB = uint32_t(s.maskB[0]);
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float xL = FlushTiny(inL[i]);
        const float xR = FlushTiny(inR[i]);
        const float sum = xR + xL;
        const uint32_t n = s.n--;
        const float y1old = s.y1;
        // Low shelf on the mono sum. Its previous output, saved in y1old before y1 is overwritten,
        // is also the previous input of the high shelf below.
        const float y = s.gL * (sum + s.aL * s.x1) + s.bL * s.y1;
        s.x1 = sum;
        s.y1 = y;
        // The high shelf keeps no output history of its own: n counts down, so word n + 1 of the
        // line holds what it wrote one frame ago. Changing the direction of n would break this
        // feedback as well as the taps.
        s.pA[n & maskA] = s.gH * (y + s.aH * y1old) + s.bH * s.pA[(n + 1) & maskA];
        const float f = BrenikFxReflections::Sum(s.pA, n, maskA, s.t, s.w);
        const float ap1 = BrenikFxReflections::Diffuse(s.pB, n, maskB, s.D, s.c, f);
        float oL, oR;
        BrenikFxReflections::Split(s.pB, n, maskB, s.D, s.c, ap1, oL, oR);
        const float level = AdvanceLevel();
        // At level 0 this leaves 511/512 of the dry input. At the full level of 511/512 the dry
        // terms cancel and 511/512 of the reflections remains.
        const float yL = Clamp1(kMax * xL + level * (oL - xL));
        const float yR = Clamp1(kMax * xR + level * (oR - xR));
        Emit<Adding>(outL[i], yL);
        Emit<Adding>(outR[i], yR);
    }
}
