#pragma once

// The Fiskel effect list: the effect page's type table, its edit captions and the effect
// type's value text. Fiskel's effect-type parameter steps through the insert slot's thirty
// types in the slot's own order, so the number an entry stores is its slot type. The list
// shows the 26 user types in their menu order, then the four slot types the menu lacks,
// so every type stays reachable and a program on one of them is named by what it plays.

#include <string>

#include "effects/CommonFxLibrary.h"

namespace velmar::pelk {

class FiskelFxLibrary : public CommonFxLibrary {
public:
    static constexpr int kCount = 30;

    FiskelFxLibrary();

    // The slot type of entry `index` (the step the effect-type parameter stores), and the
    // entry of a slot type; -1 outside the list.
    int getSampleNumber(int index) override;
    int getIndexForSample(int number) override;
    // The captions of the entry's two edits (which 0 or 1), upper case, empty where the
    // effect has no such edit; an index beyond the list counts as its last entry, one below
    // it as its first.
    std::string getSampleInfo(int index, int which) override;

    // The same, without a list object (the tooltip provider and the manifest use them).
    static int slotOfEntry(int index);
    static int entryOfSlot(int slot);
    static std::string entryName(int index);
    static std::string entryCaption(int index, int which);
};

} // namespace velmar::pelk
