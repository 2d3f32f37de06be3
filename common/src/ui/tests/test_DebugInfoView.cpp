/*
 * Checks the debug overlay's text, row positions, refresh timer and memory reading. Most tests run
 * on a virtual clock with a temporary bundle and a fixed memory figure, so expected strings can be
 * compared exactly. Two kinds of rows behave differently: identity rows are filled when the view
 * loads, while info rows change when updateInfolabels runs, by hand or from the timer. The order
 * of setting the audio unit, loading the view and updating therefore decides what a test sees. The
 * last test stands apart and measures the real process.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "audiounit/ComponentDescription.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "plugin/ExtensionDescriptor.h"
#include "plugin/SorvikAUv3.h"
#include "ui/SorvikAUv3DebugInfoViewController.h"

namespace {

// Reports a fixed resident memory so the memory row can be checked exactly.
class FixedMemoryDebugInfo : public SorvikAUv3DebugInfoViewController {
public:
    float realMemoryUsage() const override { return memory; }
    // Tests change this between refreshes to tell a new reading from an old one. 1.5 and 2.25 are
    // exact in binary, so two decimals print without rounding.
    float memory = 1.5f;
};

class DebugInfoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
        fnd::Containers::setRoot(dir / "containers");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the folder becomes the main bundle.
        std::ofstream(dir / "Info.json") << R"({"CFBundleVersion":"42","CFBundleShortVersionString":"1.2",)"
                                         << R"("CFBundleIdentifier":"com.example.test"})";
        fnd::Bundle::setMain(dir.path());
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    std::shared_ptr<SorvikAUv3> makeAudioUnit() {
        auto unit = std::make_shared<SorvikAUv3>(std::make_shared<velmar::pelk::ExtensionDescriptor>());
        au::ComponentDescription description;
        description.componentType = au::kAudioUnitType_MusicDevice;
        description.componentSubType = au::fourCharCode("tsyn");
        description.componentManufacturer = au::fourCharCode("Velm");
        // The text before the colon is expected back as the manufacturer name, "Velmar", and the
        // text after it as the audio unit name, "Test Synth".
        unit->setComponentName("Velmar: Test Synth");
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(unit->init(description));
        // Gives the host rate row its 48000 Hz. The DSP row is expected to read 44100 Hz all the
        // same, so the two rows must come from different values.
        unit->getKernel()->reset(48000.0f, 2);
        return unit;
    }

    TempDir dir;
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>(0.0);
};

TEST_F(DebugInfoViewTest, RowsShowSizeMemoryRatesTempoAndTheAudioUnit) {
    const auto unit = makeAudioUnit();
    auto controller = std::make_shared<FixedMemoryDebugInfo>();
    // Must come before the first call to view(), which loads the view and with it fills the
    // identity rows.
    controller->setAudioUnit(unit);
    controller->view()->setFrame(cg::Rect(0, 0, 320, 200));
    // The view is in no window here, so the layout step is called by hand, after the frame it
    // depends on is set.
    controller->viewWillLayoutSubviews();
    controller->updateInfolabels();

    std::vector<std::string> info;
    for (const auto& label : controller->infoLabels())
        info.push_back(label->text());
    EXPECT_EQ(info, (std::vector<std::string>{"View size: (320, 200)", "Memory: 1.50 MB (Release Build)",
                                              "[Host] Sample rate: 48000.0 Hz",
                                              "[DSP] Sample rate: 44100.0 Hz", "Tempo: 120.0"}));

    std::vector<std::string> identity;
    for (const auto& label : controller->auInfoLabels())
        identity.push_back(label->text());
    EXPECT_EQ(identity, (std::vector<std::string>{
                            "CFBundleVersion = 42",
                            "CFBundleShortVersionString = 1.2",
                            "CFBundleIdentifier = com.example.test",
                            "",
                            "componentDescription.componentManufacturer = 'Velm'",
                            "componentDescription.componentSubType = 'tsyn'",
                            "componentDescription.componentType = 'aumu'",
                            "componentName = \"Velmar: Test Synth\"",
                            "audioUnitShortName = \"(null)\"",
                            "audioUnitName = \"Test Synth\"",
                            "manufacturerName = \"Velmar\"",
                            "[AUAudioUnit]",
                        }));

    // Info rows from the top, identity rows from the bottom, inside a 5-point margin.
    EXPECT_EQ(controller->infoLabels()[1]->frame(), cg::Rect(5, 18, 310, 13));
    // Index 0 is the lowest row: 200 - 5 - 13 = 182. Each later row sits 13 points higher, so row
    // 11 is at 182 - 11 * 13 = 39. Info rows count downwards instead, with row 1 at 5 + 13 = 18.
    EXPECT_EQ(controller->auInfoLabels()[0]->frame(), cg::Rect(5, 182, 310, 13));
    EXPECT_EQ(controller->auInfoLabels()[11]->frame(), cg::Rect(5, 39, 310, 13));
    EXPECT_FALSE(controller->view()->isUserInteractionEnabled());
}

TEST_F(DebugInfoViewTest, WithoutAudioUnitKernelValuesAreZeroAndIdentityRowsEmpty) {
    auto controller = std::make_shared<FixedMemoryDebugInfo>();
    controller->memory = 0.0f;
    controller->loadViewIfNeeded();
    controller->updateInfolabels();
    EXPECT_EQ(controller->infoLabels()[1]->text(), "Memory: 0.00 MB (Release Build)");
    // Rates are padded to at least six characters after the separating space, so "0.0" gets three
    // more spaces while "48000.0" gets none. The tempo is not padded.
    EXPECT_EQ(controller->infoLabels()[2]->text(), "[Host] Sample rate:    0.0 Hz");
    EXPECT_EQ(controller->infoLabels()[3]->text(), "[DSP] Sample rate:    0.0 Hz");
    EXPECT_EQ(controller->infoLabels()[4]->text(), "Tempo: 0.0");
    // The component rows stay blank without an audio unit, but the name rows still print their
    // label with "(null)".
    EXPECT_EQ(controller->auInfoLabels()[6]->text(), "");
    EXPECT_EQ(controller->auInfoLabels()[9]->text(), "audioUnitName = \"(null)\"");

    // An audio unit set after loading shows only when the view loads again.
    const auto unit = makeAudioUnit();
    controller->setAudioUnit(unit);
    EXPECT_EQ(controller->auInfoLabels()[6]->text(), "");
    controller->updateInfolabels();
    EXPECT_EQ(controller->infoLabels()[2]->text(), "[Host] Sample rate: 48000.0 Hz");
}

TEST_F(DebugInfoViewTest, RefreshRunsEverySecondOnlyWhileOnScreen) {
    auto controller = std::make_shared<FixedMemoryDebugInfo>();
    controller->loadViewIfNeeded();
    controller->viewWillAppear(false);
    // Appearing twice without disappearing must not start a second timer, which would be left
    // running when the view goes away.
    controller->viewWillAppear(false);
    EXPECT_EQ(fnd::RunLoop::main().timerCount(), 1u);
    EXPECT_EQ(controller->timer()->interval(), 1.0);

    EXPECT_EQ(controller->infoLabels()[1]->text(), "");
    // The first refresh comes one full interval after appearing: nothing at 0.99 s, then text once
    // the clock reaches 1.01 s.
    fnd::RunLoop::main().runFor(0.99);
    EXPECT_EQ(controller->infoLabels()[1]->text(), "");
    fnd::RunLoop::main().runFor(0.02);
    EXPECT_EQ(controller->infoLabels()[1]->text(), "Memory: 1.50 MB (Release Build)");

    controller->memory = 2.25f;
    controller->viewWillDisappear(false);
    EXPECT_FALSE(controller->timer());
    // Three intervals pass with the memory now at 2.25, so an unchanged 1.50 shows that the timer
    // really stopped.
    fnd::RunLoop::main().runFor(3.0);
    EXPECT_EQ(controller->infoLabels()[1]->text(), "Memory: 1.50 MB (Release Build)");
}

TEST(DebugInfoViewMemory, ReadsTheResidentSizeOfThisProcess) {
    SorvikAUv3DebugInfoViewController controller;
    const float before = controller.realMemoryUsage();
    // Filling with 1 writes to every page, which makes the memory resident and not merely
    // reserved. The limit of 50 leaves room for other changes in the process between the two
    // readings.
    EXPECT_GT(before, 0.5f);
    // Touching 64 MB more must show up in the resident size.
    std::vector<char> block(64u << 20, 1);
    const float after = controller.realMemoryUsage();
    EXPECT_GT(after - before, 50.0f);
    // Reading the block after the second measurement keeps it in use until then.
    EXPECT_EQ(block[12345], 1);
}

} // namespace
