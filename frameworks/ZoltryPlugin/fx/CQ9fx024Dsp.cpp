#include "fx/CQ9fx024Dsp.h"

#include <cstring>

namespace velmar::q9app {

namespace {

// Rows of parameters 20..27: depth, five stored only, high-shelf dB, low-shelf dB.
const tagQ9fxParamSettings kSettings[8] = {{0, 99, 80}, {0, 99, 0}, {0, 99, 0},   {0, 99, 0},
                                           {0, 99, 0},  {0, 99, 0}, {-12, 12, 0}, {-12, 12, 0}};

constexpr float kInputGain = 0.35f;
constexpr float kDefaultLevel = 50.0f;

} // namespace

const tagQ9fxParamSettings* CQ9fx024Dsp::Settings() noexcept {
    return kSettings;
}

tagQ9fx024State CQ9fx024Dsp::InitialImage() noexcept {
    tagQ9fx024State s{};
    for (int k = 0; k < 3; ++k)
        s.weight[k] = 0.084f;
    const uint32_t left[3] = {466, 469, 312}, right[3] = {406, 529, 372}, offset[3] = {96, 0, 32};
    for (int k = 0; k < 3; ++k) {
        s.left[k] = left[k];
        s.right[k] = right[k];
        s.offset[k] = offset[k];
    }
    s.mask[0] = s.mask[1] = kRing - 1;
    s.scale = CQ9fxModulation::kLfoScale;
    s.slowIncrement = 4;  // about 0.119 Hz
    s.fastIncrement = 86; // about 2.56 Hz
    return s;
}

CQ9fx024Dsp::CQ9fx024Dsp(void* memory, long eventCapacity)
    : CQ9fxModulationDsp(memory, eventCapacity, kSettings, kDefaultLevel, kInputGain) {}

void CQ9fx024Dsp::InitState() noexcept {
    *State() = InitialImage();
}

// The phases run on.
void CQ9fx024Dsp::Reset() {
    CQ9fxModulationDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(Ring(), 0, sizeof(float) * kClearedOnReset);
    tagQ9fx024State* st = State();
    st->eqState = {};
    st->writeIndex = 0;
}

void CQ9fx024Dsp::ApplyStep(int id, int v, int o) {
    tagQ9fx024State* st = State();
    if (ApplyShelfStep(id, v, o, st->eq))
        return;
    switch (id) {
    case 20: {
        const float d = float(v) * 2.56f;
        const tagQ9fxDspVector depth{{d, d, d, 0.0f}};
        AddEvent(o, st->depth, &depth);
        break;
    }
    default:
        break; // 21..25 are stored only
    }
}

// The stretches between events run with the state in locals; a wet gain that holds is
// read once per stretch.
void CQ9fx024Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fx024State* st = State();
    float* ring = Ring();
    const tagQ9fxDspCommon& common = m_pRam->common;
    constexpr uint32_t kMask = kRing - 1;
    const uint32_t mask = st->mask[0] & kMask, next = st->mask[1] & kMask;
    float* inL = in[ch];
    float* inR = in[ch + 1];
    float* outL = out[ch];
    float* outR = out[ch + 1];
    const float* hump = CQ9fxModulation::sm_afLfoTable + CQ9fxModulation::kDoubleHump;
    long i = 0;
    while (i < count) {
        const long end = DecodeRun(i, count);
        const tagQ9fxShelfEQ eq = st->eq;
        tagQ9fxShelfState eqState = st->eqState;
        const float inputGain = common.inputGain[0];
        const float scale = st->scale;
        uint32_t slowPhase = st->slowPhase, fastPhase = st->fastPhase;
        const uint32_t slowIncrement = st->slowIncrement, fastIncrement = st->fastIncrement;
        uint32_t w = uint32_t(st->writeIndex);
        float depth[3], weight[3];
        uint32_t left[3], right[3], offset[3];
        for (int k = 0; k < 3; ++k) {
            depth[k] = st->depth[k];
            weight[k] = st->weight[k];
            left[k] = st->left[k];
            right[k] = st->right[k];
            offset[k] = st->offset[k];
        }

        auto frame = [&](long j, float g, float fade) __attribute__((always_inline)) {
            const float xL = FlushInput(inL[j]);
            const float xR = FlushInput(inR[j]);
            const float y = Shelve(eq, eqState, inputGain * g * (xL + xR));

            slowPhase += slowIncrement;
            fastPhase += fastIncrement;
            const uint32_t is = slowPhase >> 13, ifast = fastPhase >> 13;
            const float fs = float(slowPhase & 8191u) * scale;
            const float ff = float(fastPhase & 8191u) * scale;

            float sumL = 0.0f, sumR = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const float* ts = hump + ((is + offset[k]) & 127u);
                const float* tf = hump + ((ifast + offset[k]) & 127u);
                const float m =
                    depth[k] * ((ts[0] + fs * (ts[1] - ts[0])) + weight[k] * (tf[0] + ff * (tf[1] - tf[0])));
                const tagQ9fxTap t = SplitTap(m);
                const uint32_t pL = w + t.whole + left[k];
                const uint32_t pR = w + t.whole + right[k];
                sumL += Linear(ring[pL & mask], ring[(pL + 1) & next], t.fraction);
                sumR += Linear(ring[pR & mask], ring[(pR + 1) & next], t.fraction);
            }
            ring[w & kMask] = y;
            w = (w - 1) & kMask;

            outL[j] = ClampUnit(4.0f * fade * sumL + (1.0f - g) * xL);
            outR[j] = ClampUnit(4.0f * fade * sumR + (1.0f - g) * xR);
        };
        if (WetGainHolds()) {
            // The line still carries the wet sum while the type changes: it fades with the gain.
            const float g = common.dryOutLevel, fade = DryOutFade();
            for (; i < end; ++i)
                frame(i, g, fade);
        } else {
            for (; i < end; ++i) {
                const float g = NextWetGain();
                frame(i, g, DryOutFade());
            }
        }
        st->eqState = eqState;
        st->slowPhase = slowPhase;
        st->fastPhase = fastPhase;
        st->writeIndex = int32_t(w);
    }
}

} // namespace velmar::q9app
