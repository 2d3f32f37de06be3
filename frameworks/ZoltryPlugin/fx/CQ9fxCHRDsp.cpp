#include "fx/CQ9fxCHRDsp.h"

#include <cstring>

namespace velmar::q9app {

namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;

// Rows of parameters 20..27: depth, rate index, waveform, (stored), delay ms, (stored),
// high-shelf dB, low-shelf dB.
const tagQ9fxCHRType kChorus[2] = {
    {{{0, 99, 60}, {0, 216, 15}, {0, 7, 3}, {0, 100, 0}, {0, 200, 10}, {0, 100, 0}, {-12, 12, 0}, {-12, 12, 0}},
     40.0f,
     kAllOnes,
     64},
    {{{0, 99, 20}, {0, 216, 36}, {0, 7, 2}, {0, 100, 0}, {0, 200, 5}, {0, 100, 0}, {-12, 12, 0}, {-12, 12, 0}},
     40.0f,
     kAllOnes,
     0},
};

} // namespace

const tagQ9fxCHRType& CQ9fxCHRDsp::TypeData(int type) noexcept {
    return kChorus[type == 13 ? 1 : 0];
}

tagQ9fxCHRState CQ9fxCHRDsp::InitialImage(const tagQ9fxCHRType& type) noexcept {
    tagQ9fxCHRState s{};
    for (uint32_t& m : s.mask)
        m = kRing - 1;
    s.straight = type.straight;
    s.lfo.scale = CQ9fxModulation::kLfoScale;
    s.lfo.right = type.rightOffset;
    return s;
}

CQ9fxCHRDsp::CQ9fxCHRDsp(void* memory, long eventCapacity, const tagQ9fxCHRType& type)
    : CQ9fxModulationDsp(memory, eventCapacity, type.settings, type.param3Default, 1.0f), m_pType(&type),
      m_Image(InitialImage(type)) {}

void CQ9fxCHRDsp::InitState() noexcept {
    std::memcpy(State(), &m_Image, sizeof m_Image);
}

// The LFO phase runs on.
void CQ9fxCHRDsp::Reset() {
    CQ9fxModulationDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(Ring(), 0, sizeof(float) * 2 * kRing);
    tagQ9fxCHRState* st = State();
    st->eqState[0] = st->eqState[1] = tagQ9fxShelfState{};
    st->writeIndex = 0;
    m_Fill.Restart();
}

void CQ9fxCHRDsp::ApplyStep(int id, int v, int o) {
    tagQ9fxCHRState* st = State();
    if (ApplyShelfStep(id, v, o, st->eq))
        return;
    switch (id) {
    case 20:
        PostVector(*this, o, &st->depth, Pair(float(v) * 2.56f));
        break;
    case 21:
        m_iRate = v;
        AddEventInt(o, &st->lfo.increment, int(CQ9fxModulation::LfoIncrement(v)));
        break;
    case 22:
        PostVector(*this, o, &st->shape, tagQ9fxShape{CQ9fxModulation::WaveformOffset(v), 0.0f, 0.0f, 0});
        break;
    case 24:
        PostVector(*this, o, &st->delay, IntPair(int(float(v) * 31.25f) + 1));
        break;
    default:
        break; // 23 and 25 are stored only
    }
}

template <bool Feedback>
void CQ9fxCHRDsp::Sweep(float** in, float** out, long count, int ch) noexcept {
    tagQ9fxCHRState* st = State();
    float* ring = Ring();
    constexpr uint32_t kMask = kRing - 1;
    const uint32_t m0L = st->mask[0] & kMask, m0R = st->mask[1] & kMask;
    const uint32_t m1L = st->mask[2] & kMask, m1R = st->mask[3] & kMask;
    float* outL = out[ch];
    float* outR = out[ch + 1];
    for (long i = 0; i < count; ++i) {
        const auto [xL, xR] = TakeInput(in, ch, i);
        const float yL = Shelve(st->eq, st->eqState[0], xL);
        const float yR = Shelve(st->eq, st->eqState[1], xR);

        const tagQ9fxLfoPoint p = StepLfo(st->lfo);
        float sL = LfoValue(st->shape.table, p.left, p.fraction);
        float sR = LfoValue(st->shape.table, p.right, p.fraction);
        if constexpr (Feedback) {
            sL += st->shape.l * LfoValue(CQ9fxModulation::kDoubleHump, p.left, p.fraction);
            sR += st->shape.r * LfoValue(CQ9fxModulation::kDoubleHump, p.right, p.fraction);
        }
        const tagQ9fxTap tL = SplitTap(sL * st->depth.l);
        const tagQ9fxTap tR = SplitTap(sR * st->depth.r);

        // Taps are read before this sample's frame is written.
        const uint32_t w = uint32_t(st->writeIndex);
        const uint32_t lineL = st->straight ? 0u : 1u;
        const uint32_t lineR = 1u - lineL;
        const uint32_t pL = w + uint32_t(st->delay.l) + tL.whole;
        const uint32_t pR = w + uint32_t(st->delay.r) + tR.whole;
        const float vL = Quadratic(ring[2 * (pL & m0L) + lineL], ring[2 * ((pL + 1) & m1L) + lineL],
                                   ring[2 * ((pL + 2) & m0L) + lineL], tL.fraction);
        const float vR = Quadratic(ring[2 * (pR & m0R) + lineR], ring[2 * ((pR + 1) & m1R) + lineR],
                                   ring[2 * ((pR + 2) & m0R) + lineR], tR.fraction);
        float* frame = ring + 2 * (w & kMask);
        if constexpr (Feedback) {
            // A flanger's feedback takes the line round again: what it takes fades in, so
            // no step of a tone already sounding comes back round after a type change.
            const float in = NextLineGain();
            frame[0] = WriteClamp(in * yL + st->feedback.l * vL);
            frame[1] = WriteClamp(in * yR + st->feedback.r * vR);
        } else {
            frame[0] = WriteClamp(yL);
            frame[1] = WriteClamp(yR);
        }
        st->writeIndex = int32_t((w - 1) & kMask);

        const uint32_t reachL = uint32_t(st->delay.l) + tL.whole + 2;
        const uint32_t reachR = uint32_t(st->delay.r) + tR.whole + 2;
        const float g = m_Fill.Filling(reachL > reachR ? reachL : reachR) ? 0.0f : NextWetGain();
        outL[i] = MixScaled(yL, vL, g, 4.0f);
        outR[i] = MixScaled(yR, vR, g, 4.0f);
    }
}

template void CQ9fxCHRDsp::Sweep<true>(float**, float**, long, int) noexcept;

void CQ9fxCHRDsp::processReplacingCPP(float** in, float** out, long count, int channelIndex) {
    Sweep<false>(in, out, count, channelIndex);
}

} // namespace velmar::q9app
