// A scrolling set of items in sections, placed by a layout object, asked of a data source
// and reported to a delegate. Only the elements in view have views: cells and
// supplementary views of the classes registered under reuse identifiers, decoration views
// of the kinds the layout registers. Views leaving the visible area wait under their
// identifier to be dequeued again. A finger resting on an item highlights it (when the
// delegate allows); lifting it there without scrolling selects the item.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewLayout.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual size_t numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual size_t numberOfItemsInSection(CollectionView&, size_t /*section*/) = 0;
    // Dequeue with dequeueReusableCellWithReuseIdentifier; null leaves the item empty.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
    virtual std::shared_ptr<CollectionReusableView>
    viewForSupplementaryElementOfKind(CollectionView&, const std::string& /*kind*/, const IndexPath&)
    {
        return nullptr;
    }
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void didHighlightItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didUnhighlightItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
};

enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, CenteredHorizontally };

class CollectionView : public ScrollView {
public:
    using CellMaker = std::function<std::shared_ptr<CollectionViewCell>()>;
    using SupplementaryViewMaker = std::function<std::shared_ptr<CollectionReusableView>()>;

    CollectionView(const cg::Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);
    // Neither is owned: their owner outlives the view or clears them.
    CollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CollectionViewDelegate* delegate);

    // Registration and reuse. Dequeuing an identifier never registered is a logic error.
    void registerCell(CellMaker maker, const std::string& identifier);
    template <class Cell> void registerClassForCellWithReuseIdentifier(const std::string& identifier)
    {
        registerCell([] { return std::make_shared<Cell>(); }, identifier);
    }
    void registerSupplementaryView(SupplementaryViewMaker maker, const std::string& kind, const std::string& identifier);
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                               const IndexPath& path);
    std::shared_ptr<CollectionReusableView>
    dequeueReusableSupplementaryViewOfKind(const std::string& kind, const std::string& identifier, const IndexPath& path);

    // Data: counts are asked again, and the layout prepared, at the next layout pass.
    void reloadData();
    size_t numberOfSections();
    size_t numberOfItemsInSection(size_t section);
    std::optional<IndexPath> indexPathForItemAtPoint(cg::Point point) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path) const;

    // Views in the visible area.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& path) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::vector<std::shared_ptr<CollectionReusableView>> visibleSupplementaryViewsOfKind(const std::string& kind) const;
    std::vector<std::shared_ptr<CollectionReusableView>> visibleDecorationViewsOfKind(const std::string& kind) const;

    // Selection of one item. The programmatic calls do not tell the delegate; a tap does.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(std::optional<IndexPath> path, bool animated, CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath& path, bool animated);
    void scrollToItemAtIndexPath(const IndexPath& path, CollectionViewScrollPosition position, bool animated);

    // Tap recognisers attached to the view; they see its touches before it does.
    void addGestureRecognizer(std::shared_ptr<TapGestureRecognizer> recognizer);
    const std::vector<std::shared_ptr<TapGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

    void invalidateLayout_();

private:
    // Category, kind and index path name an element.
    using ElementKey = std::tuple<CollectionElementCategory, std::string, IndexPath>;
    struct Element {
        std::shared_ptr<CollectionReusableView> view;
        int zIndex = 0;
    };

    void ensureCounts_();
    void prepareLayoutIfNeeded_();
    void updateVisibleViews_();
    std::shared_ptr<CollectionReusableView> makeView_(const CollectionViewLayoutAttributes& attributes);
    void recycle_(const ElementKey& key, const std::shared_ptr<CollectionReusableView>& view);
    std::string poolKey_(const ElementKey& key, const CollectionReusableView& view) const;
    std::shared_ptr<CollectionReusableView> takeFromPool_(const std::string& key);
    std::vector<std::shared_ptr<CollectionReusableView>> visibleViews_(CollectionElementCategory category,
                                                                       const std::string& kind) const;
    void unhighlight_();

    std::shared_ptr<CollectionViewLayout> layout_;
    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
    std::map<std::string, CellMaker> cellMakers_;
    std::map<std::string, SupplementaryViewMaker> supplementaryMakers_; // by kind + "/" + identifier
    std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> reusePool_;
    std::map<ElementKey, Element> visible_;

    bool countsValid_ = false;
    bool layoutValid_ = false;
    std::vector<size_t> counts_;

    bool allowsSelection_ = true;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
    std::vector<std::shared_ptr<TapGestureRecognizer>> recognizers_;
};

} // namespace ui
