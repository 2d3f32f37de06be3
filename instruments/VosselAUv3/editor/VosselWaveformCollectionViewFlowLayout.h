#pragma once

// The browser's grid: items of a 2:1 shape, five across whatever the browser's width, in
// rows behind which lie clear shelf rectangles (the decoration views, z-index 0, under the
// items' z-index 1).

#include <map>

#include "ui/CollectionReusableView.h"
#include "ui/CollectionViewFlowLayout.h"

// The shelf behind a row: clear and clipping, so it changes nothing that is seen.
class VosselWaveformCollectionReusableView : public ui::CollectionReusableView {
public:
    VosselWaveformCollectionReusableView();
    static const char* kind() { return "VosselWaveformCollectionReusableView"; }
};

class VosselWaveformCollectionViewFlowLayout : public ui::CollectionViewFlowLayout {
public:
    VosselWaveformCollectionViewFlowLayout();

    static cg::Size defaultItemSize() { return {256, 128}; }
    // Item width = a fifth of the width less 3.2 points; height half of that.
    void resetViewBounds(const cg::Rect& bounds);

    void prepareLayout() override;
    std::vector<ui::CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const cg::Rect& rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes>
    layoutAttributesForItemAtIndexPath(const ui::IndexPath& path) const override;
    std::optional<ui::CollectionViewLayoutAttributes>
    layoutAttributesForDecorationViewOfKind(const std::string& kind,
                                            const ui::IndexPath& path) const override;

    // The shelf of row k of a section, under the index path (k, section).
    const std::map<ui::IndexPath, cg::Rect>& shelfRects() const { return shelfRects_; }

private:
    std::map<ui::IndexPath, cg::Rect> shelfRects_;
};
