#pragma once

// The workstation's factory presets, written through the engine's own records: the
// program, combination and drum-kit images ("preset_prog.bin", "preset_combi.bin",
// "preset_drumkit.bin") and the best bank ("preset_best.cards", 100 full programs).
// Every record the slot table addresses is a playable sound that names only multisounds
// and drum sounds the sample data holds; everything is routed to output bus 1, the one
// output the framework has. Slot 0 begins with authored sounds named by kind and a
// General MIDI style kit; the rest are variations named for what they change.

#include <cstdint>
#include <string>
#include <vector>

#include "ZoltryFactoryData.h"

namespace zoltry_data {

struct PresetImages {
    std::vector<uint8_t> combinations, programs, drumKits, best;
};

PresetImages buildPresets(const FactoryData& data);

// Writes the four files into folder; false when one cannot be written.
bool writePresetFiles(const PresetImages& images, const std::string& folder);

} // namespace zoltry_data
