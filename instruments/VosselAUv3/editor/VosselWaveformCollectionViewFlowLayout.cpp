#include "VosselWaveformCollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

void VosselWaveformCollectionViewFlowLayout::resetViewBounds(const cg::Rect& bounds) {
    contentWidth_ = bounds.size.width;
    const double w = bounds.size.width * 0.2 - 3.2;
    itemSize_ = {w, w / 2};
}

void VosselWaveformCollectionViewFlowLayout::prepareLayout(size_t count) {
    count_ = count;
    const cg::EdgeInsets inset = sectionInset();
    const double spacing = minimumInteritemSpacing();
    const double across = (contentWidth_ - inset.left - inset.right + spacing) / (itemSize_.width + spacing);
    itemsPerRow_ = size_t(std::max(1.0, std::floor(across)));
    const size_t rows = (count + itemsPerRow_ - 1) / itemsPerRow_;
    shelfRects_.clear();
    for (size_t k = 0; k < rows; ++k) {
        const double y = inset.top + double(k + 1) * itemSize_.height + double(k) * minimumLineSpacing();
        shelfRects_.push_back({0, y - 32, contentWidth_, 132});
    }
}

cg::Rect VosselWaveformCollectionViewFlowLayout::frameForItem(size_t item) const {
    const cg::EdgeInsets inset = sectionInset();
    const size_t row = item / itemsPerRow_, column = item % itemsPerRow_;
    // The free width of a row is shared out between its items, as a flow layout justifies it.
    const double free = contentWidth_ - inset.left - inset.right - double(itemsPerRow_) * itemSize_.width;
    const double gap = itemsPerRow_ > 1 ? std::max(0.0, free) / double(itemsPerRow_ - 1) : 0.0;
    return {inset.left + double(column) * (itemSize_.width + gap),
            inset.top + double(row) * (itemSize_.height + minimumLineSpacing()), itemSize_.width, itemSize_.height};
}

cg::Size VosselWaveformCollectionViewFlowLayout::contentSize() const {
    const cg::EdgeInsets inset = sectionInset();
    const size_t rows = shelfRects_.size();
    return {contentWidth_, inset.top + inset.bottom + double(rows) * itemSize_.height};
}

std::vector<cg::Rect> VosselWaveformCollectionViewFlowLayout::decorationsInRect(const cg::Rect& rect) const {
    std::vector<cg::Rect> out;
    for (const cg::Rect& shelf : shelfRects_)
        if (!shelf.intersection(rect).isEmpty())
            out.push_back(shelf);
    return out;
}
