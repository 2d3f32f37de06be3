// Varnel tone generator: parameters, lifecycle, the per-frame render loop and the output
// stage. Kernels, control update, note side and arpeggiator live in their own files.

#include "VarnelAUv3/VASmoothPitchTG.h"

#include "plugin/CParameter.h"
#include "plugin/ProcessorFeatures.h"
#include "synth/SynthParameterConverters.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmar::quenrel {

namespace {

namespace conv = velmar::sorvik::synth;

// Int rows end up in intValue, the other two in value and target. Smoothed differs from Float only
// in the flag SetProgParameter raises; the setter itself jumps to the new value.
enum class Kind { Int, Float, Smoothed };
enum class Converter { None, KbdTrack, BaseNote, Times, ArpRange, Unison, Pot, Sr4Track, MasterTune, OutputGain };

struct Row {
    Kind kind = Kind::Float;
    float min = 0.0f; // first integer value, or the float range
    float max = 1.0f; // integer step count, or the float range
    float def = 0.0f; // normalised default
    Converter converter = Converter::None;
};

// The default is turned back into the 0 to 1 scale: intRow(49, -24, 0) covers -24 to 24 and stores
// 24 / 48 = 0.5. A single step would divide by zero, so it stores 0.
Row intRow(int steps, int from, int defaultValue)
{
    return {Kind::Int, float(from), float(steps), steps > 1 ? float(defaultValue - from) / float(steps - 1) : 0.0f,
            Converter::None};
}
// floatRow(0, 24, 2) stores 2 / 24 = 0.083, which SetProgParameter maps back to 2. The bounds must
// differ.
Row floatRow(float a, float b, float defaultValue, Kind kind = Kind::Float)
{
    return {kind, a, b, (defaultValue - a) / (b - a), Converter::None};
}
// Here def is already on the 0 to 1 scale, unlike in the other two helpers: 0.5 for KbdTrack
// becomes 4 * 0.5 - 2 = 0. The range is a filler, since the converter sets its own.
Row converted(Kind kind, Converter converter, float def)
{
    return {kind, 0.0f, 1.0f, def, converter};
}

struct Tables {
    std::array<Row, VASmoothPitchTG::kProgParams> prog;
    std::array<Row, VASmoothPitchTG::kGlobalParams> global;
};

// The class reads parameters by literal number, such as prog(62), so a row cannot move without its
// readers. An index left unassigned keeps Row's defaults: a float from 0 to 1 that starts at 0.
Tables buildTables()
{
    Tables t;
    auto& p = t.prog;
    p[0] = floatRow(-1, 1, 0);
    const int waveDefaults[4] = {0, 1, 1, 1};
    // Four equal groups, four indexes apart: k = 2 fills 9, 10 and 11. The gaps at 4, 8 and 12 are
    // filled by the next loop.
    for (int k = 0; k < 4; ++k) {
        p[size_t(1 + 4 * k)] = intRow(5, 0, waveDefaults[k]);
        p[size_t(2 + 4 * k)] = floatRow(-24, 24, 0);
        p[size_t(3 + 4 * k)] = floatRow(0, 1, 1, Kind::Smoothed);
    }
    for (int index : {4, 8, 12})
        p[size_t(index)] = floatRow(-1, 1, 0);
    p[16] = floatRow(0, 1, 0);
    p[17] = floatRow(0, 1, 0.25f);
    p[18] = intRow(49, -24, 0);
    p[19] = intRow(2, 0, 0);
    p[20] = intRow(3, 0, 1);
    p[21] = floatRow(0, 1, 0.5f);
    p[22] = floatRow(0, 1, 0.5f, Kind::Smoothed);
    p[23] = floatRow(0, 1, 0, Kind::Smoothed);
    p[24] = floatRow(0, 1, 1, Kind::Smoothed);
    p[25] = floatRow(0, 1, 0, Kind::Smoothed);
    p[26] = floatRow(-1, 1, 0, Kind::Smoothed);
    p[27] = converted(Kind::Float, Converter::KbdTrack, 0.5f);
    for (int index : {28, 29, 31, 32, 33, 35})
        p[size_t(index)] = floatRow(0, 1, 0);
    p[30] = floatRow(0, 1, 1, Kind::Smoothed);
    p[34] = floatRow(0, 1, 1, Kind::Smoothed);
    p[36] = intRow(2, 0, 0);
    p[37] = intRow(4, 0, 2);
    p[38] = intRow(2, 0, 1);
    p[39] = floatRow(0, 1, 0);
    p[40] = intRow(2, 0, 0);
    p[41] = intRow(2, 0, 0);
    p[42] = floatRow(0, 1, 0);
    // Two blocks with one layout, one per common MG. ProcessReplacing reads the wave at base, the
    // tempo switch at base + 3 and the period factors at base + 4 and base + 5: 43, 46, 47 and 48
    // for the first.
    for (int base : {43, 49}) {
        p[size_t(base)] = intRow(5, 0, 0);
        p[size_t(base + 1)] = floatRow(0, 1, 0.25f);
        p[size_t(base + 2)] = intRow(2, 0, 0);
        p[size_t(base + 3)] = intRow(2, 0, 0);
        p[size_t(base + 4)] = converted(Kind::Float, Converter::BaseNote, 3.0f / 9.0f);
        p[size_t(base + 5)] = converted(Kind::Float, Converter::Times, 1.0f);
    }
    p[55] = floatRow(0, 24, 2);
    p[56] = intRow(2, 0, 0);
    p[57] = intRow(2, 0, 1);
    p[58] = intRow(4, 0, 3);
    p[59] = intRow(2, 0, 0);
    p[60] = converted(Kind::Int, Converter::ArpRange, 0.0f);
    p[61] = intRow(4, 0, 0);
    p[62] = intRow(2, 0, 0);
    p[63] = intRow(2, 0, 0);
    for (int i = 0; i < 8; ++i) {
        p[size_t(64 + i)] = intRow(160, 0, 0);
        p[size_t(72 + i)] = intRow(36, 0, 0);
        p[size_t(80 + i)] = floatRow(-1, 1, 0);
    }
    p[88] = intRow(128, 1, 32);
    p[89] = converted(Kind::Int, Converter::Unison, 0.0f);
    p[90] = floatRow(0, 1, 0.25f);
    p[91] = floatRow(0, 1, 1);
    p[92] = floatRow(0, 1, 0);
    p[93] = floatRow(-1, 1, 0, Kind::Smoothed);
    p[94] = converted(Kind::Smoothed, Converter::Pot, 1.0f);
    p[95] = floatRow(-1, 1, 0);
    p[96] = converted(Kind::Float, Converter::Pot, 1.0f);
    for (int index = 97; index <= 100; ++index)
        p[size_t(index)] = floatRow(0, 1, 0);
    p[101] = intRow(6, 0, 0);
    p[102] = floatRow(0, 1, 0);
    p[103] = intRow(3, 0, 0);
    p[104] = converted(Kind::Float, Converter::Sr4Track, 2.0f / 3.0f);
    p[105] = floatRow(0, 1, 0.5f);
    p[106] = floatRow(0, 1, 0);
    p[107] = intRow(2, 0, 0);
    p[108] = intRow(128, 0, 0);

    auto& g = t.global;
    g[0] = converted(Kind::Float, Converter::MasterTune, 0.5f);
    g[1] = intRow(16, 0, 0);
    g[2] = intRow(12, 0, 0);
    g[3] = intRow(2, 0, 1);
    g[4] = intRow(2, 0, 1);
    g[5] = intRow(2, 0, 1);
    for (int i = 6; i <= 9; ++i)
        g[size_t(i)] = intRow(97, -1, -1);
    for (int i = 10; i <= 13; ++i)
        g[size_t(i)] = intRow(2, 0, 0);
    g[14] = converted(Kind::Float, Converter::OutputGain, 2.0f / 3.0f);
    // With max at 0 these rows match neither branch of SetGlobalParameter, which then leaves their
    // number alone and only raises changed.
    for (int i = 15; i < VASmoothPitchTG::kGlobalParams; ++i)
        g[size_t(i)] = {Kind::Int, 0, 0, 0, Converter::None};
    return t;
}

const Tables& tables()
{
    // Built once, on the first call. The constructor sets all parameters, so this happens there
    // and not during rendering.
    static const Tables t = buildTables();
    return t;
}

// Start phases of VCO 1-4 for voice index mod 32, spread over the cycle so stacked voices
// never start in phase.
float startPhase(int voice, int vco)
{
    // Rows 0 and 1 are fixed and the other 30 come from a generator with a fixed seed, so each run
    // gives the same phases. Voice 33 would share row 1: 209, 1807, 1689, 750.
    static const std::array<std::array<float, 4>, 32> kPhases = [] {
        std::array<std::array<float, 4>, 32> phases{};
        phases[0] = {0, 509, 1782, 1306};
        phases[1] = {209, 1807, 1689, 750};
        uint32_t state = 0x2545f491u;
        for (int row = 2; row < 32; ++row)
            for (int k = 0; k < 4; ++k) {
                state = state * 1664525u + 1013904223u;
                phases[size_t(row)][size_t(k)] = float(state >> 21); // 0..2047
            }
        return phases;
    }();
    return kPhases[size_t(voice % 32)][size_t(vco)];
}

} // namespace

// Order matters: the nodes and the voice list are ready before the parameters, because setting 97
// to 100 calls AllSoundOff and setting 108 calls CheckArpSwitch. SetSampleRate follows; it loads
// tables_ and runs Setup, which writes through the groups allocated first.
VASmoothPitchTG::VASmoothPitchTG() : vectorKernels_(UsesVectorKernels())
{
    for (auto& group : groups_)
        group = new VOICE_PARAM();
    for (int i = 0; i < 128; ++i)
        keyNodes_[size_t(i)].data = KeyNode{};
    for (int i = 0; i < 4; ++i)
        slotNodes_[size_t(i)].data.slot = i;
    for (int i = 0; i < kVoices; ++i)
        voiceNodes_[size_t(i)].data.index = i;
    ResetVoiceList();
    for (int i = 0; i < kProgParams; ++i)
        SetProgParameter(i, 0.0f);
    for (int i = 0; i < kGlobalParams; ++i)
        SetGlobalParameter(i, 0.0f);
    ResetArpNoteOnLatch();
    ResetArpeggiator();
    arpOn_ = prog(62);
    arpLatch_ = prog(63);
    keyAssignMode_ = prog(58);
    hold_ = arpOn_ ? 0 : prog(59);
    appliedHold_ = prog(59);
    for (auto& chordPair : chord_)
        chordPair = {-128, 0};
    SetSampleRate(44100.0f);
    ResetMIDIEvents();
    // Silent until the first block, which starts at the level at once (an unmute).
    output_.gain = output_.target = output_.increment = 0.0f;
    output_.rampLeft = 0;
    output_.muteRequested = 0;
    output_.muteApplied = 1;
}

bool VASmoothPitchTG::UsesVectorKernels() noexcept
{
    const int type = velmar::ostin::core::math::vector_type();
    return type >= 2 && type <= 4;
}

// The groups belong to this object; playingGroups_ only borrows their pointers.
VASmoothPitchTG::~VASmoothPitchTG()
{
    for (auto* group : groups_)
        delete group;
}

// An index out of range is ignored. The number is stored before the indexes with side effects act,
// so those work from the new setting.
void VASmoothPitchTG::SetProgParameter(int index, float value, bool useDefault) noexcept
{
    if (index < 0 || index >= kProgParams)
        return;
    const Row& row = tables().prog[size_t(index)];
    float x = useDefault ? row.def : value;
    // std::clamp lets NaN through, so non-finite input is caught first. Infinity becomes 0 too,
    // not 1.
    if (!std::isfinite(x))
        x = 0.0f;
    x = std::clamp(x, 0.0f, 1.0f);
    TG_PARAM& p = progParams_[size_t(index)];
    float converted = 0.0f;
    switch (row.converter) {
    case Converter::KbdTrack: converted = 4.0f * x - 2.0f; break;
    case Converter::BaseNote: converted = conv::TempoSyncBaseNote(x); break;
    case Converter::Times: converted = conv::TempoSyncTimes(x); break;
    case Converter::ArpRange: converted = conv::ArpeggiatorRange(x); break;
    case Converter::Unison:
        // Gives 1 to 16, capped by what parameter 88 holds at this moment: x = 0.5 gives 8 + 1 =
        // 9, or 4 when 88 holds 4. The constructor's ascending loop sets 88 first.
        converted = float(std::min(std::clamp(int(15.0f * x + 0.5f), 0, 15) + 1, prog(88)));
        break;
    case Converter::Pot: converted = conv::PotCurveA(x); break;
    case Converter::Sr4Track: converted = conv::VcfSr4KbdTrack(x); break;
    default: break;
    }
    p.increment = 0.0f;
    if (row.kind == Kind::Int) {
        p.intValue = row.converter != Converter::None ? int(converted)
                                                      : CParameter::QuantizeToInt(x, int(row.max), int(row.min));
        p.value = p.target = 0.0f;
        p.smoothed = 0;
    } else {
        // Float rows leave -1 in the integer field and Int rows leave 0 in the float fields, so
        // readers must use the field that fits the kind.
        p.intValue = -1;
        p.value = p.target = row.converter != Converter::None ? converted : row.min + x * (row.max - row.min);
        p.smoothed = row.kind == Kind::Smoothed;
    }
    p.changed = 1;
    controlTermsStale_ = true;

    // These four act as triggers: each write cuts the sound, and the number is dropped so that it
    // reads 0 afterwards.
    if (index >= 97 && index <= 100) {
        AllSoundOff();
        p.value = p.target = 0.0f;
    } else if (index == 101) {
        vcfType = p.intValue;
    } else if (index == 108) {
        // The 128 steps become a switch: 63 gives 0, 64 gives 127. Letting go releases held notes
        // only when hold_ is 0 as well.
        damper_ = p.intValue > 63 ? 127 : 0;
        if (p.intValue < 64 && hold_ == 0)
            ReleaseHeld();
        CheckArpSwitch();
    }
}

void VASmoothPitchTG::SetGlobalParameter(int index, float value, bool useDefault) noexcept
{
    if (index < 0 || index >= kGlobalParams)
        return;
    const Row& row = tables().global[size_t(index)];
    float x = useDefault ? row.def : value;
    if (!std::isfinite(x))
        x = 0.0f;
    x = std::clamp(x, 0.0f, 1.0f);
    TG_PARAM& p = globalParams_[size_t(index)];
    if (row.converter == Converter::MasterTune || row.converter == Converter::OutputGain) {
        p.intValue = -1;
        p.value = p.target = row.converter == Converter::MasterTune ? conv::MasterTune(x) : conv::OutputGain(x);
    } else if (row.max > 0.0f) {
        p.intValue = CParameter::QuantizeToInt(x, int(row.max), int(row.min));
        p.value = p.target = 0.0f;
    }
    p.changed = 1;
}

void VASmoothPitchTG::SetSampleRate(float sampleRate)
{
    // Written as a negated test so that NaN is turned away along with zero and negative rates.
    if (!(sampleRate > 0.0f))
        return;
    sampleRateInt_ = int(sampleRate);
    sampleRate_ = sampleRate;
    controlRatio_ = 1500.0f / sampleRate;
    controlTermsStale_ = true;
    // The tables are swapped before Setup, which points each voice's oscillators at them;
    // otherwise the voices would keep pointers into the previous set.
    tables_ = VarnelRateTables::ForRate(sampleRate);
    lastNoteDelay_ = int(0.05f * sampleRate);
    // The rate cancels out, leaving about 75 ticks at any rate, while lastNoteDelay_ is in
    // samples: about 2205 at 44100 Hz.
    levelHoldTicks_ = int(controlRatio_ * 0.05f * sampleRate);
    ResetVoiceList();
    Setup();
    for (int m = 0; m < 2; ++m) {
        const int base = m == 0 ? 47 : 53;
        commonMg_[size_t(m)].tempoPeriod = 2.5 * sampleRate_ * progValue(base) * progValue(base + 1);
        // Starts full, so the first sample that adds the tempo makes the clock tick, unless the
        // period has grown by then.
        commonMg_[size_t(m)].tempoAccumulator = commonMg_[size_t(m)].tempoPeriod;
    }
}

void VASmoothPitchTG::SetTempo(float bpm) noexcept
{
    // The negated test sends NaN to 20 too.
    if (!(bpm >= 20.0f))
        bpm = 20.0f;
    tempo_ = std::min(bpm, 400.0f);
}

// Puts the voices and both common MGs back to rest without touching the parameters. It reads
// tables_, so a sample rate must have been set.
void VASmoothPitchTG::Setup() noexcept
{
    const auto& t = *tables_;
    for (int g = 0; g < kVoiceGroups; ++g) {
        VOICE_PARAM& v = *groups_[size_t(g)];
        v = VOICE_PARAM();
        for (int l = 0; l < kLanes; ++l) {
            const int voice = g * kLanes + l;
            v.vcfEgState[l] = kIdle;
            v.vcaEgState[l] = kIdle;
            for (LaneMg* mg : {&v.mg1, &v.mg2}) {
                mg->phase[l] = -1.0f;
                mg->noise[l] = 0x6d70;
                mg->wrap[l] = 1;
            }
            // Points into this same group, so the assignment that resets the group makes it
            // necessary to set it again.
            v.pwmSource[l] = &v.mg2.unipolar[l];
            for (int k = 0; k < kVcos; ++k) {
                v.glidePitch[k][l] = 60.0f;
                v.table[k][l] = t.fSawTBL.data();
                v.tablePhase[k][l] = startPhase(voice, k);
            }
            // Voice 0 starts at 1, so no register is seeded with 0 and no two voices share a seed.
            v.noiseRegister[l] = uint32_t(voice + 1);
            v.noiseLevel.Set(l, 1e-5f);
            v.cutoff.Set(l, 0.001167173f);
            v.trim.Set(l, t.fVcfApfTBL[0]);
            v.vq40Feedback[l] = t.vq40Feedback[0];
            v.vq40FeedbackLimit[l] = t.vq40Limit[0];
        }
    }
    groupsInPlay_ = 0;
    controlSkip_.fill(0);
    controlOwed_.fill(0);
    passSkip_ = passesSkipped_ = 0;
    commonTick_ = 0;
    for (auto& mg : commonMg_) {
        mg.stepFlag = 1;
        mg.phase = -1.0f;
        mg.noise = 0x6d70;
        mg.led = 0.0f;
        mg.held = 0.0f;
    }
    mg1Restart_ = 0;
    arpRestart_ = 0;
}

void VASmoothPitchTG::Resume() noexcept
{
    ResetAllControllers();
    Setup();
    // Setup cut the voices: the output stage starts from rest too.
    output_.ResetSignal();
}

// 50 cents is stored as 0.5. The accepted range is -99 to 99; a refused call returns false and
// leaves the table as it was.
bool VASmoothPitchTG::SetUserScale(int scale, int key, int cents) noexcept
{
    if (scale < 0 || scale >= 12 || key < 0 || key >= 12 || cents <= -100 || cents >= 100)
        return false;
    userScale_[size_t(scale)][size_t(key)] = float(cents) * 0.01f;
    return true;
}

// Goes through the block sample by sample for events, clocks and control work, but gathers
// finished samples in a run from runStart_ to runEnd_ and renders them together. Code that is
// about to change voices calls FlushRender_ and then SettleControl_ first, or samples already
// passed would sound with the new state.
void VASmoothPitchTG::ProcessReplacing(float** /*inputs*/, float** outputs, int frames) noexcept
{
    // Oscillator mode; a type outside the table keeps the previous kernel.
    if (prog(36) == 0) {
        oscMode_ = 0;
    } else {
        static constexpr int kModes[4][2] = {{1, 4}, {2, 5}, {3, 6}, {8, 7}};
        const int type = prog(37);
        // When parameter 38 is 1 the second column counts: type 0 gives mode 4 instead of 1, type
        // 3 gives 7 instead of 8.
        if (type >= 0 && type < 4)
            oscMode_ = kModes[type][prog(38) == 1 ? 1 : 0];
    }
    currentKernel_ = OscillatorKernel(oscMode_);

    CheckVoiceNum(false);
    CheckKeyAssignMode();
    CheckArpSwitch();
    // Acts only when parameter 59 changes. While the arpeggiator is on hold_ stays 0, and
    // switching hold off releases notes only if the damper is up.
    if (prog(59) != appliedHold_) {
        appliedHold_ = prog(59);
        hold_ = arpOn_ ? 0 : appliedHold_;
        if (appliedHold_ == 0 && damper_ == 0)
            ReleaseHeld();
    }
    CheckExtModSrcDest();
    for (int m = 0; m < 2; ++m) {
        const int base = m == 0 ? 47 : 53;
        // The accumulator gains tempo_ per sample. Factors with a product of 24 at 44100 Hz give
        // 2646000, reached at 120 BPM after 22050 samples, half a second. The floor of 1 keeps the
        // period above zero.
        commonMg_[size_t(m)].tempoPeriod = std::max(2.5 * sampleRate_ * progValue(base) * progValue(base + 1), 1.0);
    }

    runOutputs_ = outputs;
    runStart_ = runEnd_ = 0;
    SettleControl_(); // the pool or a voice may have changed since the last block
    for (int i = 0; i < frames; ++i) {
        // An event due at sample i must not affect earlier ones. runEnd_ still equals i here, so
        // the flush ends with sample i - 1.
        if (eventCount_ > 0 && events_[size_t(eventRead_)].offset <= i) {
            FlushRender_();
            SettleControl_();
        }
        DecodeEvents(i);
        if (lastNoteCountdown_ > 0 && --lastNoteCountdown_ == 0)
            glideOrigin_ = lastNote_;

        // Tempo clocks of MG 1 and MG 2.
        for (int m = 0; m < 2; ++m) {
            CommonMg& mg = commonMg_[size_t(m)];
            if (m == 0 && mg1Restart_) {
                mg1Restart_ = 0;
                mg.tempoAccumulator = 0.0;
            }
            // A restart steps the arpeggiator on this very sample and clears the accumulator, so
            // the next tick is a full period away.
            if (m == 1 && arpRestart_) {
                arpRestart_ = 0;
                mg.tempoAccumulator = 0.0;
                FlushRender_();
                SettleControl_();
                Arpeggiator();
            }
            mg.tempoAccumulator += tempo_;
            if (mg.tempoAccumulator >= mg.tempoPeriod) {
                // Subtracting keeps the remainder, so ticks do not drift: with a period of 1000
                // and a tempo of 300, the fourth sample reaches 1200 and 200 carries over.
                mg.tempoAccumulator -= mg.tempoPeriod;
                if (prog(m == 0 ? 46 : 52)) {
                    mg.phase = -1.0f;
                    const int wave = prog(m == 0 ? 43 : 49);
                    if (wave == 4) {
                        // A 16-bit shift register whose new bit is the XOR of bits 15, 14, 11 and
                        // 3, so a state of 0 would never leave 0. From Setup's 0x6d70 the byte is
                        // 218, read as -38, which gives led 0.352 and held -0.297.
                        const uint32_t r = mg.noise;
                        const uint32_t bit = ((r ^ (r << 1) ^ (r << 4) ^ (r << 12)) >> 15) & 1u;
                        mg.noise = ((r << 1) | bit) & 0xffffu;
                        const float s = float(int8_t(uint8_t((r >> 7) & 0xffu)));
                        mg.led = s / 256.0f + 0.5f;
                        mg.held = s / 128.0f;
                    } else {
                        static constexpr float kLed[4] = {0.0f, 1.0f, 0.0f, 1.0f};
                        mg.led = kLed[std::clamp(wave, 0, 3)];
                    }
                    mg.stepFlag = 0;
                    // Clock ticks step the arpeggiator only through the second MG, and only while
                    // parameter 52 is on.
                    if (m == 1) {
                        FlushRender_();
                        SettleControl_();
                        Arpeggiator();
                    }
                }
            }
        }

        UpdateVoice(-1, 0);
        // This sample's control work is done; what changes the voices next renders it first.
        runEnd_ = i + 1;
        if (!renderInRuns_ || runEnd_ - runStart_ == kMaxRun)
            FlushRender_();
    }
    FlushRender_();
    SettleControl_();
}

// Renders from runStart_ up to but not including runEnd_, then marks the run done, so a second
// call in a row does nothing. The kernels are called even when no group is in play.
void VASmoothPitchTG::FlushRender_() noexcept {
    const int frames = runEnd_ - runStart_;
    if (frames <= 0)
        return;
    int playing = 0;
    for (int g = NextGroupInPlay_(0); g < voiceGroups_; g = NextGroupInPlay_(g + 1))
        playingGroups_[size_t(playing++)] = groups_[size_t(g)];
    float* left = runOutputs_[0] + runStart_;
    float* right = runOutputs_[1] + runStart_;
    if (vectorKernels_) {
        if (frames == 1)
            VcoTGVector(oscMode_, playing, playingGroups_.data(), left[0], right[0]);
        else
            VcoTGVectorRun(oscMode_, playing, playingGroups_.data(), frames, left, right);
    } else {
        for (int j = 0; j < frames; ++j) {
            (this->*currentKernel_)(playing, playingGroups_.data());
            TG(playing, playingGroups_.data(), left[j], right[j]);
        }
    }
    runStart_ = runEnd_;
}

// Parameter 96 has already been through PotCurveA, so a converted value of 0.5 asks for a gain of
// 2.
void VASmoothPitchTG::PostProcessReplacing(float** inputs, float** outputs, int frames) noexcept
{
    // The centring gate, then 4 x "Master Volume" reached over the stage's fixed ramp and
    // the soft clip.
    output_.Process(inputs, outputs, frames, 4.0f * progValue(96), &PostProcessReplacingCPP);
}

} // namespace velmar::quenrel
