// FornelResources <Resources folder>: writes Fornel's multisound files below
// "factory samples/Fornel/MultiSound", then the setup manifest, macro chunk with Init and the
// factory programs, controller map and parameter defaults.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "FornelAUv3/Fornel.h"
#include "FornelAUv3/FornelMultiSoundStore.h"
#include "FornelDescriptor.h"
#include "FornelFactoryPrograms.h"
#include "FornelMacroTable.h"
#include "FornelMultiSoundGenerator.h"
#include "FornelProgramLevels.h"
#include "plugin/ControlChangeMap.h"

// Exits with 2 on wrong usage, 1 when a step fails and 0 once everything is written.
int main(int argc, char** argv) {
    using namespace velmar::sorvik::tools;
    using velmar::sorvik::plugin::fornel::Fornel;
    if (argc != 2) {
        std::fprintf(stderr, "usage: FornelResources <Resources folder>\n");
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    const std::filesystem::path multisounds = resources / "factory samples" / "Fornel" / "MultiSound";
    if (!fornel::writeMultiSoundFiles(multisounds))
        return 1;
    // The instruments made here read the files just written, never a home folder's.
    velmar::sorvik::plugin::fornel::FornelMultiSoundStore::SetFolder(multisounds.string());

    std::vector<std::string> effects;
    {
        // The instrument lives only in this block; the names are copied out as strings before it
        // and `slot` go away.
        Fornel fornel;
        auto* slot = fornel.Effect(0).getParameterIF();
        // The bounds are inclusive, and a name's index in `effects` is used as its slot type from
        // here on, which holds as long as the range starts at 0.
        for (int t = slot->getParameterDescription(0)->minimum; t <= slot->getParameterDescription(0)->maximum; ++t)
            effects.push_back(slot->getValueExpression(0, t));
    }
    bool known = true;
    auto effect = [&](const std::string& name) {
        for (size_t t = 0; t < effects.size(); ++t)
            if (effects[t] == name)
                return int(t);
        std::fprintf(stderr, "FornelResources: no effect \"%s\"\n", name.c_str());
        // The search carries on with type 0 instead of stopping, so a single run reports every
        // unknown name.
        known = false;
        return 0;
    };

    FamilyResourceSpec spec;
    spec.generatorName = "FornelResources";
    spec.instrumentName = fornel_extension::kInstrumentName;
    spec.descriptor = fornel_extension::makeDescriptor();
    // effectTypeSteps goes up to type 29 and looks names up with at(), so fewer than 30 names
    // would throw here.
    spec.table = fornel_resources::fornelMacroTable(effects);
    spec.base = fornel_resources::fornelInitSettings();
    // Runs `effect` for each effect a program names, so `known` is final only after this line.
    spec.programs = fornel_resources::fornelFactoryPrograms(effect);
    spec.normalised = fornel_resources::fornelNormaliser(int(effects.size()));
    spec.controllers = {{velmar::pelk::ControlChangeMap::kPitchBendKey, "PITCH BEND"},
                        {1, "MODULATION"},
                        {7, "OUTPUT VOLUME"},
                        {11, "MASTER VOLUME"},
                        {64, "DAMPER"},
                        {71, "FILTER RESO"},
                        {74, "FILTER CUTOFF"}};
    spec.levels = fornel_resources::fornelProgramLevels();
    // These two repeat the positions of Output and Master in the Param enum, which is private to
    // FornelFactoryPrograms.cpp.
    spec.levelRow = 22;  // OUTPUT VOLUME
    spec.outputRow = 51; // MASTER VOLUME
    spec.emptyChunk = true;
    // An unknown effect name skips the write altogether, though the multisound files are already
    // on disk by then.
    return known && writeFamilyResources(resources, spec) ? 0 : 1;
}
