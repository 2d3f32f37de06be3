#include "HespaAUv3/HespaTG.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "HespaAUv3/HespaKernels.h"
#include "plugin/CParameter.h"
#include "plugin/ProcessorFeatures.h"

namespace velmar::sorvik::plugin::hespa {

using synth::kTGParamFloat;
using synth::kTGParamInteger;
using synth::kTGParamRamped;
using synth::MIDI_EVENT;
using synth::TG_PARAM;

namespace {

using Desc = HespaTG::ParamDesc;

Desc integer(int steps, float min = 0.0f) {
    Desc d;
    d.kind = kTGParamInteger;
    d.steps = steps;
    d.min = min;
    d.max = min + float(steps - 1);
    return d;
}

Desc floating(int kind, float min, float max) {
    Desc d;
    d.kind = kind;
    d.min = min;
    d.max = max;
    return d;
}

Desc converted(int kind, float (HespaTG::*converter)(float) const) {
    Desc d;
    d.kind = kind;
    d.converter = converter;
    return d;
}

std::array<Desc, HespaTG::kProgParams> buildProgTable() {
    std::array<Desc, HespaTG::kProgParams> t{};
    auto set = [&](std::initializer_list<int> rows, const Desc& d) {
        for (int r : rows)
            t[size_t(r)] = d;
    };
    set({1, 5, 9, 13}, integer(5));
    set({2, 6, 10, 14, 18}, integer(49, -24));
    set({19, 36, 38, 40, 41, 45, 46, 51, 52, 56, 57, 59, 62, 63, 107}, integer(2));
    set({20}, integer(3));
    set({37, 58, 61}, integer(4));
    set({43, 49}, integer(5));
    for (int r = 64; r <= 71; ++r)
        t[size_t(r)] = integer(160);
    for (int r = 72; r <= 79; ++r)
        t[size_t(r)] = integer(36);
    set({88}, integer(128, 1));
    set({97, 98, 99, 100}, integer(101));
    set({101}, integer(6));
    set({103}, integer(3));
    set({108}, integer(128));
    set({60}, converted(kTGParamInteger, &HespaTG::getArpeggiatorRange));
    set({89}, converted(kTGParamInteger, &HespaTG::getUnisonVoiceNum));

    set({0, 4, 8, 12}, floating(kTGParamFloat, -1, 1));
    set({16, 17, 21, 28, 29, 31, 32, 33, 35, 39, 42, 44, 50, 90, 91, 92, 102, 105, 106},
        floating(kTGParamFloat, 0, 1));
    set({55}, floating(kTGParamFloat, 0, 24));
    for (int r = 80; r <= 87; ++r)
        t[size_t(r)] = floating(kTGParamFloat, -1, 1);
    set({95}, floating(kTGParamFloat, -1, 1));
    set({27}, converted(kTGParamFloat, &HespaTG::getVcfKbdTrack));
    set({47, 53}, converted(kTGParamFloat, &HespaTG::getTempoSyncBaseNote));
    set({48, 54}, converted(kTGParamFloat, &HespaTG::getTempoSyncTimes));
    set({96}, converted(kTGParamFloat, &HespaTG::getPotCurveA));
    set({104}, converted(kTGParamFloat, &HespaTG::getVcfSr4KbdTrack));

    set({3, 7, 11, 15, 22, 23, 24, 25, 30, 34}, floating(kTGParamRamped, 0, 1));
    set({26, 93}, floating(kTGParamRamped, -1, 1));
    set({94}, converted(kTGParamRamped, &HespaTG::getPotCurveA));

    auto def = [&](std::initializer_list<int> rows, float value) {
        for (int r : rows)
            t[size_t(r)].def = value;
    };
    def({5, 9, 13, 3, 7, 11, 15, 24, 30, 34, 91, 38, 57}, 1.0f);
    def({17, 44, 50, 90}, 0.25f);
    def({21, 22, 105}, 0.5f);
    def({37, 55}, 2.0f);
    def({58}, 3.0f);
    def({88}, 32.0f);
    return t;
}

std::array<Desc, HespaTG::kGlobalParams> buildGlobalTable() {
    std::array<Desc, HespaTG::kGlobalParams> t{};
    t[0] = converted(kTGParamFloat, &HespaTG::getMasterTune);
    t[1] = integer(16);
    t[2] = integer(12);
    for (int r = 3; r <= 5; ++r) {
        t[size_t(r)] = integer(2);
        t[size_t(r)].def = 1.0f;
    }
    for (int r = 6; r <= 9; ++r) {
        t[size_t(r)] = integer(97, -1);
        t[size_t(r)].def = -1.0f;
    }
    for (int r = 10; r <= 13; ++r)
        t[size_t(r)] = integer(2);
    t[14] = converted(kTGParamFloat, &HespaTG::getOutputGain);
    for (int r = 15; r < HespaTG::kGlobalParams; ++r)
        t[size_t(r)] = integer(0);
    return t;
}

const std::array<Desc, HespaTG::kProgParams>& progTable() {
    static const auto table = buildProgTable();
    return table;
}

const std::array<Desc, HespaTG::kGlobalParams>& globalTable() {
    static const auto table = buildGlobalTable();
    return table;
}

constexpr float kFeedbackLimitTail[] = {1.161001f, 1.160638f, 1.15955f,  1.157736f, 1.155196f, 1.151931f,
                                        1.14794f,  1.143223f, 1.137781f, 1.131613f, 1.12472f,  1.1171f,
                                        1.108756f, 1.099685f, 1.089889f, 1.079368f, 1.068121f, 1.056148f,
                                        1.043449f, 1.030025f, 1.015875f, 1.001f};

constexpr int kPCMRow = 97;
constexpr int kDamperRow = 108;
constexpr int kWaveformRow = 1; // VCO k at kWaveformRow + 4 k
constexpr int kTriggerModeRow = 56;
constexpr int kArpSwitchRow = 62;
constexpr int kArpLatchRow = 63;
constexpr int kAllVcos = 15;
constexpr int kModeUnison = 1;
constexpr int kModePoly = 3;
constexpr int kModeChordMemory = 0;
constexpr int kModeOriginalPoly = 2;
constexpr int kArpRangeRow = 60;
constexpr int kArpModeRow = 61;
constexpr int kFilterTypeRow = 101;
constexpr float kCutoffStart = 0.001167173f;

#if defined(__SSE__) || defined(__x86_64__)
// Flushes denormals (FTZ and DAZ) for the scope of a render call.
class DenormalGuard {
public:
    DenormalGuard() noexcept : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040u); }
    ~DenormalGuard() { _mm_setcsr(saved_); }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned saved_;
};
#else
struct DenormalGuard {};
#endif

} // namespace

const std::array<uint32_t, 128> HespaTG::noteTable_ = [] {
    std::array<uint32_t, 128> t{};
    for (int n = 0; n < 128; ++n)
        t[size_t(n)] = uint32_t(std::floor(4294967296.0 * 440.0 * std::exp2((n - 69) / 12.0) / 44100.0));
    return t;
}();

const HespaTG::ParamDesc& HespaTG::ProgParamDesc(int index) noexcept {
    return progTable()[size_t(std::clamp(index, 0, kProgParams - 1))];
}

const HespaTG::ParamDesc& HespaTG::GlobalParamDesc(int index) noexcept {
    return globalTable()[size_t(std::clamp(index, 0, kGlobalParams - 1))];
}

HespaTG::HespaTG()
    : fVcfLpfTBL_(new float[kFilterSteps]()), fVcfApfTBL_(new float[kFilterSteps]()),
      voiceGroups_(new VOICE_PARAM[kVoiceGroups]) {
    vectorType_ = velmar::ostin::core::math::vector_type();
    for (int slot = 0; slot < kVcoModeSlots; ++slot)
        vcoKernels_[slot] = HespaKernels::OscillatorKernelFor(vectorType_, slot);
    voiceKernel_ = HespaKernels::VoiceKernelFor(vectorType_);
    for (int g = 0; g < kVoiceGroups; ++g)
        groupPointers_[g] = &voiceGroups_[g];
    for (int v = 0; v < kVoices; ++v)
        voiceNodes_[v].data.voice = v;
    totalVoices_ = requestedTotal_ = 32;
    unisonVoices_ = requestedUnison_ = 1;
    notes_ = 32;
    voicesInUse_ = 32;
    voiceGroupsInUse_ = 8;
    ResetVoiceList();
    // Every row starts from the normalised value 0, as the instrument then sends its program.
    for (int i = 0; i < kProgParams; ++i)
        SetProgParameter(i, 0.0f, false);
    for (int i = 0; i < kGlobalParams; ++i)
        SetGlobalParameter(i, 0.0f, false);
    keyAssignMode_ = progParams_[58].intValue;
    hold_ = progParams_[59].intValue;
    SetSampleRate(44100.0f);
    events_.receiveChannel = 0xFF;
    ResetMIDIEvents();
}

HespaTG::~HespaTG() = default;

// Parameters.

float HespaTG::SetProgParameter(int index, float value, bool useDefault) noexcept {
    if (index < 0 || index >= kProgParams)
        return value;
    const ParamDesc& desc = progTable()[size_t(index)];
    if (useDefault)
        value = desc.def;
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    TG_PARAM& p = progParams_[index];

    // There is no PCM waveform set: the rows hold step 0.
    if (index >= kPCMRow && index < kPCMRow + kVcos) {
        AllSoundOff();
        p.intValue = 0;
        p.changed = 1;
        return value;
    }

    if (desc.kind == kTGParamInteger) {
        p.intValue = desc.converter != nullptr ? int((this->*desc.converter)(value))
                                               : CParameter::QuantizeToInt(value, desc.steps, int(desc.min));
    } else {
        const float mapped = desc.converter != nullptr ? (this->*desc.converter)(value)
                                                       : desc.min + value * (desc.max - desc.min);
        p.intValue = -1;
        p.value = p.target = mapped;
        p.ramping = 0;
    }
    p.changed = 1;

    if (index == kDamperRow) {
        const int previous = damper_;
        damper_ = p.intValue >= 64 ? 127 : 0;
        if (previous != 0 && damper_ == 0 && !ProgSwitch_(59)) {
            HoldOffNoteManager();
            HoldOff();
        }
        CheckArpSwitch();
    }
    return value;
}

float HespaTG::SetGlobalParameter(int index, float value, bool useDefault) noexcept {
    if (index < 0 || index >= kGlobalParams)
        return value;
    const ParamDesc& desc = globalTable()[size_t(index)];
    if (useDefault)
        value = desc.def;
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    TG_PARAM& p = globalParams_[index];
    if (desc.kind == kTGParamInteger) {
        if (desc.steps <= 0)
            return value;
        p.intValue = CParameter::QuantizeToInt(value, desc.steps, int(desc.min));
    } else {
        p.intValue = -1;
        p.value = p.target = desc.converter != nullptr ? (this->*desc.converter)(value)
                                                       : desc.min + value * (desc.max - desc.min);
    }
    p.changed = 1;
    return value;
}

float HespaTG::getVcfKbdTrack(float v) const noexcept {
    return 4.0f * v - 2.0f;
}

float HespaTG::getTempoSyncBaseNote(float v) const noexcept {
    static constexpr float kBaseNotes[] = {96, 48, 36, 24, 16, 12, 8, 6, 4, 3};
    const int index = CParameter::QuantizeToInt(v, 10, 0);
    return index >= 0 && index < 10 ? kBaseNotes[index] : 24.0f;
}

float HespaTG::getTempoSyncTimes(float v) const noexcept {
    const int index = CParameter::QuantizeToInt(v, 16, 0) - 1;
    return index >= 0 && index <= 14 ? float(15 - index) : 16.0f;
}

float HespaTG::getArpeggiatorRange(float v) const noexcept {
    static constexpr float kOctaves[] = {1, 2, 6};
    const int index = CParameter::QuantizeToInt(v, 3, 0);
    return index >= 0 && index < 3 ? kOctaves[index] : 0.0f;
}

float HespaTG::getUnisonVoiceNum(float v) const noexcept {
    return float(std::min(CParameter::QuantizeToInt(v, 16, 1), totalVoices_));
}

float HespaTG::getPotCurveA(float v) const noexcept {
    return v * v;
}

float HespaTG::getVcfSr4KbdTrack(float v) const noexcept {
    if (v > 0.665f && v < 0.667f)
        return 1.0f;
    return 1.5f * v;
}

float HespaTG::getMasterTune(float v) const noexcept {
    return std::log(v * 0.090909086f + 0.95454544f) * 17.31234f;
}

float HespaTG::getOutputGain(float v) const noexcept {
    static constexpr float kGains[] = {0.25f, 0.5f, 1.0f, 2.0f};
    const int index = CParameter::QuantizeToInt(v, 4, 0);
    return index >= 0 && index < 4 ? kGains[index] : 0.0f;
}

bool HespaTG::SetUserScale(int scale, int key, int cents) noexcept {
    if (scale < 0 || scale > 11 || key < 0 || key > 11 || cents < -99 || cents > 99)
        return false;
    userScale_[scale][key] = float(cents) / 100.0f;
    return true;
}

void HespaTG::SetTempo(float bpm) noexcept {
    if (!(bpm >= 20.0f))
        bpm = 20.0f;
    tempo_ = std::min(bpm, 400.0f);
}

// Sample rate and tables.

void HespaTG::SetSampleRate(float rate) {
    sampleRate_ = std::max(int(rate), 1);
    sampleRateFloat_ = float(sampleRate_);
    tables_ = &synth::SynthToneTables::ForRate(sampleRate_);
    BuildRateTables_();
    glideOriginDelay_ = int(sampleRateFloat_ * 0.05f);
    ResetVoiceList();
    Setup();
    clock1_.SetPeriod(sampleRateFloat_, progParams_[47].value, progParams_[48].value);
    clock2_.SetPeriod(sampleRateFloat_, progParams_[53].value, progParams_[54].value);
    clock1_.FireNext();
    clock2_.FireNext();
}

void HespaTG::BuildRateTables_() noexcept {
    const double rate = sampleRateFloat_;
    const double pi = std::numbers::pi;
    // The ladder's pole and its allpass, in 1/128 semitones around note 72 (523.25 Hz).
    for (int j = 0; j < kFilterSteps; ++j) {
        const double f = std::min(523.2511306011972 * std::exp2((j - 8192) / 1536.0) / rate, 0.5);
        const double w = 2.0 * pi * f;
        const double c1 = std::cos(w);
        const double s1 = std::sin(w);
        const double b = 4.0 - 2.0 * c1;
        const double e = std::max((b - std::sqrt(std::max(b * b - 4.0, 0.0))) / 2.0, 0.17157399654388428);
        fVcfLpfTBL_[size_t(j)] = float(e);
        const double l = std::pow(1.0 - e, 4.0);
        const double m = e * e;
        const double t = 1.0 + 6.0 * m * std::cos(2.0 * w) + m * m * std::cos(4.0 * w) -
                         (4.0 * e * c1 + 4.0 * m * e * std::cos(3.0 * w));
        const double q = 4.0 * m * e * std::sin(3.0 * w) + 4.0 * e * s1 -
                         (m * m * std::sin(4.0 * w) + 6.0 * m * std::sin(2.0 * w));
        const double phi = std::atan2(-t * s1 * l - l * c1 * q, t * l * c1 - q * s1 * l);
        const double u = std::tan(phi + pi / 2.0);
        const double d = s1 * u - c1;
        double a = (2.0 - std::sqrt(std::max(4.0 * d * (s1 * u + c1) + 4.0, 0.0))) / (-2.0 * d);
        // Where the expression degenerates the last valid coefficient stays.
        if (!std::isfinite(a) || std::fabs(a) > 1.0)
            a = j > 0 ? double(fVcfApfTBL_[size_t(j - 1)]) : 0.0;
        fVcfApfTBL_[size_t(j)] = float(a);
    }

    // "VQ40": pole, feedback coefficient, feedback limit and resonance curve by semitone.
    for (int k = 0; k <= 128; ++k) {
        const double fk = 523.2511306011972 * std::exp2((k - 64) / 12.0);
        const double w = fk / rate > 0.5 ? pi : 2.0 * pi * fk / rate;
        const double b = 4.0 - 2.0 * std::cos(w);
        vq40Pole_[k] = float((b - std::sqrt(std::max(b * b - 4.0, 0.0))) / 2.0);
        const double g = std::min(fk / rate, 0.5);
        const double h = std::tan(pi / 2.0 - pi * g);
        const double o = std::cos(2.0 * pi * g) * h + std::sin(2.0 * pi * g);
        double c =
            std::fabs(o) > 1e-12
                ? (std::sqrt(std::max(
                       4.0 * o * (o - std::cos(4.0 * pi * g) * h - h - std::sin(4.0 * pi * g)) + 4.0 * o * o,
                       0.0)) -
                   2.0 * o) /
                      (-2.0 * o)
                : 0.0;
        if (!std::isfinite(c))
            c = k > 0 ? double(vq40Feedback_[k - 1]) : 0.0;
        vq40Feedback_[k] = float(c);
        vq40Limit_[k] = k < 88 ? 1.1610008f : (k < 110 ? kFeedbackLimitTail[k - 88] : 1.001f);
        if (k < 128) {
            const double x = k / 128.0;
            vq40Curve_[k] =
                float(std::max(1.1610008 * x / (1.0 / (1.0 / (1.0 - x) + 4.545454545454546) + x), 1e-5));
        } else {
            vq40Curve_[k] = 1.1610008f;
        }
    }
}

void HespaTG::Setup() noexcept {
    for (int g = 0; g < kVoiceGroups; ++g) {
        VOICE_PARAM& group = voiceGroups_[g];
        group = VOICE_PARAM{};
        for (int lane = 0; lane < kLanes; ++lane) {
            group.note[lane] = 60;
            group.panSlot[lane] = 1;
            for (int k = 0; k < kVcos; ++k)
                group.pitchTarget[k][lane] = group.glideFrom[k][lane] = 60.0f;
            group.filterEgState[lane] = kEgFinished;
            group.ampEgState[lane] = kEgFinished;
            group.mg1Phase[lane] = group.mg2Phase[lane] = -1.0f;
            group.noiseState[lane] = uint32_t(g * kLanes + lane + 1);
            group.noiseLevel.value[lane] = group.noiseLevel.target[lane] = 0.00001f;
            group.mg1Lfsr[lane] = group.mg2Lfsr[lane] = 28016;
            group.cutoff.value[lane] = group.cutoff.target[lane] = kCutoffStart;
            group.allpass.value[lane] = group.allpass.target[lane] = fVcfApfTBL_[0];
            group.filterDrive[lane] = 1.0f;
        }
    }
    groupsInPlay_ = 0;
    commonControlCounter_ = 0;
    commonMg1Phase_ = commonMg2Phase_ = -1.0f;
    mg1ShUpdate_ = mg2ShUpdate_ = true;
    lfsr1_ = lfsr2_ = 28016;
}

void HespaTG::Resume() noexcept {
    ResetAllControllers();
    Setup();
}

void HespaTG::Suspend() noexcept {
    ResetAllControllers();
}

// MIDI.

void HespaTG::MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int frame) noexcept {
    synth::MidiEventFilter filter;
    filter.controlChange = globalParams_[3].intValue != 0;
    filter.afterTouch = globalParams_[5].intValue != 0;
    for (int n = 0; n < 4; ++n)
        filter.sourceController[n] = globalParams_[6 + n].intValue;
    MIDI_EVENT encoded[2];
    const int count = events_.Encode(status, data1, data2, frame, filter, encoded);
    for (int i = 0; i < count; ++i) {
        if (events_.IsFull())
            DecodeEvents(INT_MAX);
        events_.Push(encoded[i]);
    }
}

void HespaTG::DecodeEvents(int frame) noexcept {
    while (const MIDI_EVENT* event = events_.PeekDue(frame)) {
        const MIDI_EVENT copy = *event;
        events_.Pop();
        ExecuteEvent_(copy);
    }
}

void HespaTG::ExecuteEvent_(const MIDI_EVENT& event) noexcept {
    switch (event.type) {
    case synth::kMidiEventNote:
        if (event.data2 == 0)
            NoteOff(event.data1);
        else
            NoteOn(event.data1, event.data2);
        break;
    case synth::kMidiEventPolyPressure:
        keyPressure_[event.data1 & 127] = event.data2;
        keyPressureFloat_[event.data1 & 127] = event.data2 == 127 ? 1.0f : float(event.data2) / 127.0f;
        break;
    case synth::kMidiEventModulation:
        // The wheel and the bender are the "Modulation Wheel" and "Pitch Bend" rows.
        modWheel_ = event.data1;
        progParams_[106].value = progParams_[106].target = float(event.data1) / 127.0f;
        break;
    case synth::kMidiEventBendRange:
        bendRange_ = std::min(int(event.data1), 12);
        break;
    case synth::kMidiEventDamper: {
        const int previous = damper_;
        damper_ = event.data1 < 64 ? 0 : 127;
        if (previous != 0 && damper_ == 0 && !ProgSwitch_(59)) {
            HoldOffNoteManager();
            HoldOff();
        }
        CheckArpSwitch();
        break;
    }
    case synth::kMidiEventAllSoundOff:
        AllSoundOff();
        break;
    case synth::kMidiEventResetControllers:
        ResetMIDIEvents();
        break;
    case synth::kMidiEventAllNotesOff:
        AllNoteOff();
        break;
    case synth::kMidiEventChannelPressure:
        channelPressure_ = event.data1;
        channelPressureFloat_ = float(event.data1) / 127.0f;
        break;
    case synth::kMidiEventPitchBend:
        // -8192..8192 (8191 counts as the top) onto the row's 0..1, the centre at 0.5.
        pitchBend_ = event.value == 8191 ? 8192 : event.value;
        progParams_[105].value = progParams_[105].target =
            std::clamp(float(pitchBend_ + 8192) / 16384.0f, 0.0f, 1.0f);
        break;
    case synth::kMidiEventNrpn:
        if (event.data1 < 6 && event.data2 < 8)
            nrpn_[event.data1][event.data2] = event.data3;
        break;
    case synth::kMidiEventSource1:
    case synth::kMidiEventSource1 + 1:
    case synth::kMidiEventSource1 + 2:
    case synth::kMidiEventSource1 + 3: {
        const int n = event.type - synth::kMidiEventSource1;
        const float value = float(event.data1);
        if (event.data1 == 127)
            midiSource_[n] = 1.0f;
        else if (globalParams_[10 + n].intValue != 0)
            midiSource_[n] = (value - 64.0f) / 64.0f;
        else
            midiSource_[n] = value / 128.0f;
        break;
    }
    case synth::kMidiEventClockRestart:
        clock1_.restart = clock2_.restart = true;
        commonMg1Phase_ = commonMg2Phase_ = -1.0f;
        for (int lane = 0; lane < kLanes; ++lane)
            voiceGroups_[0].mg1Phase[lane] = voiceGroups_[0].mg2Phase[lane] = -1.0f;
        mg1ShUpdate_ = mg2ShUpdate_ = true;
        break;
    default:
        break;
    }
}

// Render.

void HespaTG::ProcessReplacing(const float* const* /*inputs*/, float* const* outputs, int frames) noexcept {
    if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0)
        return;

    if (!ProgSwitch_(36)) {
        currentVcoKernel_ = 0;
    } else {
        static constexpr int kKernels[4][2] = {{1, 4}, {2, 5}, {3, 6}, {8, 7}};
        currentVcoKernel_ =
            kKernels[std::clamp(progParams_[37].intValue, 0, 3)][progParams_[38].intValue != 0 ? 1 : 0];
    }

    CheckVoiceNum(false);
    CheckKeyAssignMode();
    CheckArpSwitch();
    const int hold = progParams_[59].intValue;
    if (hold != hold_) {
        hold_ = hold;
        if (hold == 0 && damper_ == 0) {
            HoldOffNoteManager();
            HoldOff();
        }
    }
    CheckExtModSrcDest();
    PrepareKernelContext_();
    const DenormalGuard denormals;

    clock1_.SetPeriod(sampleRateFloat_, progParams_[47].value, progParams_[48].value);
    clock2_.SetPeriod(sampleRateFloat_, progParams_[53].value, progParams_[54].value);

    for (int i = 0; i < frames; ++i) {
        DecodeEvents(i);
        if (glideOriginCountdown_ > 0 && --glideOriginCountdown_ == 0)
            glideOriginNote_ = currentNote_;
        TickClocks_();
        UpdateVoice(-1, 0);
        float left = 0.0f;
        float right = 0.0f;
        RenderVoices_(left, right);
        outputs[0][i] = left;
        outputs[1][i] = right;
    }
    // Events stamped beyond the block are due now rather than never.
    DecodeEvents(INT_MAX);
}

void HespaTG::TickClocks_() noexcept {
    if (clock1_.Tick(tempo_) && ProgSwitch_(46)) {
        commonMg1Phase_ = -1.0f;
        switch (progParams_[43].intValue) {
        case 0:
        case 2:
            mg1Led_.store(0.0f, std::memory_order_relaxed);
            break;
        case 1:
        case 3:
            mg1Led_.store(1.0f, std::memory_order_relaxed);
            break;
        default: {
            const uint16_t previous = lfsr1_;
            lfsr1_ = synth::SynthLfsr::Step(lfsr1_);
            mg1Held_ = float(synth::SynthLfsr::Sample(previous)) / 256.0f + 0.5f;
            mg1Led_.store(mg1Held_, std::memory_order_relaxed);
            break;
        }
        }
        mg1ShUpdate_ = false;
    }

    if (clock2_.restart) {
        clock2_.phase = 0.0;
        clock2_.restart = false;
        Arpeggiator();
    }
    if (clock2_.Tick(tempo_) && ProgSwitch_(52)) {
        commonMg2Phase_ = -1.0f;
        switch (progParams_[49].intValue) {
        case 0:
        case 2:
            mg2Led_.store(0.0f, std::memory_order_relaxed);
            break;
        case 1:
        case 3:
            mg2Led_.store(1.0f, std::memory_order_relaxed);
            break;
        default: {
            const uint16_t previous = lfsr2_;
            lfsr2_ = synth::SynthLfsr::Step(lfsr2_);
            mg2Held_ = float(synth::SynthLfsr::Sample(previous)) / 256.0f + 0.5f;
            mg2Led_.store(mg2Held_, std::memory_order_relaxed);
            break;
        }
        }
        mg2ShUpdate_ = false;
        Arpeggiator();
    }
}

void HespaTG::RenderVoices_(float& left, float& right) noexcept {
    int count = 0;
    for (int gi = NextGroupInPlay_(0); gi < voiceGroupsInUse_; gi = NextGroupInPlay_(gi + 1))
        playingGroups_[count++] = groupPointers_[gi];
    vcoKernels_[currentVcoKernel_](kernelContext_, count, playingGroups_);
    voiceKernel_(kernelContext_, count, playingGroups_, &left, &right);
}

void HespaTG::PrepareKernelContext_() noexcept {
    for (int k = 0; k < kVcos; ++k) {
        kernelContext_.waveform[k] = progParams_[kWaveformRow + 4 * k].intValue;
        kernelContext_.semitone[k] = progParams_[kWaveformRow + 1 + 4 * k].intValue;
    }
    kernelContext_.filterType = std::clamp(progParams_[kFilterTypeRow].intValue, 0, int(kVQ40));
}

void HespaTG::PostProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept {
    if (inputs == nullptr || outputs == nullptr || frames <= 0)
        return;
    output_.Process(inputs, outputs, frames, 4.0f * progParams_[96].value);
}

// Voice lists and note side.

void HespaTG::ResetVoiceList() noexcept {
    playingVoiceList_.clear();
    freeVoiceList_.clear();
    for (int v = 0; v < voicesInUse_; ++v) {
        VOICE_DATA& d = voiceNodes_[v].data;
        d.note = -1;
        d.velocity = 0;
        d.held = 0;
        d.panSlot = 1;
        d.detuneSlot = 0.0f;
        freeVoiceList_.append(&voiceNodes_[v]);
    }
    keyList_.clear();
    freeKeyList_.clear();
    for (KeyList::Node& node : keyNodes_) {
        node.data = NOTE_DATA{};
        freeKeyList_.append(&node);
    }
    currentNote_ = 60;
    glideOriginNote_ = 60;
    glideOriginCountdown_ = 0;
}

void HespaTG::NoteManager(int note, int velocity) noexcept {
    if (velocity == 0) {
        for (KeyList::Node* node = keyList_.head(); node != nullptr;) {
            KeyList::Node* next = node->next;
            if (node->data.note == note) {
                if (damper_ != 0 || hold_ != 0)
                    node->data.held = 1;
                else
                    freeKeyList_.append(node);
            }
            node = next;
        }
        return;
    }
    KeyList::Node* node = freeKeyList_.empty() ? keyList_.head() : freeKeyList_.head();
    if (node == nullptr)
        return;
    node->data.note = note;
    node->data.velocity = velocity;
    node->data.held = 0;
    keyList_.append(node);
}

void HespaTG::NoteOn(int note, int velocity) noexcept {
    if (note < 0 || note > 127 || velocity <= 0)
        return;
    velocity = std::min(velocity, 127);
    currentNote_ = note;
    if (glideOriginCountdown_ == 0)
        glideOriginCountdown_ = glideOriginDelay_;
    NoteManager(note, velocity);
    if (keyList_.count() == 1) {
        if (ProgSwitch_(45))
            clock1_.restart = true;
        if (ProgSwitch_(51))
            clock2_.restart = true;
    }
    if (arp_.SwitchOn()) {
        // The first key of a phrase restarts the scan and forgets the previous keys;
        // the arpeggiator plays it at its next step.
        if (arp_.KeyDownCount() == 0) {
            ResetArpeggiator();
            arp_.ResetNoteOnLatch();
        }
        AddArpKey_(note, velocity);
        return;
    }
    switch (keyAssignMode_) {
    case kModePoly:
    case kModeOriginalPoly:
        AllocVoice(note, velocity);
        break;
    case kModeChordMemory:
        chordKey_ = note;
        PlayChord_(note, velocity);
        break;
    case kModeUnison:
        if (!playingVoiceList_.empty() && ProgSwitch_(kTriggerModeRow))
            RepitchPlaying_(note, velocity);
        else
            AllocVoice(note, velocity);
        break;
    default:
        break;
    }
    AddArpKey_(note, velocity);
}

void HespaTG::NoteOff(int note) noexcept {
    if (note < 0 || note > 127)
        return;
    NoteManager(note, 0);
    arp_.KeyUp(note);

    if (arp_.SwitchOn()) {
        if (arp_.KeyDownCount() > 0 || arp_.LatchOn())
            return;
        ReleaseAllPlaying_();
        return;
    }

    if (keyAssignMode_ == kModePoly || keyAssignMode_ == kModeOriginalPoly) {
        DeallocVoice(note);
        return;
    }
    if (keyAssignMode_ == kModeChordMemory) {
        ChordKeyUp_(note);
        return;
    }
    if (keyAssignMode_ != kModeUnison)
        return;

    // Last-note priority: the most recent key still down takes over.
    KeyList::Node* last = keyList_.tail();
    while (last != nullptr && last->data.held != 0)
        last = last->previous;
    if (last == nullptr) {
        for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr;) {
            VoiceList::Node* next = node->next;
            if (Holding_()) {
                node->data.held = 1;
            } else {
                ReleaseLane_(node->data.voice);
                freeVoiceList_.append(node);
            }
            node = next;
        }
        return;
    }
    if (last->data.note == currentNote_)
        return;
    currentNote_ = last->data.note;
    if (glideOriginCountdown_ == 0)
        glideOriginCountdown_ = glideOriginDelay_;
    if (!playingVoiceList_.empty() && ProgSwitch_(kTriggerModeRow))
        RepitchPlaying_(last->data.note, last->data.velocity);
    else
        AllocVoice(last->data.note, last->data.velocity);
}

void HespaTG::AllNoteOff() noexcept {
    ClearArpKeys_();
    for (int note = 0; note < 128; ++note)
        NoteOff(note);
}

void HespaTG::AllSoundOff() noexcept {
    HoldOffNoteManager();
    ClearArpKeys_();
    for (int note = 0; note < 128; ++note)
        NoteOff(note);
    HoldOff();
    for (int v = 0; v < voicesInUse_; ++v)
        CutLane_(v);
    ResetVoiceList();
}

void HespaTG::ClearArpKeys_() noexcept {
    arp_.ResetNoteOnLatch();
}

void HespaTG::AddArpKey_(int note, int velocity) noexcept {
    arp_.KeyDown(note, velocity);
}

// Voices.

void HespaTG::ReleaseLane_(int voice) noexcept {
    VOICE_PARAM& group = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;
    if (group.ampEgState[lane] != kEgFinished) {
        group.gate[lane] = 0;
        group.filterEgState[lane] = group.ampEgState[lane] = kEgRelease;
    }
}

void HespaTG::CutLane_(int voice) noexcept {
    VOICE_PARAM& group = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;
    if ((group.activeMask & (1u << lane)) != 0 && group.ampEgState[lane] != kEgFinished) {
        group.gate[lane] = 0;
        group.ampEgState[lane] = kEgFastRelease;
    }
}

void HespaTG::RepitchPlaying_(int note, int velocity) noexcept {
    for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr; node = node->next) {
        node->data.note = note;
        node->data.velocity = velocity;
        SetVoice(node, 0, kAllVcos);
    }
}

void HespaTG::AllocVoice(int note, int velocity) noexcept {
    const int u = unisonVoices_;
    if (u < 1)
        return;
    for (int i = 0; i < u; ++i) {
        VoiceList::Node* node = AllocOne();
        if (node == nullptr)
            return;
        VOICE_DATA& d = node->data;
        d.note = note;
        d.velocity = velocity;
        d.held = 0;
        if (i == 0) {
            d.detuneSlot = u > 1 ? 0.5f : 0.0f;
            d.panSlot = (u % 2) != 0 ? 1 : 2;
        } else {
            d.detuneSlot = 0.5f - float(i) / float(u - 1);
            d.panSlot = (i % 2) != 0 ? 0 : 2;
        }
        SetVoice(node, 1, kAllVcos);
    }
}

HespaTG::VoiceList::Node* HespaTG::AllocOne() noexcept {
    if (freeVoiceList_.empty()) {
        VoiceList::Node* oldest = playingVoiceList_.head();
        if (oldest == nullptr)
            return nullptr;
        CutLane_(oldest->data.voice);
        freeVoiceList_.append(oldest);
    }
    // Prefer a silent lane, lowest number first; otherwise the voice released longest ago.
    VoiceList::Node* chosen = nullptr;
    for (int v = 0; v < voicesInUse_ && chosen == nullptr; ++v) {
        VoiceList::Node* node = &voiceNodes_[v];
        if (node->list == &freeVoiceList_ &&
            (voiceGroups_[v / kLanes].activeMask & (1u << (v % kLanes))) == 0)
            chosen = node;
    }
    if (chosen == nullptr)
        chosen = freeVoiceList_.head();
    CutLane_(chosen->data.voice);
    playingVoiceList_.append(chosen);
    return chosen;
}

void HespaTG::DeallocVoice(int note) noexcept {
    const bool keep = !arp_.SwitchOn() && Holding_();
    for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr;) {
        VoiceList::Node* next = node->next;
        if (note < 0 || node->data.note == note) {
            if (keep) {
                node->data.held = 1;
            } else {
                ReleaseLane_(node->data.voice);
                freeVoiceList_.append(node);
            }
        }
        node = next;
    }
}

int HespaTG::DeallocOne(int voice) noexcept {
    if (voice < 0 || voice >= kVoices || voiceNodes_[voice].list != &playingVoiceList_)
        return 0;
    CutLane_(voice);
    freeVoiceList_.append(&voiceNodes_[voice]);
    return 1;
}

void HespaTG::SetVoice(VoiceList::Node* node, int start, int vcoMask) noexcept {
    if (node == nullptr)
        return;
    const VOICE_DATA& d = node->data;
    const int voice = d.voice;
    VOICE_PARAM& group = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;
    const int state = group.ampEgState[lane];
    if (start == 1 && state != kEgFinished) {
        // The lane still fades after being stolen: park the note until it is silent.
        group.pendingNote[lane] = d.note;
        group.pendingVelocity[lane] = d.velocity;
        group.pendingPanSlot[lane] = d.panSlot;
        group.pendingDetuneSlot[lane] = d.detuneSlot;
        if (vcoMask == kAllVcos)
            group.pendingVcoMask[lane] = kAllVcos;
        else
            group.pendingVcoMask[lane] =
                state == kEgRestart ? (group.pendingVcoMask[lane] | vcoMask) : vcoMask;
        for (int k = 0; k < kVcos; ++k)
            if ((vcoMask & (1 << k)) != 0)
                group.pendingVcoNote[k][lane] = d.note;
        group.ampEgState[lane] = kEgRestart;
        return;
    }
    groupsInPlay_ |= 1u << (voice / kLanes);
    StartLane_(voice, d.note, d.velocity, d.panSlot, d.detuneSlot, start, vcoMask);
}

void HespaTG::SetVoice(int voice, int note, int velocity, int panSlot, float detuneSlot, int start,
                       int vcoMask) noexcept {
    if (voice < 0 || voice >= kVoices)
        return;
    groupsInPlay_ |= 1u << (voice / kLanes);
    StartLane_(voice, note, velocity, panSlot, detuneSlot, start, vcoMask);
}

void HespaTG::StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                         int vcoMask) noexcept {
    note = std::clamp(note, 0, 127);
    velocity = std::clamp(velocity, 0, 127);
    VOICE_PARAM& group = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;

    group.activeMask |= 1u << lane;
    group.gate[lane] = 1;
    group.note[lane] = note;
    group.velocity[lane] = velocity;
    group.panSlot[lane] = unisonSide;
    group.detuneSlot[lane] = unisonOffset;
    voiceSource_[PalvioModSlots::kSrcVelocity][voice] = float(velocity) / 127.0f;
    voiceSource_[PalvioModSlots::kSrcVelocityBipolar][voice] = float(velocity - 64) / 63.0f;
    voiceSource_[PalvioModSlots::kSrcKeyTrack][voice] = float(note) / 128.0f;
    voiceSource_[PalvioModSlots::kSrcKeyTrackBipolar][voice] = float(note - 64) / 64.0f;

    const float pitch = float(note) + TuningOffset(note);
    const bool vpm = ProgSwitch_(36) && progParams_[37].intValue == 3;
    for (int k = 0; k < kVcos; ++k) {
        if ((vcoMask & (1 << k)) == 0)
            continue;
        group.vcoOn[k][lane] = -1;
        group.pitchTarget[k][lane] = pitch;
        if (vpm)
            group.vcoPhase[k][lane] = 0;
        if (start != 0)
            group.glideFrom[k][lane] = float(glideOriginNote_);
    }
    if (start == 0) {
        // A re-pitch glides on from where the oscillators are; envelopes and MGs go on.
        UpdateVoice(voice, 1);
        return;
    }

    // The note's first voice follows the common MGs (restarted by key sync); the others
    // copy the first voice's phases and values.
    const VoiceList::Node* head = playingVoiceList_.head();
    const bool isHead = head == nullptr || head->data.voice == voice;
    if (isHead) {
        if (ProgSwitch_(45)) {
            commonMg1Phase_ = -1.0f;
            mg1ShUpdate_ = true;
            UpdateCommonMG1();
        }
        group.mg1Phase[lane] = commonMg1Phase_;
        if (ProgSwitch_(51)) {
            commonMg2Phase_ = -1.0f;
            mg2ShUpdate_ = true;
            UpdateCommonMG2();
        }
        group.mg2Phase[lane] = commonMg2Phase_;
    } else {
        const VOICE_PARAM& h = voiceGroups_[head->data.voice / kLanes];
        const int hl = head->data.voice % kLanes;
        group.mg1Phase[lane] = h.mg1Phase[hl];
        group.mg2Phase[lane] = h.mg2Phase[hl];
        group.mg1Unipolar[lane] = h.mg1Unipolar[hl];
        group.mg1Bipolar[lane] = h.mg1Bipolar[hl];
        group.mg2Unipolar[lane] = h.mg2Unipolar[hl];
        group.mg2Bipolar[lane] = h.mg2Bipolar[hl];
    }

    const int filterType = progParams_[kFilterTypeRow].intValue;
    const float cutoffStart = filterType == kSR4    ? fVcfLpfTBL_[0]
                              : filterType == kVQ40 ? vq40Pole_[0]
                                                    : kCutoffStart;
    const float allpassStart = filterType == kVQ40 ? vq40Feedback_[0] : fVcfApfTBL_[0];
    group.cutoff.value[lane] = group.cutoff.target[lane] = cutoffStart;
    group.cutoff.step[lane] = 0.0f;
    group.allpass.value[lane] = group.allpass.target[lane] = allpassStart;
    group.allpass.step[lane] = 0.0f;
    for (Ramp* ramp : {&group.resonance, &group.gainLeft, &group.gainRight})
        ramp->value[lane] = ramp->target[lane] = ramp->step[lane] = 0.0f;
    for (float(&stage)[kLanes] : group.sr4Stage)
        stage[lane] = 0.0f;
    group.sr4Allpass[lane] = 0.0f;
    group.svfBand[lane] = group.svfLow[lane] = group.pole3[lane] = group.pole4[lane] = 0.0f;
    group.vq40Stage[0][lane] = group.vq40Stage[1][lane] = 0.0f;
    group.filterEgState[lane] = group.ampEgState[lane] = kEgAttack;
    group.filterEgLevel[lane] = group.ampEgLevel[lane] = 0.0f;
    group.filterEgDiff[lane] = group.ampEgDiff[lane] = 0.0f;
    // Both clocks of the voice tick at its first update.
    group.modCounter[lane] = group.egCounter[lane] = sampleRate_;
    if (isHead)
        commonControlCounter_ = sampleRate_;

    UpdateMG1(voice);
    UpdateMG2(voice);
    UpdateVoice(voice, 1);
}

// Tuning.

float HespaTG::TuningOffset(int note) noexcept {
    static constexpr int kPureMajor[12] = {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12};
    static constexpr int kPureMinor[12] = {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12};
    const int type = globalParams_[1].intValue;
    const int key = std::clamp(globalParams_[2].intValue, 0, 11);
    const int interval = ((note - key) % 12 + 12) % 12;
    switch (type) {
    case 0:
        return 0.0f;
    case 1:
        return float(NextRandomTuning_()) / 99.0f;
    case 2:
        return float(kPureMajor[interval]) / 99.0f;
    case 3:
        return float(kPureMinor[interval]) / 99.0f;
    default:
        if (type >= 4 && type <= 15)
            return userScale_[type - 4][(note % 12 + 12) % 12];
        return 0.0f;
    }
}

// Bits 8-14 of a 16-bit shift register as a signed number h; the offset is
// floor(h |h| / 256) hundredths-of-99 of a semitone, -16..15.
int HespaTG::NextRandomTuning_() noexcept {
    const uint32_t x = randomTuningState_;
    int h = int((x >> 8) & 0x7F);
    if ((h & 0x40) != 0)
        h -= 128;
    const uint32_t feedback = (x ^ (x >> 2) ^ (x >> 11) ^ (x >> 15)) & 1u;
    randomTuningState_ = uint16_t(((x << 1) | feedback) & 0xFFFFu);
    return int(std::floor(float(h * std::abs(h)) / 256.0f));
}

void HespaTG::ResetMIDIEvents() noexcept {
    std::fill(std::begin(keyPressure_), std::end(keyPressure_), uint8_t(0));
    std::fill(std::begin(keyPressureFloat_), std::end(keyPressureFloat_), 0.0f);
    modWheel_ = 0;
    progParams_[106].value = progParams_[106].target = 0.0f;
    damper_ = 0;
    channelPressure_ = 0;
    channelPressureFloat_ = 0.0f;
    pitchBend_ = 0;
    progParams_[105].value = progParams_[105].target = 0.5f;
    for (auto& row : nrpn_)
        std::fill(std::begin(row), std::end(row), 0);
    std::fill(std::begin(midiSource_), std::end(midiSource_), 0.0f);
    bendRange_ = 2;
    events_.ResetParameterSelection();
}

void HespaTG::ResetAllControllers() noexcept {
    AllSoundOff();
    ResetMIDIEvents();
}

void HespaTG::HoldOff() noexcept {
    for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr;) {
        VoiceList::Node* next = node->next;
        if (node->data.held != 0) {
            VOICE_PARAM& group = voiceGroups_[node->data.voice / kLanes];
            const int lane = node->data.voice % kLanes;
            if (group.ampEgState[lane] != kEgFinished) {
                group.gate[lane] = 0;
                group.filterEgState[lane] = group.ampEgState[lane] = kEgRelease;
            }
            node->data.held = 0;
            freeVoiceList_.append(node);
        }
        node = next;
    }
}

void HespaTG::HoldOffNoteManager() noexcept {
    for (KeyList::Node* node = keyList_.head(); node != nullptr;) {
        KeyList::Node* next = node->next;
        if (node->data.held != 0) {
            node->data = NOTE_DATA{};
            freeKeyList_.append(node);
        }
        node = next;
    }
}

int HespaTG::ChordMemoryCount_() const noexcept {
    return chordMemory_.Count();
}

int HespaTG::NotesForMode_(int mode) const noexcept {
    switch (mode) {
    case 0: {
        const int keys = ChordMemoryCount_();
        return keys < 1 ? 1 : std::min(keys, totalVoices_ / unisonVoices_);
    }
    case 2: // "ORIGINAL POLY" plays polyphonically, as "POLY" does
    case 3:
        return totalVoices_ / unisonVoices_;
    default:
        return 1;
    }
}

void HespaTG::CheckVoiceNum(bool force) noexcept {
    const int total = progParams_[88].intValue;
    const int unison = progParams_[89].intValue;
    if (!force && total == requestedTotal_ && unison == requestedUnison_)
        return;
    requestedTotal_ = total;
    requestedUnison_ = unison;
    totalVoices_ = std::clamp(total, 1, kVoices);
    if (totalVoices_ <= unison) {
        unisonVoices_ = totalVoices_;
        notes_ = 1;
    } else {
        unisonVoices_ = std::max(unison, 1);
        notes_ = NotesForMode_(keyAssignMode_);
    }
    voicesInUse_ = unisonVoices_ * notes_;
    voiceGroupsInUse_ = (voicesInUse_ + 3) / 4;
    ResetVoiceList();
    Setup();
}

void HespaTG::CheckKeyAssignMode() noexcept {
    int mode = progParams_[58].intValue;
    if (mode == keyAssignMode_)
        return;
    // Going from "POLY" to "CHORD MEMORY" with keys down records them as the chord.
    if (keyAssignMode_ == kModePoly && mode == kModeChordMemory && !keyList_.empty()) {
        SetChordMemoryData();
        mode = progParams_[58].intValue;
    }
    keyAssignMode_ = mode;
    notes_ = unisonVoices_ >= totalVoices_ ? 1 : NotesForMode_(mode);
    voicesInUse_ = unisonVoices_ * notes_;
    voiceGroupsInUse_ = (voicesInUse_ + 3) / 4;
    ResetVoiceList();
    Setup();
}

// Modulation slots.

void HespaTG::CheckExtModSrcDest() noexcept {
    constexpr int kSourceRow = 64;
    constexpr int kDestRow = 72;
    for (int n = 0; n < PalvioModSlots::kSlots; ++n)
        modSlots_.SetSlot(n, progParams_[kSourceRow + n].intValue, progParams_[kDestRow + n].intValue);
}

void HespaTG::ApplyModSlots_(int voice) noexcept {
    constexpr int kIntensityRow = 80;
    float intensity[PalvioModSlots::kSlots];
    for (int n = 0; n < PalvioModSlots::kSlots; ++n)
        intensity[n] = progParams_[kIntensityRow + n].value;
    modSlots_.Apply(voice, voiceSource_, intensity);
}

// Arpeggiator and chord memory.

void HespaTG::ResetArpeggiator() noexcept {
    arp_.ResetScan(progParams_[kArpModeRow].intValue, progParams_[kArpRangeRow].intValue);
}

void HespaTG::ResetArpNoteOnLatch() noexcept {
    arp_.ResetNoteOnLatch();
}

// Brings the arpeggiator's switch in line with "Arp Switch" and its latch with
// "Arp Latch" or the damper. A latch let go stops the note whose key is no longer down.
void HespaTG::CheckArpSwitch() noexcept {
    const bool on = ProgSwitch_(kArpSwitchRow);
    if (on != arp_.SwitchOn()) {
        arp_.SetSwitch(on);
        if (on)
            arp_.CopyKeyDownToLatch();
        else
            AllSoundOff();
    }
    const bool latch = ProgSwitch_(kArpLatchRow) || damper_ != 0;
    if (latch == arp_.LatchOn())
        return;
    arp_.SetLatch(latch);
    if (latch) {
        arp_.CopyKeyDownToLatch();
        return;
    }
    if (!arp_.SwitchOn())
        return;
    arp_.CopyKeyDownToLatch();
    if (arp_.KeyHeld(currentNote_))
        return;
    if (currentNote_ <= 127)
        NoteOff(currentNote_);
    else if (arp_.KeyDownCount() == 0)
        ReleaseAllPlaying_();
}

// One step, at every completed MG 2 cycle: ends the previous step's notes and plays the
// next key by the key assign mode.
void HespaTG::Arpeggiator() noexcept {
    if (!arp_.SwitchOn())
        return;
    PalvioArpeggiator::Note next;
    if (!arp_.Step(progParams_[kArpModeRow].intValue, progParams_[kArpRangeRow].intValue, next)) {
        ReleaseAllPlaying_();
        return;
    }
    currentNote_ = next.note;
    if (glideOriginCountdown_ == 0)
        glideOriginCountdown_ = glideOriginDelay_;
    ReleaseAllPlaying_();
    if (next.velocity > 0)
        PlayKey_(next.note, next.velocity);
}

void HespaTG::ReleaseAllPlaying_() noexcept {
    for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr;) {
        VoiceList::Node* next = node->next;
        ReleaseLane_(node->data.voice);
        freeVoiceList_.append(node);
        node = next;
    }
}

void HespaTG::PlayKey_(int note, int velocity) noexcept {
    if (keyAssignMode_ == kModeChordMemory)
        PlayChord_(note, velocity);
    else
        AllocVoice(note, velocity);
}

// "CHORD MEMORY" plays the stored chord moved so that its lowest key falls on the played
// key; the loudest chord note takes the played velocity and the others keep their stored
// balance. With no chord stored the key sounds alone. Notes moved outside 0..127 are left out.
void HespaTG::PlayChord_(int key, int velocity) noexcept {
    const int count = std::min(chordMemory_.Count(), notes_);
    if (count <= 0) {
        AllocVoice(key, velocity);
        return;
    }
    const int shift = key - chordMemory_.RootKey();
    const int peak = std::max(chordMemory_.PeakVelocity(), 1);
    for (int i = 0; i < count; ++i) {
        const PalvioChordMemory::Entry& entry = chordMemory_.At(i);
        const int note = entry.key + shift;
        if (note < 0 || note > 127)
            continue;
        AllocVoice(note, std::clamp((velocity * entry.velocity + peak / 2) / peak, 1, 127));
    }
}

// One chord sounds at a time: releasing its key hands over to the most recent key still
// down, or releases the chord (kept by the damper or hold).
void HespaTG::ChordKeyUp_(int key) noexcept {
    if (key != chordKey_)
        return;
    KeyList::Node* last = keyList_.tail();
    while (last != nullptr && last->data.held != 0)
        last = last->previous;
    if (last == nullptr) {
        chordKey_ = -1;
        DeallocVoice(-1);
        return;
    }
    chordKey_ = last->data.note;
    currentNote_ = chordKey_;
    if (glideOriginCountdown_ == 0)
        glideOriginCountdown_ = glideOriginDelay_;
    PlayChord_(last->data.note, last->data.velocity);
}

bool HespaTG::SetChordMemory(const char* memory) noexcept {
    if (memory == nullptr)
        return false;
    chordMemory_.Load(memory);
    CheckVoiceNum(true);
    return true;
}

bool HespaTG::GetChordMemory(char* memory) const noexcept {
    if (memory == nullptr)
        return false;
    chordMemory_.Store(memory);
    return true;
}

void HespaTG::SetChordMemoryData() noexcept {
    if (keyList_.empty())
        return;
    char memory[PalvioChordMemory::kKeys] = {};
    for (const KeyList::Node* node = keyList_.head(); node != nullptr; node = node->next)
        if (node->data.note >= 0 && node->data.note < PalvioChordMemory::kKeys)
            memory[node->data.note] = char(node->data.velocity);
    SetChordMemory(memory);
}

} // namespace velmar::sorvik::plugin::hespa
