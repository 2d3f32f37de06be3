/*
 * Builds the parameter table on the first call to RexParams and returns the same static table from
 * then on. Ids 0 to 23 and 60 to 67 are named per loop, 24 to 59 are global, 68 to 711 form a grid
 * of slices and kinds, and 712 is the latch.
 */
#include "RexParams.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace velmar::sorvik::plugin::rex {

namespace {

std::array<RexParamRecord, kRexParameterCount> buildParams() {
    std::array<RexParamRecord, kRexParameterCount> table{};
    const auto name = [&table](int id, const std::string& text) {
        // Copies at most 15 characters into the zeroed 16-byte field, so a terminating zero
        // remains; "Gbl Trans Cents" just fits.
        std::memcpy(table[size_t(id)].name, text.data(), std::min<size_t>(text.size(), 15));
    };
    for (int i = 0; i < 8; ++i) {
        name(i, "Loop " + std::to_string(i + 1));
        name(8 + i, "Loop Level " + std::to_string(i + 1));
        name(16 + i, "Loop Trans " + std::to_string(i + 1));
        name(60 + i, "Slice Assign " + std::to_string(i + 1));
    }
    static const char* const kGlobals[] = {
        "Osc Env Amt",    "Gbl Trans Oct",   "Gbl Trans Cents", "Mod Wheel",      "Filt Freq Whl",
        "Filt Res Whl",   "Amp Decay Wheel", "Filt Env Vel",    "Filt Decay Vel", "Amp Velocity",
        "Filt Frequency", "Filt Res",        "Filter Enabled",  "Filt Mode",      "Filt Env Amt",
        "Filt Env Atk",   "Filt Env Dcy",    "Filt Env Sus",    "Filt Env Rel",   "LFO Sync",
        "LFO Waveform",   "LFO Rate",        "LFO Level",       "LFO Dest",       "Amp Attack",
        "Amp Decay",      "Amp Sustain",     "Amp Release",     "Pitch Bend",     "Pitch Bnd Rng",
        "Polyphony",      "Gbl Trans Semi",  "Amp Level",       "Trig Next Loop", "Notes To Slot",
        "Damper"};
    // List order is id order: entry 30, "Polyphony", becomes id 54, so inserting a name would
    // shift the ids after it.
    for (int i = 0; i < 36; ++i)
        name(24 + i, kGlobals[i]);
    static const char* const kKinds[] = {"Pitch", "Pan  ", "Level", "Decay", "Rev  ", "FFreq", "Alt  "};
    for (int slice = 0; slice < 92; ++slice)
        for (int kind = 0; kind < 7; ++kind)
            name(68 + slice * 7 + kind, "Slice" + std::to_string(slice + 1) + " " + kKinds[kind]);
    name(712, "Loop Latch");
    table[54].values[2] = 0.5f;
    table[58].values[2] = 0.5f;
    return table;
}

} // namespace

const std::array<RexParamRecord, kRexParameterCount>& RexParams() {
    static const std::array<RexParamRecord, kRexParameterCount> table = buildParams();
    return table;
}

} // namespace velmar::sorvik::plugin::rex
