/*
 * Builds a lane kit's descriptor: its name, a factory for the generator and a step that imports
 * the kit's resources once the engine is wrapped.
 */
#include "plugin/synth/vstxsynth/LaneDrumDescriptor.h"

#include "plugin/PluginMacroControllable.h"
#include "plugin/synth/vstxsynth/CadrixPlugin.h"
#include "plugin/synth/vstxsynth/VstXSynth.h"

#include <memory>

namespace velmar::sorvik::plugin::cadrix {

velmar::pelk::ExtensionDescriptor makeLaneDrumDescriptor(const LaneDrumSettings& settings) {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = settings.name;
    // Captures the settings by value, since the factory can run after the caller's reference is
    // gone.
    descriptor.createGenerator = [settings]() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return std::make_unique<CadrixPlugin<VstXSynth>>(settings.variant, settings.lanes, settings.folder,
                                                         settings.framesPerLane);
    };
    descriptor.afterWrappingEngine =
        [folder = settings.folder](velmar::pelk::ExtensionDescriptor::Processor& processor) {
            velmar::pelk::Generator<float>* generator = processor.getGenerator();
            // The category resource is tried first, and the plain one only when that import
            // answers false; without a generator neither is imported.
            if (generator && !velmar::pelk::importBundleResourceIntoSampleLibrary(
                                 *generator, "drumparam_category", "bin", folder))
                velmar::pelk::importBundleResourceIntoSampleLibrary(*generator, "drumparam", "bin", folder);
        };
    return descriptor;
}

} // namespace velmar::sorvik::plugin::cadrix
