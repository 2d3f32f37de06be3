#pragma once

// The assignment of the controls of the supported hardware controllers, in
// their native mode, to macro parameters, and the table of those controllers.
// The native-mode map is filled once from the instrument's map file and kept.

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace midi_controller {

// Hardware controller models the runtime knows: ids 0 to 11.
constexpr int kNumberOfModels = 12;

// The model's name, the key of its object in a native-mode-map file;
// "Unknown Device" for an id outside the table.
std::string getDeviceName(int model);
bool hasNativeMode(int model);
// How many controller ids the model's native mode has (0 without one).
int numberOfControllerIds(int model);

class MacroNativeModeMap {
public:
    using Assignments = std::map<int, int>; // controller id -> macro parameter index

    virtual ~MacroNativeModeMap() = default;

    // Reads the "native_mode_map" value of a map file: one object per model
    // name, with a "Type" string and members named by controller ids.
    void setMap(const nlohmann::json& value);
    // Reads a map file; a missing or malformed file is reported on standard
    // error and leaves the map as it was.
    bool load(const std::string& path);

    const std::map<int, Assignments>& models() const { return models_; }
    int type() const { return type_; }

private:
    std::map<int, Assignments> models_;
    int type_ = 0;
};

} // namespace midi_controller
