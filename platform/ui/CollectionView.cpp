/*
 * Shows the cells, supplementary and decoration views that a layout places in the visible part of
 * a scroll view and turns taps into selection. Reloads and layout changes clear validity flags and
 * ask for a layout pass; layoutSubviews then refreshes counts and layout and lets
 * updateVisibleViews_ bring visible_ in line with the layout's attributes. Views that leave pass
 * through recycle_ into reusePool_, from which the dequeue methods and makeView_ take them.
 * Highlight and selection are kept as index paths and not just in the cells, so they outlive a
 * cell's reuse. At most one item is highlighted and one selected.
 */
#include "ui/CollectionView.h"

#include <algorithm>
#include <stdexcept>

#include "ui/Touch.h"

namespace ui {

CollectionView::CollectionView(const cg::Rect& frame, std::shared_ptr<CollectionViewLayout> layout) : ScrollView(frame)
{
    setCollectionViewLayout(std::move(layout));
}

CollectionView::~CollectionView()
{
    // The layout may have been attached to another collection view since. Its link is cleared only
    // if it still points here, so that it keeps no pointer to a destroyed view.
    if (layout_ && layout_->collectionView() == this)
        layout_->setCollectionView_(nullptr);
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout)
{
    if (layout_ && layout_->collectionView() == this)
        layout_->setCollectionView_(nullptr);
    layout_ = std::move(layout);
    if (layout_)
        layout_->setCollectionView_(this);
    // Decoration views belong to the layout that made them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        // These are dropped, not recycled: the new layout may make something else for the same
        // kind, and pooled ones would be found under the same key.
        if (std::get<0>(it->first) == CollectionElementCategory::DecorationView) {
            it->second.view->removeFromSuperview();
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = reusePool_.begin(); it != reusePool_.end();)
        it = it->first.rfind("d/", 0) == 0 ? reusePool_.erase(it) : std::next(it);
    invalidateLayout_();
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource)
{
    dataSource_ = dataSource;
    reloadData();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

// Registration and reuse -------------------------------------------------------------------

void CollectionView::registerCell(CellMaker maker, const std::string& identifier)
{
    cellMakers_[identifier] = std::move(maker);
}

void CollectionView::registerSupplementaryView(SupplementaryViewMaker maker, const std::string& kind,
                                               const std::string& identifier)
{
    supplementaryMakers_[kind + "/" + identifier] = std::move(maker);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                           const IndexPath&)
{
    if (auto cell = takeFromPool_("c/" + identifier))
        return std::static_pointer_cast<CollectionViewCell>(cell);
    auto maker = cellMakers_.find(identifier);
    // The pool is asked first, so a missing or empty maker throws only when no spare cell is left.
    if (maker == cellMakers_.end() || !maker->second)
        throw std::logic_error("no cell registered for reuse identifier \"" + identifier + "\"");
    auto cell = maker->second();
    cell->setReuseIdentifier_(identifier);
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                               const std::string& identifier,
                                                                                               const IndexPath&)
{
    const std::string key = kind + "/" + identifier;
    if (auto view = takeFromPool_("s/" + key))
        return view;
    auto maker = supplementaryMakers_.find(key);
    if (maker == supplementaryMakers_.end() || !maker->second)
        throw std::logic_error("no view of kind \"" + kind + "\" registered for reuse identifier \"" + identifier + "\"");
    auto view = maker->second();
    view->setReuseIdentifier_(identifier);
    return view;
}

// The view last put in comes out first. It was already detached and reset by recycle_, so callers
// get it ready to configure.
std::shared_ptr<CollectionReusableView> CollectionView::takeFromPool_(const std::string& key)
{
    auto it = reusePool_.find(key);
    if (it == reusePool_.end() || it->second.empty())
        return nullptr;
    auto view = std::move(it->second.back());
    it->second.pop_back();
    return view;
}

// The prefix keeps the three categories apart in one pool. Decoration views are pooled by kind
// alone, since makeView_ asks for them without a reuse identifier.
std::string CollectionView::poolKey_(const ElementKey& key, const CollectionReusableView& view) const
{
    switch (std::get<0>(key)) {
    case CollectionElementCategory::Cell:
        return "c/" + view.reuseIdentifier();
    case CollectionElementCategory::SupplementaryView:
        return "s/" + std::get<1>(key) + "/" + view.reuseIdentifier();
    case CollectionElementCategory::DecorationView:
        return "d/" + std::get<1>(key);
    }
    return {};
}

void CollectionView::recycle_(const ElementKey& key, const std::shared_ptr<CollectionReusableView>& view)
{
    view->removeFromSuperview();
    view->prepareForReuse();
    const bool decoration = std::get<0>(key) == CollectionElementCategory::DecorationView;
    // A view that was never given an identifier, such as one a data source built itself, is not
    // pooled and is released here unless held elsewhere.
    if (decoration || !view->reuseIdentifier().empty())
        reusePool_[poolKey_(key, *view)].push_back(view);
}

// Data ---------------------------------------------------------------------------------------

void CollectionView::reloadData()
{
    countsValid_ = false;
    layoutValid_ = false;
    // Runs while visible_ still holds the cells, so the highlighted one can be found and reset.
    // The selection is dropped without word to the delegate.
    unhighlight_();
    selected_.reset();
    // The elements are moved out first so that prepareForReuse, which may be overridden, does not
    // run during a walk over visible_ itself.
    auto views = std::move(visible_);
    visible_.clear();
    for (auto& [key, element] : views)
        recycle_(key, element.view);
    setNeedsLayout();
}

void CollectionView::invalidateLayout_()
{
    layoutValid_ = false;
    setNeedsLayout();
}

void CollectionView::ensureCounts_()
{
    if (countsValid_)
        return;
    // Set before the data source is asked, so that a question about counts from inside its answer
    // returns what is gathered so far instead of recursing.
    countsValid_ = true;
    counts_.clear();
    if (!dataSource_)
        return;
    const size_t sections = dataSource_->numberOfSectionsInCollectionView(*this);
    for (size_t s = 0; s < sections; ++s)
        counts_.push_back(dataSource_->numberOfItemsInSection(*this, s));
}

size_t CollectionView::numberOfSections()
{
    ensureCounts_();
    return counts_.size();
}

size_t CollectionView::numberOfItemsInSection(size_t section)
{
    ensureCounts_();
    return section < counts_.size() ? counts_[section] : 0;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(cg::Point point) const
{
    if (!layout_)
        return std::nullopt;
    std::optional<CollectionViewLayoutAttributes> top;
    // The layout answers for rects, so a square of 1 by 1 around the point is asked for: (10, 20)
    // gives the rect from (9.5, 19.5). It also catches near neighbours, which frame.contains
    // drops. On equal z-indices the later one wins.
    for (const auto& a : layout_->layoutAttributesForElementsInRect({point.x - 0.5, point.y - 0.5, 1, 1}))
        if (a.representedElementCategory == CollectionElementCategory::Cell && !a.hidden && a.frame.contains(point) &&
            (!top || a.zIndex >= top->zIndex))
            top = a;
    if (!top)
        return std::nullopt;
    return top->indexPath;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& path) const
{
    return layout_ ? layout_->layoutAttributesForItemAtIndexPath(path) : std::nullopt;
}

// Views in view --------------------------------------------------------------------------------

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& path) const
{
    auto it = visible_.find({CollectionElementCategory::Cell, std::string(), path});
    return it == visible_.end() ? nullptr : std::static_pointer_cast<CollectionViewCell>(it->second.view);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const
{
    for (const auto& [key, element] : visible_)
        if (element.view.get() == &cell)
            return std::get<2>(key);
    return std::nullopt;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const
{
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [key, element] : visible_)
        if (std::get<0>(key) == CollectionElementCategory::Cell)
            cells.push_back(std::static_pointer_cast<CollectionViewCell>(element.view));
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    std::vector<IndexPath> paths;
    for (const auto& [key, element] : visible_)
        if (std::get<0>(key) == CollectionElementCategory::Cell)
            paths.push_back(std::get<2>(key));
    return paths;
}

std::vector<std::shared_ptr<CollectionReusableView>> CollectionView::visibleViews_(CollectionElementCategory category,
                                                                                 const std::string& kind) const
{
    std::vector<std::shared_ptr<CollectionReusableView>> views;
    for (const auto& [key, element] : visible_)
        if (std::get<0>(key) == category && std::get<1>(key) == kind)
            views.push_back(element.view);
    return views;
}

std::vector<std::shared_ptr<CollectionReusableView>> CollectionView::visibleSupplementaryViewsOfKind(const std::string& kind) const
{
    return visibleViews_(CollectionElementCategory::SupplementaryView, kind);
}

std::vector<std::shared_ptr<CollectionReusableView>> CollectionView::visibleDecorationViewsOfKind(const std::string& kind) const
{
    return visibleViews_(CollectionElementCategory::DecorationView, kind);
}

// Layout -----------------------------------------------------------------------------------------

void CollectionView::prepareLayoutIfNeeded_()
{
    // The counts are needed even if the layout proves valid, as updateVisibleViews_ reads counts_
    // directly. The callers have checked that layout_ is set.
    ensureCounts_();
    if (layoutValid_ && !layout_->shouldInvalidateLayoutForBoundsChange(bounds()))
        return;
    // Set before prepareLayout, so that an invalidation made while preparing is not overwritten.
    layoutValid_ = true;
    layout_->prepareLayout();
    setContentSize(layout_->collectionViewContentSize());
    setContentOffset(clampedOffset_(contentOffset()));
}

std::shared_ptr<CollectionReusableView> CollectionView::makeView_(const CollectionViewLayoutAttributes& a)
{
    switch (a.representedElementCategory) {
    case CollectionElementCategory::Cell: {
        // An item gets a blank cell rather than none. A recycled cell was detached by recycle_, so
        // one whose superview is this view is already showing an item.
        std::shared_ptr<CollectionViewCell> cell = dataSource_ ? dataSource_->cellForItemAtIndexPath(*this, a.indexPath) : nullptr;
        // A data source that hands out a cell still in view gets an empty one instead.
        if (!cell || cell->superview() == this)
            cell = std::make_shared<CollectionViewCell>();
        return cell;
    }
    case CollectionElementCategory::SupplementaryView: {
        auto view = dataSource_ ? dataSource_->viewForSupplementaryElementOfKind(*this, a.representedElementKind, a.indexPath)
                                : nullptr;
        // Unlike a cell, a supplementary view may be absent: null makes updateVisibleViews_ skip
        // the element, and it is asked for again on the next pass.
        return view && view->superview() != this ? view : nullptr;
    }
    case CollectionElementCategory::DecorationView: {
        if (auto view = takeFromPool_("d/" + a.representedElementKind))
            return view;
        return layout_->makeDecorationView(a.representedElementKind);
    }
    }
    return nullptr;
}

void CollectionView::updateVisibleViews_()
{
    std::map<ElementKey, CollectionViewLayoutAttributes> wanted;
    for (auto& a : layout_->layoutAttributesForElementsInRect(bounds())) {
        // With counts_ of {3}, item 2 of section 0 passes and item 3 is dropped, as is any cell in
        // section 1. The data source is thus not asked here for items beyond the counts it gave.
        if (a.representedElementCategory == CollectionElementCategory::Cell &&
            (a.indexPath.section >= counts_.size() || a.indexPath.item() >= counts_[a.indexPath.section]))
            continue;
        ElementKey key{a.representedElementCategory, a.representedElementKind, a.indexPath};
        wanted.emplace(std::move(key), std::move(a));
    }
    // Views leaving the view go to the pool first, so the data source can take them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        // Copies, because erase destroys the element while recycle_ still needs its key and view.
        auto key = it->first;
        auto view = it->second.view;
        it = visible_.erase(it);
        recycle_(key, view);
    }
    bool reorder = false;
    // New cells are gathered here and reported after the loop, once they are placed and ordered. A
    // delegate that changes the collection view in its callback then cannot invalidate the element
    // being worked on.
    std::vector<std::pair<std::shared_ptr<CollectionViewCell>, IndexPath>> shown;
    for (const auto& [key, a] : wanted) {
        auto it = visible_.find(key);
        if (it == visible_.end()) {
            auto view = makeView_(a);
            if (!view)
                continue;
            it = visible_.emplace(key, Element{view, a.zIndex}).first;
            addSubview(view);
            reorder = true;
            if (a.representedElementCategory == CollectionElementCategory::Cell)
                shown.emplace_back(std::static_pointer_cast<CollectionViewCell>(view), a.indexPath);
        }
        Element& element = it->second;
        element.view->applyLayoutAttributes(a);
        reorder = reorder || element.zIndex != a.zIndex;
        element.zIndex = a.zIndex;
        if (a.representedElementCategory == CollectionElementCategory::Cell) {
            auto& cell = static_cast<CollectionViewCell&>(*element.view);
            // A reused cell may carry the marks of its former item, and an item may have been
            // selected while out of view, so both flags are derived anew from the stored paths.
            // The setters run only on a difference.
            const bool highlighted = highlighted_ == a.indexPath, selected = selected_ == a.indexPath;
            if (cell.isHighlighted() != highlighted)
                cell.setHighlighted(highlighted);
            if (cell.isSelected() != selected)
                cell.setSelected(selected);
        }
    }
    // Higher z-indices lie in front; equal ones keep the layout's order.
    if (reorder) {
        std::vector<const Element*> order;
        for (const auto& [key, element] : visible_)
            order.push_back(&element);
        std::stable_sort(order.begin(), order.end(), [](const Element* a, const Element* b) { return a->zIndex < b->zIndex; });
        // Bringing them to the front in ascending order leaves the highest on top: z-indices 0, 2
        // and 1 are raised as 0, 1, 2. Ties keep the order in which visible_ is walked.
        for (const Element* element : order)
            bringSubviewToFront(element->view.get());
    }
    if (delegate_)
        for (auto& [cell, path] : shown)
            delegate_->willDisplayCell(*this, *cell, path);
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (!layout_)
        return;
    prepareLayoutIfNeeded_();
    updateVisibleViews_();
}

// Selection and scrolling ------------------------------------------------------------------------

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    return selected_ ? std::vector<IndexPath>{*selected_} : std::vector<IndexPath>{};
}

// Takes the mark off the old cell and stores the new path; the selection callbacks are not made,
// unlike for a tap in touchesEnded. An item out of view is marked later, when updateVisibleViews_
// gives it a cell. No path just clears the selection.
void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> path, bool animated, CollectionViewScrollPosition position)
{
    if (selected_)
        if (auto cell = cellForItemAtIndexPath(*selected_))
            cell->setSelected(false);
    selected_ = path;
    if (!path)
        return;
    if (auto cell = cellForItemAtIndexPath(*path))
        cell->setSelected(true);
    if (position != CollectionViewScrollPosition::None)
        scrollToItemAtIndexPath(*path, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& path, bool)
{
    if (selected_ != path)
        return;
    selected_.reset();
    if (auto cell = cellForItemAtIndexPath(path))
        cell->setSelected(false);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& path, CollectionViewScrollPosition position, bool animated)
{
    // Attributes and content size must be current before the target is computed and clamped; a
    // scroll right after reloadData would otherwise use the old layout.
    if (layout_)
        prepareLayoutIfNeeded_();
    const auto a = layoutAttributesForItemAtIndexPath(path);
    if (!a)
        return;
    cg::Point offset = contentOffset();
    const double h = bounds().height();
    // With a viewport 300 high and an item from y 400 to 500, Top gives 400, vertical centring
    // gives 450 - 150 = 300 and Bottom gives 500 - 300 = 200, all before clamping.
    switch (position) {
    case CollectionViewScrollPosition::None:
        scrollRectToVisible(a->frame, animated);
        return;
    case CollectionViewScrollPosition::Top:
        offset.y = a->frame.minY();
        break;
    case CollectionViewScrollPosition::CenteredVertically:
        offset.y = a->frame.midY() - h / 2;
        break;
    case CollectionViewScrollPosition::Bottom:
        offset.y = a->frame.maxY() - h;
        break;
    case CollectionViewScrollPosition::CenteredHorizontally:
        offset.x = a->frame.midX() - bounds().width() / 2;
        break;
    }
    setContentOffset(clampedOffset_(offset), animated);
}

// Touches --------------------------------------------------------------------------------------------

void CollectionView::addGestureRecognizer(std::shared_ptr<TapGestureRecognizer> recognizer)
{
    if (recognizer)
        recognizers_.push_back(std::move(recognizer));
}

void CollectionView::unhighlight_()
{
    if (!highlighted_)
        return;
    // Copied and cleared before the callbacks, so a delegate that comes back here finds nothing
    // highlighted and is not called twice.
    const IndexPath path = *highlighted_;
    highlighted_.reset();
    if (auto cell = cellForItemAtIndexPath(path))
        cell->setHighlighted(false);
    if (delegate_)
        delegate_->didUnhighlightItemAtIndexPath(*this, path);
}

void CollectionView::touchesBegan(const TouchSet& touches, const Event* event)
{
    ScrollView::touchesBegan(touches, event);
    if (touches.empty())
        return;
    // Recognisers get positions relative to no view in all three touch phases, so that this view's
    // own scrolling does not enter into the distances.
    for (const auto& r : recognizers_)
        r->touchBegan(touches.front()->locationInView(nullptr));
    unhighlight_();
    if (!allowsSelection_)
        return;
    const auto path = indexPathForItemAtPoint(touches.front()->locationInView(this));
    // A refusal by the delegate stops the highlight and with it the selection, as touchesEnded
    // selects nothing without a highlighted path.
    if (!path || (delegate_ && !delegate_->shouldHighlightItemAtIndexPath(*this, *path)))
        return;
    highlighted_ = path;
    if (auto cell = cellForItemAtIndexPath(*path))
        cell->setHighlighted(true);
    if (delegate_)
        delegate_->didHighlightItemAtIndexPath(*this, *path);
}

void CollectionView::touchesMoved(const TouchSet& touches, const Event* event)
{
    ScrollView::touchesMoved(touches, event);
    if (!touches.empty())
        for (const auto& r : recognizers_)
            r->touchMoved(touches.front()->locationInView(nullptr));
    // A scroll takes the touch from the item.
    if (isDragging())
        unhighlight_();
}

void CollectionView::touchesEnded(const TouchSet& touches, const Event* event)
{
    auto keep = weak_from_this().lock(); // a recogniser's action or the delegate may let the view go
    // Read before the base class handles the end of the touch, which may finish the drag.
    const bool scrolled = isDragging();
    ScrollView::touchesEnded(touches, event);
    bool cancelled = false;
    // A copy is walked, since an action may add a recogniser. The loop goes on after one has
    // cancelled the touch, so the others see its end too.
    if (!touches.empty())
        for (const auto& r : std::vector<std::shared_ptr<TapGestureRecognizer>>(recognizers_))
            if (r->touchEnded(touches.front()->locationInView(nullptr), touches.front()->tapCount()) &&
                r->cancelsTouchesInView())
                cancelled = true;
    // Taken before unhighlight_ empties it. The tap counts only if the finger lifts over the same
    // item that was highlighted.
    const auto path = highlighted_;
    unhighlight_();
    if (scrolled || cancelled || !path || touches.empty())
        return;
    if (indexPathForItemAtPoint(touches.front()->locationInView(this)) != path)
        return;
    if (delegate_ && !delegate_->shouldSelectItemAtIndexPath(*this, *path))
        return;
    if (selected_ && *selected_ != *path) {
        // A copy, because deselectItemAtIndexPath takes a reference and resets selected_ before it
        // last uses the path.
        const IndexPath old = *selected_;
        deselectItemAtIndexPath(old, false);
        if (delegate_)
            delegate_->didDeselectItemAtIndexPath(*this, old);
    }
    selected_ = path;
    if (auto cell = cellForItemAtIndexPath(*path))
        cell->setSelected(true);
    if (delegate_)
        delegate_->didSelectItemAtIndexPath(*this, *path);
}

void CollectionView::touchesCancelled(const TouchSet& touches, const Event* event)
{
    // First, so that the scroll view's ending of the touch selects nothing.
    for (const auto& r : recognizers_)
        r->reset();
    // Leaves highlighted_ empty, which touchesEnded treats as nothing to select.
    unhighlight_();
    ScrollView::touchesCancelled(touches, event);
}

} // namespace ui
