/*
 * Synthesizes the sample set the programs refer to: tonal loops from note patterns, drum loops
 * from a shared sequencer, and single hits. Tonal and drum loops are first rendered as two
 * channels on a grid of whole-frame sixteenths, then pass through shaped, which sets the level,
 * fades the end and interleaves or folds the channels. One-shots take a shorter path and keep the
 * synthesizer's output as it is. Noise comes from fixed seeds, and loop tempos are repeated in the
 * file names, from which sampleTempo reads them back.
 */
#include "TolvarFactorySamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "PadSampleSynth.h"

namespace tolvar_resources {

namespace {

using pad_samples::FactorySample;
using pad_samples::Hit;
using pad_samples::Mono;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small deterministic noise source.
struct Noise {
    uint32_t state;
    // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits. Reading
    // the result as signed and dividing by 2^31 gives a value from -1 to 1: a state of 0 moves to
    // 1013904223 and returns about 0.47. The same seed therefore gives the same sequence each
    // time.
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(int32_t(state)) / 2147483648.0f;
    }
};

// Equal temperament around note 69 at 440 Hz, with twelve notes to a doubling: note 57 gives 220
// Hz. The argument may be fractional, which tonal uses for its slight detuning of the right
// channel.
double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Each name selects one branch of voiceSample. Choir, Chop and Hum share a branch and differ only
// in the vowel they use.
enum class Voice { Bass, Acid, Sub, Keys, Stab, Arp, Pluck, Pad, Reese, Choir, Chop, Hum, Air, Drone, Hiss };

// A note of a pattern: start and length in sixteenths, its key.
struct Note {
    // The key is a MIDI note number before the bar's transposition. Notes that share a step sound
    // together, which is how the chords below are written.
    int step, length, key;
};

// One sample of a voice at `t` seconds into a note of `duration` seconds.
float voiceSample(Voice voice, double hz, double t, double duration, Noise& noise, double& state) {
    // Phase is worked out afresh from the time since the note began, so oscillators keep no memory
    // between calls. The filter state and the noise do, so the samples of a note must be asked for
    // in order, once each, with the same state variable.
    const double phase = std::fmod(hz * t, 1.0);
    const double saw = 2.0 * phase - 1.0;
    const double sine = std::sin(kTwoPi * phase);
    // Straight ramps at both ends keep notes from clicking: 4 ms up and 10 ms down to the note's
    // end. At 5 ms before the end the release factor is 0.5, and the clamp holds it between 0 and
    // 1 elsewhere.
    const double release = std::clamp((duration - t) / 0.01, 0.0, 1.0);
    const double attack = std::min(1.0, t / 0.004);
    // A one-pole low pass: each call moves the state by a fraction of its distance to the input
    // and returns it. Calling it twice for one sample would advance it twice. The fraction is per
    // sample, so the same number gives a slightly higher cutoff at 48000 than at 44100.
    auto lowpass = [&](double x, double coefficient) { return state += coefficient * (x - state); };
    double out = 0.0;
    switch (voice) {
    case Voice::Bass:
        out = lowpass(saw, 0.06) * 1.5 + 0.6 * sine;
        break;
    case Voice::Acid:
        // A square wave through a filter that closes as the note rings. The coefficient starts at
        // 0.27, is about 0.12 after a tenth of a second, and settles toward 0.02, which makes the
        // bright, falling attack.
        out = lowpass(phase < 0.5 ? 1.0 : -1.0, 0.02 + 0.25 * std::exp(-t * 9.0));
        break;
    case Voice::Sub:
        // The slow sine inside bends the phase twice a second, and the factor after it moves the
        // level between 0.4 and 1.0 four times a second. Both count from the start of the note,
        // not from the tempo.
        out = std::sin(kTwoPi * phase + 0.6 * std::sin(kTwoPi * 2.0 * t)) *
              (0.7 + 0.3 * std::sin(kTwoPi * 4.0 * t));
        break;
    case Voice::Keys: // two-operator bell-like electric piano
        // The modulator runs at the carrier's own frequency, so the overtones stay harmonic. Its
        // depth fades faster than the level, so a note begins bright and softens toward a plain
        // sine.
        out = std::sin(kTwoPi * phase +
                       1.2 * std::exp(-t * 5.0) * std::sin(kTwoPi * std::fmod(hz * t * 1.0, 1.0))) *
              std::exp(-t * 1.6);
        break;
    case Voice::Stab:
        out = lowpass(saw, 0.05 + 0.3 * std::exp(-t * 12.0)) * std::exp(-t * 4.0) * 1.6;
        break;
    case Voice::Arp:
        out = (phase < 0.3 ? 1.0 : -1.0) * 0.5 * std::exp(-t * 6.0);
        break;
    case Voice::Pluck:
        // Filter and level fall together, the coefficient from 0.41 toward 0.01. The small
        // constant keeps the filter moving once the exponential has died away.
        out = lowpass(saw, 0.4 * std::exp(-t * 8.0) + 0.01) * std::exp(-t * 5.0) * 2.0;
        break;
    case Voice::Pad: {
        // A second sawtooth 0.6% sharp drifts against the first. At key 55, about 196 Hz, the
        // fundamentals beat a little more than once a second, and the 0.35 s ramp adds a slow
        // swell on top of the common attack.
        const double detuned = 2.0 * std::fmod(hz * 1.006 * t, 1.0) - 1.0;
        out = lowpass(0.5 * (saw + detuned), 0.03) * std::min(1.0, t / 0.35) * 1.5;
        break;
    }
    case Voice::Reese: {
        // Twice the pad's detuning for a rougher beat. The two waves are summed without halving,
        // so this voice can exceed 1, which is acceptable because levels are set after the whole
        // loop is mixed.
        const double detuned = 2.0 * std::fmod(hz * 1.012 * t, 1.0) - 1.0;
        out = lowpass(saw + detuned, 0.08);
        break;
    }
    case Voice::Choir:
    case Voice::Chop:
    case Voice::Hum: {
        // Harmonics weighted by two vowel formants; the chop moves between vowels.
        const double vowel = voice == Voice::Chop  ? 0.5 + 0.5 * std::sin(kTwoPi * 3.0 * t)
                             : voice == Voice::Hum ? 0.0
                                                   : 1.0;
        // A vowel of 0 puts the two resonances at 300 and 870 Hz, and 1 puts them at 750 and 1170.
        // Hum stays at the lower pair and Choir at the upper, while Chop starts each note halfway,
        // at 525 and 1020.
        const double f1 = 300.0 + 450.0 * vowel, f2 = 870.0 + 300.0 * vowel;
        const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t);
        // Stopping at 4000 Hz bounds the work and keeps the harmonics far below half of either
        // sample rate. At key 60, about 261.6 Hz, fifteen harmonics are added, the last near 3924
        // Hz.
        for (int h = 1; h * hz < 4000.0; ++h) {
            const double f = h * hz;
            // Each resonance is a bell curve around its centre, the second weaker and wider. The
            // last term leaves a faint share of every harmonic, so notes whose harmonics fall
            // between the resonances are still heard.
            const double weight = std::exp(-std::pow((f - f1) / 120.0, 2.0)) +
                                  0.6 * std::exp(-std::pow((f - f2) / 160.0, 2.0)) + 0.15 / h;
            out += weight * std::sin(kTwoPi * std::fmod(f * vibrato * t, 1.0));
        }
        out *= std::min(1.0, t / 0.06) * 0.5;
        break;
    }
    case Voice::Air:
        // Heavy filtering leaves little of the noise's level, hence the gain of 3. The quiet sine
        // below it swells and fades over four seconds.
        out = lowpass(noise.next(), 0.02) * 3.0 + 0.2 * sine * (0.5 + 0.5 * std::sin(kTwoPi * 0.25 * t));
        break;
    case Voice::Drone:
        // The second sine at 1.5 times the pitch is a fifth above the first. The factor at the end
        // moves the sum between 0.2 and 1.0 of its level, about once every 3.3 seconds.
        out = (sine + 0.5 * std::sin(kTwoPi * std::fmod(hz * 1.5 * t, 1.0)) +
               0.3 * lowpass(noise.next(), 0.01)) *
              (0.6 + 0.4 * std::sin(kTwoPi * 0.3 * t));
        break;
    case Voice::Hiss:
        // The noise goes in unfiltered so its top end stays, while the sawtooth is darkened almost
        // to its fundamental and raised to be heard beneath it.
        out = 0.3 * noise.next() + lowpass(saw, 0.01) * 2.0;
        break;
    }
    return float(out * attack * release);
}

// The common description of a loop. The tempo must agree with the three digits in the path,
// because the programs learn a sample's tempo only from its file name.
struct LoopShape {
    std::string path;
    int tempo, bars, channels, rate;
};

// The sample of a loop's frames: exactly `bars` bars of sixteenths at the tempo and rate.
FactorySample shaped(const LoopShape& shape, const Mono& left, const Mono& right) {
    // Both channels must have the same length: the loops below run over the left one and index the
    // right with the same counter.
    FactorySample sample;
    sample.path = shape.path;
    sample.kind = FactorySample::Kind::Loop;
    sample.tempo = shape.tempo;
    sample.channels = shape.channels;
    sample.rate = shape.rate;
    sample.frames = left.size();
    // One sixteenth in whole frames. It must use the same formula and rounding as tonal and drums,
    // so that 16 slots a bar fill the sample exactly: 92 BPM at 44100 gives 7190.2, rounded to
    // 7190, and two bars make 230080 frames.
    sample.slotFrames = size_t(std::lround(60.0 / shape.tempo / 4.0 * shape.rate));
    float peak = 0.0f;
    for (size_t i = 0; i < left.size(); ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    // One factor from the louder channel's peak serves both, which brings that peak to 0.9 and
    // keeps the balance between them. A silent loop has no peak to divide by and is left unscaled.
    const float scale = peak > 0.0f ? 0.9f / peak : 1.0f;
    for (size_t i = 0; i < left.size(); ++i) {
        // The last 220 frames, about 5 ms, run down to zero, so the final frame is silent. Halfway
        // through, 110 frames before the last, the factor is 0.5.
        const float fade = std::min(1.0f, float(left.size() - 1 - i) / 220.0f);
        if (shape.channels == 1) {
            // Mono takes the average of the two channels, so it cannot exceed the 0.9 peak, and
            // may end lower where the channels differ.
            sample.pcm.push_back(0.5f * (left[i] + right[i]) * scale * fade);
        } else {
            sample.pcm.push_back(left[i] * scale * fade);
            sample.pcm.push_back(right[i] * scale * fade);
        }
    }
    return sample;
}

// A tonal loop: the pattern of one bar repeated, transposed per bar by `moves`.
FactorySample tonal(const LoopShape& shape, Voice voice, const std::vector<Note>& bar,
                    const std::vector<int>& moves, uint32_t seed) {
    // Rounding the sixteenth first and multiplying afterward starts every step on a whole frame.
    // Rounding the total instead could leave the loop a few frames off the grid that slotFrames
    // describes.
    const size_t step = size_t(std::lround(60.0 / shape.tempo / 4.0 * shape.rate));
    const size_t frames = step * 16 * size_t(shape.bars);
    Mono left(frames, 0.0f), right(frames, 0.0f);
    // One generator serves the whole loop, and the left and right samples draw from it in turn.
    // Noisy voices thus get different noise in each channel, and changing the order of notes or
    // calls changes the result for the same seed.
    Noise noise{seed};
    for (int b = 0; b < shape.bars; ++b)
        for (const Note& note : bar) {
            // Moves repeat when there are fewer of them than bars: Vinyl Air has eight bars and
            // four moves, so its sixth bar takes the second move again and key 48 sounds as 51. An
            // empty list leaves the pattern untransposed.
            const int key = note.key + (moves.empty() ? 0 : moves[size_t(b) % moves.size()]);
            const size_t from = (size_t(b) * 16 + size_t(note.step)) * step;
            const size_t length = size_t(note.length) * step;
            const double duration = double(length) / shape.rate;
            // Each note starts with its filters at rest, one state per channel, so no tail of an
            // earlier note leaks into it and the detuned channels do not disturb each other.
            double stateL = 0.0, stateR = 0.0;
            // The second condition cuts a note that would run past the end of the loop. It is not
            // wrapped to the beginning, and its release ramp still refers to the full length.
            for (size_t i = 0; i < length && from + i < frames; ++i) {
                const double t = double(i) / shape.rate;
                left[from + i] += voiceSample(voice, midiHz(key), t, duration, noise, stateL);
                // The right channel a few cents apart: stereo width.
                right[from + i] += voiceSample(voice, midiHz(key + 0.06), t, duration, noise, stateR);
            }
        }
    // Levels are settled only after all notes are summed, since chords can add up well beyond 1.
    // Each channel is handled on its own here, before shaped measures the pair together.
    pad_samples::normalize(left, 0.9f);
    pad_samples::normalize(right, 0.9f);
    return shaped(shape, left, right);
}

// A drum loop of the shared sequencer, taken to the shape's rate and channels.
FactorySample drums(const LoopShape& shape, int character, std::vector<pad_samples::Track> tracks,
                    float swing, bool crushed) {
    // The character, swing and crushed settings go straight to the sequencer. Its result is read
    // below as interleaved stereo even for mono shapes, with the folding left to shaped.
    const FactorySample made = pad_samples::loop(
        {shape.path.c_str(), shape.tempo, character, std::move(tracks), swing, crushed}, shape.bars);
    // Linear interpolation to the shape's rate, over exactly the loop's bars at that rate.
    const size_t step = size_t(std::lround(60.0 / shape.tempo / 4.0 * shape.rate));
    const size_t frames = step * 16 * size_t(shape.bars);
    Mono left(frames), right(frames);
    // Source frames per output frame. Taking it from the two lengths, not from the nominal rates,
    // stretches the sequencer's loop to fill the target grid exactly, whatever rounding it used
    // itself.
    const double ratio = double(made.frames) / double(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double at = double(i) * ratio;
        // Both indices stop at the last source frame, so the final output frames blend that frame
        // with itself and do not read past the end. The source must hold at least one frame for
        // the subtraction to be valid.
        const size_t k = std::min(size_t(at), made.frames - 1), k1 = std::min(k + 1, made.frames - 1);
        // The fraction between two source frames: position 10.25 takes three quarters of frame 10
        // and one quarter of frame 11.
        const float f = float(at - double(k));
        left[i] = made.pcm[2 * k] + f * (made.pcm[2 * k1] - made.pcm[2 * k]);
        right[i] = made.pcm[2 * k + 1] + f * (made.pcm[2 * k1 + 1] - made.pcm[2 * k + 1]);
    }
    return shaped(shape, left, right);
}

// Stores a single hit without the scaling and end fade that loops receive. The frame count equals
// the number of values, which means one channel, and the whole hit forms a single slot. Fields not
// set here keep the defaults of FactorySample.
FactorySample oneShot(const std::string& path, Hit hit, int character) {
    FactorySample sample;
    sample.path = path;
    sample.pcm = pad_samples::synthesize(hit, character);
    sample.frames = sample.pcm.size();
    sample.slotFrames = sample.frames;
    return sample;
}

} // namespace

// Reads a loop's tempo from its file name, ignoring the folder: "Drums/092 Dusty Break.wav" gives
// 92. Names without three leading digits, such as one-shots, give 120, and so does an empty path.
int sampleTempo(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    // The length test comes first so that the indexing is valid for short names. The casts matter
    // because isdigit is undefined for negative values, which a plain char may hold.
    if (name.size() < 4 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])) ||
        !std::isdigit(static_cast<unsigned char>(name[2])))
        return 120;
    // The conversion is decimal, so a leading zero does no harm and "092" is read as 92.
    return std::atoi(name.substr(0, 3).c_str());
}

// Builds the complete set, loops first and then one-shots, in a fixed order. Sample rates, channel
// counts and lengths vary from loop to loop, so callers must take them from each sample.
std::vector<FactorySample> tolvarFactorySamples() {
    using H = Hit;
    constexpr int k44 = 44100, k48 = 48000;
    std::vector<FactorySample> s;
    // Drums.
    s.push_back(drums({"Drums/092 Dusty Break.wav", 92, 2, 2, k44}, 1,
                      {{H::Kick, "x.....x...x.....", 0.0f, 1.0f},
                       {H::Snare, "....x.......x..o", 0.0f, 0.8f},
                       {H::HatClosed, "x.x.x.x.x.x.x.xo", 0.3f, 0.4f}},
                      0.12f, true));
    s.push_back(drums({"Drums/070 Slow Boom.wav", 70, 2, 2, k48}, 2,
                      {{H::Kick808, "x.........x.....", 0.0f, 1.0f},
                       {H::Clap, "........x.......", 0.0f, 0.7f},
                       {H::HatClosed, "..x...x...x...x.", -0.3f, 0.35f}},
                      0.0f, false));
    s.push_back(drums({"Drums/120 House Floor.wav", 120, 4, 2, k44}, 0,
                      {{H::Kick, "x...x...x...x...", 0.0f, 1.0f},
                       {H::Clap, "....x.......x...", 0.0f, 0.6f},
                       {H::HatOpen, "..x...x...x...x.", 0.4f, 0.4f}},
                      0.0f, false));
    // A mono shape still goes through two rendered channels and is folded at the end. At 128 BPM
    // and 48000 a sixteenth is exactly 5625 frames, so no rounding takes place.
    s.push_back(drums({"Drums/128 Techno Pulse.wav", 128, 4, 1, k48}, 3,
                      {{H::KickHard, "x...x...x...x...", 0.0f, 1.0f},
                       {H::Rim, "..x..x....x..x..", 0.0f, 0.4f},
                       {H::HatClosed, "xxxxxxxxxxxxxxxx", 0.0f, 0.25f}},
                      0.0f, false));
    s.push_back(drums({"Drums/140 Breaks.wav", 140, 4, 2, k44}, 1,
                      {{H::Kick, "x.x.......x.....", 0.0f, 1.0f},
                       {H::SnareTight, "....x..o.o..x...", 0.1f, 0.8f},
                       {H::HatClosed, "x.x.x.x.x.x.x.x.", -0.4f, 0.35f},
                       {H::Ride, "x...x...x...x...", 0.5f, 0.2f}},
                      0.0f, false));
    s.push_back(drums({"Drums/174 Jungle Roll.wav", 174, 8, 2, k44}, 2,
                      {{H::Kick, "x.........x.....", 0.0f, 1.0f},
                       {H::Snare, "....x..o.o..x..o", 0.0f, 0.8f},
                       {H::HatClosed, "x.xxx.xxx.xxx.xx", 0.3f, 0.3f}},
                      0.0f, true));
    s.push_back(drums({"Drums/100 Lo-Fi Swing.wav", 100, 2, 1, k44}, 3,
                      {{H::Kick, "x......x..x.....", 0.0f, 1.0f},
                       {H::Rim, "....x.......x...", 0.0f, 0.7f},
                       {H::HatPedal, "x.x.x.x.x.x.x.x.", 0.0f, 0.4f}},
                      0.2f, true));
    // Percussion.
    s.push_back(drums({"Percussion/110 Conga Circle.wav", 110, 4, 2, k44}, 0,
                      {{H::CongaLow, "x..x..x...x..x..", -0.4f, 0.9f},
                       {H::CongaHigh, "..x...x.x...x.x.", 0.4f, 0.7f},
                       {H::Shaker, "xoxoxoxoxoxoxoxo", 0.1f, 0.3f}},
                      0.05f, false));
    s.push_back(
        drums({"Percussion/096 Shaker Bed.wav", 96, 2, 1, k48}, 1,
              {{H::Shaker, "xoooxoooxoooxooo", 0.0f, 0.8f}, {H::Tambourine, "....x.......x...", 0.0f, 0.5f}},
              0.1f, false));
    s.push_back(drums({"Percussion/125 Bell Drive.wav", 125, 4, 2, k44}, 2,
                      {{H::Cowbell, "x..x..x...x.x...", 0.3f, 0.6f},
                       {H::Clave, "x..x...x..x.x...", -0.3f, 0.6f},
                       {H::Agogo, "..x...x...x...xx", 0.0f, 0.5f}},
                      0.0f, false));
    // Bass.
    const std::vector<Note> walk = {{0, 3, 36}, {4, 2, 36}, {6, 2, 43}, {8, 3, 39}, {12, 2, 41}, {14, 2, 43}};
    // The moves shift the whole bar: two bars as written, then one four semitones lower, where the
    // opening 36 becomes 32, then one two lower. The closing number seeds the noise, which this
    // voice does not draw on.
    s.push_back(tonal({"Bass/092 Round Bass.wav", 92, 4, 1, k44}, Voice::Bass, walk, {0, 0, -4, -2}, 11));
    s.push_back(tonal(
        {"Bass/128 Acid Line.wav", 128, 4, 1, k48}, Voice::Acid,
        {{0, 1, 33}, {2, 1, 45}, {3, 1, 33}, {5, 2, 36}, {8, 1, 33}, {10, 1, 40}, {11, 1, 45}, {14, 2, 38}},
        {0, 0, 3, -2}, 12));
    s.push_back(tonal({"Bass/140 Sub Wobble.wav", 140, 4, 2, k44}, Voice::Sub,
                      {{0, 6, 31}, {8, 4, 31}, {12, 4, 34}}, {0, 0, 5, 3}, 13));
    s.push_back(tonal({"Bass/085 Dub Bass.wav", 85, 4, 2, k48}, Voice::Bass,
                      {{0, 4, 33}, {6, 2, 33}, {10, 4, 40}}, {0, 5, 3, 0}, 14));
    // Keys.
    const std::vector<Note> chord = {{0, 14, 60}, {0, 14, 63}, {0, 14, 67}, {0, 14, 70}};
    // The four chord notes last 14 of the 16 sixteenths, so every bar ends with a rest of two,
    // about 0.375 s at 80 BPM, before the transposed chord enters.
    s.push_back(tonal({"Keys/080 Dusty Keys.wav", 80, 4, 2, k44}, Voice::Keys, chord, {0, -4, -7, -2}, 21));
    s.push_back(tonal({"Keys/092 Chord Stabs.wav", 92, 2, 2, k44}, Voice::Stab,
                      {{0, 2, 57},
                       {0, 2, 60},
                       {0, 2, 64},
                       {6, 2, 57},
                       {6, 2, 60},
                       {6, 2, 64},
                       {10, 2, 59},
                       {10, 2, 62},
                       {10, 2, 65}},
                      {0, -2}, 22));
    s.push_back(tonal({"Keys/110 Rhodes Walk.wav", 110, 4, 1, k48}, Voice::Keys,
                      {{0, 4, 62}, {4, 4, 65}, {8, 4, 69}, {12, 4, 72}}, {0, -5, -3, -7}, 23));
    // Synth.
    s.push_back(tonal({"Synth/120 Arp Cascade.wav", 120, 4, 2, k44}, Voice::Arp,
                      {{0, 1, 60},
                       {1, 1, 64},
                       {2, 1, 67},
                       {3, 1, 72},
                       {4, 1, 76},
                       {5, 1, 72},
                       {6, 1, 67},
                       {7, 1, 64},
                       {8, 1, 60},
                       {9, 1, 64},
                       {10, 1, 67},
                       {11, 1, 72},
                       {12, 1, 76},
                       {13, 1, 79},
                       {14, 1, 76},
                       {15, 1, 72}},
                      {0, -3, -5, 2}, 31));
    s.push_back(tonal({"Synth/128 Pluck Sequence.wav", 128, 4, 2, k48}, Voice::Pluck,
                      {{0, 2, 69}, {3, 2, 72}, {6, 2, 76}, {8, 2, 74}, {11, 2, 72}, {14, 2, 67}},
                      {0, 0, -2, 3}, 32));
    // Eight moves cover the eight bars one to one. The notes fill the bar and start anew in the
    // next, so the pad's slow swell returns every 2.4 seconds and the sound is not one unbroken
    // tone.
    s.push_back(tonal({"Synth/100 Wide Pad.wav", 100, 8, 2, k44}, Voice::Pad,
                      {{0, 16, 55}, {0, 16, 62}, {0, 16, 67}}, {0, 0, -2, -2, 3, 3, 1, 1}, 33));
    s.push_back(tonal({"Synth/174 Reese Stab.wav", 174, 4, 1, k44}, Voice::Reese,
                      {{0, 6, 38}, {8, 3, 38}, {12, 4, 41}}, {0, 0, -2, 1}, 34));
    // Vocal.
    s.push_back(tonal({"Vocal/090 Ooh Choir.wav", 90, 4, 2, k44}, Voice::Choir, {{0, 16, 60}, {0, 16, 67}},
                      {0, -4, -2, -5}, 41));
    s.push_back(tonal({"Vocal/120 Chop Vowels.wav", 120, 2, 1, k44}, Voice::Chop,
                      {{0, 2, 67}, {3, 1, 67}, {6, 2, 70}, {10, 2, 72}, {13, 3, 70}}, {0, -2}, 42));
    s.push_back(tonal({"Vocal/075 Hum Line.wav", 75, 2, 2, k48}, Voice::Hum,
                      {{0, 6, 57}, {8, 4, 60}, {12, 4, 62}}, {0, -2}, 43));
    // Textures.
    s.push_back(
        tonal({"Textures/070 Vinyl Air.wav", 70, 8, 2, k44}, Voice::Air, {{0, 16, 48}}, {0, 3, 5, 3}, 51));
    s.push_back(tonal({"Textures/080 Rain Drone.wav", 80, 4, 2, k48}, Voice::Drone, {{0, 16, 43}},
                      {0, 0, 2, -2}, 52));
    // Both notes add their own unfiltered noise, and the two channels are then averaged into one.
    // The fifth between keys 52 and 59 moves down three semitones on every second bar.
    s.push_back(tonal({"Textures/100 Tape Hiss Pad.wav", 100, 4, 1, k44}, Voice::Hiss,
                      {{0, 16, 52}, {0, 16, 59}}, {0, -3}, 53));
    // One-shots.
    const std::pair<const char*, Hit> shots[] = {
        {"One-Shots/Kick Deep.wav", H::Kick808},
        {"One-Shots/Snare Crack.wav", H::Snare},
        {"One-Shots/Clap Room.wav", H::Clap},
        {"One-Shots/Hat Tight.wav", H::HatClosed},
        {"One-Shots/Bass Hit.wav", H::BassHit},
        {"One-Shots/Chord Stab.wav", H::SynthChord},
        {"One-Shots/Vox Ah.wav", H::VoxAh},
        {"One-Shots/Bell Hit.wav", H::Bell},
        {"One-Shots/Sub Drop.wav", H::SubDrop},
        {"One-Shots/Brass Stab.wav", H::BrassStab},
        {"One-Shots/Orchestra Hit.wav", H::OrchestraStab},
        {"One-Shots/Zap.wav", H::Zap},
    };
    // All hits use the same character, 1, so they differ only by the kind of hit. The paths keep
    // the One-Shots folder that padFor in TolvarFactoryPrograms.cpp relies on.
    for (const auto& [path, hit] : shots)
        s.push_back(oneShot(path, hit, 1));
    return s;
}

} // namespace tolvar_resources
