/*
 * Builds the bundled sample sets of three pad instruments in memory, as lists of FactorySample
 * that carry relative paths. Two of the sets are tables of synthesized hits, and the one from
 * obrimFactorySamples also borrows the loops of fiskelFactorySamples. zentorFactorySamples instead
 * computes a bank of twelve sounds for each prefix, mixing synthesized drums with square-wave
 * tones and passing them all through crushed. Nothing here writes to disk, and the name lists are
 * constant once built.
 */
#include "PadInstrumentSamples.h"

#include <cmath>

#include "PadSampleSynth.h"

namespace pad_samples {

namespace {

// Takes the audio over by move, so the frame count is read from sample.pcm and not from the
// parameter. The other fields keep their defaults, which describe a mono single hit.
FactorySample single(std::string path, Mono pcm) {
    FactorySample sample;
    sample.path = std::move(path);
    sample.pcm = std::move(pcm);
    sample.frames = sample.pcm.size();
    sample.slotFrames = sample.frames;
    return sample;
}

// Sample-and-hold every `hold` frames and `levels` steps per unit: the sound of an old
// console's sound chip.
Mono crushed(Mono sound, int hold, float levels) {
    // hold must be at least 1, since it is used as a divisor. With 8 levels, 0.3 becomes
    // round(2.4) / 8 = 0.25, and anything below 0.0625 becomes silence, so quiet tails drop out.
    float held = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        if (i % size_t(hold) == 0)
            held = std::round(sound[i] * levels) / levels;
        sound[i] = held;
    }
    // Normalizing comes after the rounding, so the coarse steps are set by the incoming level and
    // are then scaled with the sound.
    normalize(sound);
    return sound;
}

// A square-wave tone of `seconds` falling from `from` to `to` Hz, with a linear fade. The
// pulse is centred (its high and low parts weighted by the duty, 1.6 apart), so a narrow
// pulse carries no offset into the output.
Mono squareSweep(float from, float to, float seconds, float duty = 0.5f) {
    // The weights cancel over one cycle: duty 0.125 gives 1.4 and -0.2, and 1.4 * 0.125 equals 0.2
    // * 0.875. Duty 0.5 gives plus and minus 0.8.
    const float high = 1.6f * (1.0f - duty), low = -1.6f * duty;
    const size_t frames = size_t(seconds * kRate);
    Mono out(frames);
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        const float t = float(i) / float(frames);
        // The pitch moves by equal ratios in equal times, so a sweep from 220 to 880 Hz passes 440
        // Hz halfway. A target above the start makes it rise. Both frequencies must be above zero.
        const float f = from * std::pow(to / from, t);
        // Adding up the phase frame by frame keeps the wave continuous while the frequency
        // changes, and removing the whole part keeps it between 0 and 1 for the duty comparison.
        phase += f / kRate;
        phase -= std::floor(phase);
        out[i] = (phase < duty ? high : low) * (1.0f - t);
    }
    return out;
}

// An arpeggio of square notes (semitones above `root`), each `step` seconds long.
Mono squareArpeggio(float root, std::initializer_list<int> notes, float step) {
    Mono out;
    size_t at = 0;
    for (int n : notes) {
        const float f = root * std::pow(2.0f, float(n) / 12.0f);
        Mono note = squareSweep(f, f, step, 0.25f);
        mixAt(out, note, at);
        // Notes follow each other without overlap, each fading out before the next starts at full
        // level. Seven notes of 0.06 s make about 0.42 s.
        at += note.size();
    }
    normalize(out);
    return out;
}

} // namespace

std::vector<FactorySample> norrowFactorySamples() {
    using H = Hit;
    // The character lets one hit serve for several files, as with the two claps, which use 0 and
    // 3.
    struct Entry {
        const char* path;
        Hit hit;
        int character;
    };
    const Entry entries[] = {
        {"Kick/Kick Round.wav", H::Kick, 0},
        {"Kick/Kick Deep.wav", H::Kick808, 2},
        {"Kick/Kick Punch.wav", H::KickHard, 1},
        {"Snare/Snare Body.wav", H::Snare, 0},
        {"Snare/Snare Crack.wav", H::SnareTight, 1},
        {"Snare/Rim Shot.wav", H::Rim, 0},
        {"Clap/Clap Wide.wav", H::Clap, 0},
        {"Clap/Clap Dry.wav", H::Clap, 3},
        {"Hat/Hat Closed.wav", H::HatClosed, 0},
        {"Hat/Hat Pedal.wav", H::HatPedal, 1},
        {"Hat/Hat Open.wav", H::HatOpen, 0},
        {"Tom/Tom Low.wav", H::TomLow, 0},
        {"Tom/Tom Mid.wav", H::TomMid, 0},
        {"Tom/Tom High.wav", H::TomHigh, 0},
        {"Cymbal/Crash.wav", H::Crash, 0},
        {"Cymbal/Ride.wav", H::Ride, 0},
        {"Percussion/Cowbell.wav", H::Cowbell, 0},
        {"Percussion/Clave.wav", H::Clave, 0},
        {"Percussion/Conga.wav", H::CongaHigh, 1},
        {"Percussion/Shaker.wav", H::Shaker, 0},
        {"Percussion/Tambourine.wav", H::Tambourine, 0},
        {"Tonal/Bass Hit.wav", H::BassHit, 0},
        {"Tonal/Synth Chord.wav", H::SynthChord, 0},
        {"Tonal/Bell.wav", H::Bell, 0},
        {"Tonal/Pluck.wav", H::Pluck, 0},
        {"Tonal/Vox Ah.wav", H::VoxAh, 0},
        {"FX/Zap.wav", H::Zap, 0},
        {"FX/Noise Burst.wav", H::Noise, 0},
        {"FX/Sub Drop.wav", H::SubDrop, 0},
        {"FX/Metal.wav", H::Metal, 2},
    };
    std::vector<FactorySample> samples;
    for (const Entry& e : entries)
        samples.push_back(single(e.path, synthesize(e.hit, e.character)));
    return samples;
}

// The order is a contract with the sounds array in zentorFactorySamples, which is paired with
// these names by index. The list is built on the first call, and the reference stays valid
// afterwards.
const std::vector<std::string>& zentorSampleNames() {
    static const std::vector<std::string> names = {"Kick",  "Snare", "Hat",  "Tom",  "Bass",  "Lead",
                                                   "Chord", "Arp",   "Jump", "Coin", "Laser", "Boom"};
    return names;
}

std::vector<FactorySample> zentorFactorySamples(const std::vector<std::string>& prefixes) {
    using H = Hit;
    std::vector<FactorySample> samples;
    for (size_t s = 0; s < prefixes.size(); ++s) {
        // Each set has its own chip: sample-and-hold rate, bit depth and base pitch.
        const int hold = 2 + int(s % 4);
        // Levels cycle through 8, 16 and 32 while hold cycles through 2 to 5, so the pair repeats
        // after twelve sets. The root keeps climbing, an octave every seven sets: set 0 has 110 Hz
        // and set 12 about 361 Hz.
        const float levels = float(8 << (s % 3));
        const float root = 110.0f * std::pow(2.0f, float(s) / 7.0f);
        const int character = int(s % 4);
        const std::string folder = prefixes[s] + "/" + prefixes[s] + " ";
        // One entry per name, in the order of zentorSampleNames. In set 0 the Jump entry rises
        // from 220 to 880 Hz and the Laser entry falls from 1760 to 110 Hz.
        const Mono sounds[] = {
            crushed(synthesize(H::Kick, character), hold, levels),
            crushed(synthesize(H::Snare, character), hold, levels),
            crushed(synthesize(H::HatClosed, character), hold, levels),
            crushed(synthesize(H::TomMid, character), hold, levels),
            crushed(squareSweep(root * 0.5f, root * 0.5f, 0.6f, 0.5f), hold, levels),
            crushed(squareSweep(root * 2.0f, root * 2.0f, 0.8f, 0.125f), hold, levels),
            crushed(squareArpeggio(root * 2.0f, {0, 4, 7, 0, 4, 7, 12}, 0.06f), hold, levels),
            crushed(squareArpeggio(root * 4.0f, {0, 7, 12, 7, 0, 12}, 0.05f), hold, levels),
            crushed(squareSweep(root * 2.0f, root * 8.0f, 0.25f), hold, levels),
            crushed(squareArpeggio(root * 8.0f, {0, 5}, 0.08f), hold, levels),
            crushed(squareSweep(root * 16.0f, root, 0.3f, 0.3f), hold, levels),
            crushed(synthesize(H::Noise, character), hold, levels),
        };
        const auto& names = zentorSampleNames();
        // The bound is the number of names, so a new name needs a new entry in sounds at the same
        // index.
        for (size_t k = 0; k < names.size(); ++k)
            samples.push_back(single(folder + names[k] + ".wav", sounds[k]));
    }
    return samples;
}

// These keys are also the folder names and file name prefixes used in obrimFactorySamples, so a
// renamed key has to change there too.
const std::vector<std::string>& obrimCategoryKeys() {
    static const std::vector<std::string> keys = {"Kick", "Snare", "Clap", "CHat",  "OHat", "Tom",
                                                  "Cym",  "Perc",  "Hit",  "Vocal", "SE",   "Loop"};
    return keys;
}

std::vector<FactorySample> obrimFactorySamples() {
    using H = Hit;
    struct Entry {
        const char* path;
        Hit hit;
        int character;
    };
    // No name holds another category's key, so each sample is listed once. The set stays
    // small: the validation suite loads the extension three times for every bundled file.
    const Entry entries[] = {
        {"Kick/Kick Analog.wav", H::Kick, 0},
        {"Kick/Kick Boom.wav", H::Kick808, 2},
        {"Kick/Kick Hard.wav", H::KickHard, 1},
        {"Snare/Snare Analog.wav", H::Snare, 0},
        {"Snare/Snare Tight.wav", H::SnareTight, 1},
        {"Snare/Snare Rim.wav", H::Rim, 0},
        {"Clap/Clap Analog.wav", H::Clap, 0},
        {"Clap/Clap Dry.wav", H::Clap, 3},
        {"CHat/CHat Analog.wav", H::HatClosed, 0},
        {"CHat/CHat Pedal.wav", H::HatPedal, 1},
        {"OHat/OHat Analog.wav", H::HatOpen, 0},
        {"OHat/OHat Dusty.wav", H::HatOpen, 3},
        {"Tom/Tom Low.wav", H::TomLow, 0},
        {"Tom/Tom Mid.wav", H::TomMid, 0},
        {"Tom/Tom High.wav", H::TomHigh, 0},
        {"Cym/Cym Crash.wav", H::Crash, 0},
        {"Cym/Cym Ride.wav", H::Ride, 0},
        {"Perc/Perc Cowbell.wav", H::Cowbell, 0},
        {"Perc/Perc Conga.wav", H::CongaHigh, 1},
        {"Perc/Perc Shaker.wav", H::Shaker, 0},
        {"Hit/Hit Orchestra.wav", H::OrchestraStab, 0},
        {"Hit/Hit Chord.wav", H::SynthChord, 0},
        {"Vocal/Vocal Ah.wav", H::VoxAh, 0},
        {"SE/SE Zap.wav", H::Zap, 0},
        {"SE/SE Drop.wav", H::SubDrop, 0},

    };
    std::vector<FactorySample> samples;
    for (const Entry& e : entries)
        samples.push_back(single(e.path, synthesize(e.hit, e.character)));
    // The loops are the drum loops of the pad sample set, under the Loop key.
    for (FactorySample& loop : fiskelFactorySamples()) {
        if (loop.kind != FactorySample::Kind::Loop)
            continue;
        // Turns "Loops/090 Boom Bap.wav" into "Loop/Loop 090 Boom Bap.wav". A path without a slash
        // would be kept whole, because npos + 1 wraps to 0.
        const std::string name = loop.path.substr(loop.path.find('/') + 1);
        loop.path = "Loop/Loop " + name;
        // The list being walked is a temporary that lives until the loop ends, so its elements can
        // be moved from. These entries are stereo and keep their tempo and step length, unlike the
        // mono hits before them.
        samples.push_back(std::move(loop));
    }
    return samples;
}

} // namespace pad_samples
