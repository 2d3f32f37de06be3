// The Quasso row of the kernel's hooks and its editor's sample names: what the kernel
// builds for the name "Quasso", when the engine starts to take MIDI, the sample catalogue
// its library imports, and the names the editor gives through the shared helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ExtensionEditorFixture.h"
#include "HookRowKernel.h"
#include "QuassoAUv3/DrellinSorvikInterface.h"
#include "QuassoAUv3/DrellinVst.h"
#include "QuassoAUv3/QuassoAUv3ViewController.h"
#include "QuassoAUv3/QuassoDescriptor.h"
#include "QuassoAUv3/QuassoTooltipProvider.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/SorvikPath.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/ListItem.h"

namespace {

using velmar::pelk::ListItem;
using velmar::sorvik::plugin::drellin::DrellinVst;
using Adapter = velmar::sorvik::plugin::drellin::DrellinSorvikInterface<DrellinVst>;

// Puts an (empty) sample file into Quasso's factory sample folder; its identifier.
uint64_t putFactorySample(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::path(SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample)) / "Quasso";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name).put('\0');
    return ListItem::identifierFor(ListItem::kDomainFactory, name);
}

TEST(QuassoRow, KernelBuildsTheDrellinAdapterAndNamesItsFiles) {
    DrellinVst::DspActivity.store(false);
    uint64_t kick = 0;
    HookRowKernel row(quasso_extension::makeDescriptor, [&] { kick = putFactorySample("Kick One.wav"); });
    SorvikAUv3DSPKernel& kernel = *row.kernel;

    ASSERT_NE(kernel.getProcessor(), nullptr);
    EXPECT_EQ(kernel.getProcessor()->getName(), "Quasso");
    auto* adapter = dynamic_cast<Adapter*>(kernel.getProcessor()->getGenerator());
    ASSERT_NE(adapter, nullptr) << "DrellinSorvikInterface<DrellinVst>";
    EXPECT_NE(dynamic_cast<QuassoTooltipProvider*>(kernel.getTooltipProvider().get()), nullptr);
    EXPECT_EQ(kernel.getProgramFileExtension(), "quasso_programs");
    ASSERT_FALSE(row.userProgramDirectory().empty());
    EXPECT_EQ(kernel.getUserProgramFilePath(), row.userProgramDirectory() + "/Quasso_User.quasso_programs");

    // The library imported "Quasso": the user, factory and spared lists, the factory one
    // from the folder named after the instrument.
    auto* library = dynamic_cast<velmar::pelk::CorvoSampleLibrary*>(adapter->getSampleLibrary());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->numberOfSampleCategories(), 3);
    EXPECT_EQ(library->numberOfSamples(ListItem::kDomainFactory), 1);
    EXPECT_EQ(std::filesystem::path(library->getSamplePath(kick)).parent_path().filename(), "Quasso");
}

TEST(QuassoRow, MidiCountsOnlyOnceTheMainQueueHasRunTheHooksBlock) {
    DrellinVst::DspActivity.store(false);
    HookRowKernel row(quasso_extension::makeDescriptor);
    auto& adapter = dynamic_cast<Adapter&>(*row.kernel->getProcessor()->getGenerator());
    std::vector<velmar::pelk::MidiMessage> note{{0x90, 48, 100, 0}};

    EXPECT_FALSE(DrellinVst::DspActivity.load()) << "set-up only schedules it";
    adapter.processMidiEvents(&note);
    EXPECT_EQ(adapter.getInstrument().NotesDown(), 0) << "ignored while inactive";
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(DrellinVst::DspActivity.load());
    adapter.processMidiEvents(&note);
    EXPECT_EQ(adapter.getInstrument().NotesDown(), 1);
}

class QuassoEditorTest : public ExtensionEditorFixture<QuassoAUv3ViewController> {
protected:
    QuassoEditorTest() : ExtensionEditorFixture(quasso_extension::makeDescriptor, temporaryBundleFolder()) {}

    void SetUp() override {
        // The factory sample is there before the unit's library lists the folder.
        fnd::Containers::setRoot(home.path());
        snare = putFactorySample("Snare Tight.aif");
        ExtensionEditorFixture::SetUp();
    }

    uint64_t snare = 0;
};

TEST_F(QuassoEditorTest, NamesASampleThroughTheSharedHelpers) {
    const std::string path = editor->retrieveSamplePath(snare);
    EXPECT_EQ(std::filesystem::path(path).filename(), "Snare Tight.aif");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(editor->retrieveSampleName(snare), "Snare Tight");

    // An identifier the catalogue does not know has no path and no name.
    const uint64_t unknown = ListItem::identifierFor(ListItem::kDomainFactory, "Missing.wav");
    EXPECT_EQ(editor->retrieveSamplePath(unknown), "");
    EXPECT_EQ(editor->retrieveSampleName(unknown), "N/A");
    EXPECT_EQ(editor->retrieveSampleName(0), "N/A");

    // Without a plug-in: no audio unit, or one that has gone.
    QuassoAUv3ViewController alone(nullptr);
    EXPECT_EQ(alone.retrieveSamplePath(snare), "");
    EXPECT_EQ(alone.retrieveSampleName(snare), "N/A");
    QuassoAUv3ViewController orphan(makeUnit());
    EXPECT_EQ(orphan.retrieveSampleName(snare), "N/A");
}

TEST_F(QuassoEditorTest, AppearsWithoutAPanelAndATooltipProviderOfItsOwn) {
    EXPECT_TRUE(editor->viewAppeared());
    EXPECT_EQ(editor->baseView(), nullptr);
    EXPECT_NE(dynamic_cast<QuassoTooltipProvider*>(editor->tooltipViewModel().get()), nullptr);
    EXPECT_NE(editor->tooltipViewModel(), kernel().getTooltipProvider());
}

} // namespace
