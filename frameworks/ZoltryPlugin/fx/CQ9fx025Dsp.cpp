#include "fx/CQ9fx025Dsp.h"

#include <cstring>

namespace velmar::q9app {

namespace {

// Rows of parameters 20..27: depth, one stored only, speed column, four stored only,
// slow / fast.
const tagQ9fxParamSettings kSettings[8] = {{0, 99, 62}, {0, 10, 0}, {-10, 10, 5}, {0, 10, 0},
                                           {0, 10, 0},  {0, 10, 0}, {0, 10, 0},   {0, 1, 0}};

constexpr float kInputGain = 0.5f;
constexpr float kDefaultLevel = 100.0f;
constexpr uint32_t kMask = CQ9fx025Dsp::kRing - 1;

// Crossover and horn-loop constants.
constexpr float kNear = 0.998046875f;
constexpr float kHighPole = 0.9667934775f;
constexpr float kLowPole = 0.9079970121f;
constexpr float kHighGain = 0.975f;
constexpr float kLowGain = 0.045f;
constexpr uint32_t kHornBase = 502, kDrumBase = 286;
// Deepest path through the lines: the horn's Doppler tap, then the farthest reflection.
constexpr uint32_t kReach = kHornBase + 48 + 2 + 611;

// One step of a rotor's speed ramp, then its LFO value (the sine-like waveform).
float Turn(tagQ9fxRotor& r, uint32_t target, float scale) noexcept {
    if (--r.counter <= 0) {
        r.counter = r.period;
        if (r.current < target)
            ++r.current;
        else if (r.current > target)
            --r.current;
    }
    r.phase += r.current;
    return LfoValue(CQ9fxModulation::kSine, r.phase >> 13, float(r.phase & 8191u) * scale);
}

} // namespace

const int32_t CQ9fx025Dsp::sm_aiHornSpeedTable025[42] = {
    16,  17,  17,  18,  19,  20,  21,  22,  23,  23,  24,  25,  26,  27,  28,  29,  30,  30,  31,  32,  33,
    132, 141, 150, 159, 168, 177, 186, 194, 203, 212, 221, 230, 239, 248, 256, 265, 274, 283, 292, 301, 310};

const tagQ9fxParamSettings* CQ9fx025Dsp::Settings() noexcept {
    return kSettings;
}

uint32_t CQ9fx025Dsp::HornTarget(bool fast, int column) noexcept {
    const int c = column < -10 ? -10 : (column > 10 ? 10 : column);
    return uint32_t(sm_aiHornSpeedTable025[(fast ? 21 : 0) + c + 10]);
}

CQ9fx025Dsp::CQ9fx025Dsp(void* memory, long eventCapacity)
    : CQ9fxModulationDsp(memory, eventCapacity, kSettings, kDefaultLevel, kInputGain),
      m_iColumn(kSettings[2].defaultValue), m_iFast(kSettings[7].defaultValue) {}

// A new memory starts with the speed column and the switch at their defaults.
void CQ9fx025Dsp::SetRam(tagQ9fxDspRam* ram) {
    CQ9fxModulationDsp::SetRam(ram);
    m_iColumn = kSettings[2].defaultValue;
    m_iFast = kSettings[7].defaultValue;
}

// The rotors start at rest: their targets arrive with parameters 22 and 27.
void CQ9fx025Dsp::InitState() noexcept {
    tagQ9fx025State* st = State();
    *st = {};
    st->horn.period = kHornPeriod;
    st->drum.period = kDrumPeriod;
    st->scale = CQ9fxModulation::kLfoScale;
}

void CQ9fx025Dsp::Reset() {
    CQ9fxModulationDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(HornRing(), 0, sizeof(float) * 4 * kRing);
    tagQ9fx025State* st = State();
    st->x1 = st->k1 = st->j1 = st->hornOut = 0.0f;
    st->hornWrite = st->drumWrite = st->reflectWrite = 0;
    m_Fill.Restart();
}

void CQ9fx025Dsp::PostTargets(int o) noexcept {
    const uint32_t horn = HornTarget(m_iFast != 0, m_iColumn);
    const uint32_t drum = m_iFast != 0 ? kDrumFast : kDrumSlow;
    tagQ9fxDspVector v{};
    const uint32_t targets[4] = {horn, drum, 0, 0};
    std::memcpy(v.v, targets, sizeof targets);
    AddEvent(o, State()->target, &v);
}

void CQ9fx025Dsp::ApplyStep(int id, int v, int o) {
    switch (id) {
    case 20: {
        const float d = m_afValue[0];
        PostVector(*this, o, &State()->depth, tagQ9fx025Depth{0.999f * d, 0.9992f * d, 48.0f * d, 40.96f * d});
        break;
    }
    case 22:
        m_iColumn = v;
        PostTargets(o);
        break;
    case 27:
        m_iFast = v;
        PostTargets(o);
        break;
    default:
        break; // 21 and 23..26 are stored only
    }
}

void CQ9fx025Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fx025State* st = State();
    float* horn = HornRing();
    float* drum = DrumRing();
    float* reflect = ReflectRing();
    constexpr float k = CQ9fxModulation::kPole;
    float* outL = out[ch];
    float* outR = out[ch + 1];
    for (long i = 0; i < count; ++i) {
        const auto [xL, xR] = TakeInput(in, ch, i);
        const float lh = Turn(st->horn, st->target[0], st->scale);
        const float ld = Turn(st->drum, st->target[1], st->scale);

        // Crossover: a high band K and a low band J of the mono sum.
        const float x = 0.5f * (xL + xR);
        const float K = k * (kHighGain * (x - kNear * st->x1) - kHighPole * st->k1);
        const float J = kLowGain * (x + kNear * st->x1) + kLowPole * st->j1;

        // Horn: a short loop, the Doppler tap, the resonance gated by the rotor.
        const uint32_t wh = uint32_t(st->hornWrite);
        const float hin = k * (K - kHighPole * horn[(wh + 1) & kMask] - kNear * st->k1);
        const tagQ9fxTap th = SplitTap(st->depth.hornDoppler * lh);
        const uint32_t p = wh + kHornBase + th.whole;
        const float hout = kNear * (Linear(horn[p & kMask], horn[(p + 1) & kMask], th.fraction) +
                                    kNear * horn[(wh + 2) & kMask]) +
                           st->depth.resonance * st->hornOut * lh;
        st->hornOut = hout;
        horn[wh & kMask] = hin;
        st->hornWrite = int32_t((wh - 1) & kMask);
        const float hA = hout - st->depth.modulation * lh * hout;

        // Drum: the Doppler tap over the low band.
        const uint32_t wd = uint32_t(st->drumWrite);
        const tagQ9fxTap td = SplitTap(st->depth.drumDoppler * ld);
        const uint32_t q = wd + kDrumBase + td.whole;
        const float dout = Linear(drum[q & kMask], drum[(q + 1) & kMask], td.fraction) + kNear * J;
        drum[wd & kMask] = kNear * J + st->j1;
        st->drumWrite = int32_t((wd - 1) & kMask);

        st->x1 = x;
        st->k1 = K;
        st->j1 = J;

        // Reflections place the bands: horn in lane 0, drum in lane 1 of each frame.
        const uint32_t wr = uint32_t(st->reflectWrite);
        const auto h = [&](uint32_t n) { return reflect[2 * ((wr + n) & kMask)]; };
        const auto d = [&](uint32_t n) { return reflect[2 * ((wr + n) & kMask) + 1]; };
        const float left = WriteClamp(0.5f * (h(10) + h(210)) - 0.5f * h(611) + 0.7f * d(100) - 0.7f * d(539));
        const float right = WriteClamp(0.5f * h(607) - 0.5f * (h(10) + h(143)) + 0.7f * d(498) - 0.7f * d(180));
        reflect[2 * (wr & kMask)] = hA;
        reflect[2 * (wr & kMask) + 1] = dout;
        st->reflectWrite = int32_t((wr - 1) & kMask);

        const float g = m_Fill.Filling(kReach) ? 0.0f : NextWetGain();
        outL[i] = ClampUnit(xL + g * (left - xL));
        outR[i] = ClampUnit(xR + g * (right - xR));
    }
}

} // namespace velmar::q9app
