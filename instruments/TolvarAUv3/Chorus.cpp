/*
 * Turns stored control values into gains, shelf coefficients, delays and a voice mask, and runs a
 * stereo chorus from them one frame at a time. setParameter passes a value to derive_, to
 * setStartPhases_ or, for the LFO rows, straight to the four LFOs. processSample shelves the input
 * into a ring memory and sums the voices' modulated reads from it; gains, depth and delays glide
 * to new values, while shelves and voice mask change at once. counter_ names the frame being
 * written and read, so it moves on only after the last read. Values start at 0 rather than at the
 * table's defaults, so the output is silent until the parameters are sent.
 */
#include "Chorus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "effects/EQUtil.h"

namespace velmar::tarnvex {

namespace {

constexpr uint32_t kMask = DelayLineBase<14>::kMask;
constexpr float kLowCorner = 500.0f, kHighCorner = 1500.0f;
// Phase offsets of the eight voices in half cycles: 0, 30, 85, 120, 180, 210, 265, 330 degrees.
constexpr float kVoiceOffset[Chorus::kVoices] = {0.0f,       1.0f / 6.0f, 0.4722222f, 2.0f / 3.0f,
                                                 1.0f,       1.1666666f,  1.4722222f, 1.8333334f};

// Decibels to a linear factor, with -85 dB and below taken as true silence: +15 dB gives 5.62, -15
// dB gives 0.178.
float shelfGain(float db) noexcept {
    return db <= -85.0f ? 0.0f : std::pow(10.0f, 0.05f * db);
}

float lfoRateText(const std::string& text) {
    return LFO::rateTextValue(text);
}

} // namespace

// Each LFO serves two voices with a left and a right lane apiece, so all four lanes are switched
// on.
std::array<LFO, 4> Chorus::makeLfos_(float sampleRate) noexcept {
    const LFO::LaneMask all{true, true, true, true};
    return {LFO(sampleRate, all, 0), LFO(sampleRate, all, 1), LFO(sampleRate, all, 2), LFO(sampleRate, all, 3)};
}

Chorus::Chorus(float sampleRate) : sampleRate_(sampleRate), lfos_(makeLfos_(sampleRate)) {
    memory_.clear();
}

// Keeps only the sample rate. Values go to 0, not to the defaults, and the new LFOs have lost
// their settings and start phases, so a caller has to send every parameter again.
void Chorus::reset() noexcept {
    values_ = {};
    offsets_ = {};
    wet_ = dry_ = 0.0f;
    trim_ = voiceGain_ = 1.0f;
    delay1_ = delay2_ = depth_ = 0.0f;
    low_ = high_ = {};
    voiceMask_ = 0;
    smoothWet_ = smoothDry_ = smoothDepth_ = smoothDelay1_ = smoothDelay2_ = 0.0;
    smoothInput_ = 1.0;
    previousInput_ = previousLow_ = previousHigh_ = {};
    lfos_ = makeLfos_(sampleRate_);
    memory_.clear();
    counter_ = 0;
    filled_ = false;
    tempo_ = 120.0f;
}

const std::array<EffectorParameterDescriptor, Chorus::kParameters>& Chorus::descriptors() {
    static const std::array<EffectorParameterDescriptor, kParameters> table = [] {
        struct Row {
            uint8_t flagA;
            float (*text)(const std::string&);
            float min, max, defaultValue, step;
            const char *name, *identifier;
            uint8_t flagC;
            int32_t group;
        };
        // Rows must stand in the order of the Parameter enum, because effective_ looks up a
        // descriptor by parameter index.
        const Row rows[kParameters] = {
            {0, nullptr, 0, 100, 50, 1, "[Chorus] Dry/Wet", "Chorus_DryWet", 1, 0},
            {0, trimTextValue, 0, 100, 100, 0.0001f, "[Chorus] Input", "Chorus_InputTrim", 1, 0},
            {1, nullptr, 0, 1, 0, 1, "[Chorus] Low EQ Mode", "Chorus_LowEqFreq", 0, 0},
            {1, nullptr, -15, 15, 0, 0.1f, "[Chorus] Low EQ Gain", "Chorus_LowEqGain", 1, 0},
            {1, nullptr, 0, 1, 0, 1, "[Chorus] High EQ Mode", "Chorus_HighEqFreq", 0, 0},
            {1, nullptr, -15, 15, 0, 0.1f, "[Chorus] High EQ Gain", "Chorus_HighEqGain", 1, 0},
            {0, nullptr, 0, 50, 4, 0.1f, "[Chorus] Delay 1", "Chorus_DelayL", 1, 0},
            {1, nullptr, 0, 50, 7.5f, 0.1f, "[Chorus] Delay 2", "Chorus_DelayR", 1, 0},
            {0, nullptr, 0, 100, 50, 1, "[Chorus] Depth", "Chorus_Depth", 1, 0},
            {0, voicesTextValue, 0, 4, 0, 1, "[Chorus] Voices", "Chorus_NumVoices", 0, 0},
            {1, nullptr, 0, 18, 0, 1, "[Chorus] LFO Wave Select", "Chorus_LfoWaveForm", 1, 1},
            {0, lfoRateText, 0, 1, 0.3f, 1e-07f, "[Chorus] LFO Rate", "Chorus_LfoFrequency", 1, 1},
            {1, nullptr, 0, 1, 0, 1, "[Chorus] LFO Sync On", "Chorus_LfoSyncSwitch", 1, 1},
            {1, nullptr, 0, 24, 6, 1, "[Chorus] LFO Sync Rate", "Chorus_LfoSyncNote", 1, 1},
            {0, nullptr, -100, 100, 0, 1, "[Chorus] LFO Shape", "Chorus_LfoCurve", 1, 1},
            {0, nullptr, 0, 9.9f, 0, 0.1f, "[Chorus] LFO Fade", "Chorus_LfoFade", 1, 1},
            {1, nullptr, 0, 1, 0, 1, "[Chorus] LFO Pad Reset On", "Chorus_LfoReset", 0, 1},
            {1, nullptr, 0, 1, 0, 1, "[Chorus] LFO Phase Random On", "Chorus_LfoStartRandom", 1, 1},
            {0, nullptr, -180, 180, 15, 1, "[Chorus] LFO Phase L", "Chorus_LfoStartPhaseL", 1, 1},
            {0, nullptr, -180, 180, -15, 1, "[Chorus] LFO Phase R", "Chorus_LfoStartPhaseR", 1, 1},
        };
        std::array<EffectorParameterDescriptor, kParameters> t{};
        for (size_t i = 0; i < kParameters; ++i) {
            const Row& r = rows[i];
            t[i] = {r.flagA, r.text, r.min, r.max, r.defaultValue, r.step, r.name, r.identifier};
            t[i].flagB = 0;
            t[i].flagC = r.flagC;
            t[i].flagD = 1;
            t[i].group = r.group;
        }
        return t;
    }();
    return table;
}

// Three straight lines, each steeper than the one before, so the upper settings widen fast: 20
// gives 51.4 samples, 50 gives 154.1 and 90 gives 514.4. The sample rate plays no part, so the
// sweep is shorter in time at higher rates.
float Chorus::depthSamples(float e) noexcept {
    if (e < 40.0f)
        return 2.5714288f * e;
    if (e < 80.0f)
        return 5.1428576f * e - 103.00001f;
    return 20.57143f * e - 1337.0f;
}

// Bit k switches on voice k, and the sets spread over the cycle: 0x11 is voices 0 and 4 at 0 and
// 180 degrees, 0x55 adds 85 and 265, and 0xBB is six voices. The gain falls as voices are added
// because their outputs are summed.
std::pair<uint32_t, float> Chorus::voices(float e) noexcept {
    switch (int(std::nearbyint(std::clamp(e, 0.0f, 4.0f)))) {
    case 0:
        return {0x01u, 1.0f};
    case 1:
        return {0x11u, 0.7f};
    case 2:
        return {0x55u, 0.6f};
    case 3:
        return {0xBBu, 0.5f};
    default:
        return {0xFFu, 0.45f};
    }
}

// The typed number is twice the count of voices: 2 gives setting 0 (0.5 rounds to even), 4 gives
// 1, 12 gives 3, and 16 or more gives 4. Text without a leading number reads as 0.
float Chorus::voicesTextValue(const std::string& text) {
    return std::nearbyint(std::clamp(float(std::atoi(text.c_str())) * 0.25f, 0.0f, 4.0f));
}

float Chorus::effective_(unsigned index) const noexcept {
    return effectiveValue(descriptors()[index], values_[index], offsets_[index]);
}

void Chorus::derive_(unsigned index) noexcept {
    const float e = effective_(index);
    switch (index) {
    case kDryWet: {
        const DryWetGains g = dryWetGains(e);
        wet_ = g.wet;
        dry_ = g.dry;
        break;
    }
    case kInput:
        trim_ = inputTrimGain(e);
        break;
    // A shelf depends on its mode and its gain together, so a change to either recomputes it from
    // both stored values, and the two may arrive in any order.
    case kLowEqMode:
    case kLowEqGain:
    case kHighEqMode:
    case kHighEqGain: {
        const bool high = index >= kHighEqMode;
        const float mode = effective_(high ? kHighEqMode : kLowEqMode);
        const float g = shelfGain(effective_(high ? kHighEqGain : kLowEqGain));
        const float corner = high ? kHighCorner : kLowCorner;
        std::array<float, 3>& c = high ? high_ : low_;
        // Both branches fill the same three slots, the factors for input, previous input and
        // previous output, and processSample adds all three.
        if (mode == 0.0f) {
            EQUtil::TesselShelvingEQ::FrequencyInfo info;
            info.Calculate(corner, sampleRate_);
            const auto s = EQUtil::TesselShelvingEQ::CalculateCoeffs(info, g, high);
            c = {s.c0, s.c1, s.c2};
        } else {
            const auto s =
                high ? EQUtil::OrfanidisHighShelvingEQ::CalculateCoeffs(
                           EQUtil::OrfanidisHighShelvingEQ::CalculateFrequencyInfo(corner, sampleRate_), g)
                     : EQUtil::OrfanidisLowShelvingEQ::CalculateCoeffs(
                           EQUtil::OrfanidisLowShelvingEQ::CalculateFrequencyInfo(corner, sampleRate_), g);
            c = {s.b0, s.b1, s.a1};
        }
        break;
    }
    case kDelay1:
        // Milliseconds to samples: 4 ms at 44100 Hz is 176.4, and the fraction is kept for the
        // interpolation in read_.
        delay1_ = sampleRate_ * 0.001f * e;
        break;
    case kDelay2:
        delay2_ = sampleRate_ * 0.001f * e;
        break;
    case kDepth:
        depth_ = depthSamples(e);
        break;
    case kVoicesSetting:
        std::tie(voiceMask_, voiceGain_) = voices(e);
        break;
    default:
        break;
    }
}

// Voice k's lanes sit at the given phase plus its own offset: the left (or right) lane of
// voice k is lane 2 (k mod 2) (+ 1) of LFO k / 2.
void Chorus::setStartPhases_(bool right, float degrees) noexcept {
    const float p = degrees / 180.0f;
    for (int k = 0; k < kVoices; ++k) {
        float q = p + kVoiceOffset[k];
        // For degrees within -180..180 one subtraction is enough, as the sum stays below 3. Voice
        // 7 at -15 degrees: -0.083 + 1.833 = 1.75, which wraps to -0.25, or -45 degrees.
        if (q > 1.0f)
            q -= 2.0f;
        lfos_[size_t(k / 2)].setParameter(LFO::kStartPhase, 180.0f * q, 2 * (k % 2) + (right ? 1 : 0));
    }
}

void Chorus::setParameter(unsigned int index, float value) noexcept {
    if (index >= kParameters)
        return;
    // The LFO rows map by their distance from kLfoWave and reach every LFO, with -1 in place of a
    // lane number. They are not kept in values_, so effective_ cannot be used to read them back.
    if (index >= kLfoWave && index <= kLfoRandomPhase) {
        for (LFO& lfo : lfos_)
            lfo.setParameter(index - kLfoWave, value, -1);
        return;
    }
    values_[index] = value;
    if (index == kLfoPhaseLeft || index == kLfoPhaseRight)
        setStartPhases_(index == kLfoPhaseRight, effective_(index));
    else
        derive_(index);
}

// Drops the audio history but keeps the gliding values and the LFOs. counter_ and filled_ can
// stay, since a cleared memory reads 0 in any case.
void Chorus::prepareToPlay() noexcept {
    previousInput_ = previousLow_ = previousHigh_ = {};
    memory_.clear();
}

void Chorus::setTempo(float bpm) noexcept {
    tempo_ = bpm;
    for (LFO& lfo : lfos_)
        lfo.setTempo(bpm);
}

void Chorus::trigger(unsigned int, bool on) noexcept {
    if (!on)
        return;
    for (LFO& lfo : lfos_)
        lfo.trigger(true);
}

// Reports lanes 0 and 1 of the first LFO, the left and right of voice 0, which is on in every mask
// that voices() returns.
bool Chorus::getLocalLFOValue(std::pair<float, float>& value) noexcept {
    value = {lfos_[0].getLFOValue(0), lfos_[0].getLFOValue(1)};
    return true;
}

// Linear interpolation between the frames i and i + 1 back from the one just written; the
// history not yet written reads 0 until the memory has filled once.
float Chorus::read_(int channel, float position) const noexcept {
    const uint32_t i = position > 0.0f ? uint32_t(position) : 0u;
    const float f = position - float(i);
    // The pair needs a frame i + 1 back, and before the first wrap only counter_ earlier frames
    // exist: with counter_ at 100, i may be at most 99.
    if (!filled_ && i + 1 > counter_)
        return 0.0f;
    const float* line = memory_.channels[size_t(channel)].samples.data();
    // The subtraction may wrap below zero; the mask still finds the right slot because the ring
    // size is a power of two. A position of 176.4 blends 0.6 of frame 176 with 0.4 of frame 177.
    const float y0 = line[(counter_ - i) & kMask];
    const float y1 = line[(counter_ - i - 1) & kMask];
    return y0 + (y1 - y0) * f;
}

void Chorus::processSample(float* frame) noexcept {
    // Each frame closes 1/256 of the remaining gap, about 63 percent after 256 frames, so a
    // changed setting does not click. Depth moves sixteen times more slowly.
    smoothInput_ += (double(trim_ * voiceGain_) - smoothInput_) / 256.0;
    smoothDepth_ += (double(depth_) - smoothDepth_) / 4096.0;
    smoothDelay1_ += (double(delay1_) - smoothDelay1_) / 256.0;
    smoothDelay2_ += (double(delay2_) - smoothDelay2_) / 256.0;
    const float in[2] = {frame[0], frame[1]};
    for (size_t ch = 0; ch < 2; ++ch) {
        const float u = in[ch] * float(smoothInput_);
        const float v = low_[0] * u + low_[1] * previousInput_[ch] + low_[2] * previousLow_[ch];
        const float e = high_[0] * v + high_[1] * previousLow_[ch] + high_[2] * previousHigh_[ch];
        // previousLow_ is both the low shelf's last output and the high shelf's last input, so it
        // may be overwritten only after both lines above have used it.
        previousInput_[ch] = u;
        previousLow_[ch] = v;
        previousHigh_[ch] = e;
        memory_.channels[ch].samples.data()[counter_ & kMask] = e;
        // clear() skips a memory not marked as written, so without this mark old audio would
        // survive a reset.
        memory_.channels[ch].samples.markWritten();
    }
    // All four LFOs advance even when their voices are off, so the phases between voices still
    // hold when the mask changes.
    for (LFO& lfo : lfos_)
        lfo.processSample();

    const float depth = float(smoothDepth_), d1 = float(smoothDelay1_), d2 = float(smoothDelay2_);
    float wet[2] = {0.0f, 0.0f};
    for (size_t j = 0; j < lfos_.size(); ++j) {
        const std::array<float, 4> m = lfos_[j].getLFOValues();
        for (size_t half = 0; half < 2; ++half) {
            if (!(voiceMask_ & (1u << (2 * j + half))))
                continue;
            for (int ch = 0; ch < 2; ++ch) {
                // The lane number must match the one setStartPhases_ uses: 2 * half picks the
                // voice within the LFO, and ch its left or right.
                const float s = m[2 * half + size_t(ch)] * depth;
                wet[ch] += read_(ch, d1 + s) + read_(ch, d2 + s);
            }
        }
    }
    // Counted after the reads, which take counter_ as the frame just written. filled_ then stays
    // set, so read_ keeps working after the 32-bit counter wraps to 0.
    if (++counter_ >= DelayLineBase<14>::kSize)
        filled_ = true;
    smoothWet_ += (double(wet_) - smoothWet_) / 256.0;
    smoothDry_ += (double(dry_) - smoothDry_) / 256.0;
    // The dry part uses the untouched input, so input trim, voice gain and shelves affect only the
    // wet part.
    for (size_t ch = 0; ch < 2; ++ch)
        frame[ch] = wet[ch] * float(smoothWet_) + in[ch] * float(smoothDry_);
}

namespace {

// The tables are built when the library loads, on the loading thread, so the render thread
// never builds one or waits on its first-use guard.
[[maybe_unused]] const bool kTablesBuilt = [] {
    (void)Chorus::descriptors();
    return true;
}();

} // namespace

} // namespace velmar::tarnvex
