#include "PalvioAUv3/PalvioTG.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "PalvioAUv3/PalvioKernels.h"
#include "plugin/CParameter.h"
#include "plugin/ProcessorFeatures.h"
#include "synth/FamilyNoteHandlerImpl.h"

namespace velmar::sorvik::plugin::palvio {

using synth::kTGParamFloat;
using synth::kTGParamInteger;
using synth::kTGParamRamped;
using synth::MIDI_EVENT;
using synth::TG_PARAM;

namespace {

constexpr float kResonanceGainTail[] = {1.161001f, 1.160638f, 1.15955f,  1.157736f, 1.155196f, 1.151931f,
                                        1.14794f,  1.143223f, 1.137781f, 1.131613f, 1.12472f,  1.1171f,
                                        1.108756f, 1.099685f, 1.089889f, 1.079368f, 1.068121f, 1.056148f,
                                        1.043449f, 1.030025f, 1.015875f, 1.001f};

constexpr int kPCMRow = 97;
constexpr int kWaveformRow = 1; // VCO k at kWaveformRow + 4 k
constexpr int kSemitoneRow = 2; // VCO k at kSemitoneRow + 4 k
constexpr int kTransposeRow = 18;
constexpr int kTriggerModeRow = 56;
constexpr int kArpSwitchRow = 62;
constexpr int kArpLatchRow = 63;
constexpr int kWaveformPCM = 4;
constexpr int kModeUnison = 1;
constexpr int kModePoly = 3;
constexpr int kModeChordMemory = 0;
constexpr int kModeOriginalPoly = 2;

// Start values of a lane's filter ramps (the "SR4" and "VQ40" types start closed).
constexpr float kCutoffStart = 0.0011671730f;
constexpr float kFilterDriveStart = 0.0f;
constexpr int kFilterSR4 = 4;
constexpr int kFilterVQ40 = 5;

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

// Per-voice analog drift: fixed offsets in -0.5..+0.5 handed out in turn to starting voices.
constexpr std::array<float, 256> kAnalogTable = [] {
    std::array<float, 256> t{};
    constexpr float kHead[] = {-0.0281f, 0.162f, 0.2299f, 0.1742f, -0.1941f, 0.4802f};
    uint32_t x = 0x2545F491u;
    for (size_t i = 0; i < t.size(); ++i) {
        if (i < 6) {
            t[i] = kHead[i];
            continue;
        }
        x = x * 1664525u + 1013904223u;
        t[i] = float(int((x >> 8) & 0xFFFFu) - 32768) / 65536.0f;
    }
    return t;
}();

} // namespace

const PalvioTG::ParamDesc& PalvioTG::GlobalParamDesc(int index) noexcept {
    // Palvio's "Output Gain" starts at "0dB"; the family's at its first step.
    static const auto table = BuildGlobalTable_(2.0f / 3.0f);
    return table[size_t(std::clamp(index, 0, kGlobalParams - 1))];
}

PalvioTG::PalvioTG() : voiceGroups_(new VOICE_PARAM[kVoiceGroups]) {
    vectorType_ = velmar::ostin::core::math::vector_type();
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
    for (int i = 0; i < kProgParams; ++i)
        SetProgParameter(i, 0.0f, true);
    for (int i = 0; i < kGlobalParams; ++i)
        SetGlobalParameter(i, 0.0f, true);
    // Ramped values start where they aim.
    for (TG_PARAM& p : progParams_)
        p.value = p.target;
    keyAssignMode_ = progParams_[58].intValue;
    hold_ = progParams_[59].intValue;
    SetSampleRate(44100.0f);
    events_.receiveChannel = 0xFF;
    ResetMIDIEvents();
    VerifyPCM();
}

PalvioTG::~PalvioTG() = default;

// Parameters.

void PalvioTG::SetPcmRow_(int osc, float value) noexcept {
    synth::TG_PARAM& p = progParams_[kPCMRow + osc];
    const int count = GetMultiSoundCount();
    p.intValue = count > 0 ? CParameter::QuantizeToInt(value, count, 0) : 0;
    p.changed = 1;
    LoadMultiSound(p.intValue, osc);
}

// Sample rate and tables.

void PalvioTG::SetSampleRate(float rate) {
    sampleRate_ = std::max(int(rate), 1);
    sampleRateFloat_ = float(sampleRate_);
    tables_ = &synth::SynthToneTables::ForRate(sampleRate_);
    for (int gi = 0; gi < kVoiceGroups; ++gi) // increments come from the rate's tables
        for (float(&pitch)[kLanes] : voiceGroups_[gi].vcoPitch)
            std::fill(std::begin(pitch), std::end(pitch), -1.0f);
    BuildRateTables_();
    ResetVoiceList();
    Setup();
    clock1_.SetPeriod(sampleRateFloat_, progParams_[47].value, progParams_[48].value);
    clock2_.SetPeriod(sampleRateFloat_, progParams_[53].value, progParams_[54].value);
    clock1_.FireNext();
    clock2_.FireNext();
    glideOriginDelay_ = int(sampleRateFloat_ * 0.05f);
}

void PalvioTG::BuildRateTables_() noexcept {
    const double rate = sampleRateFloat_;
    const double pi = std::numbers::pi;
    auto pole = [&](double hz) {
        const double f = hz / rate;
        const double w = f > 0.5 ? pi : 2.0 * pi * f;
        const double d = 2.0 - std::cos(w);
        return float(d - std::sqrt(d * d - 1.0));
    };
    for (int n = -64; n <= 63; ++n)
        semitonePole_[n + 64] = pole(523.2511 * std::exp2(n / 12.0));
    topPole_ = pole(21096.164);
    semitonePole_[128] = topPole_;

    for (int n = -64; n <= 64; ++n) {
        const double f = std::min(523.2511 * std::exp2(n / 12.0) / rate, 0.5);
        const double t = std::tan(pi / 2.0 - pi * f);
        const double s1 = std::sin(2.0 * pi * f);
        const double c1 = std::cos(2.0 * pi * f);
        const double c2 = std::cos(4.0 * pi * f);
        const double e = s1 + t * c1;
        double value = 0.0;
        if (std::fabs(e) > 1e-9)
            value = (std::sqrt(std::max(4.0 * e * e + 4.0 * e * (e - c1 * t - t - c2), 0.0)) - 2.0 * e) /
                    (-2.0 * e);
        // At the Nyquist cap the expression degenerates; keep the last valid coefficient.
        if (!std::isfinite(value) || std::fabs(e) <= 1e-9)
            value = n > -64 ? double(secondCoefficient_[n + 63]) : 0.0;
        secondCoefficient_[n + 64] = float(value);
    }

    for (int k = 0; k < 88; ++k)
        resonanceGain_[k] = 1.1610008f;
    for (int k = 0; k < 22; ++k)
        resonanceGain_[88 + k] = kResonanceGainTail[k];
    for (int k = 110; k < 129; ++k)
        resonanceGain_[k] = 1.001f;

    for (int k = 0; k < 128; ++k) {
        const double x = k / 128.0;
        drive_[k] = float(std::max(1.1610008 * x / (1.0 / (1.0 / (1.0 - x) + 4.5454545) + x), 1e-05));
    }
    drive_[128] = 1.1610008f;
}

void PalvioTG::Setup() noexcept {
    groupsInPlay_ = 0;
    groupsAsleep_ = 0;
    for (int g = 0; g < kVoiceGroups; ++g) {
        VOICE_PARAM& group = voiceGroups_[g];
        group = VOICE_PARAM{};
        for (int lane = 0; lane < kLanes; ++lane) {
            group.note[lane] = 60;
            group.panSlot[lane] = 1;
            group.filterEgState[lane] = kEgFinished;
            group.ampEgState[lane] = kEgFinished;
            group.noiseState[lane] = uint32_t(g * kLanes + lane + 1);
            group.mg1Lfsr[lane] = group.mg2Lfsr[lane] = 1;
            group.mixGain[lane] = 1.0f;
        }
    }
}

// Multisounds.

void PalvioTG::VerifyPCM() {
    multiSounds_ = &synth::SynthMultiSoundBank::ForName(name_);
}

void PalvioTG::LoadMultiSound(int index, int osc) noexcept {
    if (osc < 0 || osc >= kVcos || multiSounds_ == nullptr || multiSounds_->count() == 0)
        return;
    index = std::clamp(index, 0, multiSounds_->count() - 1);
    const synth::SynthMultiSound* sound = multiSounds_->sound(index);
    if (sound != nullptr && sound->playable())
        vcoMultiSound_[osc] = sound;
}

const synth::SynthMultiSound* PalvioTG::GetMultiSound(int osc) const noexcept {
    return osc >= 0 && osc < kVcos ? vcoMultiSound_[osc] : nullptr;
}

// MIDI.

void PalvioTG::DecodeEvents(int frame) noexcept {
    while (const MIDI_EVENT* event = events_.PeekDue(frame)) {
        FlushRender_();
        SettleAllControl_();
        const MIDI_EVENT copy = *event;
        events_.Pop();
        ExecuteEvent_(copy);
    }
}

// Render.

void PalvioTG::ModWheelChanged_() noexcept {
    modWheelFloat_ = modWheel_ == 127 ? 1.0f : float(modWheel_) / 127.0f;
}

void PalvioTG::PitchBendChanged_() noexcept {
    pitchBendFloat_ = float(pitchBend_) / 8192.0f;
}

void PalvioTG::RestartVoiceMgs_() noexcept {
    for (int lane = 0; lane < kLanes; ++lane)
        voiceGroups_[0].mg1Phase[lane] = voiceGroups_[0].mg2Phase[lane] = -1.0f;
}

void PalvioTG::ProcessReplacing(const float* const* /*inputs*/, float* const* outputs, int frames) noexcept {
    if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0)
        return;

    const int previousKernel = currentVcoKernel_;
    if (!ProgSwitch_(36)) {
        currentVcoKernel_ = 0;
    } else {
        static constexpr int kKernels[4][2] = {{1, 4}, {2, 5}, {3, 6}, {8, 7}};
        currentVcoKernel_ =
            kKernels[std::clamp(progParams_[37].intValue, 0, 3)][progParams_[38].intValue != 0 ? 1 : 0];
    }
    if (currentVcoKernel_ != previousKernel)
        CatchUpVcoShapes_();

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

    // Parameters may have changed since the last block.
    SettleAllControl_();
    renderLeft_ = outputs[0];
    renderRight_ = outputs[1];
    renderStart_ = 0;
    renderPending_ = 0;
    const bool inRuns = renderInRuns_ && canRenderInRuns_;
    for (int i = 0; i < frames; ++i) {
        PalvioTG::DecodeEvents(i); // a direct call, once a sample
        if (glideOriginCountdown_ > 0 && --glideOriginCountdown_ == 0)
            glideOriginNote_ = currentNote_;
        TickClocks_();
        UpdateVoice(-1, 0);
        if (inRuns) {
            ++renderPending_;
        } else {
            float left = 0.0f;
            float right = 0.0f;
            RenderVoices_(left, right);
            outputs[0][i] = left;
            outputs[1][i] = right;
        }
        sampleCounter_ = (sampleCounter_ + 1) & 63;
    }
    FlushRender_();
    SettleAllControl_();
    // Events stamped beyond the block are due now rather than never.
    DecodeEvents(INT_MAX);
}

void PalvioTG::RenderVoices_(float& left, float& right) noexcept {
    // The kernels skip a group with no lane to render; free and sleeping groups are left
    // out at once.
    int groups = 0;
    for (uint32_t m = GroupsInPlay_() & ~groupsAsleep_; m != 0; m &= m - 1)
        playPointers_[groups++] = &voiceGroups_[__builtin_ctz(m)];
    if (currentVcoKernel_ == 0 && PalvioKernels::UsesVectorKernels(vectorType_)) {
        PalvioKernels::OnePassKernelFor(vectorType_)(kernelContext_, groups, playPointers_, &left, &right);
        return;
    }
    PalvioKernels::OscillatorKernel(currentVcoKernel_, vectorType_)(kernelContext_, groups, playPointers_);
    PalvioKernels::VoiceKernelFor(vectorType_)(kernelContext_, groups, playPointers_, &left, &right);
}

void PalvioTG::RenderRun_() noexcept {
    const int frames = renderPending_;
    float* left = renderLeft_ + renderStart_;
    float* right = renderRight_ + renderStart_;
    renderStart_ += frames;
    renderPending_ = 0;
    // Every kernel passes by a group with no lane to render, so only the others are listed.
    int groups = 0;
    for (uint32_t m = GroupsInPlay_() & ~groupsAsleep_; m != 0; m &= m - 1) {
        VOICE_PARAM& group = voiceGroups_[__builtin_ctz(m)];
        if (PalvioKernels::Sounding(group))
            playPointers_[groups++] = &group;
    }
    if (groups == 0) {
        std::fill(left, left + frames, 0.0f);
        std::fill(right, right + frames, 0.0f);
        return;
    }
    if (currentVcoKernel_ == 0 && PalvioKernels::UsesVectorKernels(vectorType_)) {
        // A PCM VCO unheard through the run moves its positions over the run at once.
        const bool ahead = frames > 1 && PalvioKernels::MovePcmAhead(kernelContext_, groups, playPointers_, frames);
        if (groups == 1) {
            PalvioKernels::LoneGroupRun(kernelContext_, *playPointers_[0], frames, left, right);
        } else if (vectorType_ == 4) {
            PalvioKernels::PairedGroupsRun(kernelContext_, groups, playPointers_, frames, left, right);
        } else {
            const PalvioKernels::VoiceKernel kernel = PalvioKernels::OnePassKernelFor(vectorType_);
            for (int i = 0; i < frames; ++i)
                kernel(kernelContext_, groups, playPointers_, &left[i], &right[i]);
        }
        if (ahead)
            PalvioKernels::ClearPcmAhead(groups, playPointers_);
        return;
    }
    const PalvioKernels::VcoKernel oscillators =
        PalvioKernels::OscillatorKernel(currentVcoKernel_, vectorType_);
    const PalvioKernels::VoiceKernel voices = PalvioKernels::VoiceKernelFor(vectorType_);
    for (int i = 0; i < frames; ++i) {
        oscillators(kernelContext_, groups, playPointers_);
        voices(kernelContext_, groups, playPointers_, &left[i], &right[i]);
    }
}

PalvioTG::PcmSource PalvioTG::VcoPcmSource_(int vco) const noexcept {
    const synth::SynthMultiSound* sound = vco >= 0 && vco < kVcos ? vcoMultiSound_[vco] : nullptr;
    if (sound == nullptr || !sound->playable())
        return {};
    return {sound->pcm.data(), uint32_t(sound->pcm.size()), sound->zones.data(), sound->zoneCount};
}

float PalvioTG::VcoLevelScale_(int filterType) const noexcept {
    return filterType == kFilterSR4 || filterType == kFilterVQ40 ? 1.0f : 0.25f;
}

float PalvioTG::NoiseLevelScale_(int filterType) const noexcept {
    return VcoLevelScale_(filterType);
}

void PalvioTG::PrepareKernelContext_() noexcept {
    for (int k = 0; k < kVcos; ++k) {
        const PcmSource source = VcoPcmSource_(k);
        kernelContext_.pcm[k] = source.pcm;
        kernelContext_.pcmFrames[k] = source.pcm != nullptr ? source.frames : 0u;
        const int waveform = progParams_[kWaveformRow + 4 * k].intValue;
        if (waveform == kWaveformPCM && kernelContext_.waveform[k] != kWaveformPCM)
            CatchUpPcmSteps_(k);
        kernelContext_.waveform[k] = waveform;
        kernelContext_.semitone[k] = progParams_[kSemitoneRow + 4 * k].intValue;
    }
    kernelContext_.filterType = progParams_[101].intValue;
}

void PalvioTG::PostProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept {
    if (inputs == nullptr || outputs == nullptr || frames <= 0)
        return;
    // The global "Output Gain" steps (-12, -6, 0, +6 dB) scale the master level.
    output_.Process(inputs, outputs, frames, 4.0f * progParams_[96].value * globalParams_[14].value);
}

// Voice lists and note side.

// Voices.

void PalvioTG::ReleaseLane_(int voice) noexcept {
    SettleControl_(voice / kLanes);
    synth::lane_control::releaseLane(voiceGroups_[voice / kLanes], voice % kLanes);
}

void PalvioTG::CutLane_(int voice) noexcept {
    SettleControl_(voice / kLanes);
    synth::lane_control::cutLane(voiceGroups_[voice / kLanes], voice % kLanes);
}

void PalvioTG::SetVoice(VoiceList::Node* node, int start, int vcoMask) noexcept {
    if (node == nullptr)
        return;
    const VOICE_DATA& d = node->data;
    if (synth::lane_control::parkNote(voiceGroups_[d.voice / kLanes], d.voice % kLanes, d, start, vcoMask))
        return;
    StartLane_(d.voice, d.note, d.velocity, d.panSlot, d.detuneSlot, start, vcoMask);
}

void PalvioTG::SetVoice(int voice, int note, int velocity, int panSlot, float detuneSlot, int start,
                        int vcoMask) noexcept {
    if (voice < 0 || voice >= kVoices)
        return;
    StartLane_(voice, note, velocity, panSlot, detuneSlot, start, vcoMask);
}

void PalvioTG::StartLane_(int voice, int note, int velocity, int panSlot, float detuneSlot, int start,
                          int vcoMask) noexcept {
    VOICE_PARAM& group = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;

    SettleControl_(voice / kLanes);
    WakeGroup_(voice / kLanes);
    GateLaneOf_(group, voice, note, velocity, panSlot, detuneSlot);
    groupsInPlay_ |= 1u << (voice / kLanes);

    const float pitch = float(note) + TuningOffset(note);

    if (start == 0) {
        // Re-pitch: the glide goes on from the pitch reached; envelopes, MGs and PCM stay.
        for (int k = 0; k < kVcos; ++k) {
            if ((vcoMask & (1 << k)) == 0)
                continue;
            group.vcoOn[k][lane] = -1;
            group.pitchTarget[k][lane] = pitch;
        }
        UpdateVoice(voice, 1);
        return;
    }

    for (int k = 0; k < kVcos; ++k) {
        if ((vcoMask & (1 << k)) == 0)
            continue;
        group.vcoOn[k][lane] = -1;
        group.pitchTarget[k][lane] = pitch;
        group.glideFrom[k][lane] = float(glideOriginNote_);
        if (progParams_[kWaveformRow + 4 * k].intValue != kWaveformPCM)
            continue;
        const int key = std::clamp(
            note + progParams_[kTransposeRow].intValue + progParams_[kSemitoneRow + 4 * k].intValue, 0, 120);
        group.pcmKey[k][lane] = key;
        const PcmSource source = VcoPcmSource_(k);
        if (source.pcm == nullptr || source.zoneCount <= 0)
            continue;
        const int zone = std::max(0, multisound::SampleParameter::FindZone(
                                         std::span<const multisound::SampleParameter>(
                                             source.zones, size_t(source.zoneCount)),
                                         key));
        const multisound::SampleParameter& z = source.zones[zone];
        group.pcmZone[k][lane] = zone;
        group.pcmPosition[k][lane] = int64_t(z.start) * 8192;
        group.pcmLoopStart[k][lane] = z.loopStart;
        group.pcmEnd[k][lane] = z.end;
        group.pcmLevel[k][lane] = float(z.level) / 65535.0f;
    }

    // Every lane follows the MG phases of the oldest playing voice; key sync marks the lane.
    const bool isHead = FollowFirstVoiceMgs_(
        voiceGroups_.get(), group, voice, [&](int mg) { (mg == 1 ? group.mg1Sync : group.mg2Sync)[lane] = 1; },
        [](const VOICE_PARAM&, int) {});

    group.analogOffset[lane] = AnalogTableValue(analogCounter_);
    analogCounter_ = (analogCounter_ + 1) & 255;

    const int filterType = progParams_[101].intValue;
    const float cutoffStart = filterType == kFilterSR4    ? tables_->fVcfLpfTBL[0]
                              : filterType == kFilterVQ40 ? semitonePole_[0]
                                                          : kCutoffStart;
    const float driveStart = filterType == kFilterSR4    ? tables_->fVcfApfTBL[0]
                             : filterType == kFilterVQ40 ? secondCoefficient_[0]
                                                         : kFilterDriveStart;
    synth::lane_control::startRamp(group.cutoff, lane, cutoffStart);
    synth::lane_control::startRamp(group.filterDrive, lane, driveStart);
    synth::lane_control::clearLaneFilterAndEgs(group, lane);
    group.settledRamps = 0;
    group.vq40Companion[lane] = group.vq40Limit[lane] = 0.0f;
    group.controlCounter[lane] = sampleRate_;
    if (isHead)
        commonControlCounter_ = sampleRate_;

    UpdateVoice(voice, 1);
}

// Tuning.

// A 16-bit shift register shaped into small offsets, mostly 0 or -1, within -16..+15.
int PalvioTG::NextRandomTuning_() noexcept {
    const uint32_t s = randomTuningState_;
    int32_t v = int32_t((s >> 8) & 0x7F);
    if ((v & 0x40) != 0)
        v -= 128;
    const uint32_t feedback = (s ^ (s >> 2) ^ (s >> 11) ^ (s >> 15)) & 1u;
    const uint32_t next = ((s << 1) | feedback) & 0xFFFFu;
    randomTuningState_ = uint16_t(next);
    uint32_t w = (uint32_t(v) << 8) | (uint32_t(v) & 0xFFu);
    if ((next & 0x8000u) != 0)
        w = ((0x100u - w) & ~0xFFu) | (uint32_t(v) & 0xFFu);
    const uint32_t a = uint32_t(int32_t(int16_t(uint16_t(w & 0xFFFFu)))) >> 8;
    const int32_t b = int8_t(uint8_t(w & 0xFFu));
    const uint32_t product = a * uint32_t(b);
    return int8_t(uint8_t((product >> 8) & 0xFFu));
}

float PalvioTG::AnalogTableValue(int index) noexcept {
    return kAnalogTable[size_t(index & 255)];
}

// Modulation slots.

// Arpeggiator and chord memory.

// The arpeggiator's step changes voices: the samples before it render first.
void PalvioTG::Arpeggiator() noexcept {
    if (!arp_.SwitchOn())
        return;
    FlushRender_();
    SettleAllControl_();
    FamilyNoteHandler::Arpeggiator();
}

} // namespace velmar::sorvik::plugin::palvio

template class velmar::sorvik::plugin::synth::FamilyNoteHandler<
    velmar::sorvik::plugin::palvio::PalvioNoteParts>;
