#pragma once

// What makes one extension's kernel its own: the instrument name, the engine it
// creates, its tooltip provider and editor, its program file naming and the few
// extra set-up steps some instruments need. The kernel code is the same in every
// extension; each extension fills one descriptor and registers it (or hands it
// to the kernel's constructor).

#include <functional>
#include <memory>
#include <string>

#include "plugin/Generator.h"
#include "plugin/MacroProgramIndex.h"
#include "plugin/SorvikTooltipProvider.h"

namespace au {
class AudioUnit;
}

namespace velmar::pelk {

template <typename G> class PluginMacroControllable;

struct ExtensionDescriptor {
    using Processor = PluginMacroControllable<Generator<float>>;

    // The instrument name: the processor's name, the resource folder of the setup
    // manifest, and the stem of the user program file.
    std::string name;
    // The instrument's engine with its sample library, if it has one.
    std::function<std::unique_ptr<Generator<float>>()> createGenerator;
    std::function<std::shared_ptr<sorvik::tooltip::SorvikTooltipProvider>()> createTooltipProvider;
    // The instrument's editor for an audio unit; opaque until the editor layer exists.
    std::function<std::shared_ptr<void>(const std::shared_ptr<au::AudioUnit>&)> createEditor;
    // Empty: the name in lower case without spaces, followed by "_programs".
    std::string programFileExtension;

    // Extra steps, each optional. Before the engine is created (engine activation
    // flags, libraries the engine needs); after it is wrapped in its processor
    // (sample-library imports, engine switches); after the program banks are loaded.
    std::function<void()> beforeCreatingEngine;
    std::function<void(Processor&)> afterWrappingEngine;
    std::function<void(Processor&)> afterLoadingBanks;
    // A host note-on reaches the engine as a note-off of the same key followed by
    // the note-on, so a playing voice restarts (the loop player).
    bool retriggerHostNoteOn = false;
    // False when the engine plays every note alike whatever its velocity (no velocity path).
    bool hearsVelocity = true;
    // False when a program gives a controller (1 the mod wheel, 74 brightness) nothing to
    // reach, read from the program's stored values on the main thread; empty: every program
    // hears every controller its control-change map sends.
    std::function<bool(Processor& processor, MacroProgramIndex program, int controller)> programHears;
    // The voices the engine sounds now, as it counts them (a note may sound several), read
    // between render calls on the thread that makes them; empty: the engine does not say.
    std::function<int(Processor& processor)> soundingVoices;

    // The program file extension in use: the explicit one, or the one derived from the name.
    std::string resolvedProgramFileExtension() const;
};

// The descriptor of the extension this library belongs to; called once by the
// extension's entry before any audio unit is created. A later call replaces it.
void registerExtension(ExtensionDescriptor descriptor);
// The registered descriptor, or an empty one (no engine) when none was registered.
std::shared_ptr<const ExtensionDescriptor> registeredExtension();

// The common sample-library import of the extensions: when the generator has a
// sample library and the main bundle has the resource, the library imports it.
// True when a file was handed to the library.
bool importBundleResourceIntoSampleLibrary(Generator<float>& generator, const std::string& name,
                                           const std::string& type = "",
                                           const std::string& subdirectory = "");

} // namespace velmar::pelk
