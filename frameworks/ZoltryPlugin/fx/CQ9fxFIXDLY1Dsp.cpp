#include "fx/CQ9fxFIXDLY1Dsp.h"

#include <cstring>

#include "fx/CQ9fxModulation.h"
#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

namespace {

constexpr tagQ9fxParamSettings kSettings[2][8] = {
    {{0, 500, 250}, {0, 500, 0}, {-99, 99, 50}, {0, 99, 10}, {0, 500, 260}, {0, 500, 0}, {-12, 12, 0}, {-12, 12, 0}},
    {{0, 500, 180}, {0, 500, 0}, {-99, 99, 80}, {0, 99, 10}, {0, 500, 360}, {0, 500, 0}, {-12, 12, 0}, {-12, 12, 0}},
};

tagQ9fxFIXDLY1State MakeImage() {
    tagQ9fxFIXDLY1State im;
    std::memset(&im, 0, sizeof im);
    for (int c = 0; c < 2; ++c) {
        im.dampOffset[c] = 1;
        im.delayMask[c] = im.dampMask[c] = CQ9fxFIXDLY1Dsp::kFrames - 1;
    }
    return im;
}

} // namespace

const tagQ9fxFIXDLY1State& CQ9fxFIXDLY1Dsp::InitRamFx() noexcept {
    static const tagQ9fxFIXDLY1State image = MakeImage();
    return image;
}

const tagQ9fxParamSettings* CQ9fxFIXDLY1Dsp::ParamSettings(int type) noexcept {
    return kSettings[type == 11 ? 1 : 0];
}

CQ9fxFIXDLY1Dsp::CQ9fxFIXDLY1Dsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings)
    : CQ9fxFamilyDsp(memory, eventCapacity, settings, 30.0f) {
    if (m_pRam)
        State()->ring = Ring();
}

void CQ9fxFIXDLY1Dsp::SetRam(tagQ9fxDspRam* ram) {
    CQ9fxFamilyDsp::SetRam(ram);
    if (!m_pRam)
        return;
    State()->ring = Ring();
    SetDelayPtr();
}

void CQ9fxFIXDLY1Dsp::OnFxChanged() {
    CQ9fxFamilyDsp::OnFxChanged();
    if (!m_pRam)
        return;
    std::memcpy(State(), &InitRamFx(), sizeof(tagQ9fxFIXDLY1State));
    State()->ring = Ring();
    SetDelayPtr();
    Reset();
}

void CQ9fxFIXDLY1Dsp::Reset() {
    CQ9fxFamilyDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(Ring(), 0, sizeof(float) * 2 * kFrames);
    tagQ9fxFIXDLY1State* st = State();
    for (int c = 0; c < 2; ++c)
        st->prevIn[c] = st->prevLow[c] = st->prevHigh[c] = 0.0f;
    st->writeIndex = 0;
    st->fill = 0.0f;
}

void CQ9fxFIXDLY1Dsp::UpdateDelayTime(int ms, int channel, int o) noexcept {
    if (m_pRam && (channel == 0 || channel == 1))
        AddEventInt(o, &State()->delayTime[channel], Q9fxDelaySamples(ms));
}

void CQ9fxFIXDLY1Dsp::UpdateFeedback(int value, int channel, int o) noexcept {
    if (m_pRam && (channel == 0 || channel == 1))
        AddEventFloat(o, &State()->feedback[channel], Q9fxClamp(float(value) * 0.01f, -0.998046875f, 0.998046875f));
}

void CQ9fxFIXDLY1Dsp::ApplyStep(int id, int s, int o) {
    tagQ9fxFIXDLY1State* st = State();
    switch (id) {
    case 20:
    case 24:
        UpdateDelayTime(s, id == 20 ? 0 : 1, o);
        break;
    case 22:
        m_iFeedback = s;
        UpdateFeedback(s, 0, o);
        UpdateFeedback(s, 1, o);
        break;
    case 23:
        for (int c = 0; c < 2; ++c) {
            AddEventFloat(o, &st->dampPole[c], CQ9fxModulation::DampPole(s));
            AddEventFloat(o, &st->dampGain[c], CQ9fxModulation::DampGain(s));
        }
        break;
    case 26:
    case 27: {
        const tagQ9fxShelf q = ShelfCoefficients(id == 26, s, 17);
        for (int c = 0; c < 2; ++c) {
            AddEventFloat(o, id == 26 ? &st->highB[c] : &st->lowB[c], q.b);
            AddEventFloat(o, id == 26 ? &st->highA[c] : &st->lowA[c], q.a);
            AddEventFloat(o, id == 26 ? &st->highC[c] : &st->lowC[c], q.c);
        }
        break;
    }
    default:
        break; // 21 and 25 are stored only
    }
}

void CQ9fxFIXDLY1Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fxFIXDLY1State* st = State();
    float* ring = Ring();
    const float* read[2] = {st->readLeft, st->readRight};
    if (!read[0] || !read[1])
        return;
    int n = st->writeIndex;
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        const float x[2] = {FlushInput(in[ch][i]), FlushInput(in[ch + 1][i])};
        const float g = NextWetGain();
        const float fill = Q9fxNextFill(st->fill, *m_pRam);
        float result[2];
        for (int c = 0; c < 2; ++c) {
            const float y = st->lowC[c] * (x[c] + st->lowB[c] * st->prevIn[c]) + st->lowA[c] * st->prevLow[c];
            const float z = st->highC[c] * (y + st->highB[c] * st->prevLow[c]) + st->highA[c] * st->prevHigh[c];
            st->prevIn[c] = x[c];
            st->prevLow[c] = y;
            st->prevHigh[c] = z;
            const float t = read[c][2 * ((n + st->delayTime[c]) & st->delayMask[c])];
            const float v = WriteClamp(fill * z + st->feedback[c] * st->dampGain[c] * t);
            ring[2 * (n & st->delayMask[c]) + c] =
                st->dampPole[c] * read[c][2 * ((n + st->dampOffset[c]) & st->dampMask[c])] + st->dampGain[c] * v;
            result[c] = ClampUnit((z + (t - z) * g) * 4.0f);
        }
        out[ch][i] = result[0];
        out[ch + 1][i] = result[1];
        n = (n - 1) & (kFrames - 1);
    }
    st->writeIndex = n;
}

CQ9fx010Dsp::CQ9fx010Dsp(void* memory, long eventCapacity)
    : CQ9fxFIXDLY1Dsp(memory, eventCapacity, ParamSettings(10)) {
    SetDelayPtr();
}

void CQ9fx010Dsp::SetDelayPtr() {
    if (!m_pRam)
        return;
    State()->readLeft = Ring();
    State()->readRight = Ring() + 1;
}

CQ9fx011Dsp::CQ9fx011Dsp(void* memory, long eventCapacity)
    : CQ9fxFIXDLY1Dsp(memory, eventCapacity, ParamSettings(11)) {
    SetDelayPtr();
}

void CQ9fx011Dsp::SetDelayPtr() {
    if (!m_pRam)
        return;
    State()->readLeft = Ring() + 1;
    State()->readRight = Ring();
}

} // namespace velmar::q9app
