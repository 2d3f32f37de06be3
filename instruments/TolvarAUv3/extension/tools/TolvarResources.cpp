// Writes the Tolvar extension's resources into a Resources folder: the generated factory
// samples ("factory samples/Tolvar/<Kind>/..."), the setup manifest with the macro table,
// the macro chunk holding Init and the factory programs, and the control-change map.
//
// Usage: TolvarResources <Resources folder>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "foundation/HostClock.h"

#include "TolvarAUv3/TolvarParameterTable.h"
#include "TolvarAUv3/TolvarPlugin.h"
#include "TolvarDescriptor.h"
#include "TolvarFactoryPrograms.h"
#include "TolvarFactorySamples.h"
#include "TolvarMacroTable.h"

namespace {

using namespace velmar::sorvik::tools::pad;
using velmar::sorvik::plugin::tolvar::TolvarPlugin;

// The processor as the level measure plays it: six pads on the keys from 36.
class TolvarKit final : public KitEngine {
public:
    explicit TolvarKit(TolvarPlugin& plugin) : plugin_(plugin) {}
    int pads() const override { return velmar::tarnvex::pad::kPads; }
    // The synced loops play at the host tempo (the engine starts at 10 BPM).
    void setTempo(float bpm) override { plugin_.setTempo(bpm); }
    void resume() override { plugin_.resume(); }
    void process(velmar::pelk::ProcessDataStructure<float>& data) override { plugin_.process2(data); }

private:
    TolvarPlugin& plugin_;
};

} // namespace

int main(int argc, char** argv) {
    using namespace tolvar_resources;
    namespace pad = velmar::tarnvex::pad;
    if (argc != 2) {
        std::fprintf(stderr, "usage: TolvarResources <Resources folder>\n");
        return 2;
    }
    // The chorus LFOs seed their random generators from the host clock: a fixed clock, as
    // the tests and the validation suite use, makes every measure, and so the bank, repeat.
    fnd::setHostTimeSource([] { return uint64_t(0); });
    PadInstrument instrument;
    instrument.name = tolvar_extension::kInstrumentName;
    instrument.table = tolvarMacroTable();
    instrument.parts = pad::kPads;
    instrument.partStride = pad::kParameters;
    instrument.sampleField = pad::kWave;
    instrument.levelField = pad::kLevel;
    instrument.masterLevel = TolvarPlugin::kOutputLevel;
    // The whole state is the macro parameters and the sample identifiers.
    instrument.engineChunk = false;
    instrument.makeEngine = [](const PadInstrument&) {
        TolvarPlugin::DspActivity.store(true);
        auto plugin = std::make_unique<TolvarPlugin>(tolvar_extension::kInstrumentName);
        PadEngine made;
        made.kit = std::make_unique<TolvarKit>(*plugin);
        made.generator = std::move(plugin);
        return made;
    };
    // Volume and expression the output level; the wheel and CC 74 the effect's two edits.
    // Tolvar has no bend or sustain.
    instrument.ccMap = {{"cc_map",
                         {{"1", int(TolvarPlugin::kEffectEdit1)},
                          {"7", int(TolvarPlugin::kOutputLevel)},
                          {"11", int(TolvarPlugin::kOutputLevel)},
                          {"74", int(TolvarPlugin::kEffectEdit2)}}}};
    instrument.blacklist = sampleRows(pad::kPads, pad::kParameters);
    // The programs are balanced side by side, each in a process of its own, which makes the
    // generator (the longest step of a build) several times faster and its resources the
    // same on any number of cores.
    instrument.balanceThreads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return writePadResources(argv[1], instrument, tolvarFactorySamples(), tolvarInitProgram(instrument.table),
                             tolvarFactoryPrograms(instrument.table))
               ? 0
               : 1;
}
