/*
 * Shelves each input channel, then scales it by a gain that follows the LFO. Parameter steps are
 * posted as events into the state that the sample loop reads, with the same value for both
 * channels. The channels differ only in the LFO point they read, which the type's right offset
 * sets.
 */
#include "fx/CQ9fxTRMDsp.h"

namespace velmar::q9app {

namespace {

// Rows of parameters 20..27: depth, rate index, waveform, shape, two stored only,
// high-shelf dB, low-shelf dB.
const tagQ9fxTRMType kTremolo[2] = {
    {{{0, 99, 80}, {0, 216, 52}, {0, 7, 2}, {-99, 99, 99}, {0, 100, 0}, {0, 100, 0}, {-12, 12, 0}, {-12, 12, 0}},
     100.0f,
     64},
    {{{0, 99, 63}, {0, 216, 109}, {0, 7, 1}, {-99, 99, 0}, {0, 100, 0}, {0, 100, 0}, {-12, 12, 0}, {-12, 12, 0}},
     100.0f,
     0},
};

constexpr float kInputGain = 0.5f;
constexpr float kOutputGain = 8.0f;

} // namespace

const tagQ9fxTRMType& CQ9fxTRMDsp::TypeData(int type) noexcept {
    // Any type other than 19 gets the row of type 18.
    return kTremolo[type == 19 ? 1 : 0];
}

// y + g (depth s (k y) - (y + k y)) over y: the dip never quite reaches silence.
float CQ9fxTRMDsp::Gain(float g, float depth, float s) noexcept {
    constexpr float k = CQ9fxModulation::kPole;
    // At g = 1 this reduces to -k (1 - depth s). Depth stops at 0.99, so s = 1 still leaves a
    // hundredth of -k; at g = 0 the gain is 1 whatever the LFO does.
    return 1.0f + g * (depth * s * k - (1.0f + k));
}

CQ9fxTRMDsp::CQ9fxTRMDsp(void* memory, long eventCapacity, const tagQ9fxTRMType& type)
    : CQ9fxModulationDsp(memory, eventCapacity, type.settings, type.param3Default, kInputGain), m_pType(&type) {}

void CQ9fxTRMDsp::InitState() noexcept {
    tagQ9fxTRMState* st = State();
    *st = {};
    // Set after the state is zeroed, which also starts the LFO phase from 0.
    st->lfo.scale = CQ9fxModulation::kLfoScale;
    st->lfo.right = m_pType->rightOffset;
}

// The LFO phase runs on.
void CQ9fxTRMDsp::Reset() {
    CQ9fxModulationDsp::Reset();
    // Old filter memory would otherwise ring into the first samples after a reset.
    if (m_pRam)
        State()->eqState[0] = State()->eqState[1] = tagQ9fxShelfState{};
}

void CQ9fxTRMDsp::ApplyStep(int id, int v, int o) {
    tagQ9fxTRMState* st = State();
    // The shelf parameters are tried first; a true result means the id is dealt with.
    if (ApplyShelfStep(id, v, o, st->eq))
        return;
    switch (id) {
    case 20:
        PostVector(*this, o, &st->depth, Pair(float(v) / 100.0f));
        break;
    case 21:
        AddEventInt(o, &st->lfo.increment, int(CQ9fxModulation::LfoIncrement(v)));
        break;
    case 22:
        AddEventInt(o, &st->table, int(CQ9fxModulation::WaveformOffset(v)));
        break;
    case 23:
        PostVector(*this, o, &st->blend, Pair(float(v) * 0.0028125f));
        break;
    default:
        break; // 24 and 25 are stored only
    }
}

void CQ9fxTRMDsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fxTRMState* st = State();
    const tagQ9fxDspCommon& common = m_pRam->common;
    float* outputs[2] = {out[ch], out[ch + 1]};
    for (long i = 0; i < count; ++i) {
        const Frame input = TakeInput(in, ch, i);
        const float y[2] = {Shelve(st->eq, st->eqState[0], input.l * common.inputGain[0]),
                            Shelve(st->eq, st->eqState[1], input.r * common.inputGain[1])};
        // The LFO and the wet gain advance once per frame, outside the channel loop; stepping them
        // per channel would double their speed and set the channels apart.
        const tagQ9fxLfoPoint p = StepLfo(st->lfo);
        const uint32_t point[2] = {p.left, p.right};
        const float blend[2] = {st->blend.l, st->blend.r};
        const float depth[2] = {st->depth.l, st->depth.r};
        const float g = NextWetGain();
        for (int c = 0; c < 2; ++c) {
            float s = LfoValue(st->table, point[c], p.fraction) +
                      blend[c] * LfoValue(CQ9fxModulation::kDoubleHump, point[c], p.fraction);
            // Keeps the blended waveform in the range Gain expects: a sum of 1.18 becomes 1.
            s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
            outputs[c][i] = ClampUnit(y[c] * Gain(g, depth[c], s) * kOutputGain);
        }
    }
}

} // namespace velmar::q9app
