#include "fx/CQ9fx034Dsp.h"

#include <cmath>
#include <cstring>

#include "app/CParameter.h"
#include "fx/CEqualizer.h"
#include "fx/CQ9fxModulation.h"
#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

const tagQ9fxParamSettings CQ9fx034Dsp::sm_aParamSettings[8] = {
    {0, 1, 0}, {0, 99, 49}, {0, 255, 2}, {0, 100, 100}, {-15, 15, 0}, {-15, 15, 0}, {0, 100, 35}, {0, 0, 0},
};

const tagQ9fx034State& CQ9fx034Dsp::InitRamFx() noexcept {
    static const tagQ9fx034State image = [] {
        tagQ9fx034State im;
        std::memset(&im, 0, sizeof im);
        im.mask = kRing - 1;
        im.lookAhead = 28;
        return im;
    }();
    return image;
}

CQ9fx034Dsp::CQ9fx034Dsp(void* memory, long eventCapacity)
    : CQ9fxFamilyDsp(memory, eventCapacity, sm_aParamSettings, 100.0f) {
    SetSampleRate(31250.0f);
}

float CQ9fx034Dsp::AttackTime(int v) noexcept {
    if (v <= 0)
        return 0.1f;
    return v <= 10 ? float(v) : 3.0f * float(v) - 20.0f;
}

void CQ9fx034Dsp::SetSampleRate(float rate) {
    m_fLowBeta = CEqualizer::CalculateLowShelfBeta(500.0f, rate);
    m_fHighBeta = CEqualizer::CalculateHighShelfBeta(1500.0f, rate);
    if (!m_pRam)
        return;
    UpdateLEQCoeffs(0);
    UpdateHEQCoeffs(0);
    UpdateAttack(0);
    tagQ9fx034State* st = State();
    st->lookAhead = int(rate * 0.0005833333f);
    st->release[0] = st->release[1] = std::pow(0.99975586f, 48000.0f / rate);
}

void CQ9fx034Dsp::SetRam(tagQ9fxDspRam* ram) {
    CQ9fxFamilyDsp::SetRam(ram);
    if (m_pRam)
        State()->ring = Ring();
}

void CQ9fx034Dsp::OnFxChanged() {
    CQ9fxFamilyDsp::OnFxChanged();
    if (!m_pRam)
        return;
    std::memcpy(State(), &InitRamFx(), sizeof(tagQ9fx034State));
    State()->ring = Ring();
    Reset();
}

void CQ9fx034Dsp::Reset() {
    CQ9fxFamilyDsp::Reset();
    if (!m_pRam)
        return;
    tagQ9fx034State* st = State();
    st->ring = Ring();
    std::memset(Ring(), 0, sizeof(float) * 2 * kRing);
    st->writeIndex = 0;
    for (int c = 0; c < 2; ++c) {
        st->prevIn[c] = st->lowTwoBack[c] = st->lowPrev[c] = st->highPrev[c] = 0.0f;
        st->peak[c] = st->envelope[c] = st->gain[c] = 0.0f;
    }
}

// The value passed is kept as it came, not as its step.
void CQ9fx034Dsp::SetParameter(int id, float normalised, int sampleOffset) {
    CQ9fxFamilyDsp::SetParameter(id, normalised, sampleOffset);
    if (id >= kFirstId && id < kFirstId + kParams)
        m_afValue[id - kFirstId] = normalised;
}

float CQ9fx034Dsp::GetParameterDefault(int id) {
    if (id < kFirstId)
        return CQ9fxDsp::GetParameterDefault(id);
    return CQ9fxFamilyDsp::GetParameterDefault(id);
}

void CQ9fx034Dsp::UpdateAttack(int o) noexcept {
    if (!m_pRam)
        return;
    const float coefficient = 1.0f - std::pow(0.1f, 1000.0f / (m_pRam->common.sampleRate * m_fAttackTime));
    for (float& a : State()->attack)
        AddEventFloat(o, &a, coefficient);
}

void CQ9fx034Dsp::UpdateShelf(bool high, int o) noexcept {
    if (!m_pRam)
        return;
    SEQCoefficients k{};
    CEqualizer::CalculateShelvingCoefficients(high ? m_fHighGain : m_fLowGain, high ? m_fHighBeta : m_fLowBeta,
                                              high ? kHighShelf : kLowShelf, &k);
    tagQ9fx034State* st = State();
    float* c0 = high ? st->highC0 : st->lowC0;
    float* c1 = high ? st->highC1 : st->lowC1;
    float* d1 = high ? st->highD1 : st->lowD1;
    float* copy[3] = {high ? st->copyHighC0 : st->copyLowC0, high ? st->copyHighC1 : st->copyLowC1,
                      high ? st->copyHighD1 : st->copyLowD1};
    for (int c = 0; c < 2; ++c) {
        copy[0][c] = k.k0;
        copy[1][c] = k.k1;
        copy[2][c] = k.k3;
        AddEventFloat(o, &c0[c], k.k0);
        AddEventFloat(o, &c1[c], k.k1);
        AddEventFloat(o, &d1[c], k.k3);
    }
}

void CQ9fx034Dsp::UpdateLEQCoeffs(int o) noexcept {
    UpdateShelf(false, o);
}

void CQ9fx034Dsp::UpdateHEQCoeffs(int o) noexcept {
    UpdateShelf(true, o);
}

void CQ9fx034Dsp::ApplyStep(int id, int v, int o) {
    tagQ9fx034State* st = State();
    const tagQ9fxParamSettings& row = m_pSettings[id - kFirstId];
    const float n = row.minimum == row.maximum ? 0.0f
                                               : CParameter::Regulate(float(v), float(row.minimum), float(row.maximum));
    switch (id) {
    case 20: {
        const bool link = n >= 0.5f;
        AddEventFloat(o, &st->weightLL, link ? 0.5f : 1.0f);
        AddEventFloat(o, &st->weightRR, link ? 0.5f : 1.0f);
        AddEventFloat(o, &st->weightLR, link ? 0.5f : 0.0f);
        AddEventFloat(o, &st->weightRL, link ? 0.5f : 0.0f);
        break;
    }
    case 21: {
        const float x = 0.11f - 0.001f * float(v);
        const float makeUp = v < 60 ? 64.0f * (0.002f * float(v) + 0.08f)
                                    : (v < 90 ? 64.0f * (0.01f * float(v) - 0.4f) : 64.0f * (0.05f * float(v) - 4.0f));
        for (int c = 0; c < 2; ++c) {
            AddEventFloat(o, &st->X[c], x);
            AddEventFloat(o, &st->makeUp[c], makeUp);
        }
        break;
    }
    case 22:
        m_fAttackTime = AttackTime(v);
        UpdateAttack(o);
        break;
    case 23:
    case 26:
        for (float& level : id == 23 ? st->inLevel : st->outLevel)
            AddEventFloat(o, &level, n);
        break;
    case 24:
    case 25:
        (id == 24 ? m_fLowGain : m_fHighGain) = std::pow(10.0f, 0.05f * float(v));
        UpdateShelf(id == 25, o);
        break;
    default:
        break;
    }
}

void CQ9fx034Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fx034State* st = State();
    float* ring = Ring();
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        const float x[2] = {FlushInput(in[ch][i]), FlushInput(in[ch + 1][i])};
        const float c[2] = {ClampUnit(x[0]), ClampUnit(x[1])};

        // Scaled input through the low shelf; the high shelf takes the low shelf's
        // previous output, one sample behind.
        float y2[2];
        for (int k = 0; k < 2; ++k) {
            const float s = st->inLevel[k] * c[k];
            const float y1 = st->lowC0[k] * s + st->lowC1[k] * st->prevIn[k] + st->lowD1[k] * st->lowPrev[k];
            y2[k] = st->highC0[k] * st->lowPrev[k] + st->highC1[k] * st->lowTwoBack[k] + st->highD1[k] * st->highPrev[k];
            st->prevIn[k] = s;
            st->lowTwoBack[k] = st->lowPrev[k];
            st->lowPrev[k] = y1;
            st->highPrev[k] = y2[k];
        }
        // The index counts up, unlike the delay lines'.
        constexpr int kMask = kRing - 1;
        const int w = st->writeIndex & kMask;
        const float fill = NextLineGain();
        ring[2 * w] = fill * y2[0];
        ring[2 * w + 1] = fill * y2[1];
        const float* delayed = ring + 2 * ((w - st->lookAhead) & kMask);
        st->writeIndex = (w + 1) & kMask;

        const float detect[2] = {std::fabs(st->weightLL * c[0] + st->weightRL * c[1]),
                                 std::fabs(st->weightLR * c[0] + st->weightRR * c[1])};
        const float g = NextWetGain();
        for (int k = 0; k < 2; ++k) {
            const float held = st->release[k] * st->peak[k];
            st->peak[k] = detect[k] > held ? detect[k] : held;
            // The gain follows the instantaneous level, so it ripples at twice the tone's
            // frequency; while a type change fades the output to the dry signal it holds,
            // and the fade does not add that ripple's slope to the crossing of two signals
            // the look-ahead already sets apart.
            if (!m_bChanging) {
                st->envelope[k] += (st->peak[k] - st->envelope[k]) * st->attack[k];
                st->gain[k] = st->X[k] + (1.0f - st->X[k]) * (1.0f - st->envelope[k]) * st->gain[k];
            }
            const float y = ClampUnit(st->gain[k] * delayed[k] * st->makeUp[k] * st->outLevel[k]);
            out[ch + k][i] = MixOutput(x[k], y, g);
        }
    }
}

} // namespace velmar::q9app
