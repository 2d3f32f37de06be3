/*
 * Fills a sectioned sample table and keeps its lit buttons in step with macro parameter values. A
 * pushed row button turns the sample's position into a sample number, then into a parameter value
 * handed to the processor's delegate; reading runs the other way, from value to number to a
 * position compared with the row's. The push handler redraws nothing itself: visible rows are read
 * again when the parameter notification arrives. The engine is looked up afresh for each access
 * through a weak audio unit, so a missing link reads as 0 or drops the write.
 */
#include "ui/AUv3MixBrowserTableViewController.h"

#include <algorithm>

#include "plugin/CParameter.h"
#include "plugin/HostServices.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"

// The observer's callback and the table hold this controller by raw pointer, and browser() hands
// out shared ownership of the table, so both ties are cut here in case the table lives on.
AUv3MixBrowserTableViewController::~AUv3MixBrowserTableViewController() {
    if (observer_)
        fnd::NotificationCenter::defaultCenter().removeObserver(*observer_);
    if (browser_) {
        browser_->setDataSource(nullptr);
        browser_->setDelegate(nullptr);
    }
}

void AUv3MixBrowserTableViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const ui::Color background = retrieveBackgroundColor();
    view()->setBackgroundColor(background);

    // The 1 by 1 frames here are placeholders; layoutBrowser() sets the real ones.
    browser_ = std::make_shared<ui::TableView>(cg::Rect{0, 0, 1, 1}, ui::TableViewStyle::Plain);
    browser_->setDelegate(this);
    browser_->setDataSource(this);
    browser_->setBackgroundColor(background);
    browser_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(browser_);

    // Added after the table, so it lies above the rows scrolled under it.
    auto header = std::make_shared<AUv3MixTableHeaderView>(cg::Rect{0, 0, 1, 1});
    // The header keeps its delegate weakly, so the controller must itself be owned by a shared_ptr
    // by now. Otherwise the lock gives null and the header gets neither titles nor a receiver for
    // taps.
    const std::shared_ptr<ui::ViewController> self = weak_from_this().lock();
    header->setDelegate(std::dynamic_pointer_cast<AUv3MixTableHeaderDelegate>(self));
    header->setTargetColumn(targetColumn_);
    // Must follow the delegate and the target column: this call fetches the titles and paints the
    // target's button.
    header->setNumberOfColumns(long(targetIndexes_.size()));
    view()->addSubview(header);
    headerView_ = header;
}

void AUv3MixBrowserTableViewController::viewWillAppear(bool animated) {
    // Layout comes first so that the closing scroll centres its row in the final frame. The state
    // is read once by hand because changes made while the view was hidden were not observed.
    ViewController::viewWillAppear(animated);
    layoutBrowser();
    updateCurrentState();
    // Guards against a second registration when the view appears twice without disappearing in
    // between.
    if (!observer_) {
        observer_ = fnd::NotificationCenter::defaultCenter().addObserver(
            SVEventMacroParameterUpdated, nullptr,
            [this](const fnd::Notification& notification) { parametersUpdated(notification); }, this);
    }
    scrollToTargetOscAnimated(false);
}

void AUv3MixBrowserTableViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (observer_) {
        fnd::NotificationCenter::defaultCenter().removeObserver(*observer_);
        // Emptying the id lets the next viewWillAppear() register again and keeps the destructor
        // from removing it twice.
        observer_.reset();
    }
}

void AUv3MixBrowserTableViewController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    layoutBrowser();
}

void AUv3MixBrowserTableViewController::layoutBrowser() {
    if (!browser_)
        return;
    const cg::Rect r = view()->bounds();
    browser_->setRowHeight(kRowHeight);
    browser_->setFrame(r);
    // The table fills the whole view beneath the header, so the inset keeps the first row from
    // starting hidden under it.
    browser_->setContentInset({kHeaderHeight, 0, 0, 0});
    if (const auto header = headerView_.lock()) {
        header->setFrame({r.minX(), r.minY(), r.width(), kHeaderHeight});
        header->setTitleSectionWidth(titleSectionWidth());
    }
}

size_t AUv3MixBrowserTableViewController::numberOfSectionsInTableView(ui::TableView&) {
    if (!datasource_)
        return 0;
    // Clamped before the cast, since a negative count would become a huge size_t.
    return size_t(std::max(0, datasource_->numberOfSampleCategories()));
}

size_t AUv3MixBrowserTableViewController::numberOfRowsInSection(ui::TableView&, size_t section) {
    if (!datasource_)
        return 0;
    return size_t(std::max(0, datasource_->numberOfSamples(int(section))));
}

std::shared_ptr<ui::TableViewCell>
AUv3MixBrowserTableViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                         const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MixTableCellView>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        // The column count, name width and delegate are set only when a cell is made; a reused
        // cell keeps them.
        cell = std::make_shared<MixTableCellView>(ui::TableViewCellStyle::Default, kCellIdentifier,
                                                  long(targetIndexes_.size()));
        if (const auto header = headerView_.lock())
            cell->setTitleSectionWidth(header->titleSectionWidth());
        const std::shared_ptr<ui::ViewController> self = weak_from_this().lock();
        cell->setDelegate(std::dynamic_pointer_cast<MixTableCellViewDelegate>(self));
    }
    // Needed for reused cells too, which still show the row they served before.
    updateCellState(*cell, sampleIndex(indexPath));
    return cell;
}

void AUv3MixBrowserTableViewController::updateCellState(MixTableCellView& cell, long sample) {
    cell.setPatternNumber(sample);
    cell.setPatternName(datasource_ ? datasource_->getSampleName(int(sample)) : std::string());
    cell.setTargetColumn(targetColumn_);
    for (size_t column = 0; column < targetIndexes_.size(); ++column) {
        // An absent selection leaves the button unlit, whereas a fallback of 0 would light the
        // first sample.
        const std::optional<long> selected =
            datasource_ ? selectedSampleIndex(targetIndexes_[column]) : std::nullopt;
        cell.setPartButtonState(selected && *selected == sample ? 1 : 0, long(column));
    }
}

void AUv3MixBrowserTableViewController::updateCurrentState() {
    if (!browser_)
        return;
    for (const ui::IndexPath& path : browser_->indexPathsForVisibleRows())
        if (auto cell = std::dynamic_pointer_cast<MixTableCellView>(browser_->cellForRowAtIndexPath(path)))
            updateCellState(*cell, sampleIndex(path));
}

// The notification's content is ignored: all visible rows are refreshed, whichever parameter
// changed.
void AUv3MixBrowserTableViewController::parametersUpdated(const fnd::Notification&) {
    updateCurrentState();
}

void AUv3MixBrowserTableViewController::updateTarget(long column, bool animated) {
    targetColumn_ = column;
    if (const auto header = headerView_.lock()) {
        header->setTargetColumn(column);
        header->updateButtons();
    }
    scrollToTargetOscAnimated(animated);
}

void AUv3MixBrowserTableViewController::scrollToTargetOscAnimated(bool animated) {
    // The negative test must come before the cast to size_t, which would turn -1 into a very large
    // index.
    if (!datasource_ || !browser_ || targetColumn_ < 0 || size_t(targetColumn_) >= targetIndexes_.size())
        return;
    const std::optional<long> sample = selectedSampleIndex(targetIndexes_[size_t(targetColumn_)]);
    if (!sample)
        return;
    // Selection shows nothing (rows have no selection style); it serves the scrolling.
    browser_->selectRowAtIndexPath(sampleIndexPath(*sample), animated, ui::TableViewScrollPosition::Middle);
}

ui::Color AUv3MixBrowserTableViewController::retrieveBackgroundColor() {
    return ui::Color::whiteColor();
}

void AUv3MixBrowserTableViewController::mixTableCellPartButtonPushed(long column, long pattern) {
    if (!datasource_ || column < 0 || size_t(column) >= targetIndexes_.size())
        return;
    const int count = datasource_->numberOfSamples();
    // The value is built from the sample's number, not its position in the list, with the same
    // count and 0 that selectedSampleIndex() reads it back with.
    const float value = CParameter::RegulateFromInt(datasource_->getSampleNumber(int(pattern)), count, 0);
    setMacroParameter(targetIndexes_[size_t(column)], value);
}

void AUv3MixBrowserTableViewController::mixTableHeaderColumnPushed(AUv3MixTableHeaderView&, long column) {
    updateTarget(column, true);
}

// Adds the rows of all earlier sections: with sections of 3 and 5 rows, section 1 row 2 is sample
// 5. Without a datasource the row itself is the index.
long AUv3MixBrowserTableViewController::sampleIndex(const ui::IndexPath& indexPath) const {
    long index = long(indexPath.row);
    if (!datasource_)
        return index;
    for (size_t s = 0; s < indexPath.section; ++s)
        index += std::max(0, datasource_->numberOfSamples(int(s)));
    return index;
}

// The inverse of sampleIndex(). With sections of 3 and 5 rows, sample 5 is not below 3, so 3 is
// taken off and the remaining 2 falls in section 1 as row 2. Empty sections are stepped over, and
// a negative sample gives the first row.
ui::IndexPath AUv3MixBrowserTableViewController::sampleIndexPath(long sample) const {
    const int sections = datasource_ ? datasource_->numberOfSampleCategories() : 0;
    if (sections <= 0 || sample < 0)
        return ui::IndexPath::forRow(size_t(std::max(sample, 0L)), 0);
    int section = 0;
    for (; section < sections; ++section) {
        const long rows = std::max(0, datasource_->numberOfSamples(section));
        if (sample < rows)
            break;
        sample -= rows;
    }
    return ui::IndexPath::forRow(size_t(sample), size_t(section));
}

long AUv3MixBrowserTableViewController::indexForSample(long number) const {
    return datasource_ ? datasource_->getIndexForSample(int(number)) : 0;
}

// Without a processor the parameter reads as 0, so a filled list still yields a selection then;
// only an empty or missing list gives nothing.
std::optional<long> AUv3MixBrowserTableViewController::selectedSampleIndex(int index) const {
    const int count = datasource_ ? datasource_->numberOfSamples() : 0;
    if (count <= 0)
        return std::nullopt;
    return indexForSample(CParameter::QuantizeToInt(getMacroParameter(index), count, 0));
}

SorvikAUv3DSPKernel* AUv3MixBrowserTableViewController::getKernel() const {
    const std::shared_ptr<au::AudioUnit> unit = audioUnit_.lock();
    // The cast gives null both for an expired unit and for one of another type, so a single test
    // covers the two.
    auto* sorvik = dynamic_cast<SorvikAUv3*>(unit.get());
    return sorvik ? sorvik->getKernel() : nullptr;
}

SorvikAUv3DSPKernel::Component* AUv3MixBrowserTableViewController::getPlugin() const {
    SorvikAUv3DSPKernel* kernel = getKernel();
    return kernel ? kernel->getPlugin().get() : nullptr;
}

SorvikAUv3DSPKernel::Processor* AUv3MixBrowserTableViewController::getProcessor() const {
    SorvikAUv3DSPKernel::Component* plugin = getPlugin();
    return plugin ? plugin->getProcessor() : nullptr;
}

float AUv3MixBrowserTableViewController::getMacroParameter(int index) const {
    SorvikAUv3DSPKernel::Processor* processor = getProcessor();
    if (!processor || index < 0)
        return 0.0f;
    const velmar::pelk::MacroParameterControl* control =
        processor->getController()->getControl(static_cast<unsigned long>(index));
    return control ? control->getParameter(true) : 0.0f;
}

// The change goes to the processor's delegate with the current host time rather than straight into
// the control.
void AUv3MixBrowserTableViewController::setMacroParameter(int index, float value) {
    SorvikAUv3DSPKernel::Processor* processor = getProcessor();
    if (!processor || !processor->getDelegate())
        return;
    velmar::pelk::ParameterChange change;
    change.index = index;
    change.value = value;
    change.idValue = 0;
    change.hostTime = velmar::ostin::host_now();
    // The sign is tested first because a negative index cast to uint64_t would name a huge
    // parameter. Excluded parameters are still changed, but flagged as not automatable.
    const bool automatable = index >= 0 && !processor->getController()->isExcludedParameter(uint64_t(index));
    processor->getDelegate()->macroParameterChange(processor, change, automatable);
}
