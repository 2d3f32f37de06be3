#include "TolvarLofiTypes.h"

namespace velmar::sorvik::plugin::tolvar::lofi {

const std::array<std::string, kTypes>& getAllEffectNames() {
    static const std::array<std::string, kTypes> names = {"Bypass", "Digital 1", "Digital 2", "Tape 1",
                                                          "Tape 2", "Tape 3",    "Warm 1",    "Warm 2"};
    return names;
}

std::string getEffectName(unsigned index) {
    return index < unsigned(kTypes) ? getAllEffectNames()[index] : "invalid";
}

std::string getRoutingName(int index) {
    static const std::array<const char*, kRoutings> names = {"Bypass", "Lofi", "Effect", "Lofi + Effect"};
    return index >= 0 && index < kRoutings ? names[size_t(index)] : "";
}

} // namespace velmar::sorvik::plugin::tolvar::lofi
