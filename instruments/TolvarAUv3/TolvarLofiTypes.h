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
// Unit kinds of the chain slots.
enum Kind : int32_t { kNoEffect, kChorus, kDecimator, kIsolator, kParametricEQ, kCompressor, kKinds };
// The parameter count of each kind.
constexpr int kKindParameters[kKinds] = {0, 20, 6, 7, 20, 14};

// The kind in a slot of a type; 0 outside types 0..7 and slots 0..2.
int32_t getFxTypeIndex(int type, int slot) noexcept;
// The preset of a kind's parameter for a type; 0 for kind 0, an unknown kind or type, or a
// parameter outside the kind's count.
float getSingleFxParameter(int kind, int type, int parameter) noexcept;

const std::array<std::string, kTypes>& getAllEffectNames();
// "invalid" beyond the last type.
std::string getEffectName(unsigned index);
// "" outside 0 to 3.
std::string getRoutingName(int index);

} // namespace velmar::sorvik::plugin::tolvar::lofi
