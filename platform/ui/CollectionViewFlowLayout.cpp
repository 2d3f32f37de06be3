/*
 * Turns counts, item sizes, spacings and insets into one rectangle per item, header and footer.
 * prepareLayout does all the computing, handing horizontal scrolling to prepareHorizontal_, and
 * stores the outcome in sections_ and contentSize_. The attribute queries and row accessors only
 * read that stored result, so they answer for the last preparation until the next one runs.
 * Setters change a parameter and invalidate; they never touch the prepared sections.
 */
#include "ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "ui/CollectionView.h"

namespace ui {

cg::Size CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout,
                                                                   const IndexPath&)
{
    return layout.itemSize();
}

void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection direction)
{
    scrollDirection_ = direction;
    invalidateLayout();
}

cg::Size CollectionViewFlowLayout::itemSizeForSection_(CollectionView& view, size_t section)
{
    // The view holds a plain CollectionViewDelegate, so the cast finds out whether it also answers
    // item sizes. An empty section has no item 0 to ask about and takes itemSize_, as does a view
    // with no such delegate.
    auto* delegate = dynamic_cast<CollectionViewDelegateFlowLayout*>(view.delegate());
    if (!delegate || view.numberOfItemsInSection(section) == 0)
        return itemSize_;
    return delegate->sizeForItemAtIndexPath(view, *this, IndexPath::forItem(0, section));
}

void CollectionViewFlowLayout::prepareHorizontal_(CollectionView& view, size_t sectionCount)
{
    const cg::EdgeInsets& inset = sectionInset_;
    const double height = view.bounds().height();
    double x = 0.0;
    for (size_t s = 0; s < sectionCount; ++s) {
        Section section;
        const cg::Size size = itemSizeForSection_(view, s);
        const double itemW = std::max(0.0, size.width), itemH = std::max(0.0, size.height);
        x += inset.left;
        // Headers and footers are never set on this path, so their rectangles stay empty and the
        // queries skip them.
        section.itemsTop = inset.top;
        const size_t count = view.numberOfItemsInSection(s);
        // The same fit as for rows in prepareLayout, with height in place of width.
        const double down = (height - inset.top - inset.bottom + minimumInteritemSpacing_) /
                            (itemH + minimumInteritemSpacing_);
        // itemsPerRow and rows read as items per column and columns here.
        section.itemsPerRow = size_t(std::max(1.0, std::isfinite(down) ? std::floor(down) : 1.0));
        section.rows = (count + section.itemsPerRow - 1) / section.itemsPerRow;
        const double free = height - inset.top - inset.bottom - double(section.itemsPerRow) * itemH;
        const double gap = section.itemsPerRow > 1 ? std::max(0.0, free) / double(section.itemsPerRow - 1) : 0.0;
        for (size_t i = 0; i < count; ++i) {
            // Items fill a column before moving right: with 5 per column, item 7 lands in column
            // 1, row 2.
            const size_t column = i / section.itemsPerRow, row = i % section.itemsPerRow;
            section.items.push_back({x + double(column) * (itemW + minimumLineSpacing_),
                                     inset.top + double(row) * (itemH + gap), itemW, itemH});
        }
        // rows is unsigned, so rows - 1 would wrap to a huge number for an empty section. Such a
        // section still takes up its left and right insets.
        if (section.rows > 0)
            x += double(section.rows) * itemW + double(section.rows - 1) * minimumLineSpacing_;
        x += inset.right;
        sections_.push_back(std::move(section));
    }
    contentSize_ = {x, height};
}

void CollectionViewFlowLayout::setItemSize(cg::Size size)
{
    // Setting the same size again keeps the prepared layout valid, so callers may repeat it
    // without causing a new preparation.
    if (size.width == itemSize_.width && size.height == itemSize_.height)
        return;
    itemSize_ = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing)
{
    minimumLineSpacing_ = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing)
{
    minimumInteritemSpacing_ = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const cg::EdgeInsets& inset)
{
    sectionInset_ = inset;
    invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(cg::Size size)
{
    headerReferenceSize_ = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setFooterReferenceSize(cg::Size size)
{
    footerReferenceSize_ = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::prepareLayout()
{
    // Cleared before the view is looked up, so a layout without a view ends with no sections and a
    // zero content size.
    sections_.clear();
    CollectionView* view = collectionView();
    // Both sizes are recorded before the horizontal branch, because
    // shouldInvalidateLayoutForBoundsChange compares new bounds with them in either direction.
    width_ = view ? view->bounds().width() : 0.0;
    height_ = view ? view->bounds().height() : 0.0;
    const size_t sectionCount = view ? view->numberOfSections() : 0;
    if (view && scrollDirection_ == CollectionViewScrollDirection::Horizontal) {
        prepareHorizontal_(*view, sectionCount);
        return;
    }
    const cg::EdgeInsets& inset = sectionInset_;
    double y = 0.0;
    for (size_t s = 0; s < sectionCount; ++s) {
        Section section;
        const cg::Size size = itemSizeForSection_(*view, s);
        const double itemW = std::max(0.0, size.width), itemH = std::max(0.0, size.height);
        // The header sits above the top inset and spans the full width. With no height its
        // rectangle stays empty, which the queries read as no header.
        if (headerReferenceSize_.height > 0) {
            section.header = {0, y, width_, headerReferenceSize_.height};
            y += headerReferenceSize_.height;
        }
        y += inset.top;
        // y stays at the first row's top while the items are placed and moves past them only after
        // the loop.
        section.itemsTop = y;
        const size_t count = view->numberOfItemsInSection(s);
        // n items need n widths but only n - 1 spacings, so one spacing is added to the available
        // width before dividing. Width 320 without insets, items of 50 and spacing 10 give 330 /
        // 60 = 5.5, hence 5 per row. An item wider than the row still gets a row of its own, and a
        // division by zero falls back to 1.
        const double across = (width_ - inset.left - inset.right + minimumInteritemSpacing_) /
                              (itemW + minimumInteritemSpacing_);
        section.itemsPerRow = size_t(std::max(1.0, std::isfinite(across) ? std::floor(across) : 1.0));
        // Rounds up, so 7 items at 5 per row make 2 rows and 0 items make none.
        section.rows = (count + section.itemsPerRow - 1) / section.itemsPerRow;
        // Full rows reach from inset to inset: their free width goes between the items.
        const double free = width_ - inset.left - inset.right - double(section.itemsPerRow) * itemW;
        // In the example above 320 - 250 leaves 70, and 70 / 4 = 17.5 between items, so the fifth
        // starts at 270 and ends at 320. A lone item has no gap, which also avoids dividing by
        // zero. A partly filled last row uses the same gap and stays left-aligned.
        const double gap = section.itemsPerRow > 1 ? std::max(0.0, free) / double(section.itemsPerRow - 1) : 0.0;
        for (size_t i = 0; i < count; ++i) {
            const size_t row = i / section.itemsPerRow, column = i % section.itemsPerRow;
            section.items.push_back({inset.left + double(column) * (itemW + gap),
                                     y + double(row) * (itemH + minimumLineSpacing_), itemW, itemH});
        }
        // Two rows of 50 with line spacing 10 add 110: spacing goes between rows, not after the
        // last.
        if (section.rows > 0)
            y += double(section.rows) * itemH + double(section.rows - 1) * minimumLineSpacing_;
        y += inset.bottom;
        if (footerReferenceSize_.height > 0) {
            section.footer = {0, y, width_, footerReferenceSize_.height};
            y += footerReferenceSize_.height;
        }
        sections_.push_back(std::move(section));
    }
    contentSize_ = {width_, y};
}

// Tests every stored rectangle, whatever the size of rect. Each section yields its header, items,
// then footer, and that order decides stacking among equal z-indexes.
std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const cg::Rect& rect) const
{
    std::vector<CollectionViewLayoutAttributes> out;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        if (!section.header.isEmpty() && section.header.intersects(rect))
            out.push_back(CollectionViewLayoutAttributes::forSupplementaryView(kCollectionElementKindSectionHeader,
                                                                              IndexPath::forItem(0, s), section.header));
        for (size_t i = 0; i < section.items.size(); ++i)
            if (section.items[i].intersects(rect))
                out.push_back(CollectionViewLayoutAttributes::forCell(IndexPath::forItem(i, s), section.items[i]));
        if (!section.footer.isEmpty() && section.footer.intersects(rect))
            out.push_back(CollectionViewLayoutAttributes::forSupplementaryView(kCollectionElementKindSectionFooter,
                                                                              IndexPath::forItem(0, s), section.footer));
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& path) const
{
    // The section is checked first, since the second test indexes sections_ with it.
    if (path.section >= sections_.size() || path.item() >= sections_[path.section].items.size())
        return std::nullopt;
    return CollectionViewLayoutAttributes::forCell(path, sections_[path.section].items[path.item()]);
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(const std::string& kind, const IndexPath& path) const
{
    if (path.section >= sections_.size())
        return std::nullopt;
    const Section& section = sections_[path.section];
    // An unknown kind gives a null frame and so no attributes. Only the section of the path is
    // checked; its item is passed on as given.
    const cg::Rect* frame = kind == kCollectionElementKindSectionHeader   ? &section.header
                            : kind == kCollectionElementKindSectionFooter ? &section.footer
                                                                          : nullptr;
    if (!frame || frame->isEmpty())
        return std::nullopt;
    return CollectionViewLayoutAttributes::forSupplementaryView(kind, path, *frame);
}

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const cg::Rect& newBounds) const
{
    // The origin is not compared, so scrolling alone keeps the prepared rectangles.
    return newBounds.width() != width_ ||
           (scrollDirection_ == CollectionViewScrollDirection::Horizontal && newBounds.height() != height_);
}

size_t CollectionViewFlowLayout::itemsPerRow(size_t section) const
{
    // 0 means no such prepared section, as a prepared one holds at least 1.
    return section < sections_.size() ? sections_[section].itemsPerRow : 0;
}

size_t CollectionViewFlowLayout::numberOfRows(size_t section) const
{
    return section < sections_.size() ? sections_[section].rows : 0;
}

double CollectionViewFlowLayout::sectionItemsTop(size_t section) const
{
    return section < sections_.size() ? sections_[section].itemsTop : 0.0;
}

} // namespace ui
