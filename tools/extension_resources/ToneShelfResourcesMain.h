#pragma once

// The body of the resource generators of the multisound instruments whose voice has no
// filter and whose programs keep the equaliser in edit slot 1 (withToneSlot): they write
// their multisounds first (multisoundResourcesMain) and share one control-change map.

#include <cstddef>
#include <string>
#include <vector>

#include "FamilyResourcesMain.h"

namespace velmar::sorvik::tools {

// What such a generator states of its instrument. `rowOf(flat, multisounds)` is the
// instrument's program row (with min and max) for the number of multisounds it found.
template <class Row> struct ToneShelfGenerator {
    std::string generatorName;
    std::string instrumentName;
    bool (*writeMultisounds)(const std::string& resources, const std::string& bank);
    velmar::pelk::ExtensionDescriptor (*makeDescriptor)();
    std::vector<std::string> (*multisoundNames)(velmar::pelk::Generator<float>&);
    size_t minimumMultisounds;
    std::vector<MacroRow> (*table)(const std::vector<std::string>& multisounds);
    const std::vector<Setting>& (*base)();
    std::vector<FactoryProgram> (*programs)(const std::vector<std::string>& multisounds);
    const ProgramLevels& (*levels)();
    Row (*rowOf)(int flat, int multisounds);
    // The name of the instrument's volume row, which CC 7 turns.
    std::string volumeName;
};

// Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
// (CC 7, 11), and the sound controllers onto the envelope, the tone and the LFO.
// The voice has no filter, so CC 74 (brightness) turns the high shelf of the
// equaliser every program with a free slot keeps in slot 1 (withToneSlot). Measured
// on the A4 against the plain note, CC 74 at 20 and 110: "Drive" (a gain into a
// clamp) made it 3 and 9 dB louder and brighter only where it distorted; the high
// shelf moves the spectral centroid by -13..-22 % at 20 for half a decibel less and
// by +5..8 % at 110 for 5 dB more. A tilt of both shelves cannot be one row: a program
// with another effect in slot 1 stores that effect's own two edits. The multisound
// and level-curve choices change the instrument rather than its tone, the patches
// reach only pitch, level, envelope times and LFO speeds, and slot 1's panel list has
// no filter. Programs with two other effects keep them; CC 74 then turns slot 1's
// second edit. The drive stays on a controller of its own, CC 71 (harmonic content):
// pressed into the clamp, the sample gains odd harmonics.
inline std::vector<std::pair<int, std::string>> toneShelfControllers(const std::string& volumeName) {
    return joinControllers({
        performanceControllers(volumeName),
        {{70, "Sustain"},
         {72, "Release"},
         {73, "Attack"},
         {75, "Decay"},
         {74, "FX1 Edit2"},
         {71, "Drive"},
         {76, "LFO1 Speed"}},
    });
}

template <class Row> int toneShelfResourcesMain(int argc, char** argv, const ToneShelfGenerator<Row>& tone) {
    MultisoundGenerator generator;
    generator.generatorName = tone.generatorName;
    generator.instrumentName = tone.instrumentName;
    generator.writeMultisounds = [&tone](const std::string& resources) {
        return tone.writeMultisounds(resources, tone.instrumentName);
    };
    generator.makeDescriptor = tone.makeDescriptor;
    generator.multisoundNames = tone.multisoundNames;
    generator.enoughMultisounds = [&tone](size_t count) { return count >= tone.minimumMultisounds; };
    generator.complete = [&tone](FamilyResourceSpec& spec, const std::vector<std::string>& multisounds) {
        const int count = int(multisounds.size());
        spec.table = tone.table(multisounds);
        spec.base = tone.base();
        spec.programs = tone.programs(multisounds);
        spec.levels = tone.levels();
        spec.normalised =
            editSlotNormaliser([rowOf = tone.rowOf, count](int flat) { return rowOf(flat, count); });
        spec.controllers = toneShelfControllers(tone.volumeName);
    };
    return multisoundResourcesMain(argc, argv, generator);
}

} // namespace velmar::sorvik::tools
