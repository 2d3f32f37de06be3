#pragma once

// The setup manifest "readme.json" in an instrument's resource folder: which data
// files configure the processor (engine chunk, macro chunk, display texts, default
// values, the parameters kept off the host's list, the control-change and
// native-mode maps, the processing switch, further programs) and the initial
// settings of the controller model. File names in it are relative to the folder;
// a name that would lead out of the folder is refused.
//
// Missing files are skipped quietly. Files that are there but short, corrupt or of
// the wrong shape are refused with a message on standard error, and whatever was
// loaded before stays as it was.

#include <string>

#include <nlohmann/json.hpp>

#include "plugin/EditInterface.h"
#include "plugin/Generator.h"
#include "plugin/PluginComponent.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/SVController.h"

namespace velmar::pelk {

// Reads the folder's manifest and applies it to the component's processor and
// controller model; false when the manifest itself is missing or not a JSON object,
// in which case nothing is changed.
bool readSetupManifest(
    PluginComponent<PluginMacroControllable<Generator<float>>, EditInterface, SVController>& plugin,
    const std::string& folder, bool readPluginChunk, bool createControls);

// Section readers, each given the manifest's "processor" object.
void readPluginChunk(PluginMacroControllable<Generator<float>>& processor, const std::string& folder,
                     const nlohmann::json& processorValue);
void readMacroChunk(PluginMacroControllable<Generator<float>>& processor, const std::string& folder,
                    const nlohmann::json& processorValue, bool createControls);
void readMiscChunk(PluginMacroControllable<Generator<float>>& processor, const std::string& folder,
                   const nlohmann::json& processorValue);
void readPatches(PluginMacroControllable<Generator<float>>& processor, const std::string& folder,
                 const nlohmann::json& processorValue);

} // namespace velmar::pelk
