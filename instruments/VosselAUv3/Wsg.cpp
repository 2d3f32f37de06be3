/*
 * Synthesises up to a chosen number of channels, each a 32-step wave read by one to three phase
 * accumulators, or noise, and adds the filtered mono mix to a float buffer. Initialize must run
 * first, since it fixes the sample rate and allocates the channels that the setters and NoteOn
 * work on. For each output frame a channel passes through control_ (targets and smoothing),
 * prepareSteps_ (phase steps), the oversampled mix and advanceState_ (Off, Sounding, Released,
 * Tail). The mix then runs through one low-pass filter shared by all channels, whose state carries
 * over between calls. The `settled` flag lets rendering skip control_ and prepareSteps_, so
 * whatever changes their inputs has to clear it.
 */
#include "Wsg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace rvq {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentsPerLog = 1731.234; // 1,200 / ln 2
// The largest uint32_t value. A phase step or sample count above it is held here, because
// converting an out-of-range double to an integer is undefined.
constexpr double kMaxStep = 4294967295.0;

// The oscillator factors of each detune level: the played pitch, then copies about 1.5 Hz
// (level 1) or 3 Hz (level 2) either side at 440 Hz.
constexpr double kDetune[3][3] = {
    {1.0, 0.0, 0.0}, {0.99659091, 1.00340915, 0.0}, {1.0, 0.99318182, 1.00681818}};
// How many entries of each kDetune row are in use; the zeros after them only pad the row.
constexpr uint32_t kOscillators[3] = {1, 2, 3};

// Lets callers pass null for any output they don't want.
template <class T> void store(T* out, T value) {
    if (out != nullptr)
        *out = value;
}

// Compares representations, not values: unlike ==, it tells +0 from -0 and finds a NaN equal to
// itself. control_ needs this to know that another smoothing step would change nothing.
bool sameBits(float a, float b) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Drops the fraction, and turns zero and negative values into 0.
uint32_t truncated(double value) {
    return value <= 0.0 ? 0u : uint32_t(std::min(value, kMaxStep));
}

} // namespace

// The object is built in place in memory from Memory().Allocate, so it has to go back to the same
// allocator after its destructor has run. On a failed allocation *out becomes null; a null `out`
// is refused before anything is allocated.
RESULT CreateInstance(IWsg** out) {
    if (out == nullptr)
        return RVQ_E_BAD_ARGUMENT;
    void* memory = Memory().Allocate(sizeof(Wsg), "CreateInstance");
    if (memory == nullptr) {
        *out = nullptr;
        return RVQ_E_OUT_OF_MEMORY;
    }
    *out = new (memory) Wsg();
    return RVQ_OK;
}

Wsg::Wsg() {
    DebugPrintf("Wsg::Wsg\n");
    // One cycle is 1,024 entries. lfoValue_ interpolates towards entry i + 1, so it also reads
    // entry 1,024, where the cycle closes.
    for (size_t i = 0; i < sine_.size(); ++i)
        sine_[i] = float(std::sin(2.0 * kPi * double(i) / 1024.0));
    // Entry i is 2^(i/512 - 4): 512 entries an octave, with 1/16 at 0, 1 at 2,048 and 16 at 4,096.
    // pitchFactor_ depends on this spacing and offset.
    for (size_t i = 0; i < exponential_.size(); ++i)
        exponential_[i] = float(std::exp2(double(i) * 0.125 / 64.0 - 4.0));
}

Wsg::~Wsg() {
    DebugPrintf("Wsg::~Wsg\n");
    if (channels_ != nullptr)
        Memory().Free(channels_, "~Wsg");
    channels_ = nullptr;
}

// Can be called again: the old channels are freed and every channel setting returns to its
// default. If the allocation fails, channelCount_ stays 0, so later channel calls return
// RVQ_E_BAD_ARGUMENT instead of touching freed memory.
RESULT Wsg::Initialize(uint32_t samplesPerSec, uint32_t channels) {
    DebugPrintf("Wsg::Initialize %u %u\n", samplesPerSec, channels);
    // Set before the channel defaults below, because the setters turn seconds into samples with
    // this rate.
    samplesPerSec_ = samplesPerSec;
    // Phase advance per output sample for each key, where 2^32 is one full wave cycle. Key 69 is
    // 440 Hz: at 48,000 samples per second, 440 * 2^32 / 48,000 gives 39,370,533. A rate of 0
    // gives steps of 0 rather than a division by zero.
    for (uint32_t n = 0; n < 128; ++n)
        increments_[n] = samplesPerSec == 0 ? 0
                                            : truncated(std::exp2((double(n) - 69.0) / 12.0) * 440.0 *
                                                        4294967296.0 / double(samplesPerSec));
    // The channels are freed without running destructors, here and in ~Wsg, so Channel must not
    // come to own memory or other resources.
    if (channels_ != nullptr)
        Memory().Free(channels_, "~Wsg");
    channels_ = nullptr;
    channelCount_ = 0;
    if (channels > 0) {
        void* memory = Memory().Allocate(sizeof(Channel) * channels, "Initialize");
        if (memory == nullptr)
            return RVQ_E_OUT_OF_MEMORY;
        channels_ = static_cast<Channel*>(memory);
        // Raised only once the memory exists, since channel_ and the render loops trust this count
        // as the bound of channels_.
        channelCount_ = channels;
    }
    for (uint32_t ch = 0; ch < channelCount_; ++ch) {
        // The allocation is raw memory, so each Channel is constructed in place before the setters
        // write to it.
        Channel& c = *new (&channels_[ch]) Channel();
        uint8_t square[32];
        // The default wave is a square: 16 steps at +1, then 16 at -1.
        for (int i = 0; i < 32; ++i)
            square[i] = i < 16 ? 255 : 0;
        SetWaveForm(ch, square);
        SetVolumeADSR(ch, 0.005f, 0.0f, 1.0f, 0.25f);
        // All four levels are 0, which leaves the pitch envelope inactive whatever its times are.
        SetPitchADSR(ch, 0, 0.25f, 0, 0, 0, 0.25f, 0);
        SetDelay(ch, 0.25f, 0.5f, 0);
        SetPitchLFO(ch, 0, 0.2f, 0, 0.5f, 1);
        SetVolumeLFO(ch, 0, 0.2f, 0, 0.5f, 1);
        SetPortamento(ch, 0);
        SetReverb(ch, 0, 0.02f);
        c.velocity = 1.0f;
    }
    SetOversamplingRatio(8);
    masterVolume_ = 1.0f;
    return RVQ_OK;
}

RESULT Wsg::GetSamplesPerSec(uint32_t* out) {
    store(out, samplesPerSec_);
    return RVQ_OK;
}

RESULT Wsg::GetNumChannels(uint32_t* out) {
    store(out, channelCount_);
    return RVQ_OK;
}

// A settled channel no longer recomputes its amplitude target, so all channels are unsettled for
// the new volume to be heard. It fades in through the smoothing in control_.
RESULT Wsg::SetMasterVolume(float volume) {
    masterVolume_ = volume;
    unsettle_();
    return RVQ_OK;
}

// Designs the low-pass that runs at the oversampled rate. Its corner, pi / ratio, is half the
// output sample rate, so it damps what averaging down to the output rate would fold back. Phase
// steps depend on the ratio too, hence the unsettling.
RESULT Wsg::SetOversamplingRatio(uint32_t ratio) {
    ratio_ = std::max(ratio, 1u);
    unsettle_();
    // In the order b0, b1, b2, a1, a2. This set passes the input through unchanged, which is what
    // a ratio of 1 uses.
    coefficients_ = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    if (ratio_ >= 2) {
        const double w0 = kPi / double(ratio_);
        // sin(w0) / 2Q with Q = 0.7071, the flattest passband for a second-order filter.
        const double alpha = std::sin(w0) * 0.70710677;
        // Divides all coefficients by a0 = 1 + alpha, so the render loops need no a0. At ratio 8
        // the set is about 0.030, 0.060, 0.030, -1.454, 0.574, which has a gain of 1 at 0 Hz.
        const double d = 1.0 / (1.0 + alpha);
        const double c = std::cos(w0);
        coefficients_ = {float((1.0 - c) * d / 2.0), float((1.0 - c) * d), float((1.0 - c) * d / 2.0),
                         float(-2.0 * c * d), float((1.0 - alpha) * d)};
    }
    return RVQ_OK;
}

RESULT Wsg::GetOversamplingRatio(uint32_t* out) {
    store(out, ratio_);
    return RVQ_OK;
}

// Sends each channel through control_ and prepareSteps_ again at the next frame.
void Wsg::unsettle_() noexcept {
    for (uint32_t ch = 0; ch < channelCount_; ++ch)
        channels_[ch].settled = false;
}

// The one range check for channel numbers from callers; null stands for a number out of range,
// which also covers the time when there are no channels.
Wsg::Channel* Wsg::channel_(uint32_t channel) noexcept {
    return channel < channelCount_ ? &channels_[channel] : nullptr;
}

const Wsg::Channel* Wsg::ChannelState(uint32_t channel) const noexcept {
    return channel < channelCount_ ? &channels_[channel] : nullptr;
}

uint32_t Wsg::toSamples_(float seconds) const noexcept {
    return truncated(double(seconds) * double(samplesPerSec_));
}

double Wsg::DetuneFactor(uint32_t level, uint32_t index) noexcept {
    return level < 3 && index < 3 ? kDetune[level][index] : 0.0;
}

// Starts a note, or bends a note still held into a new key. A channel that is releasing, echoing
// or in its tail starts afresh.
RESULT Wsg::NoteOn(uint32_t channel, uint32_t key, float velocity, float gateSeconds) {
    Channel* c = channel_(channel);
    if (c == nullptr || key >= 128)
        return RVQ_E_BAD_ARGUMENT;
    c->key = key;
    c->velocity = velocity;
    c->settled = false;
    // Only the original hold counts as legato, not an echo of it. The envelope counts and any gate
    // keep running, so `gateSeconds` is ignored on this path.
    if (c->state == State::Sounding && c->repeat == 0) {
        // A legato note: glide from where the pitch is, the envelope runs on.
        c->glideStart = c->increment;
        c->glideTarget = increments_[key];
        // The glide distance in cents: twice the increment gives ln 2 * 1,731.234 = 1,200. If
        // either increment is 0 the distance is 0, which avoids the logarithm of zero or a
        // division by it.
        c->glideCents = c->glideStart > 0 && c->glideTarget > 0
                            ? float(std::log(double(c->glideTarget) / double(c->glideStart)) * kCentsPerLog)
                            : 0.0f;
        // Below portamentoSamples the counter means a glide is running; control_ counts it up.
        // With no portamento the pitch goes straight to the target.
        c->glideCounter = 0;
        return RVQ_OK;
    }
    c->increment = c->glideStart = c->glideTarget = increments_[key];
    // A counter already at its end means no glide for a fresh note.
    c->glideCounter = c->portamentoSamples;
    c->glideCents = 0;
    c->sinceOn = c->sinceRelease = 0;
    c->repeat = 0;
    c->reverbCounter = 0;
    // The phases restart only from silence. Resetting them while the channel can still be heard
    // would make the wave jump.
    if (c->state == State::Off)
        c->phase = {0, 0, 0};
    // 0 means no gate: the note holds until NoteOff.
    c->gateSamples = gateSeconds > 0 ? toSamples_(gateSeconds) : 0;
    c->state = State::Sounding;
    return RVQ_OK;
}

// Only a Sounding channel moves to Released; for the other states the call succeeds and leaves the
// state alone. The second argument is not used.
RESULT Wsg::NoteOff(uint32_t channel, uint32_t) {
    return onChannel_(channel, [](Channel& c) {
        if (c.state == State::Sounding)
            c.state = State::Released;
    });
}

void Wsg::clearCounters_(Channel& c) noexcept {
    c.sinceOn = c.sinceRelease = 0;
    c.repeat = c.heldLength = c.reverbCounter = 0;
}

// Silences at once, with no release, echo or tail. The sound settings stay, but the pitch bend
// goes back to 0. The smoothed amplitude is kept, so the next note's smoothing starts from there.
RESULT Wsg::SoundOff(uint32_t channel) {
    return onChannel_(channel, [](Channel& c) {
        c.state = State::Off;
        clearCounters_(c);
        c.phase = {0, 0, 0};
        c.increment = c.glideTarget = c.glideStart = c.glideCounter = 0;
        c.gateSamples = 0;
        c.pitchBend = 0;
    });
}

RESULT Wsg::SoundOffAll() {
    for (uint32_t ch = 0; ch < channelCount_; ++ch)
        SoundOff(ch);
    return RVQ_OK;
}

// Picks a channel for a new note without reserving it: until NoteOn changes a state, repeated
// calls give the same answer. With no channels it reports 0.
RESULT Wsg::GetVacancyChannel(uint32_t* out) {
    uint32_t found = 0;
    bool have = false;
    for (uint32_t ch = 0; ch < channelCount_ && !have; ++ch)
        if (channels_[ch].state == State::Off) {
            found = ch;
            have = true;
        }
    // The oldest released channel, else the oldest of all (a tie keeps the lower number).
    for (int pass = 0; pass < 2 && !have; ++pass) {
        uint64_t oldest = 0;
        for (uint32_t ch = 0; ch < channelCount_; ++ch) {
            const Channel& c = channels_[ch];
            if (pass == 0 && c.state != State::Released)
                continue;
            // Added in 64 bits so that two large counts can't wrap and make an old note look
            // young.
            const uint64_t age = uint64_t(c.sinceOn) + c.sinceRelease;
            // The first candidate is taken whatever its age, so a channel of age 0 can still be
            // found.
            if (!have || age > oldest) {
                found = ch;
                oldest = age;
                have = true;
            }
        }
    }
    store(out, found);
    return RVQ_OK;
}

// Released channels and those in their tail still count as playing. If none matches, `out` gets
// the channel count, one past the last valid number.
RESULT Wsg::GetPlayingChannel(uint32_t key, uint32_t* out) {
    for (uint32_t ch = 0; ch < channelCount_; ++ch)
        if (channels_[ch].key == key && channels_[ch].state != State::Off) {
            store(out, ch);
            return RVQ_OK;
        }
    store(out, channelCount_);
    return RVQ_E_NOT_PLAYING;
}

// Gives 0 to 1 for polarity 0, -1 to 0 for polarity 2 and -1 to 1 otherwise.
float Wsg::lfoValue_(const Lfo& lfo, uint32_t time) const noexcept {
    const uint32_t polarity = lfo.polarity;
    // The starting value is the one the mapping at the end turns into 0: -1 * 0.5 + 0.5 for
    // polarity 0, 1 * 0.5 - 0.5 for polarity 2. So the LFO has no effect during its delay, with a
    // period of 0 or with an unknown wave.
    float u = polarity == 0 ? -1.0f : polarity == 2 ? 1.0f : 0.0f;
    if (time >= lfo.delaySamples && lfo.periodSamples != 0) {
        const float p = float((time - lfo.delaySamples) % lfo.periodSamples) / float(lfo.periodSamples);
        switch (lfo.wave) {
        case 0: {
            const float x = p * 1024.0f;
            // With a long period the division can round p up to 1, making x 1,024. The clamp keeps
            // i + 1 inside the table, and the interpolation then lands on its last entry.
            const size_t i = std::min(size_t(x), size_t(1023));
            u = sine_[i] + (sine_[i + 1] - sine_[i]) * (x - float(i));
            break;
        }
        case 1:
            u = p < 0.5f ? 1.0f : -1.0f;
            break;
        case 2:
            u = 1.0f - 2.0f * p;
            break;
        case 3:
            // Triangle in phase with the sine: 0 at the start, 1 at a quarter, 0 at half, -1 at
            // three quarters.
            u = p < 0.25f ? 4.0f * p : p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f;
            break;
        default:
            break;
        }
    }
    if (polarity == 0)
        return u * 0.5f + 0.5f;
    if (polarity == 2)
        return u * 0.5f - 0.5f;
    return u;
}

float Wsg::pitchFactor_(float cents) const noexcept {
    // The table position, covering -4,800 to +4,800 cents. For +1,200 cents x is 512 * 5 = 2,560,
    // whose entry is 2.
    const float x = 512.0f * (cents / 1200.0f + 4.0f);
    // Written as a negation so that a NaN also takes this branch and never becomes an index.
    if (!(x >= 0.0f && x <= 4096.0f))
        return float(std::exp2(double(cents) / 1200.0));
    const size_t i = std::min(size_t(x), size_t(4095));
    return exponential_[i] + (exponential_[i + 1] - exponential_[i]) * (x - float(i));
}

// The once-per-sample step of a sounding channel: gate, envelopes, LFOs, floor, echo,
// pitch, portamento and the smoothing of amplitude and pitch.
void Wsg::control_(Channel& c) noexcept {
    // The gate applies to the note itself, not to its echoes. It is cleared once it has fired, and
    // a channel can't settle while one is pending.
    if (c.repeat == 0 && c.gateSamples > 0 && c.sinceOn >= c.gateSamples) {
        if (c.state == State::Sounding)
            c.state = State::Released;
        c.gateSamples = 0;
    }
    // sinceOn stops counting at the release, so `held` below stays at the level the note was
    // released from, even in mid-attack.
    const uint32_t t = c.sinceOn, r = c.sinceRelease;
    const float A = float(c.attackSamples), D = float(c.decaySamples), R = float(c.releaseSamples);
    const float tf = float(t), rf = float(r);
    float held = c.sustain;
    // An attack or decay of 0 samples fails its comparison, so neither division can be by zero.
    // With A = D = 100 and a sustain of 0.5, t = 150 gives 1 - 0.5 * 50 / 100 = 0.75.
    if (tf < A)
        held = tf / A;
    else if (tf < A + D)
        held = 1.0f - (1.0f - c.sustain) * (tf - A) / D;
    // Falls in a straight line from the held level: 0.75 with R = 200 and r = 50 becomes 0.75 *
    // 150 / 200 = 0.5625. In the Tail state it is 0, leaving only the floor below.
    float level = r == 0 ? held : rf < R ? held * (R - rf) / R : 0.0f;
    level *= c.velocity;
    // The LFOs run on through the release instead of restarting.
    const uint32_t time = t + r;
    if (c.volumeLfoActive)
        level *= 1.0f + c.volumeLfo.depth * lfoValue_(c.volumeLfo, time);
    // The reverb is a floor under the level, applied once the note is released. reverbCounter
    // advances only in the Tail state, so the release itself uses up none of the reverb time.
    if (c.reverbLevel > 0 && c.reverbCounter < c.reverbSamples &&
        (c.state == State::Released || c.state == State::Tail) && level < c.reverbLevel)
        level = c.reverbLevel;
    // Each echo is quieter by the same factor: at a delayLevel of 0.5 the second one plays at a
    // quarter. Coming after the floor, this scales the floor as well.
    for (uint32_t k = 0; k < c.repeat; ++k)
        level *= c.delayLevel;
    c.amplitudeTarget = masterVolume_ * level;

    float cents = c.pitchBend;
    if (c.pitchActive) {
        const float pa = float(c.pitchAttackSamples), pd = float(c.pitchDecaySamples),
                    pr = float(c.pitchReleaseSamples);
        // Same shape as the volume envelope, except that the release runs from the current value
        // towards a level of its own, not to 0.
        float value = c.pitchSustain;
        if (tf < pa)
            value = c.pitchStart + (c.pitchAttackLevel - c.pitchStart) * tf / pa;
        else if (tf < pa + pd)
            value = c.pitchAttackLevel + (c.pitchSustain - c.pitchAttackLevel) * (tf - pa) / pd;
        if (r != 0)
            value = rf < pr ? value + (c.pitchReleaseLevel - value) * rf / pr : c.pitchReleaseLevel;
        cents += value;
    }
    // At depth 0 the LFO adds a zero, which moves no pitch.
    if (c.pitchLfo.depth != 0.0f)
        cents += c.pitchLfo.depth * lfoValue_(c.pitchLfo, time);
    // The same cents give the same factor: a held pitch looks it up once.
    if (!(cents == c.factorCents)) {
        c.factorCents = cents;
        c.factorValue = pitchFactor_(cents);
    }
    c.pitchFactorTarget = c.factorValue;

    // Read before the counter moves. On the glide's last step the increment is still short of the
    // target, so one more step has to set it before the channel may settle.
    const bool glided = c.glideCounter >= c.portamentoSamples;
    // During the release and the echoes the pitch stays at the increment it had reached.
    if (c.repeat == 0 && c.state == State::Sounding) {
        c.increment = c.glideTarget;
        if (c.glideCounter < c.portamentoSamples) {
            // Interpolates in cents, so equal times cover equal intervals: halfway through an
            // upward octave the factor is 2^0.5, about 1.414.
            c.increment = truncated(double(c.glideStart) *
                                    std::exp2(double(c.glideCounter) / double(c.portamentoSamples) *
                                              double(c.glideCents) / 1200.0));
            ++c.glideCounter;
        }
    }
    // Closes 0.5% of the gap to the target each sample, so about 37% is left after 200 samples.
    // This softens steps in level and pitch.
    const float amplitude = 0.995f * c.amplitude + 0.005f * c.amplitudeTarget;
    const float pitchFactor = 0.995f * c.pitchFactor + 0.005f * c.pitchFactorTarget;
    // A held note past its attack and decay, with nothing moving its level or pitch, whose
    // smoothing has come to rest: every further step gives the same values, bit for bit.
    c.settled = c.state == State::Sounding && c.repeat == 0 && c.gateSamples == 0 && r == 0 && !(tf < A) &&
                !(tf < A + D) && !c.volumeLfoActive && c.pitchLfo.depth == 0.0f &&
                (!c.pitchActive || (!(tf < float(c.pitchAttackSamples)) &&
                                    !(tf < float(c.pitchAttackSamples) + float(c.pitchDecaySamples)))) &&
                glided && sameBits(amplitude, c.amplitude) && sameBits(pitchFactor, c.pitchFactor);
    c.amplitude = amplitude;
    c.pitchFactor = pitchFactor;
}

// Shifts the register five times. The new bit is the inverted parity of bits 15, 13, 12 and 10, so
// a register of 0 gets going: one call turns it into 31. Only 0xFFFF maps to itself, and as each
// shift can be undone, a register that starts at 0 never gets there.
uint16_t Wsg::AdvanceNoise(uint16_t reg) noexcept {
    for (int step = 0; step < 5; ++step) {
        const uint16_t bit = uint16_t(~((reg >> 15) ^ (reg >> 13) ^ (reg >> 12) ^ (reg >> 10)) & 1u);
        reg = uint16_t((reg << 1) | bit);
    }
    return reg;
}

void Wsg::prepareSteps_(Channel& c) const noexcept {
    // Once the pitch has settled the steps of the frame before still hold.
    if (c.pitchFactor == c.stepPitch && c.increment == c.stepIncrement && c.detune == c.stepDetune &&
        ratio_ == c.stepRatio)
        return;
    c.stepPitch = c.pitchFactor;
    c.stepIncrement = c.increment;
    c.stepDetune = c.detune;
    c.stepRatio = ratio_;
    // The advance for a whole output frame. The noise clock uses it as it is; the oscillators use
    // it divided by the ratio.
    c.stepSize = double(c.pitchFactor) * double(c.increment);
    const uint32_t d = truncated(c.stepSize / double(ratio_));
    const uint32_t level = std::min(c.detune, 2u);
    c.oscillators = kOscillators[level];
    // Every copy is derived from the truncated base step, so the copies keep their place relative
    // to it.
    for (uint32_t j = 0; j < c.oscillators; ++j)
        c.phaseStep[j] = truncated(kDetune[level][j] * double(d));
}

// One oversample of a channel: its stacked oscillators, or the noise register.
inline float Wsg::oscillate_(Channel& c) noexcept {
    float sample = 0.0f;
    if (c.noise) {
        // The low 27 bits are the position within a wave step, which is 2^27 = 134,217,728 long.
        // The register moves whenever a whole frame's advance from here would reach the next step,
        // tested anew at each oversample.
        if (double(c.phase[0] & 0x7FFFFFFu) + c.stepSize >= 134217728.0)
            c.noiseRegister = AdvanceNoise(c.noiseRegister);
        // Five register bits choose one of the 32 wave values, so the channel's wave shapes the
        // noise.
        sample = c.waveFloat[(c.noiseRegister >> 8) & 31u];
    }
    for (uint32_t j = 0; j < c.oscillators; ++j) {
        if (!c.noise)
            sample += c.waveFloat[c.phase[j] >> 27];
        // Phases advance in noise mode too, as the test above reads the first one. Unsigned
        // wrap-around at 2^32 is the start of a new cycle.
        c.phase[j] += c.phaseStep[j];
    }
    return sample;
}

// Moves the channel on by one output sample. It runs after the mix, so the counts control_ reads
// are those of the sample being rendered.
inline void Wsg::advanceState_(Channel& c) noexcept {
    switch (c.state) {
    case State::Off:
        break;
    case State::Sounding:
        // A count that wraps takes the envelope back to its attack.
        if (++c.sinceOn == 0)
            c.settled = false;
        // An echo has no NoteOff of its own: it is released after as long a hold as the original
        // note.
        if (c.repeat > 0 && c.sinceOn >= c.heldLength)
            c.state = State::Released;
        break;
    case State::Released: {
        ++c.sinceRelease;
        if (c.sinceRelease < c.releaseSamples)
            break;
        if (c.repeat < c.delayCount) {
            // The release is over but the echo isn't due yet. The channel waits in Released, its
            // level at 0 or the reverb floor.
            if (uint64_t(c.sinceRelease) + c.sinceOn < c.delaySamples)
                break;
            // Taken from the original note only, since an echo may start with its count already
            // advanced.
            if (c.repeat == 0)
                c.heldLength = c.sinceOn;
            const uint32_t held = c.heldLength, D = c.delaySamples, R = c.releaseSamples;
            // The echo should have begun D samples after the note, but the channel was busy until
            // its release ended, so the echo joins where it would be by now. With a hold of 1,000
            // and a release of 500, D = 300 puts it 200 samples into its release.
            if (D < R) {
                c.sinceOn = held;
                c.sinceRelease = R - D;
            } else {
                // With the same hold and release, D = 800 enters the hold at 700. With D = 2,000
                // the wait above has covered the gap, and the echo starts at 0. The comparison
                // uses 64 bits so that R + held can't wrap.
                c.sinceOn = uint64_t(D) < uint64_t(R) + held ? R - D + held : 0;
                c.sinceRelease = 0;
            }
            c.state = State::Sounding;
            ++c.repeat;
        } else if (c.reverbLevel != 0) {
            c.state = State::Tail;
        } else {
            c.state = State::Off;
            clearCounters_(c);
        }
        break;
    }
    case State::Tail:
        // Counts before comparing, so a reverb time of 0 samples ends the tail at its first step.
        if (++c.reverbCounter >= c.reverbSamples) {
            c.state = State::Off;
            clearCounters_(c);
        }
        break;
    }
}

// Overwrites the buffer, whereas Render adds to it.
RESULT Wsg::Process(uint32_t frames, float* out) {
    if (out == nullptr)
        return RVQ_E_BAD_ARGUMENT;
    std::fill(out, out + frames, 0.0f);
    // No channel sounding and the filter at rest: every frame is zero, and so is the filter.
    if (idle_())
        return RVQ_OK;
    return Render(frames, out);
}

// The filter state counts as well: its feedback rings on after the last channel goes off, and
// stopping early would cut that short.
bool Wsg::idle_() const noexcept {
    for (float v : filterState_)
        if (v != 0.0f)
            return false;
    for (uint32_t ch = 0; ch < channelCount_; ++ch)
        if (channels_[ch].state != State::Off)
            return false;
    return true;
}

void Wsg::renderAny_(uint32_t frames, float* out) noexcept {
    const float b0 = coefficients_[0], b1 = coefficients_[1], b2 = coefficients_[2], a1 = coefficients_[3],
                a2 = coefficients_[4];
    float x1 = filterState_[0], x2 = filterState_[1], y1 = filterState_[2], y2 = filterState_[3];
    // Averages the oversamples and takes a further quarter, as the channels are summed at full
    // level.
    const float scale = 1.0f / (4.0f * float(ratio_));
    for (uint32_t i = 0; i < frames; ++i) {
        // The pitch holds for the frame: its phase steps serve every oversampled step.
        for (uint32_t ch = 0; ch < channelCount_; ++ch)
            if (channels_[ch].state != State::Off && !channels_[ch].settled) {
                control_(channels_[ch]);
                prepareSteps_(channels_[ch]);
            }
        // The oversampled mixes, channel by channel: each step's sum adds the channels in
        // the same order as a step-by-step loop would.
        std::array<float, kMixSteps> mixes;
        // The buffer has a fixed size, so larger ratios take the slower loop below, which visits
        // all channels for every oversample.
        const bool buffered = ratio_ <= kMixSteps;
        if (buffered) {
            std::fill_n(mixes.begin(), ratio_, 0.0f);
            for (uint32_t ch = 0; ch < channelCount_; ++ch) {
                Channel& c = channels_[ch];
                if (c.state == State::Off)
                    continue;
                for (uint32_t o = 0; o < ratio_; ++o)
                    mixes[o] += c.amplitude * oscillate_(c);
            }
        }
        float sum = 0.0f;
        for (uint32_t o = 0; o < ratio_; ++o) {
            float mix = 0.0f;
            if (buffered) {
                mix = mixes[o];
            } else {
                for (uint32_t ch = 0; ch < channelCount_; ++ch) {
                    Channel& c = channels_[ch];
                    if (c.state != State::Off)
                        mix += c.amplitude * oscillate_(c);
                }
            }
            // Keep these terms in the same order as in renderEight_: float sums depend on it, and
            // both paths should give the same sound.
            const float y = b0 * mix + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = mix;
            y2 = y1;
            y1 = y;
            sum += y;
        }
        out[i] += sum * scale;
        for (uint32_t ch = 0; ch < channelCount_; ++ch)
            advanceState_(channels_[ch]);
    }
    filterState_ = {x1, x2, y1, y2};
}

// Adds to what `out` already holds, so the caller clears it first. It does not test for silence as
// Process does.
RESULT Wsg::Render(uint32_t frames, float* out) {
    if (out == nullptr)
        return RVQ_E_BAD_ARGUMENT;
    if (ratio_ == kEight)
        renderEight_(frames, out);
    else
        renderAny_(frames, out);
    return RVQ_OK;
}

namespace {

using velmar::sorvik::plugin::synth::lane4::F4;
using velmar::sorvik::plugin::synth::lane4::I4;

// The wave's values at four phases a step apart from `phase`.
inline F4 slots4(const float* wave, uint32_t phase, uint32_t step) noexcept {
    // Unsigned wrap-around takes the phases past the end of the wave back to its start.
    const uint32_t p1 = phase + step, p2 = p1 + step, p3 = p2 + step;
    return F4{wave[phase >> 27], wave[p1 >> 27], wave[p2 >> 27], wave[p3 >> 27]};
}

} // namespace

// A channel's eight oversamples added to the frame's mixes (oversamples 0-3 in `low`, 4-7
// in `high`): the same sums as eight calls of oscillate_, each oversample's value scaled
// and added as in renderAny_.
inline void Wsg::mixEight_(Channel& c, F4& low, F4& high) noexcept {
    if (c.noise) {
        const F4 amplitude = F4{c.amplitude, c.amplitude, c.amplitude, c.amplitude};
        float s[kEight];
        // The register carries over from one oversample to the next, so these must run one after
        // another. oscillate_ also advances the phases, hence the return.
        for (uint32_t o = 0; o < kEight; ++o)
            s[o] = oscillate_(c);
        low += amplitude * F4{s[0], s[1], s[2], s[3]};
        high += amplitude * F4{s[4], s[5], s[6], s[7]};
        return;
    }
    switch (c.oscillators) {
    case 1:
        mixStack_<1>(c, low, high);
        break;
    case 2:
        mixStack_<2>(c, low, high);
        break;
    default:
        mixStack_<3>(c, low, high);
        break;
    }
}

// mixEight_ for a channel of `kCount` stacked oscillators.
template <uint32_t kCount> inline void Wsg::mixStack_(Channel& c, F4& low, F4& high) noexcept {
    const float* wave = c.waveFloat.data();
    uint32_t phase[kCount], step[kCount];
    for (uint32_t j = 0; j < kCount; ++j)
        phase[j] = c.phase[j], step[j] = c.phaseStep[j];
    // No oscillator reaches the next wave step within the frame: every oversample reads the
    // same values (the first oscillator's value stands for 0 plus it, which is exact).
    bool held = true;
    // The eighth oversample lies seven steps ahead, hence kEight - 1; the sum is in 64 bits so it
    // can't wrap. For 440 Hz at 48,000 the step is 4,921,316, so the wave value holds while the
    // low 27 bits are at most 99,768,515.
    for (uint32_t j = 0; j < kCount; ++j)
        held = held && uint64_t(phase[j] & 0x7FFFFFFu) + uint64_t(kEight - 1) * step[j] < 0x8000000u;
    if (held) {
        float sample = wave[phase[0] >> 27];
        for (uint32_t j = 1; j < kCount; ++j)
            sample += wave[phase[j] >> 27];
        const float v = c.amplitude * sample;
        const F4 value = F4{v, v, v, v};
        low += value;
        high += value;
    } else {
        const F4 amplitude = F4{c.amplitude, c.amplitude, c.amplitude, c.amplitude};
        F4 sLow = slots4(wave, phase[0], step[0]);
        F4 sHigh = slots4(wave, phase[0] + 4 * step[0], step[0]);
        for (uint32_t j = 1; j < kCount; ++j) {
            sLow += slots4(wave, phase[j], step[j]);
            sHigh += slots4(wave, phase[j] + 4 * step[j], step[j]);
        }
        low += amplitude * sLow;
        high += amplitude * sHigh;
    }
    // The same phases as eight single steps, since both wrap at 2^32. This must follow either
    // branch.
    for (uint32_t j = 0; j < kCount; ++j)
        c.phase[j] = phase[j] + kEight * step[j];
}

// The frames from this one on in which every oscillator of a channel reads the wave step it
// reads now, through all eight oversamples.
uint32_t Wsg::heldFrames_(const Channel& c) noexcept {
    // Stays at the maximum if no oscillator moves. The result assumes constant phase steps, so it
    // may be used only for a settled channel.
    uint64_t frames = std::numeric_limits<uint32_t>::max();
    for (uint32_t j = 0; j < c.oscillators; ++j) {
        const uint64_t step = c.phaseStep[j], reach = uint64_t(c.phase[j] & 0x7FFFFFFu) + (kEight - 1) * step;
        if (reach >= 0x8000000u)
            return 0;
        // Counts the further whole frames that fit, plus the current one. From position 0 with a
        // step of 1,000,000, reach is 7,000,000 and 127,217,727 / 8,000,000 = 15, so 16 frames.
        // The test avoids dividing by 0.
        if (step != 0)
            frames = std::min(frames, (0x7FFFFFFu - reach) / (kEight * step) + 1);
    }
    return uint32_t(frames);
}

// renderAny_ at a ratio of eight: the frame's mixes in two vectors, the filter's
// feed-forward terms formed across them, its feedback one oversample at a time.
void Wsg::renderEight_(uint32_t frames, float* out) noexcept {
    const float b0 = coefficients_[0], b1 = coefficients_[1], b2 = coefficients_[2], a1 = coefficients_[3],
                a2 = coefficients_[4];
    float x1 = filterState_[0], x2 = filterState_[1], y1 = filterState_[2], y2 = filterState_[3];
    const float scale = 1.0f / (4.0f * float(kEight));
    const F4 vb0 = F4{b0, b0, b0, b0}, vb1 = F4{b1, b1, b1, b1}, vb2 = F4{b2, b2, b2, b2};
    // A settled channel whose oscillators all stay on their wave steps for several frames adds
    // the same value to every mix of those frames: it adds the value held for them, and its
    // phases and count of samples catch up at the span's end, within the call.
    struct Span {
        uint32_t left = 0, done = 0;
        F4 value{};
    };
    // Local to the call, and no span reaches past the last frame, so between calls the setters and
    // ChannelState never see phases that lag behind.
    Span spans[kSpanChannels];
    // Makes up for the skipped mixStack_ and advanceState_. A settled channel is Sounding, with no
    // echo and no gate, so all advanceState_ would have done is count sinceOn up.
    auto catchUp = [](Channel& c, Span& span) {
        for (uint32_t j = 0; j < c.oscillators; ++j)
            c.phase[j] += kEight * c.phaseStep[j] * span.done;
        c.sinceOn += span.done;
        span.done = 0;
    };
    for (uint32_t i = 0; i < frames; ++i) {
        // Channel by channel in one pass: a channel's control step, mix and state step touch
        // only the channel, so the frame comes out as in renderAny_'s three passes.
        F4 low = F4{0.0f, 0.0f, 0.0f, 0.0f}, high = low;
        for (uint32_t ch = 0; ch < channelCount_; ++ch) {
            Channel& c = channels_[ch];
            if (c.state == State::Off)
                continue;
            // Channels numbered kSpanChannels and up have no span slot and take the full path each
            // frame.
            if (ch < kSpanChannels) {
                Span& span = spans[ch];
                if (span.left > 0) {
                    low += span.value;
                    high += span.value;
                    ++span.done;
                    if (--span.left == 0)
                        catchUp(c, span);
                    continue;
                }
                // Within the call, and short of the count's wrap (which ends the settling).
                const uint32_t n =
                    c.settled && !c.noise ? std::min({heldFrames_(c), frames - i, ~c.sinceOn}) : 0;
                // A span of one frame would save nothing, so it goes through the normal steps.
                if (n >= 2) {
                    float sample = c.waveFloat[c.phase[0] >> 27];
                    for (uint32_t j = 1; j < c.oscillators; ++j)
                        sample += c.waveFloat[c.phase[j] >> 27];
                    const float v = c.amplitude * sample;
                    span.value = F4{v, v, v, v};
                    low += span.value;
                    high += span.value;
                    // The current frame has just been mixed, so it counts as done and not as left.
                    span.left = n - 1;
                    span.done = 1;
                    continue;
                }
            }
            // The order matters: control_ sets the pitch that prepareSteps_ turns into phase
            // steps, and the mix reads those steps.
            if (!c.settled) {
                control_(c);
                prepareSteps_(c);
            }
            mixEight_(c, low, high);
            advanceState_(c);
        }
        // Each oversample's input before it and the one before that.
        const F4 before = F4{0.0f, 0.0f, x2, x1};
        // Indices 0 to 3 pick from the first vector and 4 to 7 from the second, so low1 is {x1,
        // low 0, low 1, low 2} and low2 is {x2, x1, low 0, low 1}: the inputs delayed by one and
        // by two.
        const F4 low1 = __builtin_shuffle(before, low, I4{3, 4, 5, 6});
        const F4 low2 = __builtin_shuffle(before, low, I4{2, 3, 4, 5});
        const F4 high1 = __builtin_shuffle(low, high, I4{3, 4, 5, 6});
        const F4 high2 = __builtin_shuffle(low, high, I4{2, 3, 4, 5});
        const F4 forwardLow = vb0 * low + vb1 * low1 + vb2 * low2;
        const F4 forwardHigh = vb0 * high + vb1 * high1 + vb2 * high2;
        float sum = 0.0f;
        // Each output needs the two before it, so the feedback can't be formed across the vector.
        for (int o = 0; o < 4; ++o) {
            const float y = forwardLow[o] - a1 * y1 - a2 * y2;
            y2 = y1;
            y1 = y;
            sum += y;
        }
        for (int o = 0; o < 4; ++o) {
            const float y = forwardHigh[o] - a1 * y1 - a2 * y2;
            y2 = y1;
            y1 = y;
            sum += y;
        }
        // The last two oversamples become the delayed inputs of the next frame.
        x1 = high[3];
        x2 = high[2];
        out[i] += sum * scale;
    }
    filterState_ = {x1, x2, y1, y2};
}

// Range check and unsettling for every per-channel call in one place, so a new setter built on it
// can't leave a settled channel on old values. The getters unsettle too, which costs a control
// step but leaves the sound alone.
template <class F> RESULT Wsg::onChannel_(uint32_t channel, F f) noexcept {
    Channel* c = channel_(channel);
    if (c == nullptr)
        return RVQ_E_BAD_ARGUMENT;
    c->settled = false;
    f(*c);
    return RVQ_OK;
}

// Keeps the bytes for GetWaveForm and a float copy for rendering: 0 becomes -1, 255 becomes +1 and
// 128 about 0.004.
RESULT Wsg::SetWaveForm(uint32_t channel, const uint8_t* wave32) {
    if (wave32 == nullptr)
        return RVQ_E_BAD_ARGUMENT;
    return onChannel_(channel, [&](Channel& c) {
        for (size_t i = 0; i < 32; ++i) {
            c.wave[i] = wave32[i];
            c.waveFloat[i] = float(wave32[i]) * 2.0f / 255.0f - 1.0f;
        }
    });
}

RESULT Wsg::GetWaveForm(uint32_t channel, uint8_t* wave32) {
    if (wave32 == nullptr)
        return RVQ_E_BAD_ARGUMENT;
    return onChannel_(channel, [&](Channel& c) { std::copy(c.wave.begin(), c.wave.end(), wave32); });
}

// Stores the seconds as given for the getter, beside the sample counts that rendering uses;
// reading back the counts would lose the truncated part.
RESULT Wsg::SetVolumeADSR(uint32_t channel, float attack, float decay, float sustain, float release) {
    return onChannel_(channel, [&](Channel& c) {
        c.attack = attack;
        c.decay = decay;
        c.sustain = sustain;
        c.release = release;
        c.attackSamples = toSamples_(attack);
        c.decaySamples = toSamples_(decay);
        c.releaseSamples = toSamples_(release);
    });
}

RESULT Wsg::GetVolumeADSR(uint32_t channel, float* attack, float* decay, float* sustain, float* release) {
    return onChannel_(channel, [&](Channel& c) {
        store(attack, c.attack);
        store(decay, c.decay);
        store(sustain, c.sustain);
        store(release, c.release);
    });
}

RESULT Wsg::SetPitchADSR(uint32_t channel, float startLevel, float attackTime, float attackLevel,
                         float decayTime, float sustainLevel, float releaseTime, float releaseLevel) {
    return onChannel_(channel, [&](Channel& c) {
        c.pitchStart = startLevel;
        c.pitchAttackTime = attackTime;
        c.pitchAttackLevel = attackLevel;
        c.pitchDecayTime = decayTime;
        c.pitchSustain = sustainLevel;
        c.pitchReleaseTime = releaseTime;
        c.pitchReleaseLevel = releaseLevel;
        c.pitchAttackSamples = toSamples_(attackTime);
        c.pitchDecaySamples = toSamples_(decayTime);
        c.pitchReleaseSamples = toSamples_(releaseTime);
        // With all levels at 0 the envelope adds nothing, so control_ can skip it and the channel
        // may settle without waiting for its times.
        c.pitchActive = startLevel != 0 || attackLevel != 0 || sustainLevel != 0 || releaseLevel != 0;
    });
}

RESULT Wsg::GetPitchADSR(uint32_t channel, float* startLevel, float* attackTime, float* attackLevel,
                         float* decayTime, float* sustainLevel, float* releaseTime, float* releaseLevel) {
    return onChannel_(channel, [&](Channel& c) {
        store(startLevel, c.pitchStart);
        store(attackTime, c.pitchAttackTime);
        store(attackLevel, c.pitchAttackLevel);
        store(decayTime, c.pitchDecayTime);
        store(sustainLevel, c.pitchSustain);
        store(releaseTime, c.pitchReleaseTime);
        store(releaseLevel, c.pitchReleaseLevel);
    });
}

// Clamped to 2, the last row of kDetune.
RESULT Wsg::SetDetuneLevel(uint32_t channel, uint32_t level) {
    return onChannel_(channel, [&](Channel& c) { c.detune = std::min(level, 2u); });
}

RESULT Wsg::GetDetuneLevel(uint32_t channel, uint32_t* out) {
    return onChannel_(channel, [&](Channel& c) { store(out, c.detune); });
}

// Takes effect on a note already sounding, eased in by the pitch smoothing.
RESULT Wsg::SetPitchBend(uint32_t channel, float cents) {
    return onChannel_(channel, [&](Channel& c) { c.pitchBend = cents; });
}

RESULT Wsg::GetPitchBend(uint32_t channel, float* out) {
    return onChannel_(channel, [&](Channel& c) { store(out, c.pitchBend); });
}

// Every call restarts the noise sequence, even if the mode doesn't change.
RESULT Wsg::SetNoiseMode(uint32_t channel, bool on) {
    return onChannel_(channel, [&](Channel& c) {
        c.noise = on;
        c.noiseRegister = 0;
    });
}

RESULT Wsg::GetNoiseMode(uint32_t channel, bool* out) {
    return onChannel_(channel, [&](Channel& c) { store(out, c.noise); });
}

// A `count` of 0 turns echoes off. The time runs from one note start to the next, not from the
// release.
RESULT Wsg::SetDelay(uint32_t channel, float time, float level, uint32_t count) {
    return onChannel_(channel, [&](Channel& c) {
        c.delayTime = time;
        c.delayLevel = level;
        c.delayCount = count;
        c.delaySamples = toSamples_(time);
    });
}

RESULT Wsg::GetDelay(uint32_t channel, float* time, float* level, uint32_t* count) {
    return onChannel_(channel, [&](Channel& c) {
        store(time, c.delayTime);
        store(level, c.delayLevel);
        store(count, c.delayCount);
    });
}

// Stores any waveform or polarity unchecked; lfoValue_ copes with values it doesn't know.
RESULT Wsg::setLfo_(Lfo& lfo, uint32_t waveform, float period, float depth, float delay,
                    uint32_t polarity) noexcept {
    lfo.wave = waveform;
    lfo.period = period;
    lfo.depth = depth;
    lfo.delay = delay;
    lfo.polarity = polarity;
    lfo.periodSamples = toSamples_(period);
    lfo.delaySamples = toSamples_(delay);
    return RVQ_OK;
}

RESULT Wsg::getLfo_(const Lfo& lfo, uint32_t* waveform, float* period, float* depth, float* delay,
                    uint32_t* polarity) noexcept {
    store(waveform, lfo.wave);
    store(period, lfo.period);
    store(depth, lfo.depth);
    store(delay, lfo.delay);
    store(polarity, lfo.polarity);
    return RVQ_OK;
}

RESULT Wsg::SetPitchLFO(uint32_t channel, uint32_t waveform, float period, float depth, float delay,
                        uint32_t polarity) {
    return onChannel_(channel,
                      [&](Channel& c) { setLfo_(c.pitchLfo, waveform, period, depth, delay, polarity); });
}

RESULT Wsg::GetPitchLFO(uint32_t channel, uint32_t* waveform, float* period, float* depth, float* delay,
                        uint32_t* polarity) {
    return onChannel_(channel,
                      [&](Channel& c) { getLfo_(c.pitchLfo, waveform, period, depth, delay, polarity); });
}

RESULT Wsg::SetVolumeLFO(uint32_t channel, uint32_t waveform, float period, float depth, float delay,
                         uint32_t polarity) {
    return onChannel_(channel, [&](Channel& c) {
        setLfo_(c.volumeLfo, waveform, period, depth, delay, polarity);
        // Only a positive depth switches the volume LFO on. The pitch LFO tests for non-zero
        // instead, so there a negative depth inverts the wave.
        c.volumeLfoActive = depth > 0;
    });
}

RESULT Wsg::GetVolumeLFO(uint32_t channel, uint32_t* waveform, float* period, float* depth, float* delay,
                         uint32_t* polarity) {
    return onChannel_(channel,
                      [&](Channel& c) { getLfo_(c.volumeLfo, waveform, period, depth, delay, polarity); });
}

// Also affects a glide under way: control_ divides the running counter by the new length, and a
// length at or below the counter jumps to the target.
RESULT Wsg::SetPortamento(uint32_t channel, float seconds) {
    return onChannel_(channel, [&](Channel& c) {
        c.portamento = seconds;
        c.portamentoSamples = toSamples_(seconds);
    });
}

RESULT Wsg::GetPortamento(uint32_t channel, float* out) {
    return onChannel_(channel, [&](Channel& c) { store(out, c.portamento); });
}

// `level` is the floor used by control_. At 0 a finished release goes straight to Off with no
// tail.
RESULT Wsg::SetReverb(uint32_t channel, float time, float level) {
    return onChannel_(channel, [&](Channel& c) {
        c.reverbTime = time;
        c.reverbLevel = level;
        c.reverbSamples = toSamples_(time);
    });
}

RESULT Wsg::GetReverb(uint32_t channel, float* time, float* level) {
    return onChannel_(channel, [&](Channel& c) {
        store(time, c.reverbTime);
        store(level, c.reverbLevel);
    });
}

} // namespace rvq
