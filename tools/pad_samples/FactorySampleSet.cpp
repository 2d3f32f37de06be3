/*
 * Builds sets of drum and tonal samples in memory and writes sample sets to disk. A table row
 * names the hits, synthesize turns each into mono audio, and kit, loop or single lays that audio
 * out in a buffer and fills in a FactorySample. fiskelFactorySamples holds the tables and returns
 * kits first, then loops, then single hits, without touching the disk. writeFactorySamples is a
 * separate step, so a caller can filter or rename a set before writing it.
 */
#include "FactorySampleSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "PadSampleSynth.h"
#include "audiofile/AudioFileEncoder.h"

namespace pad_samples {

namespace {

constexpr size_t kKitSlot = kRate / 2; // half a second per pad

// Rows are filled by position, so the field order has to match the table in fiskelFactorySamples.
// A hit's place in the list decides its slot, and the one character value goes to synthesize for
// the whole kit.
struct KitSpec {
    const char* path;
    int character;
    std::vector<Hit> hits;
    bool crushed;
};

// Sample-and-hold at a third of the rate and 6-bit steps. Below the first step the held value
// stays as it is, so a decaying hit fades out rather than stepping from one step to silence.
void crush(Mono& sound) {
    float held = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        // A new value is taken at frames 0, 3, 6 and so on. For example 0.05 becomes round(1.6) /
        // 32 = 0.0625, while 0.02 lies below 1/32 and is held as 0.02.
        if (i % 3 == 0)
            held = std::fabs(sound[i]) < 1.0f / 32.0f ? sound[i] : std::round(sound[i] * 32.0f) / 32.0f;
        sound[i] = held;
    }
}

FactorySample kit(const KitSpec& spec) {
    Mono out(kKitSlot * 16, 0.0f);
    // Hits past the sixteenth are ignored, and a shorter list leaves its last slots silent, so the
    // buffer length stays the same.
    for (size_t k = 0; k < spec.hits.size() && k < 16; ++k) {
        Mono hit = synthesize(spec.hits[k], spec.character);
        // The min means this can shorten a hit but not pad it. At 44.1 kHz a long hit keeps 21986
        // of the slot's 22050 frames, which leaves 64 silent frames before the next hit starts.
        hit.resize(std::min(hit.size(), kKitSlot - 64), 0.0f);
        // A hit cut by its slot fades out over its last 20 ms.
        for (size_t i = 0; i < std::min<size_t>(882, hit.size()); ++i)
            hit[hit.size() - 1 - i] *= float(i) / 882.0f;
        mixAt(out, hit, k * kKitSlot);
    }
    // Crushing the finished buffer keeps the hold grid in step with the slots: a slot of 22050
    // frames divides by 3, so each hit starts on a freshly taken value.
    if (spec.crushed)
        crush(out);
    FactorySample sample;
    sample.path = spec.path;
    sample.kind = FactorySample::Kind::Kit;
    sample.channels = 1;
    // The length has to be read before pcm takes the buffer over by move.
    sample.frames = out.size();
    sample.slotFrames = kKitSlot;
    sample.pcm = std::move(out);
    return sample;
}

} // namespace

FactorySample loop(const LoopSpec& spec, int bars) {
    // A step is a sixteenth note, rounded to whole frames: 90 BPM gives 7350, and 120 BPM gives
    // 5512.5, rounded to 5513. The tempo must be above zero. The loop length is built from this
    // rounded step, so it is an exact multiple of slotFrames.
    const size_t step = size_t(std::lround(60.0 / spec.tempo / 4.0 * kRate));
    const size_t frames = step * 16 * size_t(std::max(bars, 1));
    Mono left(frames, 0.0f), right(frames, 0.0f);
    for (const Track& track : spec.tracks) {
        const Mono hit = synthesize(track.hit, spec.character);
        for (size_t s = 0; s < frames / step; ++s) {
            // The pattern restarts with each bar. It is indexed without a length check, so a steps
            // string needs at least 16 characters.
            const char c = track.steps[s % 16];
            if (c != 'x' && c != 'o')
                continue;
            const float gain = track.gain * (c == 'x' ? 1.0f : 0.45f);
            // s counts from 0, so the odd indices are the late ones. In the 90 BPM loop a swing of
            // 0.12 moves them by about 882 of 7350 frames, or 20 ms.
            const size_t at = s * step + (s % 2 ? size_t(spec.swing * float(step)) : 0);
            // Equal-power panning: the squares of the two gains add up to 0.5 * 2 = 1, so loudness
            // holds across the field. Pan 0 gives about 0.71 on both sides, pan 0.3 about 0.59
            // left and 0.81 right. A pan outside -1 to 1 would put a negative number under a root.
            mixAt(left, hit, at, gain * std::sqrt(0.5f * (1.0f - track.pan)));
            mixAt(right, hit, at, gain * std::sqrt(0.5f * (1.0f + track.pan)));
        }
    }
    // Both channels must be exactly frames long for the interleaving below, whatever a late hit's
    // tail did to them. A tail that reaches past the loop end is dropped, not wrapped to the
    // start.
    left.resize(frames);
    right.resize(frames);
    if (spec.crushed) {
        crush(left);
        crush(right);
    }
    FactorySample sample;
    sample.path = spec.path;
    sample.kind = FactorySample::Kind::Loop;
    sample.tempo = spec.tempo;
    sample.channels = 2;
    sample.frames = frames;
    sample.slotFrames = step;
    sample.pcm.resize(frames * 2);
    // The peak is taken over both channels and after crushing, so one scale keeps the stereo
    // balance and the final level is right. A silent loop has peak 0 and keeps scale 1, which
    // avoids a division by zero.
    float peak = 0;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    const float scale = peak > 0 ? 0.9f / peak : 1.0f;
    for (size_t i = 0; i < frames; ++i) {
        // The loop's last 5 ms fade, so the loop end does not click.
        const float fade = std::min(1.0f, float(frames - 1 - i) / 220.0f);
        sample.pcm[2 * i] = left[i] * scale * fade;
        sample.pcm[2 * i + 1] = right[i] * scale * fade;
    }
    return sample;
}

namespace {

// Kind, tempo, channel count and rate keep the FactorySample defaults, and the whole sound counts
// as one slot.
FactorySample single(const char* path, Hit hit, int character = 0) {
    FactorySample sample;
    sample.path = path;
    sample.pcm = synthesize(hit, character);
    sample.frames = sample.pcm.size();
    sample.slotFrames = sample.frames;
    return sample;
}

} // namespace

std::vector<FactorySample> fiskelFactorySamples() {
    using H = Hit;
    const std::vector<KitSpec> kits = {
        {"Kits/Analog Kit.wav",
         0,
         {H::Kick, H::Rim, H::Snare, H::Clap, H::SnareTight, H::HatClosed, H::TomLow, H::HatOpen, H::TomMid,
          H::HatPedal, H::TomHigh, H::Crash, H::Cowbell, H::Ride, H::Clave, H::Zap},
         false},
        {"Kits/Acoustic Kit.wav",
         1,
         {H::KickHard, H::Rim, H::Snare, H::SnareTight, H::Snare, H::HatClosed, H::TomLow, H::HatOpen,
          H::TomMid, H::HatPedal, H::TomHigh, H::Crash, H::Tambourine, H::Ride, H::Shaker, H::Crash},
         false},
        {"Kits/Electro Kit.wav",
         2,
         {H::Kick808, H::Rim, H::SnareTight, H::Clap, H::Snare, H::HatClosed, H::TomLow, H::HatOpen,
          H::TomMid, H::Shaker, H::TomHigh, H::Crash, H::Blip, H::Ride, H::Zap, H::Noise},
         false},
        {"Kits/Lo-Fi Kit.wav",
         3,
         {H::Kick, H::Rim, H::Snare, H::Clap, H::SnareTight, H::HatClosed, H::TomLow, H::HatOpen, H::TomMid,
          H::Shaker, H::TomHigh, H::Crash, H::VoxAh, H::Ride, H::Pluck, H::Noise},
         true},
        {"Kits/Latin Percussion.wav",
         1,
         {H::CongaLow, H::CongaHigh, H::Bongo, H::Clave, H::Agogo, H::Guiro, H::Shaker, H::Tambourine,
          H::Cowbell, H::Rim, H::Kick, H::TomLow, H::TomMid, H::TomHigh, H::Ride, H::Crash},
         false},
        {"Kits/Industrial Kit.wav",
         2,
         {H::KickHard, H::Metal, H::Snare, H::Clap, H::Noise, H::HatClosed, H::TomLow, H::Metal, H::TomMid,
          H::Zap, H::TomHigh, H::Crash, H::SubDrop, H::Ride, H::Blip, H::Noise},
         true},
        {"Kits/Hand Percussion.wav",
         3,
         {H::CongaLow, H::CongaHigh, H::Bongo, H::Bongo, H::Shaker, H::Tambourine, H::Clave, H::Agogo,
          H::Agogo, H::Guiro, H::Rim, H::Clap, H::Cowbell, H::Shaker, H::Tambourine, H::Bell},
         false},
        {"Kits/Hit Kit.wav",
         0,
         {H::OrchestraStab, H::BrassStab, H::SynthChord, H::BassHit, H::VoxAh, H::Bell, H::Pluck, H::SubDrop,
          H::Zap, H::Noise, H::Metal, H::Blip, H::Clap, H::Kick808, H::Snare, H::Crash},
         false},
    };
    // Track rows read hit, steps, pan, gain. A hit may have more than one track when its strokes
    // need another level, as the two Kick rows of the 140 BPM loop do with gains 1 and 0.8.
    const std::vector<LoopSpec> loops = {
        {"Loops/090 Boom Bap.wav",
         90,
         1,
         {{H::Kick, "x.....x...x..o..", 0, 1},
          {H::Snare, "....x.......x...", 0.1f, 0.9f},
          {H::HatClosed, "xoxoxoxoxoxoxoxo", 0.3f, 0.45f}},
         0.12f,
         false},
        {"Loops/100 Funk Break.wav",
         100,
         0,
         {{H::Kick, "x.x.......x..x..", 0, 1},
          {H::Snare, "....x..o.o..x..o", -0.1f, 0.9f},
          {H::HatClosed, "xoxoxox.xoxoxo..", 0.3f, 0.4f},
          {H::HatOpen, ".......x......x.", 0.3f, 0.35f}},
         0.08f,
         false},
        {"Loops/120 House Groove.wav",
         120,
         2,
         {{H::Kick808, "x...x...x...x...", 0, 1},
          {H::Clap, "....x.......x...", 0, 0.7f},
          {H::HatOpen, "..x...x...x...x.", 0.25f, 0.35f},
          {H::Shaker, "oxoxoxoxoxoxoxox", -0.3f, 0.3f}},
         0.0f,
         false},
        {"Loops/128 Techno Drive.wav",
         128,
         2,
         {{H::KickHard, "x...x...x...x...", 0, 1},
          {H::HatClosed, "..x...x...x...x.", 0.2f, 0.4f},
          {H::Ride, "xoxoxoxoxoxoxoxo", -0.3f, 0.2f},
          {H::Metal, ".......x.....x..", 0.4f, 0.3f}},
         0.0f,
         false},
        {"Loops/140 Breakbeat.wav",
         140,
         0,
         {{H::Kick, "x.........x.....", 0, 1},
          {H::Snare, "....x.....x.x...", 0, 0.9f},
          {H::Kick, ".......x......o.", 0, 0.8f},
          {H::HatClosed, "xoxoxoxoxoxoxoxo", 0.3f, 0.4f}},
         0.0f,
         false},
        {"Loops/085 Lo-Fi Shuffle.wav",
         85,
         3,
         {{H::Kick, "x......ox.x.....", 0, 1},
          {H::Snare, "....x.......x...", 0, 0.8f},
          {H::HatClosed, "xoxoxoxoxoxoxoxo", 0.2f, 0.4f},
          {H::Rim, "..o.......o..o..", -0.4f, 0.4f}},
         0.18f,
         true},
        {"Loops/110 Latin Groove.wav",
         110,
         1,
         {{H::CongaLow, "x..x..x...x..x..", -0.3f, 0.8f},
          {H::CongaHigh, "..x...o.x.x...x.", 0.3f, 0.7f},
          {H::Clave, "x..x...x..x.x...", 0.1f, 0.5f},
          {H::Shaker, "oxoxoxoxoxoxoxox", -0.1f, 0.3f},
          {H::Kick, "x.......x.......", 0, 0.7f}},
         0.05f,
         false},
        {"Loops/174 Jungle Break.wav",
         174,
         0,
         {{H::Kick, "x.........x.....", 0, 1},
          {H::Snare, "....x..o.o..x..o", 0, 0.9f},
          {H::HatClosed, "xoxxxoxxxoxxxoxx", 0.3f, 0.35f},
          {H::Ride, "x.......x.......", -0.3f, 0.25f}},
         0.0f,
         false},
    };
    // The kind field, not the position, tells the groups apart: obrimFactorySamples picks the
    // loops out of this list by it.
    std::vector<FactorySample> samples;
    for (const KitSpec& spec : kits)
        samples.push_back(kit(spec));
    for (const LoopSpec& spec : loops)
        samples.push_back(loop(spec));
    samples.push_back(single("Drums/Kick 808.wav", H::Kick808));
    samples.push_back(single("Drums/Snare.wav", H::Snare));
    samples.push_back(single("Drums/Clap.wav", H::Clap));
    samples.push_back(single("Drums/Hat Closed.wav", H::HatClosed));
    samples.push_back(single("Drums/Hat Open.wav", H::HatOpen));
    samples.push_back(single("Percussion/Conga.wav", H::CongaHigh));
    samples.push_back(single("Percussion/Cowbell.wav", H::Cowbell));
    samples.push_back(single("Percussion/Shaker.wav", H::Shaker));
    samples.push_back(single("Percussion/Agogo.wav", H::Agogo));
    samples.push_back(single("Hits/Orchestra Stab.wav", H::OrchestraStab));
    samples.push_back(single("Hits/Brass Stab.wav", H::BrassStab));
    samples.push_back(single("Hits/Synth Chord.wav", H::SynthChord));
    samples.push_back(single("Hits/Bass Hit.wav", H::BassHit));
    samples.push_back(single("Hits/Vox Ah.wav", H::VoxAh));
    samples.push_back(single("Hits/Bell.wav", H::Bell));
    samples.push_back(single("Hits/Pluck.wav", H::Pluck));
    samples.push_back(single("Hits/Sub Drop.wav", H::SubDrop));
    return samples;
}

// Stops at the first failure, and samples written before it stay on disk. Sample paths must be
// relative, because joining an absolute path would discard the folder.
bool writeFactorySamples(const std::string& folder, const std::vector<FactorySample>& samples) {
    namespace fs = std::filesystem;
    for (const FactorySample& sample : samples) {
        const fs::path path = fs::path(folder) / sample.path;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        const fs::path temporary = path.string() + ".partial.wav";
        // A folder that already exists is no error. If creating it failed, the encoder is not
        // called.
        if (error ||
            !af::encodeAudioFile(temporary.string(), "pcm_s16le", sample.rate, sample.channels, sample.pcm)) {
            std::fprintf(stderr, "pad samples: cannot write %s\n", path.string().c_str());
            return false;
        }
        // The sound is encoded under a temporary name in the same folder and renamed once
        // complete, so a failed encode does not leave a half-written file under the final name.
        fs::rename(temporary, path, error);
        if (error) {
            std::fprintf(stderr, "pad samples: cannot write %s: %s\n", path.string().c_str(),
                         error.message().c_str());
            return false;
        }
    }
    return true;
}

} // namespace pad_samples
