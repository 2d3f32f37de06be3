/*
 * Lays out the rows of a data source as a vertical list, keeps cells only for rows in view, and
 * handles selection, delete buttons and batched row changes. Setters mark the layout stale or ask
 * for a layout pass; layoutSubviews then loads the row positions if needed and places the cells.
 * Cells leaving the view go to a pool, from which the data source can take them back. Selection
 * and the open delete button are held by index path, and configureCell_ puts them on whichever
 * cell shows that row. Row changes queue up until the outermost endUpdates checks and applies
 * them.
 */
#include "ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "graphics/Transaction.h"

namespace ui {

TableView::TableView(TableViewStyle style) : style_(style)
{
    setBackgroundColor(style_ == TableViewStyle::Grouped ? Color::colorWithWhite(0.95) : Color::whiteColor());
}

TableView::TableView(const cg::Rect& frame, TableViewStyle style) : TableView(style) { setFrame(frame); }

TableView::~TableView()
{
    // Cells may outlive the table; their delete buttons must not call back into it.
    for (auto& [path, cell] : visible_)
        cell->hideDeleteConfirmation_();
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    dataSource_ = dataSource;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    delegate_ = delegate;
    // The same object also serves as the scroll view's delegate, so it is passed on. It can set
    // row and header heights too, hence the fresh load.
    ScrollView::setDelegate(delegate);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height)
{
    rowHeight_ = std::max(0.0, height);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height)
{
    sectionHeaderHeight_ = std::max(0.0, height);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    separatorStyle_ = style;
    setNeedsLayout();
}

void TableView::setSeparatorColor(const Color& color)
{
    separatorColor_ = color;
    setNeedsLayout();
}

void TableView::setSeparatorInset(const cg::EdgeInsets& inset)
{
    separatorInset_ = inset;
    setNeedsLayout();
}

// Data ---------------------------------------------------------------------------------

void TableView::ensureLoaded_()
{
    if (!loaded_)
        loadSections_();
}

void TableView::loadSections_()
{
    // Walks the sections from top to bottom with y as the running edge. With a header of 30 and
    // two rows of 44, the row tops are 30 and 74 and the next section starts at 118. Heights are
    // never negative, so a section's tops stay sorted for the binary searches.
    sections_.clear();
    indexTitles_.clear();
    // Set before the data source is asked, so a callback that reaches ensureLoaded_ does not start
    // a second load inside this one.
    loaded_ = true;
    double y = 0.0;
    const size_t count = dataSource_ ? dataSource_->numberOfSectionsInTableView(*this) : 0;
    for (size_t s = 0; s < count; ++s) {
        Section section;
        section.top = y;
        if (auto title = dataSource_->titleForHeaderInSection(*this, s)) {
            section.title = *title;
            section.headerHeight = sectionHeaderHeight_;
            // The delegate is asked only for sections with a title. No answer, or one that is
            // infinite or not a number, leaves the table's own height, and a negative one counts
            // as zero.
            if (delegate_)
                if (auto asked = delegate_->heightForHeaderInSection(*this, s))
                    section.headerHeight = std::isfinite(*asked) ? std::max(0.0, *asked) : sectionHeaderHeight_;
        } else if (style_ == TableViewStyle::Grouped) {
            section.headerHeight = 18.0;
        }
        y += section.headerHeight;
        const size_t rows = dataSource_->numberOfRowsInSection(*this, s);
        section.rowTops.reserve(rows);
        section.rowHeights.reserve(rows);
        for (size_t r = 0; r < rows; ++r) {
            double h = rowHeight_;
            if (delegate_)
                if (auto asked = delegate_->heightForRowAtIndexPath(*this, {s, r}))
                    h = std::isfinite(*asked) ? std::max(0.0, *asked) : rowHeight_;
            section.rowTops.push_back(y);
            section.rowHeights.push_back(h);
            y += h;
        }
        sections_.push_back(std::move(section));
    }
    if (dataSource_)
        indexTitles_ = dataSource_->sectionIndexTitlesForTableView(*this);
    setContentSize({bounds().width(), y});
    setNeedsDisplay();
}

void TableView::reloadData()
{
    // The open delete button is found through visible_, so it is closed before the cells are
    // recycled. Queued row changes are dropped because the full load replaces them, and new cells
    // come with the next layout.
    hideDeleteConfirmation();
    recycleAllCells_();
    selected_.reset();
    pending_.clear();
    loadSections_();
    // Keep the offset inside the new content.
    setContentOffset(clampedOffset_(contentOffset()));
    setNeedsLayout();
}

size_t TableView::numberOfRowsInSection(size_t section) const
{
    return section < sections_.size() ? sections_[section].rowTops.size() : 0;
}

bool TableView::isValid(const IndexPath& path) const
{
    return path.section < sections_.size() && path.row < sections_[path.section].rowTops.size();
}

cg::Rect TableView::rectForRowAtIndexPath(const IndexPath& path) const
{
    if (!isValid(path))
        return {};
    const Section& s = sections_[path.section];
    return {0, s.rowTops[path.row], bounds().width(), s.rowHeights[path.row]};
}

cg::Rect TableView::rectForHeaderInSection(size_t section) const
{
    if (section >= sections_.size())
        return {};
    return {0, sections_[section].top, bounds().width(), sections_[section].headerHeight};
}

void TableView::scrollToSection_(size_t section)
{
    if (section >= sections_.size())
        return;
    cg::Point offset = contentOffset();
    offset.y = sections_[section].top;
    setContentOffset(clampedOffset_(offset));
    setNeedsLayout();
}

cg::Rect TableView::rectForSectionIndex() const
{
    if (indexTitles_.empty())
        return {};
    const cg::Rect b = bounds();
    return {b.maxX() - kSectionIndexWidth, b.minY(), kSectionIndexWidth, b.height()};
}

// The titles share the strip's height evenly from its middle, at most 14 points each.
std::optional<size_t> TableView::sectionForSectionIndexAtPoint(cg::Point point) const
{
    const cg::Rect strip = rectForSectionIndex();
    if (indexTitles_.empty() || !strip.contains(point))
        return std::nullopt;
    // A strip 400 high starting at 0 with 26 titles gives 14 points each and a top of 200 - 182 =
    // 18, so a touch at y 60 falls on title (60 - 18) / 14 = 3.
    const double step = std::min(14.0, strip.height() / double(indexTitles_.size()));
    const double top = strip.midY() - step * double(indexTitles_.size()) / 2;
    // Checked before the cast, because turning a negative or unbounded quotient into size_t is
    // undefined.
    if (point.y < top || step <= 0)
        return std::nullopt;
    const size_t at = size_t((point.y - top) / step);
    if (at >= indexTitles_.size())
        return std::nullopt;
    // A title stands for the section with the same number, and titles beyond the last section lead
    // to that last one. Without sections the answer is 0, which scrollToSection_ ignores.
    return std::min(at, sections_.empty() ? size_t(0) : sections_.size() - 1);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(cg::Point point) const
{
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        if (section.rowTops.empty())
            continue;
        // The search finds the first row that starts below the point, so the row before it is the
        // candidate. With tops 0, 44 and 88, y 50 stops at 88 and gives row 1. A point in a header
        // or past the section's last row fails one of the two checks, and the next section is
        // tried.
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
        if (it == section.rowTops.begin())
            continue;
        const size_t r = static_cast<size_t>(it - section.rowTops.begin()) - 1;
        if (point.y < section.rowTops[r] + section.rowHeights[r])
            return IndexPath{s, r};
    }
    return std::nullopt;
}

// Cells ----------------------------------------------------------------------------------

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty())
        return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    return cell;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) const
{
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    for (const auto& [path, c] : visible_)
        if (c.get() == &cell)
            return path;
    return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visible_)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_)
        paths.push_back(path);
    return paths;
}

void TableView::recycle_(const std::shared_ptr<TableViewCell>& cell)
{
    // Taken out of the table before it is pooled, since updateVisibleCells_ refuses a cell whose
    // superview is still the table. A cell without an identifier is not pooled, and the table lets
    // go of it.
    cell->removeFromSuperview();
    cell->prepareForReuse();
    if (!cell->reuseIdentifier().empty())
        reusePool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::recycleAllCells_()
{
    auto cells = std::move(visible_);
    visible_.clear();
    for (auto& [path, cell] : cells)
        recycle_(cell);
}

TableViewCellEditingStyle TableView::editingStyleFor_(const IndexPath& path)
{
    if (!dataSource_ || !dataSource_->canEditRowAtIndexPath(*this, path))
        return TableViewCellEditingStyle::None;
    return delegate_ ? delegate_->editingStyleForRowAtIndexPath(*this, path) : TableViewCellEditingStyle::Delete;
}

// Brings a cell in line with the table's state for its row. It runs repeatedly on the same cell,
// so selection and the delete button are touched only when they differ.
void TableView::configureCell_(TableViewCell& cell, const IndexPath& path)
{
    // Rows leave the section index its strip.
    cg::Rect frame = rectForRowAtIndexPath(path);
    if (!indexTitles_.empty())
        frame.size.width = std::max(0.0, frame.size.width - kSectionIndexWidth);
    cell.setFrame(frame);
    cell.setSeparator_(separatorStyle_ == TableViewCellSeparatorStyle::SingleLine, separatorColor_);
    const bool selected = selected_ == path;
    if (cell.isSelected() != selected)
        cell.setSelected(selected, false);
    cell.setEditingStyle_(editing_ ? editingStyleFor_(path) : TableViewCellEditingStyle::None);
    cell.setEditing(editing_, false);
    // The confirmation belongs to the path and not to the cell, so a row scrolled away and back
    // shows its button again, and a cell reused for another row loses it.
    const bool confirming = deleteConfirmation_ == path;
    if (confirming && !cell.showsDeleteConfirmation()) {
        const std::string title = delegate_ ? delegate_->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path)
                                            : std::string("Delete");
        cell.showDeleteConfirmation_(title, [this] { commitDeleteConfirmation(); });
    } else if (!confirming && cell.showsDeleteConfirmation()) {
        cell.hideDeleteConfirmation_();
    }
}

void TableView::updateVisibleCells_()
{
    const cg::Rect b = bounds();
    std::set<IndexPath> wanted;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        // Starts at the last row whose top is at or above the visible edge, since earlier rows end
        // by then. With 44 point rows from 0 and an edge at 100, the search stops at 132 and steps
        // back to the row at 88, which is still partly in view.
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), b.minY());
        size_t r = it == section.rowTops.begin() ? 0 : static_cast<size_t>(it - section.rowTops.begin()) - 1;
        for (; r < section.rowTops.size() && section.rowTops[r] < b.maxY(); ++r)
            if (section.rowHeights[r] > 0 && section.rowTops[r] + section.rowHeights[r] > b.minY())
                wanted.insert({s, r});
    }
    // Cells leaving the view go to the pool first, so the data source can take them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        it = visible_.erase(it);
        recycle_(cell);
    }
    for (const IndexPath& path : wanted) {
        if (visible_.count(path))
            continue;
        std::shared_ptr<TableViewCell> cell = dataSource_ ? dataSource_->cellForRowAtIndexPath(*this, path) : nullptr;
        // A missing cell, or one still in the table for another row, is replaced by a blank one,
        // so that two paths in visible_ don't share a cell.
        if (!cell || cell->superview() == this)
            cell = std::make_shared<TableViewCell>();
        cell->setSeparatorInset(separatorInset_);
        visible_[path] = cell;
        addSubview(cell);
        configureCell_(*cell, path);
        if (delegate_)
            delegate_->willDisplayCell(*this, *cell, path);
    }
    // Cells that stayed need this when widths, heights, selection or editing changed. It also runs
    // after willDisplayCell, so the table's frame, separator and selection win over what the
    // delegate set there.
    for (auto& [path, cell] : visible_)
        configureCell_(*cell, path);
}

void TableView::layoutSubviews()
{
    ensureLoaded_();
    if (contentSize().width != bounds().width())
        setContentSize({bounds().width(), contentSize().height});
    updateVisibleCells_();
}

// Selection and scrolling ------------------------------------------------------------------

void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position)
{
    // Selection from code reports nothing to the delegate, unlike userSelect_. An empty path
    // clears the selection, while one outside the table leaves it as it was.
    ensureLoaded_();
    if (path && !isValid(*path))
        return;
    if (selected_ && selected_ != path)
        if (auto cell = cellForRowAtIndexPath(*selected_))
            cell->setSelected(false, animated);
    selected_ = path;
    if (!path)
        return;
    if (auto cell = cellForRowAtIndexPath(*path))
        cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated)
{
    if (selected_ != path)
        return;
    selected_.reset();
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated)
{
    ensureLoaded_();
    if (!isValid(path))
        return;
    // The insets narrow the area that counts as visible. For a row from 440 to 484, a height of
    // 400, a top inset of 20 and no bottom inset, Top gives 420, Middle 462 - 190 - 20 = 252 and
    // Bottom 84.
    const cg::Rect row = rectForRowAtIndexPath(path);
    const cg::Rect b = bounds();
    const cg::EdgeInsets inset = contentInset();
    cg::Point offset = contentOffset();
    switch (position) {
    case TableViewScrollPosition::Top: offset.y = row.minY() - inset.top; break;
    case TableViewScrollPosition::Middle: offset.y = row.midY() - (b.height() - inset.top - inset.bottom) / 2 - inset.top; break;
    case TableViewScrollPosition::Bottom: offset.y = row.maxY() - b.height() + inset.bottom; break;
    case TableViewScrollPosition::None:
        // The least movement that shows the whole row below the inset.
        if (row.minY() < b.minY() + inset.top)
            offset.y = row.minY() - inset.top;
        else if (row.maxY() > b.maxY() - inset.bottom)
            offset.y = row.maxY() - b.height() + inset.bottom;
        break;
    }
    setContentOffset(clampedOffset_(offset), animated);
}

void TableView::userSelect_(const IndexPath& path)
{
    if (selected_ && *selected_ != path) {
        const IndexPath old = *selected_;
        deselectRowAtIndexPath(old, false);
        if (delegate_)
            delegate_->didDeselectRowAtIndexPath(*this, old);
    }
    // A tap on the selected row comes straight here, so didSelectRowAtIndexPath is reported again
    // without a deselection.
    selected_ = path;
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setSelected(true, false);
    if (delegate_)
        delegate_->didSelectRowAtIndexPath(*this, path);
}

// Editing ----------------------------------------------------------------------------------

void TableView::setEditing(bool editing, bool)
{
    if (editing_ == editing)
        return;
    editing_ = editing;
    hideDeleteConfirmation();
    for (auto& [path, cell] : visible_)
        configureCell_(*cell, path);
    setNeedsLayout();
}

// Opens the delete button for a row whose editing style is Delete and closes one open elsewhere,
// so at most one row has it. True can also mean a row out of view, whose button appears with its
// cell. The result tells touchesMoved whether the swipe was taken.
bool TableView::showDeleteConfirmationForRowAtIndexPath(const IndexPath& path)
{
    ensureLoaded_();
    if (!isValid(path) || editingStyleFor_(path) != TableViewCellEditingStyle::Delete)
        return false;
    if (deleteConfirmation_ && *deleteConfirmation_ != path)
        hideDeleteConfirmation();
    deleteConfirmation_ = path;
    if (auto cell = cellForRowAtIndexPath(path))
        configureCell_(*cell, path);
    return true;
}

void TableView::commitDeleteConfirmation()
{
    if (!deleteConfirmation_)
        return;
    // The path is saved and the button closed before the data source is called, because it may
    // change the rows there. The table removes no row itself; that takes a later deletion or
    // reload.
    const IndexPath path = *deleteConfirmation_;
    hideDeleteConfirmation();
    if (dataSource_ && isValid(path))
        dataSource_->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, path);
}

void TableView::hideDeleteConfirmation()
{
    if (!deleteConfirmation_)
        return;
    const IndexPath path = *deleteConfirmation_;
    deleteConfirmation_.reset();
    if (auto cell = cellForRowAtIndexPath(path))
        cell->hideDeleteConfirmation_();
}

// Row updates -------------------------------------------------------------------------------

void TableView::beginUpdates()
{
    // Calls nest, and only the outermost one loads. applyUpdates_ compares old row counts with new
    // ones, so the sections must be in place before changes are queued.
    if (updateDepth_++ == 0)
        ensureLoaded_();
}

void TableView::endUpdates()
{
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0)
        applyUpdates_();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    // The inner pair makes a lone call an update of its own, while within an open update it just
    // adds to the queue. Deletions and reloads work the same way.
    beginUpdates();
    for (const auto& p : paths)
        pending_.push_back({RowChange::Insert, p, animation});
    endUpdates();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    beginUpdates();
    for (const auto& p : paths)
        pending_.push_back({RowChange::Delete, p, animation});
    endUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    beginUpdates();
    for (const auto& p : paths)
        pending_.push_back({RowChange::Reload, p, animation});
    endUpdates();
}

void TableView::applyUpdates_()
{
    const auto changes = std::move(pending_);
    pending_.clear();
    std::vector<size_t> before;
    for (size_t s = 0; s < sections_.size(); ++s)
        before.push_back(numberOfRowsInSection(s));
    hideDeleteConfirmation();
    loadSections_();

    // Deletions and reloads name rows as they were, insertions rows as they are now.
    std::vector<std::set<size_t>> deleted(before.size()), reloaded(before.size()), inserted(sections_.size());
    bool consistent = sections_.size() == before.size();
    for (const auto& c : changes) {
        if (!consistent)
            break;
        if (c.change == RowChange::Insert) {
            // An insertion must name a row that exists after the update, and naming it twice
            // fails. A row deleted twice counts once, since the set drops the repeat.
            consistent = isValid(c.path) && inserted[c.path.section].insert(c.path.row).second;
        } else {
            consistent = c.path.section < before.size() && c.path.row < before[c.path.section];
            if (consistent)
                (c.change == RowChange::Delete ? deleted : reloaded)[c.path.section].insert(c.path.row);
        }
    }
    // Five rows with two deleted and one inserted must now be four. The subtraction can't go below
    // zero, as each deleted row was checked against the old count.
    for (size_t s = 0; consistent && s < before.size(); ++s)
        consistent = before[s] - deleted[s].size() + inserted[s].size() == numberOfRowsInSection(s);

    if (!consistent) {
        // The data source does not match the changes: show what it holds now.
        std::fprintf(stderr, "TableView: the rows after an update do not match the rows inserted and deleted; "
                             "reloading the table\n");
        selected_.reset();
    } else if (selected_) {
        const size_t s = selected_->section;
        size_t row = selected_->row;
        if (deleted[s].count(row) || reloaded[s].count(row)) {
            selected_.reset();
        } else {
            // Old row 5 with rows 1 and 3 deleted moves to 3. Insertions at 0 and 3 are then taken
            // in rising order, each pushing it down by one: 3 to 4, then 4 to 5. The order matters
            // because insertion paths already count the rows inserted above them.
            row -= static_cast<size_t>(std::distance(deleted[s].begin(), deleted[s].lower_bound(row)));
            for (size_t ins : inserted[s])
                if (ins <= row)
                    ++row;
            selected_ = IndexPath{s, row};
        }
    }
    // Cells are keyed by path and the paths may have shifted, so none is kept; the next layout
    // asks for them anew.
    recycleAllCells_();
    setContentOffset(clampedOffset_(contentOffset()));
    setNeedsLayout();
    if (!consistent)
        return;
    bool animates = false;
    for (const auto& c : changes) {
        rowAnimations_.push_back({c.change, c.path, c.animation});
        animates = animates || c.animation != TableViewRowAnimation::None;
    }
    // A transaction around the update completes once the rows would have finished moving.
    if (animates && View::areAnimationsEnabled())
        ca::Transaction::noteAnimation_(kRowAnimationDuration);
}

// Drawing and touches -------------------------------------------------------------------------

void TableView::drawRect(cg::Context& context, const cg::Rect&)
{
    const double width = bounds().width();
    for (const Section& section : sections_) {
        if (section.headerHeight <= 0 || section.title.empty())
            continue;
        const cg::Rect r{0, section.top, width, section.headerHeight};
        if (style_ == TableViewStyle::Plain) {
            context.setFillColor(Color::colorWithWhite(0.96));
            context.fillRect(r);
        }
        cg::TextAttributes a = Font::boldSystemFontOfSize(13).textAttributes();
        a.color = Color::colorWithWhite(style_ == TableViewStyle::Plain ? 0.3 : 0.45);
        a.maximumLines = 1;
        a.wraps = false;
        const cg::Size used = cg::Context::measureText(section.title, a, width - 32);
        context.drawText(section.title, {16, r.midY() - used.height / 2, std::max(0.0, width - 32), used.height}, a);
    }
    const cg::Rect strip = rectForSectionIndex();
    if (indexTitles_.empty() || strip.isEmpty())
        return;
    cg::TextAttributes a = Font::boldSystemFontOfSize(10).textAttributes();
    a.color = Color::systemBlueColor();
    a.alignment = TextAlignment::Center;
    a.maximumLines = 1;
    a.wraps = false;
    // The step and the top must match those in sectionForSectionIndexAtPoint, or a touch would
    // pick another title than the one under it.
    const double step = std::min(14.0, strip.height() / double(indexTitles_.size()));
    double y = strip.midY() - step * double(indexTitles_.size()) / 2;
    for (const std::string& title : indexTitles_) {
        context.drawText(title, {strip.minX(), y, strip.width(), step}, a);
        y += step;
    }
}

void TableView::touchesBegan(const TouchSet& touches, const Event* event)
{
    ScrollView::touchesBegan(touches, event);
    swiped_ = false;
    // The row is fixed where the touch starts, in content coordinates, so later movement doesn't
    // change which row is swiped or tapped.
    touchRow_.reset();
    if (!touches.empty())
        touchRow_ = indexPathForRowAtPoint(touches.front()->locationInView(this));
}

void TableView::touchesMoved(const TouchSet& touches, const Event* event)
{
    if (swiped_ || touches.empty())
        return;
    if (!isDragging() && touchRow_ && !editing_) {
        const cg::Point p = touches.front()->locationInView(nullptr);
        const double dx = p.x - touchStart_.x, dy = p.y - touchStart_.y;
        // A leftward swipe over a row reveals its delete button instead of scrolling.
        if (dx <= -kDragThreshold && std::fabs(dx) > std::fabs(dy)) {
            // If the row can't be deleted, false lets the movement go on to the scroll view as an
            // ordinary drag.
            swiped_ = showDeleteConfirmationForRowAtIndexPath(*touchRow_);
            if (swiped_)
                return;
        }
    }
    ScrollView::touchesMoved(touches, event);
}

void TableView::touchesEnded(const TouchSet& touches, const Event* event)
{
    const bool dragged = isDragging();
    ScrollView::touchesEnded(touches, event);
    const auto row = touchRow_;
    touchRow_.reset();
    if (swiped_ || dragged)
        return;
    // The checks run by priority: the section index, then an open delete button, then the editing
    // indent, then selection. One that takes the tap returns, so a tap has at most one of these
    // effects.
    if (!touches.empty())
        if (const auto section = sectionForSectionIndexAtPoint(touches.front()->locationInView(this))) {
            scrollToSection_(*section);
            return;
        }
    if (deleteConfirmation_) {
        // A tap anywhere else closes the open delete button.
        hideDeleteConfirmation();
        return;
    }
    // The rows may have been reloaded while the finger was down, so the remembered path is checked
    // again.
    if (!row || !isValid(*row))
        return;
    if (editing_) {
        const cg::Point p = touches.empty() ? cg::Point{} : touches.front()->locationInView(this);
        // In editing mode a tap in the left indent asks for the delete button and never selects,
        // even when the row's style does not allow deletion.
        if (p.x < TableViewCell::kEditingIndent) {
            showDeleteConfirmationForRowAtIndexPath(*row);
            return;
        }
        if (!allowsSelectionDuringEditing_)
            return;
    }
    if (allowsSelection_)
        userSelect_(*row);
}

void TableView::touchesCancelled(const TouchSet& touches, const Event* event)
{
    ScrollView::touchesCancelled(touches, event);
    touchRow_.reset();
    swiped_ = false;
}

} // namespace ui
