#pragma once

// The suite's reference phrases and what a factory program's renders of them must meet:
// loudness at the reference level, headroom on a dense chord, a pedal pressed at the
// first frame that holds, no onset burst, no DC. Used by `program-levels` (calibration
// and sweep) and its tests.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace program_levels {

constexpr int kSampleRate = 48000;
constexpr double kReferenceDb = -24.0; // RMS of the reference phrase over its sounding part
constexpr int kBand = 3;               // dB either side of the reference
constexpr int kCharacterBand = 6;      // for programs quiet or loud by character

// A stretch of a render, in seconds.
struct Window {
    double from = 0.0;
    double to = 0.0;
};

// A phrase: a format-0 MIDI file and where its parts lie.
struct Phrase {
    std::vector<uint8_t> midi;
    std::vector<Window> sounding; // notes held (velocity 100): the loudness windows
    double singleNote = 0.0;      // onset of the lone A4
    double denseFrom = 0.0;       // the ten-note chord at velocity 127 and what follows
    double playTo = 0.0;          // end of the played part (last note off)
    Window tail;                  // the end of the render, after every release
    Window held;                  // the A4 held by the pedal, or the controller phrase's note
    double end = 0.0;             // the file's end: the host's tail starts here
    // Two windows of the same note compared: the first-frame phrases' early and later note,
    // the velocity phrase's soft and hard note.
    Window first, second;
};

// The reference phrase: a single A4, a C major triad and an eight-note melody across the
// keyboard at velocity 100, then a ten-note chord at velocity 127, then a silent tail.
// `coarse` shortens every part (for slow, instrumented builds).
Phrase referencePhrase(bool coarse);
// The pad instruments' phrase on their keys lowest..highest: every key in turn at velocity
// 100 for a quarter second (the loudness window), then the drum groove the pad generators
// keep their headroom on (tools/pad_resources/PadGroove.h: groove, fill, flams and a roll,
// at most four pads together, General MIDI drum keys from 36 moved to `lowest`; the dense
// part), then a silent tail. Every pad struck at once is left out: no drummer plays it,
// and a kit held below full scale on it sits far below the rest of the suite.
Phrase padPhrase(bool coarse, int lowest, int highest);
// The groove peaks below -1 dBFS in the host's render (the pad generators aim at 0.84 on
// the same render, leaving room for the host's block grid).
constexpr float kKitCeiling = 0.89f;
// A kit quieter than its band by at most kCharacterBand passes when its groove peaks within
// 2 dB of the ceiling: its generator held it there for headroom, and says so.
constexpr float kKitHeldPeak = 0.7f;

// The damper pressed at the first frame, the A4 struck when the reference phrase strikes
// it and let go at once: the pedal must hold it as the key holds it in the reference
// phrase.
Phrase pedalPhrase(bool coarse);
// A4 alone with a controller set just before it (the mod wheel at 0 is the plain note the
// wheel at 127 and CC 74 at 20 and 110 are compared with).
Phrase controllerPhrase(bool coarse, int controller, int value);

// The note `key` struck at the very first frame (velocity 100), or `at` seconds in: a program
// or state the host loads before the render lands before it, so the note at the first frame
// plays as the same note struck kSoonAfterFirst later (a synced MG or an arpeggiator's clock
// has moved on little by then, as it has by kLeadIn).
constexpr double kSoonAfterFirst = 0.01;
Phrase firstNotePhrase(bool coarse, int key, double at = 0.0);
// Each pattern key lowest..highest held in turn for a bar at 120 bpm (half a bar coarse) (a loop player's
// keys that start a slot's loop), at velocity 127; the played part is its dense part.
Phrase patternPhrase(bool coarse, int lowest, int highest);
// A kit's hardest playing: its pattern keys lowestPattern..highestPattern held in turn as
// patternPhrase holds them (none when highestPattern < lowestPattern), then each key
// lowest..highest struck at velocity 127 in turn, a quarter second apart, in rounds until
// six seconds (four coarse) have passed (no hits when highest < lowest). Like song-dense
// playing, it stays below full scale: a pad the groove strikes softly or seldom is still hit
// this hard.
Phrase hardHitPhrase(bool coarse, int lowest, int highest, int lowestPattern = 0, int highestPattern = -1);
// `controller` set to 40 at the first frame and `key` struck at kLeadIn; with `controller`
// negative, the plain note at kLeadIn the first note and the controllers are set against.
Phrase firstControllerPhrase(bool coarse, int controller, int key);
// `key` at velocity 30, then at velocity 127.
Phrase velocityPhrase(bool coarse, int key);
// Bars at the density of a General MIDI song: chords of six to ten notes, a bass line and a
// melody over them, velocities up to 127, the damper down throughout; `playTo` and
// `denseFrom` bound the played part.
Phrase songPhrase(bool coarse);

// The host keeps rendering a tail until the output has been silent for half a second, and
// at most this long after the file's end.
constexpr double kHostTailCap = 30.0;

// Interleaved stereo (or mono) samples.
struct Render {
    int channels = 2;
    std::vector<float> samples;
    double seconds() const { return double(samples.size()) / channels / kSampleRate; }
};

// Reads a render made at `rate` (a file at another rate is refused).
std::optional<Render> readWav(const std::string& path, std::string& error, int rate = kSampleRate);

// RMS in dB over the windows (all channels); -inf-like -200 for silence.
double rmsDb(const Render& render, const std::vector<Window>& windows);
// Largest absolute sample from `from` on.
float peak(const Render& render, double from, double to = 1.0e9);
// Largest absolute per-channel mean over the window.
double dcMean(const Render& render, Window window);
// RMS of the difference of two renders over the window, relative to the first's RMS there.
double difference(const Render& a, const Render& b, Window window);
// Spectral centroid in Hz over the window (channels summed): the magnitude-weighted mean
// frequency of the window's Hann-windowed 1024-frame spectra; 0 for silence. It does not
// change with the level, so it tells a brighter sound from a louder one.
double spectralCentroid(const Render& render, Window window);
// The first hard stop of the render from `from` on: where the sound falls to silence
// (below -80 dBFS for the next 10 ms), its last millisecond at or above -40 dBFS and at least
// half as loud as the 20 ms before it; -1 when there is none. A fade of a few milliseconds,
// or a decay that dies out, is no stop.
struct HardStop {
    double seconds = -1.0;
    float from = 0.0f; // the peak of the last millisecond before the silence
};
HardStop hardStop(const Render& render, double from = 0.0);
// Largest absolute sample in the first 10 ms after `onset` over the largest in the body
// (the 30 ms that follow); 0 for a silent body.
double onsetRatio(const Render& render, double onset);

struct Measures {
    double loudnessDb = 0.0;
    float densePeak = 0.0f;
    double onset = 0.0;
    double playMean = 0.0;
    double tailMean = 0.0;
    double tailRmsDb = 0.0;
    double heldDb = 0.0;      // reference phrase, A4 held by key
    double pedalHeldDb = 0.0; // pedal phrase, A4 held by the damper
    double wheel = 1.0;       // how far the mod wheel changes the A4 (relative RMS difference)
    // How far CC 74 moves the A4's spectral centroid, relative to the plain note's (the
    // larger of its two settings): a change of level alone leaves it at 0.
    double brightness = 1.0;
    // The plain note of the controller phrase: a program that sounds nothing on its key
    // (a kit whose sounds lie elsewhere) gives the wheel and CC 74 no note to change.
    double plainNoteDb = 0.0;
    // The note struck at the first frame and at kLeadIn; how far CC 7 and CC 11 at 40 from
    // the first frame lower the note at kLeadIn; the velocity 127 note over the velocity 30 one,
    // in dB and in how far it moves the spectral centroid.
    double firstNoteDb = 0.0;
    double laterNoteDb = 0.0;
    double stateNoteDb = 0.0; // the first-frame note after --state
    double soonNoteDb = 0.0;  // the same note kSoonAfterFirst later, both compared with it
    double volumeDrop = 100.0;
    double expressionDrop = 100.0;
    double velocityDb = 100.0;
    double velocityTone = 1.0;
    float songPeak = 0.0f;
    // The RMS (dB) of the quietest of the pad phrase's keys in turn, over its quarter second,
    // and its key: every key a kit maps sounds.
    double quietestKeyDb = 0.0;
    int quietestKey = 0;
    bool tailAtCap = false; // the reference render ran on to the host's cap, still sounding
    HardStop stop;
};

// The pedal and controller renders are optional (null leaves their measures passing).
struct Renders {
    const Render* reference = nullptr;
    const Render* pedal = nullptr;
    const Render* plain = nullptr; // the controller phrase with the wheel at 0
    const Render* wheel = nullptr;
    const Render* dark = nullptr;
    const Render* bright = nullptr;
    const Render* first = nullptr;      // firstNotePhrase
    const Render* stateFirst = nullptr; // firstNotePhrase from the state the `first` render saved
    const Render* soon = nullptr;       // firstNotePhrase at kSoonAfterFirst (else `later`)
    const Render* later = nullptr;      // firstControllerPhrase without a controller (else `plain`)
    const Render* volume = nullptr;     // firstControllerPhrase of CC 7
    const Render* expression = nullptr; // firstControllerPhrase of CC 11
    const Render* velocity = nullptr;   // velocityPhrase
    const Render* song = nullptr;       // songPhrase (a kit's hardHitPhrase)
    int key = 69;                       // the key of the first-note, controller and velocity phrases
                                        // (a kit's lowest: its pad phrase's first key)
};
// `phrase` is the reference render's phrase: referencePhrase(coarse) when null.
Measures measure(const Renders& renders, bool coarse, const Phrase* phrase = nullptr);

// Whether a keyboard program sounds nothing on the reference phrase's lone A4 (below -80 dB
// over its window): a kit whose sounds lie on the drum keys, swept on the kit phrase there.
bool silentOnTheLoneNote(const Render& reference, const Phrase& phrase);
constexpr int kKitLowestKey = 36, kKitHighestKey = 51;
// A key a kit maps plays above this on its own (dB RMS over its quarter second of the pad
// phrase): a lane turned down further is lost in the kit.
constexpr double kMappedKeyFloorDb = -50.0;

// The checks a sweep makes; an empty list is a pass.
struct Limits {
    int band = kBand;
    bool playing = true; // pedal, onset, DC and controller checks beside loudness and headroom
    bool kit = false;    // a pad kit: loudness, the kit's headroom, DC and the tail only
    bool everyKey = false; // every key of the kit's phrase is one it maps, so each sounds
    // Whether the extension's control-change map sends the mod wheel (CC 1) and CC 74 to a
    // parameter, and the program gives it something to reach there (`sorvik-host about`):
    // without both the program has no path for the controller to answer.
    bool wheelPath = true;
    bool brightnessPath = true;
    bool velocity = true; // the instrument hears velocity
};
std::vector<std::string> failures(const Measures& measures, const Limits& limits);

// What `sorvik-host about <Name>` prints: "velocity<TAB>not heard" for an engine that hears no
// velocity, and "CC <n><TAB>not heard<TAB>BANK:INDEX" for each program that gives controller n
// nothing to reach. Lines of another form are left out, so their checks stay on.
struct About {
    bool velocity = true;
    std::set<std::pair<int, std::string>> unheard; // (controller, BANK:INDEX)
    bool hears(int controller, const std::string& program) const {
        return !unheard.contains({controller, program});
    }
};
About parseAbout(const std::string& text);

// The controllers the text of an extension's control-change map (its bundle's
// "<Name>.ccmap": {"cc_map": {"<CC>": <parameter>, ...}, ...}) sends to a parameter; nullopt
// when the text is no such map.
std::optional<std::set<int>> mappedControllers(const std::string& text);

// A program's line of a level-trim table, with the comment lines above it.
struct TrimEntry {
    std::string program;
    double trim = 0.0;
    int band = kBand;
    std::vector<std::string> comments;
};

struct TrimTable {
    std::string nameSpace; // e.g. "hespa_resources"
    std::string function;  // e.g. "hespaProgramLevels"
    std::vector<TrimEntry> entries;
    TrimEntry* find(const std::string& program);
};

// Reads and writes `<Name>ProgramLevels.h`.
std::optional<TrimTable> parseTrimTable(const std::string& text, std::string& error);
std::string writeTrimTable(const TrimTable& table, const std::string& instrument);

// The render digests: the MD5 of each program's samples (little-endian floats, interleaved)
// on the full reference phrase at 48 kHz and the coarse one at 44.1 kHz, so that a change
// meant to keep the sound is checked bit for bit against the list committed beside the tool.
constexpr int kDigestRates[] = {48000, 44100};
std::string sampleDigest(const Render& render);

struct DigestEntry {
    std::string instrument;
    std::string program; // BANK:INDEX
    int rate = 0;
    std::string digest;
    std::string name; // the program's name, for the reader
};

// Lines "<Name>\t<BANK:INDEX>\t<rate>\t<md5>\t<program name>"; '#' starts a comment.
std::optional<std::vector<DigestEntry>> parseDigests(const std::string& text, std::string& error);
// The entries of `list` for instruments not in `fresh`, then `fresh`, sorted, with a header.
std::string writeDigests(const std::vector<DigestEntry>& list, const std::vector<DigestEntry>& fresh);

} // namespace program_levels
