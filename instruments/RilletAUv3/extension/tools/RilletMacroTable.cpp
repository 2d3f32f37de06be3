#include "RilletMacroTable.h"

#include <cmath>

#include "CompactMacroRows.h"

namespace rillet_resources {

using namespace compact_resources;

namespace {

// Oscillator B's pitch from -5 to +5 semitones in hundredths: the nearest semitone on
// "VCO 2 Semitone", the rest on "VCO 2 Tune".
MacroRow tuneB() {
    std::vector<float> semitones, cents;
    for (int k = 0; k <= 1000; ++k) {
        const float t = -5.0f + float(k) / 100.0f;
        const float semitone = std::round(t);
        semitones.push_back(semitone);
        cents.push_back(std::round((t - semitone) * 100.0f));
    }
    MacroRow tune = row("Tune B", displayValues(6, semitones), 1001);
    tune.targets.push_back(displayValues(4, cents));
    return tune;
}

// The wobble's rate on the panel's eight buttons: 1/2, 1/4, 1/8, 1/16, then the triplet
// values 1/3, 1/6, 1/12 and 1/24, each one time.
MacroRow wobbleRate() {
    MacroRow rate = selector("Wobble Rate", displayValues(47, {1, 3, 5, 7, 2, 4, 6, 8}),
                             {"1/2", "1/4", "1/8", "1/16", "1/3", "1/6", "1/12", "1/24"});
    rate.targets.push_back(displayValues(48, std::vector<float>(8, 15.0f)));
    return rate;
}

MacroRow wobbleAmount() {
    std::vector<float> intensities;
    for (int k = 0; k < kWobbleSteps; ++k)
        intensities.push_back(10.0f * float(k) / float(kWobbleSteps - 1));
    return row("Wobble", displayValues(80, intensities), kWobbleSteps);
}

} // namespace

std::vector<MacroRow> rilletMacroTable(const std::vector<std::string>& effectNames) {
    std::vector<MacroRow> t;
    t.push_back(selector("Wave A", choices(1, 5, {0, 2, 1, 3}), {"Triangle", "PWM", "Saw", "Square"}));
    t.push_back(row("Level A", linear(3)));
    t.push_back(row("Sub", linear(11)));
    {
        std::vector<float> semitones;
        for (int s = -12; s <= 12; ++s)
            semitones.push_back(float(s));
        t.push_back(row("Pitch A", displayValues(2, semitones), 25));
    }
    t.push_back(row("Glide", logCurved(16)));
    t.push_back(row("Level B", linear(7)));
    t.push_back(selector("Wave B", choices(5, 5, {0, 1, 3, 2}), {"Triangle", "Saw", "Square", "Pulse"}));
    t.push_back(tuneB());
    t.push_back(row("Depth", linear(39)));
    t.push_back(row("Cutoff", linear(24)));
    t.push_back(row("Crush", linear(102)));
    // The wobble's shape: the panel's four buttons at steps 0, 1, 3 and 4, sample and hold
    // between them for the host.
    t.push_back(selector("Wobble Shape", choices(43, 5, {0, 1, 4, 2, 3}),
                         {"Triangle", "DownSaw", "Sample&Hold", "UpSaw", "Square"}));
    t.push_back(wobbleAmount());
    t.push_back(wobbleRate());
    t.push_back(row("Volume", linear(94)));
    t.push_back(row("Stereo", linear(91)));
    t.push_back(row("Pitch Bend", linear(105)));
    t.push_back(selector("Damper", choices(108, 128, {0, 127}), kOffOn));
    // Rillet reads neither "Analog" nor "Master Panpot"; there are no PCM sources.
    appendFurtherRows(t, {57, 92, 95, 97, 98, 99, 100}, effectNames);
    return t;
}

} // namespace rillet_resources
