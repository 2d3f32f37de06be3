/*
 * Turns two tables of recipes into finished drum sounds, with sample words ready for the ROM
 * encoder. Every row takes the same path: synthesize a hit, saturate it if asked, resample it for
 * pitch and stored rate, normalize it, then round it to words of the chosen depth and cut the
 * quiet tail. make() runs that path for the left channel and derives the right one from it or from
 * a second pass. No state is kept between sounds, and the row order of a table becomes the record
 * order of the data files, so moving a row changes which sound an index selects.
 */
#include "DrumKitSounds.h"

#include <algorithm>
#include <cmath>

#include "PadSampleSynth.h"

namespace drum_rom_gen {

namespace {

using pad_samples::Hit;
using pad_samples::Mono;

// Selects how make() fills the right channel. None leaves it empty, and encodeFolder() takes an
// empty right channel to mean a mono sound with a single run in the pool.
enum class Stereo {
    None,
    Pair,   // the right channel is the same hit of the next character (cymbals, open hats)
    Delay,  // the right channel comes 0.3 ms later (claps, room sounds)
    Detune  // the right channel is 0.4 % higher (stabs, chords)
};

// One table row, filled by position, so the field order here is part of both tables: a field
// inserted anywhere but at the end shifts the values of existing rows. A row can leave out fields
// only from the end, so a sound that needs 12 bits but no drive still spells out 0.0f before the
// 12.
struct Recipe {
    const char* name;
    int category;
    Hit hit;
    // Variant number handed to the synthesizer. The tables use 0 to 3, and the Pair mode wraps
    // within that range.
    int character = 0;
    float pitch = 1.0f;  // playback speed: above 1 higher and shorter
    Stereo stereo = Stereo::None;
    int32_t rate = 44100;  // the rate the sound is stored at (drum machines use lower ones)
    float drive = 0.0f;    // tanh saturation amount; 0 leaves the sound clean
    int bits = 16;         // stored resolution
};

// Linear-interpolation resampling by a speed ratio.
Mono resample(const Mono& in, double ratio) {
    // A ratio of 1 needs no work. The empty check has to come before in.size() - 1 below, which
    // would wrap to a huge unsigned value.
    if (ratio == 1.0 || in.empty())
        return in;
    // Sized so that the last frame does not read past the last input sample: 5 samples at ratio 2
    // give 4 / 2 + 1 = 3 frames, read at 0, 2 and 4. At ratio 0.5 they give 9 frames, read half a
    // sample apart.
    const auto frames = size_t(double(in.size() - 1) / ratio) + 1;
    Mono out(frames);
    for (size_t k = 0; k < frames; ++k) {
        // The position is computed afresh from k instead of being summed up, so rounding errors do
        // not build up over a long sound.
        const double at = double(k) * ratio;
        const auto i = size_t(at);
        const float f = float(at - double(i));
        // The last sample has no right neighbour; zero takes its place so that the read stays
        // inside the buffer.
        const float next = i + 1 < in.size() ? in[i + 1] : 0.0f;
        // At position 2.25 the result lies a quarter of the way from in[2] to in[3].
        out[k] = in[i] + (next - in[i]) * f;
    }
    return out;
}

// Renders one channel as floats at the stored rate. The order matters: the saturation acts on the
// level the synthesizer delivers, and normalizing comes last because both the drive and the
// interpolation can change the peak.
Mono shape(const Recipe& r, int character) {
    Mono sound = pad_samples::synthesize(r.hit, character);
    // Dividing by tanh(drive) keeps full scale at full scale while lifting what is quieter: with
    // drive 2 an input of 1 stays 1, and 0.5 becomes 0.762 / 0.964 = 0.79. Drive 0 has to skip
    // this step, since it would divide zero by zero.
    if (r.drive > 0) {
        const float norm = std::tanh(r.drive);
        for (float& v : sound)
            v = std::tanh(v * r.drive) / norm;
    }
    // Pitch and the stored rate in one step: speed times 44,100 over the stored rate.
    sound = resample(sound, double(r.pitch) * double(pad_samples::kRate) / double(r.rate));
    pad_samples::normalize(sound);
    return sound;
}

// Quantizes floats to 16-bit words of which only the upper `bits` vary. Depths outside 4 to 16 are
// clamped, so the shift below stays between 0 and 12.
std::vector<int16_t> toWords(const Mono& sound, int bits) {
    const int drop = 16 - std::clamp(bits, 4, 16);
    std::vector<int16_t> words(sound.size());
    for (size_t i = 0; i < sound.size(); ++i) {
        // The clamp keeps a sample beyond full scale from wrapping round when it is narrowed to a
        // word. The factor is 32767 because +1.0 times 32768 would not fit.
        int v = int(std::lround(std::clamp(sound[i], -1.0f, 1.0f) * 32767.0f));
        // Clears the low bits by rounding down, not toward zero: at 12 bits drop is 4, so 1000
        // becomes 62 * 16 = 992 and -1000 becomes -63 * 16 = -1008. At a reduced depth the lowest
        // input, -32767, lands on -32768, which still fits.
        v = (v >> drop) * (1 << drop);
        words[i] = int16_t(v);
    }
    // Drop a tail that stays below -66 dB, with a short fade into it.
    size_t end = words.size();
    // Trimming stops at 64 words, so even a silent sound keeps that many, and a shorter one is
    // left as it is. Each channel is cut on its own, so left and right may end up with different
    // lengths.
    while (end > 64 && std::abs(int(words[end - 1])) < 16)
        --end;
    words.resize(end);
    return words;
}

// Builds one record. The left channel is kept as floats so that Delay and Detune start from
// unrounded samples and toWords() rounds each channel just once. Both channels share the rate and
// the depth.
DrumSound make(const Recipe& r) {
    DrumSound sound;
    sound.name = r.name;
    sound.category = r.category;
    sound.sampleRate = r.rate;
    const Mono left = shape(r, r.character);
    sound.left = toWords(left, r.bits);
    switch (r.stereo) {
    case Stereo::None:
        break;
    case Stereo::Pair:
        // A second synthesis with the same drive, pitch and rate. The remainder wraps character 3
        // to 0, as happens for Dance Open.
        sound.right = toWords(shape(r, (r.character + 1) % 4), r.bits);
        break;
    case Stereo::Delay: {
        // The delay is a whole number of samples at the stored rate, rounded down: 0.0003 * 44100
        // = 13.23 gives 13 zeros, and a rate of 32000 gives 9.
        Mono right(size_t(0.0003 * r.rate), 0.0f);
        right.insert(right.end(), left.begin(), left.end());
        sound.right = toWords(right, r.bits);
        break;
    }
    case Stereo::Detune:
        // Resampling raises the pitch and shortens the channel by the same factor: 10,000 frames
        // become 9,960.
        sound.right = toWords(resample(left, 1.004), r.bits);
        break;
    }
    return sound;
}

// Renders the rows in order, one sound per row, so index n of the result is row n of the table.
std::vector<DrumSound> makeAll(const std::vector<Recipe>& recipes) {
    std::vector<DrumSound> sounds;
    sounds.reserve(recipes.size());
    for (const Recipe& r : recipes)
        sounds.push_back(make(r));
    return sounds;
}

} // namespace

// Each call synthesizes the whole set again, so keep the result instead of calling repeatedly. The
// tests set limits that a new row has to respect: the first eight names and categories in this
// order, 60 to 100 sounds, unique names of at most 12 characters, and every category used at least
// once.
std::vector<DrumSound> cadrixSounds() {
    using S = Stereo;
    // A pitch far from 1 makes another instrument out of the same hit: Timbale is a high tom at
    // 1.9, and Wood Block is a clave at 0.55, which also makes it about 1.8 times as long.
    return makeAll({
        // The General MIDI notes 36-43, in order.
        {"Kick", kKick, Hit::Kick, 0},
        {"Side Stick", kSideStick, Hit::Rim, 0},
        {"Snare", kSnare, Hit::Snare, 0},
        {"Hand Clap", kClap, Hit::Clap, 0, 1.0f, S::Delay},
        {"Snare 2", kSnare, Hit::SnareTight, 1},
        {"Low Tom", kTom, Hit::TomLow, 0},
        {"Closed Hat", kClosedHat, Hit::HatClosed, 0},
        {"High Tom", kTom, Hit::TomHigh, 0},
        // Kicks.
        {"Kick Room", kKick, Hit::Kick, 1, 0.95f, S::Delay},
        {"Kick Tight", kKick, Hit::Kick, 2, 1.1f},
        {"Kick Deep", kKick, Hit::Kick, 3, 0.85f},
        {"Kick Hard", kKick, Hit::KickHard, 0},
        {"Kick Punch", kKick, Hit::KickHard, 1, 1.12f},
        {"Dance Kick", kKick, Hit::Kick808, 0, 1.0f, S::None, 44100, 2.5f},
        {"Boom Kick", kKick, Hit::Kick808, 2, 0.9f},
        {"Club Kick", kKick, Hit::KickHard, 2, 0.92f, S::None, 44100, 1.5f},
        // Snares.
        {"Snare Fat", kSnare, Hit::Snare, 1, 0.92f},
        {"Snare Bright", kSnare, Hit::Snare, 2, 1.12f},
        {"Snare Room", kSnare, Hit::Snare, 3, 1.0f, S::Delay},
        {"Snare Piccol", kSnare, Hit::SnareTight, 0, 1.25f},
        {"Dance Snare", kSnare, Hit::SnareTight, 2, 1.0f, S::None, 44100, 2.0f},
        {"Snare Low", kSnare, Hit::Snare, 0, 0.8f},
        {"Rim Shot", kSideStick, Hit::Rim, 1, 0.85f},
        {"Side Stick 2", kSideStick, Hit::Rim, 2, 1.15f},
        // Claps.
        {"Clap Big", kClap, Hit::Clap, 1, 0.9f, S::Delay},
        {"Clap Tight", kClap, Hit::Clap, 2, 1.15f},
        {"Dance Clap", kClap, Hit::Clap, 3, 1.0f, S::Delay, 44100, 2.0f},
        {"Snap", kClap, Hit::Clap, 0, 1.6f},
        // Hats.
        {"Closed Hat 2", kClosedHat, Hit::HatClosed, 1},
        {"Closed Hat 3", kClosedHat, Hit::HatClosed, 2, 1.1f},
        {"Tight Hat", kClosedHat, Hit::HatClosed, 3, 1.3f},
        {"Pedal Hat", kClosedHat, Hit::HatPedal, 0},
        {"Pedal Hat 2", kClosedHat, Hit::HatPedal, 2, 1.1f},
        {"Open Hat", kOpenHat, Hit::HatOpen, 0, 1.0f, S::Pair},
        {"Open Hat 2", kOpenHat, Hit::HatOpen, 1, 1.0f, S::Pair},
        {"Half Open", kOpenHat, Hit::HatOpen, 2, 1.4f},
        {"Dance Open", kOpenHat, Hit::HatOpen, 3, 1.15f, S::Pair, 44100, 1.5f},
        // Toms.
        {"Mid Tom", kTom, Hit::TomMid, 0},
        {"Floor Tom", kTom, Hit::TomLow, 1, 0.85f},
        {"Low Tom 2", kTom, Hit::TomLow, 2},
        {"Mid Tom 2", kTom, Hit::TomMid, 2},
        {"High Tom 2", kTom, Hit::TomHigh, 2},
        {"Rack Tom", kTom, Hit::TomHigh, 3, 1.12f},
        {"Room Tom", kTom, Hit::TomMid, 1, 1.0f, S::Delay},
        // Cymbals.
        {"Crash", kCymbal, Hit::Crash, 0, 1.0f, S::Pair},
        {"Crash 2", kCymbal, Hit::Crash, 2, 1.08f, S::Pair},
        {"Splash", kCymbal, Hit::Crash, 1, 1.5f},
        {"China", kCymbal, Hit::Crash, 3, 0.85f, S::Pair, 44100, 1.8f},
        {"Ride", kCymbal, Hit::Ride, 0, 1.0f, S::Pair},
        {"Ride Bell", kCymbal, Hit::Bell, 0, 3.0f},
        {"Ride 2", kCymbal, Hit::Ride, 1, 0.92f},
        // Hand drums.
        {"Conga Low", kHandDrum, Hit::CongaLow, 0},
        {"Conga High", kHandDrum, Hit::CongaHigh, 0},
        {"Conga Slap", kHandDrum, Hit::CongaHigh, 1, 1.2f},
        {"Bongo Low", kHandDrum, Hit::Bongo, 0, 0.8f},
        {"Bongo High", kHandDrum, Hit::Bongo, 1},
        {"Timbale", kHandDrum, Hit::TomHigh, 1, 1.9f},
        // Shakers.
        {"Shaker", kShaker, Hit::Shaker, 0},
        {"Shaker 2", kShaker, Hit::Shaker, 1, 1.2f},
        {"Tambourine", kShaker, Hit::Tambourine, 0, 1.0f, S::Delay},
        {"Maracas", kShaker, Hit::Shaker, 2, 1.5f},
        {"Guiro", kShaker, Hit::Guiro, 0},
        // Metal and wood.
        {"Cowbell", kMetalPercussion, Hit::Cowbell, 0},
        {"Agogo High", kMetalPercussion, Hit::Agogo, 0},
        {"Agogo Low", kMetalPercussion, Hit::Agogo, 0, 0.75f},
        {"Triangle", kMetalPercussion, Hit::Bell, 1, 4.0f, S::Detune},
        {"Metal Hit", kMetalPercussion, Hit::Metal, 0, 1.0f, S::Pair},
        {"Clave", kWoodPercussion, Hit::Clave, 0},
        {"Wood Block", kWoodPercussion, Hit::Clave, 0, 0.55f},
        {"Wood Low", kWoodPercussion, Hit::Clave, 1, 0.4f},
        // Effects.
        {"Zap", kEffect, Hit::Zap, 0},
        {"Noise Hit", kEffect, Hit::Noise, 0, 1.0f, S::Pair},
        {"Blip", kEffect, Hit::Blip, 0},
        {"Laser", kEffect, Hit::Zap, 1, 1.8f},
        {"Riser Drop", kEffect, Hit::SubDrop, 0, 1.6f},
        // Stabs, bass and tonal hits.
        {"Orch Hit", kStab, Hit::OrchestraStab, 0, 1.0f, S::Detune},
        {"Brass Stab", kStab, Hit::BrassStab, 0, 1.0f, S::Detune},
        {"Chord Stab", kStab, Hit::SynthChord, 0, 1.5f, S::Detune},
        {"Bass Hit", kBass, Hit::BassHit, 0},
        {"Sub Drop", kBass, Hit::SubDrop, 0},
        {"Vox Ah", kTonal, Hit::VoxAh, 0},
        {"Bell", kTonal, Hit::Bell, 0, 1.0f, S::Detune},
        {"Pluck", kTonal, Hit::Pluck, 0},
    });
}

// Every row names a rate below 44,100, which widens the resampling step: Kick at 32000 advances
// 44,100 / 32,000 = 1.378 input samples per stored one, and Snare 8bit at 16000 advances 2.756.
// The rate is stored with the sound, so this step alone leaves pitch and duration as they were.
std::vector<DrumSound> eltrumSounds() {
    using S = Stereo;
    // Pitch, rate and depth add up within a row: Blip High has pitch 1.5 at 32000, so its step is
    // 1.5 * 1.378 = 2.07, and its words then keep 8 bits, which puts the levels 256 apart.
    return makeAll({
        // The first lanes' kit: kick, snare, closed hat, clap.
        {"Kick", kKick, Hit::Kick808, 0, 1.0f, S::None, 32000},
        {"Snare", kSnare, Hit::SnareTight, 0, 1.0f, S::None, 32000, 1.2f},
        {"Closed Hat", kClosedHat, Hit::HatClosed, 2, 1.0f, S::None, 32000, 0.0f, 12},
        {"Clap", kClap, Hit::Clap, 1, 1.0f, S::Delay, 32000},
        // Machine kicks.
        {"Kick Long", kKick, Hit::Kick808, 1, 0.9f, S::None, 32000},
        {"Kick Short", kKick, Hit::Kick808, 2, 1.2f, S::None, 32000, 1.5f},
        {"Kick Dist", kKick, Hit::Kick808, 3, 1.0f, S::None, 32000, 4.0f},
        {"Kick 12bit", kKick, Hit::KickHard, 0, 1.0f, S::None, 22050, 0.0f, 12},
        {"Kick 8bit", kKick, Hit::Kick, 0, 1.0f, S::None, 22050, 0.0f, 8},
        {"Kick Click", kKick, Hit::KickHard, 1, 1.3f, S::None, 32000},
        {"Kick Sub", kKick, Hit::SubDrop, 0, 2.5f, S::None, 32000},
        {"Kick Gabber", kKick, Hit::KickHard, 2, 1.05f, S::None, 32000, 6.0f},
        // Machine snares and claps.
        {"Snare Noise", kSnare, Hit::SnareTight, 1, 1.1f, S::None, 32000},
        {"Snare 12bit", kSnare, Hit::Snare, 2, 1.0f, S::None, 22050, 0.0f, 12},
        {"Snare Dist", kSnare, Hit::SnareTight, 2, 1.0f, S::None, 32000, 3.5f},
        {"Snare Low", kSnare, Hit::Snare, 3, 0.8f, S::None, 32000, 1.5f},
        {"Snare 8bit", kSnare, Hit::SnareTight, 3, 1.0f, S::None, 16000, 0.0f, 8},
        {"Rim", kSideStick, Hit::Rim, 0, 1.0f, S::None, 32000},
        {"Rim 12bit", kSideStick, Hit::Rim, 1, 1.1f, S::None, 22050, 0.0f, 12},
        {"Clap Wide", kClap, Hit::Clap, 2, 0.95f, S::Delay, 32000, 1.5f},
        {"Clap 12bit", kClap, Hit::Clap, 3, 1.0f, S::None, 22050, 0.0f, 12},
        {"Clap Short", kClap, Hit::Clap, 0, 1.4f, S::None, 32000},
        {"Snap", kClap, Hit::Clap, 1, 1.9f, S::None, 32000},
        // Machine hats.
        {"Closed Hat 2", kClosedHat, Hit::HatClosed, 0, 1.2f, S::None, 32000},
        {"Hat 8bit", kClosedHat, Hit::HatClosed, 1, 1.0f, S::None, 22050, 0.0f, 8},
        {"Hat Tick", kClosedHat, Hit::HatPedal, 3, 1.6f, S::None, 32000},
        {"Pedal Hat", kClosedHat, Hit::HatPedal, 1, 1.0f, S::None, 32000},
        {"Open Hat", kOpenHat, Hit::HatOpen, 2, 1.0f, S::Pair, 32000, 0.0f, 12},
        {"Open Hat 2", kOpenHat, Hit::HatOpen, 0, 1.2f, S::None, 32000},
        {"Open Hat 8b", kOpenHat, Hit::HatOpen, 3, 1.0f, S::None, 22050, 0.0f, 8},
        {"Open Dist", kOpenHat, Hit::HatOpen, 1, 1.1f, S::Pair, 32000, 2.0f},
        // Machine toms.
        {"Tom Low", kTom, Hit::TomLow, 3, 1.0f, S::None, 32000},
        {"Tom Mid", kTom, Hit::TomMid, 3, 1.0f, S::None, 32000},
        {"Tom High", kTom, Hit::TomHigh, 3, 1.0f, S::None, 32000},
        {"Synth Tom", kTom, Hit::Zap, 2, 0.35f, S::None, 32000},
        {"Tom 12bit", kTom, Hit::TomMid, 1, 0.9f, S::None, 22050, 0.0f, 12},
        {"Tom Dist", kTom, Hit::TomLow, 2, 1.1f, S::None, 32000, 2.5f},
        // Machine cymbals.
        {"Crash", kCymbal, Hit::Crash, 1, 1.0f, S::Pair, 32000, 0.0f, 12},
        {"Crash 8bit", kCymbal, Hit::Crash, 3, 1.1f, S::None, 22050, 0.0f, 8},
        {"Ride", kCymbal, Hit::Ride, 2, 1.0f, S::Pair, 32000},
        {"Ride 12bit", kCymbal, Hit::Ride, 3, 1.0f, S::None, 22050, 0.0f, 12},
        {"Cymbal Rev", kCymbal, Hit::Noise, 2, 1.0f, S::Pair, 32000},
        // Machine percussion.
        {"Cowbell", kMetalPercussion, Hit::Cowbell, 0, 1.0f, S::None, 32000},
        {"Cowbell Low", kMetalPercussion, Hit::Cowbell, 0, 0.8f, S::None, 32000, 1.5f},
        {"Metal", kMetalPercussion, Hit::Metal, 1, 1.0f, S::Pair, 32000},
        {"Bell Blip", kMetalPercussion, Hit::Bell, 2, 2.0f, S::None, 32000, 0.0f, 12},
        {"Agogo", kMetalPercussion, Hit::Agogo, 1, 1.0f, S::None, 32000},
        {"Clave", kWoodPercussion, Hit::Clave, 1, 1.0f, S::None, 32000},
        {"Clave 8bit", kWoodPercussion, Hit::Clave, 2, 0.8f, S::None, 16000, 0.0f, 8},
        {"Block", kWoodPercussion, Hit::Clave, 3, 0.5f, S::None, 32000},
        {"Conga", kHandDrum, Hit::CongaHigh, 2, 1.0f, S::None, 32000},
        {"Conga Low", kHandDrum, Hit::CongaLow, 2, 1.0f, S::None, 32000},
        {"Bongo", kHandDrum, Hit::Bongo, 2, 1.0f, S::None, 32000},
        {"Shaker", kShaker, Hit::Shaker, 3, 1.0f, S::None, 32000},
        {"Maracas", kShaker, Hit::Shaker, 1, 1.6f, S::None, 22050, 0.0f, 12},
        {"Tambourine", kShaker, Hit::Tambourine, 1, 1.0f, S::None, 32000},
        // Machine effects.
        {"Zap", kEffect, Hit::Zap, 0, 1.0f, S::None, 32000},
        {"Zap Long", kEffect, Hit::Zap, 3, 0.6f, S::None, 32000},
        {"Laser", kEffect, Hit::Zap, 1, 2.2f, S::None, 32000, 2.0f},
        {"Blip", kEffect, Hit::Blip, 1, 1.0f, S::None, 32000},
        {"Blip High", kEffect, Hit::Blip, 3, 1.5f, S::None, 32000, 0.0f, 8},
        {"Noise Burst", kEffect, Hit::Noise, 1, 1.3f, S::None, 22050, 0.0f, 8},
        {"Noise Wide", kEffect, Hit::Noise, 3, 1.0f, S::Pair, 32000},
        {"Glitch", kEffect, Hit::Guiro, 2, 2.0f, S::None, 16000, 0.0f, 8},
        // Machine stabs, bass and tones.
        {"Synth Stab", kStab, Hit::SynthChord, 1, 1.0f, S::Detune, 32000},
        {"Stab 8bit", kStab, Hit::OrchestraStab, 0, 1.0f, S::None, 22050, 0.0f, 8},
        {"Brass 12bit", kStab, Hit::BrassStab, 0, 1.0f, S::None, 22050, 0.0f, 12},
        {"Bass Hit", kBass, Hit::BassHit, 0, 1.0f, S::None, 32000, 2.0f},
        {"Sub Boom", kBass, Hit::SubDrop, 1, 1.0f, S::None, 32000},
        {"Vox", kTonal, Hit::VoxAh, 0, 1.2f, S::None, 22050, 0.0f, 12},
        {"Pluck", kTonal, Hit::Pluck, 1, 1.0f, S::None, 32000},
        {"Tone Bell", kTonal, Hit::Bell, 1, 1.0f, S::Detune, 32000},
    });
}

} // namespace drum_rom_gen
