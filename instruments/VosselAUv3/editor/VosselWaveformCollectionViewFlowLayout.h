#pragma once

// The browser's grid: items of a 2:1 shape, five across whatever the browser's width, in
// rows behind which lie clear shelf rectangles (the decoration views, z-index 0).

#include <cstddef>
#include <vector>

#include "graphics/Geometry.h"

class VosselWaveformCollectionViewFlowLayout {
public:
    static constexpr const char* kDecorationKind = "VosselWaveformCollectionReusableView";

    static cg::Size defaultItemSize() { return {256, 128}; }
    cg::Size itemSize() const { return itemSize_; }
    cg::EdgeInsets sectionInset() const { return {2, 4, 2, 4}; }
    double minimumLineSpacing() const { return 0; }
    double minimumInteritemSpacing() const { return 0; }

    // Item width = a fifth of the width less 3.2 points; height half of that.
    void resetViewBounds(const cg::Rect& bounds);
    // Items per row, rows and the shelf behind each row for `count` items.
    void prepareLayout(size_t count);
    size_t itemsPerRow() const { return itemsPerRow_; }
    size_t numberOfRows() const { return shelfRects_.size(); }
    const std::vector<cg::Rect>& shelfRects() const { return shelfRects_; }
    cg::Rect frameForItem(size_t item) const;
    cg::Size contentSize() const;
    // The shelves that meet `rect`.
    std::vector<cg::Rect> decorationsInRect(const cg::Rect& rect) const;

private:
    cg::Size itemSize_ = defaultItemSize();
    double contentWidth_ = 0;
    size_t itemsPerRow_ = 1;
    size_t count_ = 0;
    std::vector<cg::Rect> shelfRects_;
};
