// Writes the Ismer extension's resources into a Resources folder: the setup manifest
// "Ismer/readme.json" with the files it names (engine chunk with the factory kits in its
// program store, macro chunk with Init and the factory kits, parameter defaults, misc
// chunk, control-change map). Each kit is balanced as the factory sweep measures it: its
// four voice levels scaled alike toward the reference loudness, as far as the drum groove's
// headroom lets them (PadHeadroom).
//
// Usage: IsmerResources <Resources folder>

#include <cstdio>

#include "FamilyResources.h"
#include "IsmerDescriptor.h"
#include "IsmerFactoryPrograms.h"
#include "IsmerMacroTable.h"
#include "IsmerPlugin.h"
#include "PadHeadroom.h"

namespace {

using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;

// The processor as the level measure plays it: four voices on the keys 36..39.
class IsmerKit final : public velmar::sorvik::tools::pad::KitEngine {
public:
    explicit IsmerKit(velmar::sorvik::plugin::ismer::IsmerPlugin& plugin) : plugin_(plugin) {}
    int pads() const override { return 4; }
    void resume() override { plugin_.resume(); }
    void process(velmar::pelk::ProcessDataStructure<float>& data) override { plugin_.process2(data); }

private:
    velmar::sorvik::plugin::ismer::IsmerPlugin& plugin_;
};

// The macro rows of the four parts' levels.
const std::vector<size_t> kLevelRows = {6, 13, 19, 26};

void balance(Processor& processor, const std::string& program) {
    auto* plugin = dynamic_cast<velmar::sorvik::plugin::ismer::IsmerPlugin*>(processor.getGenerator());
    if (!plugin)
        return;
    IsmerKit kit(*plugin);
    namespace pad = velmar::sorvik::tools::pad;
    pad::reportBalance("IsmerResources", program, pad::balanceLevels(processor, kit, kLevelRows));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: IsmerResources <Resources folder>\n");
        return 2;
    }
    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = "IsmerResources";
    spec.instrumentName = ismer_extension::kInstrumentName;
    spec.descriptor = ismer_extension::makeDescriptor();
    spec.table = ismer_resources::ismerMacroTable();
    spec.base = ismer_resources::ismerProgramBase();
    spec.programs = ismer_resources::ismerFactoryPrograms();
    spec.normalised = ismer_resources::ismerNormalised;
    spec.balance = balance;
    // The wheel and CC 74 the effect's edits; CC 20..27 each part's tune and decay; CC 7
    // and CC 11 the kit's volume and expression.
    spec.controllers = {
        {1, "FX Edit 1"},  {74, "FX Edit 2"}, {20, "P1 Tune"},  {21, "P1 Decay"}, {22, "P2 Tune"},
        {23, "P2 Decay"}, {24, "P3 Tune"},   {25, "P3 Decay"}, {26, "P4 Tune"},  {27, "P4 Decay"},
        {7, "Volume"},     {11, "Expression"},
    };
    // The pads play the four parts from note 36 up: their key range.
    spec.controllerSettings = {{"key_bottom", "36"}, {"number_of_keys", "4"}};
    return velmar::sorvik::tools::writeFamilyResources(argv[1], spec) ? 0 : 1;
}
