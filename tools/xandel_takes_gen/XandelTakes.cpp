/*
 * Synthesizes the drum machine's takes from a fixed table of sounds. Each table row gives a path
 * and a synthesis recipe; takes() renders the dry hit once per row, feeds that same buffer to
 * roomTake for the ambient version, and returns both with their paths. The identifiers hash paths
 * built by the same two functions that name the takes, so lookup and layout stay in step. No state
 * is kept between calls.
 */
#include "XandelTakes.h"

#include <algorithm>
#include <cmath>

#include "samples/XandelSampleLibrary.h"

namespace xandel_takes {

using pad_samples::Hit;
using pad_samples::Mono;

// Rows sharing a Hit are told apart by character alone: "Fat" and "Crack" are both Hit::Snare with
// 1 and 3. Two rows with an equal Hit and character would render the same dry take under two
// names.
std::vector<Sound> sounds() {
    return {
        {"01 Kick", "Deep", Hit::Kick, 0},
        {"01 Kick", "Punch", Hit::KickHard, 1},
        {"01 Kick", "Boom", Hit::Kick808, 2},
        {"02 Snare", "Tight", Hit::SnareTight, 0},
        {"02 Snare", "Fat", Hit::Snare, 1},
        {"02 Snare", "Crack", Hit::Snare, 3},
        {"03 Clap", "Single", Hit::Clap, 0},
        {"03 Clap", "Wide", Hit::Clap, 2},
        {"04 Rim", "Stick", Hit::Rim, 0},
        {"04 Rim", "Clave", Hit::Clave, 1},
        {"05 Hi Hat", "Closed", Hit::HatClosed, 0},
        {"05 Hi Hat", "Pedal", Hit::HatPedal, 1},
        {"05 Hi Hat", "Open", Hit::HatOpen, 0},
        {"06 Tom", "Low", Hit::TomLow, 0},
        {"06 Tom", "Mid", Hit::TomMid, 0},
        {"06 Tom", "High", Hit::TomHigh, 0},
        {"07 Cymbal", "Crash", Hit::Crash, 0},
        {"07 Cymbal", "Ride", Hit::Ride, 0},
        {"07 Cymbal", "Splash", Hit::Crash, 3},
        {"08 PERCS", "Conga Low", Hit::CongaLow, 0},
        {"08 PERCS", "Conga High", Hit::CongaHigh, 0},
        {"08 PERCS", "Bongo", Hit::Bongo, 1},
        {"08 PERCS", "Cowbell", Hit::Cowbell, 0},
        {"08 PERCS", "Shaker", Hit::Shaker, 0},
        {"08 PERCS", "Tambourine", Hit::Tambourine, 0},
        {"09 FX", "Zap", Hit::Zap, 0},
        {"09 FX", "Blip", Hit::Blip, 1},
        {"09 FX", "Metal", Hit::Metal, 2},
        {"10 Stab", "Orchestra", Hit::OrchestraStab, 0},
        {"10 Stab", "Brass", Hit::BrassStab, 1},
        {"10 Stab", "Chord", Hit::SynthChord, 2},
    };
}

std::string dryPath(const Sound& s) {
    return "/" + s.category + "/" + s.name + "/" + s.name + " Dry.wav";
}

std::string ambientPath(const Sound& s) {
    return "/" + s.category + "/" + s.name + "/" + s.name + " Amb.wav";
}

// Hashes the path below the catalogue's root, leading slash included, so the result doesn't depend
// on where the folder lies on disk.
uint64_t dryIdentifier(const Sound& s) {
    return velmar::pelk::XandelSampleIdentifier(dryPath(s));
}

uint64_t ambientIdentifier(const Sound& s) {
    return velmar::pelk::XandelSampleIdentifier(ambientPath(s));
}

Mono roomTake(const Mono& dry, int character) {
    constexpr int kRate = pad_samples::kRate;
    // A larger room for a higher character: longer lines, a longer tail.
    const float size = 1.0f + 0.15f * float(character);
    // Character 0 adds 1.4 s after the hit, character 2 adds 1.82 s (size 1.3), which leaves the
    // combs time to ring out.
    const size_t length = dry.size() + size_t(1.4f * size * kRate);
    Mono room(length, 0.0f);
    // Early reflections: walls, floor and ceiling, alternating in sign.
    const float reflections[][2] = {{11, 0.55f}, {17, -0.45f}, {23, 0.4f}, {31, -0.33f},
                                    {41, 0.28f}, {53, -0.22f}, {67, 0.18f}};
    for (const auto& [ms, gain] : reflections) {
        const size_t delay = size_t(ms * size * kRate / 1000.0f);
        for (size_t i = 0; i < dry.size() && i + delay < length; ++i)
            room[i + delay] += gain * dry[i];
    }
    // The diffuse tail: four damped combs in parallel, then two all-passes.
    const int combs[4] = {1116, 1188, 1277, 1356};
    Mono tail(length, 0.0f);
    for (int delayBase : combs) {
        const auto delay = size_t(float(delayBase) * size);
        std::vector<float> line(delay, 0.0f);
        float low = 0.0f;
        // The line is a ring of delay samples, so delay must not be zero; the table's characters,
        // 0 to 3, keep size at 1 or above.
        for (size_t i = 0, at = 0; i < length; ++i, at = (at + 1) % delay) {
            const float out = line[at];
            low = out * 0.7f + low * 0.3f;
            const float in = i < dry.size() ? dry[i] : 0.0f;
            // The damping filter passes a constant at gain 1, so 0.82 is the highest gain round
            // the loop and the tail must decay. Raising it to 1 would let the comb ring forever.
            line[at] = in + low * 0.82f;
            tail[i] += out * 0.25f;
        }
    }
    for (int delayBase : {556, 441}) {
        const auto delay = size_t(float(delayBase) * size);
        std::vector<float> line(delay, 0.0f);
        for (size_t i = 0, at = 0; i < length; ++i, at = (at + 1) % delay) {
            const float buffered = line[at];
            const float out = buffered - 0.5f * tail[i];
            // The stage works in place, so the line takes its input from tail[i] before the next
            // statement overwrites it.
            line[at] = tail[i] + 0.5f * buffered;
            tail[i] = out;
        }
    }
    for (size_t i = 0; i < length; ++i)
        room[i] += tail[i] + (i < dry.size() ? 0.25f * dry[i] : 0.0f);
    // Scaling comes before the fade, which can only lower samples, so the peak never ends above
    // the target.
    pad_samples::normalize(room, 0.7f);
    // The last 50 ms fade to exact silence.
    const size_t fade = std::min(length, size_t(kRate / 20));
    for (size_t i = 0; i < fade; ++i)
        room[length - 1 - i] *= float(i) / float(fade);
    return room;
}

// Takes come in pairs, dry first and ambient second, in the order of the table.
std::vector<pad_samples::FactorySample> takes() {
    std::vector<pad_samples::FactorySample> out;
    for (const Sound& s : sounds()) {
        const Mono dry = pad_samples::synthesize(s.hit, s.character);
        for (bool ambient : {false, true}) {
            pad_samples::FactorySample take;
            take.path = "Xandel/PCM" + (ambient ? ambientPath(s) : dryPath(s));
            take.pcm = ambient ? roomTake(dry, s.character) : dry;
            take.frames = take.pcm.size();
            out.push_back(std::move(take));
        }
    }
    return out;
}

} // namespace xandel_takes
