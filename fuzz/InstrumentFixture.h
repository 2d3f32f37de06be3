// An instrument set up as an extension sets itself up, for the fuzz targets that need
// one: a processor with a recording engine, configured from a copy of the built
// TestSynth resources in the scratch folder (where its maps and banks also live).
#pragma once

#include <memory>
#include <string>

#include "plugin/EditInterface.h"
#include "plugin/Generator.h"
#include "plugin/PluginComponent.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/SVController.h"

namespace fuzz {

using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;
using Component =
    velmar::pelk::PluginComponent<Processor, velmar::pelk::EditInterface, velmar::pelk::SVController>;

// The folder holding the instrument's manifest and data files.
const std::string& instrumentFolder();
// A component configured from instrumentFolder()'s manifest.
std::unique_ptr<Component> makeInstrument();
// Drops the messages the processor published for the editors.
void drainMessages();

} // namespace fuzz
