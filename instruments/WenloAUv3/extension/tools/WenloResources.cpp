// Writes the Wenlo extension's resources into a Resources folder (the family resource
// set: setup manifest "Wenlo/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs).
//
// Usage: WenloResources <Resources folder>

#include <string>
#include <utility>
#include <vector>

#include "FamilyResourcesMain.h"
#include "HespaAUv3/HespaParameterTables.h"
#include "WenloAUv3/WenloVst.h"
#include "WenloDescriptor.h"
#include "WenloFactoryPrograms.h"
#include "WenloMacroTable.h"
#include "WenloProgramLevels.h"

using velmar::sorvik::plugin::hespa::HespaParameterTables;
using namespace velmar::sorvik::tools;

namespace {

constexpr int kMg1Waveform = 43;
constexpr int kMg2Waveform = 49;

} // namespace

int main(int argc, char** argv) {
    FamilyGenerator generator;
    generator.generatorName = "WenloResources";
    generator.instrumentName = wenlo_extension::kInstrumentName;
    generator.descriptor = wenlo_extension::makeDescriptor();
    generator.table = &wenlo_resources::wenloMacroTable;
    generator.base = wenlo_resources::wenloProgramBase();
    generator.programs = wenlo_resources::wenloFactoryPrograms();
    generator.levels = wenlo_resources::wenloProgramLevels();
    // The MG waveform rows show four steps but the tone generator reads five choices
    // (sample and hold the fifth) over the same normalised range.
    generator.normaliser = [](int effectTypes) {
        return [rest = slotNormaliser(&HespaParameterTables::ProgRow, effectTypes)](const Setting& setting) {
            if (setting.flat == kMg1Waveform || setting.flat == kMg2Waveform)
                return setting.value / 4.0f;
            return rest(setting);
        };
    };
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11), the filter and envelope sound controllers (70-75, 79), vibrato rate and
    // depth (76, 77), portamento (5) and the VPM pairs' depths and harmonics on the
    // general-purpose controllers (16-19).
    generator.controllers = joinControllers({
        performanceControllers(),
        {{5, "Portamento"}},
        soundControllers(),
        {{76, "MG1 Rate"},
         {77, "Vibrato"},
         {79, "Filter EG Int"},
         {16, "Mod1 Depth"},
         {17, "Mod2 Depth"},
         {18, "Mod1 Harmonic"},
         {19, "Mod2 Harmonic"}},
    });
    return familyResourcesMain<velmar::sorvik::plugin::wenlo::WenloVst>(argc, argv, std::move(generator));
}
