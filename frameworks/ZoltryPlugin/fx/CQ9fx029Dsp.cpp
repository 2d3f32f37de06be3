#include "fx/CQ9fx029Dsp.h"

#include <cstring>

#include "fx/CQ9fxModulation.h"
#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

const tagQ9fxParamSettings CQ9fx029Dsp::sm_aParamSettings[8] = {
    {0, 500, 250}, {0, 100, 0}, {-99, 99, 50}, {0, 99, 10}, {0, 500, 260}, {0, 100, 0}, {-99, 99, 50}, {0, 99, 10},
};

const tagQ9fx029State& CQ9fx029Dsp::InitRamFx() noexcept {
    static const tagQ9fx029State image = [] {
        tagQ9fx029State im;
        std::memset(&im, 0, sizeof im);
        im.level[0] = im.level[1] = 0.3f;
        im.mask[0] = im.mask[1] = kDelay - 1;
        return im;
    }();
    return image;
}

CQ9fx029Dsp::CQ9fx029Dsp(void* memory, long eventCapacity)
    : CQ9fxTwoLevelDsp(memory, eventCapacity, sm_aParamSettings, 30.0f, 30.0f) {}

void CQ9fx029Dsp::OnFxChanged() {
    CQ9fxTwoLevelDsp::OnFxChanged();
    if (!m_pRam)
        return;
    tagQ9fx029State* st = State();
    std::memcpy(st, &InitRamFx(), sizeof *st);
    st->ring[0] = Ring(0);
    st->ring[1] = Ring(1);
    Reset();
}

void CQ9fx029Dsp::Reset() {
    CQ9fxTwoLevelDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(Ring(0), 0, sizeof(float) * 2 * kDelay);
    State()->writeIndex = 0;
    State()->fill = 0.0f;
    State()->levelGlide[0] = State()->levelGlide[1] = 0.0f;
}

// Ids 20..23 set the left delay, 24..27 the right one.
void CQ9fx029Dsp::ApplyStep(int id, int s, int o) {
    tagQ9fx029State* st = State();
    const int c = id < 24 ? 0 : 1;
    switch (id - 4 * c) {
    case 20:
        AddEventInt(o, &st->delayTime[c], Q9fxDelaySamples(s));
        break;
    case 22:
        AddEventFloat(o, &st->feedback[c], Q9fxDelayFeedback(s));
        break;
    case 23:
        AddEventFloat(o, &st->dampA[c], CQ9fxModulation::DampPole(s));
        AddEventFloat(o, &st->dampB[c], CQ9fxModulation::DampGain(s));
        break;
    default:
        break; // 21 and 25 are stored only
    }
}

void CQ9fx029Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fx029State* st = State();
    float* ring[2] = {Ring(0), Ring(1)};
    constexpr int kMask = kDelay - 1;
    int w = st->writeIndex;
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        float gain[2];
        NextLevels(st->level, st->levelGlide, gain);
        const float fill = Q9fxNextFill(st->fill, *m_pRam);
        for (int c = 0; c < 2; ++c) {
            const float x = FlushInput(in[ch + c][i]);
            float* r = ring[c];
            const float k = r[(w + st->delayTime[c]) & kMask];
            r[w & kMask] =
                st->dampB[c] * WriteClamp(fill * x + st->feedback[c] * st->dampB[c] * k) + st->dampA[c] * r[(w + 1) & kMask];
            out[ch + c][i] = ClampUnit(x + gain[c] * (k - x));
        }
        w = (w - 1) & kMask;
    }
    st->writeIndex = w;
}

} // namespace velmar::q9app
