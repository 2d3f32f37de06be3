#include "TestSynthDescriptor.h"

#include "TestSynthEditor.h"
#include "TestSynthGenerator.h"
#include "TestSynthTooltipProvider.h"
#include "plugin/PluginMacroControllable.h"

namespace testsynth {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<TestSynthGenerator>(); };
    descriptor.createTooltipProvider = [] { return std::make_shared<TestSynthTooltipProvider>(); };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<TestSynthEditor>(audioUnit));
    };
    // For the host's tests, one program without a path: the one at the lowest octave says
    // CC 74 has nothing to reach.
    descriptor.programHears = [](velmar::pelk::ExtensionDescriptor::Processor& processor,
                                 velmar::pelk::MacroProgramIndex program, int controller) {
        const auto octave =
            processor.getController()->getProgramEngineValue(program, TestSynthGenerator::kOctave);
        return controller != 74 || !octave || *octave > 0.0f;
    };
    return descriptor;
}

} // namespace testsynth
