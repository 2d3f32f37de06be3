/*
 * Filters each channel with two shelving stages and feeds the result into a short ring that serves
 * two purposes: it is the comb's delay line, and its newest record supplies the second stage's
 * feedback. Coefficients, comb amount and spacing arrive as events, so they change between
 * samples. Reset clears the signal history but keeps those settings, while OnFxChanged clears
 * both.
 */
#include "fx/CQ9fx023Dsp.h"

#include <cstring>

#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

const tagQ9fxParamSettings CQ9fx023Dsp::sm_aParamSettings[8] = {
    {-99, 99, 80}, {0, 9, 4}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {-12, 12, 0}, {-12, 12, 0},
};

CQ9fx023Dsp::CQ9fx023Dsp(void* memory, long eventCapacity)
    : CQ9fxFamilyDsp(memory, eventCapacity, sm_aParamSettings, 100.0f, 0.5f) {}

void CQ9fx023Dsp::OnFxChanged() {
    CQ9fxFamilyDsp::OnFxChanged();
    if (!m_pRam)
        return;
    std::memset(State(), 0, sizeof(tagQ9fx023State));
    Reset();
}

void CQ9fx023Dsp::Reset() {
    CQ9fxFamilyDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(Ring(), 0, sizeof(float) * 4 * kRecords);
    State()->eqState[0] = State()->eqState[1] = {};
    State()->writeIndex = 0;
}

void CQ9fx023Dsp::ApplyStep(int id, int v, int o) {
    tagQ9fx023State* st = State();
    switch (id) {
    case 20: {
        // The sign flips: step 80 gives e = -0.8, hence tap weights -0.8, 2.6, -0.8 and a peak of
        // 1 - 4e = 4.2.
        const float e = Q9fxClamp(-0.01f * float(v), -1.0f, 0.998046875f);
        const float amount[4] = {e, e, e, e};
        const tagQ9fxDspVector vector = Q9fxVector(amount);
        AddEvent(o, st->amount, &vector);
        break;
    }
    case 21:
        AddEventInt(o, &st->spacing, v + 1);
        break;
    case 26:
        PostVector(*this, o, &st->eq.high, ShelfCoefficients(true, v, 17));
        break;
    case 27:
        PostVector(*this, o, &st->eq.low, ShelfCoefficients(false, v, 17));
        break;
    default:
        break; // 22 to 25 are stored only
    }
}

void CQ9fx023Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fx023State* st = State();
    float* ring = Ring();
    constexpr uint32_t kMask = kRecords - 1;
    const float* inputGain = m_pRam->common.inputGain;
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        const uint32_t w = uint32_t(st->writeIndex);
        const float* previous = ring + 4 * ((w + 1) & kMask);
        float* record = ring + 4 * (w & kMask);
        // The write index falls by one a sample, so w + D is the record from D samples ago.
        const float* spaced = ring + 4 * ((w + uint32_t(st->spacing)) & kMask);
        const float g = NextWetGain();
        for (int c = 0; c < 2; ++c) {
            const float x = FlushInput(in[ch + c][i]) * inputGain[c];
            // The second stage's previous output is the record written one sample earlier.
            tagQ9fxShelfState& s = st->eqState[c];
            const float y1 = st->eq.low.c * (x + st->eq.low.b * s.x1) + st->eq.low.a * s.y1;
            const float y = st->eq.high.c * (y1 + st->eq.high.b * s.y1) + st->eq.high.a * previous[c];
            s.x1 = x;
            s.y1 = y1;
            record[c] = y;
            const float yD = spaced[c], dD = spaced[2 + c];
            // Storing y - yD lets the 2D tap be reached from only D back. After a spacing change,
            // the differences already stored still carry the old D.
            record[2 + c] = y - yD;
            const float e = st->amount[c];
            // At g = 1 the output sum becomes e y + (1 - 2e) yD + e y2D; at g = 0 the equalised
            // signal remains, not the raw input.
            const float wet = (yD + e * (y - yD)) - (y + e * dD);
            out[ch + c][i] = ClampUnit((y + g * wet) * 8.0f);
        }
        st->writeIndex = int32_t((w - 1) & kMask);
    }
}

} // namespace velmar::q9app
