// The 57 parameters: descriptors, knob setters with their smoothed targets, the patch
// panel with its normalled connections, global tuning and the display texts.
#include "CVq40Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Turns integer parameter changes into engine state. An id below 40 is clamped to its descriptor
// range, stored and passed by CallSetter to a knob setter, which writes a smoothed target, a mode
// or a value read from a lookup table. An id from 40 up picks a signal source by number, which
// RoutePatch resolves to a pointer and hands to an input of the patch panel. Row position is the
// parameter id, so rows cannot move unless the switches below move with them. The lookup tables
// have to be filled before the setters that read them run.
const tagVq40ParamDesc CVq40Dsp::m_asVq40ParamDesc[kNumParams] = {
    {"VCO 1 Wave Form", 0, 3, 1},
    {"VCO 1 Pulse Width", 0, 1000, 0},
    {"VCO 1 Scale", 0, 3, 1},
    {"Portamento Time", 0, 1000, 0},
    {"VCO 2 Wave Form", 0, 3, 0},
    {"VCO 2 Tune", -1200, 1200, 0},
    {"VCO 2 Scale", 0, 3, 0},
    {"Master Tune", -500, 500, 0},
    {"VCO 1 Level", 0, 1000, 1000},
    {"VCO 2 Level", 0, 1000, 0},
    {"Pitch MG/T.Ext", 0, 1000, 0},
    {"Pitch EG 1/Ext", 0, 1000, 0},
    {"HPF Cutoff", 0, 1000, 0},
    {"HPF Peak", 0, 1000, 0},
    {"HPF MG/T.Ext", 0, 1000, 0},
    {"HPF EG 2/Ext", 0, 1000, 0},
    {"LPF Cutoff", 0, 1000, 1000},
    {"LPF Peak", 0, 1000, 0},
    {"LPF MG/T.Ext", 0, 1000, 0},
    {"LPF EG 2/Ext", 0, 1000, 0},
    {"MG Wave Form", 0, 1000, 500},
    {"MG Frequency", 0, 1000, 500},
    {"EG 1 Delay", 0, 1000, 0},
    {"EG 1 Attack", 0, 1000, 0},
    {"EG 1 Release", 0, 1000, 0},
    {"EG 2 Hold", 0, 1000, 0},
    {"EG 2 Attack", 0, 1000, 0},
    {"EG 2 Decay", 0, 1000, 500},
    {"EG 2 Sustain", 0, 1000, 400},
    {"EG 2 Release", 0, 1000, 0},
    {"ESP Signal Level", 0, 1000, 0},
    {"ESP Low Cut", 0, 1000, 0},
    {"ESP High Cut", 0, 1000, 1000},
    {"ESP CV Adjust", 0, 1000, 0},
    {"ESP Threshold", 0, 1000, 0},
    {"Volume", 0, 1000, 1000},
    {"Wheel", 0, 1000, 0},
    {"Momentary Switch", 0, 1, 0},
    {"MG Tempo Sync", 0, 1, 0},
    {"MG Key Sync", 0, 1, 0},
    {"TOTAL IN", 0, 41, 0},
    {"VCO FREQ IN", 0, 41, 0},
    {"EXT SIGNAL IN", 0, 41, 0},
    {"HPF CUTOFF IN", 0, 41, 0},
    {"LPF CUTOFF IN", 0, 41, 0},
    {"VCA INIGAIN IN", 0, 41, 0},
    {"VCO CV IN", 0, 41, 0},
    {"VCO2 CV IN", 0, 41, 0},
    {"SAMPLE HOLD CLOCK IN", 0, 41, 0},
    {"VCA CONTROL IN", 0, 41, 0},
    {"EG1 TRIG IN", 0, 41, 0},
    {"KBD TRIG IN", 0, 41, 0},
    {"SAMPLE HOLD IN", 0, 41, 0},
    {"VCA IN", 0, 41, 0},
    {"ESP SIGNAL IN", 0, 41, 0},
    {"", 0, 0, 0},
    {"", 0, 0, 0},
};

namespace {

// Targets are stored already multiplied by this weight: a smoother of the form y = 0.8506913·y +
// target then settles at the unweighted value, since target / 0.1493087 gives it back.
constexpr float kSmoothIn = 0.1493087f; // 1 − 0.8506913, the smoothers' input weight
constexpr double kQ31 = 2147483648.0;
constexpr double kQ18 = 262144.0;

// Runs parallel to tempoSyncTimes_: the same index must mean the same note length in both, for
// instance index 8 is "1/4" here and {1, 24} there.
const char* const kTempoLabels[17] = {"8/1",  "4/1", "2/1", "1/1",  "3/4",  "1/2",  "3/8",  "1/3", "1/4",
                                      "3/16", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32", "1/64"};

// Fixed-point counterpart of the float targets: weight times (1 + value), scaled and truncated. A
// value of 0 at scale 2^18 gives 0.1493087 · 262144 = 39140, so a zero setting still yields a
// nonzero target.
int64_t espTarget(double value, double scale) {
    return int64_t(double(kSmoothIn) * (1.0 + value) * scale);
}

} // namespace

// ---- Conversions -------------------------------------------------------------------

float CVq40Dsp::Knob(const float* table, int x) const noexcept {
    // Maps 0..1000 onto a 129-entry table with linear interpolation: x = 300 lands at position
    // 38.4, which is entry 38 plus 0.4 of the step to entry 39.
    x = std::clamp(x, 0, 1000);
    // Full scale returns the last entry itself, so end values set by hand in the tables come out
    // exactly.
    if (x == 1000)
        return table[128];
    const float position = float(x) * 0.128f;
    // The cap at 127 keeps the read of entry i + 1 inside the table.
    const int i = std::min(int(position), 127);
    return table[i] + (position - float(i)) * (table[i + 1] - table[i]);
}

// Spreads 0..1000 over min..max in equal bins. For 0..3 the range is 3, so 500 gives 500 · 4 /
// 1000 = 2, while 1000 gives 4 and is clamped back to 3.
int CVq40Dsp::ScaleValue(int value, int min, int max) {
    // The 64-bit arithmetic keeps the subtraction and the product from overflowing int for wide
    // ranges.
    const long long range = (long long)max - min;
    const long long result =
        range == 1000 ? (long long)min + value : (long long)min + (long long)value * (range + 1) / 1000;
    return int(std::clamp<long long>(result, min, max));
}

// Normalises an integer to 0..1; a count below 2 would divide by zero or less and gives 0 instead.
float CVq40Dsp::RegulateFromInt(int value, int count, int offset) const {
    if (count < 2)
        return 0.0f;
    const int v = std::min(std::max(value - offset, 0), count - 1);
    return float(v) / float(count - 1);
}

int CVq40Dsp::QuantizeToInt(float x, int count, int offset) const {
    if (count < 1)
        return offset;
    const int d = int(std::trunc(float(count) * x - 1.0f / (2.0f * float(count))));
    return std::clamp(d, 0, count - 1) + offset;
}

// Prints hundredths, so 1200 becomes "12.00", or "+12.00" with plus set. Zero also takes the plus
// sign; negative numbers bring their own.
std::string CVq40Dsp::getNumStr(int value, bool plus) {
    char text[32];
    std::snprintf(text, sizeof text, plus && value >= 0 ? "+%2.2f" : "%2.2f", double(value) * 0.01);
    return text;
}

// ---- Parameter entry points --------------------------------------------------------

void CVq40Dsp::SetParameter(int id, int value) {
    // Ids outside the table are refused; values are kept inside their ranges.
    if (id < 0 || id >= kNumParams)
        return;
    // Patch ids are limited by the number of sources, not by their descriptor row, and go to
    // RoutePatch because CallSetter has no case for them.
    if (id >= 40) {
        value = std::clamp(value, 0, kNumSources - 1);
        m_params[id] = value;
        RoutePatch(id, value);
        return;
    }
    value = std::clamp(value, m_asVq40ParamDesc[id].min, m_asVq40ParamDesc[id].max);
    // The clamped value is what gets stored, so GetParameter and a later replay see the value the
    // setter was given.
    m_params[id] = value;
    CallSetter(id, value);
}

// An unknown id reads as 0, which a caller cannot tell from a stored 0.
int CVq40Dsp::GetParameter(int id) const {
    return id >= 0 && id < kNumParams ? m_params[id] : 0;
}

// The pointer refers to the static table, so the caller must not free it; an unknown id gives
// null.
const tagVq40ParamDesc* CVq40Dsp::GetParameterDescription(int id) const {
    return id >= 0 && id < kNumParams ? &m_asVq40ParamDesc[id] : nullptr;
}

// Applies a value without storing or clamping it. SetParameter does both beforehand, and SetFs
// relies on this to replay stored values after rebuilding its tables.
void CVq40Dsp::CallSetter(int id, int x) {
    switch (id) {
    case 0:
        SetVco1WaveForm(x);
        break;
    case 1:
        SetVco1Pw(x);
        break;
    case 2:
        SetVco1Scale(x);
        break;
    case 3:
        SetPortamento(x);
        break;
    case 4:
        SetVco2WaveForm(x);
        break;
    case 5:
        SetVco2Pitch(x);
        break;
    case 6:
        SetVco2Scale(x);
        break;
    case 7:
        SetMasterTune(x);
        break;
    case 8:
        SetVco1Level(x);
        break;
    case 9:
        SetVco2Level(x);
        break;
    case 10:
        SetFmMgText(x);
        break;
    case 11:
        SetFmEg1Ext(x);
        break;
    case 12:
        SetHpfCutoff(x);
        break;
    case 13:
        SetHpfPeak(x);
        break;
    case 14:
        SetHpfMgText(x);
        break;
    case 15:
        SetHpfEg2Ext(x);
        break;
    case 16:
        SetLpfCutoff(x);
        break;
    case 17:
        SetLpfPeak(x);
        break;
    case 18:
        SetLpfMgText(x);
        break;
    case 19:
        SetLpfEg2Ext(x);
        break;
    case 20:
        SetMgWaveForm(x);
        break;
    case 21:
        SetMgFrequency(x);
        break;
    case 22:
        SetEg1Delay(x);
        break;
    case 23:
        SetEg1Attack(x);
        break;
    case 24:
        SetEg1Release(x);
        break;
    case 25:
        SetEg2Hold(x);
        break;
    case 26:
        SetEg2Attack(x);
        break;
    case 27:
        SetEg2Decay(x);
        break;
    case 28:
        SetEg2Sustain(x);
        break;
    case 29:
        SetEg2Release(x);
        break;
    case 30:
        SetEspSigLevel(x);
        break;
    case 31:
        SetEspLowCut(x);
        break;
    case 32:
        SetEspHighCut(x);
        break;
    case 33:
        SetEspCvAdjust(x);
        break;
    case 34:
        SetEspThreshold(x);
        break;
    case 35:
        SetVolume(x);
        break;
    case 36:
        SetWheel(x);
        break;
    case 37:
        SetMomentarySW(x);
        break;
    case 38:
        SetTempoSync(x);
        break;
    case 39:
        SetKeySync(x);
        break;
    default:
        break;
    }
}

// ---- Knob setters ------------------------------------------------------------------

void CVq40Dsp::SetVco1WaveForm(int x) {
    m_vco1Wave = std::clamp(x, 0, 3);
    // The kernel array holds two banks of four; the second serves the case where VCO 2 is on wave
    // 3, "Ring Mod.". VCO 1 on wave 1 therefore uses kernel 1 or kernel 5.
    m_vco1Kernel = m_vco1Kernels[m_vco1Wave + (m_vco2Wave == 3 ? 4 : 0)];
}

void CVq40Dsp::SetVco2WaveForm(int x) {
    m_vco2Wave = std::clamp(x, 0, 3);
    m_vco2Kernel = m_vco2Kernels[m_vco2Wave];
    // VCO 1's kernel depends on m_vco2Wave, so it is chosen again here, after that field has its
    // new value. Without this call, switching ring modulation on or off would leave the kernel
    // from the wrong bank.
    SetVco1WaveForm(m_vco1Wave);
}

void CVq40Dsp::SetVco1Pw(int x) {
    // The target carries an offset of 1, so the knob covers 1..2; other targets here have offsets
    // of their own, and a reader has to remove the matching one.
    SetSmoothedTarget(kSmPulseWidth, 1.0f + float(x) / 1000.0f);
}

void CVq40Dsp::SetVco1Scale(int x) {
    // Octave offsets in semitones for 32', 16', 8' and 4'. The unlisted value 0 falls through to
    // −24.
    m_vco1Scale = x == 1 ? -12.0f : x == 2 ? 0.0f : x == 3 ? 12.0f : -24.0f;
}

void CVq40Dsp::SetVco2Scale(int x) {
    // One octave above VCO 1's choices: 16', 8', 4' and 2'. The 8' position, offset 0, is index 1
    // here but index 2 for VCO 1.
    m_vco2Scale = x == 1 ? 0.0f : x == 2 ? 12.0f : x == 3 ? 24.0f : -12.0f;
}

void CVq40Dsp::SetPortamento(int x) {
    // Taken straight from the table without smoothing. The entries depend on the sample rate, so
    // SetFs has to call this again.
    m_portamento = Knob(m_portaTbl, x);
}

void CVq40Dsp::SetVco2Pitch(int x) {
    // Hundredths of a semitone with an offset of 36: −1200..1200 becomes 24..48.
    SetSmoothedTarget(kSmVco2Tune, 36.0f + float(x) / 100.0f);
}

void CVq40Dsp::SetMasterTune(int x) {
    // An offset of 3 and a span of one either way: −500..500 becomes 2..4.
    SetSmoothedTarget(kSmMasterTune, 3.0f + float(x) / 500.0f);
}

void CVq40Dsp::SetVco1Level(int x) {
    SetSmoothedTarget(kSmVco1Level, 1.0f + Level(x));
}

void CVq40Dsp::SetVco2Level(int x) {
    SetSmoothedTarget(kSmVco2Level, 1.0f + Level(x));
}

void CVq40Dsp::SetFmMgText(int x) {
    // Scale and offset are the same number, so a level of 0 gives 207. The filter modulation knobs
    // follow the same pattern with 279.27274.
    SetSmoothedTarget(kSmPitchMg, 207.0f * (1.0f + Level(x)));
}

void CVq40Dsp::SetFmEg1Ext(int x) {
    SetSmoothedTarget(kSmPitchEg1, 207.0f * (1.0f + Level(x)));
}

void CVq40Dsp::SetHpfCutoff(int x) {
    // The knob becomes a span of 128, the same width as the cutoff coefficient tables, shifted up
    // by 128: x = 500 gives 192.
    SetSmoothedTarget(kSmHpfCutoff, 128.0f + 0.128f * float(x));
}

void CVq40Dsp::SetLpfCutoff(int x) {
    SetSmoothedTarget(kSmLpfCutoff, 128.0f + 0.128f * float(x));
}

void CVq40Dsp::SetHpfPeak(int x) {
    // No offset is added here. The peak table's entries are at least 1e-5, so the target stays
    // above zero.
    SetSmoothedTarget(kSmHpfPeak, Knob(m_peakTbl, x));
}

void CVq40Dsp::SetLpfPeak(int x) {
    SetSmoothedTarget(kSmLpfPeak, Knob(m_peakTbl, x));
}

void CVq40Dsp::SetHpfMgText(int x) {
    SetSmoothedTarget(kSmHpfMg, 279.27274f * (1.0f + Level(x)));
}

void CVq40Dsp::SetHpfEg2Ext(int x) {
    SetSmoothedTarget(kSmHpfEg2, 279.27274f * (1.0f + Level(x)));
}

void CVq40Dsp::SetLpfMgText(int x) {
    SetSmoothedTarget(kSmLpfMg, 279.27274f * (1.0f + Level(x)));
}

void CVq40Dsp::SetLpfEg2Ext(int x) {
    SetSmoothedTarget(kSmLpfEg2, 279.27274f * (1.0f + Level(x)));
}

void CVq40Dsp::SetMgWaveForm(int x) {
    // This table has 1281 entries, finer than the knob's 1001 positions, so it is read without
    // interpolation. One index serves all three reads, which keeps d, 1/d and 1/(1 − d)
    // consistent; x = 500 picks entry 640, where d is 0.5.
    const int j = std::clamp(int(float(std::clamp(x, 0, 1000)) * 1.2800001f), 0, 1280);
    m_mgD = m_mgDTbl[j];
    m_mgInvD = m_mgInvDTbl[j];
    m_mgInvOneMinusD = m_mgInvOneMinusDTbl[j];
}

void CVq40Dsp::SetMgFrequency(int x) {
    // One knob sets both the synced note length and the free-running rate, whichever mode is
    // active, so switching sync needs no new knob value. At x = 500 the index is trunc(8.5 −
    // 0.029) = 8, a quarter note.
    m_tempoSyncIndex = QuantizeToInt(RegulateFromInt(x, 1001, 0), 17, 0);
    // Has to come after the index is updated, as the period is derived from it.
    RecomputeSyncPeriod();
    m_mgFreeInc = Knob(m_mgIncTbl, x);
}

void CVq40Dsp::SetEg1Delay(int x) {
    // The envelope times are stored as per-sample increments from tables built for the current
    // sample rate. A longer time means a smaller number.
    m_eg1DelayRate = Knob(m_eg1DelayTbl, x);
}
void CVq40Dsp::SetEg1Attack(int x) {
    m_eg1AttackRate = Knob(m_eg1AttackTbl, x);
}
void CVq40Dsp::SetEg1Release(int x) {
    m_eg1ReleaseRate = Knob(m_eg1ReleaseTbl, x);
}
void CVq40Dsp::SetEg2Hold(int x) {
    m_eg2HoldRate = Knob(m_eg2HoldTbl, x);
}
void CVq40Dsp::SetEg2Attack(int x) {
    m_eg2AttackRate = Knob(m_eg2AttackTbl, x);
}
void CVq40Dsp::SetEg2Decay(int x) {
    m_eg2DecayRate = Knob(m_eg2DecayTbl, x);
}
void CVq40Dsp::SetEg2Release(int x) {
    m_eg2ReleaseRate = Knob(m_eg2ReleaseTbl, x);
}
void CVq40Dsp::SetEg2Sustain(int x) {
    // Sustain is a level, not a time, so it is smoothed like the other levels and does not depend
    // on the sample rate.
    SetSmoothedTarget(kSmSustain, 1.0f + Knob(m_sustainTbl, x));
}

void CVq40Dsp::SetEspSigLevel(int x) {
    // One knob moves two targets in different formats: the gain, whose table rises to 5000, is in
    // Q18, and the filter pole in Q31. A reader must use the matching scale for each.
    m_espTarget[kEspLevelA] = espTarget(Knob(m_espGainTbl, x), kQ18);
    m_espTarget[kEspLevelB] = espTarget(Knob(m_espSigPoleTbl, x), kQ31);
}
void CVq40Dsp::SetEspLowCut(int x) {
    m_espTarget[kEspLowCut] = espTarget(Knob(m_espLowCutTbl, x), kQ31);
}
void CVq40Dsp::SetEspHighCut(int x) {
    // Two separate poles follow the one knob, each from its own frequency table.
    m_espTarget[kEspHighCut1] = espTarget(Knob(m_espHighCut1Tbl, x), kQ31);
    m_espTarget[kEspHighCut2] = espTarget(Knob(m_espHighCut2Tbl, x), kQ31);
}
void CVq40Dsp::SetEspCvAdjust(int x) {
    m_espTarget[kEspCvAdjust] = espTarget(Knob(m_espCvAdjustTbl, x), kQ31);
}
void CVq40Dsp::SetEspThreshold(int x) {
    m_espTarget[kEspThreshold] = espTarget(Knob(m_espThresholdTbl, x), kQ31);
}

void CVq40Dsp::SetVolume(int v) {
    // Brings 0..1000 to roughly 0..2^31; 1000 gives 2147483750, slightly above one in Q31.
    const int64_t x = int64_t(double(std::clamp(v, 0, 1000)) * 2147483.75);
    // The threshold falls between 99 (212600891) and 100 (214748375). Only from 100 up does the
    // knob produce a level and wake a suspended engine.
    if (x > 214748363) {
        // The addend is 320637985 · (2^31 − 1), so this is the smoothing weight in Q31 times (1 +
        // x). At full volume the result is 641275985, about twice the weight. The sum stays near
        // 1.4e18, well inside 64 bits.
        m_masterTarget = (x * 320637985 + 688564829394531295LL) >> 31;
        // Resume runs on the change from inactive to active, not on each volume step.
        if (!m_active) {
            m_active = true;
            m_mute = false;
            Resume();
        }
    } else {
        // The bare weight, which under the 1 + value convention stands for level zero. Values
        // 1..99 stop here and leave the engine's active state as it was; 0 goes on to suspend it.
        m_masterTarget = 320637985;
        if (v <= 0) {
            m_active = false;
            Suspend();
        }
    }
}

void CVq40Dsp::SetWheel(int x) {
    // Both constants already contain the smoothing weight: divided by 0.1493087 they give 0.3333
    // at rest and 0.9999 at full wheel.
    m_wheelTarget = float(x) * 9.952918e-5f + 0.04976459f;
}

void CVq40Dsp::SetMomentarySW(int x) {
    for (VOICE_PARAM* block : m_block)
        for (int l = 0; l < 4; ++l) {
            block->outMomentary[l] = 0.0f;
            // The flag is inverted: 1 while the switch is off, 0 while it is on. All four lanes of
            // every block get the same state.
            block->released[l] = x <= 0 ? 1.0f : 0.0f;
        }
}

void CVq40Dsp::SetTempoSync(int x) {
    m_tempoSync = x;
    SetMgSync(x);
    // Runs last so that the period is worked out with the new sync mode in place.
    RecomputeSyncPeriod();
}

void CVq40Dsp::SetKeySync(int x) {
    m_keySync = x;
}

// ---- Accepted and stored -----------------------------------------------------------

void CVq40Dsp::SetKeyTranspose(int semitones) {
    m_keyTranspose = std::clamp(semitones, -24, 24);
}
void CVq40Dsp::SetExtModType1(int type) {
    // A type outside 0..14 is ignored and the previous one stays in force.
    if (type >= 0 && type <= 14)
        m_extModType[0] = type;
}
void CVq40Dsp::SetExtModType2(int type) {
    if (type >= 0 && type <= 14)
        m_extModType[1] = type;
}
void CVq40Dsp::SetExtModAtoVco1Pw(int x) {
    // The modulation routes are stored with the smoothing weight already applied. Unweighted, this
    // one covers 1..3 with 2 as the centre.
    m_extModRoute[0] = kSmoothIn * (2.0f + float(std::clamp(x, -500, 500)) / 500.0f);
}
void CVq40Dsp::SetExtModAtoVco2Pitch(int x) {
    m_extModRoute[1] = kSmoothIn * (2.0f + float(std::clamp(x, -500, 500)) / 500.0f);
}
void CVq40Dsp::SetExtModAtoHpfFc(int x) {
    m_extModRoute[2] = kSmoothIn * (256.0f + 0.256f * float(std::clamp(x, -500, 500)));
}
void CVq40Dsp::SetExtModAtoLpfFc(int x) {
    m_extModRoute[3] = kSmoothIn * (256.0f + 0.256f * float(std::clamp(x, -500, 500)));
}
void CVq40Dsp::SetExtModAtoAmp(int x) {
    // Here the shift by 500 makes the knob part start at zero, so the unweighted range is 0.013395
    // to 0.040185.
    m_extModRoute[4] = kSmoothIn * (0.013395f + 2.679e-5f * float(std::clamp(x, -500, 500) + 500));
}
void CVq40Dsp::SetExtModBtoVcoTExt(int x) {
    m_extModRoute[5] = kSmoothIn * (414.0f + 0.414f * float(std::clamp(x, -500, 500)));
}
void CVq40Dsp::SetExtModBtoHpfFc(int x) {
    m_extModRoute[6] = kSmoothIn * (256.0f + 0.256f * float(std::clamp(x, -500, 500)));
}
void CVq40Dsp::SetExtModBtoHpfTExt(int x) {
    m_extModRoute[7] = kSmoothIn * (558.5455f + 0.5585f * float(std::clamp(x, -500, 500)));
}
void CVq40Dsp::SetExtModBtoLpfFc(int x) {
    m_extModRoute[8] = kSmoothIn * (256.0f + 0.256f * float(std::clamp(x, -500, 500)));
}
void CVq40Dsp::SetExtModBtoLpfTExt(int x) {
    m_extModRoute[9] = kSmoothIn * (558.5455f + 0.5585f * float(std::clamp(x, -500, 500)));
}
void CVq40Dsp::SetFxInputGain(int tenthsDb) {
    // Tenths of a decibel to a linear factor: 60 is 6 dB, and 10^(60/200) is about 1.995. The
    // input is not clamped.
    m_fxInputGain = float(std::pow(10.0, tenthsDb / 200.0));
}
void CVq40Dsp::SetFxOutputGain(int tenthsDb) {
    m_fxOutputGain = float(std::pow(10.0, tenthsDb / 200.0));
}

// ---- Global tuning -----------------------------------------------------------------

void CVq40Dsp::SetGlobalParameter(int id, float x) {
    // Checked first because std::clamp would let a NaN through, and it would then spread into the
    // whole tuning table.
    if (!std::isfinite(x))
        return;
    x = std::clamp(x, 0.0f, 1.0f);
    if (id == 0) {
        // The factor runs from 0.9545 to 1.0455 with 1.0 at the middle, which moves a 440 Hz
        // reference between 420 and 460 Hz.
        m_globalTune = 0.95454544f + 0.090909086f * x;
        // 128 steps of 1/1536 octave cover one semitone. SetFs fills this table with the same
        // formula, so a change to one must be made in both.
        for (int i = 0; i < 128; ++i)
            m_fineTbl[i] = float(m_globalTune * std::pow(2.0, i / 1536.0));
    } else if (id >= 2 && id <= 13) {
        // Ids 2..13 address twelve offsets, each from −1 to 0.98.
        m_pitchClassOffset[id - 2] = 1.98f * x - 1.0f;
    }
}

// ---- Patch panel -------------------------------------------------------------------

const float* CVq40Dsp::SourcePointer(int source) const {
    // Returns addresses, not values, so a patched input follows its source as it changes. Block
    // sources come from block 0. Source 0 and unknown numbers give null, which SetPatchPoint takes
    // as a request for the normalled connection.
    const VOICE_PARAM* b = m_block[0];
    switch (source) {
    case 1:
        return b->outMix1;
    case 2:
        return b->outMix2;
    case 3:
        return b->outMgA;
    case 4:
        return b->outMgB;
    case 5:
        return b->outEg1;
    case 6:
        return b->outEg2Rev;
    case 7:
        return b->outKbdCv;
    case 8:
        return b->outEg1Rev;
    case 9:
        return b->outKbdTrig;
    case 10:
        return b->outSampleHold;
    case 11:
        return b->outMvca;
    case 12:
        return b->outSlowNoise;
    case 13:
        return b->outNoise;
    case 14:
        return b->outWheel;
    case 15:
        return b->outMomentary;
    case 16:
        return b->outEspAmp;
    case 17:
        return b->outEspBand;
    case 18:
        return b->outEspFv;
    case 19:
        return b->outEspEnv;
    case 20:
        return b->outEspGate;
    case 21:
        return &m_analogMixer;
    case 22:
        return &m_multipleTrigger;
    case 23:
    case 24:
    case 25:
        return &m_voltage[source - 23];
    default:
        if (source >= 26 && source <= 41)
            return &m_triggerOut[source - 26];
        return nullptr;
    }
}

namespace {

// The normalled connection of a patch point within a block, or null where it has none.
const float* normalled(const VOICE_PARAM& b, int point) {
    switch (point) {
    case CVq40Dsp::kTotalIn:
        return b.outMgA;
    case CVq40Dsp::kVcoFreqIn:
        return b.outEg1Minus;
    case CVq40Dsp::kExtSigIn:
        return b.zero;
    case CVq40Dsp::kHpfCutoffIn:
    // Both filters share one normalled signal, so unplugging either cutoff input brings back the
    // same EG 2 feed.
    case CVq40Dsp::kLpfCutoffIn:
        return b.eg2FilterOut;
    case CVq40Dsp::kVcaIniGainIn:
        return b.zero;
    case CVq40Dsp::kVcoCvIn:
        return b.outKbdCv;
    case CVq40Dsp::kVcaCtrlIn:
        return b.outEg1Vca;
    case CVq40Dsp::kKbdTrigIn:
        return b.outKbdTrig;
    case CVq40Dsp::kSampleHoldIn:
        return b.zero;
    default:
        // Points without a case, such as kVco2CvIn or kEg1TrigIn, are left with a null pointer,
        // which code reading b.patch has to expect.
        return nullptr;
    }
}

} // namespace

// Works on block 0 alone. A null source restores the normalled signal with stride 1, so each lane
// reads its own element. A patched source keeps the caller's stride, and the setters below pass 0
// so that all lanes read one value.
void CVq40Dsp::SetPatchPoint(int point, const float* source, int stride) {
    VOICE_PARAM& b = *m_block[0];
    if (source) {
        b.patch[point] = source;
        b.patchStride[point] = stride;
    } else {
        b.patch[point] = normalled(b, point);
        b.patchStride[point] = 1;
    }
}

void CVq40Dsp::ResetPatch(long) {
    for (VOICE_PARAM* b : m_block)
        for (int point = 0; point < kNumPatchPoints; ++point) {
            // Resolved separately for each block, because the normalled pointers lead into that
            // block's own arrays.
            b->patch[point] = normalled(*b, point);
            b->patchStride[point] = 1;
        }
    m_vcaIniGainPatched = false;
}

// Patched sources are single engine values read alike by every lane.
void CVq40Dsp::SetTExtIn(const float* s) {
    SetPatchPoint(kTotalIn, s, 0);
}
void CVq40Dsp::SetVcoFreqIn(const float* s) {
    SetPatchPoint(kVcoFreqIn, s, 0);
}
void CVq40Dsp::SetExtSigIn(const float* s) {
    SetPatchPoint(kExtSigIn, s, 0);
}
void CVq40Dsp::SetHpfCutoffIn(const float* s) {
    SetPatchPoint(kHpfCutoffIn, s, 0);
}
void CVq40Dsp::SetLpfCutoffIn(const float* s) {
    SetPatchPoint(kLpfCutoffIn, s, 0);
}
void CVq40Dsp::SetVcaInitGainIn(const float* s) {
    SetPatchPoint(kVcaIniGainIn, s, 0);
    m_vcaIniGainPatched = s != nullptr;
    // The pointer changes in block 0 only, but bit 0x10 is set or cleared in every block, and
    // m_vcaIniGainPatched mirrors it for the engine.
    for (VOICE_PARAM* b : m_block)
        b->flags = s ? (b->flags | 0x10) : (b->flags & ~0x10);
}
void CVq40Dsp::SetVcoCvIn(const float* s) {
    SetPatchPoint(kVcoCvIn, s, 0);
}
void CVq40Dsp::SetVco2CvIn(const float* s) {
    SetPatchPoint(kVco2CvIn, s, 0);
}
void CVq40Dsp::SetSampleHoldClkIn(const float* s) {
    SetPatchPoint(kSampleHoldClkIn, s, 0);
}
void CVq40Dsp::SetVcaCtrlIn(const float* s) {
    SetPatchPoint(kVcaCtrlIn, s, 0);
}
void CVq40Dsp::SetEG1TrigIn(const float* s) {
    SetPatchPoint(kEg1TrigIn, s, 0);
}
void CVq40Dsp::SetKbdTrigIn(const float* s) {
    // A request to feed this input from the multiple trigger is ignored, and the point keeps the
    // connection it had.
    if (s && s == &m_multipleTrigger)
        return;
    SetPatchPoint(kKbdTrigIn, s, 0);
}
void CVq40Dsp::SetSampleHoldIn(const float* s) {
    SetPatchPoint(kSampleHoldIn, s, 0);
}
void CVq40Dsp::SetVcaIn(const float* s) {
    SetPatchPoint(kVcaIn, s, 0);
}
void CVq40Dsp::SetEspSigIn(const float* s) {
    SetPatchPoint(kEspSigIn, s, 0);
}

void CVq40Dsp::RoutePatch(int id, int source) {
    // A source number that resolves to null unplugs the input, so the setters need no separate way
    // to disconnect.
    const float* s = SourcePointer(source);
    switch (id) {
    case 40:
        SetTExtIn(s);
        break;
    case 41:
        SetVcoFreqIn(s);
        break;
    case 42:
        SetExtSigIn(s);
        break;
    case 43:
        SetHpfCutoffIn(s);
        break;
    case 44:
        SetLpfCutoffIn(s);
        break;
    case 45:
        SetVcaInitGainIn(s);
        break;
    case 46:
        SetVcoCvIn(s);
        break;
    case 47:
        SetVco2CvIn(s);
        break;
    case 48:
        SetSampleHoldClkIn(s);
        break;
    case 49:
        SetVcaCtrlIn(s);
        break;
    case 50:
        SetEG1TrigIn(s);
        break;
    case 51:
        SetKbdTrigIn(s);
        break;
    case 52:
        SetSampleHoldIn(s);
        break;
    case 53:
        SetVcaIn(s);
        break;
    case 54:
        SetEspSigIn(s);
        break;
    // The last two ids lead to the mixer inputs, which have setters of their own rather than a
    // numbered patch point.
    case 55:
        SetMixerIn1(s);
        break;
    case 56:
        SetMixerIn2(s);
        break;
    default:
        break;
    }
}

bool CVq40Dsp::IsMomentary(const float* p) const {
    // Compares addresses, so it recognises the momentary output of block 0 and no other block's.
    return p == m_block[0]->outMomentary;
}

// ---- Display texts -----------------------------------------------------------------

std::string CVq40Dsp::GetParameterValueExpression(int id, int value) const {
    auto pick = [value](std::initializer_list<const char*> names) -> std::string {
        // A value outside the list yields an empty text instead of reading past the names.
        if (value < 0 || value >= int(names.size()))
            return {};
        return names.begin()[value];
    };
    switch (id) {
    case 0:
        return pick({"Triangle", "Saw", "Pulse Width", "Noise"});
    case 2:
        return pick({"32'", "16'", " 8'", " 4'"});
    case 4:
        return pick({"Saw", "Pulse 50%", "Pulse 10%", "Ring Mod."});
    case 6:
        return pick({"16'", " 8'", " 4'", " 2'"});
    case 21:
        // This text depends on the stored sync switch as well as on the arguments, so it changes
        // when parameter 38 does. The index uses the same formula as SetMgFrequency, which keeps
        // the label in step with the division in use.
        if (m_params[38] == 1)
            return kTempoLabels[QuantizeToInt(RegulateFromInt(value, 1001, 0), 17, 0)];
        return getNumStr(value, false);
    case 37:
    case 38:
    case 39:
        return pick({"Off", "On"});
    default:
        break;
    }
    // Patch points and unknown ids have no value text; the check also protects the descriptor
    // lookup below.
    if (id < 0 || id >= 40)
        return {};
    const tagVq40ParamDesc& d = m_asVq40ParamDesc[id];
    // The sign is shown for ranges that span zero, such as "VCO 2 Tune", where 0 reads "+0.00".
    return getNumStr(value, d.max > 0 && d.min < 0);
}
