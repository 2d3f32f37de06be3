/*
 * Shows the entries of a sample library as a sectioned table and ties the selected row to one
 * macro parameter. When the list appears, the parameter value becomes a step, the step a flat
 * entry index, and the index a section and row to select. A tap runs the chain the other way and
 * hands the new value to the processor's delegate. Centring the selected row is split over two
 * calls: viewWillAppear requests it through centreSelection_, and viewDidLayoutSubviews carries it
 * out once the table has a height.
 */
#include "ui/AUv3ParamListViewController.h"

#include <algorithm>
#include <cmath>

#include "plugin/CParameter.h"
#include "plugin/HostServices.h"
#include "plugin/SorvikAUv3.h"

AUv3ParamListViewController::AUv3ParamListViewController(ui::TableViewStyle style) : style_(style) {}

// The table was given this controller as a plain pointer and is itself shared, so it can outlive
// the controller. Clearing both links keeps it from calling a destroyed object.
AUv3ParamListViewController::~AUv3ParamListViewController() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

const std::shared_ptr<ui::TableView>& AUv3ParamListViewController::tableView() {
    loadViewIfNeeded();
    return tableView_;
}

void AUv3ParamListViewController::loadView() {
    tableView_ = std::make_shared<ui::TableView>(style_);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    setView(tableView_);
}

void AUv3ParamListViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const ui::Color background = retrieveBackgroundColor();
    view()->setBackgroundColor(background);
    tableView_->setBackgroundColor(background);
    tableView_->setSeparatorColor(separatorColor());
    tableView_->setSeparatorInset({});
}

void AUv3ParamListViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The library may have been replaced since the last showing, so the rows are rebuilt before
    // one of them is selected.
    tableView_->reloadData();
    if (!datasource_)
        return;
    const int count = datasource_->numberOfSamples();
    if (count <= 0)
        return;
    // The count and the 0 must match the arguments of RegulateFromInt in didSelectRowAtIndexPath,
    // or the row marked here would differ from the row last picked.
    const int step = CParameter::QuantizeToInt(getMacroParameter(), count, 0);
    const int index = datasource_->getIndexForSample(step);
    // A list that answers with an entry it does not hold gets no mark.
    if (index < 0 || index >= count)
        return;
    tableView_->selectRowAtIndexPath(sampleIndexPath(index), false, ui::TableViewScrollPosition::Middle);
    // A list shown in a popover gets its size only after it appears; centred against no
    // height, it would open scrolled half a row, cut at both edges.
    centreSelection_ = true;
}

void AUv3ParamListViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    const double height = tableView_ ? tableView_->bounds().height() : 0;
    if (height <= 0)
        return;
    // Layout can run many times at one size, so the rows are refitted only when the height differs
    // from the one last fitted.
    if (height != fittedHeight_) {
        // With an odd number of rows the centred row has whole rows above and below it.
        constexpr double kRowHeight = 44;
        fittedHeight_ = height;
        // At a height of 440 this gives 10, which is even: 9 rows would be 48.9 high and 11 rows
        // 40, and 40 is nearer to 44, so 11 wins. At 400 it gives 9, which stays. The smallest
        // even count is 2, so rows - 1 cannot be zero.
        int rows = std::max(1, int(std::lround(height / kRowHeight)));
        if (rows % 2 == 0)
            rows = std::abs(height / (rows - 1) - kRowHeight) < std::abs(height / (rows + 1) - kRowHeight)
                       ? rows - 1
                       : rows + 1;
        tableView_->setRowHeight(height / rows);
        // A new row height moves the selected row off centre, so an existing selection is centred
        // again even if no request was pending.
        centreSelection_ = centreSelection_ || tableView_->indexPathForSelectedRow();
    }
    if (!centreSelection_)
        return;
    // Cleared before scrolling, so that one request is served once and later layout passes leave
    // the user's own scrolling alone.
    centreSelection_ = false;
    if (const auto selected = tableView_->indexPathForSelectedRow())
        tableView_->scrollToRowAtIndexPath(*selected, ui::TableViewScrollPosition::Middle, false);
}

size_t AUv3ParamListViewController::numberOfSectionsInTableView(ui::TableView&) {
    if (!datasource_)
        return 0;
    const int sections = datasource_->numberOfSampleCategories();
    // Negative counts must be caught before the cast: -1 as size_t would be a huge number of
    // sections. The row count below is guarded in the same way.
    return sections > 0 ? size_t(sections) : 0;
}

size_t AUv3ParamListViewController::numberOfRowsInSection(ui::TableView&, size_t section) {
    if (!datasource_)
        return 0;
    const int rows = datasource_->numberOfSamples(int(section));
    return rows > 0 ? size_t(rows) : 0;
}

std::shared_ptr<ui::TableViewCell>
AUv3ParamListViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    std::shared_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // Only a new cell is decorated; a reused one still carries its colours and selection view.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
        decorateCell(*cell);
    }
    // Set on new and reused cells alike, since a reused cell still holds the name of the row it
    // showed before.
    cell->textLabel()->setText(datasource_ ? datasource_->getSampleName(sampleIndex(indexPath))
                                           : std::string());
    return cell;
}

void AUv3ParamListViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (!datasource_)
        return;
    const int count = datasource_->numberOfSamples();
    // The parameter stores the entry's number, not its position in the list; getIndexForSample
    // makes the opposite step when the list appears.
    const int number = datasource_->getSampleNumber(sampleIndex(indexPath));
    setMacroParameter(CParameter::RegulateFromInt(number, count, 0));
}

// Adds the rows of all earlier sections to the row. With sections of 3 and 5 entries, section 1
// row 2 gives 3 + 2 = 5. A negative section count adds nothing, in line with
// numberOfRowsInSection.
int AUv3ParamListViewController::sampleIndex(const ui::IndexPath& indexPath) const {
    int index = int(indexPath.row);
    if (!datasource_)
        return index;
    for (size_t s = 0; s < indexPath.section; ++s)
        index += std::max(0, datasource_->numberOfSamples(int(s)));
    return index;
}

// Undoes sampleIndex: with sections of 3 and 5 entries, index 5 is not below 3, becomes 2, and
// lands in section 1 row 2. Empty sections are passed over. An index beyond the last entry would
// end with a section equal to the section count, so the range is checked by the caller first.
ui::IndexPath AUv3ParamListViewController::sampleIndexPath(int index) const {
    const int sections = datasource_ ? datasource_->numberOfSampleCategories() : 0;
    if (sections <= 0 || index < 0)
        return ui::IndexPath::forRow(size_t(std::max(index, 0)), 0);
    int section = 0;
    for (; section < sections; ++section) {
        const int rows = std::max(0, datasource_->numberOfSamples(section));
        if (index < rows)
            break;
        index -= rows;
    }
    return ui::IndexPath::forRow(size_t(index), size_t(section));
}

// Gives null for an audio unit of another class as well as for one that is gone. getPlugin and
// getProcessor pass that null on, so callers test only the last result.
SorvikAUv3DSPKernel* AUv3ParamListViewController::getKernel() const {
    const std::shared_ptr<au::AudioUnit> unit = audioUnit_.lock();
    auto* sorvik = dynamic_cast<SorvikAUv3*>(unit.get());
    return sorvik ? sorvik->getKernel() : nullptr;
}

SorvikAUv3DSPKernel::Component* AUv3ParamListViewController::getPlugin() const {
    SorvikAUv3DSPKernel* kernel = getKernel();
    return kernel ? kernel->getPlugin().get() : nullptr;
}

SorvikAUv3DSPKernel::Processor* AUv3ParamListViewController::getProcessor() const {
    SorvikAUv3DSPKernel::Component* plugin = getPlugin();
    return plugin ? plugin->getProcessor() : nullptr;
}

float AUv3ParamListViewController::getMacroParameter() const {
    SorvikAUv3DSPKernel::Processor* processor = getProcessor();
    if (!processor || targetParameterIndex_ < 0)
        return 0.0f;
    const velmar::pelk::MacroParameterControl* control =
        processor->getController()->getControl(static_cast<unsigned long>(targetParameterIndex_));
    return control ? control->getParameter(true) : 0.0f;
}

// The change is sent to the processor's delegate instead of being written into the controller
// here. Without a delegate nothing is changed.
void AUv3ParamListViewController::setMacroParameter(float value) {
    SorvikAUv3DSPKernel::Processor* processor = getProcessor();
    if (!processor || !processor->getDelegate())
        return;
    velmar::pelk::ParameterChange change;
    change.index = targetParameterIndex_;
    change.value = value;
    change.idValue = 0;
    change.hostTime = velmar::ostin::host_now();
    // Parameters the controller excludes are still changed, but are reported to the delegate as
    // not automatable.
    const bool automatable =
        !processor->getController()->isExcludedParameter(uint64_t(targetParameterIndex_));
    processor->getDelegate()->macroParameterChange(processor, change, automatable);
}

void AUv3ParamListViewController::decorateCell(ui::TableViewCell& cell) const {
    const ui::Color background = retrieveBackgroundColor();
    cell.setBackgroundColor(background);
    cell.contentView()->setBackgroundColor(background);
    cell.setSeparatorInset({});
    auto selected = std::make_shared<ui::View>();
    selected->setBackgroundColor(selectedCellColor());
    selected->setOpaque(true);
    selected->setClipsToBounds(true);
    cell.setSelectedBackgroundView(selected);
    // The selected background is a dark blue, on which the label needs white text; unselected rows
    // are white.
    cell.textLabel()->setHighlightedTextColor(ui::Color::whiteColor());
}

ui::Color AUv3ParamListViewController::separatorColor() {
    return ui::Color::colorWithRed(116.0 / 255.0, 147.0 / 255.0, 200.0 / 255.0, 0.2);
}

ui::Color AUv3ParamListViewController::retrieveBackgroundColor() {
    return ui::Color::whiteColor();
}

ui::Color AUv3ParamListViewController::selectedCellColor() {
    return ui::Color::colorWithRed(46.0 / 255.0, 97.0 / 255.0, 162.0 / 255.0);
}
