#include "fx/CQ9fx028Dsp.h"

#include <cstring>

#include "fx/CQ9fxERDsp.h"
#include "fx/CQ9fxModulation.h"
#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

const tagQ9fxParamSettings CQ9fx028Dsp::sm_aParamSettings[8] = {
    {0, 500, 250}, {0, 99, 0}, {-99, 99, 50}, {0, 99, 10}, {10, 40, 20}, {0, 100, 30}, {0, 99, 0}, {0, 99, 0},
};

// The reflections are those of type 7.
const tagQ9fx028State& CQ9fx028Dsp::InitRamFx() noexcept {
    static const tagQ9fx028State image = [] {
        tagQ9fx028State im;
        std::memset(&im, 0, sizeof im);
        im.g[0] = im.g[1] = im.g[2] = -0.7f;
        std::memcpy(im.G, CQ9fxERDsp::InitRamFx(7).G, sizeof im.G);
        im.reflectionMask = kReflections - 1;
        for (int32_t& m : im.allpassMask)
            m = kAllpass - 1;
        im.delayMask = kDelay - 1;
        im.level[0] = 0.3f;
        im.level[1] = 0.4f;
        return im;
    }();
    return image;
}

CQ9fx028Dsp::CQ9fx028Dsp(void* memory, long eventCapacity)
    : CQ9fxTwoLevelDsp(memory, eventCapacity, sm_aParamSettings, 30.0f, 40.0f) {}

void CQ9fx028Dsp::OnFxChanged() {
    CQ9fxTwoLevelDsp::OnFxChanged();
    if (!m_pRam)
        return;
    tagQ9fx028State* st = State();
    std::memcpy(st, &InitRamFx(), sizeof *st);
    st->reflections = Reflections();
    st->allpass = Allpass();
    st->delay = Delay();
    Reset();
}

void CQ9fx028Dsp::Reset() {
    CQ9fxTwoLevelDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(Reflections(), 0, sizeof(float) * (kReflections + 4 * kAllpass + kDelay));
    tagQ9fx028State* st = State();
    st->reverbIndex = st->delayIndex = 0;
    st->fill = 0.0f;
    st->levelGlide[0] = st->levelGlide[1] = 0.0f;
}

void CQ9fx028Dsp::CalcPreDelay(int o) noexcept {
    if (!m_pRam)
        return;
    for (int k = 0; k < CQ9fxERDsp::kTaps; ++k)
        AddEventInt(o, &State()->T[k], CQ9fxERDsp::TapDelay(k, m_fSize, m_fPreDelay));
}

void CQ9fx028Dsp::ApplyStep(int id, int s, int o) {
    tagQ9fx028State* st = State();
    switch (id) {
    case 20:
        AddEventInt(o, &st->delayTime, Q9fxDelaySamples(s));
        break;
    case 22:
        AddEventFloat(o, &st->feedback, Q9fxDelayFeedback(s));
        break;
    case 23:
        AddEventFloat(o, &st->dampA, CQ9fxModulation::DampPole(s));
        AddEventFloat(o, &st->dampB, CQ9fxModulation::DampGain(s));
        break;
    case 24: {
        m_fSize = float(s);
        const float scale[3] = {8.28125f, 4.3125f, 1.796875f};
        for (int k = 0; k < 3; ++k)
            AddEventInt(o, &st->A[k], int(m_fSize * scale[k]) + 1);
        CalcPreDelay(o);
        break;
    }
    case 25:
        m_fPreDelay = float(s);
        CalcPreDelay(o);
        break;
    default:
        break; // 21, 26 and 27 are stored only
    }
}

void CQ9fx028Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fx028State* st = State();
    float* m = Reflections();
    float* ap = Allpass();
    float* d = Delay();
    constexpr int kRMask = kReflections - 1, kAMask = kAllpass - 1, kDMask = kDelay - 1;
    const float inputGain = m_pRam->common.inputGain[0];
    int l = st->reverbIndex, w = st->delayIndex;
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        const float xL = FlushInput(in[ch][i]);
        const float xR = FlushInput(in[ch + 1][i]);
        float gain[2];
        const float master = NextLevels(st->level, st->levelGlide, gain);
        const float gD = gain[0], gR = gain[1];

        // Reverb, right channel: reflections into three allpasses in series.
        m[l & kRMask] = 0.25f * xR * gR;
        float s = 0.0f;
        for (int k = 0; k < CQ9fxERDsp::kTaps; ++k)
            s += st->G[k] * m[(l + st->T[k]) & kRMask];
        const float* r1 = ap + 4 * ((l + st->A[0]) & kAMask);
        const float* r2 = ap + 4 * ((l + st->A[1]) & kAMask);
        const float* r3 = ap + 4 * ((l + st->A[2]) & kAMask);
        const float u1 = s - st->g[0] * r1[0];
        const float u2 = st->g[0] * u1 + r1[0] - st->g[1] * r2[1];
        const float u3 = st->g[1] * u2 + r2[1] - st->g[2] * r3[3];
        const float wet = r3[3] + st->g[2] * u3;
        float* record = ap + 4 * (l & kAMask);
        record[0] = u1;
        record[1] = u2;
        record[3] = u3;
        out[ch + 1][i] = ClampUnit((1.0f - gR) * xR + master * wet);
        l = (l - 1) & kRMask;

        // Delay, left channel: the damped feedback loop.
        const float K = d[(w + st->delayTime) & kDMask];
        const float x = Q9fxNextFill(st->fill, *m_pRam) * inputGain * xL;
        d[w & kDMask] = st->dampB * WriteClamp(x + st->feedback * st->dampB * K) +
                        st->dampA * d[(w + 1) & kDMask];
        out[ch][i] = ClampUnit(xL + gD * (K - xL));
        w = (w - 1) & kDMask;
    }
    st->reverbIndex = l;
    st->delayIndex = w;
}

} // namespace velmar::q9app
