/*
 * Keeps settings in a name-ordered map of boxes and converts them between ints and the decimal
 * strings used in JSON. build takes in just the names listed in kSettings and passes each through
 * setParameter, whereas store goes through whatever the map holds.
 */
#include "plugin/SVMockController.h"

#include <cstddef>
#include <iostream>
#include <sstream>

namespace velmar::pelk {

namespace {

constexpr const char* kSettings[] = {
    SVPlugin_Parameter_OctRange,     SVPlugin_Parameter_OctPosition,    SVPlugin_Parameter_ScaleSteps,
    SVPlugin_Parameter_ScaleMode,    SVPlugin_Parameter_KeyRangeOffset, SVPlugin_Parameter_KeyRangeCount,
    SVPlugin_Parameter_ChordPadMode, SVPlugin_Parameter_ChordPadType,   SVPlugin_Parameter_ChordPadTranspose,
};

// Formatted stream input: leading white space skipped, reading stops at the
// first character that cannot continue the number, no number gives 0 and an
// out-of-range one the nearest int.
int readInt(const std::string& text) {
    std::istringstream in(text);
    int value = 0;
    in >> value;
    return value;
}

} // namespace

void SVMockController::build(const std::string&, const nlohmann::json& value) {
    if (!value.is_object())
        return;
    for (const char* key : kSettings) {
        const auto member = value.find(key);
        // A member that is absent or no string leaves the present setting alone. "12abc" is stored
        // as 12, "abc" as 0.
        if (member != value.end() && member->is_string())
            setParameter(key, ostin::core::boxed(readInt(member->get<std::string>())));
    }
}

void SVMockController::store(const std::string&, nlohmann::json::object_t& out) const {
    for (const auto& [key, value] : settings_) {
        if (!value.is<int>()) {
            std::cerr << "controller model: setting \"" << key << "\" holds no int and is not stored\n";
            continue;
        }
        out.emplace(key, std::to_string(value.get<int>()));
    }
}

void SVMockController::setParameter(const std::string& key, ostin::core::boxed value) {
    // The lookup creates the entry before the box is examined, so an empty box makes hasParameter
    // true for a new key but leaves an existing value as it was.
    auto& entry = settings_[key];
    if (!value.empty())
        entry = std::move(value);
}

ostin::core::boxed SVMockController::getParameter(const std::string& key) const {
    const auto entry = settings_.find(key);
    // Both cases give the same answer; hasParameter tells them apart.
    if (entry == settings_.end() || entry->second.empty())
        return ostin::core::boxed(std::nullptr_t{});
    return entry->second;
}

bool SVMockController::hasParameter(const std::string& key) const {
    return settings_.count(key) != 0;
}

} // namespace velmar::pelk
