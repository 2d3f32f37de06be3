// The voice engine: voice start and stealing, the 1500 Hz control tick (modulation
// generators, envelopes, pitch, sync, levels, filter, amplitude, pan), the oscillator
// routines, the per-sample four-lane voice blocks and the output stage.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "effects/FxUtility.h"
#include "synth/Lane4.h"
#include "synth/Lane8.h"
#include "tg/SR4TG.h"
#include "util/Nqt.h"

using Q7240::CParameter;
namespace lane4 = velmar::sorvik::plugin::synth::lane4;

namespace {

// One factor per oscillator on the glide fraction of a tick. They fall from first to last, so
// during portamento oscillator 1 closes in on its note soonest and oscillator 4 trails.
constexpr float kGlideK[4] = {4545454.5f, 4132231.5f, 3703703.8f, 3424657.5f};

float clamp01(float x) {
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// The multiple of a tempo-synced MG's clock period, by its speed destination (-1..1).
float tempoFactor(float speed) {
    // The list is symmetric about its ninth entry: a speed of 0 lands on 1 and leaves the clock
    // period alone, -1 gives a sixteenth of the speed and 1 gives sixteen times.
    static constexpr float kFactor[17] = {1 / 16.f, 1 / 12.f, 1 / 8.f, 1 / 6.f, 1 / 4.f, 1 / 3.f,
                                          1 / 2.f,  2 / 3.f,  1.f,     1.5f,    2.f,     3.f,
                                          4.f,      6.f,      8.f,     12.f,    16.f};
    return kFactor[CParameter::QuantizeToInt(clamp01(speed * 0.5f + 0.5f), 17, 0)];
}

// A ramp's length in samples, to divide by: a power of two by its reciprocal, which gives
// the quotient exactly.
struct RampLength {
    float n, inverse;
    bool power;
    // count must be at least 1, as it is divided by; both callers of this form raise it to that
    // first. A count of 32 gives a reciprocal of exactly 0.03125, while 29 has no exact one and
    // keeps the true division.
    explicit RampLength(int count)
        : n(float(count)), inverse(1.0f / float(count)), power((count & (count - 1)) == 0) {}
    float divide(float x) const { return power ? x * inverse : x / n; }
};

void setRamp(CSR4TG::Ramp4& r, int l, float target, const RampLength& n) {
    r.tgt[l] = target;
    // The step starts from the value the ramp holds now, not from its last target, so a ramp
    // interrupted by a new tick bends without a jump.
    r.step[l] = n.divide(target - r.cur[l]);
    r.flag[l] = 1;
}

inline void advance(CSR4TG::Ramp4& r, int l) {
    const float next = r.cur[l] + r.step[l];
    // The ramp length is a whole number of samples and may run out before the next tick comes.
    // Stopping at the target makes the surplus steps harmless, and also absorbs the rounding of
    // the step.
    if ((r.step[l] >= 0.0f && next > r.tgt[l]) || (r.step[l] < 0.0f && next < r.tgt[l]))
        r.cur[l] = r.tgt[l];
    else
        r.cur[l] = next;
}

inline float read(const float* table, int row, float phase) {
    // row is the offset of a table row's first entry, already multiplied by the row width. Entry i
    // + 1 is read too, so a phase just under 2048 needs one entry beyond the period.
    const int i = int(phase);
    const float f = phase - float(i);
    const float* p = table + row + i;
    return p[0] + f * (p[1] - p[0]);
}

inline float limitPitch(float p) {
    // A pitch of 140 or more folds to 139, not to the limit itself; UpdateBlock has the same rule
    // in its selects, and both must agree for a voice to sound alike on either path.
    if (p >= 140.0f)
        return 139.0f;
    return p < 0.0f ? 0.0f : p;
}

inline float flush(float x) {
    // Near 1 a float resolves steps of 2^-23, so the detour rounds x to that grid and anything
    // under about 6e-8 becomes exactly 0. Envelopes therefore settle instead of shrinking through
    // ever smaller numbers. It depends on the compiler not reordering float sums.
    return (x + 1.0f) - 1.0f;
}

// acc + count * step, as `count` additions of step to acc give it, where every one of them is
// exact: acc positive and normal with a unit in the last place of at most 1, step a whole
// number (so a multiple of that unit), and the sum still below acc's next power of two, so
// that every partial sum is representable. False where that does not hold.
// Lane `l`'s hard-sync data from its oscillators' pitches and increments: none without sync;
// in single mode oscillators 2-4 follow 1, otherwise 2 follows 1 and 4 follows 3.
void setSync(CSR4TG::VOICE_PARAM& b, int l, bool synced, bool single) {
    // The fields are cleared before the sync switch is looked at, so an oscillator that follows
    // nothing is left with a depth of 0 and no stale ratio from an earlier setting.
    for (int o = 1; o < 4; ++o) {
        b.syncRatio[o][l] = b.syncDepth[o][l] = 0.0f;
        b.winRow[o][l] = 0;
    }
    if (!synced)
        return;
    auto sync = [&](int slave, int master) {
        // The ratio turns the master's overshoot into the slave's: if the master wraps to phase 3
        // and the slave runs 1.5 times as fast, the slave restarts at 4.5. A master that stands
        // still gives 0 in place of a division by zero.
        b.syncRatio[slave][l] = b.inc[master][l] > 0.0f ? b.inc[slave][l] / b.inc[master][l] : 0.0f;
        const float x = b.pitch[slave][l] - b.pitch[master][l];
        // The distance in semitones is folded so that depth is 0 at a whole number of octaves and
        // 1 halfway between them. A slave 7 semitones up gives 1 - 1/6, about 0.83; one 12 up
        // gives 0; one more than 6 below counts as 6 and gives 1.
        const float y = x >= 0.0f ? x : (x >= -6.0f ? -x : 6.0f);
        const float wrapped = y - 12.0f * std::floor(y / 12.0f);
        b.syncDepth[slave][l] = std::min(1.0f - std::fabs(wrapped - 6.0f) / 6.0f, 1.0f);
        // Row offsets grow with pitch, so the minimum picks the window row of the lower of the two
        // oscillators.
        b.winRow[slave][l] = std::min(b.row[slave][l], b.row[master][l]);
    };
    if (single) {
        sync(1, 0);
        sync(2, 0);
        sync(3, 0);
    } else {
        sync(1, 0);
        sync(3, 2);
    }
}

bool exactSteps(double acc, double step, int count, double& sum) {
    // The exponent bits alone. 1023 + 52 is the exponent at which neighbouring doubles lie 1
    // apart, so beyond it a whole-number step could be rounded. Zero, negative, NaN, subnormal and
    // infinite values are turned away here.
    const uint64_t biased = std::bit_cast<uint64_t>(acc) >> 52;
    if (!(acc > 0.0) || biased == 0 || biased > 1023 + 52)
        return false;
    // The upper bound is tested first so that the cast to int32_t is defined. A tempo of 120
    // passes; 120.5 does not, and the caller then adds sample by sample.
    if (!(step > 0.0 && step < 2147483648.0) || double(int32_t(step)) != step)
        return false;
    // Shifting the raised exponent back gives the next power of two. From 1100, five steps of 120
    // reach 1700, under 2048, and pass; from 1000 the same steps cross 1024, where the spacing of
    // doubles changes, and fail.
    sum = acc + double(count) * step;
    return sum < std::bit_cast<double>((biased + 1) << 52);
}

} // namespace

void CSR4TG::SetVoice(int voice, int start, int vcoMask) {
    // The node holds what the note assigner decided for this voice. Passing no list of oscillator
    // notes makes the chosen oscillators share the node's note.
    const VoiceNode& node = m_aVoiceNode[size_t(voice)];
    StartVoice(voice, node.note, node.velocity, node.pan, node.detune, start, vcoMask, nullptr);
}

void CSR4TG::StartVoice(int voice, int note, int velocity, int pan, float detune, int start, int vcoMask,
                        const int* oscNotes) {
    VOICE_PARAM& b = V(voice);
    const int l = voice & 3;
    // Only a restart of a sounding voice is put off; with start at 0 the voice is retuned in
    // place. While a steal is already waiting, a partial mask is added to the parked one, so 1
    // followed by 2 gives 3, but a mask of 15 replaces it.
    if (start && b.vcaState[l] != kEgOff) {
        // Park the note; the voice fades to silence and restarts with it (steal).
        b.parkMask[l] = b.vcaState[l] == kEgSteal && vcoMask != 15 ? (b.parkMask[l] | vcoMask) : vcoMask;
        b.parkNote[l] = note;
        b.parkVelocity[l] = velocity;
        b.parkPan[l] = pan;
        b.parkDetune[l] = detune;
        // Only the oscillators named in the mask get a new parked note. The others keep the one
        // parked by an earlier call, which the merged mask may still need.
        for (int o = 0; o < 4; ++o)
            if (vcoMask & (1 << o))
                b.parkOscNote[o][l] = oscNotes ? oscNotes[o] : note;
        b.vcaState[l] = kEgSteal;
        return;
    }
    // From here the lane counts as sounding: the render loops and the tick test this bit, and
    // EndVoice clears it.
    b.mask |= 1 << l;
    b.gate[l] = 1;
    b.detune[l] = detune;
    b.note[l] = note;
    b.velocity[l] = velocity;
    b.panPos[l] = pan;
    for (int o = 0; o < 4; ++o) {
        if (!(vcoMask & (1 << o)))
            continue;
        const int n = oscNotes ? oscNotes[o] : note;
        // Minus one means sounding until told otherwise. The level step of the control tick reads
        // zero as silent and a positive gate as a number of ticks still to sound.
        b.oscGate[o][l] = -1;
        b.pitchTarget[o][l] = float(n) + TuningOffset(n);
        // Only a restart takes the glide origin from the last played note. A retuned voice keeps
        // its present pitch and glides on from there.
        if (start)
            b.glided[o][l] = float(m_iGlideSource);
    }
    if (start) {
        const bool first = m_iAllocCount > 0 && m_aAlloc[0] == voice;
        // The voice at the head of the allocation list, or any voice when the list is empty, ties
        // its generators to the common ones. Where a generator restarts on key, the common phase
        // goes back to the start of its cycle first.
        if (first || m_iAllocCount == 0) {
            for (int m = 0; m < 2; ++m) {
                if (PI(kMg1Waveform + 6 * m + 2)) {
                    m_fCommonPhase[m] = -1.0f;
                    m_iCommonTrigger[m] = 1;
                }
                b.mgPhase[m][l] = m_fCommonPhase[m];
                b.mgWrap[m][l] = 1;
            }
            // A full counter makes the common generators' next tick due at the next sample, so
            // they follow the new phase straight away.
            m_iCommonCounter = m_iFs;
        } else {
            const int lead = m_aAlloc[0];
            // Later voices copy the generator state of the list's first voice, including the
            // random register and held value, so that the voices of a chord are modulated in step.
            const VOICE_PARAM& a = V(lead);
            for (int m = 0; m < 2; ++m) {
                b.mgPhase[m][l] = a.mgPhase[m][lead & 3];
                b.mgHeld[m][l] = a.mgHeld[m][lead & 3];
                b.mgReg[m][l] = a.mgReg[m][lead & 3];
                b.mgWrap[m][l] = a.mgWrap[m][lead & 3];
            }
        }
        // Successive starts take successive table entries and the eight-bit serial wraps from 255
        // to 0, so the table needs 256 entries. The value stays with the voice until its next
        // start and offsets its pitch and cutoff.
        b.analog[l] = fAnalogTBL[m_iSerial];
        m_iSerial = uint8_t(m_iSerial + 1);
        for (int s = 0; s < 4; ++s)
            b.s[s][l] = 0.0f;
        b.ap[l] = 0.0f;
        b.vcfState[l] = b.vcaState[l] = kEgAttack;
        b.vcfLevel[l] = b.vcaLevel[l] = 0.0f;
        // Setting current, target and step to zero makes the new note rise from silence instead of
        // from the gain the lane last had.
        b.gainL.cur[l] = b.gainL.tgt[l] = b.gainL.step[l] = 0.0f;
        b.gainR.cur[l] = b.gainR.tgt[l] = b.gainR.step[l] = 0.0f;
        // With the counter full, the UpdateOneVoice call below sees no time passing and uses ramps
        // one sample long, and the next counter step makes the first real tick due.
        b.counter[l] = m_iFs;
    }
    // Both generators need an output before UpdateOneVoice sums the patches. That routine skips
    // their shaping on a start for this reason.
    UpdateMG(0, voice);
    UpdateMG(1, voice);
    UpdateOneVoice(voice, start);
}

void CSR4TG::EndVoice(int voice) {
    // Clearing the mask bit takes the lane out of rendering, and the off state makes StartVoice
    // begin at once instead of parking. The list entry goes last, when the voice is already
    // silent.
    VOICE_PARAM& b = V(voice);
    const int l = voice & 3;
    b.vcfLevel[l] = b.vcaLevel[l] = 0.0f;
    b.vcfState[l] = b.vcaState[l] = kEgOff;
    for (int o = 0; o < 4; ++o)
        b.oscGate[o][l] = 0;
    b.mask &= ~(1 << l);
    DeallocOne(voice);
}

void CSR4TG::UpdateMG(int m, int voice) {
    VOICE_PARAM& b = V(voice);
    const int l = voice & 3;
    // Phase runs from -1 to just under 1 over one cycle. Each shape is given twice, as bi for
    // -1..1 and as uni for 0..1, so that a reader picks a polarity without scaling.
    const float phase = b.mgPhase[m][l];
    float bi = 0.0f, uni = 0.0f;
    switch (PI(kMg1Waveform + 6 * m)) {
    case 0:
        // The triangle rises in the first half and falls in the second: phase -1 gives -1, -0.5
        // gives 0, 0 gives 1 and 0.5 gives 0 again.
        bi = phase >= 0.0f ? 1.0f - 2.0f * phase : 1.0f + 2.0f * phase;
        uni = 0.5f * bi + 0.5f;
        break;
    case 1:
        bi = -phase;
        uni = 0.5f - 0.5f * phase;
        break;
    case 2:
        bi = phase;
        uni = 0.5f + 0.5f * phase;
        break;
    case 3:
        bi = phase >= 0.0f ? -1.0f : 1.0f;
        uni = phase >= 0.0f ? 0.0f : 1.0f;
        break;
    default: {
        // A new random value is drawn only when the phase has wrapped since the last call; between
        // wraps the held one is repeated.
        if (b.mgWrap[m][l]) {
            const int r = b.mgReg[m][l];
            // Eight bits of the register read as a signed byte, so the value lies between -1 and
            // 127/128.
            b.mgHeld[m][l] = float(int8_t(uint8_t((r >> 7) & 0xFF))) * (1.0f / 128.0f);
            // The new low bit is the exclusive or of four register bits. A register of all zeros
            // would feed back zeros and stay there, so it has to be seeded with something else.
            const int feedback = ((r >> 15) ^ (r >> 14) ^ (r >> 11) ^ (r >> 3)) & 1;
            b.mgReg[m][l] = ((r << 1) | feedback) & 0xFFFF;
        }
        bi = b.mgHeld[m][l];
        uni = 0.5f * bi + 0.5f;
        break;
    }
    }
    b.mgBi[m][l] = bi;
    b.mgUni[m][l] = uni;
    // Using up the wrap mark here keeps a second call in the same tick from drawing again.
    b.mgWrap[m][l] = 0;
}

void CSR4TG::UpdateOneVoice(int voice, int start) {
    VOICE_PARAM& b = V(voice);
    const int l = voice & 3;
    const CSR4Tables& t = *m_pTables;
    // The number of samples until this lane's next tick, which serves as time step and ramp
    // length. At 48000 Hz with a counter of 0 it is 32; at 44100 it is 29 of 29.4, the rest
    // carrying over in the counter. A full counter gives 0.
    const int counted = int((float(m_iFs) - float(b.counter[l])) / 1500.0f);
    const int dt = std::max(counted, 0);
    const RampLength n(std::max(counted, 1));
    const float fs = m_fs;

    // Sources of the voice and the virtual patches into its destinations; a source is only
    // worked out when a route reads it.
    auto source = [&](int k) -> float {
        switch (k) {
        case 0:
            return float(b.velocity[l]) / 127.0f;
        case 1:
            return (float(b.velocity[l]) - 64.0f) / 63.0f;
        case 2:
            return float(b.note[l]) * 0.0078125f;
        case 3:
            return (float(b.note[l]) - 64.0f) * 0.015625f;
        case 4:
        case 5: {
            const float pressure = clamp01(m_fPressure + m_afKeyPressure[size_t(b.note[l] & 127)]);
            return k == 4 ? pressure : 2.0f * pressure - 1.0f;
        }
        case 6:
            return m_fPitchBend;
        case 7:
            return m_fModWheel;
        case 8:
            return 2.0f * m_fModWheel - 1.0f;
        case 9:
        case 10:
        case 11:
        case 12:
            return m_afPatchMidi[k - 9];
        case 13:
            // The envelope, generator and noise sources give what an earlier step left behind,
            // because the patches are summed before this tick moves them. A generator patched to
            // its own speed therefore acts one tick late and needs no solving.
            return b.vcfLevel[l];
        case 14:
            return b.vcfMinusSus[l];
        case 15:
            return b.vcaLevel[l];
        case 16:
            return b.vcaMinusSus[l];
        case 17:
            return b.mgUni[0][l];
        case 18:
            return b.mgBi[0][l];
        case 19:
            return b.mgUni[1][l];
        case 20:
            return b.mgBi[1][l];
        default:
            return b.lastNoise[l];
        }
    };
    // One sum per destination, empty until a route adds to it. Destination 0 stands for no routing
    // and is passed over below.
    float dst[36] = {};
    for (int r = 0; r < 8; ++r) {
        const Route& route = m_aRoute[size_t(r)];
        if (route.first < 0 || route.dest <= 0)
            continue;
        float x = source(route.first);
        // A source may be a product of two signals, such as an envelope scaled by velocity; the
        // table in CheckExtModSrcDest says which.
        if (route.second >= 0)
            x *= source(route.second);
        // The limit applies after each route, not once at the end, so route order matters: 0.8,
        // 0.8 and -0.5 give 1 and then 0.5, where a single final limit would give 1.
        dst[route.dest] = std::clamp(dst[route.dest] + x * P(80 + r), -1.0f, 1.0f);
    }

    // Modulation generators: shape, then advance.
    for (int m = 0; m < 2; ++m) {
        const int base = kMg1Waveform + 6 * m;
        // On a start StartVoice has already shaped both generators, so they are only advanced
        // here.
        if (!start)
            UpdateMG(m, voice);
        float& phase = b.mgPhase[m][l];
        const float speed = dst[31 + m];
        if (!PI(base + 3)) {
            // The cube gives fine control at slow speeds: the phase moves 0.01 to 199.91 units per
            // second, and as a cycle spans 2 units that is 0.005 to about 100 Hz.
            const float f = clamp01(P(base + 1) + speed);
            phase += float(dt) * (199.9f * f * f * f + 0.01f) / fs;
        } else {
            // The constant 0.8 is 2 / 2.5: a cycle of 2 units over the tempo period of 2.5 * rate
            // * base note * times that ProcessReplacing sets up. Tempo 120 with base note 24 and
            // times 1 gives a cycle of half a second. The step is capped at 1, so one subtraction
            // is enough for the wrap.
            const float factor = tempoFactor(speed);
            const float baseNote = P(base + 4), times = P(base + 5);
            phase += std::min(float(dt) * m_fTempo * 0.8f / (fs * baseNote * times) * factor, 1.0f);
        }
        // The excess past 1 is kept, so the cycle length stays right on average although ticks are
        // coarse.
        if (phase >= 1.0f) {
            phase -= 2.0f;
            b.mgWrap[m][l] = 1;
        }
    }

    // Envelopes.
    auto attack = [&](int& state, float& level, float rate) {
        // The curve aims at 1.3, so it crosses 1 in finite time, after about 1.47 time constants,
        // where aiming at 1 would only creep closer. The fourth power spreads the time constant
        // from 1 ms to 13 s.
        level += float(dt) * (1.3f - level) / (fs * (13.0f * rate * rate * rate * rate + 0.001f));
        if (level >= 1.0f) {
            level = 1.0f;
            state = kEgDecay;
        }
    };
    auto decay = [&](float& level, float sustain, float rate) {
        // Above the sustain level the envelope falls exponentially towards it. If sustain is
        // raised past the present level, the level jumps up to it at once.
        if (level >= sustain)
            level += float(dt) * (sustain - level) / (fs * (25.0f * rate * rate * rate * rate + 0.001f));
        else
            level = sustain;
        level = flush(level);
    };
    auto releaseFactor = [&](float rate) {
        // A tick lasts at most 1/1500 s, so with the shortest time constant of 2 ms the factor is
        // still about 0.67; it stays positive and a release cannot change sign.
        return 1.0f - float(dt) / (fs * (25.0f * rate * rate * rate * rate + 0.002f));
    };
    {
        // Destination 25 shifts decay and release together, while 22 and 24 move one of them. The
        // limit comes after the sum, so a patch can cancel the knob but not leave the range.
        const float sustain = clamp01(P(kVcfEgAttack + 2) + dst[23]);
        float& level = b.vcfLevel[l];
        switch (b.vcfState[l]) {
        case kEgAttack:
            attack(b.vcfState[l], level, clamp01(P(kVcfEgAttack) + dst[21]));
            break;
        case kEgDecay:
            decay(level, sustain, clamp01(P(kVcfEgAttack + 1) + dst[22] + dst[25]));
            break;
        case kEgRelease:
            // Below a hundred-thousandth the release is cut to zero and the filter envelope
            // switched off. That does not end the voice; the amplitude envelope below decides its
            // life.
            if (level >= 0.00001f) {
                level = flush(level * releaseFactor(clamp01(P(kVcfEgAttack + 3) + dst[24] + dst[25])));
            } else {
                level = 0.0f;
                b.vcfState[l] = kEgOff;
            }
            break;
        default:
            break;
        }
        b.vcfSustain[l] = sustain;
        b.vcfMinusSus[l] = level - sustain;
    }
    {
        const float sustain = clamp01(P(kVcaEgAttack + 2) + dst[28]);
        float& level = b.vcaLevel[l];
        // The amplitude envelope also decides when the voice stops. The paths that end or restart
        // it return straight away, because the rest of the routine would set ramps for a voice
        // that is gone or was already set up anew.
        switch (b.vcaState[l]) {
        case kEgAttack:
            attack(b.vcaState[l], level, clamp01(P(kVcaEgAttack) + dst[26]));
            break;
        case kEgDecay:
            decay(level, sustain, clamp01(P(kVcaEgAttack + 1) + dst[27] + dst[30]));
            break;
        case kEgRelease:
            // The release runs in three stretches: exponential down to 0.01, halving each tick
            // down to 0.001, then the end. From 0.008 the levels are 0.004, 0.002, 0.001 and about
            // 0.0005 at most, so the tail lasts only a few ticks.
            if (level >= 0.01f) {
                level = flush(level * releaseFactor(clamp01(P(kVcaEgAttack + 3) + dst[29] + dst[30])));
            } else if (level > 0.001f) {
                level *= 0.5f;
            } else {
                EndVoice(voice);
                return;
            }
            break;
        case kEgKill:
            // A kill takes two ticks. The first sets the level to zero, so the gain ramps fall to
            // silence over one tick; the second ends the voice. Ending it at once would cut the
            // wave and click.
            if (level == 0.0f) {
                EndVoice(voice);
                return;
            }
            level = 0.0f;
            break;
        case kEgSteal:
            if (level != 0.0f) {
                level = 0.0f;
            } else {
                // The steal has reached silence and the parked note takes over. Its oscillator
                // notes are gathered from the lane layout into the plain array StartVoice expects.
                int notes[4];
                for (int o = 0; o < 4; ++o)
                    notes[o] = b.parkOscNote[o][l];
                // The states must be off before the call, otherwise StartVoice would see a
                // sounding voice and park the note again.
                b.mask &= ~(1 << l);
                b.vcaState[l] = kEgOff;
                b.vcfState[l] = kEgOff;
                // A full mask passes no note list, so the four oscillators take the parked note; a
                // partial one passes the notes parked per oscillator. StartVoice runs this routine
                // for the new note itself, hence the return.
                StartVoice(voice, b.parkNote[l], b.parkVelocity[l], b.parkPan[l], b.parkDetune[l], 1,
                           b.parkMask[l], b.parkMask[l] == 15 ? nullptr : notes);
                return;
            }
            break;
        default:
            break;
        }
        b.vcaSustain[l] = sustain;
        b.vcaMinusSus[l] = level - sustain;
    }

    // PWM source, cross-modulation depth.
    float pwmSource;
    const bool pwmBipolar = PI(kPwmSrcBipolar) != 0;
    // Source 0 is the second generator, 1 the first, and any other value the filter envelope, for
    // which bipolar means its distance from the sustain level.
    switch (PI(kPwmSource)) {
    case 0:
        pwmSource = pwmBipolar ? b.mgBi[1][l] : b.mgUni[1][l];
        break;
    case 1:
        pwmSource = pwmBipolar ? b.mgBi[0][l] : b.mgUni[0][l];
        break;
    default:
        pwmSource = pwmBipolar ? b.vcfMinusSus[l] : b.vcfLevel[l];
        break;
    }
    // The depth is in semitones: at full setting a master output of 1 shifts its slave by 64.
    b.xmodDepth[l] = clamp01(P(kXModIntensity) + dst[33]) * 64.0f;

    // Waveforms.
    for (int o = 0; o < 4; ++o) {
        switch (PI(kVco1Waveform + 4 * o)) {
        case 0:
            b.table[o][l] = t.fTriTBL.data();
            b.pulseFlag[o][l] = 0;
            break;
        case 1:
            b.table[o][l] = t.fSawTBL.data();
            b.pulseFlag[o][l] = 0;
            break;
        case 2: {
            // A pulse is a saw minus the same saw shifted, and this is the shift. With no
            // modulation it is 1024, half a period, which gives a square; m = 1 brings it to 0,
            // where the two saws cancel.
            const float m = clamp01(P(kPwmIntensity) + dst[14]) * pwmSource;
            b.table[o][l] = t.fSawTBL.data();
            b.pulseFlag[o][l] = 1;
            b.pulseOffset[o][l] = (1.0f - m) * 2048.0f * 0.5f;
            break;
        }
        default: {
            // Here the width alone sets the shift: 0.5 gives 1024 and a square, 0.75 gives 512 and
            // a narrower pulse.
            const float w = clamp01(P(kPwWidth) + dst[13]);
            b.table[o][l] = t.fSawTBL.data();
            b.pulseFlag[o][l] = 1;
            b.pulseOffset[o][l] = (1.0f - w) * 2048.0f;
            break;
        }
        }
    }

    // Pitch.
    const bool vcoMod = PI(kVcoModulation) != 0;
    const bool single = PI(kVcoModMode) == 1;
    // Everything in the pitch sum is in semitones, so a fully open patch of 48 reaches four
    // octaves. These terms are the same for the voice's four oscillators and are added once.
    const float common = b.analog[l] * P(kAnalog) + G(kMasterTune) + P(kMasterVcoTune) +
                         P(kUnisonDetune) * b.detune[l] + 48.0f * dst[1] + float(PI(kTranspose)) +
                         m_fPitchBend * P(kBendRange);
    float fmSource;
    const bool fmBipolar = PI(kFreqModBipolar) != 0;
    if (PI(kFreqModSource) == 0)
        fmSource = fmBipolar ? b.mgBi[0][l] : b.mgUni[0][l];
    else
        fmSource = fmBipolar ? b.vcfMinusSus[l] : b.vcfLevel[l];
    const float fm = clamp01(P(kFreqModInt) + dst[34]) * fmSource * 48.0f + 48.0f * dst[2];
    // Detune spreads two oscillators by at most 0.35 semitone each, the second down and the fourth
    // up, so the average pitch stays put.
    const float d = clamp01(P(kDetune) + dst[16]);
    const float portamento = clamp01(P(kPortamentoTime) + dst[15]);
    // The share of the remaining distance covered per tick, before the factor per oscillator. At
    // 48000 Hz full portamento gives about 0.0015 for oscillator 1; with portamento at 0 the share
    // is far above 1.
    const float glideT = float(dt) / (fs * (2000000.0f * portamento * portamento + 0.001f));
    for (int o = 0; o < 4; ++o) {
        float& glided = b.glided[o][l];
        // Capping the share at 1 makes a glide time of zero land on the note in one tick; a larger
        // share would overshoot it.
        glided += (b.pitchTarget[o][l] - glided) * std::min(glideT * kGlideK[o], 1.0f);
        float p = common + glided + float(PI(kVco1Waveform + 4 * o + 1)) + 48.0f * dst[3 + o];
        if (o > 0)
            p += P(4 * o);
        if (o == 1)
            p -= 0.35f * d;
        if (o == 3)
            p += 0.35f * d;
        // The modulation reaches only the oscillators that follow another one, the same choice
        // setSync makes: 2 and 4, and also 3 when oscillator 1 leads them all.
        if (vcoMod && (o == 1 || o == 3 || (o == 2 && single)))
            p += fm;
        p = limitPitch(p);
        // The whole semitone picks the table row and the remainder goes into 128 steps: 60.25
        // gives row 60 and step 32. The increment is the product of the two factors, which spares
        // a power function.
        const int ip = std::min(int(p), CSR4Tables::kRows - 1);
        const int cent = std::clamp(int((p - float(ip)) * 128.0f), 0, 127);
        b.pitch[o][l] = p;
        b.inc[o][l] = t.fSemiTBL[ip] * t.fCentTBL[cent];
        b.row[o][l] = ip * CSR4Tables::kColumns;
    }

    // Sync data.
    setSync(b, l, vcoMod && PI(kVcoModType) != 0, single);

    // Levels.
    for (int o = 0; o < 4; ++o) {
        // A closed gate still sets a ramp, towards zero, so the oscillator fades within one tick.
        // A gate of 3 sounds for this tick and the two after it, and -1 is left alone.
        float target = 0.0f;
        if (b.oscGate[o][l] != 0) {
            const float level = clamp01(P(kVco1Waveform + 4 * o + 2) + dst[7] + dst[8 + o]);
            target = level * level;
            if (b.oscGate[o][l] > 0)
                --b.oscGate[o][l];
        }
        setRamp(b.level[o], l, target, n);
    }
    const float noise = clamp01(P(kNoiseLevel) + dst[12]);
    // The small constant remains at a noise level of 0, so the filter keeps receiving a trace of
    // noise.
    setRamp(b.noise, l, noise * noise + 0.00001f, n);

    // Filter.
    const float e = std::clamp(P(kVcfEgIntensity) + dst[19], -1.0f, 1.0f);
    // The cutoff scale has 128 table entries per semitone and 16384 in all. Tracking is centred on
    // note 48, so with full tracking note 60 adds 1536 entries, an octave. The limit below lets
    // the top index itself occur, so the tables need 16385 entries.
    float index = (P(kVcfCutoff) + e * b.vcfLevel[l]) * 16384.0f +
                  P(kVcfKbdTrack) * float(b.note[l] - 48) * 128.0f + dst[17] * 16384.0f +
                  b.analog[l] * P(kAnalog) * 128.0f;
    index = std::clamp(index, 0.0f, 16384.0f);
    const int j = int(index);
    // Both coefficients come from the same index, so the low-pass stages and the all-pass in the
    // feedback path stay matched while the cutoff moves.
    setRamp(b.lpf, l, t.fVcfLpfTBL[size_t(j)], n);
    setRamp(b.apf, l, t.fVcfApfTBL[size_t(j)], n);
    const float resonance = clamp01(P(kVcfResonance) + dst[18]);
    setRamp(b.res, l, resonance, n);
    // StartVoice has just cleared the filter. With resonance above 0.2 the first stage is given a
    // small charge, 0.0039 at a resonance of 0.5, so that a resonant filter starts to ring with
    // the note.
    if (start)
        b.s[0][l] = resonance > 0.2f ? std::pow(resonance, 8.0f) : 0.0f;

    // Amplitude and pan.
    const float comp = std::clamp((P(kVcfResonance) + dst[18]) * 4.0f + 1.0f, 1.0f, 4.0f);
    // The amplitude patch is centred: with nothing routed g is 0.5, and its square scales the
    // level by a quarter; a full positive patch gives 1 and a full negative one silence.
    const float g = clamp01(dst[20] * 0.5f + 0.5f);
    // The envelope is squared, so a level of 0.5 gives a quarter of the amplitude. comp makes up
    // for resonance, growing from 1 to 4 at a resonance of 0.75. The product may pass 1 but is
    // held to 2.
    float amplitude = P(kOutputVolume) * b.vcaLevel[l] * b.vcaLevel[l] * comp * g * g;
    amplitude = std::clamp(amplitude, 0.0f, 2.0f);
    const float spread = P(kUnisonSpread);
    // Unison voices are placed by spread. At full spread position 0 goes wholly to the right and 2
    // wholly to the left, while the two weights still sum to 1; any other position stays in the
    // middle.
    float uL = 0.5f, uR = 0.5f;
    if (b.panPos[l] == 0) {
        uL = 0.5f - spread / 2.0f;
        uR = 0.5f + spread / 2.0f;
    } else if (b.panPos[l] == 2) {
        uL = 0.5f + spread / 2.0f;
        uR = 0.5f - spread / 2.0f;
    }
    // q runs from 0 at the left to 2 at the right. Each side stays at full gain up to the centre
    // and falls by a square law beyond it: at q = 1.5 the right gain is 1 and the left 0.25.
    const float q = std::clamp(P(kPanpot) + 2.0f * dst[35], -1.0f, 1.0f) + 1.0f;
    setRamp(b.gainL, l, uL * amplitude * std::min((2.0f - q) * (2.0f - q), 1.0f), n);
    setRamp(b.gainR, l, uR * amplitude * std::min(q * q, 1.0f), n);
}

bool CSR4TG::UpdateBlock(int first, uint32_t lanes) {
    using lane4::F4;
    using lane4::I4;
    using lane4::M4;
    VOICE_PARAM& b = V(first);
    // A lane whose amplitude envelope may end or restart its voice takes UpdateOneVoice.
    for (int l = 0; l < 4; ++l) {
        if (!(lanes & (1u << l)))
            continue;
        // The refusal comes before anything is written, so the caller can run UpdateOneVoice on
        // the same lanes without a step being taken twice. A release already at 0.001 or less is
        // among the states refused.
        const int state = b.vcaState[l];
        if (state != kEgAttack && state != kEgDecay && !(state == kEgRelease && b.vcaLevel[l] > 0.001f))
            return false;
    }
    // Lanes that are not due must keep their fields. put and putInt blend them back from memory,
    // and leave out the blend when the whole block ticks.
    const M4 on = lane4::LaneMask(lanes);
    const bool whole = lanes == 15u;
    auto put = [&](float* field, F4 v) {
        lane4::Store(field, whole ? v : lane4::Select(on, v, lane4::Load(field)));
    };
    auto putInt = [&](int* field, I4 v) {
        lane4::Store(field, whole ? v : lane4::Select(on, v, lane4::Load(field)));
    };
    auto splat = [](float x) { return lane4::Splat(x); };
    auto clamp01v = [](F4 x) { return lane4::Clamp(x, 0.0f, 1.0f); };
    // std::min(x, 1.0f).
    auto atMostOne = [](F4 x) { return lane4::Min(lane4::Splat(1.0f), x); };
    const CSR4Tables& t = *m_pTables;
    // Each lane has its own counter, so time step and ramp length may differ within the block. As
    // in UpdateOneVoice, one is held to at least 0 and the other to at least 1.
    const I4 counted =
        __builtin_convertvector((splat(float(m_iFs)) - lane4::ToFloat(lane4::Load(b.counter))) / 1500.0f, I4);
    const F4 dt = lane4::ToFloat(lane4::Select(counted < 0, lane4::Splat(0), counted));
    const I4 length = lane4::Select(counted < 1, lane4::Splat(1), counted);
    const F4 n = lane4::ToFloat(length);
    // Ramp lengths that are powers of two on every lane divide as their reciprocal multiplies.
    const bool powers = lane4::All((length & (length - 1)) == 0);
    const F4 inverse = 1.0f / n;
    const float fs = m_fs;
    auto setRamps = [&](Ramp4& r, F4 target) {
        put(r.tgt, target);
        const F4 change = target - lane4::Load(r.cur);
        put(r.step, powers ? change * inverse : change / n);
        putInt(r.flag, lane4::Splat(1));
    };

    // Sources and the virtual patches, as UpdateOneVoice works them out.
    const F4 velocity = lane4::ToFloat(lane4::Load(b.velocity));
    const I4 noteI = lane4::Load(b.note);
    auto source = [&](int k) -> F4 {
        switch (k) {
        case 0:
            return velocity / 127.0f;
        case 1:
            return (velocity - 64.0f) / 63.0f;
        case 2:
            return lane4::ToFloat(noteI) * 0.0078125f;
        case 3:
            return (lane4::ToFloat(noteI) - 64.0f) * 0.015625f;
        case 4:
        case 5: {
            F4 pressure;
            // Key pressure is stored by note, so the four values are fetched one at a time.
            for (int l = 0; l < 4; ++l)
                pressure[l] = m_fPressure + m_afKeyPressure[size_t(noteI[l] & 127)];
            pressure = clamp01v(pressure);
            return k == 4 ? pressure : 2.0f * pressure - 1.0f;
        }
        case 6:
            return splat(m_fPitchBend);
        case 7:
            return splat(m_fModWheel);
        case 8:
            return splat(2.0f * m_fModWheel - 1.0f);
        case 9:
        case 10:
        case 11:
        case 12:
            return splat(m_afPatchMidi[k - 9]);
        case 13:
            return lane4::Load(b.vcfLevel);
        case 14:
            return lane4::Load(b.vcfMinusSus);
        case 15:
            return lane4::Load(b.vcaLevel);
        case 16:
            return lane4::Load(b.vcaMinusSus);
        case 17:
            return lane4::Load(b.mgUni[0]);
        case 18:
            return lane4::Load(b.mgBi[0]);
        case 19:
            return lane4::Load(b.mgUni[1]);
        case 20:
            return lane4::Load(b.mgBi[1]);
        default:
            return lane4::Load(b.lastNoise);
        }
    };
    // Only the destinations a route reaches are set; the others read zeros.
    F4 routedDst[36];
    // One bit per destination written so far. routedDst starts out without values, so it has to be
    // read through dst(), which gives zero where the bit is clear.
    uint64_t routed = 0;
    for (int r = 0; r < 8; ++r) {
        const Route& route = m_aRoute[size_t(r)];
        if (route.first < 0 || route.dest <= 0)
            continue;
        F4 x = source(route.first);
        if (route.second >= 0)
            x *= source(route.second);
        F4& d = routedDst[route.dest];
        if (!(routed >> route.dest & 1u)) {
            d = splat(0.0f);
            routed |= uint64_t(1) << route.dest;
        }
        // Limiting after each route repeats the scalar routine's order; one limit at the end would
        // give a different result.
        d = lane4::Clamp(d + x * P(80 + r), -1.0f, 1.0f);
    }
    auto dst = [&](int k) { return (routed >> k & 1u) ? routedDst[k] : splat(0.0f); };

    // Modulation generators: shape (the random one lane by lane), then advance.
    for (int m = 0; m < 2; ++m) {
        const F4 phase = lane4::Load(b.mgPhase[m]);
        F4 bi, uni;
        switch (PI(kMg1Waveform + 6 * m)) {
        case 0:
            bi = lane4::Select(phase >= 0.0f, 1.0f - 2.0f * phase, 1.0f + 2.0f * phase);
            uni = 0.5f * bi + 0.5f;
            break;
        case 1:
            bi = -phase;
            uni = 0.5f - 0.5f * phase;
            break;
        case 2:
            bi = phase;
            uni = 0.5f + 0.5f * phase;
            break;
        case 3:
            bi = lane4::Select(phase >= 0.0f, splat(-1.0f), splat(1.0f));
            uni = lane4::Select(phase >= 0.0f, splat(0.0f), splat(1.0f));
            break;
        default:
            // The random shape draws from a register of its own in each lane, so UpdateMG does the
            // whole job there, including the wrap mark, and the stores below are skipped.
            for (int l = 0; l < 4; ++l)
                if (lanes & (1u << l))
                    UpdateMG(m, first + l);
            continue;
        }
        put(b.mgBi[m], bi);
        put(b.mgUni[m], uni);
        putInt(b.mgWrap[m], lane4::Splat(0));
    }
    // A second loop, because both generators are shaped before either advances. The order changes
    // nothing here: the patches were summed earlier and neither generator reads the other.
    for (int m = 0; m < 2; ++m) {
        const int base = kMg1Waveform + 6 * m;
        F4 phase = lane4::Load(b.mgPhase[m]);
        const F4 speed = dst(31 + m);
        if (!PI(base + 3)) {
            const F4 f = clamp01v(P(base + 1) + speed);
            phase += dt * (199.9f * f * f * f + 0.01f) / fs;
        } else {
            // Lanes that are not due keep the neutral factor; what is worked out for them is
            // thrown away by put.
            F4 factor = splat(1.0f);
            for (int l = 0; l < 4; ++l)
                if (lanes & (1u << l))
                    factor[l] = tempoFactor(speed[l]);
            const float baseNote = P(base + 4), times = P(base + 5);
            phase += atMostOne(dt * m_fTempo * 0.8f / (fs * baseNote * times) * factor);
        }
        const M4 wrapped = phase >= 1.0f;
        put(b.mgPhase[m], lane4::Select(wrapped, phase - 2.0f, phase));
        putInt(b.mgWrap[m], lane4::Select(wrapped, lane4::Splat(1), lane4::Load(b.mgWrap[m])));
    }

    // Envelopes: the step of every state a lane is in, each lane taking its own.
    auto rate4 = [](F4 rate, float scale, float offset) {
        return scale * rate * rate * rate * rate + offset;
    };
    auto flush4 = [](F4 x) { return (x + 1.0f) - 1.0f; };
    auto attack = [&](F4 level, F4 rate, I4& state) {
        // The state is written for all four lanes as attack or decay, but the caller takes it only
        // where a lane was in attack, so other states are not disturbed.
        const F4 next = level + dt * (1.3f - level) / (fs * rate4(rate, 13.0f, 0.001f));
        const M4 done = next >= 1.0f;
        state = lane4::Select(done, lane4::Splat(int(kEgDecay)), lane4::Splat(int(kEgAttack)));
        return lane4::Select(done, splat(1.0f), next);
    };
    auto decay = [&](F4 level, F4 sustain, F4 rate) {
        const F4 next = level + dt * (sustain - level) / (fs * rate4(rate, 25.0f, 0.001f));
        return flush4(lane4::Select(level >= sustain, next, sustain));
    };
    auto releaseFactor = [&](F4 rate) { return 1.0f - dt / (fs * rate4(rate, 25.0f, 0.002f)); };
    {
        const F4 sustain = clamp01v(P(kVcfEgAttack + 2) + dst(23));
        const F4 level = lane4::Load(b.vcfLevel);
        const I4 state = lane4::Load(b.vcfState);
        const M4 inAttack = state == int(kEgAttack), inDecay = state == int(kEgDecay),
                 inRelease = state == int(kEgRelease);
        // Each result starts as the unchanged level, and a branch whose state no due lane is in is
        // not worked out. Its default may stand, as the select below does not pick it for a due
        // lane.
        I4 attackState = state;
        F4 attacked = level, decayed = level, released = level;
        if (lane4::Any(inAttack & on))
            attacked = attack(level, clamp01v(P(kVcfEgAttack) + dst(21)), attackState);
        if (lane4::Any(inDecay & on))
            decayed = decay(level, sustain, clamp01v(P(kVcfEgAttack + 1) + dst(22) + dst(25)));
        const M4 audible = level >= 0.00001f;
        if (lane4::Any(inRelease & on))
            released = lane4::Select(
                audible, flush4(level * releaseFactor(clamp01v(P(kVcfEgAttack + 3) + dst(24) + dst(25)))),
                splat(0.0f));
        const F4 next = lane4::Select(
            inAttack, attacked, lane4::Select(inDecay, decayed, lane4::Select(inRelease, released, level)));
        // Attack lanes take the state the attack returned, release lanes that have faded go to
        // off, and the others keep theirs.
        putInt(b.vcfState,
               lane4::Select(inAttack, attackState,
                             lane4::Select(inRelease & ~audible, lane4::Splat(int(kEgOff)), state)));
        put(b.vcfLevel, next);
        put(b.vcfSustain, sustain);
        put(b.vcfMinusSus, next - sustain);
    }
    {
        const F4 sustain = clamp01v(P(kVcaEgAttack + 2) + dst(28));
        const F4 level = lane4::Load(b.vcaLevel);
        const I4 state = lane4::Load(b.vcaState);
        const M4 inAttack = state == int(kEgAttack), inDecay = state == int(kEgDecay);
        I4 attackState = state;
        F4 attacked = level, decayed = level, released = level;
        if (lane4::Any(inAttack & on))
            attacked = attack(level, clamp01v(P(kVcaEgAttack) + dst(26)), attackState);
        if (lane4::Any(inDecay & on))
            decayed = decay(level, sustain, clamp01v(P(kVcaEgAttack + 1) + dst(27) + dst(30)));
        // The test at the top leaves only attack, decay and release above 0.001, so what is
        // neither of the first two must be release. The cases that end a voice are left to
        // UpdateOneVoice.
        if (lane4::Any(~(inAttack | inDecay) & on))
            released = lane4::Select(
                level >= 0.01f,
                flush4(level * releaseFactor(clamp01v(P(kVcaEgAttack + 3) + dst(29) + dst(30)))),
                level * 0.5f);
        const F4 next = lane4::Select(inAttack, attacked, lane4::Select(inDecay, decayed, released));
        putInt(b.vcaState, lane4::Select(inAttack, attackState, state));
        put(b.vcaLevel, next);
        put(b.vcaSustain, sustain);
        put(b.vcaMinusSus, next - sustain);
    }
    // These are read back after the stores so that what follows uses this tick's envelopes, as the
    // scalar routine does.
    const F4 vcfLevel = lane4::Load(b.vcfLevel), vcfMinusSus = lane4::Load(b.vcfMinusSus);
    const F4 vcaLevel = lane4::Load(b.vcaLevel);
    const F4 mgUni[2] = {lane4::Load(b.mgUni[0]), lane4::Load(b.mgUni[1])};
    const F4 mgBi[2] = {lane4::Load(b.mgBi[0]), lane4::Load(b.mgBi[1])};

    // PWM source, cross-modulation depth.
    F4 pwmSource;
    const bool pwmBipolar = PI(kPwmSrcBipolar) != 0;
    switch (PI(kPwmSource)) {
    case 0:
        pwmSource = pwmBipolar ? mgBi[1] : mgUni[1];
        break;
    case 1:
        pwmSource = pwmBipolar ? mgBi[0] : mgUni[0];
        break;
    default:
        pwmSource = pwmBipolar ? vcfMinusSus : vcfLevel;
        break;
    }
    put(b.xmodDepth, clamp01v(P(kXModIntensity) + dst(33)) * 64.0f);

    // Waveforms.
    for (int o = 0; o < 4; ++o) {
        // The waveform belongs to the program, not to the voice, so one branch serves the block.
        // The table pointers are set lane by lane, since a lane that is not due must keep its own.
        const int waveform = PI(kVco1Waveform + 4 * o);
        const float* table = waveform == 0 ? t.fTriTBL.data() : t.fSawTBL.data();
        for (int l = 0; l < 4; ++l)
            if (lanes & (1u << l))
                b.table[o][l] = table;
        const bool plain = waveform == 0 || waveform == 1;
        putInt(b.pulseFlag[o], lane4::Splat(plain ? 0 : 1));
        if (waveform == 2) {
            const F4 m = clamp01v(P(kPwmIntensity) + dst(14)) * pwmSource;
            put(b.pulseOffset[o], (1.0f - m) * 2048.0f * 0.5f);
        } else if (!plain) {
            const F4 w = clamp01v(P(kPwWidth) + dst(13));
            put(b.pulseOffset[o], (1.0f - w) * 2048.0f);
        }
    }

    // Pitch.
    const bool vcoMod = PI(kVcoModulation) != 0;
    const bool single = PI(kVcoModMode) == 1;
    // Float sums depend on their order. The terms stand in the same order as in UpdateOneVoice so
    // that both routines give a voice the same pitch; a change to one has to be made in the other.
    const F4 common = lane4::Load(b.analog) * P(kAnalog) + G(kMasterTune) + P(kMasterVcoTune) +
                      P(kUnisonDetune) * lane4::Load(b.detune) + 48.0f * dst(1) + float(PI(kTranspose)) +
                      m_fPitchBend * P(kBendRange);
    F4 fmSource;
    const bool fmBipolar = PI(kFreqModBipolar) != 0;
    if (PI(kFreqModSource) == 0)
        fmSource = fmBipolar ? mgBi[0] : mgUni[0];
    else
        fmSource = fmBipolar ? vcfMinusSus : vcfLevel;
    const F4 fm = clamp01v(P(kFreqModInt) + dst(34)) * fmSource * 48.0f + 48.0f * dst(2);
    const F4 d = clamp01v(P(kDetune) + dst(16));
    const F4 portamento = clamp01v(P(kPortamentoTime) + dst(15));
    const F4 glideT = dt / (fs * (2000000.0f * portamento * portamento + 0.001f));
    for (int o = 0; o < 4; ++o) {
        F4 glided = lane4::Load(b.glided[o]);
        glided += (lane4::Load(b.pitchTarget[o]) - glided) * atMostOne(glideT * kGlideK[o]);
        put(b.glided[o], glided);
        F4 p = common + glided + float(PI(kVco1Waveform + 4 * o + 1)) + 48.0f * dst(3 + o);
        if (o > 0)
            p += P(4 * o);
        if (o == 1)
            p -= 0.35f * d;
        if (o == 3)
            p += 0.35f * d;
        if (vcoMod && (o == 1 || o == 3 || (o == 2 && single)))
            p += fm;
        // The rule of limitPitch as selects: 140 or more gives 139, below zero gives 0.
        p = lane4::Select(p >= 140.0f, splat(139.0f), lane4::Select(p < 0.0f, splat(0.0f), p));
        I4 ip = __builtin_convertvector(p, I4);
        ip = lane4::Select(CSR4Tables::kRows - 1 < ip, lane4::Splat(CSR4Tables::kRows - 1), ip);
        I4 cent = __builtin_convertvector((p - lane4::ToFloat(ip)) * 128.0f, I4);
        cent = lane4::Select(cent < 0, lane4::Splat(0), lane4::Select(127 < cent, lane4::Splat(127), cent));
        // A lane whose pitch is the one its increment was worked out from keeps that
        // increment (UpdateOneVoice and this tick set the two together).
        const uint32_t moved = lanes & ~lane4::Bits(p == lane4::Load(b.pitch[o]));
        put(b.pitch[o], p);
        if (moved) {
            // The two table factors are looked up only where the pitch has moved. In a block of
            // held, unmodulated notes this loop does not run.
            F4 inc = lane4::Load(b.inc[o]);
            for (int l = 0; l < 4; ++l)
                if (moved & (1u << l))
                    inc[l] = t.fSemiTBL[ip[l]] * t.fCentTBL[cent[l]];
            lane4::Store(b.inc[o], inc);
        }
        putInt(b.row[o], ip * CSR4Tables::kColumns);
    }

    // Sync data, lane by lane.
    for (int l = 0; l < 4; ++l)
        if (lanes & (1u << l))
            setSync(b, l, vcoMod && PI(kVcoModType) != 0, single);

    // Levels.
    for (int o = 0; o < 4; ++o) {
        const I4 gate = lane4::Load(b.oscGate[o]);
        const F4 level = clamp01v(P(kVco1Waveform + 4 * o + 2) + dst(7) + dst(8 + o));
        // The gate is tested before it is counted down, so its last tick still sounds. Gates of -1
        // and 0 stay as they are.
        setRamps(b.level[o], lane4::Select(gate != 0, level * level, splat(0.0f)));
        putInt(b.oscGate[o], lane4::Select(gate > 0, gate - 1, gate));
    }
    const F4 noise = clamp01v(P(kNoiseLevel) + dst(12));
    setRamps(b.noise, noise * noise + 0.00001f);

    // Filter.
    const F4 e = lane4::Clamp(P(kVcfEgIntensity) + dst(19), -1.0f, 1.0f);
    F4 index = (P(kVcfCutoff) + e * vcfLevel) * 16384.0f +
               P(kVcfKbdTrack) * lane4::ToFloat(noteI - 48) * 128.0f + dst(17) * 16384.0f +
               lane4::Load(b.analog) * P(kAnalog) * 128.0f;
    index = lane4::Clamp(index, 0.0f, 16384.0f);
    const I4 j = __builtin_convertvector(index, I4);
    // Lanes that are not due get no table lookup and carry zeros, which setRamps does not store.
    F4 lpf = splat(0.0f), apf = splat(0.0f);
    for (int l = 0; l < 4; ++l)
        if (lanes & (1u << l)) {
            lpf[l] = t.fVcfLpfTBL[size_t(j[l])];
            apf[l] = t.fVcfApfTBL[size_t(j[l])];
        }
    setRamps(b.lpf, lpf);
    setRamps(b.apf, apf);
    // The charge UpdateOneVoice gives the first filter stage has no counterpart here, as a
    // starting voice does not come this way.
    setRamps(b.res, clamp01v(P(kVcfResonance) + dst(18)));

    // Amplitude and pan.
    const F4 comp = lane4::Clamp((P(kVcfResonance) + dst(18)) * 4.0f + 1.0f, 1.0f, 4.0f);
    const F4 g = clamp01v(dst(20) * 0.5f + 0.5f);
    const F4 amplitude = lane4::Clamp(P(kOutputVolume) * vcaLevel * vcaLevel * comp * g * g, 0.0f, 2.0f);
    const float spread = P(kUnisonSpread);
    // The pan position differs per lane but the spread does not, so the three possible weights are
    // worked out once and picked by lane.
    const I4 pan = lane4::Load(b.panPos);
    const F4 low = splat(0.5f - spread / 2.0f), high = splat(0.5f + spread / 2.0f), middle = splat(0.5f);
    const F4 uL = lane4::Select(pan == 0, low, lane4::Select(pan == 2, high, middle));
    const F4 uR = lane4::Select(pan == 0, high, lane4::Select(pan == 2, low, middle));
    const F4 q = lane4::Clamp(P(kPanpot) + 2.0f * dst(35), -1.0f, 1.0f) + 1.0f;
    setRamps(b.gainL, uL * amplitude * atMostOne((2.0f - q) * (2.0f - q)));
    setRamps(b.gainR, uR * amplitude * atMostOne(q * q));
    return true;
}

void CSR4TG::CheckExtModSrcDest() {
    // The 160 sources: 13 plain ones, then four envelope groups of 14 and five groups of 18.
    struct SourceTable {
        int8_t first[160], second[160];
        SourceTable() : first{}, second{} {
            // Entry 0 has no first signal, and the patch loops skip a route on that mark.
            first[0] = second[0] = -1;
            int i = 1;
            for (int k = 0; k < 13; ++k, ++i) {
                first[i] = int8_t(k);
                second[i] = -1;
            }
            // Signals 13 to 21 each get an entry alone, then one product with each plain source.
            // The first such group begins at 14: entry 14 is signal 13 alone, 15 to 27 are its
            // products, and 28 is signal 14 alone.
            for (int g = 0; g < 9; ++g) {
                const int8_t signal = int8_t(13 + g);
                first[i] = signal;
                second[i++] = -1;
                for (int k = 0; k < 13; ++k, ++i) {
                    first[i] = signal;
                    second[i] = int8_t(k);
                }
                // The generators and the noise also combine with the four envelope signals, which
                // makes their groups 18 long. That gives 1 + 13 + 4 * 14 + 5 * 18 = 160 entries,
                // as many as the parameter has steps.
                if (g >= 4)
                    for (int k = 0; k < 4; ++k, ++i) {
                        first[i] = signal;
                        second[i] = int8_t(13 + k);
                    }
            }
        }
    };
    static const SourceTable kSources;
    for (int r = 0; r < 8; ++r) {
        Route& route = m_aRoute[size_t(r)];
        const int source = std::clamp(PI(64 + r), 0, 159);
        // The pair is looked up only when the source number changes, since this runs for every
        // buffer; the destination needs no lookup and is simply copied.
        if (source != route.source) {
            route.source = source;
            route.first = kSources.first[source];
            route.second = kSources.second[source];
        }
        route.dest = std::clamp(PI(72 + r), 0, 35);
    }
}

void CSR4TG::UpdateVoice(int voice, int start) {
    if (voice >= 0) {
        UpdateOneVoice(voice, start);
    } else {
        // Counters only: a block renders on until a lane's tick touches it. A block of the
        // pool whole and silent keeps its counters.
        for (int first = 0; first < m_iActiveVoices; first += 4) {
            VOICE_PARAM& b = *m_pVoice[first >> 2];
            uint32_t due = 0;
            // A block that lies wholly within the pool can be stepped as a vector, or skipped when
            // silent. Skipping leaves its counters stale, which does no harm because StartVoice
            // sets a lane's counter anew.
            if (m_iActiveVoices - first >= 4) {
                if (b.mask == 0)
                    continue;
                // Each sample adds 1500 and a tick falls due at the sample rate, so the remainder
                // carries over. At 44100 Hz the ticks come 29 or 30 samples apart and average 1500
                // a second with no drift.
                const lane4::I4 counter = lane4::Load(b.counter) + 1500;
                const lane4::M4 reached = counter >= m_iFs;
                lane4::Store(b.counter, lane4::Select(reached, counter - m_iFs, counter));
                due = lane4::Bits(reached);
            } else {
                // When the voice count is no multiple of four, the last block has lanes outside
                // the pool, and their counters must not move.
                for (int l = 0; l < m_iActiveVoices - first; ++l) {
                    b.counter[l] += 1500;
                    if (b.counter[l] >= m_iFs) {
                        b.counter[l] -= m_iFs;
                        due |= 1u << l;
                    }
                }
            }
            uint32_t lanes = 0;
            for (int l = 0; l < 4; ++l)
                if ((due & (1u << l)) && b.vcaState[l] != kEgOff && (b.mask & (1 << l)))
                    lanes |= 1u << l;
            // Two lanes or more at once in four-lane form, unless one of them needs the
            // scalar routine.
            if (m_bLaneTicks && (lanes & (lanes - 1)) != 0 && UpdateBlock(first, lanes))
                continue;
            // A lane may end its voice or start the parked one in this call. The set of lanes was
            // fixed beforehand, so that does not change which others tick.
            for (int l = 0; lanes; ++l, lanes >>= 1)
                if (lanes & 1u)
                    UpdateOneVoice(first + l, 0);
        }
    }
    UpdateCommon();
}

int CSR4TG::QuietSamples(int frame, int limit) const {
    // A gliding parameter or a pending key sync needs the full per-sample work, so no sample may
    // be skipped.
    if (m_bRamping || m_bKeySyncRequest[0] || m_bKeySyncRequest[1])
        return 0;
    // The head of the queue is the earliest event. One due at this frame, or already late, brings
    // the limit to 0 or less and the result to 0.
    if (m_iEventCount > 0)
        limit = std::min(limit, m_aRing[size_t(m_iRead)].delta - frame);
    // The sample on which the countdown reaches zero changes the glide source and must run in
    // full, so the run ends one short of it.
    if (m_iGlideCountdown > 0)
        limit = std::min(limit, m_iGlideCountdown - 1);
    // The counters UpdateVoice steps: a tick is due once a counter reaches the rate.
    int top = m_iCommonCounter;
    for (int first = 0; first < m_iActiveVoices; first += 4) {
        const VOICE_PARAM& b = *m_pVoice[first >> 2];
        const int lanes = std::min(m_iActiveVoices - first, 4);
        // The same lanes are left out as in UpdateVoice. A stale counter of a silent block would
        // otherwise shorten the run for nothing.
        if (lanes == 4 && b.mask == 0)
            continue;
        for (int l = 0; l < lanes; ++l)
            top = std::max(top, b.counter[l]);
    }
    // The highest counter is the next to tick. At 48000 Hz with a counter of 0 the slack is 47999
    // and 31 samples may pass, bringing it to 46500; the following one reaches the rate and ticks.
    const int slack = m_iFs - 1 - top;
    return slack < 0 || limit <= 0 ? 0 : std::min(limit, slack / 1500);
}

void CSR4TG::SkipQuietSamples(int count) {
    // This has to advance what UpdateVoice, UpdateCommon and the glide countdown would have
    // advanced over count samples. count may not exceed what QuietSamples allowed, or a counter
    // would pass the rate without its tick.
    const int add = 1500 * count;
    for (int first = 0; first < m_iActiveVoices; first += 4) {
        VOICE_PARAM& b = *m_pVoice[first >> 2];
        const int lanes = std::min(m_iActiveVoices - first, 4);
        if (lanes == 4 && b.mask == 0)
            continue;
        for (int l = 0; l < lanes; ++l)
            b.counter[l] += add;
    }
    m_iCommonCounter += add;
    if (m_iGlideCountdown > 0)
        m_iGlideCountdown -= count;
}

void CSR4TG::UpdateCommon() {
    m_iCommonCounter += 1500;
    if (m_iCommonCounter < m_iFs)
        return;
    m_iCommonCounter -= m_iFs;
    // As in a voice, the samples until the next tick are the time step.
    const int dt = std::max(int((float(m_iFs) - float(m_iCommonCounter)) / 1500.0f), 0);
    for (int m = 0; m < 2; ++m) {
        const int base = kMg1Waveform + 6 * m;
        float& phase = m_fCommonPhase[m];
        switch (PI(base)) {
        case 0:
            // The display follows the 0 to 1 form of the same shape in UpdateMG; for the triangle
            // that comes to 1 - |phase|.
            m_fCommonLed[m] = 1.0f - std::fabs(phase);
            break;
        case 1:
            m_fCommonLed[m] = 0.5f - 0.5f * phase;
            break;
        case 2:
            m_fCommonLed[m] = 0.5f + 0.5f * phase;
            break;
        case 3:
            m_fCommonLed[m] = phase >= 0.0f ? 0.0f : 1.0f;
            break;
        default:
            if (m_iCommonTrigger[m]) {
                const int r = m_iCommonReg[m];
                // The signed byte is scaled into 0..1: -128 gives 0, 0 gives 0.5 and 127 gives
                // about 0.996.
                m_fCommonLed[m] = float(int8_t(uint8_t((r >> 7) & 0xFF))) * (1.0f / 256.0f) + 0.5f;
                const int feedback = ((r >> 15) ^ (r >> 14) ^ (r >> 11) ^ (r >> 3)) & 1;
                m_iCommonReg[m] = ((r << 1) | feedback) & 0xFFFF;
            }
            break;
        }
        m_iCommonTrigger[m] = 0;
        if (!PI(base + 3)) {
            const float f = clamp01(P(base + 1));
            phase += float(dt) * (199.9f * f * f * f + 0.01f) / m_fs;
            // Only a generator running free wraps here, and the second one then steps the
            // arpeggiator. A synced one is wrapped in ProcessReplacing at the exact sample its
            // tempo clock comes round.
            if (phase >= 1.0f) {
                phase -= 2.0f;
                m_iCommonTrigger[m] = 1;
                if (m == 1)
                    Arpeggiator();
            }
        } else {
            // A synced phase is derived from the clock instead of accumulated, so it cannot drift
            // from the tempo. A quarter of the period gives -0.5.
            phase = float(2.0 * m_dTempoAcc[m] / m_dTempoPeriod[m] - 1.0);
        }
    }
}

template <bool Sync, bool XMod, bool Single>
static void renderOscillatorLane(CSR4TG::VOICE_PARAM& b, int l, const CSR4Tables* t) {
    constexpr bool Mod = Sync || XMod;
    // Which oscillator each one follows, or -1. In single mode the first leads the other three;
    // otherwise the pairs are 1 to 2 and 3 to 4. A master has the lower index, so its output and
    // wrap for this sample are known when its slave is reached.
    constexpr int master[4] = {-1, 0, Single ? 0 : -1, Single ? 0 : 2};
    float raw[4];
    float phaseBefore[4];
    bool wrapped[4] = {};
    float wrapPhase[4] = {};
    float mix = 0.0f;
    for (int o = 0; o < 4; ++o) {
        const bool slave = Mod && master[o] >= 0;
        const float* table = b.table[o][l];
        int row = b.row[o][l];
        float inc = b.inc[o][l];
        if constexpr (XMod) {
            if (slave) {
                // The master's output bends the slave's pitch at audio rate, so row and increment
                // are looked up again for every sample in place of the ones the control tick
                // stored.
                const float p = limitPitch(raw[master[o]] * b.xmodDepth[l] + b.pitch[o][l]);
                const int ip = std::min(int(p), CSR4Tables::kRows - 1);
                row = ip * CSR4Tables::kColumns;
                inc = t->fSemiTBL[ip] * t->fCentTBL[std::clamp(int((p - float(ip)) * 128.0f), 0, 127)];
            }
        }
        float& phase = b.phase[o][l];
        phaseBefore[o] = phase;
        // A silent oscillator that modulates nothing only keeps its phase running.
        const bool masters = Mod && (o == 0 || (!Single && o == 2));
        const bool heard = b.level[o].cur[l] != 0.0f || b.level[o].tgt[l] != 0.0f;
        float v = 0.0f;
        if (heard || masters)
            v = read(table, row, phase);
        if ((heard || masters) && b.pulseFlag[o][l]) {
            // The second saw is read at the shifted phase, brought back into the period first.
            // Subtracting it makes the pulse, and its two edges come from the band-limited tables
            // with no drawing of their own.
            float q = phase + b.pulseOffset[o][l];
            while (q >= 2048.0f)
                q -= 2048.0f;
            v -= read(table, row, q);
        }
        if constexpr (Sync) {
            // The gain moves with the master's cycle to soften the jump of the forced restart. It
            // uses the master's phase from before this sample's advance, since the loop has
            // already moved that on.
            if (slave)
                v *= 1.0f +
                     b.syncDepth[o][l] * read(t->fWinTBL.data(), b.winRow[o][l], phaseBefore[master[o]]);
        }
        raw[o] = v;
        // The level is used before it advances: the voice block steps the level ramps after the
        // oscillators. The run-based loops below keep this order.
        mix += b.level[o].cur[l] * v;
        if (Sync && slave && wrapped[master[o]]) {
            // The slave restarts where it would be had the reset come between samples: the
            // master's overshoot scaled by the speed ratio. A fast slave may be more than a period
            // along, hence the fmod.
            phase = wrapPhase[master[o]] * b.syncRatio[o][l];
            phase = std::fmod(phase, 2048.0f);
        } else {
            phase += inc;
            if (phase >= 2048.0f) {
                // One subtraction covers the usual case; fmod is kept for an increment longer than
                // a period. The overshoot is recorded so that a slave can line up with it.
                phase -= 2048.0f;
                if (phase >= 2048.0f)
                    phase = std::fmod(phase, 2048.0f);
                wrapped[o] = true;
                wrapPhase[o] = phase;
            }
        }
    }
    b.mix[l] = mix;
}

namespace {

// One ramp step on all four lanes: towards the target and never past it.
inline lane4::F4 advance4(CSR4TG::Ramp4& r) {
    const lane4::F4 cur = lane4::Load(r.cur), tgt = lane4::Load(r.tgt), step = lane4::Load(r.step);
    const lane4::F4 next = cur + step;
    // The direction picks the limit per lane: a minimum when rising, a maximum when falling. A
    // step of zero counts as rising.
    const lane4::F4 result = lane4::Select(step >= 0.0f, lane4::Min(tgt, next), lane4::Max(tgt, next));
    lane4::Store(r.cur, result);
    return result;
}

} // namespace

namespace {

// A ramp through a run: a lane that falls keeps its values negated, so that the step
// towards the target and never past it is one minimum in every lane (negation is exact:
// min(-t, -(c + s)) is -max(t, c + s)).
struct RunRamp {
    lane4::F4 cur, tgt, step;
    lane4::U4 sign;
    explicit RunRamp(const CSR4TG::Ramp4& r) {
        // The comparison gives all ones where the ramp rises, so flipping and masking the top bit
        // leaves a sign bit only in falling lanes. A fall from 0.8 to 0.2 by -0.1 is kept as -0.8,
        // -0.2 and +0.1, and one step gives min(-0.2, -0.7) = -0.7, read back as 0.7.
        sign = reinterpret_cast<lane4::U4>(lane4::Load(r.step) >= 0.0f) ^ 0x80000000u;
        sign &= 0x80000000u;
        cur = flip(lane4::Load(r.cur));
        tgt = flip(lane4::Load(r.tgt));
        step = flip(lane4::Load(r.step));
    }
    lane4::F4 flip(lane4::F4 x) const {
        return reinterpret_cast<lane4::F4>(reinterpret_cast<lane4::U4>(x) ^ sign);
    }
    // The value the ramp holds.
    lane4::F4 value() const { return flip(cur); }
    lane4::F4 advance() {
        cur = lane4::Min(tgt, cur + step);
        return value();
    }
    // Whether a step leaves every lane as it is (a settled ramp, or a step too small to move
    // it): then it holds its value through the run.
    bool fixed() const {
        // The comparison is on bit patterns, so even a difference in the sign of zero counts as
        // movement.
        const lane4::F4 next = lane4::Min(tgt, cur + step);
        return lane4::All(reinterpret_cast<lane4::I4>(next) == reinterpret_cast<lane4::I4>(cur));
    }
    // Only the current value changes during a run; target and step in the voice still stand.
    void store(CSR4TG::Ramp4& r) const { lane4::Store(r.cur, value()); }
};

// p[l][0] and p[l][1] of the four lanes, as s0 and s1.
inline void gatherPairs(const float* const p[4], lane4::F4& s0, lane4::F4& s1) {
    using F2 = float __attribute__((vector_size(8)));
    F2 q0, q1, q2, q3;
    std::memcpy(&q0, p[0], sizeof q0);
    std::memcpy(&q1, p[1], sizeof q1);
    std::memcpy(&q2, p[2], sizeof q2);
    std::memcpy(&q3, p[3], sizeof q3);
    // Each pair holds a table entry and its neighbour. Joining the pairs and taking even and odd
    // positions gives four entries and four neighbours, with a single load for each lane.
    const lane4::F4 a = __builtin_shufflevector(q0, q1, 0, 1, 2, 3);
    const lane4::F4 c = __builtin_shufflevector(q2, q3, 0, 1, 2, 3);
    s0 = __builtin_shufflevector(a, c, 0, 2, 4, 6);
    s1 = __builtin_shufflevector(a, c, 1, 3, 5, 7);
}

// The table value at phase on the lanes of `reading`, the others read zeros: the
// interpolation of read(), lane by lane.
inline lane4::F4 readLanes(const float* const base[4], uint32_t reading, lane4::F4 phase) {
    static constexpr float kSilent[2] = {};
    const lane4::M4 mask = lane4::LaneMask(reading);
    // Lanes that do not read are given index 0 and a pointer to two zeros, so that a stale phase
    // cannot lead outside a table. Callers mask those lanes afterwards.
    const lane4::I4 whole =
        __builtin_convertvector(lane4::Select(mask, phase, lane4::Splat(0.0f)), lane4::I4);
    const float* p[4];
    for (int l = 0; l < 4; ++l)
        p[l] = (reading & (1u << l)) ? base[l] + whole[l] : kSilent;
    lane4::F4 s0, s1;
    gatherPairs(p, s0, s1);
    const lane4::F4 f = phase - lane4::ToFloat(whole);
    return s0 + f * (s1 - s0);
}

} // namespace

namespace {

// The plain oscillators of a block through `count` samples (at least one): the mix of every
// sample, each lane by the formulas of renderOscillatorLane in their order.
void plainOscillators(CSR4TG::VOICE_PARAM& b, int count, lane4::F4* mix) {
    using lane4::F4;
    using lane4::M4;
    for (int s = 0; s < count; ++s)
        mix[s] = lane4::Splat(0.0f);
    const M4 active = lane4::LaneMask(uint32_t(b.mask));
    const uint32_t activeBits = uint32_t(b.mask) & 15u;
    // Plain oscillators do not affect each other, so each can run through all its samples before
    // the next begins. A modulated set could not, as a slave needs its master's value of the same
    // sample.
    for (int o = 0; o < 4; ++o) {
        RunRamp level(b.level[o]);
        F4 phase = lane4::Load(b.phase[o]);
        const F4 inc = lane4::Load(b.inc[o]);
        const F4 offset = lane4::Load(b.pulseOffset[o]);
        const uint32_t pulseBits = lane4::Bits(lane4::Load(b.pulseFlag[o]) != 0);
        // A target other than zero keeps the lane sounding throughout, even from a start at zero.
        // A zero target may fall silent midway, which only the general loop checks.
        const M4 held = lane4::Load(b.level[o].tgt) != 0.0f;
        const float* base[4];
        for (int l = 0; l < 4; ++l)
            base[l] = b.table[o][l] + b.row[o][l];
        // Every active lane sounding throughout, no pulse, phase and increment within the
        // period (a phase wraps at most once, the index is never negative): the same formulas
        // without the tests of the general loop below.
        const uint32_t heldBits = activeBits & lane4::Bits(held);
        const uint32_t inRange =
            lane4::Bits((phase >= 0.0f) & (phase < 2048.0f) & (inc >= 0.0f) & (inc < 2048.0f));
        if (heldBits == activeBits && !(activeBits & pulseBits) && (inRange & activeBits) == activeBits) {
            // The argument is a constant type: for a fully active block the masking selects fold
            // away, and for the rest idle lanes read zeros and keep their phase.
            auto run = [&](auto full) {
                static constexpr float kSilent[2] = {};
                const float* p0[4];
                for (int l = 0; l < 4; ++l)
                    p0[l] = (activeBits & (1u << l)) ? base[l] : kSilent;
                for (int s = 0; s < count; ++s) {
                    const F4 cur = level.value();
                    const lane4::I4 whole = __builtin_convertvector(
                        full ? phase : lane4::Select(active, phase, lane4::Splat(0.0f)), lane4::I4);
                    const lane4::U4 index = reinterpret_cast<lane4::U4>(whole);
                    const float* p[4] = {p0[0] + index[0], p0[1] + index[1], p0[2] + index[2],
                                         p0[3] + index[3]};
                    F4 s0, s1;
                    gatherPairs(p, s0, s1);
                    const F4 f = phase - lane4::ToFloat(whole);
                    F4 v = s0 + f * (s1 - s0);
                    if (!full)
                        v = lane4::Select(active, v, lane4::Splat(0.0f));
                    // Multiplying before advancing uses the same level as the per-sample routine,
                    // where the voice block moves the ramps later.
                    mix[s] += cur * v;
                    level.advance();
                    // Less 2048 where it wraps, less zero (no change) elsewhere.
                    const F4 next = phase + inc;
                    const F4 wrapped =
                        next - lane4::Select(next >= 2048.0f, lane4::Splat(2048.0f), lane4::Splat(0.0f));
                    phase = full ? wrapped : lane4::Select(active, wrapped, phase);
                }
            };
            if (activeBits == 15u)
                run(std::true_type{});
            else
                run(std::false_type{});
            level.store(b.level[o]);
            lane4::Store(b.phase[o], phase);
            continue;
        }
        for (int s = 0; s < count; ++s) {
            const F4 cur = level.value();
            // A silent oscillator only keeps its phase running.
            const uint32_t reading = activeBits & lane4::Bits(held | (cur != 0.0f));
            if (reading) {
                F4 v = lane4::Select(lane4::LaneMask(reading), readLanes(base, reading, phase),
                                     lane4::Splat(0.0f));
                if (const uint32_t pulses = reading & pulseBits) {
                    F4 q = phase + offset;
                    const M4 lanes = lane4::LaneMask(pulses);
                    // Just the lanes still beyond the period are reduced, and the loop repeats
                    // until none is left.
                    for (M4 over = lanes & (q >= 2048.0f); lane4::Any(over); over = lanes & (q >= 2048.0f))
                        q = lane4::Select(over, q - 2048.0f, q);
                    const F4 r = readLanes(base, pulses, q);
                    v = lane4::Select(lanes, v - r, v);
                }
                mix[s] += cur * v;
            }
            level.advance();
            F4 next = phase + inc;
            const M4 wrapped = next >= 2048.0f;
            next = lane4::Select(wrapped, next - 2048.0f, next);
            // Rare: an increment of a period or more leaves a phase still outside after one
            // subtraction, and only those lanes pay for the fmod.
            if (lane4::Any(wrapped & (next >= 2048.0f)))
                for (int l = 0; l < 4; ++l)
                    if (next[l] >= 2048.0f)
                        next[l] = std::fmod(next[l], 2048.0f);
            phase = lane4::Select(active, next, phase);
        }
        level.store(b.level[o]);
        lane4::Store(b.phase[o], phase);
    }
    // An idle lane's filter goes on with the mix it had.
    const F4 idleMix = lane4::Load(b.mix);
    for (int s = 0; s < count; ++s)
        mix[s] = lane4::Select(active, mix[s], idleMix);
    // The last mix is kept in the voice, where a lane that goes idle later finds the value it has
    // to carry on with.
    lane4::Store(b.mix, mix[count - 1]);
}

// The voice block's filter through a run, its state in registers: each step is one
// sample of VoiceBlockSample.
struct FilterRun {
    RunRamp lpf, apf, res, noise, gainL, gainR;
    lane4::U4 reg;
    lane4::F4 ap, s0, s1, s2, s3, sample;

    explicit FilterRun(const CSR4TG::VOICE_PARAM& b)
        : lpf(b.lpf), apf(b.apf), res(b.res), noise(b.noise), gainL(b.gainL), gainR(b.gainR),
          reg(lane4::Load(b.noiseReg)), ap(lane4::Load(b.ap)), s0(lane4::Load(b.s[0])),
          s1(lane4::Load(b.s[1])), s2(lane4::Load(b.s[2])), s3(lane4::Load(b.s[3])),
          sample(lane4::Load(b.lastNoise)) {}

    // One sample through the filter; the output times the two gains.
    // Fixed: every ramp holds its value through the run.
    template <bool Fixed = false> void step(lane4::F4 mix, lane4::F4& left, lane4::F4& right) {
        using lane4::F4;
        using lane4::U4;
        // The ramps advance before they are used, so the first sample already stands one step on.
        // The oscillator levels do the opposite.
        const F4 kLpf = Fixed ? lpf.value() : lpf.advance();
        const F4 kApf = Fixed ? apf.value() : apf.advance();
        const F4 kRes = Fixed ? res.value() : res.advance();
        const F4 kNoise = Fixed ? noise.value() : noise.advance();
        const F4 kGainL = Fixed ? gainL.value() : gainL.advance();
        const F4 kGainR = Fixed ? gainR.value() : gainR.advance();
        // The noise generator shifts left each sample, and its bit 30 decides the output sign and
        // the feedback.
        const U4 bit = (reg >> 30) & 1u;
        sample =
            lane4::Select(reinterpret_cast<lane4::M4>(bit != 0u), lane4::Splat(-0.5f), lane4::Splat(0.5f));
        // bit - 1 is all ones when the bit is clear and zero when it is set, so the constant is
        // mixed in only when the bit was clear. A register of zero therefore does not stick: it
        // becomes 0x20C9.
        reg = (reg << 1) ^ ((bit - 1u) & 0x20C9u);
        F4 u = mix + kNoise * sample;
        // A first-order all-pass on the last stage's output of the previous sample. That
        // one-sample delay is what lets the feedback loop be computed directly, and ap carries the
        // all-pass state.
        const F4 v = kApf * ap + s3;
        const F4 y = lane4::Clamp(ap - kApf * v, -1.0f, 1.0f);
        ap = v;
        const F4 z = 1.0f - lane4::Abs(y);
        // The curve is 1 - (1 - |y|)^5: it is steep near zero, where 0.1 gives about 0.41, and
        // flattens to 1 at the limit. It bounds the feedback however loud the filter rings.
        const F4 shaped = 1.0f - z * z * z * z * z;
        // shaped with the sign of y.
        const U4 sign = reinterpret_cast<U4>(y) & 0x80000000u;
        const F4 signedShaped = reinterpret_cast<F4>((reinterpret_cast<U4>(shaped) & 0x7FFFFFFFu) | sign);
        // Feedback is subtracted from the input before the first stage, so resonance also lowers
        // the level of the passband, which comp in the amplitude formula counters.
        u -= kRes * signedShaped;
        // Four equal one-pole stages, each fed by the one before. A coefficient near 1 holds the
        // old state and closes the filter, and 0 lets the input straight through.
        u = u + kLpf * (s0 - u);
        s0 = u;
        u = u + kLpf * (s1 - u);
        s1 = u;
        u = u + kLpf * (s2 - u);
        s2 = u;
        u = u + kLpf * (s3 - u);
        s3 = u;
        left = kGainL * u;
        right = kGainR * u;
    }

    // One moving ramp is enough to need the stepping form, as the choice is made once for the run.
    bool fixed() const {
        return lpf.fixed() && apf.fixed() && res.fixed() && noise.fixed() && gainL.fixed() && gainR.fixed();
    }

    void store(CSR4TG::VOICE_PARAM& b) const {
        lpf.store(b.lpf);
        apf.store(b.apf);
        res.store(b.res);
        noise.store(b.noise);
        gainL.store(b.gainL);
        gainR.store(b.gainR);
        lane4::Store(b.noiseReg, reg);
        lane4::Store(b.ap, ap);
        lane4::Store(b.s[0], s0);
        lane4::Store(b.s[1], s1);
        lane4::Store(b.s[2], s2);
        lane4::Store(b.s[3], s3);
        lane4::Store(b.lastNoise, sample);
    }
};

} // namespace

namespace {

// The oscillators of a block in a form one loop can step with its filter: each either sounds
// on every active lane throughout the run or is silent on all of them, has no pulse, and its
// phases and increments lie within the period.
struct SteadyOscillators {
    RunRamp level[4];
    lane4::F4 phase[4], inc[4];
    const float* base[4][4];
    bool silent[4];
    lane4::M4 active;
    lane4::F4 idleMix;

    explicit SteadyOscillators(const CSR4TG::VOICE_PARAM& b)
        : level{RunRamp(b.level[0]), RunRamp(b.level[1]), RunRamp(b.level[2]), RunRamp(b.level[3])} {
        active = lane4::LaneMask(uint32_t(b.mask));
        idleMix = lane4::Load(b.mix);
        for (int o = 0; o < 4; ++o) {
            phase[o] = lane4::Load(b.phase[o]);
            inc[o] = lane4::Load(b.inc[o]);
        }
    }

    // False where a lane or an oscillator needs the general loop; the table pointers of
    // step() only with `bases`.
    bool prepare(const CSR4TG::VOICE_PARAM& b, bool bases = true) {
        const uint32_t activeBits = uint32_t(b.mask) & 15u;
        for (int o = 0; o < 4; ++o) {
            const lane4::F4 cur = lane4::Load(b.level[o].cur), tgt = lane4::Load(b.level[o].tgt);
            // An oscillator qualifies when its active lanes all sound to the end or are all silent
            // from the start. A mixture, or a level fading to zero, fails and sends the block to
            // the general loop.
            const uint32_t held = activeBits & lane4::Bits(tgt != 0.0f);
            const uint32_t quiet = activeBits & lane4::Bits((tgt == 0.0f) & (cur == 0.0f));
            const uint32_t inRange = lane4::Bits((phase[o] >= 0.0f) & (phase[o] < 2048.0f) &
                                                 (inc[o] >= 0.0f) & (inc[o] < 2048.0f));
            if ((inRange & activeBits) != activeBits)
                return false;
            if (held == activeBits) {
                // Pulses matter only for an oscillator that sounds; a silent one just moves its
                // phase on and may keep the flag.
                if (activeBits & lane4::Bits(lane4::Load(b.pulseFlag[o]) != 0))
                    return false;
                silent[o] = false;
            } else if (quiet == activeBits) {
                silent[o] = true;
            } else {
                return false;
            }
        }
        if (bases)
            setBases(b);
        return true;
    }
    void setBases(const CSR4TG::VOICE_PARAM& b) {
        static constexpr float kSilent[2] = {};
        const uint32_t activeBits = uint32_t(b.mask) & 15u;
        // Idle lanes point to two zeros, so their index of 0 reads something valid even if the
        // lane has no table yet.
        for (int o = 0; o < 4; ++o)
            for (int l = 0; l < 4; ++l)
                base[o][l] = (activeBits & (1u << l)) ? b.table[o][l] + b.row[o][l] : kSilent;
    }

    // One sample: the mix of the four oscillators (renderOscillatorLane's formulas).
    bool fixed() const {
        // Tells whether the four levels hold still, one half of the condition for the loop without
        // ramp steps; the filter's ramps are the other.
        return level[0].fixed() && level[1].fixed() && level[2].fixed() && level[3].fixed();
    }

    // Fixed: every level holds its value through the run.
    template <bool Full, bool Fixed = false> lane4::F4 step() {
        using lane4::F4;
        F4 mix = lane4::Splat(0.0f);
        for (int o = 0; o < 4; ++o) {
            if (!silent[o]) {
                const F4 cur = level[o].value();
                const lane4::I4 whole = __builtin_convertvector(
                    Full ? phase[o] : lane4::Select(active, phase[o], lane4::Splat(0.0f)), lane4::I4);
                const lane4::U4 index = reinterpret_cast<lane4::U4>(whole);
                const float* p[4] = {base[o][0] + index[0], base[o][1] + index[1], base[o][2] + index[2],
                                     base[o][3] + index[3]};
                F4 s0, s1;
                gatherPairs(p, s0, s1);
                const F4 f = phase[o] - lane4::ToFloat(whole);
                F4 v = s0 + f * (s1 - s0);
                if (!Full)
                    v = lane4::Select(active, v, lane4::Splat(0.0f));
                mix += cur * v;
            }
            // A silent oscillator comes through here as well, so its phase is where it should be
            // when it sounds again.
            if (!Fixed)
                level[o].advance();
            const F4 next = phase[o] + inc[o];
            const F4 wrapped =
                next - lane4::Select(next >= 2048.0f, lane4::Splat(2048.0f), lane4::Splat(0.0f));
            phase[o] = Full ? wrapped : lane4::Select(active, wrapped, phase[o]);
        }
        // Idle lanes repeat the mix they had when they stopped, as the filter still runs on the
        // whole vector.
        return Full ? mix : lane4::Select(active, mix, idleMix);
    }

    void store(CSR4TG::VOICE_PARAM& b, lane4::F4 lastMix) const {
        for (int o = 0; o < 4; ++o) {
            level[o].store(b.level[o]);
            lane4::Store(b.phase[o], phase[o]);
        }
        lane4::Store(b.mix, lastMix);
    }
};

// Two blocks of steady oscillators: oscillators and filters of both in one loop, so that
// the oscillators' work fills the time the filter chains wait.
template <bool FullA, bool FullB, bool Fixed>
void steadyPairRun(CSR4TG::VOICE_PARAM& first, CSR4TG::VOICE_PARAM& second, SteadyOscillators& oscA,
                   SteadyOscillators& oscB, FilterRun& a, FilterRun& b, int count, float (*accL)[4],
                   float (*accR)[4]) {
    // Copies of the state the loop owns: the sums it stores cannot alias them, so they stay in
    // registers where they fit.
    SteadyOscillators localA = oscA, localB = oscB;
    FilterRun filterA = a, filterB = b;
    lane4::F4 mixA = lane4::Load(first.mix), mixB = lane4::Load(second.mix);
    for (int s = 0; s < count; ++s) {
        mixA = localA.step<FullA, Fixed>();
        mixB = localB.step<FullB, Fixed>();
        lane4::F4 leftA, rightA, leftB, rightB;
        filterA.step<Fixed>(mixA, leftA, rightA);
        filterB.step<Fixed>(mixB, leftB, rightB);
        // The first block is added before the second, as when they render one after the other.
        // Adding the blocks to each other first could round differently.
        lane4::Store(accL[s], (lane4::Load(accL[s]) + leftA) + leftB);
        lane4::Store(accR[s], (lane4::Load(accR[s]) + rightA) + rightB);
    }
    // The oscillators go back to the voices here, while the filters go back to the caller's
    // copies, which steadyPair stores.
    localA.store(first, mixA);
    localB.store(second, mixB);
    a = filterA;
    b = filterB;
}

// With every ramp of both blocks held, the loop keeps their values and drops their steps.
template <bool FullA, bool FullB>
void steadyPair(CSR4TG::VOICE_PARAM& first, CSR4TG::VOICE_PARAM& second, SteadyOscillators& oscA,
                SteadyOscillators& oscB, int count, float (*accL)[4], float (*accR)[4]) {
    // The filters are loaded before the choice because their ramps count too: all ramps of both
    // blocks must be still for the shorter loop.
    FilterRun a(first), b(second);
    if (oscA.fixed() && oscB.fixed() && a.fixed() && b.fixed())
        steadyPairRun<FullA, FullB, true>(first, second, oscA, oscB, a, b, count, accL, accR);
    else
        steadyPairRun<FullA, FullB, false>(first, second, oscA, oscB, a, b, count, accL, accR);
    a.store(first);
    b.store(second);
}

// One block of steady oscillators: its oscillators and filter in one loop (the ramps' steps
// left out where every ramp holds its value).
template <bool Full>
void steadyBlock(CSR4TG::VOICE_PARAM& b, SteadyOscillators& osc, int count, float (*accL)[4],
                 float (*accR)[4]) {
    FilterRun filter(b);
    // A copy of the oscillators the loop owns, out of reach of the sums it stores.
    SteadyOscillators local = osc;
    lane4::F4 mix = lane4::Load(b.mix);
    // The flag comes in as a type, so each of the two calls below gets a loop with the test
    // already decided.
    auto run = [&](auto fixed) {
        for (int s = 0; s < count; ++s) {
            mix = local.step<Full, decltype(fixed)::value>();
            lane4::F4 left, right;
            filter.step<decltype(fixed)::value>(mix, left, right);
            lane4::Store(accL[s], lane4::Load(accL[s]) + left);
            lane4::Store(accR[s], lane4::Load(accR[s]) + right);
        }
    };
    if (local.fixed() && filter.fixed())
        run(std::true_type{});
    else
        run(std::false_type{});
    local.store(b, mix);
    filter.store(b);
}

} // namespace

#if defined(__x86_64__)
namespace {

namespace lane8 = velmar::sorvik::plugin::synth::lane8;

// Whether the processor runs the eight-lane kernels; probed once at load.
const bool kAvx2 = NqtHasAvx2();

// Two blocks' RunRamps side by side: the first block in lanes 0-3, the second in 4-7.
struct RunRamp8 {
    lane8::F8 cur, tgt, step;
    lane8::U8 sign;
};

SORVIK_LANE8 lane8::F8 Join(lane4::F4 a, lane4::F4 b) noexcept {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
SORVIK_LANE8 lane8::U8 Join(lane4::U4 a, lane4::U4 b) noexcept {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
SORVIK_LANE8 lane8::I8 Join(lane4::I4 a, lane4::I4 b) noexcept {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
SORVIK_LANE8 RunRamp8 Join(const RunRamp& a, const RunRamp& b) noexcept {
    return {Join(a.cur, b.cur), Join(a.tgt, b.tgt), Join(a.step, b.step), Join(a.sign, b.sign)};
}
// The value the ramp holds (RunRamp::value).
SORVIK_LANE8 lane8::F8 Value(const RunRamp8& r) noexcept {
    return reinterpret_cast<lane8::F8>(reinterpret_cast<lane8::U8>(r.cur) ^ r.sign);
}
// One step (RunRamp::advance).
SORVIK_LANE8 void Advance(RunRamp8& r) noexcept {
    r.cur = lane8::Min8(r.tgt, r.cur + r.step);
}
SORVIK_LANE8 void StoreValue(CSR4TG::Ramp4& a, CSR4TG::Ramp4& b, const RunRamp8& r) noexcept {
    lane8::Store2(a.cur, b.cur, Value(r));
}

// steadyPairRun with both blocks in each register: every lane computes what the four-lane
// loop computes. An oscillator silent in one block only reads its lanes (their level is
// zero, so they add zeros to a mix that is never negative zero); `table` is each
// oscillator's one table on the lanes where it sounds.
template <bool Full, bool Fixed>
__attribute__((target("avx2"))) void
steadyPairRunAvx2(CSR4TG::VOICE_PARAM& first, CSR4TG::VOICE_PARAM& second, const SteadyOscillators& oscA,
                  const SteadyOscillators& oscB, const FilterRun& fa, const FilterRun& fb,
                  const float* const table[4], int count, float (*accL)[4], float (*accR)[4]) {
    using lane8::F8;
    using lane8::I8;
    using lane8::M8;
    using lane8::U8;
    const M8 active = Join(oscA.active, oscB.active);
    RunRamp8 level[4];
    F8 phase[4], inc[4];
    I8 row[4];
    bool silent[4];
    for (int o = 0; o < 4; ++o) {
        level[o] = Join(oscA.level[o], oscB.level[o]);
        phase[o] = Join(oscA.phase[o], oscB.phase[o]);
        inc[o] = Join(oscA.inc[o], oscB.inc[o]);
        silent[o] = oscA.silent[o] && oscB.silent[o];
        // The gather takes one table base and an offset per lane, so the row goes into the index.
        // Lanes that are idle or silent get row 0 and stay within the table.
        const I8 rows = Join(lane4::Load(first.row[o]), lane4::Load(second.row[o]));
        const M8 reading =
            active & Join(lane4::Splat(oscA.silent[o] ? 0 : -1), lane4::Splat(oscB.silent[o] ? 0 : -1));
        row[o] = reading ? rows : lane8::Splat8(0);
    }
    const F8 idleMix = Join(oscA.idleMix, oscB.idleMix);
    RunRamp8 lpf = Join(fa.lpf, fb.lpf), apf = Join(fa.apf, fb.apf), res = Join(fa.res, fb.res),
             noise = Join(fa.noise, fb.noise), gainL = Join(fa.gainL, fb.gainL),
             gainR = Join(fa.gainR, fb.gainR);
    U8 reg = Join(fa.reg, fb.reg);
    F8 ap = Join(fa.ap, fb.ap), s0 = Join(fa.s0, fb.s0), s1 = Join(fa.s1, fb.s1), s2 = Join(fa.s2, fb.s2),
       s3 = Join(fa.s3, fb.s3), sample = Join(fa.sample, fb.sample);
    F8 mix = Join(lane4::Load(first.mix), lane4::Load(second.mix));
    const F8 zero = lane8::Splat8(0.0f), period = lane8::Splat8(2048.0f);
    for (int s = 0; s < count; ++s) {
        // The oscillators (SteadyOscillators::step).
        mix = zero;
        for (int o = 0; o < 4; ++o) {
            if (!silent[o]) {
                const F8 cur = Value(level[o]);
                const I8 whole = __builtin_convertvector(Full ? phase[o] : (active ? phase[o] : zero), I8);
                F8 t0, t1;
                lane8::GatherPairs8(table[o], row[o] + whole, t0, t1);
                const F8 f = phase[o] - lane8::ToFloat8(whole);
                F8 v = t0 + f * (t1 - t0);
                if (!Full)
                    v = active ? v : zero;
                mix += cur * v;
            }
            if (!Fixed)
                Advance(level[o]);
            // The phases move on for silent oscillators too, as in the four-lane form.
            const F8 next = phase[o] + inc[o];
            const F8 wrapped = next - (next >= period ? period : zero);
            phase[o] = Full ? wrapped : (active ? wrapped : phase[o]);
        }
        if (!Full)
            mix = active ? mix : idleMix;
        // The filter (FilterRun::step).
        if (!Fixed) {
            // Ramps step before use, in the same place as in FilterRun::step; otherwise the two
            // widths would be a sample apart.
            Advance(lpf);
            Advance(apf);
            Advance(res);
            Advance(noise);
            Advance(gainL);
            Advance(gainR);
        }
        const F8 kLpf = Value(lpf), kApf = Value(apf), kRes = Value(res), kNoise = Value(noise);
        const U8 bit = (reg >> 30) & 1u;
        sample = bit != 0u ? lane8::Splat8(-0.5f) : lane8::Splat8(0.5f);
        reg = (reg << 1) ^ ((bit - 1u) & 0x20C9u);
        F8 u = mix + kNoise * sample;
        const F8 v = kApf * ap + s3;
        const F8 y = lane8::Clamp8(ap - kApf * v, -1.0f, 1.0f);
        ap = v;
        const F8 z = 1.0f - lane8::Abs8(y);
        const F8 shaped = 1.0f - z * z * z * z * z;
        // shaped with the sign of y; shaped has no sign bit (1 - z^5 for z in [0, 1], or a
        // NaN of |y|), so the sign only needs setting.
        const U8 sign = reinterpret_cast<U8>(y) & 0x80000000u;
        const F8 signedShaped = reinterpret_cast<F8>(reinterpret_cast<U8>(shaped) | sign);
        u -= kRes * signedShaped;
        u = u + kLpf * (s0 - u);
        s0 = u;
        u = u + kLpf * (s1 - u);
        s1 = u;
        u = u + kLpf * (s2 - u);
        s2 = u;
        u = u + kLpf * (s3 - u);
        s3 = u;
        const F8 left = Value(gainL) * u, right = Value(gainR) * u;
        // The lower half is the first block and is added first, which repeats the summing order of
        // steadyPairRun.
        lane4::Store(accL[s], (lane4::Load(accL[s]) + lane8::Low(left)) + lane8::High(left));
        lane4::Store(accR[s], (lane4::Load(accR[s]) + lane8::Low(right)) + lane8::High(right));
    }
    // The state is written back to both voices here, so the caller's FilterRun and oscillator
    // copies are out of date afterwards and are not stored.
    for (int o = 0; o < 4; ++o) {
        StoreValue(first.level[o], second.level[o], level[o]);
        lane8::Store2(first.phase[o], second.phase[o], phase[o]);
    }
    lane8::Store2(first.mix, second.mix, mix);
    StoreValue(first.lpf, second.lpf, lpf);
    StoreValue(first.apf, second.apf, apf);
    StoreValue(first.res, second.res, res);
    StoreValue(first.noise, second.noise, noise);
    StoreValue(first.gainL, second.gainL, gainL);
    StoreValue(first.gainR, second.gainR, gainR);
    lane8::Store2(first.noiseReg, second.noiseReg, reg);
    lane8::Store2(first.ap, second.ap, ap);
    lane8::Store2(first.s[0], second.s[0], s0);
    lane8::Store2(first.s[1], second.s[1], s1);
    lane8::Store2(first.s[2], second.s[2], s2);
    lane8::Store2(first.s[3], second.s[3], s3);
    lane8::Store2(first.lastNoise, second.lastNoise, sample);
}

// The eight-lane form of steadyPair where the processor has it and every oscillator reads
// one table on the lanes where it sounds; false where the four-lane loops must run.
bool steadyPairAvx2(CSR4TG::VOICE_PARAM& first, CSR4TG::VOICE_PARAM& second, const SteadyOscillators& oscA,
                    const SteadyOscillators& oscB, int count, float (*accL)[4], float (*accR)[4]) {
    if (!kAvx2)
        return false;
    const float* table[4];
    for (int o = 0; o < 4; ++o) {
        table[o] = nullptr;
        for (int k = 0; k < 2; ++k) {
            const CSR4TG::VOICE_PARAM& b = k == 0 ? first : second;
            // A silent oscillator in one block puts no demand on the table. Where it sounds, the
            // active lanes of both blocks must share one, because the gather has a single base;
            // lanes that ticked on either side of a waveform change may not.
            if ((k == 0 ? oscA : oscB).silent[o])
                continue;
            for (int l = 0; l < 4; ++l) {
                if (!(b.mask & (1 << l)))
                    continue;
                if (table[o] && table[o] != b.table[o][l])
                    return false;
                table[o] = b.table[o][l];
            }
        }
        // With no sounding lane some table is still named if a voice has one. It goes unread when
        // both blocks are silent, so a null is accepted in that case alone.
        if (!table[o])
            table[o] = first.table[o][0] ? first.table[o][0] : second.table[o][0];
        if (!table[o] && !(oscA.silent[o] && oscB.silent[o]))
            return false;
    }
    const bool full = first.mask == 15 && second.mask == 15;
    const FilterRun a(first), b(second);
    const bool fixed = oscA.fixed() && oscB.fixed() && a.fixed() && b.fixed();
    if (full)
        fixed ? steadyPairRunAvx2<true, true>(first, second, oscA, oscB, a, b, table, count, accL, accR)
              : steadyPairRunAvx2<true, false>(first, second, oscA, oscB, a, b, table, count, accL, accR);
    else
        fixed ? steadyPairRunAvx2<false, true>(first, second, oscA, oscB, a, b, table, count, accL, accR)
              : steadyPairRunAvx2<false, false>(first, second, oscA, oscB, a, b, table, count, accL, accR);
    return true;
}

} // namespace
#endif

void CSR4TG::RenderPlainRun(VOICE_PARAM& b, int count, float (*accL)[4], float (*accR)[4]) {
    // The per-sample routine (plain oscillators, then the voice block) over `count` samples,
    // in two passes: the oscillators' mix of every sample, then the filter through them.
    if (count <= 0)
        return;
    SteadyOscillators osc(b);
    // Blocks in a steady state take the combined loop; anything else falls through to the two
    // passes, which handle pulses, fades to zero and long increments.
    if (osc.prepare(b)) {
        if (b.mask == 15)
            steadyBlock<true>(b, osc, count, accL, accR);
        else
            steadyBlock<false>(b, osc, count, accL, accR);
        return;
    }
    // The buffer holds one chunk, so count may not exceed kChunk. The runs stay inside a chunk
    // because ProcessReplacing renders each one to its end before the next.
    lane4::F4 mix[kChunk];
    plainOscillators(b, count, mix);
    FilterRun filter(b);
    for (int s = 0; s < count; ++s) {
        lane4::F4 left, right;
        filter.step(mix[s], left, right);
        lane4::Store(accL[s], lane4::Load(accL[s]) + left);
        lane4::Store(accR[s], lane4::Load(accR[s]) + right);
    }
    filter.store(b);
}

void CSR4TG::RenderPlainRunPair(VOICE_PARAM& first, VOICE_PARAM& second, int count, float (*accL)[4],
                                float (*accR)[4]) {
    // Both blocks' filters in one loop: two chains that do not wait on each other. Every
    // sample adds the first block, then the second.
    if (count <= 0)
        return;
    SteadyOscillators oscA(first), oscB(second);
    // The table pointers are left out at first because the eight-lane form indexes by row. They
    // are filled in only when that form declines.
    if (oscA.prepare(first, false) && oscB.prepare(second, false)) {
#if defined(__x86_64__)
        if (steadyPairAvx2(first, second, oscA, oscB, count, accL, accR))
            return;
#endif
        oscA.setBases(first);
        oscB.setBases(second);
        // Whether a block is full decides, for each block on its own, if its loop can drop the
        // lane masks.
        const bool fullA = first.mask == 15, fullB = second.mask == 15;
        if (fullA && fullB)
            steadyPair<true, true>(first, second, oscA, oscB, count, accL, accR);
        else if (fullA)
            steadyPair<true, false>(first, second, oscA, oscB, count, accL, accR);
        else if (fullB)
            steadyPair<false, true>(first, second, oscA, oscB, count, accL, accR);
        else
            steadyPair<false, false>(first, second, oscA, oscB, count, accL, accR);
        return;
    }
    lane4::F4 mixFirst[kChunk], mixSecond[kChunk];
    plainOscillators(first, count, mixFirst);
    plainOscillators(second, count, mixSecond);
    FilterRun a(first), b(second);
    for (int s = 0; s < count; ++s) {
        lane4::F4 leftA, rightA, leftB, rightB;
        a.step(mixFirst[s], leftA, rightA);
        b.step(mixSecond[s], leftB, rightB);
        lane4::Store(accL[s], (lane4::Load(accL[s]) + leftA) + leftB);
        lane4::Store(accR[s], (lane4::Load(accR[s]) + rightA) + rightB);
    }
    a.store(first);
    b.store(second);
}

void CSR4TG::VoiceBlockSample(VOICE_PARAM& b, float* accL, float* accR) {
    // Four lanes together; every lane computes the scalar formula of VoiceLaneSample.
    using lane4::F4;
    using lane4::U4;
    // The order is that of the per-sample form: the oscillators have already used the levels in
    // b.mix, so stepping them here prepares the next sample.
    const F4 lpf = advance4(b.lpf);
    const F4 apf = advance4(b.apf);
    const F4 res = advance4(b.res);
    for (int o = 0; o < 4; ++o)
        advance4(b.level[o]);
    const F4 noise = advance4(b.noise);
    const F4 gainL = advance4(b.gainL);
    const F4 gainR = advance4(b.gainR);
    const U4 w = lane4::Load(b.noiseReg);
    const U4 bit = (w >> 30) & 1u;
    const F4 sample =
        lane4::Select(reinterpret_cast<lane4::M4>(bit != 0u), lane4::Splat(-0.5f), lane4::Splat(0.5f));
    lane4::Store(b.noiseReg, (w << 1) ^ ((bit - 1u) & 0x20C9u));
    lane4::Store(b.lastNoise, sample);
    F4 u = lane4::Load(b.mix) + noise * sample;
    const F4 ap = lane4::Load(b.ap);
    const F4 v = apf * ap + lane4::Load(b.s[3]);
    const F4 y = lane4::Clamp(ap - apf * v, -1.0f, 1.0f);
    lane4::Store(b.ap, v);
    const F4 z = 1.0f - lane4::Abs(y);
    const F4 shaped = 1.0f - z * z * z * z * z;
    // shaped with the sign of y.
    const U4 sign = reinterpret_cast<U4>(y) & 0x80000000u;
    const F4 signedShaped = reinterpret_cast<F4>((reinterpret_cast<U4>(shaped) & 0x7FFFFFFFu) | sign);
    u -= res * signedShaped;
    // u passes through the stages in turn, each storing its output as its state. After the last,
    // s[3] is what the next sample's feedback reads.
    for (int k = 0; k < 4; ++k) {
        u = u + lpf * (lane4::Load(b.s[k]) - u);
        lane4::Store(b.s[k], u);
    }
    lane4::Store(accL, lane4::Load(accL) + gainL * u);
    lane4::Store(accR, lane4::Load(accR) + gainR * u);
}

void CSR4TG::PlainOscillatorLaneSample(VOICE_PARAM& b, int l) {
    // The plain form needs neither pitch tables nor a sync window, so it can do without the tables
    // pointer.
    renderOscillatorLane<false, false, false>(b, l, nullptr);
}

void CSR4TG::VoiceLaneSample(VOICE_PARAM& b, int l, float* left, float* right) {
    // The scalar reference for one lane. The vector forms follow these formulas and this order of
    // steps, so a change here has to be repeated in VoiceBlockSample, FilterRun::step and the
    // eight-lane loop.
    advance(b.lpf, l);
    advance(b.apf, l);
    advance(b.res, l);
    for (int o = 0; o < 4; ++o)
        advance(b.level[o], l);
    advance(b.noise, l);
    advance(b.gainL, l);
    advance(b.gainR, l);
    const uint32_t w = b.noiseReg[l];
    const bool bit = (w & 0x40000000u) != 0;
    const float sample = bit ? -0.5f : 0.5f;
    b.noiseReg[l] = (w << 1) ^ (bit ? 0u : 0x20C9u);
    b.lastNoise[l] = sample;
    float u = b.mix[l] + b.noise.cur[l] * sample;
    const float a = b.apf.cur[l];
    const float v = a * b.ap[l] + b.s[3][l];
    float y = b.ap[l] - a * v;
    b.ap[l] = v;
    if (y > 1.0f)
        y = 1.0f;
    else if (y < -1.0f)
        y = -1.0f;
    float saturated;
    // Both branches are the same curve mirrored at zero; the vector forms shape |y| and restore
    // the sign instead.
    if (y >= 0.0f) {
        const float z = 1.0f - y;
        saturated = 1.0f - z * z * z * z * z;
    } else {
        const float z = 1.0f + y;
        saturated = z * z * z * z * z - 1.0f;
    }
    u -= b.res.cur[l] * saturated;
    for (int k = 0; k < 4; ++k) {
        u = u + b.lpf.cur[l] * (b.s[k][l] - u);
        b.s[k][l] = u;
    }
    *left += b.gainL.cur[l] * u;
    *right += b.gainR.cur[l] * u;
}

void CSR4TG::RenderBlock(int block, int from, int to) {
    VOICE_PARAM& b = *m_pVoice[block];
    if (block >= m_iBlockCount || !b.mask || from >= to)
        return;
    using Lane = void (*)(VOICE_PARAM&, int, const CSR4Tables*);
    // The seven oscillator routines: plain, and cross modulation, sync or both, double or single.
    static constexpr Lane kRoutines[7] = {
        &renderOscillatorLane<false, false, false>, &renderOscillatorLane<false, true, false>,
        &renderOscillatorLane<true, true, false>,   &renderOscillatorLane<true, false, false>,
        &renderOscillatorLane<false, true, true>,   &renderOscillatorLane<true, true, true>,
        &renderOscillatorLane<true, false, true>,
    };
    const int routine = OscillatorRoutine();
    // Only plain oscillators can run apart from the filter in blocks. The modulated ones go sample
    // by sample below, each active lane's mix first and then the filter for the block.
    if (routine == 0) {
        RenderPlainRun(b, to - from, m_afAccL + from, m_afAccR + from);
        return;
    }
    const Lane lane = kRoutines[routine];
    const CSR4Tables* t = m_pTables.get();
    for (int s = from; s < to; ++s) {
        for (int l = 0; l < 4; ++l)
            if (b.mask & (1 << l))
                lane(b, l, t);
        VoiceBlockSample(b, m_afAccL[s], m_afAccR[s]);
    }
}

int CSR4TG::OscillatorRoutine() const {
    if (PI(kVcoModulation) == 0)
        return 0;
    // Routines 1 to 3 are the double mode and 4 to 6 the single one; within each, type 0 is cross
    // modulation, 1 both and 2 sync. Single mode with type 2 gives 6, the last entry in
    // RenderBlock's list.
    return (PI(kVcoModMode) == 1 ? 4 : 1) + std::clamp(PI(kVcoModType), 0, 2);
}

void CSR4TG::CatchUp(int block) {
    // Blocks catch up in pairs, so that two blocks of plain oscillators render together.
    const int last = std::min(block | 1, kBlocks - 1);
    for (int a = 0; a <= last; ++a) {
        // Each block remembers how far it has rendered within the chunk, so one that is already up
        // to date costs only this test.
        const int from = m_aiRendered[a];
        if (from >= m_iSample)
            continue;
        // A pair needs an even first block, both blocks in use and sounding, the same starting
        // sample and plain oscillators. If one of these fails, the blocks render singly.
        if (!(a & 1) && a + 1 <= last && a + 1 < m_iBlockCount && m_aiRendered[a + 1] == from &&
            m_pVoice[a]->mask && m_pVoice[a + 1]->mask && OscillatorRoutine() == 0) {
            RenderPlainRunPair(*m_pVoice[a], *m_pVoice[a + 1], m_iSample - from, m_afAccL + from,
                               m_afAccR + from);
            m_aiRendered[a] = m_aiRendered[a + 1] = m_iSample;
            ++a;
            continue;
        }
        // A silent block returns from this at once, but still counts as rendered, so a voice
        // starting in it later does not fill in the samples before its start.
        RenderBlock(a, from, m_iSample);
        m_aiRendered[a] = m_iSample;
    }
}

#if defined(__x86_64__)
namespace {
// The sums of every sample's four lanes ((0 + 1) + (2 + 3)) of both channels, eight samples
// at a time; the count done.
__attribute__((target("avx2"))) int laneSumsEights(const float (*accL)[4], const float (*accR)[4],
                                                   float* left, float* right, int len) {
    auto sums = [](const float(*acc)[4], int s, float* out) __attribute__((target("avx2"), always_inline)) {
        // Two samples per register; pair sums within each half, then the pairs of those.
        const __m256 a = _mm256_loadu_ps(acc[s]), b = _mm256_loadu_ps(acc[s + 2]);
        const __m256 c = _mm256_loadu_ps(acc[s + 4]), d = _mm256_loadu_ps(acc[s + 6]);
        const __m256 p = _mm256_add_ps(_mm256_shuffle_ps(a, b, 0x88), _mm256_shuffle_ps(a, b, 0xDD));
        const __m256 q = _mm256_add_ps(_mm256_shuffle_ps(c, d, 0x88), _mm256_shuffle_ps(c, d, 0xDD));
        const __m256 r = _mm256_add_ps(_mm256_shuffle_ps(p, q, 0x88), _mm256_shuffle_ps(p, q, 0xDD));
        // r: samples 0, 2, 4, 6 in the lower half, 1, 3, 5, 7 in the upper.
        const __m128 even = _mm256_castps256_ps128(r), odd = _mm256_extractf128_ps(r, 1);
        _mm_storeu_ps(out + s, _mm_unpacklo_ps(even, odd));
        _mm_storeu_ps(out + s + 4, _mm_unpackhi_ps(even, odd));
    };
    int s = 0;
    // Only whole groups of eight are done here; the caller finishes the rest from the returned
    // index.
    for (; s + 8 <= len; s += 8) {
        sums(accL, s, left);
        sums(accR, s, right);
    }
    return s;
}
} // namespace
#endif

void CSR4TG::ProcessReplacing(float**, float** out, int n) {
    // These checks turn parameter changes into voice count, key mode, switch and route state once
    // per buffer. They run before the first event so that notes meet the new settings.
    CheckVoiceNum(0);
    CheckKeyAssignMode();
    CheckArpSwitch();
    CheckHoldSwitch();
    CheckExtModSrcDest();
    for (int m = 0; m < 2; ++m) {
        const int base = kMg1Waveform + 6 * m;
        // The clock adds the tempo once per sample, so at 48000 Hz, base note 24 and times 1 the
        // period is 2880000, which tempo 120 fills in 24000 samples, half a second. The floor of 1
        // keeps the divisions by it defined.
        m_dTempoPeriod[m] = std::max(double(m_fs) * 2.5 * double(P(base + 4)) * double(P(base + 5)), 1.0);
    }
    // The control runs sample by sample through a chunk; the voice blocks render behind it
    // in runs, each caught up to the control's sample before the control touches it.
    for (int start = 0; start < n; start += kChunk) {
        const int len = std::min(kChunk, n - start);
        std::fill(&m_afAccL[0][0], &m_afAccL[0][0] + 4 * len, 0.0f);
        std::fill(&m_afAccR[0][0], &m_afAccR[0][0] + 4 * len, 0.0f);
        for (int s = 0; s < len; ++s) {
            // Samples with nothing due only step the tempo clocks and count towards the
            // next tick; a tempo step that wraps ends the run.
            if (const int quiet = QuietSamples(start + s, len - s); quiet > 0) {
                const double tempo = double(m_fTempo);
                double acc0 = m_dTempoAcc[0], acc1 = m_dTempoAcc[1];
                int done = 0;
                double sum0, sum1;
                // Taking the sums at once must give the very value repeated adding would,
                // otherwise the clock would depend on how a run was split. If either clock fails
                // the test, both are stepped singly.
                if (exactSteps(acc0, tempo, quiet, sum0) && exactSteps(acc1, tempo, quiet, sum1) &&
                    sum0 < m_dTempoPeriod[0] && sum1 < m_dTempoPeriod[1]) {
                    // Every step exact and below the period: the sums at once.
                    acc0 = sum0;
                    acc1 = sum1;
                    done = quiet;
                }
                for (; done < quiet; ++done) {
                    const double next0 = acc0 + tempo, next1 = acc1 + tempo;
                    // Neither clock is moved on a wrap. The run ends before that sample, and the
                    // full path below then does the wrap with its phase restart and arpeggiator
                    // step.
                    if (next0 >= m_dTempoPeriod[0] || next1 >= m_dTempoPeriod[1])
                        break;
                    acc0 = next0;
                    acc1 = next1;
                }
                m_dTempoAcc[0] = acc0;
                m_dTempoAcc[1] = acc1;
                SkipQuietSamples(done);
                s += done;
                // The whole rest of the chunk was quiet. Otherwise sample s goes through the full
                // path below in this same pass.
                if (s == len)
                    break;
            }
            const int i = start + s;
            // Set before the events are decoded: a block touched from here on is first rendered up
            // to, but not including, this sample, with the values it had until now.
            m_iSample = s;
            DecodeEvents(i);
            // The last note becomes the glide origin only when the countdown ends, so notes struck
            // close together start their glide from the same place.
            if (m_iGlideCountdown > 0 && --m_iGlideCountdown == 0)
                m_iGlideSource = m_iLastNote;
            for (int m = 0; m < 2; ++m) {
                if (m_bKeySyncRequest[m]) {
                    m_bKeySyncRequest[m] = false;
                    // A requested key sync puts the clock back to zero, and the second clock steps
                    // the arpeggiator at once instead of after a full period.
                    m_dTempoAcc[m] = 0.0;
                    if (m == 1)
                        Arpeggiator();
                }
                m_dTempoAcc[m] += double(m_fTempo);
                if (m_dTempoAcc[m] >= m_dTempoPeriod[m]) {
                    // The remainder is kept, so periods that are no multiple of the tempo still
                    // average out.
                    m_dTempoAcc[m] -= m_dTempoPeriod[m];
                    // The clock runs whether or not the generator is synced, but only a synced one
                    // is restarted by it; a free one wraps in UpdateCommon.
                    if (PI(kMg1Waveform + 6 * m + 3)) {
                        m_fCommonPhase[m] = -1.0f;
                        m_iCommonTrigger[m] = 1;
                        if (m == 1)
                            Arpeggiator();
                    }
                }
            }
            // Parameters glide before the voices tick, so a tick on this sample sees the values of
            // this sample.
            UpdateParameter();
            UpdateVoice(-1, 0);
        }
        m_iSample = len;
        // Blocks that no tick touched late in the chunk are still behind. They must reach its end
        // before the sums are read and before the rendered counts go back to zero.
        CatchUpAll();
        m_iSample = 0;
        std::fill(std::begin(m_aiRendered), std::end(m_aiRendered), 0);
        // Each sample's four lanes added ((0 + 1) + (2 + 3)), eight or four samples at a time.
        int s = 0;
#if defined(__x86_64__)
        if (kAvx2)
            s = laneSumsEights(m_afAccL, m_afAccR, out[0] + start, out[1] + start, len);
#endif
        for (; s + 4 <= len; s += 4) {
            using lane4::Load;
            lane4::Store(out[0] + start + s, lane4::Sums(Load(m_afAccL[s]), Load(m_afAccL[s + 1]),
                                                         Load(m_afAccL[s + 2]), Load(m_afAccL[s + 3])));
            lane4::Store(out[1] + start + s, lane4::Sums(Load(m_afAccR[s]), Load(m_afAccR[s + 1]),
                                                         Load(m_afAccR[s + 2]), Load(m_afAccR[s + 3])));
        }
        // The remaining one to three samples, added in the same pairs as the wider forms so that
        // the rounding does not depend on the chunk length.
        for (; s < len; ++s) {
            const float* l = m_afAccL[s];
            const float* r = m_afAccR[s];
            out[0][start + s] = (l[0] + l[1]) + (l[2] + l[3]);
            out[1][start + s] = (r[0] + r[1]) + (r[2] + r[3]);
        }
    }
}

void CSR4TG::PostProcessReplacing(float** in, float** out, int n) {
    if (n <= 0)
        return;
    const float target = m_bMute ? 0.0f : P(kMasterVolume) * G(kOutputGain);
    float step;
    // Volume changes and muting fade over the buffer. Coming out of mute jumps straight to the
    // target, so the start of a sound is not faded in.
    if (m_bMute == m_bPrevMute || m_bMute) {
        step = (target - m_fGain) / float(n);
    } else {
        m_fGain = target;
        step = 0.0f;
    }
    m_bPrevMute = m_bMute;
    PostProcessReplacingCPP(in, out, n, m_fGain, step);
    // Stored outright, because the sum of n rounded steps may miss the target slightly and the
    // error would carry into later buffers.
    m_fGain = target;
}

namespace {
inline float softLimit(float y) {
    const float a = std::fabs(y);
    // Up to 0.5 the signal passes untouched. Above it the curve leaves with the same slope of 1
    // and flattens out at 0.75: an input of 0.75 gives 0.6875, and 1 or more gives 0.75.
    if (a <= 0.5f)
        return y;
    const float c = std::min(a, 1.0f);
    const float u = 2.0f - 2.0f * c;
    const float limited = 0.5f + 0.25f * (1.0f - u * u);
    return y < 0.0f ? -limited : limited;
}
} // namespace

namespace {
// softLimit on four samples, lane by lane.
inline lane4::F4 softLimit4(lane4::F4 y) {
    const lane4::F4 a = lane4::Abs(y);
    // For small inputs the curve is worked out as well and then dropped by the select, which keeps
    // the four lanes free of branches.
    const lane4::F4 c = lane4::Min(lane4::Splat(1.0f), a);
    const lane4::F4 u = 2.0f - 2.0f * c;
    const lane4::F4 limited = 0.5f + 0.25f * (1.0f - u * u);
    return lane4::Select(a <= 0.5f, y, lane4::Select(y < 0.0f, -limited, limited));
}

#if defined(__x86_64__)
// The samples [0, n) of postProcess's steady gain eight at a time, softLimit4 lane by lane;
// the index it stops at.
template <bool Add>
__attribute__((target("avx2"))) int postProcessEights(float** in, float** out, int n, float gain) {
    using lane8::F8;
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int c = 0; c < 2; ++c) {
            const F8 y = gain * reinterpret_cast<F8>(_mm256_loadu_ps(in[c] + i));
            const F8 a = lane8::Abs8(y);
            const F8 u = 2.0f - 2.0f * lane8::Min8(lane8::Splat8(1.0f), a);
            const F8 limited = 0.5f + 0.25f * (1.0f - u * u);
            F8 result = a <= 0.5f ? y : (y < 0.0f ? -limited : limited);
            // In the adding form the limiter acts on this signal alone; what is already in out
            // goes in unlimited.
            if (Add)
                result = reinterpret_cast<F8>(_mm256_loadu_ps(out[c] + i)) + result;
            _mm256_storeu_ps(out[c] + i, reinterpret_cast<__m256>(result));
        }
    return i;
}
#endif

// The output stage through n samples, into out or added to it. A step of zero leaves the
// gain at its first sum from the first sample on, so four samples go at a time.
template <bool Add> void postProcess(float** in, float** out, int n, float gain, float step) {
    int i = 0;
    // The usual case, a gain at rest. It leaves i at the first sample not yet done, and the loop
    // below finishes the tail with the same gain.
    if (step == 0.0f && n > 0) {
        gain += step;
#if defined(__x86_64__)
        if (kAvx2)
            i = postProcessEights<Add>(in, out, n, gain);
#endif
        for (; i + 4 <= n; i += 4)
            for (int c = 0; c < 2; ++c) {
                lane4::F4 y = softLimit4(gain * lane4::Load(in[c] + i));
                if (Add)
                    y = lane4::Load(out[c] + i) + y;
                lane4::Store(out[c] + i, y);
            }
    }
    for (; i < n; ++i) {
        // The gain steps before it is used, so the ramp ends on its target: from 0 to 1 over four
        // samples it gives 0.25, 0.5, 0.75 and 1.
        gain += step;
        for (int c = 0; c < 2; ++c) {
            const float y = softLimit(gain * in[c][i]);
            out[c][i] = Add ? out[c][i] + y : y;
        }
    }
}
} // namespace

void CSR4TG::PostProcessCPP(float** in, float** out, int n, float gain, float step) {
    // Adds to what out holds, so the caller must have filled it beforehand.
    postProcess<true>(in, out, n, gain, step);
}

void CSR4TG::PostProcessReplacingCPP(float** in, float** out, int n, float gain, float step) {
    // Overwrites out. Each sample is read before its place is written, so in and out may be the
    // same buffers.
    postProcess<false>(in, out, n, gain, step);
}
