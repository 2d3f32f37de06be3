/*
 * Runs a feedback delay on the left channel and a modulation effect on the right, both kept in one
 * work area. A type change clears the state, loads the type's levels and default parameters, then
 * resets the lines. During playback most parameter steps become events timed to a sample; RunSplit
 * decodes them, advances the gains, takes the left output from DelayStep and the right one from
 * the type's lambda. Write positions move downwards, so higher ring offsets reach older samples.
 */
#include "fx/CQ9fxSplitDsp.h"

#include <cstring>

#include "fx/CQ9fxFLGDsp.h"
#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

namespace {

using M = CQ9fxModulation;

// Masking wraps an index only because the ring length is a power of two.
constexpr uint32_t kDelayMask = CQ9fxSplitDsp::kDelayRing - 1;

// Rows of parameters 20..27. The first four are the delay's (time ms, stored, feedback,
// damping), the others the right effect's.
const tagQ9fxSplitType kTypes[4] = {
    // 30 chorus: depth, rate index, waveform, stored
    {{{0, 500, 250},
      {0, 100, 0},
      {-99, 99, 50},
      {0, 99, 10},
      {0, 99, 60},
      {0, 216, 9},
      {0, 7, 1},
      {-99, 99, 0}},
     30.0f,
     40.0f,
     1.0f},
    // 31 flanger: depth, rate index, waveform, feedback
    {{{0, 500, 250},
      {0, 99, 0},
      {-99, 99, 50},
      {0, 99, 10},
      {0, 99, 70},
      {0, 216, 5},
      {0, 7, 4},
      {-99, 99, -75}},
     30.0f,
     60.0f,
     1.0f},
    // 32 phaser: depth, rate index, feedback, stored
    {{{0, 500, 250},
      {0, 10, 0},
      {-99, 99, 50},
      {0, 99, 10},
      {0, 99, 60},
      {0, 216, 22},
      {-99, 99, -75},
      {0, 99, 0}},
     30.0f,
     75.0f,
     0.125f},
    // 33 tremolo: depth, rate index, stored, shape blend
    {{{0, 500, 250},
      {0, 99, 0},
      {-99, 99, 50},
      {0, 99, 10},
      {0, 99, 80},
      {0, 216, 52},
      {0, 99, 0},
      {-99, 99, 0}},
     30.0f,
     100.0f,
     1.0f},
};

// Three-point read of a mono ring at base + m samples behind the write index.
float SweptTap(const float* ring, uint32_t mask, uint32_t write, uint32_t base, float m) noexcept {
    // The unsigned sum may run past the ring, and the mask folds each read back: write 16000, base
    // 937 and whole 100 give 17037, which is slot 653 of 16384.
    const tagQ9fxTap t = SplitTap(m);
    const uint32_t p = write + base + t.whole;
    return Quadratic(ring[p & mask], ring[(p + 1) & mask], ring[(p + 2) & mask], t.fraction);
}

// The waveform at the LFO's left point with the double hump blended in.
float BlendedLfo(uint32_t table, float blend, const tagQ9fxLfoPoint& p) noexcept {
    return LfoValue(table, p.left, p.fraction) + blend * LfoValue(M::kDoubleHump, p.left, p.fraction);
}

void PostRate(CQ9fxDsp& dsp, int sampleOffset, tagQ9fxLfo& lfo, int v) noexcept {
    dsp.AddEventInt(sampleOffset, &lfo.increment, int(M::LfoIncrement(v)));
}

} // namespace

// The row is type - 30, so 32 gives row 2; a type outside 30..33 falls back to the chorus row.
const tagQ9fxSplitType& CQ9fxSplitDsp::TypeData(int type) noexcept {
    return kTypes[type >= 30 && type <= 33 ? type - 30 : 0];
}

CQ9fxSplitDsp::CQ9fxSplitDsp(void* memory, long eventCapacity, const tagQ9fxSplitType& type)
    : CQ9fxTwoLevelDsp(memory, eventCapacity, type.settings, type.delayLevel, type.effectLevel),
      m_pType(&type) {
    InitParameters();
}

// The input gains live in the RAM block, so SetRam has to write them again for each block it
// brings.
void CQ9fxSplitDsp::InitParameters() noexcept {
    if (!m_pRam)
        return;
    m_pRam->common.inputGain[0] = 1.0f;
    m_pRam->common.inputGain[1] = m_pType->rightInputGain;
}

void CQ9fxSplitDsp::SetRam(tagQ9fxDspRam* ram) {
    CQ9fxTwoLevelDsp::SetRam(ram);
    InitParameters();
}

// The work area starts from the defaults of every parameter; the LFO phase from 0.
void CQ9fxSplitDsp::OnFxChanged() {
    CQ9fxTwoLevelDsp::OnFxChanged();
    if (!m_pRam)
        return;
    // Clearing comes first, or it would wipe the levels, the LFO scale and the phaser's depth,
    // which is written straight into this header.
    std::memset(WorkArea(), 0, kHeader);
    tagQ9fxSplitState* s = Split();
    s->level[0] = m_pType->delayLevel / 100.0f;
    s->level[1] = m_pType->effectLevel / 100.0f;
    Lfo()->scale = M::kLfoScale;
    for (int k = 0; k < kParams; ++k)
        ApplyStep(kFirstId + k, m_pType->settings[k].defaultValue, 0);
    Reset();
}

// Silences the delay but keeps its time, feedback and damping. The glides restart from 0, so the
// wet levels move up towards level[] instead of jumping there.
void CQ9fxSplitDsp::Reset() {
    CQ9fxTwoLevelDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(DelayRing(), 0, sizeof(float) * kDelayRing);
    tagQ9fxSplitState* s = Split();
    s->delayWrite = 0;
    s->levelGlide[0] = s->levelGlide[1] = 0.0f;
    ResetEffect();
}

void CQ9fxSplitDsp::ApplyStep(int id, int v, int o) {
    tagQ9fxSplitState* s = Split();
    switch (id) {
    case 20:
        // At 31.25 samples per millisecond, 250 ms gives int(7812.5) + 1 = 7813, and 500 ms gives
        // 15626, still inside the ring. The added 1 matters at 0 ms: offset 0 would read the slot
        // about to be overwritten, which holds the oldest sample.
        AddEventInt(o, &s->delayTime, int(float(v) * 31.25f) + 1);
        break;
    case 22:
        AddEventFloat(o, &s->feedback, Q9fxClamp(float(v) * 0.009667968f, -M::kNear, M::kNear));
        break;
    case 23:
        PostVector(*this, o, &s->damping, tagQ9fxDamping{M::DampPole(v), M::DampGain(v), {0.0f, 0.0f}});
        break;
    default:
        ApplyEffectStep(id, v, o);
        break;
    }
}

CQ9fxSplitDsp::Gains CQ9fxSplitDsp::NextGains() noexcept {
    tagQ9fxSplitState* s = Split();
    float gain[2];
    NextLevels(s->level, s->levelGlide, gain);
    return {gain[0], gain[1], NextLineGain()};
}

// The echo is read before the write, so it is delayTime samples old. DampedWrite also takes the
// sample stored one step earlier, at w + 1. The caller has already put the line gain into x and
// the feedback doesn't pass through it, so when that gain falls the stored echoes go on
// circulating.
float CQ9fxSplitDsp::DelayStep(float x) noexcept {
    tagQ9fxSplitState* s = Split();
    float* ring = DelayRing();
    const uint32_t w = uint32_t(s->delayWrite);
    const float echo = ring[(w + uint32_t(s->delayTime)) & kDelayMask];
    const float u = WriteClamp(m_pRam->common.inputGain[0] * x + s->feedback * s->damping.b * echo);
    ring[w & kDelayMask] = DampedWrite(s->damping.a, s->damping.b, u, ring[(w + 1) & kDelayMask]);
    // Unsigned arithmetic makes the step down from 0 land on 16383.
    s->delayWrite = int32_t((w - 1) & kDelayMask);
    return echo;
}

// ---- 30 and 31: delay and chorus, delay and flanger ----

CQ9fxSplitSweepDsp::CQ9fxSplitSweepDsp(void* memory, long eventCapacity, int type, uint32_t ring,
                                       uint32_t base)
    : CQ9fxSplitDsp(memory, eventCapacity, TypeData(type)), m_uRing(ring), m_uBase(base),
      m_bFlanger(type == 31) {}

void CQ9fxSplitSweepDsp::ApplyEffectStep(int id, int v, int o) {
    auto* sw = Effect<tagQ9fxSplitSweep>();
    switch (id) {
    case 24:
        AddEventFloat(o, &sw->depth, float(v) * 2.56f);
        break;
    case 25:
        m_iRate = v;
        PostRate(*this, o, sw->lfo, v);
        break;
    case 26: {
        // The chorus: the triangle for 1, 3 and 7, the sine-like waveform otherwise.
        const uint32_t table = v == 1 || v == 3 || v == 7 ? M::kTriangle : M::kSine;
        // Table and blend travel as one vector so that they change together. The chorus's zero
        // blend switches off the double hump in BlendedLfo.
        PostVector(*this, o, &sw->shape,
                   m_bFlanger ? CQ9fxFLGDsp::Shape(v) : tagQ9fxShape{table, 0.0f, 0.0f, 0});
        break;
    }
    case 27:
        // The chorus posts nothing, so its feedback keeps the 0 left by OnFxChanged.
        if (m_bFlanger)
            AddEventFloat(o, &sw->feedback, CQ9fxFLGDsp::Feedback(v));
        break;
    default:
        break; // 21 (and the chorus's 27) are stored only
    }
}

void CQ9fxSplitSweepDsp::ResetEffect() {
    std::memset(EffectRing(), 0, sizeof(float) * m_uRing);
    Effect<tagQ9fxSplitSweep>()->write = 0;
}

void CQ9fxSplitSweepDsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    auto* sw = Effect<tagQ9fxSplitSweep>();
    float* ring = EffectRing();
    const uint32_t mask = m_uRing - 1, base = m_uBase;
    // The ring and its size hold for the block, but the state is read through sw on each sample
    // because RunSplit decodes events between samples.
    RunSplit<false>(in, out, count, ch, [&](float xR, const Gains& g) {
        const tagQ9fxLfoPoint p = StepLfo(sw->lfo);
        const uint32_t w = uint32_t(sw->write);
        const float v =
            SweptTap(ring, mask, w, base, BlendedLfo(sw->shape.table, sw->shape.l, p) * sw->depth);
        // The tap was read before this write, and the line gain scales the new input alone, not
        // the feedback.
        ring[w & mask] = WriteClamp(sw->feedback * v + g.line * xR);
        sw->write = int32_t((w - 1) & mask);
        return MixOutput(xR, v, g.effect);
    });
}

// ---- 32: delay and phaser ----

CQ9fx032Dsp::CQ9fx032Dsp(void* memory, long eventCapacity)
    : CQ9fxSplitDsp(memory, eventCapacity, TypeData(32)) {}

void CQ9fx032Dsp::ApplyEffectStep(int id, int v, int o) {
    auto* ph = Effect<tagQ9fxSplitPhaser>();
    switch (id) {
    case 24:
        // The top value 99 reaches 0.495, the same as kCentre; the default 60 gives 0.3.
        ph->depth = float(v) * 0.005f; // at once
        break;
    case 25:
        PostRate(*this, o, ph->lfo, v);
        break;
    case 26:
        AddEventFloat(o, &ph->feedback,
                      0.934696197509765625f * Q9fxClamp(float(v) * 0.01f, -M::kNear, M::kNear));
        break;
    default:
        break; // 21 and 27 are stored only
    }
}

void CQ9fx032Dsp::ResetEffect() {
    auto* ph = Effect<tagQ9fxSplitPhaser>();
    for (float& w : ph->w)
        w = 0.0f;
    ph->previous = 0.0f;
}

void CQ9fx032Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    auto* ph = Effect<tagQ9fxSplitPhaser>();
    const float inputGain = m_pRam->common.inputGain[1];
    RunSplit<false>(in, out, count, ch, [&](float xR, const Gains& g) {
        constexpr float k = M::kPole;
        const tagQ9fxLfoPoint p = StepLfo(ph->lfo);
        // With depth 0.3 and a waveform value of 0.5 the coefficient is -(0.495 + 0.15) = -0.645.
        const float q = Q9fxClamp(-(kCentre + LfoValue(M::kTriangle, p.left, p.fraction) * ph->depth),
                                  -M::kNear, M::kNear);
        // The feedback takes the last sample's output, as this one's isn't known yet. The input
        // enters at an eighth, which the factor 8 in the output mix undoes.
        const float u = WriteClamp(inputGain * xR + ph->feedback * ph->previous);
        float* w = ph->w;
        const float w1 = k * (u + q * w[0]);
        const float w2 = k * ((w1 + w[1]) * q + w[0]);
        const float w3 = k * ((w2 + w[2]) * q + w[1]);
        const float w4 = k * ((w3 + w[3]) * q + w[2]);
        const float o = w4 * q + w[3];
        // The memories change only once the chain is done: w2 needs the old w[0] and w3 the old
        // w[1], so storing them earlier would break the later sections.
        w[0] = w1;
        w[1] = w2;
        w[2] = w3;
        w[3] = w4;
        ph->previous = o;
        return MixOutput(xR, 8.0f * o, g.effect);
    });
}

// ---- 33: delay and tremolo ----

CQ9fx033Dsp::CQ9fx033Dsp(void* memory, long eventCapacity)
    : CQ9fxSplitDsp(memory, eventCapacity, TypeData(33)) {}

void CQ9fx033Dsp::ApplyEffectStep(int id, int v, int o) {
    auto* t = Effect<tagQ9fxSplitTremolo>();
    switch (id) {
    case 24:
        AddEventFloat(o, &t->depth, float(v) / 100.0f);
        break;
    case 25:
        PostRate(*this, o, t->lfo, v);
        break;
    case 27:
        AddEventFloat(o, &t->blend, float(v) * 0.0028125f);
        break;
    default:
        break; // 21 and 26 are stored only
    }
}

// The delay's echo comes back inverted by the loop gain: this type outputs it negated.
void CQ9fx033Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    auto* t = Effect<tagQ9fxSplitTremolo>();
    RunSplit<true>(in, out, count, ch, [&](float xR, const Gains& g) {
        constexpr float k = M::kPole;
        const tagQ9fxLfoPoint p = StepLfo(t->lfo);
        // The blend can push the waveform outside 0..1. Above 1 a deep setting could flip the
        // gain's sign; below 0 the level would rise past the undipped one.
        const float s = Q9fxClamp(BlendedLfo(M::kSine, t->blend, p), 0.0f, 1.0f);
        // At effect level 1 this comes to -k xR (1 - depth s), so depth 0.8 with s = 1 leaves a
        // fifth of the undipped level; at level 0 only xR remains.
        return ClampUnit(xR + g.effect * (t->depth * s * (k * xR) - (xR + k * xR)));
    });
}

} // namespace velmar::q9app
