// The Ulmar editor on the shared base: with no panel of its own, its tooltip provider still
// hears of every macro parameter the engine reports, and its texts fall back to the
// parameters' own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtensionEditorFixture.h"
#include "HookRowKernel.h"
#include "PluginTestFixtures.h"
#include "UlmarAUv3/UlmarAUv3ViewController.h"
#include "UlmarAUv3/UlmarDescriptor.h"
#include "UlmarAUv3/UlmarTooltipProvider.h"
#include "plugin/PluginMacroControllable.h"

namespace {

// The Ulmar row with two macro parameters on engine parameters 0 and 5 (no manifest ships).
velmar::pelk::ExtensionDescriptor ulmarWithTwoMacroParameters() {
    velmar::pelk::ExtensionDescriptor descriptor = ulmar_extension::makeDescriptor();
    descriptor.afterWrappingEngine = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        using namespace plugin_test;
        const std::vector<std::vector<uint8_t>> controls = {controlChunk({{MacroSetType::Linear, 0, 0, 1}}),
                                                            controlChunk({{MacroSetType::Linear, 5, 0, 1}})};
        const std::vector<uint8_t> chunk = macroChunk(0x500, controls, programChunk(2, {}), {0.0f, 0.0f});
        ASSERT_TRUE(processor.getController()->loadMacroChunk(chunk.data(), chunk.size(), true));
    };
    return descriptor;
}

class UlmarEditorTest : public ExtensionEditorFixture<UlmarAUv3ViewController> {
protected:
    UlmarEditorTest() : ExtensionEditorFixture(ulmarWithTwoMacroParameters, temporaryBundleFolder()) {}
};

TEST_F(UlmarEditorTest, ProviderHearsOfParametersWithoutAControl) {
    ASSERT_EQ(editor->getNumberOfMacroParameters(), 2u);
    EXPECT_EQ(editor->baseView(), nullptr) << "no panel";
    auto* provider = dynamic_cast<UlmarTooltipProvider*>(editor->tooltipViewModel().get());
    ASSERT_NE(provider, nullptr);
    EXPECT_NE(editor->tooltipViewModel(), kernel().getTooltipProvider()) << "an instance of its own";

    setFromHost(1, 0.75f);
    ASSERT_NEAR(editor->getMacroParameter(1), 0.75f, 0.01f) << "on the parameter's 128 steps";
    EXPECT_EQ(provider->getParameter(1), editor->getMacroParameter(1)) << "the engine's report reached the provider";
    editor->parameterUpdated(7);
    EXPECT_EQ(provider->getParameter(7), 0.0f) << "an index beyond the macro parameters is not stored";

    // Without texts of its own, the bubble shows the macro parameter's.
    EXPECT_EQ(editor->getTooltipText(1), editor->getMacroParameterDisplay(1, editor->getMacroParameter(1)));
    EXPECT_EQ(editor->getTooltipCaption(1), editor->getMacroParameterName(1));
}

} // namespace
