// The place of a row (tables) or an item (collections) within its section.
#pragma once

#include <compare>
#include <cstddef>

namespace ui {

struct IndexPath {
    size_t section = 0;
    size_t row = 0;
    static IndexPath forRow(size_t row, size_t section) { return {section, row}; }
    static IndexPath forItem(size_t item, size_t section) { return {section, item}; }
    size_t item() const { return row; }
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace ui
