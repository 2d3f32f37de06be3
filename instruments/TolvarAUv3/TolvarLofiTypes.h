// The lo-fi types of the effect send bus and the routing choices, by name: the lists the
// processor shows for its LofiType and FxRouting parameters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::tolvar::lofi {

constexpr int kTypes = 8;
constexpr int kRoutings = 4;

// Effect-unit slots of a lo-fi chain.
constexpr uint32_t getNumFxSlot() noexcept {
    return 3;
}
const std::array<std::string, kTypes>& getAllEffectNames();
// "invalid" beyond the last type.
std::string getEffectName(unsigned index);
// "" outside 0 to 3.
std::string getRoutingName(int index);

} // namespace velmar::sorvik::plugin::tolvar::lofi
