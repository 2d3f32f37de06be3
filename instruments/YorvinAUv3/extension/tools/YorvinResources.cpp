// Writes the Yorvin extension's resources into a Resources folder: the synthesized
// multisounds ("Yorvin_*.bin.mod"), then the family resource set (setup manifest
// "Yorvin/readme.json" with the files it names, its macro chunk holding Init and the
// factory programs), made on an instrument that reads those multisounds.
//
// Usage: YorvinResources <Resources folder>

#include <string>
#include <vector>

#include "FamilyResourcesMain.h"
#include "YorvinAUv3/YorvinVst.h"
#include "YorvinDescriptor.h"
#include "YorvinFactoryPrograms.h"
#include "YorvinMacroTable.h"
#include "YorvinMultiSoundGenerator.h"
#include "YorvinProgramLevels.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::yorvin::YorvinVst>;
using velmar::sorvik::plugin::yorvin::YorvinVst;

// The multisound names as the instrument reads them, trailing blanks left out.
std::vector<std::string> multisoundNames(velmar::pelk::Generator<float>& generator) {
    auto* synth = dynamic_cast<Synth*>(&generator);
    const auto* sounds = synth != nullptr ? synth->getInstrument().TG().MultiSounds() : nullptr;
    if (sounds == nullptr)
        return {};
    return velmar::sorvik::tools::trimmedNames(sounds->GetMultiSoundSourceCount(), [sounds](int i) {
        return std::string(sounds->GetMultiSoundName(i));
    });
}

} // namespace

int main(int argc, char** argv) {
    velmar::sorvik::tools::MultisoundGenerator generator;
    generator.generatorName = "YorvinResources";
    generator.instrumentName = yorvin_extension::kInstrumentName;
    generator.writeMultisounds = [](const std::string& resources) {
        return velmar::sorvik::tools::YorvinMultiSoundGenerator::Write(resources,
                                                                       yorvin_extension::kInstrumentName);
    };
    generator.makeDescriptor = &yorvin_extension::makeDescriptor;
    generator.multisoundNames = &multisoundNames;
    generator.enoughMultisounds = [](size_t count) { return count >= 20; };
    generator.complete = [](velmar::sorvik::tools::FamilyResourceSpec& spec,
                            const std::vector<std::string>& multisounds) {
        const int count = int(multisounds.size());
        spec.table = yorvin_resources::yorvinMacroTable(multisounds);
        spec.base = yorvin_resources::yorvinProgramBase();
        spec.programs = yorvin_resources::yorvinFactoryPrograms(multisounds);
        spec.levels = yorvin_resources::yorvinProgramLevels();
        spec.normalised = velmar::sorvik::tools::editSlotNormaliser(
            [count](int flat) { return YorvinVst::YorvinProgRow(flat, count); });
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
            {7, "Level"},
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
