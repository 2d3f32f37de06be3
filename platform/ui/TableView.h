// A scrolling list of rows in sections, asked of a data source and reported to a
// delegate. Only the rows in view have cells; cells leaving the view wait under their
// reuse identifier for the data source to dequeue them again. Row insertions,
// deletions and reloads apply their end state at once and are recorded with their
// row animation, so a test can see what would have animated.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

namespace ui {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual size_t numberOfSectionsInTableView(TableView&) { return 1; }
    virtual size_t numberOfRowsInSection(TableView&, size_t /*section*/) { return 0; }
    // Null makes the table show an empty default cell.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) { return nullptr; }
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, size_t) { return std::nullopt; }
    // The short titles of the index along the right edge, one per section; none by default.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Nothing: the table's row height.
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
    // A titled section's header height; the table's sectionHeaderHeight when not given.
    virtual std::optional<double> heightForHeaderInSection(TableView&, size_t) { return std::nullopt; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&)
    {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&)
    {
        return "Delete";
    }
};

class TableView : public ScrollView {
public:
    enum class RowChange { Insert, Delete, Reload };
    struct RowAnimationRecord {
        RowChange change = RowChange::Insert;
        IndexPath indexPath;
        TableViewRowAnimation animation = TableViewRowAnimation::Automatic;
        bool operator==(const RowAnimationRecord&) const = default;
    };

    explicit TableView(TableViewStyle style = TableViewStyle::Plain);
    TableView(const cg::Rect& frame, TableViewStyle style);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    // Neither is owned: their owner outlives the table or clears them.
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    cg::EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const cg::EdgeInsets& inset);

    // Data.
    void reloadData();
    size_t numberOfSections() const { return sections_.size(); }
    size_t numberOfRowsInSection(size_t section) const;
    bool isValid(const IndexPath& path) const;
    cg::Rect rectForRowAtIndexPath(const IndexPath& path) const;
    cg::Rect rectForHeaderInSection(size_t section) const;
    // The index titles the data source gave at the last load, and the section index
    // `title` of them leads to (taps on the index scroll there).
    const std::vector<std::string>& sectionIndexTitles() const { return indexTitles_; }
    cg::Rect rectForSectionIndex() const;
    std::optional<size_t> sectionForSectionIndexAtPoint(cg::Point point) const;
    static constexpr double kSectionIndexWidth = 16.0;
    std::optional<IndexPath> indexPathForRowAtPoint(cg::Point point) const;

    // Cells.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The cell of a row in view, or null.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& path) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;

    // Selection. The programmatic calls do not tell the delegate; a tap does.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& path, bool animated);
    void scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated);

    // Editing.
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);
    // What a leftward swipe over a row does: shows its delete button when the data
    // source lets the row be edited and the delegate gives it the delete style.
    bool showDeleteConfirmationForRowAtIndexPath(const IndexPath& path);
    std::optional<IndexPath> indexPathForDeleteConfirmation() const { return deleteConfirmation_; }
    // What the delete button does: hands the row to the data source's commitEditingStyle.
    void commitDeleteConfirmation();
    void hideDeleteConfirmation();

    // Row updates: between beginUpdates and endUpdates, deletions and reloads name rows
    // as they were before, insertions rows as they are after; outside, each call is an
    // update of its own. The data source must already answer the new counts.
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    const std::vector<RowAnimationRecord>& rowAnimations() const { return rowAnimations_; }
    void clearRowAnimations() { rowAnimations_.clear(); }

    // How long an animated row change is taken to last, for transaction completions.
    static constexpr double kRowAnimationDuration = 0.3;

    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

private:
    struct Section {
        double top = 0.0;
        double headerHeight = 0.0;
        std::string title;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
    };
    struct PendingChange {
        RowChange change;
        IndexPath path;
        TableViewRowAnimation animation;
    };

    void ensureLoaded_();
    void loadSections_();
    void recycleAllCells_();
    void recycle_(const std::shared_ptr<TableViewCell>& cell);
    void updateVisibleCells_();
    void configureCell_(TableViewCell& cell, const IndexPath& path);
    TableViewCellEditingStyle editingStyleFor_(const IndexPath& path);
    void applyUpdates_();
    void userSelect_(const IndexPath& path);
    void scrollToSection_(size_t section);

    TableViewStyle style_ = TableViewStyle::Plain;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    double rowHeight_ = 44.0;
    double sectionHeaderHeight_ = 28.0;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::colorWithWhite(0.78);
    cg::EdgeInsets separatorInset_{0, 16, 0, 0};

    bool loaded_ = false;
    std::vector<Section> sections_;
    std::vector<std::string> indexTitles_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;

    bool allowsSelection_ = true;
    bool allowsSelectionDuringEditing_ = false;
    std::optional<IndexPath> selected_;
    bool editing_ = false;
    std::optional<IndexPath> deleteConfirmation_;

    int updateDepth_ = 0;
    std::vector<PendingChange> pending_;
    std::vector<RowAnimationRecord> rowAnimations_;

    // The touch in progress: the row under it, and whether it became a swipe.
    std::optional<IndexPath> touchRow_;
    bool swiped_ = false;
};

} // namespace ui
