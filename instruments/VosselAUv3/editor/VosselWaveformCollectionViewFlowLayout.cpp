/*
 * Arranges the items in rows of five and keeps one shelf rectangle per row, which it reports as a
 * decoration view behind the items. prepareLayout rebuilds the shelves from the current item size,
 * and the attribute queries only read them, so they answer for the last prepared layout.
 */
#include "VosselWaveformCollectionViewFlowLayout.h"

VosselWaveformCollectionReusableView::VosselWaveformCollectionReusableView() {
    setBackgroundColor(ui::Color::clearColor());
    setClipsToBounds(true);
}

VosselWaveformCollectionViewFlowLayout::VosselWaveformCollectionViewFlowLayout() {
    setItemSize(defaultItemSize());
    setHeaderReferenceSize({0, 0});
    setFooterReferenceSize({0, 0});
    setMinimumLineSpacing(0);
    setMinimumInteritemSpacing(0);
    setSectionInset({2, 4, 2, 4});
    registerDecorationView([] { return std::make_shared<VosselWaveformCollectionReusableView>(); },
                           VosselWaveformCollectionReusableView::kind());
}

void VosselWaveformCollectionViewFlowLayout::resetViewBounds(const cg::Rect& bounds) {
    // Five items take the width less 16 points, and the section insets take 8 more, so a row of
    // five fits with 8 to spare. A width of 416 gives items of 80 x 40: 400 points used of 408.
    const double w = bounds.size.width * 0.2 - 3.2;
    setItemSize({w, w / 2});
}

void VosselWaveformCollectionViewFlowLayout::prepareLayout() {
    ui::CollectionViewFlowLayout::prepareLayout();
    shelfRects_.clear();
    const double h = itemSize().height;
    for (size_t section = 0; section < numberOfSections(); ++section)
        for (size_t k = 0; k < numberOfRows(section); ++k) {
            // y is the bottom edge of row k. If the items start at 2 and are 40 high, row 0 ends
            // at 42 and its shelf covers 10 to 142.
            const double y = sectionItemsTop(section) + double(k + 1) * h + double(k) * minimumLineSpacing();
            shelfRects_[ui::IndexPath::forItem(k, section)] = {0, y - 32, contentWidth(), 132};
        }
}

std::vector<ui::CollectionViewLayoutAttributes>
VosselWaveformCollectionViewFlowLayout::layoutAttributesForElementsInRect(const cg::Rect& rect) const {
    auto out = ui::CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    for (auto& attributes : out)
        if (attributes.representedElementCategory == ui::CollectionElementCategory::Cell)
            attributes.zIndex = 1;
    for (const auto& [path, shelf] : shelfRects_)
        if (shelf.intersects(rect))
            out.push_back(
                *layoutAttributesForDecorationViewOfKind(VosselWaveformCollectionReusableView::kind(), path));
    return out;
}

// Repeats the z-index given in the rectangle query, so both ways of asking agree that items lie
// above shelves.
std::optional<ui::CollectionViewLayoutAttributes>
VosselWaveformCollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const ui::IndexPath& path) const {
    auto attributes = ui::CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(path);
    if (attributes)
        attributes->zIndex = 1;
    return attributes;
}

std::optional<ui::CollectionViewLayoutAttributes>
VosselWaveformCollectionViewFlowLayout::layoutAttributesForDecorationViewOfKind(
    const std::string& kind, const ui::IndexPath& path) const {
    auto shelf = shelfRects_.find(path);
    if (kind != VosselWaveformCollectionReusableView::kind() || shelf == shelfRects_.end())
        return std::nullopt;
    auto attributes = ui::CollectionViewLayoutAttributes::forDecorationView(kind, path, shelf->second);
    attributes.zIndex = 0;
    return attributes;
}
