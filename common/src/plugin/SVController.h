#pragma once

// The controller model beside an instrument's processor: the settings of the
// performance surface (keyboard range and position, scale, chord pad) by name.
// Its callers (set-up, editors, host-state save and restore) use it on one
// thread at a time; the render thread never touches it.

#include "plugin/BoxedValue.h"

#include <nlohmann/json.hpp>

#include <string>

inline constexpr char SVPlugin_Parameter_OctRange[] = "oct_range";
inline constexpr char SVPlugin_Parameter_OctPosition[] = "oct_position";
inline constexpr char SVPlugin_Parameter_ScaleSteps[] = "scale_steps";
inline constexpr char SVPlugin_Parameter_ScaleMode[] = "scale_mode";
inline constexpr char SVPlugin_Parameter_KeyRangeOffset[] = "key_bottom";
inline constexpr char SVPlugin_Parameter_KeyRangeCount[] = "number_of_keys";
inline constexpr char SVPlugin_Parameter_ChordPadMode[] = "chord_pad_mode";
inline constexpr char SVPlugin_Parameter_ChordPadType[] = "chord_pad_type";
inline constexpr char SVPlugin_Parameter_ChordPadTranspose[] = "chord_pad_transpose";

namespace velmar::pelk {

class SVController {
public:
    virtual ~SVController() = default;

    // Fills the settings from a JSON object; the name plays no part.
    virtual void build(const std::string& name, const nlohmann::json& value) = 0;
    // Writes the settings into a JSON object's members; the name plays no part.
    virtual void store(const std::string& name, nlohmann::json::object_t& out) const = 0;
    virtual void setParameter(const std::string& key, ostin::core::boxed value) = 0;
    virtual ostin::core::boxed getParameter(const std::string& key) const = 0;
    virtual bool hasParameter(const std::string& key) const = 0;
};

} // namespace velmar::pelk
