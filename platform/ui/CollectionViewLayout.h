// What places a collection view's elements: the layout answers the content size and the
// attributes (frame, z-index) of the cells, supplementary and decoration views that lie in
// a rectangle. Decoration views belong to the layout, which registers a maker per kind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {

class CollectionView;
class CollectionReusableView;

enum class CollectionElementCategory { Cell, SupplementaryView, DecorationView };

// The kinds of the flow layout's section headers and footers.
inline constexpr const char* kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

struct CollectionViewLayoutAttributes {
    CollectionElementCategory representedElementCategory = CollectionElementCategory::Cell;
    // Empty for cells.
    std::string representedElementKind;
    IndexPath indexPath;
    cg::Rect frame;
    // Higher values lie above lower ones; equal ones keep the layout's order.
    int zIndex = 0;
    double alpha = 1.0;
    bool hidden = false;

    static CollectionViewLayoutAttributes forCell(const IndexPath& path, const cg::Rect& frame);
    static CollectionViewLayoutAttributes forSupplementaryView(const std::string& kind, const IndexPath& path,
                                                               const cg::Rect& frame);
    static CollectionViewLayoutAttributes forDecorationView(const std::string& kind, const IndexPath& path,
                                                            const cg::Rect& frame);
};

class CollectionViewLayout {
public:
    using DecorationViewMaker = std::function<std::shared_ptr<CollectionReusableView>()>;

    virtual ~CollectionViewLayout() = default;

    // The collection view the layout serves, or null.
    CollectionView* collectionView() const { return collectionView_; }

    // Computes the layout from the collection view's counts and bounds.
    virtual void prepareLayout() {}
    virtual cg::Size collectionViewContentSize() const { return {}; }
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const cg::Rect& rect) const;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path) const;
    virtual std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForSupplementaryViewOfKind(const std::string& kind, const IndexPath& path) const;
    virtual std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForDecorationViewOfKind(const std::string& kind, const IndexPath& path) const;
    // Whether a change of the collection view's bounds calls for a new prepareLayout.
    virtual bool shouldInvalidateLayoutForBoundsChange(const cg::Rect& newBounds) const;
    // Asks for a new prepareLayout before the collection view's next layout pass.
    void invalidateLayout();

    void registerDecorationView(DecorationViewMaker maker, const std::string& kind);
    // A new decoration view of `kind`, or null when no maker is registered for it.
    std::shared_ptr<CollectionReusableView> makeDecorationView(const std::string& kind) const;

    void setCollectionView_(CollectionView* view) { collectionView_ = view; }

private:
    CollectionView* collectionView_ = nullptr;
    std::map<std::string, DecorationViewMaker> decorationMakers_;
};

} // namespace ui
