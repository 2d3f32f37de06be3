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

constexpr float kFeedbackLimitTail[] = {1.161001f, 1.160638f, 1.15955f,  1.157736f, 1.155196f, 1.151931f,
                                        1.14794f,  1.143223f, 1.137781f, 1.131613f, 1.12472f,  1.1171f,
                                        1.108756f, 1.099685f, 1.089889f, 1.079368f, 1.068121f, 1.056148f,
                                        1.043449f, 1.030025f, 1.015875f, 1.001f};

constexpr int kWaveformRow = 1; // VCO k at kWaveformRow + 4 k
constexpr int kTriggerModeRow = 56;
constexpr int kArpSwitchRow = 62;
constexpr int kArpLatchRow = 63;
constexpr int kModeUnison = 1;
constexpr int kModePoly = 3;
constexpr int kModeChordMemory = 0;
constexpr int kModeOriginalPoly = 2;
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

HespaTG::HespaTG()
    : fVcfLpfTBL_(new float[kFilterSteps]()), fVcfApfTBL_(new float[kFilterSteps]()),
      voiceGroups_(new VOICE_PARAM[kVoiceGroups]) {
    // Hespa's common MGs start their noise registers here (the skeleton's start at 1).
    lfsr1_ = lfsr2_ = 28016;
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
    // Inputs are limited to 0..1 and every row takes its value at once (there is no PCM
    // waveform set: the PCM rows hold step 0). Every row starts from the normalised value 0,
    // as the instrument then sends its program.
    clampRowInput_ = true;
    rampRows_ = false;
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
    commonMgsReset_ = true;
    mg1ShUpdate_ = mg2ShUpdate_ = true;
    lfsr1_ = lfsr2_ = 28016;
}

void HespaTG::PlaceSyncedMgsOnClocks_() noexcept {
    const auto place = [](const synth::SynthTempoClock& clock) {
        return clock.restart ? -1.0f : float(2.0 * std::fmod(clock.phase, clock.period) / clock.period - 1.0);
    };
    if (ProgSwitch_(46))
        commonMg1Phase_ = place(clock1_);
    if (ProgSwitch_(52))
        commonMg2Phase_ = place(clock2_);
}

// MIDI.

void HespaTG::DecodeEvents(int frame) noexcept {
    while (const MIDI_EVENT* event = events_.PeekDue(frame)) {
        const MIDI_EVENT copy = *event;
        events_.Pop();
        ExecuteEvent_(copy);
    }
}

// Render.

void HespaTG::ModWheelChanged_() noexcept {
    // The wheel and the bender are the "Modulation Wheel" and "Pitch Bend" rows.
    progParams_[106].value = progParams_[106].target = float(modWheel_) / 127.0f;
}

void HespaTG::PitchBendChanged_() noexcept {
    // -8192..8192 (8191 counts as the top) onto the row's 0..1, the centre at 0.5.
    progParams_[105].value = progParams_[105].target =
        std::clamp(float(pitchBend_ + 8192) / 16384.0f, 0.0f, 1.0f);
}

void HespaTG::RestartVoiceMgs_() noexcept {
    for (int lane = 0; lane < kLanes; ++lane)
        voiceGroups_[0].mg1Phase[lane] = voiceGroups_[0].mg2Phase[lane] = -1.0f;
}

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

    const double periods[2] = {clock1_.period, clock2_.period};
    clock1_.SetPeriod(sampleRateFloat_, progParams_[47].value, progParams_[48].value);
    clock2_.SetPeriod(sampleRateFloat_, progParams_[53].value, progParams_[54].value);
    // After a reset or a new note value (a program or state landing) the synced common MGs
    // take their clocks' position before the first event, so a note at the first frame
    // starts its wobble where one struck a control tick later would.
    if (commonMgsReset_ || clock1_.period != periods[0] || clock2_.period != periods[1])
        PlaceSyncedMgsOnClocks_();
    commonMgsReset_ = false;

    RenderSamples_(outputs[0], outputs[1], frames);
    // Events stamped beyond the block are due now rather than never.
    DecodeEvents(INT_MAX);
}

// A sample's control pass only counts the clocks unless an event is due, the arpeggiator
// may step (it plays notes from the clocks and the common MGs) or a clock reaches the
// sample rate; the kernels read none of the counters. Such passes are left out and their
// counting is done in one step before the next full pass, the kernels are held back
// meanwhile and render the samples pending, group by group as before, just before a pass
// that may change a group, which then reads the kernels' state as the sample-by-sample
// loop left it. The counting is paid at the block's end too, so the counters between
// blocks are exact.
void HespaTG::RenderSamples_(float* left, float* right, int frames) noexcept {
    int start = 0; // the first sample pending
    int quiet = 0; // passes to come sure to only count
    int owed = 0;  // passes left out
    for (int i = 0; i < frames; ++i) {
        const bool counting = renderInRuns_ && quiet > 0 && !arp_.SwitchOn() && events_.PeekDue(i) == nullptr;
        if (!counting && i > start) {
            CountQuietPasses_(owed);
            owed = 0;
            RenderRun_(left + start, right + start, i - start);
            start = i;
        }
        if (!counting)
            HespaTG::DecodeEvents(i); // a direct call, once a sample
        if (glideOriginCountdown_ > 0 && --glideOriginCountdown_ == 0)
            glideOriginNote_ = currentNote_;
        TickClocks_();
        if (counting) {
            ++owed;
            --quiet;
        } else {
            UpdateVoice(-1, 0);
            quiet = QuietPasses_();
        }
    }
    CountQuietPasses_(owed);
    if (start < frames)
        RenderRun_(left + start, right + start, frames - start);
}

void HespaTG::RenderRun_(float* left, float* right, int frames) noexcept {
    int count = 0;
    for (int gi = NextGroupInPlay_(0); gi < voiceGroupsInUse_; gi = NextGroupInPlay_(gi + 1))
        playingGroups_[count++] = groupPointers_[gi];
    const VcoKernel oscillators = vcoKernels_[currentVcoKernel_];
    const VoiceKernel voices = voiceKernel_;
    // A run long enough to pay for copying each pair's fields side by side and back holds
    // the pairs through it; shorter ones step sample by sample (the same result).
    constexpr int kHeldRun = 4;
    if (frames >= kHeldRun) {
        if (const RunKernel run = HespaKernels::OnePassRunKernel(oscillators, voices)) {
            run(kernelContext_, count, playingGroups_, left, right, frames);
            return;
        }
    }
    if (const VoiceKernel onePass = HespaKernels::OnePassKernel(oscillators, voices)) {
        for (int i = 0; i < frames; ++i)
            onePass(kernelContext_, count, playingGroups_, &left[i], &right[i]);
        return;
    }
    for (int i = 0; i < frames; ++i) {
        oscillators(kernelContext_, count, playingGroups_);
        voices(kernelContext_, count, playingGroups_, &left[i], &right[i]);
    }
}

HespaTG::ControlClocks HespaTG::ControlClocks_() const noexcept {
    return {voiceGroupsInUse_ * kLanes, kModRate, kEgRate, kModRate};
}

namespace {

// Passes before the one that brings a counter stepping by `rate` to `limit`.
inline int passesBefore(int counter, int rate, int limit) noexcept {
    return counter >= limit ? 0 : (limit - counter + rate - 1) / rate - 1;
}

} // namespace

int HespaTG::QuietPasses_() const noexcept {
    const ControlClocks clocks = ControlClocks_();
    // The lane nearest its tick holds the largest counter. Every lane with its active bit
    // is looked at, finished or not: a lane the pass passes by only shortens the runs.
    int highestMod = INT_MIN;
    int highestEg = INT_MIN;
    for (int gi = NextGroupInPlay_(0); gi < kVoiceGroups; gi = NextGroupInPlay_(gi + 1)) {
        const VOICE_PARAM& g = voiceGroups_[gi];
        for (int lane = 0; lane < kLanes; ++lane) {
            if ((g.activeMask & (1u << lane)) == 0)
                continue;
            highestMod = std::max(highestMod, g.modCounter[lane]);
            highestEg = std::max(highestEg, g.egCounter[lane]);
        }
    }
    int quiet = passesBefore(commonControlCounter_, clocks.commonRate, sampleRate_);
    if (highestEg != INT_MIN) {
        quiet = std::min(quiet, passesBefore(highestEg, clocks.egRate, sampleRate_));
        if (clocks.modRate > 0)
            quiet = std::min(quiet, passesBefore(highestMod, clocks.modRate, sampleRate_));
    }
    return quiet;
}

void HespaTG::CountQuietPasses_(int passes) noexcept {
    if (passes <= 0)
        return;
    const ControlClocks clocks = ControlClocks_();
    const int voices = std::min(clocks.voices, int(kVoices));
    for (int gi = NextGroupInPlay_(0); gi * kLanes < voices; gi = NextGroupInPlay_(gi + 1)) {
        VOICE_PARAM& g = voiceGroups_[gi];
        for (int lane = 0; lane < kLanes && gi * kLanes + lane < voices; ++lane) {
            if ((g.activeMask & (1u << lane)) == 0 || g.ampEgState[lane] == kEgFinished)
                continue;
            g.modCounter[lane] += passes * clocks.modRate;
            g.egCounter[lane] += passes * clocks.egRate;
        }
    }
    commonControlCounter_ += passes * clocks.commonRate;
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

// Voices.

void HespaTG::ReleaseLane_(int voice) noexcept {
    synth::lane_control::releaseLane(voiceGroups_[voice / kLanes], voice % kLanes);
}

void HespaTG::CutLane_(int voice) noexcept {
    synth::lane_control::cutLane(voiceGroups_[voice / kLanes], voice % kLanes);
}

void HespaTG::SetVoice(VoiceList::Node* node, int start, int vcoMask) noexcept {
    if (node == nullptr)
        return;
    const VOICE_DATA& d = node->data;
    if (synth::lane_control::parkNote(voiceGroups_[d.voice / kLanes], d.voice % kLanes, d, start, vcoMask))
        return;
    groupsInPlay_ |= 1u << (d.voice / kLanes);
    StartLane_(d.voice, d.note, d.velocity, d.panSlot, d.detuneSlot, start, vcoMask);
}

void HespaTG::SetVoice(int voice, int note, int velocity, int panSlot, float detuneSlot, int start,
                       int vcoMask) noexcept {
    if (voice < 0 || voice >= kVoices)
        return;
    groupsInPlay_ |= 1u << (voice / kLanes);
    StartLane_(voice, note, velocity, panSlot, detuneSlot, start, vcoMask);
}

// The lane's note, velocity, unison place and key sources; the note's first steps.
void HespaTG::GateLane_(int voice, int& note, int& velocity, int unisonSide, float unisonOffset) noexcept {
    GateLaneOf_(voiceGroups_[voice / kLanes], voice, note, velocity, unisonSide, unisonOffset);
}

// Filter states cleared and the coefficients preset for the filter type; envelopes from 0.
void HespaTG::ResetLaneFilter_(VOICE_PARAM& group, int lane) noexcept {
    const int filterType = progParams_[kFilterTypeRow].intValue;
    const float cutoffStart = filterType == kSR4    ? fVcfLpfTBL_[0]
                              : filterType == kVQ40 ? vq40Pole_[0]
                                                    : kCutoffStart;
    const float allpassStart = filterType == kVQ40 ? vq40Feedback_[0] : fVcfApfTBL_[0];
    synth::lane_control::startRamp(group.cutoff, lane, cutoffStart);
    synth::lane_control::startRamp(group.allpass, lane, allpassStart);
    synth::lane_control::clearLaneFilterAndEgs(group, lane);
    group.sr4Allpass[lane] = 0.0f;
}

void HespaTG::StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                         int vcoMask) noexcept {
    VOICE_PARAM& group = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;
    GateLane_(voice, note, velocity, unisonSide, unisonOffset);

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
    const bool isHead = FollowFirstVoiceMgs_(voiceGroups_.get(), group, voice, [](int) {}, [](const VOICE_PARAM&, int) {});

    ResetLaneFilter_(group, lane);
    // Both clocks of the voice tick at its first update.
    group.modCounter[lane] = group.egCounter[lane] = sampleRate_;
    if (isHead)
        commonControlCounter_ = sampleRate_;

    UpdateMG1(voice);
    UpdateMG2(voice);
    UpdateVoice(voice, 1);
}

// Tuning.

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

// Modulation slots.

// Arpeggiator and chord memory.

} // namespace velmar::sorvik::plugin::hespa
