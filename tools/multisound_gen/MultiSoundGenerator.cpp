#include "MultiSoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace velmar::sorvik::tools {

using velmar::sorvik::plugin::multisound::MultiSoundWriter;
using Zone = MultiSoundWriter::Zone;

namespace {

constexpr double kPeak = 0.8 * 32767.0;
constexpr double kSampleRate = MultiSoundGenerator::kSampleRate;

// A fixed linear congruential generator, so the files are the same on every machine.
class Noise {
public:
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 23) - 1.0;
    }

private:
    uint32_t state_ = 0x5EED1234u;
};

// Root key and fine tune (1/256 semitone) of a frequency.
void setRoot(Zone& zone, double frequency) {
    const double pitch = 69.0 + 12.0 * std::log2(frequency / 440.0);
    int key = int(std::floor(pitch));
    int fine = int(std::lround((pitch - key) * 256.0));
    if (fine == 256)
        key += 1, fine = 0;
    zone.parameter.rootKey = uint8_t(std::clamp(key, 0, 127));
    zone.parameter.rootFine = uint8_t(fine);
}

double noteFrequency(int note) {
    return 440.0 * std::exp2((note - 69) / 12.0);
}

std::vector<int16_t> toFrames(const std::vector<double>& signal) {
    double peak = 0.0;
    for (double v : signal)
        peak = std::max(peak, std::abs(v));
    std::vector<int16_t> frames;
    frames.reserve(signal.size() + 1);
    for (double v : signal)
        frames.push_back(int16_t(std::lround(peak > 0.0 ? v / peak * kPeak : 0.0)));
    return frames;
}

// Zone per octave from C1 to C7; each zone reaches six semitones above its root.
constexpr int kOctaveRoots[] = {24, 36, 48, 60, 72, 84, 96};

int topKeyFor(int index, int count, int root) {
    return index == count - 1 ? 127 : root + 6;
}

// A loop of whole cycles at least 1024 frames long, so the loop length pins the pitch
// down finely; the played pitch comes from the actual loop length.
std::vector<Zone> cycleZones(int maxHarmonics) {
    std::vector<Zone> zones;
    const int count = int(std::size(kOctaveRoots));
    for (int i = 0; i < count; ++i) {
        const int root = kOctaveRoots[i];
        const double target = noteFrequency(root);
        const int cycles = std::max(1, int(std::ceil(1024.0 * target / kSampleRate)));
        const int length = int(std::lround(cycles * kSampleRate / target));
        const double frequency = cycles * kSampleRate / length;
        // Partials stay below Nyquist up to the highest note the zone plays (the
        // oscillators play up to key 120).
        const int topNote = std::min(topKeyFor(i, count, root), 120);
        const double highest = frequency * std::exp2((topNote - root + 1) / 12.0);
        const int harmonics = std::clamp(int(kSampleRate / 2.0 / highest), 1, maxHarmonics);

        std::vector<double> signal(size_t(length) + 1);
        for (int n = 0; n < length; ++n) {
            const double phase = 2.0 * std::numbers::pi * cycles * n / length;
            double v = 0.0;
            for (int h = 1; h <= harmonics; ++h)
                v += (h % 2 ? 1.0 : -1.0) * std::sin(h * phase) / h;
            signal[size_t(n)] = v;
        }
        Zone zone;
        zone.frames = toFrames(signal);
        zone.loopFrame = 0;
        zone.parameter.topKey = uint8_t(topKeyFor(i, count, root));
        zone.parameter.level = 0xFFFF;
        setRoot(zone, frequency);
        zones.push_back(std::move(zone));
    }
    return zones;
}

// Karplus-Strong string: a burst of noise circulating through a delay with a
// two-point average, losing 60 dB over the sample and faded to silence at the end
// so that holding the last frame is quiet.
std::vector<Zone> pluckZones(Noise& noise) {
    const struct {
        int root;
        int topKey;
        double seconds;
    } layout[] = {{36, 47, 0.5}, {60, 71, 0.35}, {84, 127, 0.25}};
    std::vector<Zone> zones;
    for (const auto& z : layout) {
        const int delay = int(std::lround(kSampleRate / noteFrequency(z.root) - 0.5));
        const size_t length = size_t(z.seconds * kSampleRate);
        const double loss = std::pow(0.001, double(delay) / double(length));
        std::vector<double> signal(length, 0.0);
        for (size_t n = 0; n < length; ++n) {
            if (n < size_t(delay)) {
                signal[n] = noise.next();
                continue;
            }
            const double older = n > size_t(delay) ? signal[n - size_t(delay) - 1] : 0.0;
            signal[n] = loss * 0.5 * (signal[n - size_t(delay)] + older);
        }
        const size_t fade = 256;
        for (size_t k = 0; k < fade; ++k)
            signal[length - 1 - k] *= double(k) / double(fade);
        Zone zone;
        zone.frames = toFrames(signal);
        zone.parameter.topKey = uint8_t(z.topKey);
        zone.parameter.level = 0xFFFF;
        setRoot(zone, kSampleRate / (delay + 0.5));
        zones.push_back(std::move(zone));
    }
    return zones;
}

std::vector<Zone> noiseZones(Noise& noise) {
    std::vector<double> signal(16384);
    for (double& v : signal)
        v = noise.next();
    Zone zone;
    zone.frames = toFrames(signal);
    zone.frames.push_back(zone.frames.front());
    zone.loopFrame = 0;
    zone.parameter.topKey = 127;
    zone.parameter.level = 0x8000;
    zone.parameter.rootKey = 60;
    return {zone};
}

} // namespace

bool MultiSoundGenerator::generate(MultiSoundWriter& writer) {
    Noise noise;
    return writer.addMultiSound("Sine", cycleZones(1)) && writer.addMultiSound("Saw", cycleZones(1000)) &&
           writer.addMultiSound("Pluck", pluckZones(noise)) &&
           writer.addMultiSound("Noise", noiseZones(noise));
}

} // namespace velmar::sorvik::tools
