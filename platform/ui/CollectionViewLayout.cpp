/*
 * Supplies the defaults a concrete layout builds on: its queries answer nothing until overridden,
 * and invalidation is passed on to the attached collection view. The attribute factories build on
 * one another, from cell to supplementary to decoration view. Decoration makers are kept by kind
 * and run on request.
 */
#include "ui/CollectionViewLayout.h"

#include "ui/CollectionView.h"

namespace ui {

CollectionViewLayoutAttributes CollectionViewLayoutAttributes::forCell(const IndexPath& path, const cg::Rect& frame)
{
    CollectionViewLayoutAttributes a;
    a.indexPath = path;
    a.frame = frame;
    return a;
}

CollectionViewLayoutAttributes CollectionViewLayoutAttributes::forSupplementaryView(const std::string& kind,
                                                                                    const IndexPath& path,
                                                                                    const cg::Rect& frame)
{
    // forCell leaves the category as Cell and the kind empty, so both are set afterwards.
    CollectionViewLayoutAttributes a = forCell(path, frame);
    a.representedElementCategory = CollectionElementCategory::SupplementaryView;
    a.representedElementKind = kind;
    return a;
}

CollectionViewLayoutAttributes CollectionViewLayoutAttributes::forDecorationView(const std::string& kind,
                                                                                 const IndexPath& path,
                                                                                 const cg::Rect& frame)
{
    // Kind, path and frame carry over; only the category has to be replaced.
    CollectionViewLayoutAttributes a = forSupplementaryView(kind, path, frame);
    a.representedElementCategory = CollectionElementCategory::DecorationView;
    return a;
}

std::vector<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForElementsInRect(const cg::Rect&) const
{
    return {};
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForItemAtIndexPath(const IndexPath&) const
{
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewLayout::layoutAttributesForSupplementaryViewOfKind(const std::string&, const IndexPath&) const
{
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewLayout::layoutAttributesForDecorationViewOfKind(const std::string&, const IndexPath&) const
{
    return std::nullopt;
}

// A layout whose placement depends on the view's size must override this, as the flow layout does.
bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const cg::Rect&) const { return false; }

void CollectionViewLayout::invalidateLayout()
{
    // A layout not yet attached to a view can be configured freely; there is nobody to notify.
    if (collectionView_)
        collectionView_->invalidateLayout_();
}

void CollectionViewLayout::registerDecorationView(DecorationViewMaker maker, const std::string& kind)
{
    // Registering a kind again replaces its earlier maker.
    decorationMakers_[kind] = std::move(maker);
}

std::shared_ptr<CollectionReusableView> CollectionViewLayout::makeDecorationView(const std::string& kind) const
{
    auto it = decorationMakers_.find(kind);
    // Calling an empty std::function would throw, so an empty maker counts as none registered.
    return it == decorationMakers_.end() || !it->second ? nullptr : it->second();
}

} // namespace ui
