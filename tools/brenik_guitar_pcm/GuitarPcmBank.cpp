/*
 * Synthesizes every sound of the bank from a table of recipes and hands the result to a bank
 * writer. A recipe's function takes a root key, builds raw audio from plucked strings, partials or
 * filtered noise, and wraps it as a Take, either looped or one-shot. BuildGuitarPcmBank walks the
 * table in order and turns each Take into a normalized 16-bit sample, a key zone and an entry in a
 * multisample. Samples are added before the multisample that refers to them by index. Noise seeds
 * are fixed numbers or derived from the root, so no run depends on earlier state.
 */
#include "GuitarPcmBank.h"

#include <algorithm>
#include <cmath>

#include "GuitarPcmSynth.h"

namespace brenik_guitar_pcm {

namespace {

using Clarent::feldane::FeldaneBankWriter;
using Clarent::feldane::MultisampleSpec;
using Clarent::feldane::SampleSpec;
using Clarent::feldane::ZoneSpec;

// About 1 dB below full scale: quantize() turns a peak of 0.89 into 29163 of 32767.
constexpr double kPeak = 0.89;
constexpr double kPi = 3.14159265358979323846;

// One zone's audio before it becomes a bank sample.
struct Take {
    Mono audio;
    // When false, loopStart and loopEnd stay 0 and are not used as positions; the sample then ends
    // at audio.size().
    bool loop = false;
    size_t loopStart = 0, loopEnd = 0; // loopEnd exclusive; the audio holds one guard frame after it
    // The stretch where the pitch neither glides nor is still settling. It is copied into the
    // BankZone for checking and does not change the sound.
    size_t steadyFrom = 0, steadyFrames = 0;
};

// --- guitars and basses on the waveguide ---

enum class Body { None, Steel, Nylon };

// Settings of one instrument, used in two stages: pluck() reads the string fields, finish() reads
// the body and the two filters. A filter frequency of 0 means that filter is skipped.
struct Voice {
    double t60 = 3.0; // of the fundamental at 82.4 Hz; higher strings ring shorter
    double damping = 0.2, pick = 0.13, softness = 0.2, noise = 0.35;
    Body body = Body::None;
    double lowPassHz = 0.0;
    double highPassHz = 0.0;
};

constexpr Voice kSteel{3.0, 0.12, 0.13, 0.15, 0.4, Body::Steel, 0.0, 0.0};
constexpr Voice kNylon{2.4, 0.30, 0.18, 0.55, 0.25, Body::Nylon, 6000.0, 0.0};
constexpr Voice kClean{4.0, 0.20, 0.10, 0.20, 0.30, Body::None, 7000.0, 70.0};
constexpr Voice kJazz{3.0, 0.42, 0.30, 0.60, 0.20, Body::None, 2500.0, 60.0};
// The code that plucks kLead sends the strings through Drive and does not call finish(), so a body
// or filter set here would have no effect.
constexpr Voice kLead{5.0, 0.25, 0.12, 0.20, 0.30, Body::None, 0.0, 0.0};
constexpr Voice kHarmonic{6.0, 0.48, 0.50, 0.85, 0.05, Body::Steel, 0.0, 0.0};
constexpr Voice kFingerBass{3.0, 0.35, 0.20, 0.60, 0.15, Body::None, 2500.0, 0.0};
constexpr Voice kPickBass{2.5, 0.15, 0.10, 0.10, 0.35, Body::None, 5000.0, 0.0};
constexpr Voice kSlapBass{1.6, 0.08, 0.06, 0.05, 0.30, Body::None, 0.0, 30.0};
constexpr Voice kClav{1.5, 0.08, 0.05, 0.05, 0.30, Body::None, 0.0, 150.0};
// Palm-muted: the hand on the bridge kills the string within a fraction of a second.
constexpr Voice kMuted{0.12, 0.45, 0.15, 0.30, 0.50, Body::Steel, 0.0, 0.0};
// Has no body, unlike kMuted, and rings nearly twice as long, so the muted notes and funk chords
// keep a recognizable pitch.
constexpr Voice kMutedClean{0.22, 0.40, 0.12, 0.25, 0.40, Body::None, 6000.0, 70.0};
constexpr Voice kMutedBass{0.25, 0.40, 0.20, 0.50, 0.20, Body::None, 3000.0, 0.0};

// The tables are function-local statics, so the returned reference stays valid for the life of the
// program. Body::None yields an empty list, though finish() tests for it first and skips the
// resonator.
const std::vector<Mode>& bodyModes(Body body) {
    static const std::vector<Mode> steel = {
        {102, 0.12, 0.9}, {198, 0.10, 0.6}, {290, 0.08, 0.35}, {420, 0.06, 0.25}, {950, 0.03, 0.15}};
    static const std::vector<Mode> nylon = {{96, 0.14, 1.0}, {185, 0.11, 0.7}, {260, 0.08, 0.4}, {520, 0.05, 0.2}};
    static const std::vector<Mode> none;
    return body == Body::Steel ? steel : body == Body::Nylon ? nylon : none;
}

// A string of the voice at hz, `frames` long, plucked at `start`; `ring` scales its decay.
Mono pluck(const Voice& v, double hz, size_t frames, uint32_t seed, size_t start = 0, double ring = 1.0,
            std::function<double(size_t)> glide = {}, double level = 1.0) {
    StringSpec spec;
    spec.hz = hz;
    // Decay shrinks with pitch by a power of 0.4. With t60 = 3.0 and ring = 1, a string at 82.4 Hz
    // gets 3.0 s, and one two octaves up at 329.6 Hz gets 3.0 * 0.25^0.4, about 1.7 s.
    spec.t60 = v.t60 * ring * std::pow(82.4 / hz, 0.4);
    spec.damping = v.damping;
    spec.pick = v.pick;
    spec.softness = v.softness;
    spec.noise = v.noise;
    spec.level = level;
    spec.seed = seed;
    spec.glide = std::move(glide);
    return PluckString(spec, frames, start);
}

// What follows the strings: the body, then the tone filters.
void finish(const Voice& v, Mono& x) {
    if (v.body != Body::None) x = Resonate(x, bodyModes(v.body));
    if (v.lowPassHz > 0) LowPass(x, v.lowPassHz);
    if (v.highPassHz > 0) HighPass(x, v.highPassHz);
}

// Loops a take at `loopStart` over `loopFrames`: level held from just before, cross-faded.
Take looped(Mono x, size_t loopStart, size_t loopFrames, size_t fade, size_t window, bool equalPower) {
    // The fade may take at most half the loop. The caller must also keep loopStart at or above the
    // fade, because the subtraction below is unsigned.
    fade = std::min(fade, loopFrames / 2);
    // Runs before the cross-fade, and from the start of the fade region, so that the pieces being
    // blended already have the same level. A string still decaying there would make the loop pulse
    // on each pass.
    HoldLevelFrom(x, loopStart - fade, window);
    CrossfadeLoop(x, loopStart, loopFrames, fade, equalPower);
    Take t;
    t.audio = std::move(x);
    t.loop = true;
    t.loopStart = loopStart;
    t.loopEnd = loopStart + loopFrames;
    t.steadyFrom = loopStart;
    t.steadyFrames = loopFrames;
    return t;
}

// A one-shot of `seconds`, faded over its last `fade` seconds; its pitch is checked
// over [from, from + frames).
Take oneShot(Mono x, double seconds, double fade, double from = 0.04, double span = 0.1) {
    // Sets the exact length first, padding with silence or trimming, so that the fade lands on the
    // real last frames.
    x.resize(Frames(seconds), 0.0f);
    FadeOut(x, Frames(fade));
    Take t;
    t.audio = std::move(x);
    t.steadyFrom = Frames(from);
    // Clips the checked span to the end of the audio. `from` must lie inside `seconds`, or this
    // unsigned subtraction wraps round.
    t.steadyFrames = std::min(Frames(span), t.audio.size() - t.steadyFrom);
    return t;
}

// Averaging over whole periods keeps the level measure free of ripple.
size_t levelWindow(double hz) {
    return std::max<size_t>(256, PeriodLoopFrames(hz, 0.02));
}

// A note that sustains on a loop. Higher strings fade sooner, so their loops start sooner
// (`loopAt` is for the low E string), while the note is still well above its noise.
Take sustainedNote(const Voice& v, int root, uint32_t seed, double loopAt = 0.30, double loopSeconds = 0.10) {
    const double hz = KeyHz(root);
    // Scales the loop start by pitch with a floor of 0.12 s. At loopAt = 0.30, key 40 loops from
    // 0.30 s, key 28 from about 0.38 s and key 80 from about 0.13 s. The floor also keeps the
    // start beyond the 0.04 s fade that looped() subtracts from it.
    const size_t start = Frames(std::max(0.12, loopAt * std::pow(KeyHz(40) / hz, 0.35)));
    const size_t frames = PeriodLoopFrames(hz, loopSeconds);
    // Renders 10 ms past the loop end, which leaves room for the guard frame that a Take must hold
    // there.
    Mono x = pluck(v, hz, start + frames + Frames(0.01), seed);
    finish(v, x);
    return looped(std::move(x), start, frames, Frames(0.04), levelWindow(hz), false);
}

// The fade and the checked span are 0.05 s and 0.1 s, and shrink only for notes under 0.2 s. A
// 0.12 s note would get a 0.03 s fade and a 0.06 s span.
Take shortNote(const Voice& v, int root, uint32_t seed, double seconds, double ring = 1.0) {
    Mono x = pluck(v, KeyHz(root), Frames(seconds), seed, 0, ring);
    finish(v, x);
    return oneShot(std::move(x), seconds, std::min(0.05, seconds / 4), 0.03, std::min(0.1, seconds / 2));
}

// Root, fifth and octave of one pick stroke through the amp. The fifth is pure (3:2), so
// the chord repeats every two root periods and loops cleanly.
Mono powerChord(int root, uint32_t seed, size_t frames, double ring, double drive) {
    // Only the root comes from the key table. The fifth and octave are exact multiples of it, so
    // two root periods hold three of the fifth and four of the octave; an equal-tempered fifth
    // would break that cycle.
    const double hz = KeyHz(root);
    Mono x;
    const double ratios[3] = {1.0, 1.5, 2.0};
    for (int i = 0; i < 3; ++i)
        MixInto(x, pluck(kLead, hz * ratios[i], frames, seed + uint32_t(i), Frames(0.005 * i), ring), 0);
    x.resize(frames, 0.0f);
    // Drives the sum, not each string, so the strings distort against each other as in one
    // amplifier.
    Drive(x, drive, 3500.0);
    return x;
}

// Strings of a chord (semitones over the root) struck one after another, `stagger`
// seconds apart: from the lowest string down-stroke, from the highest up-stroke.
Mono strum(const Voice& v, int root, const std::vector<int>& intervals, bool up, double stagger, size_t frames,
           uint32_t seed, double ring = 1.0) {
    Mono x(frames, 0.0f);
    const size_t n = intervals.size();
    for (size_t i = 0; i < n; ++i) {
        // The string's place in the stroke, which sets both its delay and its level. In an
        // up-stroke of six strings the highest (i = 5) gets order 0 and sounds at once at level
        // 1.0, while the lowest gets order 5, five staggers later at 0.7.
        const size_t order = up ? n - 1 - i : i;
        const double level = 1.0 - 0.06 * double(order);
        MixInto(x, pluck(v, KeyHz(root + intervals[i]), frames, seed + uint32_t(i) * 7, Frames(stagger * double(order)), ring, {}, level), 0);
    }
    x.resize(frames);
    finish(v, x);
    return x;
}

Take sustainedStrum(int root, const std::vector<int>& intervals, bool up, uint32_t seed) {
    // The last of six strings sounds 60 ms into a down-stroke, well before the fade region begins
    // at 0.35 s, so no attack gets into the loop.
    const size_t start = Frames(0.45), frames = Frames(0.25);
    Mono x = strum(kSteel, root, intervals, up, up ? 0.009 : 0.012, start + frames + Frames(0.01), seed);
    // Equal-tempered strings never line up again, so the loop blends like a pad's.
    return looped(std::move(x), start, frames, Frames(0.1), 2048, true);
}

// A pick or thumb hitting: a few milliseconds of shaped noise.
Mono burst(double seconds, double lowHz, double highHz, uint32_t seed) {
    // The envelope's time constant is a quarter of the length, so the noise has dropped to about
    // 2% by its last frame and needs no fade. A lowHz or highHz of 0 leaves that filter out.
    Mono x(Frames(seconds));
    Noise noise(seed);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = float(noise.next() * std::exp(-double(i) / (0.25 * double(x.size()))));
    if (highHz > 0) LowPass(x, highHz);
    if (lowHz > 0) HighPass(x, lowHz);
    return x;
}

// The sound followed by silence up to `seconds`, for what rings on after it.
Mono padded(Mono x, double seconds) {
    // The max means a sound already longer than `seconds` is kept whole.
    x.resize(std::max(x.size(), Frames(seconds)), 0.0f);
    return x;
}

// A pitch factor moving smoothly from `from` to `to` semitones between two times.
std::function<double(size_t)> glideSemitones(double from, double to, double begin, double end) {
    // The two times must differ by at least one frame, since their difference is the divisor
    // below.
    const double b = double(Frames(begin)), e = double(Frames(end));
    // Captures by value because the function outlives this call. From -3 to 0 semitones over 0.02
    // to 0.14 s, the factor is 0.841 up to 0.02 s, 2^(-1.5/12) = 0.917 halfway at 0.08 s, and 1.0
    // from 0.14 s on.
    return [from, to, b, e](size_t t) {
        const double x = std::clamp((double(t) - b) / (e - b), 0.0, 1.0);
        // This curve has zero slope at both ends, so the glide starts and stops without a kink in
        // pitch.
        const double smooth = x * x * (3.0 - 2.0 * x);
        return std::pow(2.0, (from + (to - from) * smooth) / 12.0);
    };
}

// --- keys, basses and pads from partials ---

Take sustainedPartials(int root, const std::vector<Partial>& partials, double loopAt, double loopSeconds, uint32_t seed) {
    // Needs no level hold or cross-fade, unlike looped(), because the partials are steady by
    // loopAt and the loop length is fitted to the pitch. A partial that does not fit the loop must
    // have a steady level of 0 and die out before loopAt.
    const double hz = KeyHz(root);
    const size_t start = Frames(loopAt), frames = LoopFramesFor(hz, loopSeconds);
    Mono x = AdditiveTone(hz, partials, start, frames, seed);
    Take t;
    t.audio = std::move(x);
    t.audio.push_back(t.audio[start]); // the guard frame: the loop repeats exactly
    t.loop = true;
    t.loopStart = start;
    t.loopEnd = start + frames;
    t.steadyFrom = start;
    t.steadyFrames = frames;
    return t;
}

// Copies the voice once per detune value and divides the levels by the number of copies, so the
// summed partial levels stay the same. With {-8, 0, 8} each partial appears three times at a third
// of its level.
std::vector<Partial> ensemble(std::vector<Partial> voice, const std::vector<double>& detunes) {
    std::vector<Partial> out;
    for (double d : detunes)
        for (Partial p : voice) {
            p.detune = d;
            p.peak /= double(detunes.size());
            p.steady /= double(detunes.size());
            out.push_back(p);
        }
    return out;
}

// The upper ratios, 6.9 and 15.3, are not whole multiples, so they have steady level 0 and very
// short decays to be gone before the loop point. Above 1000 Hz they are switched off: key 84, at
// about 1047 Hz, would put the upper one near 16 kHz.
std::vector<Partial> electricPiano(double hz) {
    // Harmonic body with a bright inharmonic tine strike that is gone before the loop.
    const double tine = hz > 1000 ? 0.0 : 0.35;
    return {{1, 1.0, 0.55, 0.002, 0.9, 0},   {2, 0.35, 0.12, 0.002, 0.35, 0}, {3, 0.12, 0.03, 0.002, 0.2, 0},
            {4, 0.05, 0.01, 0.002, 0.15, 0}, {6.9, tine, 0, 0.001, 0.025, 0},  {15.3, tine * 0.4, 0, 0.001, 0.012, 0}};
}

// Peak and steady levels are equal, so the organ tone holds its level from the attack onwards.
std::vector<Partial> drawbars() {
    const double ratio[6] = {1, 2, 3, 4, 6, 8}, level[6] = {1.0, 0.8, 0.6, 0.5, 0.3, 0.35};
    std::vector<Partial> out;
    for (int i = 0; i < 6; ++i) out.push_back({ratio[i], level[i], level[i], 0.004, 0.1, 0});
    return out;
}

// Weights each harmonic by its distance in Hz from three fixed formants, so the vowel stays put
// while the key changes.
std::vector<Partial> choir(double hz) {
    const double formant[3] = {700, 1150, 2600}, gain[3] = {1.0, 0.6, 0.25}, width[3] = {130, 150, 250};
    std::vector<Partial> out;
    for (int h = 1; h * hz <= 5000; ++h) {
        // The floor keeps harmonics that lie between formants faintly present. At key 60 the first
        // harmonic (262 Hz) is far from every formant and gets 0.05, while the third (785 Hz) is
        // near 700 and gets about 0.70 / sqrt(3) = 0.41.
        double shape = 0.05;
        for (int k = 0; k < 3; ++k) shape += gain[k] * std::exp(-std::pow((h * hz - formant[k]) / width[k], 2.0));
        const double level = shape / std::sqrt(double(h));
        out.push_back({double(h), level, level, 0.35, 0.2, 0});
    }
    return out;
}

// From the third entry on, partials start at twice their steady level and settle, while the
// fundamental swells in over a longer attack. The result is a bright onset over a soft body.
std::vector<Partial> glass() {
    const double ratio[7] = {1, 2, 3, 4, 5, 6, 8}, level[7] = {1.0, 0.4, 0.3, 0.18, 0.22, 0.1, 0.12};
    std::vector<Partial> out;
    for (int i = 0; i < 7; ++i)
        out.push_back({ratio[i], i >= 2 ? 2.0 * level[i] : level[i], level[i], i == 0 ? 0.15 : 0.01, 0.5, 0});
    return out;
}

// --- the list ---

using Make = Take (*)(int root);

// One multisample of the bank. The position in the list sets its number, so inserting or
// reordering entries renumbers the waves after them. `make` is a plain function pointer, so its
// lambda cannot capture anything.
struct Recipe {
    const char* name;
    Kind kind;
    int file;
    // Must be in ascending order, since the top key of a zone is worked out from the next root.
    std::vector<int> roots; // one zone per root; Fixed waves have one zone at 60
    Make make;
};

const std::vector<int> kGuitarRoots = {40, 48, 56, 64, 72, 80};
const std::vector<int> kBassRoots = {28, 35, 42, 49, 56};
const std::vector<int> kKeyRoots = {36, 48, 60, 72, 84};
const std::vector<int> kPadRoots = {36, 48, 60, 72};

// The multiplication wraps modulo 2^32, which is well defined for unsigned values and spreads
// neighbouring roots far apart. The salt separates recipes that share a root; changing one changes
// the noise and so the output bytes.
uint32_t seedOf(int root, uint32_t salt) {
    return uint32_t(root) * 2654435761u + salt;
}

// Built once, on the first call. The lambdas are only stored here; no audio is made until
// BuildGuitarPcmBank calls them.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list = {
        // Sustained, looped (waves 32-47).
        {"Steel Gtr Pluck", Kind::Tone, 0, kGuitarRoots, [](int r) { return sustainedNote(kSteel, r, seedOf(r, 1)); }},
        {"Nylon Gtr Pluck", Kind::Tone, 0, kGuitarRoots, [](int r) { return sustainedNote(kNylon, r, seedOf(r, 2)); }},
        {"Clean Elec Gtr", Kind::Tone, 0, kGuitarRoots, [](int r) { return sustainedNote(kClean, r, seedOf(r, 3)); }},
        {"Jazz Gtr Mellow", Kind::Tone, 0, kGuitarRoots, [](int r) { return sustainedNote(kJazz, r, seedOf(r, 4)); }},
        {"Steel Harmonics", Kind::Tone, 0, {52, 59, 66, 73, 80},
         [](int r) { return sustainedNote(kHarmonic, r, seedOf(r, 5), 0.35, 0.10); }},
        {"Power Chord", Kind::Chord, 0, {40, 45, 50, 55, 60},
         [](int r) {
             const double hz = KeyHz(r);
             // Passing half the root frequency makes the loop count in pairs of root periods. A
             // loop with an odd number of root periods would cut the fifth in the middle of a
             // cycle.
             const size_t start = Frames(0.30), frames = PeriodLoopFrames(hz / 2.0, 0.10);
             return looped(powerChord(r, seedOf(r, 6), start + frames + Frames(0.01), 1.0, 6.0), start, frames,
                           Frames(0.04), levelWindow(hz / 2.0), false);
         }},
        {"Dist Gtr Lead", Kind::Tone, 0, kGuitarRoots,
         [](int r) {
             const double hz = KeyHz(r);
             const size_t start = Frames(0.30), frames = PeriodLoopFrames(hz, 0.10);
             Mono x = pluck(kLead, hz, start + frames + Frames(0.01), seedOf(r, 7));
             // The distortion comes before looped(), so the level hold and cross-fade work on the
             // final waveform.
             Drive(x, 8.0, 3800.0);
             return looped(std::move(x), start, frames, Frames(0.04), levelWindow(hz), false);
         }},
        {"Major Strum", Kind::Chord, 0, {40, 50}, [](int r) { return sustainedStrum(r, {0, 7, 12, 16, 19, 24}, false, seedOf(r, 8)); }},
        {"Finger Bass", Kind::Tone, 1, kBassRoots,
         [](int r) { return sustainedNote(kFingerBass, r, seedOf(r, 9), 0.30, 0.12); }},
        {"Synth Bass", Kind::Tone, 1, {28, 40, 52, 64},
         [](int r) {
             std::vector<Partial> p = SawPartials(KeyHz(r), 8000, 1.0, 1.0, 1.0, 0.003, 0.12);
             // Lowers only the steady levels, so each note starts bright and darkens as it
             // settles. The fundamental (h = 0) is unchanged and the partial at h = 6 keeps about
             // 37%.
             for (size_t h = 0; h < p.size(); ++h) p[h].steady *= std::exp(-double(h) / 6.0);
             return sustainedPartials(r, p, 0.15, 0.10, seedOf(r, 10));
         }},
        {"E.Piano Tine", Kind::Tone, 1, kKeyRoots,
         [](int r) { return sustainedPartials(r, electricPiano(KeyHz(r)), 0.30, 0.10, seedOf(r, 11)); }},
        {"Drawbar Organ", Kind::Tone, 1, kKeyRoots,
         [](int r) {
             Take t = sustainedPartials(r, drawbars(), 0.05, 0.10, seedOf(r, 12));
             // The key click, over long before the loop.
             MixInto(t.audio, burst(0.004, 0, 3000, seedOf(r, 13)), 0, 0.3);
             return t;
         }},
        {"Clav Keys", Kind::Tone, 1, kKeyRoots, [](int r) { return sustainedNote(kClav, r, seedOf(r, 14), 0.20, 0.08); }},
        {"String Pad", Kind::Tone, 1, kPadRoots,
         [](int r) {
             const auto saw = SawPartials(KeyHz(r), 7000, 1.2, 1.0, 1.0, 0.25, 0.2);
             return sustainedPartials(r, ensemble(saw, {-8, 0, 8}), 0.30, 0.35, seedOf(r, 15));
         }},
        {"Choir Pad", Kind::Tone, 1, kPadRoots,
         [](int r) { return sustainedPartials(r, ensemble(choir(KeyHz(r)), {-4, 0, 4}), 0.35, 0.35, seedOf(r, 16)); }},
        {"Glass Pad", Kind::Tone, 1, kPadRoots,
         [](int r) { return sustainedPartials(r, ensemble(glass(), {0, 5}), 0.30, 0.35, seedOf(r, 17)); }},

        // More chords, then one-shots of a beat or less for rhythm patterns.
        {"Minor Strum", Kind::Chord, 0, {45, 52}, [](int r) { return sustainedStrum(r, {0, 7, 12, 15, 19}, false, seedOf(r, 18)); }},
        {"Maj7 Strum", Kind::Chord, 0, {45, 52}, [](int r) { return sustainedStrum(r, {0, 7, 11, 16, 19}, false, seedOf(r, 19)); }},
        {"Up Strum Sus2", Kind::Chord, 0, {50, 57}, [](int r) { return sustainedStrum(r, {0, 7, 12, 14}, true, seedOf(r, 20)); }},
        {"Pick Bass", Kind::Tone, 1, kBassRoots, [](int r) { return sustainedNote(kPickBass, r, seedOf(r, 21), 0.30, 0.12); }},
        {"Mute Chuck", Kind::Chord, 0, {40, 47, 54},
         [](int r) {
             Mono x = strum(kMuted, r, {0, 7, 12, 16}, false, 0.004, Frames(0.16), seedOf(r, 22));
             MixInto(x, burst(0.004, 2000, 0, seedOf(r, 23)), 0, 0.3);
             return oneShot(std::move(x), 0.16, 0.03);
         }},
        {"Mute Gtr Note", Kind::Tone, 0, kGuitarRoots, [](int r) { return shortNote(kMutedClean, r, seedOf(r, 24), 0.25); }},
        {"Dead Strum", Kind::Fixed, 0, {60},
         [](int) {
             // The root argument is ignored because the sound has one fixed zone; the strings are
             // tuned from key 40. A ring of 0.2 cuts the muted decay from 0.12 s to about 0.024 s
             // on the lowest string, leaving mostly attack.
             Mono x = strum(kMuted, 40, {0, 7, 12, 16, 19, 24}, false, 0.007, Frames(0.12), 25, 0.2);
             MixInto(x, burst(0.03, 800, 6000, 26), 0, 0.4);
             return oneShot(std::move(x), 0.12, 0.03);
         }},
        {"Body Knock", Kind::Fixed, 0, {60},
         [](int) {
             // A knuckle on the top: the body's low modes ring, the tap itself is brief.
             const std::vector<Mode> modes = {{98, 0.18, 30.0}, {196, 0.12, 18.0}, {290, 0.10, 10.0}, {450, 0.06, 6.0}, {1100, 0.03, 2.0}};
             // The 4 ms tap is padded to 0.30 s before the resonator, so that the modes have
             // frames in which to ring out.
             return oneShot(Resonate(padded(burst(0.004, 0, 1500, 27), 0.30), modes, 0.1), 0.30, 0.05);
         }},
        {"Body Slap", Kind::Fixed, 0, {60},
         [](int) {
             const std::vector<Mode> modes = {{150, 0.10, 16.0}, {320, 0.08, 12.0}, {700, 0.05, 8.0}, {2200, 0.02, 4.0}};
             Mono x = Resonate(padded(burst(0.003, 400, 0, 28), 0.22), modes, 0.3);
             // Adds a quiet, damped low string under the slap, as the hand also sets the strings
             // moving.
             MixInto(x, pluck(kMuted, KeyHz(40), Frames(0.22), 29, 0, 0.7), 0, 0.3);
             return oneShot(std::move(x), 0.22, 0.05);
         }},
        {"Power Stab", Kind::Chord, 0, {40, 47, 54},
         [](int r) { return oneShot(powerChord(r, seedOf(r, 30), Frames(0.35), 0.12, 7.0), 0.35, 0.08); }},
        {"Funk Stab", Kind::Chord, 0, {52, 59},
         [](int r) { return oneShot(strum(kMutedClean, r, {0, 4, 10, 14, 19}, true, 0.003, Frames(0.25), seedOf(r, 31)), 0.25, 0.05); }},
        {"Gtr Slide Up", Kind::Tone, 0, {40, 52, 64, 76},
         [](int r) {
             Mono x = pluck(kClean, KeyHz(r), Frames(0.45), seedOf(r, 32), 0, 1.0, glideSemitones(-3, 0, 0.02, 0.14));
             finish(kClean, x);
             // The pitch is checked from 0.20 to 0.32 s, after the glide has reached the root at
             // 0.14 s and before the fade begins at 0.35 s.
             return oneShot(std::move(x), 0.45, 0.10, 0.20, 0.12);
         }},
        {"Gtr Slide Down", Kind::Tone, 0, {40, 52, 64, 76},
         [](int r) {
             Mono x = pluck(kClean, KeyHz(r), Frames(0.50), seedOf(r, 33), 0, 1.0, glideSemitones(0, -5, 0.25, 0.45));
             finish(kClean, x);
             // Here the root is the starting pitch, so the check covers 0.04 to 0.20 s, before the
             // glide begins at 0.25 s.
             return oneShot(std::move(x), 0.50, 0.12, 0.04, 0.16);
         }},
        {"Harmonics Ping", Kind::Tone, 0, {52, 64, 76}, [](int r) { return shortNote(kHarmonic, r, seedOf(r, 34), 0.40); }},
        {"Nylon Pick", Kind::Tone, 0, kGuitarRoots, [](int r) { return shortNote(kNylon, r, seedOf(r, 35), 0.30); }},
        {"Fret Squeak", Kind::Fixed, 0, {60},
         [](int) {
             const size_t n = Frames(0.14);
             Mono x(n);
             double phase = 0;
             for (size_t i = 0; i < n; ++i) {
                 const double t = double(i) / double(n);
                 // The phase is summed frame by frame because the frequency moves from 1800
                 // towards 2700 Hz. Multiplying the current frequency by the elapsed time would
                 // sweep too fast.
                 phase += 2.0 * kPi * (1800.0 + 900.0 * t) / kRate;
                 // The squared sine starts at zero and returns to nearly zero at the end, so the
                 // squeak has no click at either edge.
                 x[i] = float(std::sin(phase) * std::pow(std::sin(kPi * t), 2.0));
             }
             Mono hiss(n);
             Noise noise(36);
             for (size_t i = 0; i < n; ++i) hiss[i] = float(noise.next() * std::pow(std::sin(kPi * double(i) / double(n)), 2.0));
             MixInto(x, Resonate(hiss, {{2200, 0.01, 1.0}}, 0.0), 0, 0.3);
             return oneShot(std::move(x), 0.14, 0.02);
         }},
        {"Pick Scrape", Kind::Fixed, 0, {60},
         [](int) {
             // Noise through a resonance sweeping down the wound strings.
             const size_t n = Frames(0.40);
             Mono x(n);
             Noise noise(37);
             double y1 = 0, y2 = 0;
             for (size_t i = 0; i < n; ++i) {
                 const double t = double(i) / double(n);
                 // Falls by equal ratios in equal times, which the ear hears as an even sweep:
                 // 3500 Hz at the start, about 1775 Hz halfway, close to 900 Hz at the end.
                 const double hz = 3500.0 * std::pow(900.0 / 3500.0, t);
                 // r is the pole radius of a two-pole resonator. It must stay below 1 or the
                 // output would grow without limit; the closer to 1, the narrower the band. The (1
                 // - r) factor below offsets the gain this adds.
                 const double r = 0.995, c = 2.0 * r * std::cos(2.0 * kPi * hz / kRate);
                 const double y = (1.0 - r) * noise.next() + c * y1 - r * r * y2;
                 // y2 must take the old y1 before y1 is overwritten.
                 y2 = y1, y1 = y;
                 // The envelope peaks at t = 0.42 and is back at zero by t = 0.83, about 0.33 s
                 // in. The cap at 1.0 holds it there instead of letting the sine turn negative.
                 x[i] = float(y * std::sin(kPi * std::min(1.0, t * 1.2)));
             }
             return oneShot(std::move(x), 0.40, 0.05);
         }},
        {"Clav Stab", Kind::Tone, 1, {48, 60, 72}, [](int r) { return shortNote(kClav, r, seedOf(r, 38), 0.22, 0.15); }},
        {"Organ Stab", Kind::Tone, 1, {48, 60, 72},
         [](int r) {
             const double hz = KeyHz(r);
             std::vector<Partial> p = drawbars();
             // Its steady level is 0 and its decay 0.06 s, so it marks only the start of the stab.
             p.push_back({3, 0.8, 0.0, 0.002, 0.06, 0}); // percussion on the third harmonic
             // The loop length only adds duration here, as the result becomes a one-shot.
             // oneShot() then sets the length to exactly 0.25 s.
             Mono x = AdditiveTone(hz, p, Frames(0.10), LoopFramesFor(hz, 0.15), seedOf(r, 39));
             MixInto(x, burst(0.004, 0, 3000, seedOf(r, 40)), 0, 0.3);
             return oneShot(std::move(x), 0.25, 0.06);
         }},
        {"E.Piano Stab", Kind::Tone, 1, {48, 60, 72},
         [](int r) {
             const double hz = KeyHz(r);
             Mono x = AdditiveTone(hz, electricPiano(hz), Frames(0.20), LoopFramesFor(hz, 0.10), seedOf(r, 41));
             // An extra decay over the whole tone, since the partials would otherwise hold their
             // steady levels. It leaves 37% at 0.15 s and about 14% at 0.30 s.
             for (size_t i = 0; i < x.size(); ++i) x[i] = float(x[i] * std::exp(-double(i) / (0.15 * kRate)));
             return oneShot(std::move(x), 0.30, 0.06);
         }},
        {"Slap Bass", Kind::Tone, 1, {28, 40, 52},
         [](int r) {
             Mono x = pluck(kSlapBass, KeyHz(r), Frames(0.35), seedOf(r, 42));
             finish(kSlapBass, x);
             // Mixed in after finish(), so the click is not shaped by the voice's filter.
             MixInto(x, burst(0.003, 1500, 0, seedOf(r, 43)), 0, 0.25);
             return oneShot(std::move(x), 0.35, 0.08, 0.06, 0.12);
         }},
        {"Mute Bass", Kind::Tone, 1, {28, 40, 52}, [](int r) { return shortNote(kMutedBass, r, seedOf(r, 44), 0.25); }},
        {"Synth Pluck", Kind::Tone, 1, {48, 60, 72},
         [](int r) {
             const double hz = KeyHz(r);
             std::vector<Partial> p = SawPartials(hz, 9000, 1.0, 1.0, 0.0, 0.002, 0.25);
             // Replaces the common decay with one that shortens up the series, 0.25 s for the
             // fundamental and 0.1 s at h = 10, so the tone dulls as it fades.
             for (size_t h = 0; h < p.size(); ++h) p[h].decay = 0.25 / (1.0 + 0.15 * double(h));
             Mono x = AdditiveTone(hz, p, Frames(0.30), LoopFramesFor(hz, 0.05), seedOf(r, 45));
             return oneShot(std::move(x), 0.35, 0.04, 0.02, 0.1);
         }},
    };
    return list;
}

std::vector<int16_t> quantize(const Mono& x) {
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = int16_t(std::clamp<long>(std::lround(double(x[i]) * 32767.0), -32767, 32767));
    return out;
}

} // namespace

// Reads the names from the recipe list without rendering audio, so it is cheap to call and keeps
// the bank's order.
std::vector<std::string> GuitarPcmWaveNames() {
    std::vector<std::string> names;
    for (const Recipe& r : recipes()) names.push_back(r.name);
    return names;
}

GuitarPcmBank BuildGuitarPcmBank() {
    GuitarPcmBank bank;
    for (const Recipe& recipe : recipes()) {
        BankWave wave;
        wave.name = recipe.name;
        wave.kind = recipe.kind;
        wave.file = recipe.file;
        MultisampleSpec multisample{recipe.name, {}};
        for (size_t z = 0; z < recipe.roots.size(); ++z) {
            const int root = recipe.roots[z];
            Take take = recipe.make(root);
            // Must look at the floats before they become integers, where a NaN or infinity no
            // longer shows. One bad value leaves the flag false for good, but the build goes on;
            // WriteGuitarPcmBank acts on it.
            for (float v : take.audio) bank.finite = bank.finite && std::isfinite(v);
            // Each zone is scaled on its own, so loudness differences between the roots of a
            // recipe are evened out.
            Normalize(take.audio, kPeak);

            SampleSpec sample;
            for (int16_t v : quantize(take.audio)) sample.values.push_back(v);
            sample.fileNumber = uint8_t(recipe.file);
            sample.loop = take.loop;
            sample.loopStart = uint32_t(take.loopStart);
            // Exclusive in both cases. For a loop the guard frame sits at this index, so it is
            // among the stored values but outside the loop.
            sample.end = uint32_t(take.loop ? take.loopEnd : take.audio.size());
            // Later starts step through the attack (before the loop, or the first half).
            const size_t span = take.loop ? take.loopStart : take.audio.size() / 2;
            // The first offset is 0, and the rest divide the span evenly without reaching its end.
            // Multiplying before dividing keeps the integer steps accurate: four offsets over
            // 14400 frames would be 0, 3600, 7200 and 10800.
            for (size_t i = 0; i < sample.startOffsets.size(); ++i)
                sample.startOffsets[i] = uint32_t(span * i / sample.startOffsets.size());
            const int index = bank.writer.addSample(sample);

            BankZone zone;
            zone.sample = index;
            zone.root = root;
            // A zone reaches to the midpoint towards the next root, rounded down. Roots 40, 48 and
            // 56 give tops of 44 and 52, so key 44 plays the first sample and key 45 the second.
            // The last zone covers the rest up to 127.
            zone.top = z + 1 < recipe.roots.size() ? (root + recipe.roots[z + 1]) / 2 : 127;
            zone.steadyFrom = take.steadyFrom;
            zone.steadyFrames = take.steadyFrames;
            // Overwritten for each zone, which is harmless because a recipe's function makes
            // either loops or one-shots for all its roots.
            wave.looped = take.loop;
            wave.zones.push_back(zone);
            // The flag for Kind::Fixed marks the zone as fixed-pitch, and the 0 before it is the
            // fine tune, since samples are already rendered at their root's pitch.
            multisample.zones.push_back(
                ZoneSpec{index, uint8_t(root), 0, recipe.kind == Kind::Fixed, uint8_t(zone.top)});
        }
        // Added in the same pass as the BankWave below, so multisample i and waves[i] describe the
        // same recipe.
        bank.writer.addMultisample(multisample);
        bank.waves.push_back(std::move(wave));
    }
    return bank;
}

bool WriteGuitarPcmBank(const std::string& folder) {
    const GuitarPcmBank bank = BuildGuitarPcmBank();
    // The && stops before write() when the audio was not finite, so in that case no file is
    // touched.
    return bank.finite && bank.writer.write(folder);
}

} // namespace brenik_guitar_pcm
