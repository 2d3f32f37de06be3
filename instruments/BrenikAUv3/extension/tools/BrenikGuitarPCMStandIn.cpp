/*
 * Builds sixteen looped waveforms by adding up harmonics and hands them to a bank writer, which
 * writes them into the given folder. Each timbre renders to 3600 samples, a 2400-sample attack
 * followed by one 1200-sample loop, and becomes one sample plus one multisample that refers to it
 * by index. The order of the timbre table is the order in which they enter the bank.
 */
#include "BrenikGuitarPCMStandIn.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "FeldaneBankWriter.h"

namespace brenik_resources {

namespace {

constexpr int kRate = 48000;
// 11 periods of 440 Hz are 1,200 samples: the loop, and the attack is two loops long.
constexpr int kLoop = 1200, kAttack = 2 * kLoop, kPeriods = 11;

// One timbre: harmonic amplitudes of the sustained loop and how much brighter the attack is.
struct Timbre {
    const char* name;
    std::vector<double> harmonics;
    double attackBrightness;
};

const Timbre kTimbres[16] = {
    {"Nylon Gtr", {1, 0.5, 0.3, 0.15, 0.08}, 2.0},      {"Steel Gtr", {1, 0.7, 0.5, 0.4, 0.3, 0.2}, 2.5},
    {"Clean Elec", {1, 0.3, 0.4, 0.1, 0.15}, 1.5},      {"Muted Gtr", {1, 0.2, 0.05}, 3.0},
    {"Jazz Gtr", {1, 0.4, 0.1, 0.05}, 1.2},             {"12 String", {1, 0.8, 0.6, 0.5, 0.4, 0.3, 0.2}, 2.0},
    {"Harmonics", {0.3, 1, 0.2, 0.5}, 1.5},             {"Dist Gtr", {1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3}, 1.2},
    {"Bass Gtr", {1, 0.25, 0.1}, 2.0},                  {"Sitar", {1, 0.6, 0.8, 0.5, 0.6, 0.4, 0.3}, 2.0},
    {"Banjo", {1, 0.9, 0.7, 0.6, 0.3}, 3.0},            {"Koto", {1, 0.5, 0.6, 0.2, 0.3}, 2.5},
    {"Slide Gtr", {1, 0.45, 0.35, 0.2}, 1.3},           {"Square Gtr", {1, 0, 0.33, 0, 0.2, 0, 0.14}, 1.5},
    {"Hollow Body", {1, 0.35, 0.25, 0.1, 0.1}, 1.8},    {"Feedback", {0.5, 1, 0.3, 0.6, 0.2}, 1.1},
};

std::vector<int32_t> render(const Timbre& t) {
    std::vector<int32_t> values(size_t(kAttack + kLoop));
    double peak = 0.0;
    std::vector<double> x(values.size());
    for (size_t i = 0; i < x.size(); ++i) {
        // The attack's upper harmonics fade into the loop's by its end.
        const double fade = i < size_t(kAttack) ? 1.0 - double(i) / kAttack : 0.0;
        double v = 0.0;
        for (size_t h = 0; h < t.harmonics.size(); ++h) {
            // The lift grows with the harmonic number and leaves the fundamental alone. For "Steel
            // Gtr" (brightness 2.5, six harmonics) the top harmonic starts at 1 + 1.5 x 5/6 = 2.25
            // times its amplitude. The fade is 0 from the loop start on, so the loop repeats
            // without a step.
            const double lift = 1.0 + (t.attackBrightness - 1.0) * fade * double(h) / double(t.harmonics.size());
            v += t.harmonics[h] * lift *
                 std::sin(2.0 * std::numbers::pi * double(h + 1) * kPeriods * double(i) / kLoop);
        }
        x[i] = v;
        peak = std::max(peak, std::fabs(v));
    }
    // The peak is taken over attack and loop together, so the largest sample lands at 20000 in
    // size and a bright attack leaves the loop quieter. A timbre needs at least one non-zero
    // harmonic, since the peak is the divisor.
    for (size_t i = 0; i < x.size(); ++i)
        values[i] = int32_t(std::lround(x[i] / peak * 20000.0));
    return values;
}

} // namespace

bool writeGuitarPCMStandIn(const std::string& folder) {
    Clarent::feldane::FeldaneBankWriter writer;
    for (const Timbre& timbre : kTimbres) {
        Clarent::feldane::SampleSpec sample;
        sample.values = render(timbre);
        sample.sampleRate = kRate;
        sample.loopStart = kAttack;
        sample.end = kAttack + kLoop;
        sample.loop = true;
        const int index = writer.addSample(sample);
        writer.addMultisample({timbre.name, {{index, 69, 0, false, 127}}});
    }
    return writer.write(folder);
}

} // namespace brenik_resources
