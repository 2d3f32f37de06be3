/*
 * Maps between three numberings: the menu entry, the slot type that the parameter stores, and the
 * texts shown for either. The work sits in static functions over one constant table, and the
 * overrides only forward to them, so a list object and a caller without one get the same answers.
 */
#include "FiskelFxLibrary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "effects/CadrixFxSlotTable.h"
#include "effects/SXCadrixFxLibrary.h"

namespace velmar::pelk {

namespace {

using velmar::sorvik::plugin::cadrix::effects::CadrixFxSlotTable;

constexpr int kUserTypes = 26;
static_assert(FiskelFxLibrary::kCount == CadrixFxSlotTable::kSlotCount);

// The slot type of each entry: the user types in menu order, then Tamsel Chorus, Tamsel
// Phase, Master Compressor and Drive.
constexpr std::array<int, FiskelFxLibrary::kCount> kEntrySlots = {
    0, 24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29, 4,  3,
    5, 7,  6,  8,  9,  11, 12, 13, 14, 15, 16, 1,  2,  18, 19,
};

// The unsigned char parameter matters: std::toupper is undefined for negative values other than
// EOF, which a plain char above 127 can be.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::vector<std::string> entryNames() {
    std::vector<std::string> names;
    for (int i = 0; i < FiskelFxLibrary::kCount; ++i)
        names.push_back(FiskelFxLibrary::entryName(i));
    return names;
}

} // namespace

// Runs before the base exists, so it may only use the static functions.
FiskelFxLibrary::FiskelFxLibrary() : CommonFxLibrary(entryNames()) {}

int FiskelFxLibrary::getSampleNumber(int index) {
    return slotOfEntry(index);
}

int FiskelFxLibrary::getIndexForSample(int number) {
    return entryOfSlot(number);
}

std::string FiskelFxLibrary::getSampleInfo(int index, int which) {
    return entryCaption(index, which);
}

int FiskelFxLibrary::slotOfEntry(int index) {
    return index >= 0 && index < kCount ? kEntrySlots[size_t(index)] : -1;
}

// Inverse of slotOfEntry: slot 24 gives entry 1, and entry 1 gives 24. It relies on each slot type
// standing once in the table.
int FiskelFxLibrary::entryOfSlot(int slot) {
    const auto it = std::find(kEntrySlots.begin(), kEntrySlots.end(), slot);
    return it == kEntrySlots.end() ? -1 : int(it - kEntrySlots.begin());
}

std::string FiskelFxLibrary::entryName(int index) {
    if (index < 0 || index >= kCount)
        return {};
    // Entries 0 to 25 use the menu's own numbering; from 26 the name comes through the slot, so
    // entry 28 reads slot 18.
    if (index < kUserTypes)
        return SXCadrixFxLibrary::getEffectName(unsigned(index));
    return CadrixFxSlotTable::slot(kEntrySlots[size_t(index)])->name;
}

std::string FiskelFxLibrary::entryCaption(int index, int which) {
    if (which != 0 && which != 1)
        return {};
    index = std::clamp(index, 0, kCount - 1);
    if (index < kUserTypes)
        return SXCadrixFxLibrary::getEffectParameterName(unsigned(index), unsigned(which));
    const auto* slot = CadrixFxSlotTable::slot(kEntrySlots[size_t(index)]);
    return upper(which == 0 ? slot->edit1Caption : slot->edit2Caption);
}

} // namespace velmar::pelk
