/*
 * Looks up a gain correction by program name in a table fixed at compile time, and holds no other
 * state. The result is a relative figure in decibels, so it means something only when combined
 * with an existing level, as the db argument of scaledLevel does. There, -6.2 multiplies a level
 * of 50 by about 0.49 and gives 24, while a large boost stops at 99.
 */
#pragma once

// Level trims of the authored programs in dB, applied to their oscillator levels:
// calibrated on the suite's reference phrase (program-levels) so that every program sits
// near -27 dB RMS, the level the peaky ones (pianos, plucks, bells) reach with their
// dense chord inside full scale.

#include <map>
#include <string>

namespace zoltry_data {

// The match is exact, including case, spaces and shortened spellings such as "Octave Strngs", so
// renaming a program means changing its key here too.
inline double programLevel(const std::string& name) {
    // Being static, the map is built once, on the first call, and later calls only read it. Keys
    // must be unique, because a map keeps just one entry per key.
    static const std::map<std::string, double> trims = {
        {"Grand Piano", 3.6},
        {"E.Piano", -4.8},
        {"Tine EPiano", -5.2},
        {"Drawbar Orgn", -10.4},
        {"Strings", -1.5},
        {"Warm Pad", 1.4},
        {"Brass", -5.0},
        {"Finger Bass", -5.4},
        {"Saw Lead", -6.2},
        {"Pluck", -1.4},
        {"Bell", -1.0},
        {"Sine", -8.0},
        {"GM Drums", 0.5},
        {"Bright Piano", 7.9},
        {"Soft Piano", 5.5},
        {"Piano Pad", 12.6},
        {"Honky Piano", 2.6},
        {"Dyno EPiano", -3.1},
        {"Wurly Keys", -3.9},
        {"Clavinet", 0.5},
        {"Clav Wah", -0.5},
        {"Digi Keys", -1.4},
        {"Rock Organ", -10.2},
        {"Jazz Organ", -9.9},
        {"Church Organ", -10.8},
        {"Perc Organ", -8.2},
        {"Slow Strings", 11.1},
        {"Pizzicato", 20.1},
        {"Octave Strngs", -2.0},
        {"Tremolo Strs", -11.3},
        {"Solo Cello", 2.5},
        {"Sweep Pad", -4.2},
        {"Glass Pad", 1.8},
        {"Dark Pad", 19.1},
        {"Motion Pad", -2.6},
        {"Noise Pad", -1.3},
        {"Brass Sect", -6.1},
        {"Soft Horns", -4.6},
        {"Synth Brass", -7.4},
        {"Brass Fall", -6.8},
        {"Choir Aahs", -1.8},
        {"Voices Pad", 10.8},
        {"Choir Ooh", -1.0},
        {"Dark Choir", 12.5},
        {"Pick Bass", -2.6},
        {"Synth Bass", -4.5},
        {"Sub Bass", -7.7},
        {"Fretless", -5.5},
        {"Acid Bass", -3.7},
        {"Upright Bass", -4.0},
        {"Square Lead", -10.0},
        {"Sync Lead", -7.1},
        {"Flute Lead", -4.4},
        {"Soft Lead", -6.6},
        {"Fat Lead", -5.8},
        {"Pan Flute", -6.2},
        {"Harp", -2.1},
        {"Koto", -1.8},
        {"Synth Pluck", 0.5},
        {"Guitar Pluck", -3.1},
        {"Vibraphone", -7.4},
        {"Marimba", 9.0},
        {"Tubular Bell", -1.5},
        {"Music Box", -0.1},
        {"Celesta", -1.8},
        {"Glockenspiel", 18.6},
        {"Noise Sweep", 6.2},
        {"Wind", 41.7},
        {"Sci-Fi", -2.3},
        {"Drone", 5.0},
        {"Digi Bells", 3.2},
        {"Room Drums", 1.5},
        {"Power Drums", 4.0},
        {"Dance Drums", 10.5},
        {"Jazz Drums", -0.9},
        {"Electro Drums", 2.4},
        {"Deep Drums", 4.4},
        {"Tight Drums", -0.3},
    };
    // The const map rules out operator[], which would insert a missing name.
    const auto it = trims.find(name);
    // An unlisted name gets 0 dB, a factor of 1, so a misspelt key gives no error and simply
    // leaves the level untrimmed.
    return it == trims.end() ? 0.0 : it->second;
}

} // namespace zoltry_data
