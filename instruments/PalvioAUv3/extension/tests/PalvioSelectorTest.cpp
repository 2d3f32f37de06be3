// Every selector value of the Palvio manifest reaches the engine: each step of each
// selector macro parameter, set through the host's parameter tree, gives the instrument
// the choice its table names (the effect switches following the effect types), and
// shows the text the manifest gives it (panel controls whose tooltips use the panel's
// own names aside).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PalvioAUv3/PalvioVst.h"
#include "PalvioDescriptor.h"
#include "PalvioMacroTable.h"
#include "TempDir.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/ParameterTree.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "plugin/CSR4Synth.h"
#include "plugin/SorvikAUv3.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::palvio::PalvioVst>;

class PalvioSelectors : public ::testing::Test {
protected:
    // The container root and the main bundle are set before the unit is constructed, so whatever
    // it looks up while it is built and initialised comes from the test's folders. A fatal failure
    // here makes gtest skip the test body, so a test never runs with null buffers.
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::Containers::setRoot(home.path());
        fnd::Bundle::setMain(PALVIO_BUNDLE_DIR);
        unit = std::make_shared<SorvikAUv3>(
            std::make_shared<const velmar::pelk::ExtensionDescriptor>(palvio_extension::makeDescriptor()));
        ASSERT_TRUE(unit->init({}, nullptr));
        ASSERT_TRUE(unit->allocateRenderResources());
        buffers = std::make_unique<au::OwnedAudioBufferList>(2, 1, 64);
    }

    void TearDown() override { fnd::RunLoop::main().reset(); }

    SorvikAUv3DSPKernel& kernel() { return *unit->getKernel(); }

    // Plays one block of 64 frames and moves the sample clock on by the same amount, so successive
    // calls follow each other without a gap: blocks start at 0, 64, 128 and so on.
    void render() {
        buffers->reset(64);
        kernel().setBuffers(buffers->list());
        au::AudioTimeStamp stamp;
        stamp.mSampleTime = sampleTime;
        stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
        kernel().processWithEvents(&stamp, 64, nullptr, {});
        sampleTime += 64;
    }

    TempDir home;
    std::shared_ptr<SorvikAUv3> unit;
    std::unique_ptr<au::OwnedAudioBufferList> buffers;
    double sampleTime = 0;
};

TEST_F(PalvioSelectors, EveryStepOfEverySelectorReachesTheEngine) {
    auto* generator = kernel().getProcessor()->getGenerator();
    auto* synth = dynamic_cast<Synth*>(generator);
    ASSERT_NE(synth, nullptr);
    // The expected table is built from the multisound count of the running engine, so it fits the
    // bank the bundle holds.
    const std::vector<palvio_resources::MacroRow> table =
        palvio_resources::palvioMacroTable(synth->getInstrument().TG().GetMultiSoundCount());
    const auto tree = unit->parameterTree();
    ASSERT_TRUE(tree);
    // Panel controls whose tooltips name their choices in the panel's own words.
    const std::set<size_t> panelNames = {0, 4, 33, 36, 39, 42};
    int checked = 0;
    // The position in the table doubles as the parameter's address in the tree, so a row must keep
    // the same place in both.
    for (size_t index = 0; index < table.size(); ++index) {
        const palvio_resources::MacroRow& row = table[index];
        if (row.targets.front().curve != palvio_resources::Curve::Quantized)
            continue;
        const auto parameter = tree->parameterWithAddress(index);
        ASSERT_TRUE(parameter) << row.name;
        const size_t steps = row.targets.front().table.size();
        for (size_t step = 0; step < steps; ++step) {
            SCOPED_TRACE(testing::Message() << row.name << " step " << step);
            // Steps are spread evenly over 0..1, both ends included: five steps give 0, 0.25, 0.5,
            // 0.75 and 1. A row with a single step would divide by zero, so it takes 0.
            const float value = steps > 1 ? float(step) / float(steps - 1) : 0.0f;
            parameter->setValue(value);
            // A block is rendered before reading back, so a change that is handed over at render
            // time has landed.
            render();
            for (const palvio_resources::MacroTarget& target : row.targets)
                EXPECT_NEAR(generator->getParameter(target.flat), target.table[step], 1e-4)
                    << "flat " << target.flat;
            if (step < row.texts.size() && !panelNames.count(index)) {
                EXPECT_EQ(parameter->stringFromValue(&value), row.texts[step]);
            }
            // Counts steps, not rows. Without the minimum below, a table with no quantised rows
            // would pass with nothing tested.
            ++checked;
        }
    }
    EXPECT_GT(checked, 200);
}

// Works from the engine's side: the test above would still pass if a table left a choice out, as
// it only visits the steps a table has.
TEST_F(PalvioSelectors, FilterVoiceModeAndLfoTablesOfferEveryEngineChoice) {
    auto* synth = dynamic_cast<Synth*>(kernel().getProcessor()->getGenerator());
    ASSERT_NE(synth, nullptr);
    const auto table = palvio_resources::palvioMacroTable(synth->getInstrument().TG().GetMultiSoundCount());
    // Flat parameter and number of engine choices of each list parameter that must be complete.
    const std::vector<std::pair<int, int>> lists = {{101, 6}, {58, 4}, {43, 5}, {49, 5}, {1, 5}, {37, 4}};
    for (const auto& [flat, choices] : lists) {
        // Normalised values are turned back into choice numbers: with 6 choices, 0.4 * 5 gives
        // choice 2. Several rows may cover a list between them, and a table value outside 0..1
        // would index past the vector.
        std::vector<bool> reached(size_t(choices), false);
        for (const auto& row : table)
            for (const auto& target : row.targets)
                if (target.flat == flat && target.curve == palvio_resources::Curve::Quantized)
                    for (float v : target.table)
                        reached[size_t(std::lround(v * float(choices - 1)))] = true;
        for (int c = 0; c < choices; ++c)
            EXPECT_TRUE(reached[size_t(c)]) << "parameter " << flat << " choice " << c << " is unreachable";
    }
}

} // namespace
