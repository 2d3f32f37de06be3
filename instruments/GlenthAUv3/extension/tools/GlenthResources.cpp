// Writes the Glenth extension's resources into a Resources folder: the synthesized
// multisounds ("Glenth_*.bin.mod"), then the family resource set (setup manifest
// "Glenth/readme.json" with the files it names, its macro chunk holding Init and the
// factory programs), made on an instrument that reads those multisounds.
//
// Usage: GlenthResources <Resources folder>

#include <string>
#include <vector>

#include "FamilyResourcesMain.h"
#include "GlenthAUv3/GlenthVst.h"
#include "GlenthDescriptor.h"
#include "GlenthFactoryPrograms.h"
#include "GlenthMacroTable.h"
#include "GlenthMultiSoundGenerator.h"
#include "GlenthProgramLevels.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::glenth::GlenthVst>;
using velmar::sorvik::plugin::glenth::GlenthVst;

// The multisound names as the instrument reads them, trailing blanks left out.
std::vector<std::string> multisoundNames(velmar::pelk::Generator<float>& generator) {
    auto* synth = dynamic_cast<Synth*>(&generator);
    const auto* sounds = synth != nullptr ? synth->getInstrument().TG().Sounds() : nullptr;
    if (sounds == nullptr)
        return {};
    return velmar::sorvik::tools::trimmedNames(
        sounds->GetMultiSoundCount(), [sounds](int i) { return std::string(sounds->GetMultiSoundName(i)); });
}

} // namespace

int main(int argc, char** argv) {
    velmar::sorvik::tools::MultisoundGenerator generator;
    generator.generatorName = "GlenthResources";
    generator.instrumentName = glenth_extension::kInstrumentName;
    generator.writeMultisounds = [](const std::string& resources) {
        return velmar::sorvik::tools::GlenthMultiSoundGenerator::Write(resources,
                                                                       glenth_extension::kInstrumentName);
    };
    generator.makeDescriptor = &glenth_extension::makeDescriptor;
    generator.multisoundNames = &multisoundNames;
    generator.enoughMultisounds = [](size_t count) { return count >= 30; };
    generator.complete = [](velmar::sorvik::tools::FamilyResourceSpec& spec,
                            const std::vector<std::string>& multisounds) {
        const int count = int(multisounds.size());
        spec.table = glenth_resources::glenthMacroTable(multisounds);
        spec.base = glenth_resources::glenthProgramBase();
        spec.programs = glenth_resources::glenthFactoryPrograms(multisounds);
        spec.levels = glenth_resources::glenthProgramLevels();
        spec.normalised = velmar::sorvik::tools::editSlotNormaliser(
            [count](int flat) { return GlenthVst::ProgRow(flat, count); });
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
        spec.controllers = {
            {velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
            {1, "Mod Wheel"},
            {64, "Damper"},
            {7, "Volume"},
            {11, "Master Volume"},
            {70, "Sustain"},
            {72, "Release"},
            {73, "Attack"},
            {75, "Decay"},
            {74, "FX1 Edit2"},
            {71, "Drive"},
            {76, "LFO1 Speed"},
        };
    };
    return velmar::sorvik::tools::multisoundResourcesMain(argc, argv, generator);
}
