/*
 * Turns the instrument's engine fields into a flat list of macro rows and can run that mapping
 * backwards. Rows are appended in a fixed order: eight per pad, twelve master knobs, thirteen per
 * part, then the remaining master fields. Other code finds them by position, through padRow() and
 * the row constants, so inserting or moving a row shifts what those positions mean. Each engine
 * parameter is driven by exactly one row, while a pad row may drive the same field of both its
 * takes.
 */
#include "XandelMacroTable.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace xandel_resources {

namespace {

using namespace velmar::sorvik::tools::pad;

// Engine values of the integers lo..hi of a field stored over min..max.
std::vector<float> steps(int lo, int hi, int min, int max) {
    // Both ends are included, so -24..24 over -24..24 gives 49 entries with 0 at the centre index
    // 24 stored as 0.5. min and max must differ, as their distance is the divisor.
    std::vector<float> table;
    for (int v = lo; v <= hi; ++v)
        table.push_back(float(v - min) / float(max - min));
    return table;
}

std::vector<std::string> numbers(int lo, int hi) {
    std::vector<std::string> texts;
    for (int v = lo; v <= hi; ++v)
        texts.push_back(std::to_string(v));
    return texts;
}

constexpr float kDecayFieldMax = 200000.0f; // 0.1 ms units of the longest decay

} // namespace

float decayMs(int step) {
    // The cube gives fine control over short decays: step 0 is 60 ms, step 64 about 1972 ms and
    // step 127 is 15000 ms.
    const float x = float(step) / 127.0f;
    return 14940.0f * x * x * x + 60.0f;
}

std::vector<MacroRow> xandelMacroTable() {
    std::vector<MacroRow> rows;
    // In the rows below, steps is 0 for linear and quartic targets and equals the table length for
    // quantized ones.
    auto add = [&](std::string name, int steps, std::vector<std::string> texts, std::vector<MacroTarget> targets) {
        rows.push_back({std::move(name), steps, std::move(texts), std::move(targets)});
    };
    std::vector<float> decay;
    // Milliseconds become 0.1 ms units and then a fraction of the field: step 0 gives 600 / 200000
    // = 0.003, step 127 gives 0.75, so the knob stops short of the field's maximum.
    for (int s = 0; s < 128; ++s)
        decay.push_back(decayMs(s) * 10.0f / kDecayFieldMax);
    for (int p = 0; p < kPads; ++p) {
        const std::string pad = "Pad " + std::to_string(p + 1);
        const int dry = 2 * p, amb = 2 * p + 1;
        add(pad + " Dry", 0, {}, {linear(partField(dry, 0))});
        add(pad + " Amb", 0, {}, {linear(partField(amb, 0))});
        // Both takes follow the pad's tune (+-4 semitones of the +-24 stored), decay and pan.
        auto pair = [&](MacroTarget t, int field) {
            // The copy keeps curve, range and table the same for both takes; only the engine index
            // differs, so the 0 passed in by the callers is a placeholder.
            MacroTarget second = t;
            t.engine = partField(dry, field);
            second.engine = partField(amb, field);
            return std::vector<MacroTarget>{t, second};
        };
        add(pad + " Tune", 0, {}, pair(linear(0, 2000.0f / 4800.0f, 2800.0f / 4800.0f), 9));
        add(pad + " Decay", 128, {}, pair(quantized(0, decay), 13));
        add(pad + " Pan", 0, {}, pair(linear(0), 17));
        add(pad + " Amb Send", 0, {}, {linear(partField(amb, 16))});
        add(pad + " Dry Lvl", 0, {}, {linear(partField(dry, 16))});
        // One knob sets both takes, which keeps the dry and ambient parts of a pad in the same
        // group.
        add(pad + " Group", 20, numbers(0, 19), pair(quantized(0, steps(0, 19, 0, 19)), 4));
    }
    add("Threshold", 0, {}, {linear(masterField(kCompThreshold))});
    add("Ratio", 0, {}, {linear(masterField(kCompRatio))});
    // Make-up gain over -18..+18 dB of the stored -24..+24 (96 (v - 0.5)^2 dB).
    const float gainSpan = std::sqrt(18.0f / 96.0f);
    // The span is sqrt(0.1875) = 0.433, so the knob runs from about 0.067 to 0.933 of the stored
    // field.
    add("Gain", 0, {}, {linear(masterField(kCompMakeUp), 0.5f - gainSpan, 0.5f + gainSpan)});
    add("Drive", 128, {}, {quantized(masterField(kTubeGain), steps(0, 127, 0, 127))});
    const char* const bands[3] = {"Lo", "Mid", "Hi"};
    for (int b = 0; b < 3; ++b)
        add(std::string(bands[b]) + " Freq", 0, {}, {linear(masterField(kEQ + kEQBands[b]))});
    // Gains over -12..+12 dB of the stored -15..+15.
    for (int b = 0; b < 3; ++b)
        add(std::string(bands[b]) + " Gain", 0, {}, {linear(masterField(kEQ + 8 + kEQBands[b]), 0.1f, 0.9f)});
    add("Amb Mix", 128, {}, {quantized(masterField(kAmbientLevel), steps(0, 127, 0, 127))});
    add("Level", 128, {}, {quantized(masterField(kMasterLevel), steps(0, 127, 0, 127))});

    // Every other field of each part.
    for (int part = 0; part < kParts; ++part) {
        // Even parts are dry and odd ones ambient: part 4 is named "P3D " and part 5 "P3A ".
        const std::string name = "P" + std::to_string(part / 2 + 1) + (part % 2 ? "A " : "D ");
        auto field = [&](const char* title, int f, MacroTarget t, int count = 0,
                         std::vector<std::string> texts = {}) {
            t.engine = partField(part, f);
            add(name + title, count, std::move(texts), {t});
        };
        // Fields 0, 4, 9, 13, 16 and 17 are left out here because the pad rows already drive them.
        field("Mute", 1, quantized(0, {0.0f, 1.0f}), 2, kOffOn);
        field("Gate", 2, quantized(0, {0.0f, 1.0f}), 2, kOffOn);
        // "Off" takes step 0, which moves the rates up to steps 1..12 and gives 13 texts for 13
        // values.
        std::vector<std::string> repeat = {"Off"};
        repeat.insert(repeat.end(), kRepeatRates.begin(), kRepeatRates.end());
        field("Repeat", 3, quantized(0, steps(0, 12, 0, 12)), 13, repeat);
        field("Reverse", 5, quantized(0, {0.0f, 1.0f}), 2, kOffOn);
        field("Start", 6, linear(0));
        field("End", 7, linear(0));
        field("Length", 8, quantized(0, steps(0, 100, 0, 100)), 101);
        field("Fine", 10, quantized(0, steps(-100, 100, -100, 100)), 201);
        field("Attack", 11, quartic(0));
        field("Hold", 12, quartic(0));
        field("Sustain", 14, quantized(0, steps(0, 127, 0, 127)), 128);
        field("Release", 15, quartic(0));
        field("Send", 18, quantized(0, {0.0f, 1.0f}), 2, {"Bypass", "Bus 1"});
    }
    // Every other master field.
    add("Comp Attack", 0, {}, {linear(masterField(kCompAttack))});
    add("Comp Release", 0, {}, {linear(masterField(kCompRelease))});
    add("Comp Cutoff", 0, {}, {linear(masterField(kCompCutoff))});
    add("Drive Level", 128, {}, {quantized(masterField(kDriveLevel), steps(0, 127, 0, 127))});
    // The Lo, Mid and Hi knobs use bands 0, 1 and 3, so the band at index 2 gets its frequency and
    // gain rows here.
    add("Band 3 Freq", 0, {}, {linear(masterField(kEQ + 2))});
    for (int b = 0; b < 4; ++b)
        add("Band " + std::to_string(b + 1) + " Q", 0, {}, {linear(masterField(kEQ + 4 + b))});
    add("Band 3 Gain", 0, {}, {linear(masterField(kEQ + 10), 0.1f, 0.9f)});
    add("Band 1 Type", 2, {"Shelf", "Peak"}, {quantized(masterField(kEQ + 12), {0.0f, 1.0f})});
    add("Band 4 Type", 2, {"Shelf", "Peak"}, {quantized(masterField(kEQ + 13), {0.0f, 1.0f})});
    add("Arp Switch", 2, kOffOn, {quantized(masterField(kArpSwitch), {0.0f, 1.0f})});
    add("Arp Mode", 4, {"Up", "Down", "Up/Down", "As Played"},
        {quantized(masterField(kArpMode), steps(0, 3, 0, 3))});
    add("Arp Speed", 12, kRepeatRates, {quantized(masterField(kArpSpeed), steps(0, 11, 0, 11))});
    add("Bend Range", 49, numbers(-24, 24), {quantized(masterField(kBendRange), steps(-24, 24, -24, 24))});
    // This row must stay last: the resource writer finds the pitch bend as the table's size minus
    // one.
    add("Pitch Bend", 0, {}, {linear(masterField(kPitchBend))});
    return rows;
}

std::vector<float> macroValues(const std::vector<MacroRow>& table, const std::vector<float>& engine) {
    std::vector<float> values;
    for (const MacroRow& row : table) {
        // Only the first target is read, so for paired rows the dry take decides and a different
        // ambient value is lost. Every row needs a target, and engine must reach its index.
        const MacroTarget& t = row.targets.front();
        const float e = engine[size_t(t.engine)];
        float v = 0.0f;
        switch (t.curve) {
        case Curve::Linear:
            v = (e - t.from) / (t.to - t.from);
            break;
        case Curve::Quartic:
            // Negative input is raised to 0 first, since a fractional power of a negative number
            // is NaN. With ends 0 and 1, an engine value of 0.0625 gives 0.5.
            v = std::pow(std::max(0.0f, (e - t.from) / (t.to - t.from)), 0.25f);
            break;
        case Curve::Quantized: {
            // Picks the nearest table entry, the lower index on a tie, and scales the index to
            // 0..1. With four arpeggiator modes, 0.66 is nearest to index 2 and gives 2 / 3.
            size_t best = 0;
            for (size_t k = 1; k < t.table.size(); ++k)
                if (std::fabs(t.table[k] - e) < std::fabs(t.table[best] - e))
                    best = k;
            v = t.table.size() > 1 ? float(best) / float(t.table.size() - 1) : 0.0f;
            break;
        }
        }
        // An engine value outside the knob's range lands on its end: a tune field of 1.0 works out
        // as 3.5 and becomes 1.
        values.push_back(std::clamp(v, 0.0f, 1.0f));
    }
    return values;
}

} // namespace xandel_resources
