// The grid layout: each section's items flow left to right in rows of as many items as the
// width holds, the free width of a row shared out between its items, rows stacked
// downwards with the line spacing, the section inset around them and an optional header
// and footer (supplementary views) the full width above and below. Scrolling
// horizontally, the items flow top to bottom in columns of as many as the height holds
// (the free height shared out), columns side by side to the right with the line spacing;
// headers and footers are then left out.
#pragma once

#include <vector>

#include "ui/CollectionView.h"
#include "ui/CollectionViewLayout.h"

namespace ui {

class CollectionViewFlowLayout;

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// A collection view delegate that also answers the flow layout's item size. The items of
// a section share the size answered for its first item.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    virtual cg::Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout, const IndexPath& path);
};

class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(CollectionViewScrollDirection direction);
    cg::Size itemSize() const { return itemSize_; }
    void setItemSize(cg::Size size);
    double minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(double spacing);
    cg::EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(const cg::EdgeInsets& inset);
    // A height of 0 leaves the section without that view.
    cg::Size headerReferenceSize() const { return headerReferenceSize_; }
    void setHeaderReferenceSize(cg::Size size);
    cg::Size footerReferenceSize() const { return footerReferenceSize_; }
    void setFooterReferenceSize(cg::Size size);

    void prepareLayout() override;
    cg::Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const cg::Rect& rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path) const override;
    std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForSupplementaryViewOfKind(const std::string& kind, const IndexPath& path) const override;
    // A new width reflows the rows (a new height the columns).
    bool shouldInvalidateLayoutForBoundsChange(const cg::Rect& newBounds) const override;

    // The prepared layout, section by section.
    size_t numberOfSections() const { return sections_.size(); }
    size_t itemsPerRow(size_t section) const;
    size_t numberOfRows(size_t section) const;
    // The top of the section's first row: the header and earlier sections above it and
    // the top inset.
    double sectionItemsTop(size_t section) const;
    double contentWidth() const { return width_; }

private:
    struct Section {
        cg::Rect header, footer;
        double itemsTop = 0.0;
        size_t itemsPerRow = 1;
        size_t rows = 0;
        std::vector<cg::Rect> items;
    };

    void prepareHorizontal_(CollectionView& view, size_t sectionCount);
    cg::Size itemSizeForSection_(CollectionView& view, size_t section);

    CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;
    cg::Size itemSize_{50, 50};
    double minimumLineSpacing_ = 10.0;
    double minimumInteritemSpacing_ = 10.0;
    cg::EdgeInsets sectionInset_;
    cg::Size headerReferenceSize_;
    cg::Size footerReferenceSize_;

    double width_ = 0.0;
    double height_ = 0.0;
    cg::Size contentSize_;
    std::vector<Section> sections_;
};

} // namespace ui
