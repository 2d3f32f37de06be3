/*
 * Builds the fixed name lists behind four pickers, each factory returning a new shared library
 * whose entry order fixes which stored step a name stands for.
 */
#include "FornelStringArrayLibrary.h"

#include <cstdio>

std::shared_ptr<FornelStringArrayLibrary> FornelStringArrayLibrary::lfoWaveformLibrary() {
    return std::make_shared<FornelStringArrayLibrary>(
        std::vector<std::string>{"TRIANGLE", "SAW", "SQUARE", "SINE", "RANDOM"});
}

std::shared_ptr<FornelStringArrayLibrary> FornelStringArrayLibrary::bendRangeLibrary() {
    // A plus sign and the semitones right-aligned in two places: "+ 0" ... "+12".
    std::vector<std::string> names;
    // The bound is inclusive, so there are 13 entries and the entry index equals the semitones:
    // entry 6 reads "+ 6".
    for (int i = 0; i <= 12; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "+%2d", i);
        names.emplace_back(text);
    }
    return std::make_shared<FornelStringArrayLibrary>(std::move(names));
}

std::shared_ptr<FornelStringArrayLibrary> FornelStringArrayLibrary::voiceModeLibrary() {
    return std::make_shared<FornelStringArrayLibrary>(std::vector<std::string>{"POLY", "MONO"});
}

std::shared_ptr<FornelStringArrayLibrary> FornelStringArrayLibrary::octaveLibrary() {
    // The index is the octave plus 2, so entry 3 reads "+1".
    return std::make_shared<FornelStringArrayLibrary>(std::vector<std::string>{"-2", "-1", "+0", "+1"});
}
