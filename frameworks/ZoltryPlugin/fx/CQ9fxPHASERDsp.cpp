/*
 * Runs the stereo phaser. Parameter steps update the work area, mostly through timed events, and
 * the sample loop reads that state after taking the events due for the sample. The LFO value sets
 * one coefficient per channel, shared by the three sections of that channel's chain. Steps and
 * loop both need the memory block in place.
 */
#include "fx/CQ9fxPHASERDsp.h"

namespace velmar::q9app {

namespace {

// Rows of parameters 20..27: depth, rate index, waveform, feedback, centre, and three
// stored only.
const tagQ9fxPHASERType kPhaser[2] = {
    {{{0, 99, 60}, {0, 216, 22}, {0, 7, 2}, {-99, 99, -75}, {0, 99, 99}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}},
     75.0f,
     0xFFFFFFFFu},
    {{{0, 99, 69}, {0, 216, 18}, {0, 7, 1}, {-99, 99, 87}, {0, 99, 99}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}},
     40.0f,
     0u},
};

// The phaser scales its input down and its chain output up by the same factor.
constexpr float kInputGain = 0.125f;
// The small input leaves room under WriteClamp: a full-scale sample enters as 0.125, so feedback
// can build the signal to about eight times that before it clips.
constexpr float kOutputGain = 8.0f;

} // namespace

const tagQ9fxPHASERType& CQ9fxPHASERDsp::TypeData(int type) noexcept {
    return kPhaser[type == 17 ? 1 : 0];
}

float CQ9fxPHASERDsp::Coefficient(float offset, float centre, float m) noexcept {
    const float q = -(offset + centre + m);
    // The limit keeps the sections stable. Depth and centre at 99 give 0.495 + 0.495 = 0.99, so
    // the listed ranges stay inside it.
    return q < -CQ9fxModulation::kNear ? -CQ9fxModulation::kNear : (q > CQ9fxModulation::kNear ? CQ9fxModulation::kNear : q);
}

// The factor is 0.966796875 squared.
float CQ9fxPHASERDsp::Feedback(int value) noexcept {
    float f = float(value) * 0.01f;
    f = f < -CQ9fxModulation::kNear ? -CQ9fxModulation::kNear : (f > CQ9fxModulation::kNear ? CQ9fxModulation::kNear : f);
    return 0.934696197509765625f * f;
}

CQ9fxPHASERDsp::CQ9fxPHASERDsp(void* memory, long eventCapacity, const tagQ9fxPHASERType& type)
    : CQ9fxModulationDsp(memory, eventCapacity, type.settings, type.param3Default, kInputGain), m_pType(&type) {}

void CQ9fxPHASERDsp::InitState() noexcept {
    tagQ9fxPHASERState* st = State();
    *st = {};
    // The cleared state needs both values before the first sample: with a scale of 0 the LFO would
    // jump from point to point without interpolation.
    st->stereo = m_pType->stereo;
    st->lfo.scale = CQ9fxModulation::kLfoScale;
}

// The LFO phase runs on.
void CQ9fxPHASERDsp::Reset() {
    CQ9fxModulationDsp::Reset();
    if (!m_pRam)
        return;
    for (auto& channel : State()->chain)
        for (float& s : channel)
            s = 0.0f;
}

void CQ9fxPHASERDsp::RefreshDepth(int o) noexcept {
    tagQ9fxPHASERState* st = State();
    st->depth = float(m_iDepth) * 0.005f;
    const float centre = float(m_iCentre) * 0.005f;
    // The loop subtracts the swing on a mirrored right channel, so an offset equal to the depth
    // keeps both channels in one range. With depth 0.3 and centre 0.495 the left coefficient moves
    // from -0.495 towards -0.795 while the right moves from -0.795 towards -0.495.
    PostVector(*this, o, &st->sweep, tagQ9fxPHASERSweep{0.0f, st->stereo ? st->depth : 0.0f, centre, centre});
}

void CQ9fxPHASERDsp::ApplyStep(int id, int v, int o) {
    tagQ9fxPHASERState* st = State();
    switch (id) {
    case 20:
        // Kept as a member because a later change of the centre or the rate rebuilds the sweep
        // from both values.
        m_iDepth = v;
        RefreshDepth(o);
        break;
    case 21:
        AddEventInt(o, &st->lfo.increment, int(CQ9fxModulation::LfoIncrement(v)));
        RefreshDepth(o);
        break;
    case 22:
        AddEventInt(o, &st->table, int(CQ9fxModulation::WaveformOffset(v)));
        break;
    case 23:
        PostVector(*this, o, &st->feedback, Pair(Feedback(v)));
        break;
    case 24:
        m_iCentre = v;
        RefreshDepth(o);
        break;
    default:
        break; // 25, 26 and 27 are stored only
    }
}

void CQ9fxPHASERDsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fxPHASERState* st = State();
    const tagQ9fxDspCommon& common = m_pRam->common;
    constexpr float k = CQ9fxModulation::kPole;
    float* outputs[2] = {out[ch], out[ch + 1]};
    for (long i = 0; i < count; ++i) {
        const Frame input = TakeInput(in, ch, i);
        const float x[2] = {input.l, input.r};
        const tagQ9fxLfoPoint p = StepLfo(st->lfo);
        const float m = LfoValue(st->table, p.left, p.fraction) * st->depth;
        const float q[2] = {Coefficient(st->sweep.offsetL, st->sweep.centreL, m),
                            Coefficient(st->sweep.offsetR, st->sweep.centreR, st->stereo ? -m : m)};
        const float fb[2] = {st->feedback.l, st->feedback.r};
        const float g = NextWetGain();
        for (int c = 0; c < 2; ++c) {
            float* s = st->chain[c];
            const float u = WriteClamp(common.inputGain[c] * x[c] + fb[c] * s[3]);
            // Each section stores k * (input + q * old state) and passes on q * new state + old
            // state. With k negative and just under 1 in size, it inverts low frequencies and
            // loses a little level.
            const float s1 = k * (u + q[c] * s[0]);
            const float s2 = k * ((s1 + s[1]) * q[c] + s[0]);
            const float s3 = k * ((s2 + s[2]) * q[c] + s[1]);
            const float o = s3 * q[c] + s[2];
            // Stored only now, because s2, s3 and o still need the previous sample's states; s[3]
            // feeds back into the next sample's input.
            s[0] = s1;
            s[1] = s2;
            s[2] = s3;
            s[3] = o;
            outputs[c][i] = ClampUnit(x[c] + g * (kOutputGain * o - x[c]));
        }
    }
}

} // namespace velmar::q9app
