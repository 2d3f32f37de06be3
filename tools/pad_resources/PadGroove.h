// The dense playing a pad kit must stay below full scale on: what a drummer plays over the
// General MIDI drum keys 36-51 (kick 36, side stick 37, snares 38/40, clap 39, hats 42/44/46,
// toms 41/43/45/47/48/50, crash 49, ride 51) at 120 bpm. Two bars of groove, a bar ending in
// a tom fill, a bar of flams and a snare roll, and the closing kick and crash, at velocities
// up to 127. At most four pads start together (kick, pedal hat, crash, snare): every pad hit at
// once is no pattern a drummer plays, and a kit held to that would sit far below the level
// of the rest of the suite. The pad generators and the factory sweep play the same hits.
#pragma once

#include <algorithm>
#include <vector>

namespace velmar::sorvik::tools::pad {

struct GrooveHit {
    double seconds = 0.0; // from the pattern's start
    int key = 36;         // General MIDI drum key
    int velocity = 127;
    double hold = 0.0; // seconds until its note off
};

inline constexpr double kGrooveStep = 0.125; // a sixteenth at 120 bpm
inline constexpr int kGrooveBars = 4;
// The pattern's length, with the last crash let ring for a bar.
inline constexpr double kGrooveSeconds = (kGrooveBars + 1) * 16 * kGrooveStep;

// The hits in time order. A key is held an eighth, or until its next strike when that
// comes sooner, so a roll restrikes the pad rather than cutting itself off.
inline std::vector<GrooveHit> drumGroove() {
    std::vector<GrooveHit> hits;
    auto hit = [&](int bar, double step, int key, int velocity) {
        hits.push_back({(bar * 16 + step) * kGrooveStep, key, velocity, 0.0});
    };
    // Closed hats on the eighths, accented on the beats; the open hat before the bar line.
    auto hats = [&](int bar, int key, int lastStep) {
        for (int step = 0; step <= lastStep; step += 2)
            hit(bar, step, step == 14 && key == 42 ? 46 : key, step % 4 == 0 ? 120 : 96);
    };
    // Bar 1: crash on the one, kick and snare groove, a side-stick ghost and a clap.
    hit(0, 0, 49, 127);
    hats(0, 42, 14);
    for (int step : {0, 7, 8, 10})
        hit(0, step, 36, 124);
    hit(0, 4, 38, 120);
    hit(0, 12, 38, 127);
    hit(0, 12, 39, 110);
    hit(0, 9, 37, 60);
    // Bar 2: the ride on the eighths, the pedal hat on the backbeat, the second snare.
    hats(1, 51, 14);
    for (int step : {0, 3, 8, 11})
        hit(1, step, 36, 120);
    for (int step : {4, 12}) {
        hit(1, step, 40, 127);
        hit(1, step, 44, 90);
    }
    hit(1, 15, 38, 70);
    // Bar 3: half a bar of groove, then the toms from high to low in sixteenths.
    hats(2, 42, 6);
    hit(2, 0, 36, 124);
    hit(2, 4, 38, 120);
    const int toms[] = {50, 50, 48, 48, 47, 45, 43, 41};
    for (int i = 0; i < 8; ++i)
        hit(2, 8 + i, toms[i], 110 + 2 * i);
    for (int step : {8, 12})
        hit(2, step, 36, 120);
    // Bar 4: kick, pedal hat, crash and snare together (what four limbs play), two flams, a
    // snare roll in 32nds rising to full velocity over kick and hat, and the closing kick
    // and crash.
    for (int key : {36, 49, 38})
        hit(3, 0, key, 127);
    hit(3, 0, 44, 100);
    for (double step : {4.0, 6.0}) {
        hit(3, step - 0.16, 38, 80); // the grace note 20 ms ahead
        hit(3, step, 38, 127);
    }
    for (int stroke = 0; stroke < 16; ++stroke)
        hit(3, 8 + 0.5 * stroke, 38, 70 + (57 * stroke) / 15);
    for (int step : {8, 10, 12, 14}) {
        hit(3, step, 36, 120);
        hit(3, step, 42, 100);
    }
    hit(4, 0, 36, 127);
    hit(4, 0, 49, 127);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const GrooveHit& a, const GrooveHit& b) { return a.seconds < b.seconds; });
    for (size_t i = 0; i < hits.size(); ++i) {
        hits[i].hold = 2.0 * kGrooveStep;
        for (size_t j = i + 1; j < hits.size(); ++j)
            if (hits[j].key == hits[i].key) {
                hits[i].hold = std::min(hits[i].hold, hits[j].seconds - hits[i].seconds);
                break;
            }
    }
    return hits;
}

} // namespace velmar::sorvik::tools::pad
