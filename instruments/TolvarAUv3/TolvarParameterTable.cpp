/*
 * Builds the parameter records by repeating one list of rows for each pad, and supplies the
 * functions that format a value or parse typed text. table() makes the vector on its first call,
 * which kBuilt forces during static initialisation, and tolvarParameterTable hands out a pointer
 * into it. The records hold plain function pointers, so the formatters take an int they ignore
 * just to match the Formatter type.
 */
#include "TolvarParameterTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "TolvarTables.h"

namespace velmar::tarnvex {

namespace {

std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The text's leading decimal number; 0 when it has none.
float numberIn(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

int nearest(float v) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(v));
}

std::string switchText(float v, const char* off, const char* on) {
    // Truncates where egMode rounds: 0.9 still reads as the off text here, while egMode already
    // shows "Oneshot" from 0.5.
    const auto k = int(std::trunc(v));
    return k == 0 ? off : k == 1 ? on : "INVALID";
}

std::string fixed0(float v, int) {
    return printed("%.0f", v);
}
std::string fixed2(float v, int) {
    return printed("%.2f", v);
}
std::string offOn(float v, int) {
    return switchText(v, "Off", "On");
}
std::string direction(float v, int) {
    return switchText(v, "Forward", "Backward");
}
std::string egMode(float v, int) {
    return nearest(v) == 0 ? "Gate" : "Oneshot";
}

std::string envelopeTime(const std::array<float, 128>& table, float v) {
    // Spreads 0 to 1 over the 128 table entries: 0.5 becomes 63.5 and picks entry 64. The clamp
    // keeps a value outside 0 to 1 within the table.
    const int index = std::clamp(nearest(v * 127.0f), 0, 127);
    return printed("%g", table[size_t(index)]) + " ms";
}
std::string attackTime(float v, int) {
    return envelopeTime(tables::kAttackMs, v);
}
std::string releaseTime(float v, int) {
    return envelopeTime(tables::kReleaseMs, v);
}

std::string percent(float v, int) {
    return printed("%.2f", double(v) * 100.0) + "%";
}
float parsePercent(const std::string& text) {
    // The percent sign needs no stripping, since numberIn stops at it: "25.00%" gives 25, then
    // 0.25.
    return numberIn(text) * 0.01f;
}

// The level scale has three parts that meet at -10 and 10 dB. Up to 50 a unit is 1 dB (50 is
// -10dB), from there to 250 it is 0.1 dB (150 is 0.0dB), and above that 1 dB again (264 is 24dB).
// Zero stands apart as silence.
std::string decibels(float v, int) {
    if (v == 0.0f)
        return "-Inf";
    if (v <= 50.0f)
        return printed("%g", nearest(v - 60.0f)) + "dB";
    if (v > 250.0f)
        return printed("%g", nearest(v - 240.0f)) + "dB";
    return printed("%.1f", 0.1 * double(v) - 15.0) + "dB";
}
// Undoes decibels() part by part, testing from the top down: "12dB" gives 252, "0.0dB" gives 150
// and "-20dB" gives 40. Anything above 24 dB lands on the maximum, 264.
float parseDecibels(const std::string& text) {
    // Caught before numberIn, because strtof reads "-Inf" as minus infinity and the last branch
    // would return that.
    if (text == "-Inf" || text == "-INF" || text == "-inf")
        return 0.0f;
    const float d = numberIn(text);
    if (d > 24.0f)
        return 264.0f;
    if (d > 10.0f)
        return d + 240.0f;
    if (d > -10.0f)
        return 10.0f * d + 150.0f;
    return d + 60.0f;
}

std::string pan(float v, int) {
    const int a = nearest(v);
    // The letter carries the side, so the number is printed without a sign: -12.4 shows as "L12",
    // and 0.4 rounds to "C0".
    if (a < 0)
        return "L" + std::to_string(-a);
    if (a > 0)
        return "R" + std::to_string(a);
    return "C0";
}
float parsePan(const std::string& text) {
    if (text.empty())
        return 0.0f;
    switch (text[0]) {
    case 'C':
    case 'c':
        return 0.0f;
    case 'L':
    case 'l':
        return -numberIn(text.substr(1));
    case 'R':
    case 'r':
        return numberIn(text.substr(1));
    default:
        // Without a letter the number's own sign gives the side: "-20" means the same as "L20".
        return numberIn(text);
    }
}

std::string pitch(float v, int) {
    // Rounding to an integer first keeps a small negative value such as -0.4 from printing as
    // "-0".
    return printed("%.0f", double(nearest(v)));
}
// Semitones over 24: the form the table has always stored for a text entry.
float parsePitch(const std::string& text) {
    return numberIn(text) * 0.041666668f;
}

// One parameter as every pad has it. Record fields without a column here, namely flagB, flagD and
// group, keep their defaults.
struct Row {
    const char* name;
    const char* displayName;
    float minimum, maximum, defaultValue, step;
    TolvarParameterRecord::Formatter formatter;
    TolvarParameterRecord::Parser parser;
    uint8_t flagA, flagC;
};

// 1/127, so one step moves an envelope time by one table entry.
constexpr float kStep127 = 0.007874016f;

// The order must match the pad enum, since a row's place becomes its parameter number. A surplus
// row does not compile, but a missing one does and leaves null names that the string building in
// table() cannot take.
const std::array<Row, pad::kParameters> kRows = {{
    {"Wave", "Tolvar Wave", 0, 32767, 0, 1, fixed0, nullptr, 0, 0},
    {"Bpm", "Tolvar BPM", 20, 999, 120, 0.01f, fixed2, nullptr, 0, 1},
    {"BpmSync", "Tolvar BPM Sync", 0, 1, 1, 1, offOn, nullptr, 0, 1},
    {"EgMode", "Tolvar EG Mode", 0, 1, 0, 1, egMode, nullptr, 0, 1},
    {"EgAttack", "Tolvar EG Attack", 0, 1, 0, kStep127, attackTime, nullptr, 0, 1},
    {"EgRelease", "Tolvar EG Release", 0, 1, 0, kStep127, releaseTime, nullptr, 0, 1},
    {"Start", "Tolvar Start", 0, 1, 0, 0.0001f, percent, parsePercent, 0, 1},
    {"Length", "Tolvar Length", 0, 1, 1, 0.0001f, percent, parsePercent, 0, 1},
    {"LoopStart", "Tolvar Loop Start", 0, 1, 0, 0.0001f, percent, parsePercent, 0, 1},
    {"LoopOn", "Tolvar Loop", 0, 1, 1, 1, offOn, nullptr, 1, 0},
    {"SnapOn", "Tolvar Snap", 0, 1, 1, 1, offOn, nullptr, 1, 0},
    {"Fade", "Tolvar Fade", 0, 1, 0.1f, 0.0001f, percent, parsePercent, 0, 0},
    {"Direction", "Tolvar Direction", 0, 1, 0, 1, direction, nullptr, 1, 0},
    {"Level", "Tolvar Level", 0, 264, 150, 1, decibels, parseDecibels, 0, 1},
    {"Pan", "Tolvar Pan", -50, 50, 0, 1, pan, parsePan, 0, 1},
    {"Pitch", "Tolvar Pitch", -24, 24, 0, 1, pitch, parsePitch, 0, 1},
    {"LofiOn", "Tolvar Lofi", 0, 1, 0, 1, offOn, nullptr, 0, 1},
    {"EffectOn", "Tolvar Effect", 0, 1, 0, 1, offOn, nullptr, 0, 1},
}};

const std::vector<TolvarParameterRecord>& table() {
    static const std::vector<TolvarParameterRecord> records = [] {
        std::vector<TolvarParameterRecord> made;
        // Pads form the outer loop, so the 18 records of a pad lie together: Level (13) of the
        // third pad is record 2 x 18 + 13 = 49.
        for (int p = 0; p < pad::kPads; ++p) {
            for (const Row& row : kRows) {
                TolvarParameterRecord record;
                record.flagA = row.flagA;
                record.formatter = row.formatter;
                record.parser = row.parser;
                record.minimum = row.minimum;
                record.maximum = row.maximum;
                record.defaultValue = row.defaultValue;
                record.step = row.step;
                record.displayName = row.displayName;
                // Only the identifier tells the pads apart, as in "Tolvar_Level_3"; the display
                // name is the same on all six.
                record.identifier = std::string("Tolvar_") + row.name + "_" + std::to_string(p + 1);
                record.flagC = row.flagC;
                made.push_back(std::move(record));
            }
        }
        return made;
    }();
    return records;
}

// Built during static initialisation, never first on the render thread.
[[maybe_unused]] const auto& kBuilt = table();

} // namespace

// The vector is const once built, so the pointer stays valid and callers must not free it.
const TolvarParameterRecord* tolvarParameterTable(uint32_t& count) {
    count = uint32_t(table().size());
    return table().data();
}

} // namespace velmar::tarnvex
