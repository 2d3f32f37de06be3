/*
 * Builds the MIDI phrases an instrument is rendered on, measures the renders, and turns the
 * measurements into lines of failure text. A phrase function returns both the file bytes and the
 * time windows to listen in; measure builds the same phrases again to find those windows, so it
 * must be given the coarse flag and key the renders were made with. failures then compares the
 * Measures with the Limits. The rest reads and writes two text formats, the level trim table and
 * the digest list, where each writer's output has to stay readable by its parser.
 */
#include "ProgramSweep.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <sndfile.h>

#include "PadGroove.h"

namespace program_levels {

namespace {

// These three belong together: 500000 microseconds is two quarters a second, and 2 * 480 = 960
// ticks. The first two go into the file and the third converts the event times, so changing one
// alone shifts every note against its window.
constexpr int kDivision = 480;
constexpr uint32_t kTempo = 500000;       // a quarter note in microseconds
constexpr double kTicksPerSecond = 960.0; // at that tempo and division
constexpr double kOnsetSeconds = 0.010;
// The note's body is what follows the first 10 ms at once: a burst is a few milliseconds
// above it, while a pluck or a struck note decaying over tens of milliseconds is the note.
constexpr double kBodyFrom = kOnsetSeconds, kBodyTo = 0.040;
// Stands in for minus infinity, so that silence can still be compared with the floors below and
// subtracted from other levels.
constexpr double kSilentDb = -200.0;
// A controller reaches the sound when it changes the note by this much (relative RMS).
constexpr double kReaches = 0.05;
// CC 74 brightens or darkens the note when it moves the spectral centroid by this much.
constexpr double kBrightens = 0.05;
// Also sets the resolution: at 48000 Hz a bin is 46.9 Hz wide.
constexpr int kSpectrumFrames = 1024;
// Below this a note counts as not sounding and a tail as no more than a trace.
constexpr double kTraceDb = -80.0;
// The host ends a render once its output has stayed below -100 dB for half a second; the
// last trace of the sound (the rate converter ringing out the last quantisation step) dies
// away in the first few milliseconds of that, so the silent tail is the last 0.4 s.
constexpr double kSilentTailSeconds = 0.4;

// Times are absolute here; PhraseBuilder::file turns them into the deltas a MIDI track holds. Each
// event carries its own status byte.
struct Event {
    double seconds = 0.0;
    int order = 0; // at the same time: controllers, then note offs, then note ons
    std::vector<uint8_t> bytes;
};

// Collects events in whatever order a phrase adds them; file sorts them, so a phrase may write its
// chords, bass and melody one after the other.
class PhraseBuilder {
public:
    // Notes go out on the first MIDI channel. The off sorts before an on at the same time, so a
    // key struck again at the moment it is released is not cut off by its own earlier note. The
    // velocity must be above 0, since a note-on with 0 means a release.
    void note(double on, double off, int key, int velocity) {
        events_.push_back({on, 2, {0x90, uint8_t(key), uint8_t(velocity)}});
        events_.push_back({off, 1, {0x80, uint8_t(key), 0}});
    }
    void controller(double at, int number, int value) {
        events_.push_back({at, 0, {0xB0, uint8_t(number), uint8_t(value)}});
    }
    // `end` places the end of the track and must not lie before the last event, because the deltas
    // are unsigned and would wrap.
    std::vector<uint8_t> file(double end) {
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.seconds != b.seconds ? a.seconds < b.seconds : a.order < b.order;
        });
        // The tempo event at time zero: FF 51, three bytes long, 500000 = 07 A1 20.
        std::vector<uint8_t> track = {
            0x00, 0xFF, 0x51, 0x03, uint8_t(kTempo >> 16), uint8_t(kTempo >> 8), uint8_t(kTempo)};
        uint32_t last = 0;
        auto delta = [&](double seconds) {
            // The absolute time is rounded and then the previous tick subtracted, so rounding
            // errors do not add up over a long phrase.
            const uint32_t tick = uint32_t(std::lround(seconds * kTicksPerSecond));
            uint32_t d = tick - last;
            last = tick;
            uint8_t buffer[5];
            int n = 0;
            // A variable-length number: seven bits a byte, gathered lowest first and then written
            // out in reverse, with the top bit set on all but the last byte. A quarter of a second
            // is 240 ticks, written 81 70. Five bytes are enough for 32 bits.
            buffer[n++] = uint8_t(d & 0x7F);
            while ((d >>= 7) != 0)
                buffer[n++] = uint8_t(0x80 | (d & 0x7F));
            while (n > 0)
                track.push_back(buffer[--n]);
        };
        for (const Event& event : events_) {
            delta(event.seconds);
            track.insert(track.end(), event.bytes.begin(), event.bytes.end());
        }
        delta(end);
        track.insert(track.end(), {0xFF, 0x2F, 0x00});
        // Taken once the end-of-track event is in, because the track header's length counts it.
        // The file header says format 0 with one track.
        const uint32_t size = uint32_t(track.size());
        const uint8_t header[] = {'M',
                                  'T',
                                  'h',
                                  'd',
                                  0,
                                  0,
                                  0,
                                  6,
                                  0,
                                  0,
                                  0,
                                  1,
                                  uint8_t(kDivision >> 8),
                                  uint8_t(kDivision & 0xFF),
                                  'M',
                                  'T',
                                  'r',
                                  'k',
                                  uint8_t(size >> 24),
                                  uint8_t(size >> 16),
                                  uint8_t(size >> 8),
                                  uint8_t(size)};
        std::vector<uint8_t> out;
        out.reserve(sizeof header + track.size());
        for (uint8_t byte : header)
            out.push_back(byte);
        for (uint8_t byte : track)
            out.push_back(byte);
        return out;
    }

private:
    std::vector<Event> events_;
};

// Clamped to the render, so a window that reaches past either end gets shorter or empty instead of
// reading outside the samples. Times convert at kSampleRate, so the measures below expect renders
// at that rate.
int64_t frameAt(const Render& render, double seconds) {
    const int64_t frames = int64_t(render.samples.size()) / render.channels;
    return std::clamp<int64_t>(int64_t(std::llround(seconds * kSampleRate)), 0, frames);
}

} // namespace

// Every phrase's notes start after the program selection the host makes at the first
// frame has settled (the pedal phrase's damper is down at the first frame itself).
constexpr double kLeadIn = 0.1;

// A lone A4, a C major triad, a run of eight keys over five octaves, then a ten-note chord at full
// velocity for the peak. The windows in `sounding` leave out the rests and the dense chord, so
// neither moves the loudness. Coarse halves the musical times but not the lead-in: the triad
// starts at 1.35 s in full and at 0.725 s coarse.
Phrase referencePhrase(bool coarse) {
    const double scale = coarse ? 0.5 : 1.0;
    auto at = [&](double seconds) { return kLeadIn + seconds * scale; };
    Phrase phrase;
    PhraseBuilder builder;
    constexpr int kVelocity = 100;
    builder.note(at(0.0), at(1.0), 69, kVelocity);
    phrase.sounding.push_back({at(0.0), at(1.0)});
    for (int key : {60, 64, 67})
        builder.note(at(1.25), at(2.75), key, kVelocity);
    phrase.sounding.push_back({at(1.25), at(2.75)});
    const int keys[] = {36, 48, 55, 64, 72, 79, 84, 96};
    for (int i = 0; i < 8; ++i)
        builder.note(at(3.0 + 0.25 * i), at(3.25 + 0.25 * i), keys[i], kVelocity);
    phrase.sounding.push_back({at(3.0), at(5.0)});
    phrase.denseFrom = at(5.5);
    phrase.playTo = at(7.5);
    for (int key : {36, 43, 48, 52, 55, 60, 64, 67, 72, 76})
        builder.note(phrase.denseFrom, phrase.playTo, key, 127);
    phrase.singleNote = at(0.0);
    // The time after the last note is left for releases and is not scaled with the rest.
    phrase.end = phrase.playTo + (coarse ? 2.0 : 5.0);
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

// One window per key in rising order, which measure relies on when it names the quietest key as
// the first key plus the window's index.
Phrase padPhrase(bool coarse, int lowest, int highest) {
    Phrase phrase;
    PhraseBuilder builder;
    double at = kLeadIn;
    for (int key = lowest; key <= highest; ++key, at += 0.25) {
        builder.note(at, at + 0.25, key, 100);
        phrase.sounding.push_back({at, at + 0.25});
    }
    phrase.singleNote = kLeadIn;
    // The pad generators' headroom pattern, its drum keys from 36 moved to the kit's first.
    phrase.denseFrom = at + 0.5;
    phrase.playTo = phrase.denseFrom;
    for (const velmar::sorvik::tools::pad::GrooveHit& hit : velmar::sorvik::tools::pad::drumGroove()) {
        // Moves the groove to the kit: with a lowest key of 48, a hit on 38 lands on 50. Hits that
        // fall above the kit's last key are dropped.
        const int key = lowest + hit.key - 36;
        if (key > highest)
            continue;
        builder.note(phrase.denseFrom + hit.seconds, phrase.denseFrom + hit.seconds + hit.hold, key, hit.velocity);
        // Hits overlap and differ in length, so the end of play is the latest release, not that of
        // the last hit.
        phrase.playTo = std::max(phrase.playTo, phrase.denseFrom + hit.seconds + hit.hold);
    }
    phrase.end = phrase.playTo + (coarse ? 2.0 : 5.0);
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

namespace {

// Each key lowest..highest held in turn for a bar at velocity 127, from `at`; returns where
// the last one ends.
double holdPatternKeys(PhraseBuilder& builder, bool coarse, int lowest, int highest, double at) {
    constexpr double kBar = 2.0; // seconds at 120 bpm
    // Coarse holds each key for one second instead of two. An empty range adds no notes and
    // returns `at` unchanged.
    const double hold = coarse ? kBar / 2 : kBar;
    for (int key = lowest; key <= highest; ++key, at += hold)
        builder.note(at, at + hold, key, 127);
    return at;
}

} // namespace

// Sets no `sounding` windows, as the phrase is there for its peak; silentOnTheLoneNote returns
// false for such a phrase.
Phrase patternPhrase(bool coarse, int lowest, int highest) {
    Phrase phrase;
    PhraseBuilder builder;
    phrase.denseFrom = kLeadIn;
    phrase.playTo = holdPatternKeys(builder, coarse, lowest, highest, kLeadIn);
    phrase.end = phrase.playTo + (coarse ? 1.0 : 2.0);
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

// First the pattern keys held in turn, then full-velocity hits, with the peak measured over both.
Phrase hardHitPhrase(bool coarse, int lowest, int highest, int lowestPattern, int highestPattern) {
    Phrase phrase;
    PhraseBuilder builder;
    // Rounds over the keys until each has been struck over some seconds: a slow modulation
    // (an auto-pan's sweep, a free LFO) is at its loudest on some of the hits.
    constexpr double kHold = 0.2, kApart = 0.25;
    const double span = coarse ? 4.0 : 6.0;
    phrase.denseFrom = kLeadIn;
    double at = holdPatternKeys(builder, coarse, lowestPattern, highestPattern, kLeadIn);
    const double hitsFrom = at;
    // No keys, no hits: the rounds would never move on.
    if (highest >= lowest)
        do {
            // Whole rounds only, so each key is struck equally often. Ten keys take 2.5 s a round,
            // which makes two rounds for the coarse span of 4 s and three for the full 6 s.
            for (int key = lowest; key <= highest; ++key, at += kApart)
                builder.note(at, at + kHold, key, 127);
        } while (at - hitsFrom < span);
    phrase.playTo = at;
    phrase.end = phrase.playTo + (coarse ? 1.0 : 2.0);
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

// The key is let go after 0.1 s while the held window opens at 0.6 s, so a sustained note is heard
// there only if the damper sent at the first frame took effect. Lifting the pedal at 1.5 s lets
// the render end.
Phrase pedalPhrase(bool coarse) {
    const double scale = coarse ? 0.5 : 1.0;
    Phrase phrase;
    PhraseBuilder builder;
    builder.controller(0.0, 64, 127);
    // Struck when the reference phrase strikes its A4, so a free-running LFO is where it
    // is there.
    builder.note(kLeadIn, kLeadIn + 0.1 * scale, 69, 100);
    builder.controller(kLeadIn + 1.5 * scale, 64, 0);
    // As long after the strike as the reference phrase's window is after its A4.
    phrase.held = {kLeadIn + 0.6 * scale, kLeadIn + 1.0 * scale};
    phrase.playTo = kLeadIn + 1.5 * scale;
    phrase.end = kLeadIn + 2.0 * scale;
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

// The controller goes out halfway through the lead-in, ahead of the note. The note and its window
// do not depend on the controller or value, so renders with different settings can be compared
// sample by sample.
Phrase controllerPhrase(bool coarse, int controller, int value) {
    const double scale = coarse ? 0.5 : 1.0;
    Phrase phrase;
    PhraseBuilder builder;
    builder.controller(kLeadIn / 2, controller, value);
    builder.note(kLeadIn, kLeadIn + 1.0 * scale, 69, 100);
    phrase.held = {kLeadIn, kLeadIn + 1.0 * scale};
    phrase.playTo = kLeadIn + 1.0 * scale;
    phrase.end = kLeadIn + 1.2 * scale;
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

namespace {

// The notes compared are held this long and measured over this window from their onset;
// the velocity phrase's second note starts this long after its first, once the first's
// release has mostly gone.
constexpr double kComparedHold = 0.25, kComparedWindow = 0.3, kComparedGap = 1.5;

} // namespace

// The window runs 50 ms past the release. Coarse shortens only the time after the note, so the
// level means the same in both modes.
Phrase firstNotePhrase(bool coarse, int key, double at) {
    Phrase phrase;
    PhraseBuilder builder;
    builder.note(at, at + kComparedHold, key, 100);
    phrase.first = {at, at + kComparedWindow};
    phrase.playTo = at + kComparedHold;
    phrase.end = phrase.playTo + (coarse ? 0.2 : 0.5);
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

// A negative controller sends none, which gives the plain note that the other renders are compared
// with.
Phrase firstControllerPhrase(bool coarse, int controller, int key) {
    Phrase phrase;
    PhraseBuilder builder;
    if (controller >= 0)
        builder.controller(0.0, controller, 40);
    builder.note(kLeadIn, kLeadIn + kComparedHold, key, 100);
    phrase.first = {kLeadIn, kLeadIn + kComparedWindow};
    phrase.playTo = kLeadIn + kComparedHold;
    phrase.end = phrase.playTo + (coarse ? 0.2 : 0.5);
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

// The same key at velocity 30 and then 127, each with its own window.
Phrase velocityPhrase(bool coarse, int key) {
    Phrase phrase;
    PhraseBuilder builder;
    // The soft note first: what is left of it under the hard one only narrows the gap.
    builder.note(kLeadIn, kLeadIn + kComparedHold, key, 30);
    builder.note(kLeadIn + kComparedGap, kLeadIn + kComparedGap + kComparedHold, key, 127);
    phrase.first = {kLeadIn, kLeadIn + kComparedWindow};
    phrase.second = {kLeadIn + kComparedGap, kLeadIn + kComparedGap + kComparedWindow};
    phrase.playTo = phrase.second.from + kComparedHold;
    phrase.end = phrase.playTo + (coarse ? 0.2 : 0.5);
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

// Full chords under a changing pedal, a bass line and a melody together, as a test of the peak in
// real playing. Coarse plays two bars instead of four, at the same tempo.
Phrase songPhrase(bool coarse) {
    Phrase phrase;
    PhraseBuilder builder;
    constexpr double kBeat = 0.5; // 120 bpm
    const int bars = coarse ? 2 : 4;
    // C, A minor, F, G: chords of six to ten notes from the second octave below middle C up.
    const std::vector<std::vector<int>> chords = {
        {36, 48, 52, 55, 60, 64, 67, 72, 76, 79},
        {45, 52, 57, 60, 64, 69, 72},
        {41, 48, 53, 57, 60, 65, 69, 72, 77},
        {43, 50, 55, 59, 62, 67},
    };
    const int roots[] = {36, 33, 29, 31};
    const int melody[] = {76, 79, 84, 83, 81, 79, 77, 76};
    phrase.denseFrom = kLeadIn;
    for (int bar = 0; bar < bars; ++bar) {
        const double start = kLeadIn + bar * 4 * kBeat;
        const size_t chord = size_t(bar % 4);
        for (int half = 0; half < 2; ++half) {
            // The damper changed with each chord, as a player changes the pedal.
            const double at = start + half * 2 * kBeat;
            // The first chord has no pedal to lift. Later the damper comes up 20 ms before the new
            // chord and goes down 10 ms after it, so the old notes, released 50 ms before the
            // change, stop while the new ones are caught.
            if (bar + half > 0)
                builder.controller(at - 0.02, 64, 0);
            builder.controller(at + 0.01, 64, 127);
            for (size_t n = 0; n < chords[chord].size(); ++n)
                builder.note(at, at + 2 * kBeat - 0.05, chords[chord][n], (half == 0 ? 112 : 100) - int(n));
        }
        // The bass moves up an octave on the second and fourth beats: 36, 48, 36, 48 in the first
        // bar.
        for (int beat = 0; beat < 4; ++beat)
            builder.note(start + beat * kBeat, start + (beat + 0.9) * kBeat, roots[chord] + (beat % 2) * 12,
                         beat == 0 ? 127 : 110);
        // Each bar starts three notes further into the melody and wraps around, so the second bar
        // begins on 83.
        for (int eighth = 0; eighth < 8; ++eighth)
            builder.note(start + eighth * kBeat / 2, start + (eighth + 0.9) * kBeat / 2,
                         melody[size_t((eighth + bar * 3) % 8)], eighth % 4 == 0 ? 127 : 104);
    }
    phrase.playTo = kLeadIn + bars * 4 * kBeat;
    // Without this last release the final chord would be held on into the tail.
    builder.controller(phrase.playTo, 64, 0);
    phrase.end = phrase.playTo + (coarse ? 1.0 : 2.0);
    phrase.midi = builder.file(phrase.end);
    return phrase;
}

// Reads the whole file as interleaved floats. `error` is written only when nothing is returned.
std::optional<Render> readWav(const std::string& path, std::string& error, int rate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // With no handle to ask, a null argument fetches the reason for the failed open.
        error = path + ": " + sf_strerror(nullptr);
        return std::nullopt;
    }
    Render render;
    render.channels = info.channels;
    render.samples.resize(size_t(info.frames) * size_t(info.channels));
    const sf_count_t read = sf_readf_float(file, render.samples.data(), info.frames);
    sf_close(file);
    // A file at another rate would put every window at the wrong time, and one cut short would
    // pass for silence, so both are refused.
    if (info.samplerate != rate || read != info.frames || info.channels < 1) {
        error = path + ": not a complete " + std::to_string(rate) + " Hz render";
        return std::nullopt;
    }
    return render;
}

// All windows and channels go into one mean, so longer windows weigh more. Levels are relative to
// a square wave at full scale: a sine peaking at 1 reads -3 dB.
double rmsDb(const Render& render, const std::vector<Window>& windows) {
    double sum = 0.0;
    size_t count = 0;
    for (const Window& window : windows) {
        for (int64_t f = frameAt(render, window.from); f < frameAt(render, window.to); ++f) {
            for (int c = 0; c < render.channels; ++c) {
                const double s = render.samples[size_t(f * render.channels + c)];
                sum += s * s;
            }
            count += size_t(render.channels);
        }
    }
    // No frames and pure silence both end here, before the division and the logarithm.
    if (count == 0 || sum <= 0.0)
        return kSilentDb;
    return 10.0 * std::log10(sum / double(count));
}

float peak(const Render& render, double from, double to) {
    float largest = 0.0f;
    for (int64_t f = frameAt(render, from); f < frameAt(render, to); ++f)
        for (int c = 0; c < render.channels; ++c)
            largest = std::max(largest, std::fabs(render.samples[size_t(f * render.channels + c)]));
    return largest;
}

// Each channel is averaged by itself and the largest result counts, so opposite offsets left and
// right do not cancel.
double dcMean(const Render& render, Window window) {
    const int64_t from = frameAt(render, window.from), to = frameAt(render, window.to);
    if (to <= from)
        return 0.0;
    double largest = 0.0;
    for (int c = 0; c < render.channels; ++c) {
        double sum = 0.0;
        for (int64_t f = from; f < to; ++f)
            sum += render.samples[size_t(f * render.channels + c)];
        largest = std::max(largest, std::fabs(sum / double(to - from)));
    }
    return largest;
}

// The RMS of a - b relative to that of a: 0 for equal renders, 1 when b is silent, 2 when b is a
// inverted. The order of the arguments matters, since a silent a gives 0 whatever b holds.
double difference(const Render& a, const Render& b, Window window) {
    if (a.channels != b.channels)
        return 1.0;
    double signal = 0.0, diff = 0.0;
    for (int64_t f = frameAt(a, window.from); f < frameAt(a, window.to); ++f) {
        for (int c = 0; c < a.channels; ++c) {
            const size_t i = size_t(f * a.channels + c);
            const double s = a.samples[i];
            // Where b has ended it counts as silence, so a note that stops early shows up as a
            // difference.
            const double d = i < b.samples.size() ? s - b.samples[i] : s;
            signal += s * s;
            diff += d * d;
        }
    }
    return signal > 0.0 ? std::sqrt(diff / signal) : 0.0;
}

// The mean frequency of the window, weighted by magnitude. Gives 0 for silence and for a window
// shorter than one frame, which callers must test before dividing.
double spectralCentroid(const Render& render, Window window) {
    // A plain DFT over the positive bins: a few hundred thousand products a frame, on the
    // second or so of a controller phrase's note.
    constexpr int n = kSpectrumFrames;
    // One turn of the circle, computed once. Bin k at sample i needs the angle k * i / n, which
    // repeats every n steps, so the product modulo n finds it here.
    static const std::vector<std::pair<double, double>> turns = [] {
        std::vector<std::pair<double, double>> t(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            t[size_t(i)] = {std::cos(2.0 * std::numbers::pi * i / n), -std::sin(2.0 * std::numbers::pi * i / n)};
        return t;
    }();
    std::vector<double> magnitude(static_cast<size_t>(n / 2 + 1), 0.0), frame(static_cast<size_t>(n));
    const int64_t end = frameAt(render, window.to);
    // Frames follow each other without overlap, and a last partial frame is left out.
    for (int64_t start = frameAt(render, window.from); start + n <= end; start += n) {
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int c = 0; c < render.channels; ++c)
                sum += render.samples[size_t((start + i) * render.channels + c)];
            // The channels are summed and shaped with a Hann window, which keeps a strong partial
            // from smearing over the whole spectrum. The missing division by the channel count
            // cancels in the weighted mean.
            frame[size_t(i)] = sum * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n));
        }
        for (int k = 0; k <= n / 2; ++k) {
            double re = 0.0, im = 0.0;
            for (int i = 0; i < n; ++i) {
                const auto& [c, s] = turns[size_t((k * i) % n)];
                re += frame[size_t(i)] * c;
                im += frame[size_t(i)] * s;
            }
            magnitude[size_t(k)] += std::hypot(re, im);
        }
    }
    double weighted = 0.0, total = 0.0;
    for (int k = 0; k <= n / 2; ++k) {
        weighted += magnitude[size_t(k)] * k * double(kSampleRate) / n;
        total += magnitude[size_t(k)];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

// Finds the first place where the sound drops to silence without fading. Returns its time and the
// peak just before it, or a default HardStop when there is none; failures takes a time of 0 or
// more as a find.
HardStop hardStop(const Render& render, double from) {
    // Peaks of quarter-millisecond blocks. Where the sound falls silent, the last millisecond
    // before the silence is set against the 20 ms before that.
    constexpr int64_t kBlock = kSampleRate / 4000;
    // In quarter milliseconds: 1 ms before the drop, 10 ms of silence after it, and 20 ms for
    // comparison.
    constexpr int64_t kLastBlocks = 4, kSilentBlocks = 40, kBeforeBlocks = 80;
    constexpr float kLoud = 0.01f, kSilent = 1.0e-4f;
    const int64_t frames = int64_t(render.samples.size()) / render.channels;
    std::vector<float> peaks;
    for (int64_t f = frameAt(render, from); f + kBlock <= frames; f += kBlock) {
        float largest = 0.0f;
        for (int64_t i = f; i < f + kBlock; ++i)
            for (int c = 0; c < render.channels; ++c)
                largest = std::max(largest, std::fabs(render.samples[size_t(i * render.channels + c)]));
        peaks.push_back(largest);
    }
    const int64_t count = int64_t(peaks.size());
    // Starts late enough to have the last blocks behind it and stops while the silence still fits,
    // so a sound that runs to the end of the render is not a stop.
    for (int64_t s = kLastBlocks; s + kSilentBlocks <= count; ++s) {
        // Only the first silent block after a sounding one is a candidate.
        if (peaks[size_t(s)] >= kSilent || peaks[size_t(s - 1)] < kSilent)
            continue;
        // A gap shorter than 10 ms is part of the sound.
        if (std::any_of(peaks.begin() + s, peaks.begin() + s + kSilentBlocks,
                        [](float p) { return p >= kSilent; }))
            continue;
        const float last = *std::max_element(peaks.begin() + s - kLastBlocks, peaks.begin() + s);
        // The range shares one block with `last`, so it holds at least one value even at the first
        // candidate, where nothing lies before the last four blocks.
        const float before =
            *std::max_element(peaks.begin() + std::max<int64_t>(0, s - kLastBlocks - kBeforeBlocks),
                              peaks.begin() + s - kLastBlocks + 1);
        // A last millisecond at 0.3 after 0.5 is a stop, since 0.3 is over half of 0.5; one at
        // 0.05 has faded. Under 0.01 the step is too small to count.
        if (last >= kLoud && last >= 0.5f * before)
            return {from + double(s * kBlock) / kSampleRate, last};
    }
    return {};
}

// The peak of the first 10 ms over that of the following 30 ms: 0.6 against 0.3 gives 2. A silent
// body gives 0, which failures does not report.
double onsetRatio(const Render& render, double onset) {
    const float body = peak(render, onset + kBodyFrom, onset + kBodyTo);
    if (body <= 0.0f)
        return 0.0;
    return double(peak(render, onset, onset + kOnsetSeconds)) / double(body);
}

// Needs the reference render; the others may be null, and their checks then keep a default or take
// a neighbouring value. `given` describes the reference render when it was made from a phrase
// other than referencePhrase.
Measures measure(const Renders& renders, bool coarse, const Phrase* given) {
    const Phrase phrase = given != nullptr ? *given : referencePhrase(coarse);
    const Render& reference = *renders.reference;
    Measures m;
    m.loudnessDb = rmsDb(reference, phrase.sounding);
    m.densePeak = peak(reference, phrase.denseFrom);
    m.quietestKeyDb = 0.0;
    for (size_t k = 0; k < phrase.sounding.size(); ++k) {
        // Each window is measured alone. For a pad phrase window k is key renders.key + k, so with
        // a first key of 36 the third window is key 38.
        const double db = rmsDb(reference, {phrase.sounding[k]});
        if (k == 0 || db < m.quietestKeyDb)
            m.quietestKeyDb = db, m.quietestKey = renders.key + int(k);
    }
    m.onset = onsetRatio(reference, phrase.singleNote);
    m.playMean = dcMean(reference, {0.0, phrase.playTo});
    // On a render shorter than this the start is negative, and frameAt clamps it to the first
    // frame.
    const Window tail = {reference.seconds() - kSilentTailSeconds, reference.seconds()};
    m.tailMean = dcMean(reference, tail);
    m.tailRmsDb = rmsDb(reference, {tail});
    // The reference phrase's A4 held by key, as long after its strike as the pedal's window.
    const Window pedalHeld = pedalPhrase(coarse).held;
    m.heldDb =
        rmsDb(reference,
              {{phrase.singleNote + pedalHeld.from - kLeadIn, phrase.singleNote + pedalHeld.to - kLeadIn}});
    // Without a pedal render the two levels are equal, so the pedal check finds nothing.
    m.pedalHeldDb = renders.pedal != nullptr ? rmsDb(*renders.pedal, {pedalHeld}) : m.heldDb;
    if (renders.plain != nullptr) {
        // Only the window is wanted here; the controller and value passed make no difference to
        // it.
        const Window note = controllerPhrase(coarse, 1, 0).held;
        if (renders.wheel != nullptr)
            m.wheel = difference(*renders.plain, *renders.wheel, note);
        m.plainNoteDb = rmsDb(*renders.plain, {note});
        m.brightness = 0.0;
        const double plain = spectralCentroid(*renders.plain, note);
        // The larger shift of the two counts, in either direction: from 2000 Hz, a dark 1600 and a
        // bright 2100 give 0.2.
        for (const Render* cc74 : {renders.dark, renders.bright})
            if (cc74 != nullptr && plain > 0.0)
                m.brightness =
                    std::max(m.brightness, std::fabs(spectralCentroid(*cc74, note) - plain) / plain);
    }
    // The host cuts a render off at this length, so reaching it, give or take 10 ms, means the
    // sound had not died away by then.
    m.tailAtCap = reference.seconds() >= phrase.end + kHostTailCap - 0.01;
    m.stop = hardStop(reference);
    // The note struck at the first frame (after --program, and after --state) against the same
    // note struck kSoonAfterFirst later and held as long; the controller at 40 from the first
    // frame against the note struck at kLeadIn (a kit's plain note, else the controller
    // phrase's note with the wheel at 0).
    const Window first = firstNotePhrase(coarse, renders.key).first;
    const Window later = firstControllerPhrase(coarse, -1, renders.key).first;
    const Render* plain = renders.later != nullptr ? renders.later : renders.plain;
    if (renders.first != nullptr && plain != nullptr) {
        m.firstNoteDb = rmsDb(*renders.first, {first});
        m.laterNoteDb = rmsDb(*plain, {later});
        // A render that was not made borrows the level of the one it resembles: the state note
        // that of the first note, the soon note that of the later one.
        m.stateNoteDb = renders.stateFirst != nullptr ? rmsDb(*renders.stateFirst, {first}) : m.firstNoteDb;
        m.soonNoteDb = renders.soon != nullptr
                           ? rmsDb(*renders.soon, {firstNotePhrase(coarse, renders.key, kSoonAfterFirst).first})
                           : m.laterNoteDb;
    }
    // Needs the later note's level from the block above. Under -60 dB there is too little sound
    // left for a drop to mean anything.
    if (plain != nullptr && m.laterNoteDb > -60.0) {
        if (renders.volume != nullptr)
            m.volumeDrop = m.laterNoteDb - rmsDb(*renders.volume, {later});
        if (renders.expression != nullptr)
            m.expressionDrop = m.laterNoteDb - rmsDb(*renders.expression, {later});
    }
    if (renders.velocity != nullptr) {
        const Phrase velocity = velocityPhrase(coarse, renders.key);
        // Both levels come from one render, so the difference depends on the velocity and not on
        // two separate starts of the instrument.
        const double soft = rmsDb(*renders.velocity, {velocity.first});
        const double hard = rmsDb(*renders.velocity, {velocity.second});
        // A key this program leaves silent has no velocity to hear.
        m.velocityDb = hard > -60.0 ? hard - soft : 100.0;
        const double softCentroid = spectralCentroid(*renders.velocity, velocity.first);
        // A soft note without a spectrum counts as fully changed, which avoids the division by
        // zero and a false report.
        m.velocityTone =
            softCentroid > 0.0
                ? std::fabs(spectralCentroid(*renders.velocity, velocity.second) - softCentroid) /
                      softCentroid
                : 1.0;
    }
    if (renders.song != nullptr)
        m.songPeak = peak(*renders.song, 0.0);
    return m;
}

// Looks at the first window only; a phrase without windows has no lone note and gives false.
bool silentOnTheLoneNote(const Render& reference, const Phrase& phrase) {
    return !phrase.sounding.empty() && rmsDb(reference, {phrase.sounding.front()}) < kTraceDb;
}

// One line for each limit that is broken; an empty list is a pass. Loudness, dense peak and mapped
// keys are checked in every case, the rest only with limits.playing. The shared buffer can be
// reused because each push_back copies it into a string.
std::vector<std::string> failures(const Measures& m, const Limits& limits) {
    std::vector<std::string> out;
    char line[160];
    // A kit the generator held below the band for its headroom is where it should be.
    const bool heldForHeadroom = limits.kit && m.loudnessDb < kReferenceDb &&
                                 m.loudnessDb >= kReferenceDb - kCharacterBand && m.densePeak >= kKitHeldPeak;
    // Too loud and too quiet both count: with a band of 3, a program 4 dB to either side is
    // reported.
    if (std::fabs(m.loudnessDb - kReferenceDb) > limits.band && !heldForHeadroom) {
        std::snprintf(line, sizeof line, "loudness %.1f dB, outside %g +-%d dB", m.loudnessDb, kReferenceDb,
                      limits.band);
        out.push_back(line);
    }
    if (m.densePeak >= (limits.kit ? kKitCeiling : 1.0f)) {
        std::snprintf(line, sizeof line, "dense chord peaks at %.3f (%s)", double(m.densePeak),
                      limits.kit ? "the kit's ceiling 0.89" : "full scale 1");
        out.push_back(line);
    }
    if (limits.kit && limits.everyKey && m.quietestKeyDb < kMappedKeyFloorDb) {
        std::snprintf(line, sizeof line, "mapped key %d plays at %.1f dB RMS, under %g dB", m.quietestKey,
                      m.quietestKeyDb, kMappedKeyFloorDb);
        out.push_back(line);
    }
    if (!limits.playing)
        return out;
    // The pedal is judged only if the key itself still sounds in that window; a short pluck has
    // died away by then with or without it. 6 dB is half the amplitude.
    if (m.heldDb > -60.0 && m.pedalHeldDb < m.heldDb - 6.0) {
        std::snprintf(line, sizeof line, "pedal at the first frame holds at %.1f dB, the key at %.1f dB",
                      m.pedalHeldDb, m.heldDb);
        out.push_back(line);
    }
    // The controllers are heard on the plain note, where the program sounds one and the
    // instrument maps them.
    const bool noteSounds = m.plainNoteDb > kTraceDb;
    if (noteSounds && limits.wheelPath && m.wheel < kReaches) {
        std::snprintf(line, sizeof line, "the mod wheel changes the note by %.3f", m.wheel);
        out.push_back(line);
    }
    if (noteSounds && limits.brightnessPath && m.brightness < kBrightens) {
        std::snprintf(line, sizeof line, "CC 74 moves the note's brightness by %.3f", m.brightness);
        out.push_back(line);
    }
    // A drum pad's strike is its onset.
    if (!limits.kit && m.onset > 1.5) {
        std::snprintf(line, sizeof line, "onset burst %.2f times the note's body", m.onset);
        out.push_back(line);
    }
    if (m.playMean >= 0.002) {
        std::snprintf(line, sizeof line, "mean %.4f during play", m.playMean);
        out.push_back(line);
    }
    // A first-frame note at -30 dB against -20 dB for the later one is reported; if the later one
    // is silent too, the key has no sound to lose.
    if (m.soonNoteDb > -60.0 && m.firstNoteDb < m.soonNoteDb - 6.0) {
        std::snprintf(line, sizeof line, "first-frame note plays at %.1f dB, the same note 10 ms later at %.1f dB",
                      m.firstNoteDb, m.soonNoteDb);
        out.push_back(line);
    }
    if (m.soonNoteDb > -60.0 && m.stateNoteDb < m.soonNoteDb - 6.0) {
        std::snprintf(line, sizeof line,
                      "first-frame note after --state plays at %.1f dB, the same note 10 ms later at %.1f dB",
                      m.stateNoteDb, m.soonNoteDb);
        out.push_back(line);
    }
    // CC 7 or 11 at 40 is a drop of 8 to 20 dB, whatever the instrument's curve.
    for (const auto& [number, dropped] : {std::pair{7, m.volumeDrop}, std::pair{11, m.expressionDrop}})
        if (dropped < 3.0) {
            // A gain of 40/127 is a drop of 10 dB and its square one of 20 dB, so less than 3 dB
            // means the controller hardly reached the note.
            std::snprintf(line, sizeof line, "CC %d at 40 at the first frame lowers the note by %.1f dB",
                          number, dropped);
            out.push_back(line);
        }
    // Velocity may act on level or on tone, so a program is reported only when neither responds.
    if (limits.velocity && m.velocityDb < 6.0 && m.velocityTone < kBrightens) {
        std::snprintf(line, sizeof line, "velocity 127 over 30 is %.1f dB and moves the brightness by %.3f",
                      m.velocityDb, m.velocityTone);
        out.push_back(line);
    }
    if (m.songPeak >= 0.999f) {
        std::snprintf(line, sizeof line, "song-dense playing peaks at %.3f", double(m.songPeak));
        out.push_back(line);
    }
    if (m.tailAtCap) {
        std::snprintf(line, sizeof line, "tail still sounds at %.0f dB at the host's %g s cap", m.tailRmsDb,
                      kHostTailCap);
        out.push_back(line);
    }
    // A pad's hit or a loop's slice ends with a fade, never a step to silence.
    if (limits.kit && m.stop.seconds >= 0.0) {
        std::snprintf(line, sizeof line, "hard stop at %.3f s from %.3f to silence", m.stop.seconds,
                      double(m.stop.from));
        out.push_back(line);
    }
    // The tail counts as silent once nothing but an offset or a trace is left of the sound
    // (a long release or reverb still sounding there is no fault).
    const double tailRms = std::pow(10.0, m.tailRmsDb / 20.0);
    // At -50 dB the RMS is 0.0032, so a mean of 0.001 is over a quarter of it and reported as an
    // offset, while 0.0005 passes as part of a sound still ringing. Exact digital silence has a
    // mean of 0 and passes.
    if (m.tailMean != 0.0 && (m.tailRmsDb < kTraceDb || m.tailMean > 0.25 * tailRms)) {
        std::snprintf(line, sizeof line, "mean %.3g in the tail (RMS %.0f dB)", m.tailMean, m.tailRmsDb);
        out.push_back(line);
    }
    return out;
}

// Picks out the lines that say what an instrument does not respond to and ignores all others.
About parseAbout(const std::string& text) {
    About about;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "velocity\tnot heard") {
            about.velocity = false;
            continue;
        }
        int controller = 0;
        char program[32] = {};
        int consumed = 0;
        // The width of 31 leaves room for the terminator in `program`. %n is not counted in the
        // result and is set only when everything before it matched, so comparing it with the
        // line's length rejects trailing text. "CC 1", "not heard" and "0:12", separated by tabs,
        // give {1, "0:12"}.
        const int read =
            std::sscanf(line.c_str(), "CC %d\tnot heard\t%31[0-9:]%n", &controller, program, &consumed);
        if (read == 2 && size_t(consumed) == line.size())
            about.unheard.insert({controller, program});
    }
    return about;
}

// No value means the text is not a usable map; an empty set means a valid map that assigns no
// controller.
std::optional<std::set<int>> mappedControllers(const std::string& text) {
    // Parsing without exceptions gives a discarded value on bad input, which is not an object and
    // so fails the next test. That test must also find the key first, because looking up a missing
    // key in a const object is not allowed.
    const nlohmann::json map = nlohmann::json::parse(text, nullptr, false);
    if (!map.is_object() || !map.contains("cc_map") || !map["cc_map"].is_object())
        return std::nullopt;
    std::set<int> controllers;
    for (const auto& [key, parameter] : map["cc_map"].items()) {
        char* end = nullptr;
        const long number = std::strtol(key.c_str(), &end, 10);
        // One key that is not a number from 0 to 127 rejects the whole map, while an entry whose
        // value is not an integer is merely skipped.
        if (end == key.c_str() || *end != '\0' || number < 0 || number > 127)
            return std::nullopt;
        if (parameter.is_number_integer())
            controllers.insert(int(number));
    }
    return controllers;
}

// The pointer leads into `entries` and stops being valid when the vector grows.
TrimEntry* TrimTable::find(const std::string& program) {
    for (TrimEntry& entry : entries)
        if (entry.program == program)
            return &entry;
    return nullptr;
}

namespace {

// Covers the two characters that would end or alter a C++ string literal; parseEntry reverses it.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string trimText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    if (s == "-0")
        s = "0";
    return s.find('.') == std::string::npos ? s + ".0f" : s + "f";
}

} // namespace

namespace {

std::string stripped(const std::string& line) {
    const size_t from = line.find_first_not_of(" \t");
    if (from == std::string::npos)
        return {};
    // A carriage return at the end goes too, so an entry from a file with CRLF line ends still
    // ends in "},".
    const size_t to = line.find_last_not_of(" \t\r");
    return line.substr(from, to - from + 1);
}

// The identifier after `prefix` in `line` (empty when the line does not hold one).
std::string identifierAfter(const std::string& line, const std::string& prefix) {
    const size_t at = line.find(prefix);
    if (at == std::string::npos)
        return {};
    size_t end = at + prefix.size();
    // The cast is needed because isalnum is undefined for negative char values.
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
        ++end;
    return line.substr(at + prefix.size(), end - at - prefix.size());
}

// {"<program>", <trim>f[, <band>]},
std::optional<TrimEntry> parseEntry(const std::string& line) {
    if (!line.starts_with("{\"") || !line.ends_with("},"))
        return std::nullopt;
    TrimEntry entry;
    size_t i = 2;
    for (; i < line.size() && line[i] != '"'; ++i) {
        // A backslash makes the next character literal, so an escaped quote does not end the name.
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        entry.program += line[i];
    }
    if (i >= line.size() || line.compare(i, 3, "\", ") != 0)
        return std::nullopt;
    // Leaves out the three characters after the name and the closing "},", five in all, so `rest`
    // holds the trim and perhaps a band, such as "-1.5f, 6".
    const std::string rest = line.substr(i + 3, line.size() - i - 5);
    char* end = nullptr;
    entry.trim = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str())
        return std::nullopt;
    std::string tail = end;
    if (tail.starts_with("f"))
        tail.erase(0, 1);
    // The band is optional; without one the entry keeps its default. Anything else after the trim
    // rejects the entry.
    if (tail.starts_with(", ")) {
        char* bandEnd = nullptr;
        entry.band = int(std::strtol(tail.c_str() + 2, &bandEnd, 10));
        if (bandEnd == tail.c_str() + 2 || *bandEnd != '\0')
            return std::nullopt;
    } else if (!tail.empty()) {
        return std::nullopt;
    }
    return entry;
}

// The length of the first entry of `line` up to its "}," (quoted names may hold braces).
size_t entryEnd(const std::string& line) {
    // For {"A", 1.0f}, {"B", 2.0f}, this gives 12, just past the first comma that follows a
    // closing brace outside quotes. Without a match it gives npos, so the last entry needs its
    // trailing comma too.
    bool quoted = false;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (quoted && line[i] == '\\')
            ++i;
        else if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line[i] == '}' && line[i + 1] == ',')
            return i + 2;
    }
    return std::string::npos;
}

} // namespace

// Works line by line. The first namespace and table function are noted on the way to the line
// holding "levels = {", and entries are read from there to "};". A line that fits none of the
// expected forms fails the whole parse, so that a rewrite cannot silently drop entries.
std::optional<TrimTable> parseTrimTable(const std::string& text, std::string& error) {
    TrimTable table;
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> comments;
    bool inTable = false;
    while (std::getline(lines, line)) {
        const std::string trimmed = stripped(line);
        if (trimmed.starts_with("namespace ") && table.nameSpace.empty())
            table.nameSpace = identifierAfter(trimmed, "namespace ");
        if (trimmed.find("ProgramLevels& ") != std::string::npos && table.function.empty())
            table.function = identifierAfter(trimmed, "ProgramLevels& ");
        if (trimmed.find("levels = {") != std::string::npos) {
            inTable = true;
            continue;
        }
        if (!inTable || trimmed.empty())
            continue;
        if (trimmed == "};")
            break;
        if (trimmed.starts_with("//")) {
            // Held back until the next entry is read, which then owns them.
            comments.push_back(stripped(trimmed.substr(2)));
            continue;
        }
        // One entry a line as the tool writes them, or several (as clang-format packs them).
        for (std::string rest = trimmed; !rest.empty();) {
            const size_t end = entryEnd(rest);
            std::optional<TrimEntry> entry =
                end == std::string::npos ? std::nullopt : parseEntry(rest.substr(0, end));
            if (!entry) {
                error = "unexpected line in the level table: " + line;
                return std::nullopt;
            }
            entry->comments = std::move(comments);
            // A moved-from vector has no guaranteed content, so it is cleared before it collects
            // the next entry's comments.
            comments.clear();
            table.entries.push_back(std::move(*entry));
            rest = stripped(rest.substr(end));
        }
    }
    if (table.nameSpace.empty() || table.function.empty()) {
        error = "no namespace or table function in the level table";
        return std::nullopt;
    }
    return table;
}

// The text must keep the markers parseTrimTable looks for: the namespace line, "ProgramLevels& ",
// "levels = {", one "}," per entry and the closing "};".
std::string writeTrimTable(const TrimTable& table, const std::string& instrument) {
    std::string out =
        "#pragma once\n\n"
        "// Written by program-levels (tools/program_levels, `program-levels calibrate " +
        instrument +
        "`): each\n"
        "// factory program's level trim, added to the program's own level, so the reference\n"
        "// phrase sits at the reference loudness. A third number is the program's band in dB\n"
        "// when it is not 3; the comment above such a line says why. Comments are kept when the\n"
        "// tool rewrites the table.\n\n"
        "#include \"ProgramLevels.h\"\n\n"
        "namespace " +
        table.nameSpace + " {\n\ninline const velmar::sorvik::tools::ProgramLevels& " + table.function +
        "() {\n    static const velmar::sorvik::tools::ProgramLevels levels = {\n";
    for (const TrimEntry& entry : table.entries) {
        for (const std::string& comment : entry.comments)
            out += "        // " + comment + "\n";
        out += "        {\"" + escape(entry.program) + "\", " + trimText(entry.trim);
        // Only a band that differs from the usual one is written.
        if (entry.band != kBand)
            out += ", " + std::to_string(entry.band);
        out += "},\n";
    }
    out += "    };\n    return levels;\n}\n\n} // namespace " + table.nameSpace + "\n";
    return out;
}

// Hashes the exact bits of the samples, so the smallest change in one gives another digest. The
// channel count is not part of it.
std::string sampleDigest(const Render& render) {
    std::vector<uint8_t> bytes(render.samples.size() * 4);
    for (size_t i = 0; i < render.samples.size(); ++i) {
        uint32_t word = 0;
        std::memcpy(&word, &render.samples[i], 4);
        // Lowest byte first by shifting, so the digest does not depend on the byte order of the
        // machine.
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + size_t(b)] = uint8_t(word >> (8 * b));
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The context is released on each way out. A failure gives an empty string, which parseDigests
    // would refuse, as it wants the 32 hex digits of a 16-byte MD5.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &size) != 1)
        return {};
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

std::optional<std::vector<DigestEntry>> parseDigests(const std::string& text, std::string& error) {
    std::vector<DigestEntry> entries;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts comments and blank lines too, so the error names the line as an editor shows it.
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        // Empty fields are kept: two tabs in a row make one, and a tab at the end leaves an empty
        // name, which is accepted.
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        DigestEntry entry;
        if (fields.size() == 5)
            entry = {fields[0], fields[1], std::atoi(fields[2].c_str()), fields[3], fields[4]};
        // The field count is tested first, so an entry that was not filled in is not judged by its
        // contents. atoi gives 0 for text that is not a number, and the rate test catches that.
        if (fields.size() != 5 || entry.instrument.empty() || entry.program.empty() || entry.rate <= 0 ||
            entry.digest.size() != 32) {
            error = "digest line " + std::to_string(number) +
                    " is not <Name> <BANK:INDEX> <rate> <md5> <program>";
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Replaces whole instruments: any old line of an instrument in `fresh` is dropped, so `fresh` must
// hold all of that instrument's programs. Other instruments keep their lines.
std::string writeDigests(const std::vector<DigestEntry>& list, const std::vector<DigestEntry>& fresh) {
    std::set<std::string> replaced;
    for (const DigestEntry& entry : fresh)
        replaced.insert(entry.instrument);
    std::vector<DigestEntry> all;
    for (const DigestEntry& entry : list)
        if (!replaced.contains(entry.instrument))
            all.push_back(entry);
    all.insert(all.end(), fresh.begin(), fresh.end());
    // Bank and index are compared as numbers, so 0:10 follows 0:9, and the negated rate puts 48000
    // ahead of 44100 for the same program. A program without a colon counts as a bank with index
    // 0.
    auto key = [](const DigestEntry& e) {
        const size_t colon = e.program.find(':');
        const int bank = std::atoi(e.program.substr(0, colon).c_str());
        const int index = colon == std::string::npos ? 0 : std::atoi(e.program.substr(colon + 1).c_str());
        return std::make_tuple(e.instrument, bank, index, -e.rate);
    };
    std::stable_sort(all.begin(), all.end(),
                     [&](const DigestEntry& a, const DigestEntry& b) { return key(a) < key(b); });
    std::string out =
        "# MD5 of every factory program's samples on the reference phrase (48000 Hz) and the coarse\n"
        "# reference phrase (44100 Hz), as the sanitizer build renders them. Written by\n"
        "# program-levels sweep --write-digests; see docs/synthesizers.md to regenerate.\n";
    for (const DigestEntry& e : all)
        out += e.instrument + "\t" + e.program + "\t" + std::to_string(e.rate) + "\t" + e.digest + "\t" +
               e.name + "\n";
    return out;
}

} // namespace program_levels
