// Writes the Xandel extension's resources into a Resources folder: the generated takes
// ("factory samples/Xandel/PCM/..."), the setup manifest with the macro table, the engine
// and macro chunks holding Init and the factory kits, and the control-change map.
//
// Usage: XandelResources <Resources folder>

#include <cstdio>
#include <memory>
#include <string>

#include "XandelDescriptor.h"
#include "XandelFactoryPrograms.h"
#include "XandelMacroTable.h"
#include "XandelTakes.h"

namespace {

using namespace velmar::sorvik::tools::pad;
using velmar::sorvik::plugin::xandel::Xandel;
using velmar::sorvik::plugin::xandel::XandelPlugin;

class XandelKit final : public KitEngine {
public:
    explicit XandelKit(Xandel& engine) : engine_(engine) {}
    int pads() const override { return xandel_resources::kPads; }
    void resume() override { engine_.resume(); }
    void process(velmar::pelk::ProcessDataStructure<float>& data) override { engine_.process(data); }

private:
    Xandel& engine_;
};

} // namespace

int main(int argc, char** argv) {
    using namespace xandel_resources;
    if (argc != 2) {
        std::fprintf(stderr, "usage: XandelResources <Resources folder>\n");
        return 2;
    }
    PadInstrument instrument;
    instrument.name = xandel_extension::kInstrumentName;
    instrument.table = xandelMacroTable();
    instrument.parts = xandel_resources::kParts;
    instrument.masterLevel = masterField(xandel_resources::kMasterLevel);
    instrument.makeEngine = [](const PadInstrument&) {
        auto plugin = xandel_extension::makeProcessor();
        PadEngine made;
        made.kit = std::make_unique<XandelKit>(plugin->engine());
        made.generator = std::move(plugin);
        return made;
    };
    instrument.identifier = [](const std::string& path) { return velmar::pelk::XandelSampleIdentifier(path); };
    // The modulation wheel drives the valve, volume and expression the master level.
    const int level = kLevelRow, bend = int(instrument.table.size()) - 1;
    instrument.ccMap = {{"cc_map", {{"1", kDriveRow}, {"7", level}, {"11", level}}}, {"pitch_bend", bend}};
    for (int pad = 0; pad < kPads; ++pad) {
        instrument.blacklist.push_back(padRow(pad, 0));
        instrument.blacklist.push_back(padRow(pad, 1));
    }
    // The takes sit below the instrument's factory folder as "PCM/<NN Category>/<Sound>/...".
    std::vector<pad_samples::FactorySample> takes = xandel_takes::takes();
    const std::string prefix = std::string(xandel_extension::kInstrumentName) + "/";
    for (auto& take : takes)
        if (take.path.rfind(prefix, 0) == 0)
            take.path.erase(0, prefix.size());
    return writePadResources(argv[1], instrument, takes, xandelInitProgram(instrument.table),
                             xandelFactoryPrograms(instrument.table))
               ? 0
               : 1;
}
