/*
 * Describes the known controllers in a fixed table and fills their assignments from JSON. load
 * reads a file and passes its "native_mode_map" value to setMap, which finds each native-mode
 * model by its table name. Entries of the wrong type are skipped, and new values are merged over
 * those already held.
 */
#include "plugin/MacroNativeModeMap.h"

#include "foundation/JsonReader.h"
#include "plugin/SorvikPath.h"

#include <array>
#include <cmath>
#include <iostream>

namespace midi_controller {

namespace {

struct Model {
    const char* name;
    bool nativeMode;
    int controllerIds;
};

// A row's position is its model id, so id 2 has 40 controller ids. The names are also the JSON
// keys: changing one stops existing map files from matching.
constexpr std::array<Model, kNumberOfModels> kModels{{
    {"Sorvik Keyboard 25", false, 0},
    {"Sorvik Keyboard 37", false, 0},
    {"Sorvik Pad Controller", true, 40},
    {"Sorvik Keyboard 49", false, 0},
    {"Sorvik Keyboard 61", false, 0},
    {"Sorvik Mini Keyboard", false, 0},
    {"Sorvik Mini Pads", false, 0},
    {"Sorvik Mini Knobs", false, 0},
    {"Sorvik Mini Faders", false, 0},
    {"Sorvik Control Surface", true, 15},
    {"Sorvik Performance Pads", true, 48},
    {"Sorvik Control Surface 2", true, 15},
}};

const Model* modelFor(int model) {
    return model >= 0 && model < kNumberOfModels ? &kModels[size_t(model)] : nullptr;
}

// The match is exact and case-sensitive; any other text gives 0, the initial type.
int layoutType(const std::string& text) {
    if (text == "Drum")
        return 1;
    if (text == "DrumXandel")
        return 2;
    if (text == "Vossel")
        return 3;
    if (text == "SynthPelmora")
        return 4;
    if (text == "DrumObrim")
        return 5;
    return 0;
}

} // namespace

std::string getDeviceName(int model) {
    const Model* m = modelFor(model);
    return m ? m->name : "Unknown Device";
}

bool hasNativeMode(int model) {
    const Model* m = modelFor(model);
    return m && m->nativeMode;
}

int numberOfControllerIds(int model) {
    const Model* m = modelFor(model);
    return m ? m->controllerIds : 0;
}

void MacroNativeModeMap::setMap(const nlohmann::json& value) {
    if (!value.is_object())
        return;
    for (int model = 0; model < kNumberOfModels; ++model) {
        if (!hasNativeMode(model))
            continue;
        const auto entry = value.find(getDeviceName(model));
        if (entry == value.end() || !entry->is_object())
            continue;
        // This creates the model's entry even when no assignment follows.
        Assignments& assignments = models_[model];
        if (const auto type = entry->find("Type"); type != entry->end() && type->is_string())
            type_ = layoutType(type->get<std::string>());
        // One type_ serves the whole map, so the last model in id order with a "Type" string sets
        // it. Ids are looked up as decimal text, "0" to "39" for model 2.
        for (int id = 0; id < numberOfControllerIds(model); ++id) {
            const auto member = entry->find(std::to_string(id));
            if (member == entry->end() || !member->is_number())
                continue;
            // Rounding comes before the range check, so 3.6 gives 4 and -0.4 gives 0. The check
            // keeps the cast to int defined; a value outside it leaves any earlier assignment.
            const double t = std::round(member->get<double>());
            if (t >= 0.0 && t <= 2147483647.0)
                assignments[id] = int(t);
        }
    }
}

bool MacroNativeModeMap::load(const std::string& path) {
    if (path.empty())
        return false;
    const std::vector<uint8_t> bytes = SorvikPath::Utility::ReadAll(path);
    std::string reason = "missing";
    // With no bytes the parser is not called and the reason stays "missing".
    const nlohmann::json root = bytes.empty() ? nlohmann::json() : fnd::readJson(bytes, &reason);
    if (!root.is_object()) {
        std::cerr << "native-mode map: \"" << path << "\" is not a JSON object (" << reason
                  << "); the map is left as it was\n";
        return false;
    }
    // An object without this key still counts as loaded and changes nothing.
    if (const auto map = root.find("native_mode_map"); map != root.end())
        setMap(*map);
    return true;
}

} // namespace midi_controller
