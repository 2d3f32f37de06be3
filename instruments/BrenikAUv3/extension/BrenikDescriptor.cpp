#include "BrenikDescriptor.h"

#include <memory>
#include <optional>

#include "SorvikBrenikWrapper.h"
#include "foundation/DispatchQueue.h"
#include "host/BrenikHost.h"
#include "models/BrenikEffectBoard.h"
#include "padengine/PadFactorySamples.h"
#include "plugin/CParameter.h"
#include "plugin/PluginMacroControllable.h"

namespace brenik_extension {

using velmar::brenik::SorvikBrenikWrapper;

namespace {

// The board's amp model (its parameter 1, 0 the bypass) as a row of the processor.
int ampModelRow() {
    for (int flat = 0; flat < SorvikBrenikWrapper::kParameters; ++flat)
        if (SorvikBrenikWrapper::ParamIndexConversionToEffects(flat) == 1)
            return flat;
    return -1;
}

} // namespace

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.beforeCreatingEngine = [] {
        // The bundle's "factory samples/Brenik/GuitarPCM" goes where the processor's
        // ReadBank looks (the factory-sample folder), before the first processor reads it.
        velmar::sorvik::plugin::corvo::installBundledFactorySamples(kInstrumentName);
        // The engine takes the host's MIDI once the main queue has run this block.
        fnd::DispatchQueue::main().async([] { SorvikBrenikWrapper::ActivateDsp(); });
    };
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return std::make_unique<SorvikBrenikWrapper>(44100.0f);
    };
    // After the manifest and the banks: the engine resumes, and the waves asked for so far
    // are loaded, so the first note after loading sounds whole.
    descriptor.afterLoadingBanks = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        if (auto* wrapper = dynamic_cast<SorvikBrenikWrapper*>(processor.getGenerator())) {
            wrapper->resume();
            wrapper->waitForWaves();
        }
    };
    // CC 74 turns the amp's treble: a program with the amp bypassed gives it nothing to reach.
    descriptor.programHears = [](velmar::pelk::ExtensionDescriptor::Processor& processor,
                                 velmar::pelk::MacroProgramIndex program, int controller) {
        if (controller != 74)
            return true;
        const std::optional<float> amp =
            processor.getController()->getProgramEngineValue(program, ampModelRow());
        return !amp || CParameter::Quantize(*amp, BrenikEffectBoard::kAmps, 0) != 0;
    };
    // Every oscillator of a sounding patch is one voice of the tone generator.
    descriptor.soundingVoices = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        auto* wrapper = dynamic_cast<SorvikBrenikWrapper*>(processor.getGenerator());
        if (!wrapper || !wrapper->core())
            return -1;
        auto& host = wrapper->core()->Host();
        int voices = 0;
        for (int part = 0; part < NUM_BRENIK_PARTS; ++part)
            voices += host.getNumberOfCurrentVoices(part);
        return voices;
    };
    return descriptor;
}

} // namespace brenik_extension
