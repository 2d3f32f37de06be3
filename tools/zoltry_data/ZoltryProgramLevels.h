#pragma once

// Level trims of the authored programs in dB, applied to their oscillator levels:
// calibrated on the suite's reference phrase (program-levels) so that every program sits
// near -27 dB RMS, the level the peaky ones (pianos, plucks, bells) reach with their
// dense chord inside full scale.

#include <map>
#include <string>

namespace zoltry_data {

inline double programLevel(const std::string& name) {
    static const std::map<std::string, double> trims = {
        {"Grand Piano", 3.8},    {"E.Piano", -4.9},      {"Tine EPiano", -5.0},  {"Drawbar Orgn", -10.3},
        {"Strings", -1.5},       {"Warm Pad", 1.7},      {"Brass", -5.1},        {"Finger Bass", -5.3},
        {"Saw Lead", -6.1},      {"Pluck", -1.4},        {"Bell", -0.9},         {"Sine", -8.0},
        {"GM Drums", 0.4},       {"Bright Piano", 7.7},  {"Soft Piano", 4.4},    {"Piano Pad", 11.0},
        {"Honky Piano", 3.0},    {"Dyno EPiano", -4.5},  {"Wurly Keys", -3.8},   {"Clavinet", 0.4},
        {"Clav Wah", -0.5},      {"Digi Keys", -1.4},    {"Rock Organ", -10.4},  {"Jazz Organ", -10.0},
        {"Church Organ", -10.6}, {"Perc Organ", -8.2},   {"Slow Strings", 9.8},  {"Pizzicato", 18.6},
        {"Octave Strngs", -2.0}, {"Tremolo Strs", -9.9}, {"Solo Cello", 2.0},    {"Sweep Pad", -4.2},
        {"Glass Pad", 1.9},      {"Dark Pad", 16.4},     {"Motion Pad", -2.5},   {"Noise Pad", -1.3},
        {"Brass Sect", -6.1},    {"Soft Horns", -4.6},   {"Synth Brass", -7.3},  {"Brass Fall", -6.8},
        {"Choir Aahs", -1.8},    {"Voices Pad", 9.6},    {"Choir Ooh", -1.0},    {"Dark Choir", 11.4},
        {"Pick Bass", -4.2},     {"Synth Bass", -4.5},   {"Sub Bass", -7.5},     {"Fretless", -5.5},
        {"Acid Bass", -3.8},     {"Upright Bass", -3.8}, {"Square Lead", -10.0}, {"Sync Lead", -7.2},
        {"Flute Lead", -4.4},    {"Soft Lead", -6.6},    {"Fat Lead", -5.8},     {"Pan Flute", -6.2},
        {"Harp", -2.1},          {"Koto", -1.8},         {"Synth Pluck", 0.5},   {"Guitar Pluck", -3.2},
        {"Vibraphone", -7.6},    {"Marimba", 8.1},       {"Tubular Bell", -1.4}, {"Music Box", -0.2},
        {"Celesta", -1.8},       {"Glockenspiel", 16.5}, {"Noise Sweep", 5.0},   {"Wind", 41.6},
        {"Sci-Fi", -2.2},        {"Drone", 4.8},         {"Digi Bells", 3.7},    {"Room Drums", 1.2},
        {"Power Drums", 3.2},    {"Dance Drums", 8.4},   {"Jazz Drums", -1.2},   {"Electro Drums", 1.6},
        {"Deep Drums", 2.2},     {"Tight Drums", -0.3},
    };
    const auto it = trims.find(name);
    return it == trims.end() ? 0.0 : it->second;
}

} // namespace zoltry_data
