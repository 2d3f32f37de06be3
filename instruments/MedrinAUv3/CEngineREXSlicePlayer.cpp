/*
 * Plays loop slices as voices, rendering blocks of 64 frames into two rows. TriggerVoice picks a
 * slot, moves the sound it still holds into a spare slot to fade out, and starts the new slice
 * there. Render advances the LFO and bend on each block, refreshes the slow parameters of the
 * voices in rotation, then reads, interpolates, filters and mixes each voice that is not idle.
 * Allocation stamps give the voices their age, which decides which is taken over or released
 * first. A voice keeps pointers into the loop record, its sample and the settings table, so these
 * must outlive it.
 */
#include "CEngineREXSlicePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Floor for envelope levels and a small offset in the filters, which keeps their feedback from
// decaying into slow denormal numbers.
constexpr float kTiny = 0.000001f;
constexpr float kInv127 = 0.007874016f;
constexpr float kInv2p31 = 4.656613e-10f;
// A slice's data fades out over its last 192 frames (4.4 ms at 44.1 kHz), reaching silence
// two blocks before the data ends, so a slice cut from the middle of a loop stops without a
// step (the reader's look-ahead ends the data a few values early).
constexpr double kEndFadeFrames = 192.0, kEndFadeLead = 136.0;

// Truncates before clamping: 1.2 x 127 = 152.4 becomes 127, and a negative sum becomes 0.
int clamp7(float x) noexcept {
    return std::clamp(int(x), 0, 127);
}

void resetFilterState(CEngineREXSlicePlayerVoice& v) noexcept {
    for (int i = 0; i < 4; ++i)
        v.filterStateLeft[i] = v.filterStateRight[i] = kTiny;
}

// One channel of four values through the chosen filter type.
template <int Mode> inline void filterFour(float* x, float* s, float a, float b, float g) noexcept {
    // The meaning of s depends on the mode, so state left by one filter type is wrong for another
    // and is reset when the mode changes. In each branch the older value is shifted before the
    // newer one is overwritten.
    for (int i = 0; i < 4; ++i) {
        const float in = x[i];
        float y;
        if constexpr (Mode == kFilterLPF12) {
            y = g * (in + kTiny) + a * s[0] - b * s[1];
            s[1] = s[0];
            s[0] = y;
        } else if constexpr (Mode == kFilterLPF24) {
            // Two identical two-pole sections in series; s[0] and s[1] belong to the first, s[2]
            // and s[3] to the second.
            const float u = g * (in + kTiny) + a * s[0] - b * s[1];
            s[1] = s[0];
            s[0] = u;
            y = g * u + a * s[2] - b * s[3];
            s[3] = s[2];
            s[2] = y;
        } else if constexpr (Mode == kFilterBPF12) {
            // The resonator is fed the difference between this input and the last one, kept in
            // s[2], so a constant input is blocked.
            y = g * ((in - s[2]) + kTiny) + a * s[0] - b * s[1];
            s[2] = in;
            s[1] = s[0];
            s[0] = y;
        } else if constexpr (Mode == kFilterHPF12) {
            // Takes the difference of the input twice before the resonator, with the last input in
            // s[2] and the last difference in s[3]. The gain g is not used in this mode.
            const float d = in - s[2];
            y = (d - s[3]) + kTiny + a * s[0] - b * s[1];
            s[2] = in;
            s[3] = d;
            s[1] = s[0];
            s[0] = y;
        } else if constexpr (Mode == kFilterNotch) {
            const float xp = in + kTiny;
            // z is an all-pass of the input, built from the same a and b. Adding it to the input
            // cancels the frequency where its phase is turned by half a cycle, which makes the
            // notch.
            const float z = b * xp - a * s[2] + s[3] + a * s[0] - b * s[1];
            y = xp + z;
            s[1] = s[0];
            s[0] = z;
            s[3] = s[2];
            s[2] = xp;
        } else {
            y = in;
        }
        x[i] = y;
    }
}

} // namespace

// Starting lastFilterMode_ at the current mode keeps the first 512-frame update from seeing a
// change.
CEngineREXSlicePlayer::CEngineREXSlicePlayer(int channels, VEngineDSPTables& tables, RexRandomState& random)
    : CEngineGlobalParameters(channels), tables_(tables), random_(random), lastFilterMode_(FilterMode) {}

// Returns a slot in every case and gives it a new stamp, so call it only once the trigger is
// certain to go ahead.
CEngineREXSlicePlayerVoice* CEngineREXSlicePlayer::AllocateVoice() noexcept {
    const int n = voiceCount_;
    CEngineREXSlicePlayerVoice* chosen = nullptr;
    if (n == 0) {
        chosen = &voices_[0];
    } else {
        for (int i = 0; i < n && !chosen; ++i)
            if (voices_[size_t(i)].IsIdle() &&
                voices_[size_t(i)].keyState != CEngineREXSlicePlayerVoice::kHeld)
                chosen = &voices_[size_t(i)];
        // The oldest voice no key holds; strictly smaller stamps win, ties keep the lower index.
        for (int j = 0; j < n && !chosen; ++j)
            if (voices_[size_t(j)].keyState != CEngineREXSlicePlayerVoice::kHeld)
                chosen = &voices_[size_t(j)];
        // Runs on the result of either pass above, so the final pick is the unheld voice with the
        // smallest stamp, whether idle or still sounding.
        if (chosen)
            for (int j = 0; j < n; ++j) {
                CEngineREXSlicePlayerVoice& v = voices_[size_t(j)];
                if (v.keyState != CEngineREXSlicePlayerVoice::kHeld &&
                    v.allocationStamp < chosen->allocationStamp)
                    chosen = &v;
            }
        // With every voice held, the one started first gives way.
        if (!chosen) {
            chosen = &voices_[0];
            for (int j = 1; j < n; ++j)
                if (voices_[size_t(j)].allocationStamp < chosen->allocationStamp)
                    chosen = &voices_[size_t(j)];
        }
    }
    chosen->allocationStamp = allocationCounter_++;
    return chosen;
}

CEngineREXSlicePlayerVoice* CEngineREXSlicePlayer::TriggerVoice(int channel, const CDLLREXLoopInfo* loop,
                                                                const SliceSettingsTable& settings,
                                                                int sliceIndex, unsigned char velocity,
                                                                int delay) noexcept {
    // Checked before a voice is allocated, so a trigger that cannot play takes no sounding voice
    // away.
    if (!loop || !loop->GetSample() || !loop->GetSample()->isReady() || !loop->FindSliceAtIndex(sliceIndex))
        return nullptr;
    CEngineREXSlicePlayerVoice* voice = AllocateVoice();
    voice->velocity = float(velocity) * kInv127;
    voice->channel = channel;
    // VoiceOn sets 255 as well, so TagVoice has to be called after the trigger returns.
    voice->tag = 255;
    VoiceOn(*voice, loop, settings, sliceIndex, delay);
    return voice;
}

void CEngineREXSlicePlayer::TagVoice(CEngineREXSlicePlayerVoice* voice, unsigned char tag) noexcept {
    if (voice)
        voice->tag = tag;
}

void CEngineREXSlicePlayer::VoiceOn(CEngineREXSlicePlayerVoice& v, const CDLLREXLoopInfo* loop,
                                    const SliceSettingsTable& settings, int sliceIndex, int delay) noexcept {
    active_ = true;
    // With polyphony 0 the rainy-day copy is this voice itself; keep what the trigger set.
    const int channel = v.channel;
    const float velocity = v.velocity;
    // Has to run before the fields below are overwritten, because it copies the sound this slot is
    // still playing.
    MakeVoiceRainyDayVoice(v);
    v.channel = channel;
    v.velocity = velocity;
    v.tag = 255;
    v.keyState = CEngineREXSlicePlayerVoice::kHeld;
    v.rainyDay = false;

    const RexorvoPCMSample* sample = loop->GetSample();
    // Points at the live atomic word, so edits to level, pan or transpose reach a playing voice at
    // its next slow update. The reverse flag is read just once, below.
    v.slice = &settings[size_t(sliceIndex)];
    v.record = loop;
    v.sampleData = sample->data();
    v.stereo = sample->channelCount() == 2;
    v.floatFormat = sample->isFloat();
    v.fraction = 0;
    // Scales the pitch table to the sample's own rate: for equal pitch a 48 kHz sample is stepped
    // 48/44.1 times as fast as a 44.1 kHz one.
    v.rateFactor = float(double(sample->sampleRate()) / 535809.1577356271);
    v.startDelay = delay + 2;

    // Read positions count single values, not frames: frame 1000 of a stereo sample is position
    // 2000.
    const int C = v.stereo ? 2 : 1;
    const int start = loop->GetSliceFrameStart(sliceIndex) * C;
    const int end = loop->GetSliceFrameEnd(sliceIndex) * C;
    const bool reverse = CDLLSliceSettings::unpack(v.slice->load(std::memory_order_relaxed)).reverse != 0;
    if (!reverse) {
        v.readPosition = start;
        v.stopPosition = end;
        v.phase = kLoopPhaseForward;
    } else {
        // Reverse swaps the two ends, so the stop position lies below the read position; the fade
        // in RenderVoiceSamples depends on that.
        v.readPosition = end;
        v.stopPosition = start;
        v.phase = kLoopPhaseBackward;
    }
    v.filter.state = CEngineREXEnvelope::kAttack;
    v.filter.level = kTiny;
    v.amp.state = CEngineREXEnvelope::kAttack;
    v.amp.level = kTiny;
    // Cleared before RenderVoiceFS512 runs, which would otherwise force the new note straight into
    // release. The rainyDay flag above is cleared early for a similar reason: it would pin the
    // release to table entry 0.
    v.amp.quickFade = false;
    resetFilterState(v);
    RenderVoiceFS512(v);
    // The gains start from the first envelope step and the smoothed cutoff from its target, so the
    // voice does not glide in from the values of the slot's previous sound.
    const float e = v.amp.Step();
    v.currentGainLeft = e * v.targetGainLeft;
    v.currentGainRight = e * v.targetGainRight;
    v.smoothedCutoff = v.cutoffTarget;
    if (LFODestination == kLFODestFilter)
        v.smoothedCutoff += lfoValue_ * LFOLevel * 511.5f;
}

// Copies a voice that is about to be reused into the slot just past the polyphony, where it fades
// with the fastest table entries while the new note takes the original slot. A tail still fading
// in that slot is overwritten. If the polyphony fills all slots there is no spare, and nothing is
// copied.
void CEngineREXSlicePlayer::MakeVoiceRainyDayVoice(CEngineREXSlicePlayerVoice& source) noexcept {
    if (voiceCount_ >= slotCount_)
        return;
    CEngineREXSlicePlayerVoice& copy = voices_[voiceCount_];
    if (&copy != &source)
        copy = source;
    copy.VoiceOff();
    // Makes later slow updates keep release entry 0 instead of the release parameter.
    copy.rainyDay = true;
    copy.amp.attackIncrement = tables_.attack[0];
    copy.amp.decayCoefficient = tables_.decay[0];
    copy.amp.sustainTerm = (1.0f - tables_.decay[0]) * tables_.levelCurve[0];
    // A voice already in its quick fade keeps fading from its present level; an idle one is left
    // as it is.
    if (copy.amp.quickFade) {
        if (copy.amp.state == CEngineREXEnvelope::kIdle)
            return;
        copy.amp.level = std::max(copy.amp.level, kTiny);
        copy.amp.state = CEngineREXEnvelope::kRelease;
    }
    copy.amp.releaseCoefficient = tables_.decay[0];
}

// With the pedal down only the key state changes, so the envelope runs on until
// ReleaseSustainedVoices.
void CEngineREXSlicePlayer::releaseOrSustain_(CEngineREXSlicePlayerVoice& v, bool sustain) noexcept {
    if (sustain)
        v.keyState = CEngineREXSlicePlayerVoice::kSustained;
    else
        v.VoiceOff();
}

void CEngineREXSlicePlayer::ReleaseAllVoices(bool sustain) noexcept {
    for (int i = 0; i < voiceCount_; ++i)
        if (voices_[size_t(i)].sampleData)
            releaseOrSustain_(voices_[size_t(i)], sustain);
}

void CEngineREXSlicePlayer::ReleaseSustainedVoices() noexcept {
    for (int i = 0; i < voiceCount_; ++i) {
        CEngineREXSlicePlayerVoice& v = voices_[size_t(i)];
        if (v.keyState == CEngineREXSlicePlayerVoice::kSustained && v.sampleData)
            v.VoiceOff();
    }
}

// Ends at most one voice per call, the matching one with the smallest stamp, so two notes sharing
// a tag need two calls. Voices already released do not count as matches.
void CEngineREXSlicePlayer::ReleaseOldestVoiceWithTag(unsigned char tag, bool sustain) noexcept {
    // The matching voices gathered in a fixed array, then the oldest chosen.
    int matches[kVoices];
    int count = 0;
    for (int i = 0; i < voiceCount_ && i < kVoices; ++i) {
        const CEngineREXSlicePlayerVoice& v = voices_[size_t(i)];
        if (v.tag == tag && v.keyState != CEngineREXSlicePlayerVoice::kReleased)
            matches[count++] = i;
    }
    if (count == 0)
        return;
    int oldest = matches[0];
    for (int k = 1; k < count; ++k)
        if (voices_[size_t(matches[k])].allocationStamp < voices_[size_t(oldest)].allocationStamp)
            oldest = matches[k];
    if (voices_[size_t(oldest)].sampleData)
        releaseOrSustain_(voices_[size_t(oldest)], sustain);
}

void CEngineREXSlicePlayer::ReleaseAllVoicesOnChannel(int channel, bool sustain) noexcept {
    for (int i = 0; i < voiceCount_; ++i) {
        CEngineREXSlicePlayerVoice& v = voices_[size_t(i)];
        if (v.channel == channel && v.sampleData)
            releaseOrSustain_(v, sustain);
    }
}

// Covers the whole array, unlike the release methods, which stop at voiceCount_ and leave the
// spare slot alone.
void CEngineREXSlicePlayer::StopAllVoices() noexcept {
    for (CEngineREXSlicePlayerVoice& v : voices_)
        v.Reset();
}

void CEngineREXSlicePlayer::ReleaseVoicesExceedingPolyphony(unsigned short count) noexcept {
    // Fewer voices started than the count: none exceeds it (and the threshold must not wrap).
    if (count >= voiceCount_ || allocationCounter_ <= count)
        return;
    // With 20 voices started so far and a count of 4 the threshold is 16: stamps 16 to 19 play on
    // and older voices are released.
    const uint32_t threshold = allocationCounter_ - count;
    for (int i = 0; i < voiceCount_; ++i) {
        CEngineREXSlicePlayerVoice& v = voices_[size_t(i)];
        if (v.sampleData && v.allocationStamp < threshold)
            v.VoiceOff();
    }
}

// Moves the LFO from outside while it is synced; unsynced, RenderGlobalFS64 advances the phase
// itself.
void CEngineREXSlicePlayer::Clock() noexcept {
    if (LFOSyncEnvironment)
        lfo_.DriveSynced();
}

void CEngineREXSlicePlayer::SetLfoPpq(unsigned int ticks) noexcept {
    lfo_.tickCounter = double(ticks);
}

void CEngineREXSlicePlayer::RenderGlobalFS64() noexcept {
    // The phase is a 32-bit circle. Adding as unsigned lets it wrap from the top to the bottom
    // without signed overflow.
    if (!lfoSynced_)
        lfo_.phase = int32_t(uint32_t(lfo_.phase) + uint32_t(lfo_.increment));
    const int32_t phi = lfo_.phase;
    const auto redraw = [this, phi] {
        // The sign of the phase changes twice per cycle, so two random values are drawn per cycle,
        // each from -1 to just below 1.
        if ((phi > 0) != lfo_.half)
            lfo_.heldRandom = float(int(CalculateRandom16(random_)) - 32768) * 0.000030517578f;
        lfo_.half = phi > 0;
    };
    switch (LFOWaveform) {
    case kLFOTriangle: {
        // Negating as unsigned also handles the lowest phase, -2^31. Phase 0 gives 1, a quarter
        // cycle either way gives 0, and -2^31 gives -1.
        const uint32_t magnitude = phi < 0 ? 0u - uint32_t(phi) : uint32_t(phi);
        lfoValue_ = 2.0f * float(int32_t((1u << 30) - magnitude)) * kInv2p31;
        break;
    }
    case kLFORampUp:
        // The offset puts the jump just after phase 0: phase 0 gives about 1, phase 1 gives -1,
        // and the value climbs from there.
        lfoValue_ = float(int32_t(uint32_t(phi) + 0x7FFFFFFFu)) * kInv2p31;
        break;
    case kLFORampDown:
        lfoValue_ = float(int32_t(uint32_t(-0x7FFFFFFF) - uint32_t(phi))) * kInv2p31;
        break;
    case kLFOSquare:
        lfoValue_ = phi >= 1 ? 1.0f : -1.0f;
        break;
    case kLFORandom1:
        redraw();
        lfoValue_ = lfo_.heldRandom;
        break;
    case kLFORandom2: {
        redraw();
        // The smoothing follows the LFO rate, so faster settings glide faster: an increment of
        // 2^20 moves about 0.001 of the remaining distance per block.
        const float k = 2.0f * float(lfo_.increment) * kInv2p31;
        lfo_.smoothedRandom = (1.0f - k) * lfo_.smoothedRandom + k * lfo_.heldRandom;
        lfoValue_ = lfo_.smoothedRandom;
        break;
    }
    default:
        break;
    }
    // Settles at bendTarget_ / (1 - bendFeedback_), so the 0.01 applied to PitchBend in
    // RenderGlobalFS512 and the feedback have to be changed together.
    smoothedBend_ = bendFeedback_ * smoothedBend_ + bendTarget_;
    (void)bendInput_;
}

void CEngineREXSlicePlayer::RenderGlobalFS512() noexcept {
    const uint16_t p = Polyphony;
    if (p != voiceCount_) {
        // Must come before the new count is stored, as the method compares with the old
        // voiceCount_ and loops up to it.
        ReleaseVoicesExceedingPolyphony(p);
        voiceCount_ = p;
    }
    // Polyphony 16 gives 17 slots, the last for the fading copy; at kVoices there is no extra one.
    slotCount_ = uint16_t(std::min(p + 1, kVoices));
    bendTarget_ = PitchBend * 0.01f;
    lfoSynced_ = LFOSyncEnvironment;
    const int i = std::clamp(int(LFORate * 127.0f), 0, 127);
    lfo_.increment = tables_.lfoRate[size_t(i)];
    // Divides the rate table into 16 equal ranges: with 128 entries, index 63 falls into range 7.
    lfo_.syncRateIndex = i / int(tables_.lfoRate.size() / 16);
    if (FilterMode != lastFilterMode_) {
        for (int v = 0; v < p && v < kVoices; ++v)
            resetFilterState(voices_[size_t(v)]);
        lastFilterMode_ = FilterMode;
    }
}

// Turns parameters, slice settings and velocity into the targets and coefficients that
// RenderVoiceSamples uses. VoiceOn calls it for a new note, and Render repeats it in rotation for
// voices that are not idle.
void CEngineREXSlicePlayer::RenderVoiceFS512(CEngineREXSlicePlayerVoice& v) noexcept {
    const CDLLSliceSettings s =
        v.slice ? CDLLSliceSettings::unpack(v.slice->load(std::memory_order_relaxed)) : CDLLSliceSettings{};
    const float mod = ModWheel;
    const float vel = v.velocity;
    const int ch = std::clamp(v.channel, 0, int(ChannelSettings.size()) - 1);
    const ChannelSetting& channel = ChannelSettings[size_t(ch)];

    // Measured in rows of the coefficient table: a slice offset of +10 adds 80 rows, and a full
    // mod wheel at full amount adds 1023.
    v.cutoffTarget = 8.0f * (FilterFreq * 127.0f + float(s.filterOffset) + mod * FilterFreqWheel * 127.875f);
    v.filterEnvAmount = (FilterEnvAmount + vel * FilterEnvVel) * 1023.0f;
    // Narrows the resonance range for some filter types: full resonance is index 31 for the 12 dB
    // low-pass, but 31 x 0.65 = 20 for the 24 dB one.
    float m = 1.0f;
    if (FilterMode == kFilterBPF12)
        m = 0.8f;
    else if (FilterMode == kFilterLPF24)
        m = 0.65f;
    else if (FilterMode == kFilterNotch)
        m = 0.5f;
    v.resonanceIndex =
        std::clamp(int(std::min((FilterRes + mod * FilterResWheel) * 31.0f, 31.0f) * m), 0, 31);

    const int16_t semis = int16_t(channel.transposeSemitones + GlobalTransposeSemitones);
    // A sum in cents: octave setting 4 and a slice transpose of +2 give 6000 + 200 = 6200.
    v.pitch = float(GlobalTransposeCents) + float(GlobalTransposeOctaves + 1) * 1200.0f +
              100.0f * float(s.transpose + semis) + float(PitchBendRange) * 100.0f * smoothedBend_;
    v.oscEnvAmount = OscEnvAmount;

    const int index = std::clamp(int(AmpLevel * channel.level * ((1.0f - AmpVel) + AmpVel * vel) * 128.0f), 0,
                                 int(tables_.levelCurve.size()) - 1);
    float g = tables_.levelCurve[size_t(index)] * float(s.level) * kInv127;
    if (!v.floatFormat)
        g *= 0.125f;
    if (FilterMode == kFilterHPF12 && FilterEnabled)
        g *= 0.5f;

    // The divisors differ because the range is uneven: +63 maps to about 1 and -64 to -1.
    float pan = s.pan > 0 ? float(s.pan) * 0.015873017f : float(s.pan) * 0.015625f;
    if (LFODestination == kLFODestPan)
        pan = std::clamp(pan + LFOLevel * lfoValue_, -1.0f, 1.0f);
    // Centre gives both sides g, while hard right gives 0 on the left and 2g on the right, so the
    // two always add up to 2g.
    v.targetGainLeft = g * (1.0f - pan);
    v.targetGainRight = g * (1.0f + pan);

    const int aa = clamp7(AmpEnvAttack * 127.0f);
    // The slice's decay scales the global one: 127 leaves it as set, lower values shorten it.
    const int ad = clamp7(AmpEnvDecay * (float(s.decay) * kInv127) * 127.0f);
    const int as = clamp7(AmpEnvSustain * 127.0f);
    const int ar = v.rainyDay ? 0 : clamp7(AmpEnvRelease * 127.0f);
    v.amp.attackIncrement = tables_.attack[size_t(aa)];
    v.amp.decayCoefficient = tables_.decay[size_t(ad)];
    v.amp.sustainTerm = (1.0f - tables_.decay[size_t(ad)]) * tables_.levelCurve[size_t(as)];
    v.amp.releaseCoefficient = tables_.decay[size_t(ar)];
    if (v.amp.quickFade && v.amp.state != CEngineREXEnvelope::kIdle) {
        v.amp.level = std::max(v.amp.level, kTiny);
        v.amp.state = CEngineREXEnvelope::kRelease;
        v.amp.releaseCoefficient = tables_.decay[0];
    }
    // An idle voice is skipped by Render, so this check is what ends the work spent on a finished
    // release.
    if (v.amp.state == CEngineREXEnvelope::kRelease && v.amp.level < kTiny) {
        v.amp.state = CEngineREXEnvelope::kIdle;
        v.amp.level = kTiny;
    }

    const int fa = clamp7(FilterEnvAttack * 127.0f);
    const int fd = clamp7((FilterEnvDecay + mod * FilterDecayWheel + vel * FilterDecayVel) * 127.0f);
    const int fs = clamp7(FilterEnvSustain * 127.0f);
    const int fr = clamp7(FilterEnvRelease * 127.0f);
    v.filter.attackIncrement = tables_.attack[size_t(fa)];
    v.filter.decayCoefficient = tables_.decay[size_t(fd)];
    v.filter.sustainTerm = (1.0f - tables_.decay[size_t(fd)]) * tables_.levelCurve[size_t(fs)];
    v.filter.releaseCoefficient = tables_.decay[size_t(fr)];
    if (v.filter.state == CEngineREXEnvelope::kRelease && v.filter.level < kTiny) {
        v.filter.state = CEngineREXEnvelope::kIdle;
        v.filter.level = kTiny;
    }
}

// Fills in the source values for one block and returns where they start. Read through the returned
// pointer, which need not equal buffer.
const float* CEngineREXSlicePlayer::ReadVoiceSamples(CEngineREXSlicePlayerVoice& v, float* buffer, int groups,
                                                     int increment, int channels) noexcept {
    if (!v.sampleData) {
        // Silence has to match the voice's format: for 16-bit data RenderVoiceSamples subtracts
        // the bias afterwards, and plain zeros would turn into an offset.
        std::fill(buffer, buffer + channels * 1030, v.floatFormat ? 0.0f : kBiasedSilence);
        return buffer;
    }
    const bool backward = v.phase == kLoopPhaseBackward;
    if (v.floatFormat) {
        const float* data = static_cast<const float*>(v.sampleData);
        const float* out = ReadFloatSamplesToTemporaryBuffer(
            buffer, groups * 4, v.fraction, increment, backward, kLoopModeOneShot, v.readPosition,
            v.stopPosition, v.stopPosition, 0, v.phase, data, channels, v.startDelay);
        // The pointer is stored back after the read because RenderVoiceSamples tests it for null
        // to see that the data has ended.
        v.sampleData = data;
        return out;
    }
    const uint16_t* data = static_cast<const uint16_t*>(v.sampleData);
    const float* out = ReadSamplesToTemporaryBuffer(buffer, groups * 4, v.fraction, increment, backward,
                                                    kLoopModeOneShot, v.readPosition, v.stopPosition,
                                                    v.stopPosition, 0, v.phase, data, channels, v.startDelay);
    v.sampleData = data;
    return out;
}

namespace {

// Interpolates, filters and mixes one voice in groups of four frames. The filter type is a
// template argument, so the sample loop holds no branch on it. Output is added to the rows, which
// must have been cleared before the first voice.
template <int Mode>
void renderGroups(const float* src, float* const rows[2], CEngineREXSlicePlayerVoice& v, int groups,
                  int increment, float a, float b, float g, float stepLeft, float stepRight) noexcept {
    int32_t q = v.fraction;
    float* left = rows[0];
    float* right = rows[1];
    for (int group = 0; group < groups; ++group) {
        float l[4], r[4];
        for (int f = 0; f < 4; ++f) {
            // q is 16.16 fixed point: 0x18000 means source frame 1 plus one half, which selects
            // row 128 of the six-tap table.
            const int i = q >> 16;
            const float* tap = &gIPTab[((q >> 8) & 255) * 6];
            if (v.stereo) {
                const float* x = src + 2 * i;
                l[f] = x[0] * tap[0] + x[2] * tap[1] + x[4] * tap[2] + x[6] * tap[3] + x[8] * tap[4] +
                       x[10] * tap[5];
                r[f] = x[1] * tap[0] + x[3] * tap[1] + x[5] * tap[2] + x[7] * tap[3] + x[9] * tap[4] +
                       x[11] * tap[5];
            } else {
                const float* x = src + i;
                l[f] = x[0] * tap[0] + x[1] * tap[1] + x[2] * tap[2] + x[3] * tap[3] + x[4] * tap[4] +
                       x[5] * tap[5];
            }
            q += increment;
        }
        if (!v.stereo)
            for (int f = 0; f < 4; ++f)
                r[f] = 0.0f;
        filterFour<Mode>(l, v.filterStateLeft, a, b, g);
        if (v.stereo)
            filterFour<Mode>(r, v.filterStateRight, a, b, g);
        // The gain moves once every two frames, so 16 groups make 32 steps; the factor 0.03125 in
        // RenderVoiceSamples is 1/32 and relies on it.
        const float l1 = v.currentGainLeft + stepLeft, l2 = v.currentGainLeft + 2.0f * stepLeft;
        const float r1 = v.currentGainRight + stepRight, r2 = v.currentGainRight + 2.0f * stepRight;
        const int base = group * 4;
        for (int f = 0; f < 4; ++f) {
            const float gl = f < 2 ? l1 : l2;
            const float gr = f < 2 ? r1 : r2;
            left[base + f] += gl * l[f];
            // A mono voice is filtered once and its left values feed both sides with their own
            // gains.
            right[base + f] += gr * (v.stereo ? r[f] : l[f]);
        }
        v.currentGainLeft = l2;
        v.currentGainRight = r2;
    }
    // Whole source frames are dropped here, and the remainder carries on into the next block so
    // the pitch does not drift.
    v.fraction = q & 0xFFFF;
}

} // namespace

// Renders one block of a voice. Each envelope is stepped once here, so calling it twice per block
// would double their speed. The fade is worked out before ReadVoiceSamples moves the read
// position.
void CEngineREXSlicePlayer::RenderVoiceSamples(float* const rows[2], unsigned long,
                                               CEngineREXSlicePlayerVoice& v, int groups) noexcept {
    float cutoffIn = v.cutoffTarget;
    float pitchIn = v.pitch;
    if (LFODestination == kLFODestOsc) {
        // The depth goes through the level curve for finer control at the low end, and index 0 is
        // forced to no vibrato at all. A depth of 1 swings the pitch by 2400 cents.
        const int k = std::clamp(int(LFOLevel * tables_.levelScale), 0, int(tables_.levelCurve.size()) - 1);
        const float depth = k == 0 ? 0.0f : tables_.levelCurve[size_t(k)];
        pitchIn += depth * lfoValue_ * 2400.0f;
    } else if (LFODestination == kLFODestFilter) {
        cutoffIn += lfoValue_ * LFOLevel * 511.5f;
    }
    const float fe = v.filter.Step();
    const int c = std::clamp(int(pitchIn + fe * v.oscEnvAmount * 4800.0f), 0, int(tables_.pitch.size()) - 1);
    // The cap is 16 source frames per output frame. For 64 frames that makes 1024, plus six for
    // the interpolation taps: exactly the 1030 frames the buffer holds.
    const int increment = std::min(int(float(tables_.pitch[size_t(c)]) * v.rateFactor + 0.5f), 0x100000);
    const float ae = v.amp.Step();
    const int channels = v.stereo ? 2 : 1;
    double endFade = 1.0;
    if (v.sampleData) {
        // Converts the values left into output frames at the present speed. At increment 0x10000,
        // 232 frames left give (232 - 136) / 192 = 0.5, and from 136 down the voice is silent.
        const int64_t values = v.phase == kLoopPhaseBackward ? int64_t(v.readPosition) - v.stopPosition
                                                             : int64_t(v.stopPosition) - v.readPosition;
        const double framesLeft = double(values / channels) * 65536.0 / double(std::max(increment, 1));
        endFade = std::clamp((framesLeft - kEndFadeLead) / kEndFadeFrames, 0.0, 1.0);
    }
    const float target = ae * float(endFade);
    const float stepLeft = (target * v.targetGainLeft - v.currentGainLeft) * 0.03125f;
    const float stepRight = (target * v.targetGainRight - v.currentGainRight) * 0.03125f;
    const int mode = FilterEnabled ? FilterMode : -1;

    // Covers a fifth of the distance per block: from 1000 towards 500 it goes to 900, then 820.
    v.smoothedCutoff = 0.19999999f * cutoffIn + 0.8f * v.smoothedCutoff;
    // The table holds 1024 cutoff rows for each resonance index, so cutoff 500 at resonance 2 is
    // row 2548.
    const int row =
        std::clamp(int(v.smoothedCutoff + v.filterEnvAmount * fe), 0, 1023) + 1024 * v.resonanceIndex;
    const VEngineDSPTables::FilterCoefficients& k = tables_.filterCoefficients[size_t(row)];
    const float g = mode == kFilterBPF12 ? k.gBP : k.gLP;

    float buffer[2 * 1030 + 8];
    const float* src = ReadVoiceSamples(v, buffer, groups, increment, channels);
    if (!v.floatFormat) {
        // The bias comes off before interpolating: the taps sum to 1 + 6e-6, which would
        // otherwise leave 2056 x 6e-6 of offset on every 16-bit voice.
        const int count = (int((int64_t(v.fraction) + int64_t(increment) * groups * 4) >> 16) + 6) * channels;
        for (int i = 0; i < count; ++i)
            buffer[i] = src[i] - kBiasedSilence;
        src = buffer;
    }
    // One renderer per filter type, chosen once per block; index 0 is "no filter".
    using GroupRenderer = void (*)(const float*, float* const[2], CEngineREXSlicePlayerVoice&, int, int,
                                   float, float, float, float, float) noexcept;
    static constexpr GroupRenderer kRenderers[6] = {renderGroups<-1>,           renderGroups<kFilterNotch>,
                                                    renderGroups<kFilterHPF12>, renderGroups<kFilterBPF12>,
                                                    renderGroups<kFilterLPF12>, renderGroups<kFilterLPF24>};
    // A disabled filter has mode -1 and so lands on entry 0; the clamp keeps other values inside
    // the table.
    kRenderers[std::clamp(mode + 1, 0, 5)](src, rows, v, groups, increment, k.a, k.b, g, stepLeft, stepRight);
    // Tested after rendering, since the read above may have reached the end of the data during
    // this block.
    if (!v.sampleData)
        v.StopWithQuickFadeout();
}

// Expects blockIndex to run from 0 to 7 in turn, so that the slow global update comes once in
// eight blocks. The global steps run even with no voice active, which keeps the LFO moving and the
// parameters current for the next trigger. Returns whether the rows hold sound; if not, they are
// zeroed.
bool CEngineREXSlicePlayer::Render(float* const rows[2], unsigned long frames, int blockIndex) noexcept {
    RenderGlobalFS64();
    if (blockIndex == 7)
        RenderGlobalFS512();
    if (!active_) {
        std::memset(rows[0], 0, kBlock * sizeof(float));
        std::memset(rows[1], 0, kBlock * sizeof(float));
        return false;
    }
    // Spreads the slow updates over eight blocks: block 2 refreshes slots 2, 10, 18 and so on, if
    // they exist.
    for (int i = blockIndex; i < slotCount_; i += 8)
        if (!voices_[size_t(i)].IsIdle())
            RenderVoiceFS512(voices_[size_t(i)]);
    bool rendered = false;
    for (int i = 0; i < slotCount_; ++i) {
        CEngineREXSlicePlayerVoice& v = voices_[size_t(i)];
        if (v.IsIdle())
            continue;
        // The rows are cleared just before the first voice, because each voice adds to them.
        if (!rendered) {
            std::memset(rows[0], 0, kBlock * sizeof(float));
            std::memset(rows[1], 0, kBlock * sizeof(float));
            rendered = true;
        }
        RenderVoiceSamples(rows, frames, v, 16);
    }
    if (!rendered) {
        std::memset(rows[0], 0, kBlock * sizeof(float));
        std::memset(rows[1], 0, kBlock * sizeof(float));
        // Later blocks take the short path above until VoiceOn sets the flag again.
        active_ = false;
    }
    return rendered;
}
