/*
 * Builds a fixed set of drum, percussion and tonal loops in memory and writes them out as loop
 * container files. A pattern function turns a Recipe into Events on a grid of sixteenths; render
 * mixes these into audio, notes where to cut and names the file. makeLoops pairs the recipes with
 * their patterns, and factoryLoops runs it once and keeps the result that writeFactoryLoops
 * encodes. Pattern and render must get the same recipe, since both work out positions from its
 * tempo and metre. Random choices come from a Dice seeded per pattern, so the order of draws is
 * part of a loop's sound.
 */
#include "MedrinFactoryLoops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "PadSampleSynth.h"

namespace medrin_loops {

namespace {

using pad_samples::Hit;
using pad_samples::Mono;

// One note or hit of a pattern: its sixteenth step, the sound and its gain.
struct Event {
    // Counted from the start of the loop, not of the bar; render turns it into both a frame and a
    // PPQ position.
    int step = 0;
    Mono sound;
    float gain = 1.0f;
    float pan = 0.0f; // -1 left .. +1 right (stereo loops)
};

// makeLoops fills this by position, so a field added or moved in the middle shifts the values of
// the entries there.
struct Recipe {
    const char* code;
    int digit;
    const char* name;
    double bpm;
    int numerator, denominator, bars;
    int bits, channels;
};

// Equal temperament around note 69 at 440 Hz; twelve notes down halves the frequency, so note 57
// gives 220 Hz.
float midiHz(int note) {
    return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

// Integer division, exact for the metres used here: 4/4 gives 16 steps, 3/4 and 6/8 both give 12.
int stepsPerBar(const Recipe& r) {
    return r.numerator * 16 / r.denominator;
}

// Stays fractional because a step is rarely a whole number of frames: at 120 bpm it is 5512.5.
double framesPerStep(const Recipe& r) {
    return 60.0 / r.bpm / 4.0 * 44100.0;
}

// A deterministic pattern generator, so that each loop has its own variations.
struct Dice {
    uint32_t state;
    explicit Dice(uint32_t seed) : state(seed * 747796405u + 2891336453u) {}
    // Gives a value from 0 up to, but not including, 1: the top 24 bits of the state, which a
    // float holds exactly, over 2^24. Callers rely on 1 never coming up, as int(next() * 5) must
    // stay within 0 to 4. Each call moves the state on, so adding or removing one changes all
    // later draws of that pattern.
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

// Works on its own copy, so the caller's sound keeps its length. A sound already shorter than the
// limit is not extended, but still gets the fade.
Mono shortened(Mono sound, double seconds) {
    const size_t n = std::min(sound.size(), size_t(seconds * 44100.0));
    sound.resize(n);
    // Fades the last 200 samples to exactly zero at the final one, so that the cut does not click.
    // The inner minimum keeps the index in range for sounds shorter than that, including an empty
    // one.
    for (size_t i = 0; i < std::min<size_t>(n, 200); ++i)
        sound[n - 1 - i] *= float(i) / 200.0f;
    return sound;
}

// Drum patterns: kick, snare and hats on the grid, ghost notes by chance.
// A dense pattern has a hit on every sixteenth (a ghost hat where nothing else falls).
std::vector<Event> drumPattern(const Recipe& r, int character, bool breakbeat, uint32_t seed, bool dense = false) {
    Dice dice(seed);
    std::vector<Event> events;
    const int steps = stepsPerBar(r) * r.bars;
    // In 4/4 and 3/4 a beat is 4 steps; in 6/8 it is three eighths, 2 * 3 = 6 steps, so each bar
    // has two beats.
    const int beat = 16 / r.denominator * (r.denominator == 8 ? 3 : 1); // steps per felt beat
    const Mono kick = pad_samples::synthesize(breakbeat ? Hit::KickHard : Hit::Kick, character);
    const Mono snare = pad_samples::synthesize(breakbeat ? Hit::Snare : Hit::SnareTight, character);
    const Mono hat = pad_samples::synthesize(Hit::HatClosed, character);
    const Mono open = shortened(pad_samples::synthesize(Hit::HatOpen, character), 0.3);
    for (int s = 0; s < steps; ++s) {
        const int inBeat = s % beat;
        const int beatIndex = (s % stepsPerBar(r)) / beat;
        // Kick and snare alternate on the beats and start over with the kick in each bar, so 3/4
        // goes kick, snare, kick. Off the beat, a breakbeat first has a 22% chance of a quiet
        // ghost hit; otherwise even steps get a hat, and odd ones only when dense. An odd step
        // left empty makes no event and hence no slice. A plain pattern skips the ghost draw
        // altogether, so the flag also changes which later hats are open.
        if (inBeat == 0 && beatIndex % 2 == 0)
            events.push_back({s, kick, 1.0f});
        else if (inBeat == 0)
            events.push_back({s, snare, 0.9f});
        else if (breakbeat && dice.next() < 0.22f)
            events.push_back({s, dice.next() < 0.5f ? kick : snare, 0.45f});
        else if (s % 2 == 0)
            events.push_back({s, dice.next() < 0.15f ? open : hat, 0.5f, 0.3f});
        else if (dense)
            events.push_back({s, hat, 0.3f, -0.3f});
    }
    return events;
}

std::vector<Event> topPattern(const Recipe& r, int character, uint32_t seed) {
    Dice dice(seed);
    std::vector<Event> events;
    const Hit kinds[] = {Hit::HatClosed, Hit::Shaker, Hit::Ride, Hit::Tambourine};
    const int steps = stepsPerBar(r) * r.bars;
    for (int s = 0; s < steps; ++s) {
        // Only odd steps can drop out, so a 16-step loop keeps at least its 8 even hits.
        if (s % 2 == 1 && dice.next() < 0.4f)
            continue;
        // The parity of character picks the pair: 0 puts the ride on every second eighth and
        // closed hats elsewhere.
        const Hit hit = s % 4 == 2 ? kinds[2 + character % 2] : kinds[character % 2];
        events.push_back({s, shortened(pad_samples::synthesize(hit, character), 0.4), s % 4 == 0 ? 0.8f : 0.55f,
                          dice.next() - 0.5f});
    }
    return events;
}

std::vector<Event> percussionPattern(const Recipe& r, int character, uint32_t seed) {
    Dice dice(seed);
    std::vector<Event> events;
    const Hit kinds[] = {Hit::CongaLow, Hit::CongaHigh, Hit::Bongo, Hit::Clave, Hit::Cowbell, Hit::Agogo,
                         Hit::Guiro, Hit::Rim};
    const int steps = stepsPerBar(r) * r.bars;
    for (int s = 0; s < steps; ++s) {
        // Steps divisible by 3 or 4 are always played, which crosses two pulses: in 16 steps these
        // are 0, 3, 4, 6, 8, 9, 12 and 15. The others drop out 55% of the time.
        if (s % 3 != 0 && s % 4 != 0 && dice.next() < 0.55f)
            continue;
        const Hit hit = kinds[size_t(dice.next() * 8.0f) % 8];
        // The braces guarantee that gain is drawn before pan; as plain function arguments the two
        // draws could swap between compilers.
        events.push_back({s, shortened(pad_samples::synthesize(hit, character), 0.5), 0.7f + 0.3f * dice.next(),
                          dice.next() - 0.5f});
    }
    return events;
}

enum class Voice { Saw, Bell, Pluck, Bass, Chord, Vowel };

// Only Pluck and Vowel use the seed; for the other voices it has no effect.
Mono tone(Voice voice, int note, double seconds, uint32_t seed) {
    const float hz = midiHz(note);
    switch (voice) {
    case Voice::Saw:
        return pad_samples::sawChord({hz}, float(seconds), 0.35f, 0.5f);
    case Voice::Bell:
        return pad_samples::fmBell(hz, float(seconds));
    case Voice::Pluck:
        return pad_samples::pluck(hz, float(seconds), seed);
    case Voice::Bass:
        return pad_samples::add(pad_samples::sweptSine(float(seconds), hz * 1.02f, hz, 0.01f, 0.6f),
                                pad_samples::sawChord({hz}, float(seconds), 0.2f, 0.15f), 0.35f);
    case Voice::Chord:
        // Root, major third, fifth and major seventh: note 48 gives 48, 52, 55 and 59.
        return pad_samples::sawChord({hz, midiHz(note + 4), midiHz(note + 7), midiHz(note + 11)}, float(seconds),
                                     0.6f, 0.25f);
    case Voice::Vowel:
        break;
    }
    // Five vowels in turn, by the seed.
    static const pad_samples::Formants vowels[] = {
        {730, 1090, 2440}, {530, 1840, 2480}, {270, 2290, 3010}, {570, 840, 2410}, {300, 870, 2240}};
    return pad_samples::formantVoice(hz, float(seconds), vowels[seed % 5]);
}

// A melodic line over a scale: one note per event, lengths of one to four steps.
std::vector<Event> melody(const Recipe& r, Voice voice, int root, std::vector<int> scale, uint32_t seed,
                          int density) {
    Dice dice(seed);
    std::vector<Event> events;
    const int steps = stepsPerBar(r) * r.bars;
    const double step = framesPerStep(r) / 44100.0;
    int s = 0, degree = 0;
    while (s < steps) {
        // Draws 1 to density steps; with a density of 1 every step gets a note, though the draw
        // still happens.
        int length = 1 + int(dice.next() * float(density));
        // At least eight notes a loop.
        length = std::min({length, std::max(1, steps / 8), steps - s});
        // A random walk of at most two scale degrees either way, held within two octaves of the
        // scale.
        degree = std::clamp(degree + int(dice.next() * 5.0f) - 2, 0, int(scale.size()) * 2 - 1);
        // The remainder picks the scale note and the quotient the octave: with root 57 and kMinor,
        // degree 6 gives 57 + 3 + 12 = 72.
        const int note = root + scale[size_t(degree) % scale.size()] + 12 * (degree / int(scale.size()));
        // Each tone is asked for one step more than its length, so it overlaps the next note.
        // Adding s to the seed varies the pluck and the vowel from note to note.
        events.push_back({s, tone(voice, note, step * (length + 1), seed + uint32_t(s)), 0.8f,
                          0.4f * (dice.next() - 0.5f)});
        s += length;
    }
    return events;
}

// One chord per `every` steps, which must be above zero or the loop would not end; the roots start
// over when they run out.
std::vector<Event> chords(const Recipe& r, Voice voice, int root, const std::vector<int>& roots, int every) {
    std::vector<Event> events;
    const int steps = stepsPerBar(r) * r.bars;
    const double step = framesPerStep(r) / 44100.0;
    for (int s = 0, k = 0; s < steps; s += every, ++k)
        events.push_back({s, tone(voice, root + roots[size_t(k) % roots.size()], step * every, uint32_t(k)), 0.7f,
                          0.0f});
    return events;
}

const std::vector<int> kMinor = {0, 3, 5, 7, 10};
const std::vector<int> kMajor = {0, 2, 4, 7, 9};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};

// Mixes the events into the loop's frames, cuts at each distinct step and fills the cut.
FactoryLoop render(const Recipe& r, std::vector<Event> events) {
    FactoryLoop loop;
    char file[96];
    std::snprintf(file, sizeof file, "%s_%d %s %d.rx2", r.code, r.digit, r.name, int(std::lround(r.bpm)));
    loop.file = file;
    loop.category = r.code;
    loopwriter::LoopCut& cut = loop.cut;
    cut.channels = r.channels;
    cut.bitDepth = r.bits;
    cut.bpm = r.bpm;
    cut.timeSignNumerator = r.numerator;
    cut.timeSignDenominator = r.denominator;
    cut.bars = r.bars;
    const int64_t frames = loopwriter::loopFrames(cut);
    // Equal steps must be neighbours, because the onset check below compares with the last onset
    // only. The music loops need this: their bell line is appended after all the chords.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.step < b.step; });
    Mono left(size_t(frames), 0.0f), right(size_t(frames), 0.0f);
    const double fps = framesPerStep(r);
    const int32_t ticksPerStep = 15360 / 4;
    for (const Event& e : events) {
        // Rounded from the step itself instead of adding up rounded lengths, so the error never
        // exceeds half a frame.
        const int64_t at = std::llround(e.step * fps);
        // Events that share a step share one cut, so a chord and a bell note starting together
        // become a single slice.
        if (cut.onsets.empty() || cut.onsets.back() != at) {
            cut.onsets.push_back(at);
            cut.ppqPositions.push_back(e.step * ticksPerStep);
        }
        // Equal-power panning: the squares of both gains add up to the square of the event's gain.
        // A pan of 0.3 gives factors of about 0.59 left and 0.81 right. Mono ignores the pan.
        const float l = r.channels == 2 ? e.gain * std::sqrt(0.5f * (1.0f - e.pan)) : e.gain;
        const float rr = r.channels == 2 ? e.gain * std::sqrt(0.5f * (1.0f + e.pan)) : e.gain;
        // Sound that rings past the loop's last frame is dropped, not carried round to the start.
        for (size_t i = 0; i < e.sound.size() && at + int64_t(i) < frames; ++i) {
            left[size_t(at) + i] += e.sound[i] * l;
            right[size_t(at) + i] += e.sound[i] * rr;
        }
    }
    // No offset: a 10 Hz DC blocker on each channel (a plucked string's excitation, say,
    // leaves one that the slices would carry into the mix).
    for (Mono* channel : {&left, &right}) {
        const float pole = 1.0f - float(2.0 * M_PI * 10.0 / 44100.0);
        float in = 0.0f, out = 0.0f;
        for (float& x : *channel) {
            // The raw sample has to be saved in `in` before x is overwritten, since x refers to
            // the buffer and the next step needs the unfiltered value.
            out = x - in + pole * out;
            in = x;
            x = out;
        }
    }
    // The loop's peak at -1 dB; the tail of the last events wraps no further than the end.
    float peak = 0.0f;
    // Measured after the DC blocker, which changes the peak. Both channels share one gain, so the
    // stereo balance stays; a silent loop keeps a gain of 1 and avoids dividing by zero.
    for (int64_t i = 0; i < frames; ++i)
        peak = std::max({peak, std::fabs(left[size_t(i)]), std::fabs(right[size_t(i)])});
    const float gain = peak > 0.0f ? 0.89f / peak : 1.0f;
    loop.audio.resize(size_t(frames * r.channels));
    for (int64_t i = 0; i < frames; ++i) {
        loop.audio[size_t(i * r.channels)] = left[size_t(i)] * gain;
        if (r.channels == 2)
            loop.audio[size_t(i * 2 + 1)] = right[size_t(i)] * gain;
    }
    return loop;
}

std::vector<FactoryLoop> makeLoops() {
    std::vector<FactoryLoop> loops;
    // Hands the same recipe to the pattern and to render, so that step counts and frame positions
    // agree.
    const auto add = [&](const Recipe& r, auto pattern) { loops.push_back(render(r, pattern(r))); };
    // Breaks.
    add({"brk", 1, "Dusty", 92, 4, 4, 1, 16, 2}, [](const Recipe& r) { return drumPattern(r, 0, true, 11); });
    add({"brk", 2, "Road Break", 168, 4, 4, 2, 24, 2}, [](const Recipe& r) { return drumPattern(r, 1, true, 12, true); });
    add({"brk", 3, "Lazy Sunday", 78, 4, 4, 1, 16, 1}, [](const Recipe& r) { return drumPattern(r, 2, true, 13); });
    // Drums.
    add({"drm", 1, "Straight", 120, 4, 4, 1, 16, 2}, [](const Recipe& r) { return drumPattern(r, 0, false, 21); });
    add({"drm", 2, "Waltz Kit", 96, 3, 4, 2, 24, 2}, [](const Recipe& r) { return drumPattern(r, 3, false, 22); });
    add({"drm", 3, "Shuffle", 110, 6, 8, 2, 16, 1}, [](const Recipe& r) { return drumPattern(r, 1, false, 23); });
    add({"drm", 4, "Jungle", 174, 4, 4, 2, 16, 2}, [](const Recipe& r) { return drumPattern(r, 2, true, 24); });
    // Tops.
    add({"top", 1, "Hat Run", 124, 4, 4, 1, 16, 2}, [](const Recipe& r) { return topPattern(r, 0, 31); });
    add({"top", 2, "Shaker Ride", 100, 4, 4, 1, 24, 2}, [](const Recipe& r) { return topPattern(r, 1, 32); });
    add({"top", 3, "Eighths", 140, 6, 8, 2, 16, 2}, [](const Recipe& r) { return topPattern(r, 2, 33); });
    // Percussion.
    add({"prc", 1, "Conga Walk", 104, 4, 4, 1, 16, 2}, [](const Recipe& r) { return percussionPattern(r, 0, 41); });
    add({"prc", 2, "Clave Six", 90, 6, 8, 2, 24, 2}, [](const Recipe& r) { return percussionPattern(r, 1, 42); });
    add({"prc", 3, "Bell Market", 118, 3, 4, 2, 16, 1}, [](const Recipe& r) { return percussionPattern(r, 2, 43); });
    // Synth.
    add({"syn", 1, "Saw Arp", 128, 4, 4, 1, 16, 2}, [](const Recipe& r) { return melody(r, Voice::Saw, 57, kMinor, 51, 1); });
    add({"syn", 2, "Night Drive", 100, 4, 4, 2, 24, 2}, [](const Recipe& r) { return melody(r, Voice::Saw, 50, kDorian, 52, 2); });
    add({"syn", 3, "Triplet Lead", 136, 6, 8, 2, 16, 1}, [](const Recipe& r) { return melody(r, Voice::Saw, 62, kMajor, 53, 2); });
    // Keyboard.
    add({"key", 1, "Bell Steps", 84, 4, 4, 1, 16, 2}, [](const Recipe& r) { return melody(r, Voice::Bell, 64, kMajor, 61, 2); });
    add({"key", 2, "Harp Waltz", 108, 3, 4, 2, 24, 2}, [](const Recipe& r) { return melody(r, Voice::Pluck, 55, kMajor, 62, 2); });
    add({"key", 3, "Plucked", 122, 4, 4, 1, 16, 1}, [](const Recipe& r) { return melody(r, Voice::Pluck, 60, kMinor, 63, 1); });
    // Bass.
    add({"bas", 1, "Sub Walk", 95, 4, 4, 1, 16, 1}, [](const Recipe& r) { return melody(r, Voice::Bass, 33, kMinor, 71, 2); });
    add({"bas", 2, "Rolling", 150, 4, 4, 2, 24, 1}, [](const Recipe& r) { return melody(r, Voice::Bass, 36, kDorian, 72, 1); });
    add({"bas", 3, "Lilt", 88, 6, 8, 2, 16, 1}, [](const Recipe& r) { return melody(r, Voice::Bass, 31, kMajor, 73, 3); });
    // Music: chords with a bell line above.
    for (const auto& [digit, name, bpm, num, den, root] :
         {std::tuple{1, "Soul Keys", 86, 4, 4, 48}, std::tuple{2, "Slow Waltz", 70, 3, 4, 45},
          std::tuple{3, "Uptown", 116, 4, 4, 50}}) {
        const Recipe r{"mus", digit, name, double(bpm), num, den, 2, digit == 2 ? 24 : 16, 2};
        std::vector<Event> events = chords(r, Voice::Chord, root, {0, 5, 7, 3}, num * 16 / den);
        // The bells sit two octaves above the chord root, and their gain is lowered from melody's
        // 0.8 to stay behind the chords.
        for (Event& e : melody(r, Voice::Bell, root + 24, kMajor, uint32_t(80 + digit), 3)) {
            e.gain = 0.45f;
            events.push_back(std::move(e));
        }
        loops.push_back(render(r, std::move(events)));
    }
    // Vocal.
    add({"vox", 1, "Ah Oh", 98, 4, 4, 1, 16, 1}, [](const Recipe& r) { return melody(r, Voice::Vowel, 57, kMinor, 91, 3); });
    add({"vox", 2, "Choir Step", 76, 4, 4, 1, 24, 2}, [](const Recipe& r) { return melody(r, Voice::Vowel, 52, kMajor, 92, 2); });
    add({"vox", 3, "Chant", 132, 6, 8, 2, 16, 1}, [](const Recipe& r) { return melody(r, Voice::Vowel, 48, kDorian, 93, 2); });
    return loops;
}

} // namespace

// The static is built on the first call, which therefore carries the whole synthesis; later calls
// return the same loops, and the reference stays valid until the program ends.
const std::vector<FactoryLoop>& factoryLoops() {
    static const std::vector<FactoryLoop> loops = makeLoops();
    return loops;
}

std::vector<uint8_t> encode(const FactoryLoop& loop) {
    return rex::encodeLoopContainer(loopwriter::cutLoop(loop.cut, loop.audio));
}

bool writeFactoryLoops(const std::string& folder) {
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "medrin loops: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    // Stops at the first failed write and leaves the files written before it in place.
    for (const FactoryLoop& loop : factoryLoops())
        if (!loopwriter::writeFile(folder + "/" + loop.file, encode(loop)))
            return false;
    return true;
}

} // namespace medrin_loops
