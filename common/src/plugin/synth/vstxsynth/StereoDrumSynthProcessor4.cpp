/*
 * Runs four drum voices as one group whose state lives in a shared column block. KeyOn only marks
 * a start; ProcessorAOSOA::Process picks it up at the beginning of a frame through
 * PrepareVoiceParams, which loads the lane's values into the units. UpdateVoiceParams later takes
 * up changed values. ProcessFrame sends the sample through punch, envelope, low boost, amp, pan,
 * peak meter and release into four bus sums. EndOfVoice has to follow it, since it starts the
 * release of a finished voice and later returns its state to 0.
 */
#include "plugin/synth/vstxsynth/StereoDrumSynthProcessor4.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"
#include "plugin/synth/vstxsynth/LaneManager.h"
#include "plugin/synth/vstxsynth/Q53710DrumParameterInfo.h"
#include "plugin/synth/vstxsynth/Q53710DrumSorvikDomainData.h"

#include "plugin/ProcessorFeatures.h"
#include "synth/Lane4.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::sorvik::plugin::cadrix::StereoDrumSynth {

namespace {
// Lane parameter indices the voice reads.
enum LaneValue {
    // The numbers index the array returned by laneValues_. Indices 1 and 11 are not used here, so
    // the values are written out instead of counted up.
    kWave = 0,
    kEGMode = 2,
    kReverse = 3,
    // Pitch counts semitones and PitchFine cents. StepFor adds them as Pitch * 100 + PitchFine,
    // and a sum of 2500 (25 and 0, or 24 and 100) is the sample's own pitch.
    kPitch = 4,
    kPitchFine = 5,
    kPunch = 6,
    kEGTime = 7,
    kLevel = 8,
    kPan = 9,
    kLowBoost = 10,
    kMute = 12,
    kFxSend = 13,
};
} // namespace

// domainData may be null; pool_ is then null as well and ProcessorAOSOA::Process returns before it
// touches a voice.
Processor4::Processor4(LaneManager* laneManager, Q53710DrumSorvikDomainData* domainData, float rate,
                       VoiceParameterSOA* block) noexcept
    : laneManager_(laneManager), domainData_(domainData), pool_(domainData ? &domainData->pool() : nullptr),
      rate_(rate), block_(block), lowBoost_(block, domainData, rate), envelope_(block, domainData, rate),
      amp_(block, domainData), pan_(block, domainData), player_(block, domainData, 44100.0f),
      releaser_(block, domainData), sender_(block, domainData) {}

// Registering and updating both go through this list, so they visit the units in the same order.
// The sample player is not in it.
template <class F> void Processor4::forEachPooledUnit_(F&& f) noexcept {
    // The order of registration: every voice's slots are numbered in it.
    f(lowBoost_);
    f(amp_);
    f(pan_);
    f(envelope_);
    f(releaser_);
    f(sender_);
}

void Processor4::registerModulePools(int e) noexcept {
    forEachPooledUnit_([&](auto& unit) { unit.registerModulePools(domainData_, e); });
}

void Processor4::updateModulePools(int e) noexcept {
    forEachPooledUnit_([&](auto& unit) { unit.updateModulePools(domainData_, e); });
}

// Null means that entry e has no lane to read; KeyOn, PrepareVoiceParams and UpdateVoiceParams
// each test for it and leave the voice as it is.
const int32_t* Processor4::laneValues_(int e) const noexcept {
    Q53710DrumParameterInfo* info = block_->partInfo[e];
    return info ? info->getParametersRef(false) : nullptr;
}

// Used here only to notice a change against the stored pitchCents, so the constant -100 cancels
// out; the playing step comes from StepFor.
int32_t Processor4::pitchCents_(const int32_t* values) const noexcept {
    return values[kPitch] * 100 + values[kPitchFine] - 100;
}

// Binds the entry to a lane without touching the sound: the sample pointer and length change only
// when SetPCMAddressInfo reads pcmPartId at the next start. Without a lane manager partInfo is
// null, and KeyOn then ignores the entry.
void Processor4::setPartId(int e, int lane) noexcept {
    block_->partId[e] = lane;
    block_->pcmPartId[e] = lane;
    block_->partInfo[e] = laneManager_ ? laneManager_->getPartInfoByPartID(lane) : nullptr;
}

void Processor4::KeyOn(int e, int velocity) noexcept {
    if (velocity <= 0 || laneValues_(e) == nullptr)
        return;
    // The start itself waits for the render loop, so a second KeyOn before that frame simply
    // replaces the velocity.
    block_->pendingVelocity[e] = velocity;
    block_->pendingStart[e] = 1;
    // State 1 is a sounding voice. Its release gain is set to 32767 with a target of 0, and state
    // 2 keeps UpdateVoiceParams away from it until PrepareVoiceParams sets state 1 again.
    if (block_->state[e] == 1) {
        pool_->setValue(block_->releaseSlot[e], 32767);
        pool_->setRetention(block_->releaseSlot[e], TennockReleaser::Processor4::kRestartRetention);
        pool_->setTarget(block_->releaseSlot[e], 0);
        block_->releaseFlag[e] = 1;
        block_->playing[e] = 0;
        block_->state[e] = 2;
    }
}

void Processor4::KeyOff(int e) noexcept {
    envelope_.KeyOff(e);
}

void Processor4::PrepareVoiceParams(int e, int velocity) noexcept {
    const int32_t* v = laneValues_(e);
    if (v == nullptr)
        return;
    VoiceParameterSOA& b = *block_;
    b.pitchRecompute[e] = 1;
    // This has to come first: StepFor reads the pcmRate it stores, ApplyStep reads pcmReverse, and
    // the envelope start below takes pcmLength and pcmRate.
    player_.SetPCMAddressInfo(e, v[kWave], v[kReverse] != 0);
    b.fxSendCopy[e] = v[kFxSend];
    sender_.Route(e, v[kFxSend]);
    b.pitchCents[e] = pitchCents_(v);
    b.cachedStep[e] = player_.StepFor(e, v[kPitch], v[kPitchFine]);
    player_.ApplyStep(e);
    b.pitchRecompute[e] = 0;
    lowBoost_.Start(e, v[kLowBoost]);
    // A punch of 100 gives 25599, which the first frame decays to 25542; the sample is then raised
    // by 25542 / 4096 of itself. A punch of 0 gives -1, which the chain lifts to its floor of 16.
    b.punchBoost[e] = v[kPunch] * 256 - 1;
    envelope_.Start(e, v[kEGTime], b.pcmLength[e], b.pcmRate[e], v[kEGMode] != 0);
    amp_.Start(e, v[kLevel], velocity, v[kMute] == 1 ? 1 : 0);
    pan_.Start(e, v[kPan]);
    // Any nonzero value lets the peak meter keep maxima.
    b.peakHold[e] = -1;
    b.playing[e] = 1;
    b.state[e] = 1;
    b.refreshEnable[e] = 1;
    b.releaseFlag[e] = 0;
}

// Wave, reverse, envelope mode, punch and mute are not looked at here, so a change to one of them
// waits for the next start.
void Processor4::UpdateVoiceParams(int e) noexcept {
    VoiceParameterSOA& b = *block_;
    const int32_t* v = laneValues_(e);
    if (b.refreshEnable[e] == 0 || v == nullptr || b.state[e] == 2)
        return;
    const int32_t cents = pitchCents_(v);
    // StepFor needs logarithms and a power, so it runs only when the pitch has changed; otherwise
    // cachedStep is used again.
    if (cents != b.pitchCents[e]) {
        b.pitchCents[e] = cents;
        b.pitchRecompute[e] = 1;
    }
    if (v[kFxSend] != b.fxSendCopy[e]) {
        b.fxSendCopy[e] = v[kFxSend];
        sender_.Route(e, v[kFxSend]);
    }
    lowBoost_.Refresh(e, v[kLowBoost]);
    amp_.Refresh(e, v[kLevel]);
    envelope_.Refresh(e, v[kEGTime]);
    pan_.Refresh(e, v[kPan]);
    if (b.pitchRecompute[e] != 0) {
        b.cachedStep[e] = player_.StepFor(e, v[kPitch], v[kPitchFine]);
        b.pitchRecompute[e] = 0;
    }
    // A parked player keeps standing: its remaining length is 0.
    player_.ApplyStep(e);
}

// Leaves the lane binding, the pool slots, playing and state alone, so the entry can be started
// again without registering anew. With pcmRemaining at 0 the player does not move.
void Processor4::ResetColumns(int e) noexcept {
    VoiceParameterSOA& b = *block_;
    b.pcmStep[e] = 0;
    b.pcmSignedStep[e] = 0;
    b.pcmPosition[e] = 0;
    b.pcmRemaining[e] = 0;
    b.boostValue[e] = 0;
    b.boostStateL[e] = 0;
    b.boostStateR[e] = 0;
    b.punchBoost[e] = 0;
    b.ampGain[e] = 0;
    b.peakHold[e] = 0;
    b.peakReset[e] = 0;
    b.peakL[e] = 0;
    b.peakR[e] = 0;
    b.releaseGain[e] = 0;
    b.releaseFlag[e] = 0;
    b.panValue[e] = 64;
}

void Processor4::ProcessFrame(int32_t (&sums)[4]) noexcept {
    int32_t x[2][4];
    player_.Process(x);
    if (vector_)
        chainVector_(x, sums);
    else
        chainScalar_(x, sums);
}

void Processor4::chainScalar_(int32_t (&x)[2][4], int32_t (&sums)[4]) noexcept {
    VoiceParameterSOA& b = *block_;
    for (int e = 0; e < 4; ++e) {
        // The floor of 16 means the punch never fades out fully: it keeps adding 16 / 4096 of the
        // sample, so 1000 becomes 1003.
        const int32_t a = std::max(MulShift(b.punchBoost[e], b.punchDecay[e], 15), 16);
        b.punchBoost[e] = a;
        x[0][e] = Clamp16(x[0][e] + MulShift(a, x[0][e], 12));
        x[1][e] = Clamp16(x[1][e] + MulShift(a, x[1][e], 12));
    }
    envelope_.Process(x);
    lowBoost_.Process(x);
    amp_.Process(x);
    pan_.Process(x);
    for (int e = 0; e < 4; ++e) {
        const int32_t ml = std::abs(x[0][e]);
        const int32_t mr = std::abs(x[1][e]);
        // A pending reset takes the current magnitude even if it is smaller: with a peak of 9000
        // and a sample of 200 the peak becomes 200. The meter sits after pan and before release.
        if ((ml > b.peakL[e] && b.peakHold[e] != 0) || b.peakReset[e] != 0)
            b.peakL[e] = ml;
        if ((mr > b.peakR[e] && b.peakHold[e] != 0) || b.peakReset[e] != 0)
            b.peakR[e] = mr;
        b.peakReset[e] = 0;
    }
    releaser_.Process(x);
    sender_.Process(x, sums);
}

bool Processor4::HasVectorKernel() noexcept {
    // Determined once, on the first call; the default of vector_ and setVectorKernel both rely on
    // it.
    static const bool available = [] {
        const int type = velmar::ostin::core::math::vector_type();
        return type >= 2 && type <= 4;
    }();
    return available;
}

namespace {
using namespace velmar::sorvik::plugin::synth::lane4;

// The range is symmetric, so the peak meter can negate a clamped sample without overflow.
I4 Clamp16(I4 x) noexcept {
    const I4 lo = Splat(-kDrumFullScale);
    const I4 hi = Splat(kDrumFullScale);
    return Select(x < lo, lo, Select(x > hi, hi, x));
}
int32_t LaneSum(I4 v) noexcept {
    return (v[0] + v[1]) + (v[2] + v[3]);
}
} // namespace

// The chain of the scalar units, four voices per operation. Every product fits 32 bits:
// samples are clamped to 16 bits and no gain or coefficient exceeds 46,213.
void Processor4::chainVector_(const int32_t (&x)[2][4], int32_t (&sums)[4]) noexcept {
    VoiceParameterSOA& b = *block_;
    I4 l = Load(x[0]);
    I4 r = Load(x[1]);

    I4 a = (Load(b.punchBoost) * Load(b.punchDecay)) >> 15;
    a = Select(a < Splat(16), Splat(16), a);
    Store(b.punchBoost, a);
    l = Clamp16(l + ((a * l) >> 12));
    r = Clamp16(r + ((a * r) >> 12));

    const I4 eg = Load(b.egGain);
    l = Clamp16((l * eg) >> 15);
    r = Clamp16((r * eg) >> 15);

    const I4 c = Load(b.boostCoef);
    // One-pole low-pass: the clamped output of the last frame feeds back by c, while the input
    // share shrinks by c * K. With c at 0 the input passes almost unchanged (1000 becomes 999).
    const I4 in = Splat(32767) - ((c * Splat(lowBoost_.K())) >> 15);
    l = Clamp16(((in * l) >> 15) + ((c * Load(b.boostStateL)) >> 15));
    r = Clamp16(((in * r) >> 15) + ((c * Load(b.boostStateR)) >> 15));
    Store(b.boostStateL, l);
    Store(b.boostStateR, r);

    const I4 gain = Load(b.ampGain);
    // The shift by 13 makes 8192 unity gain, so a gain of 16384 doubles the sample.
    l = Clamp16((l * gain) >> 13);
    r = Clamp16((r * gain) >> 13);

    const I4 p = Load(b.panCoef);
    // The two sides share 32767: a coefficient of 16384 gives each about half.
    l = Clamp16((l * (Splat(32767) - p)) >> 15);
    r = Clamp16((r * p) >> 15);

    const M4 hold = Load(b.peakHold) != 0;
    const M4 reset = Load(b.peakReset) != 0;
    const I4 ml = Select(l < 0, -l, l);
    const I4 mr = Select(r < 0, -r, r);
    const I4 pl = Load(b.peakL);
    const I4 pr = Load(b.peakR);
    Store(b.peakL, Select(((ml > pl) & hold) | reset, ml, pl));
    Store(b.peakR, Select(((mr > pr) & hold) | reset, mr, pr));
    Store(b.peakReset, Splat(0));

    const M4 releasing = Load(b.releaseFlag) != 0;
    const I4 g = Load(b.releaseGain);
    // Squaring makes the fade fall faster than the glide: a gain of 16384 gives 8192, a quarter of
    // full level.
    const I4 g2 = (g * g) >> 15;
    l = Select(releasing, Clamp16((l * g2) >> 15), l);
    r = Select(releasing, Clamp16((r * g2) >> 15), r);

    const I4 dry = Load(b.ifxDry);
    const I4 send = Load(b.ifxSend);
    sums[0] += LaneSum((l * dry) >> 15);
    sums[1] += LaneSum((r * dry) >> 15);
    sums[2] += LaneSum((l * send) >> 15);
    sums[3] += LaneSum((r * send) >> 15);

    // The envelope gain was applied by hand above, so the envelope is advanced separately, after
    // this frame has used its gain.
    envelope_.Step();
}

void Processor4::EndOfVoice(int e) noexcept {
    VoiceParameterSOA& b = *block_;
    if (b.playing[e] != 0) {
        // The releaser also follows an envelope that has finished, so that the voice is freed.
        if (b.egFinished[e] != 0 || b.pcmRemaining[e] <= 0) {
            b.playing[e] = 0;
            releaser_.Release(e);
        }
    } else if (b.releaseGain[e] <= 180 && b.state[e] != 0) {
        b.state[e] = 0;
    }
}

// A voice that is no longer playing is skipped, so a release already under way is not started
// again.
void Processor4::FadeOut(int e) noexcept {
    if (block_->playing[e] == 0)
        return;
    block_->playing[e] = 0;
    releaser_.Release(e);
}

void Processor4::CutSample(int e) noexcept {
    VoiceParameterSOA& b = *block_;
    // The silent sample holds only two frames, so the position must go to 0 together with the
    // pointer. Length 0 also makes laneSampleChanging pass over this entry from now on.
    b.pcmSample[e] = VoiceParameterSOA::dummySample_;
    b.pcmLength[e] = 0;
    b.pcmRemaining[e] = 0;
    b.pcmPosition[e] = 0;
    b.pcmStep[e] = 0;
    b.pcmSignedStep[e] = 0;
    FadeOut(e);
}

} // namespace velmar::sorvik::plugin::cadrix::StereoDrumSynth
