/*
 * Copies the factory samples into per-category lists at construction, then serves them as table
 * rows and translates between rows and part parameters. The table callbacks and name lookups read
 * samples_, not the library. A chosen row passes through didSelectRowAtIndexPath and
 * sampleDidsSelect to setCurrentSample, which writes the identifier, and then to the delegate. In
 * the other direction, selectCellAnimated reads the part's identifier and searches samples_ for
 * the row to select. A target part of -1 means none is chosen, and the table then reports no
 * sections.
 */
#include "sampleimport/PadSampleBrowserViewController.h"

#include <cstdio>
#include <mutex>

#include "foundation/HostClock.h"
#include "plugin/SorvikAUv3.h"
#include "plugin/SorvikPath.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/ListItem.h"
#include "ui/Font.h"
#include "ui/SorvikInstrumentEditorController.h"
#include "ui/TableViewCell.h"

PadSampleBrowserViewController::PadSampleBrowserViewController(const std::shared_ptr<au::AudioUnit>& audioUnit,
                                                               PadSampleBrowserSettings settings)
    : audioUnit_(audioUnit), settings_(std::move(settings)) {
    // Needs audioUnit_ to reach the library and settings_ for the category keys, so both must be
    // initialised before this call.
    setupSampleDictionary();
}

PadSampleBrowserViewController::~PadSampleBrowserViewController() {
    // The table is shared through tableView() and can outlive this object, yet loadView gave it a
    // plain this pointer. Detaching keeps it from calling a destroyed controller. The pointer is
    // null if loadView never ran.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

// ---- engine access

SorvikAUv3DSPKernel* PadSampleBrowserViewController::getKernel() const {
    // Gives null both when the unit is gone and when it is of another type. The shared pointer is
    // released on return, so the kernel pointer handed back does not keep the unit alive.
    const auto unit = std::dynamic_pointer_cast<SorvikAUv3>(audioUnit_.lock());
    return unit ? unit->getKernel() : nullptr;
}

PadSampleBrowserViewController::Processor* PadSampleBrowserViewController::getProcessor() const {
    SorvikAUv3DSPKernel* kernel = getKernel();
    return kernel ? kernel->getProcessor() : nullptr;
}

velmar::pelk::CorvoSampleLibrary* PadSampleBrowserViewController::getLibrary() const {
    Processor* processor = getProcessor();
    // Each link from unit to library may be absent. Null is passed along, so callers test only the
    // final result.
    auto* generator = processor ? processor->getGenerator() : nullptr;
    return generator ? dynamic_cast<velmar::pelk::CorvoSampleLibrary*>(generator->getSampleLibrary()) : nullptr;
}

// ---- categories

bool PadSampleBrowserViewController::matches_(const std::string& path, const std::string& key) const {
    // In Prefix mode the key "Kick" accepts "Kick/01.wav" but not "Drums/Kick.wav"; Anywhere
    // accepts both. An empty key matches every path in either mode.
    if (settings_.match == PadSampleBrowserSettings::Match::Prefix)
        return path.compare(0, key.size(), key) == 0 && path.size() >= key.size();
    return path.find(key) != std::string::npos;
}

void PadSampleBrowserViewController::setupSampleDictionary() {
    // Makes one list per category before any early return, so list numbers stay aligned with
    // settings_.categories even when no library is available.
    samples_.assign(settings_.categories.size(), {});
    auto* library = getLibrary();
    if (!library)
        return;
    // Held for the whole scan, because path is a reference into the library's own item. The
    // entries pushed below are copies and remain usable after the lock is released.
    std::lock_guard lock(library->mutex());
    auto* factory = library->manager().getListByDomain(velmar::pelk::ListItem::kDomainFactory);
    if (!factory)
        return;
    for (uint32_t i = 0; i < factory->numberOfItems(); ++i) {
        auto* item = factory->getListItem(int(i));
        const std::string& path = item->path();
        for (size_t c = 0; c < settings_.categories.size(); ++c) {
            if (!matches_(path, settings_.categories[c].key))
                continue;
            // Folder and extension are dropped for display: "Kits/Kick 01.wav" becomes "Kick 01".
            const std::string name =
                SorvikPath::Utility::RemovePathExtension(SorvikPath::Utility::GetLastPathComponent(path));
            samples_[c].push_back({name, item->identifier(), path});
        }
    }
}

size_t PadSampleBrowserViewController::numCategorySamples(size_t category) const {
    return category < samples_.size() ? samples_[category].size() : 0;
}

std::string PadSampleBrowserViewController::getCategoryName(size_t category) const {
    return category < settings_.categories.size() ? settings_.categories[category].name : std::string();
}

const PadSampleItem* PadSampleBrowserViewController::getSample(size_t row, size_t category) const {
    // The category is tested first, since samples_[category] may only be read once it is known to
    // exist. Note the order of the arguments, row then category, the reverse of getSampleName;
    // both are size_t, so a swap compiles.
    if (category >= samples_.size() || row >= samples_[category].size())
        return nullptr;
    return &samples_[category][row];
}

std::string PadSampleBrowserViewController::getSampleName(size_t category, size_t row) const {
    const PadSampleItem* item = getSample(row, category);
    return item ? item->name : settings_.missingName;
}

// ---- the parts' samples

uint64_t PadSampleBrowserViewController::getUInt64MacroParameter(int index) const {
    Processor* processor = getProcessor();
    // The processor is checked before its controller is used, and a negative index is refused
    // before the conversion to unsigned. Part -1 with a stride of 13 gives index -13 and so
    // returns 0.
    if (!processor || !processor->getController() || index < 0 ||
        uint64_t(index) >= processor->getController()->numParameters())
        return 0;
    const auto* control = processor->getController()->getControl(static_cast<unsigned long>(index));
    return control ? control->getIdParameter() : 0;
}

uint64_t PadSampleBrowserViewController::getCurrentAudioSample(int part) const {
    // With a stride of 13, part 2 reads parameter 26. setCurrentAudioSample uses the same product,
    // and the two must stay in step.
    return getUInt64MacroParameter(part * settings_.parameterStride);
}

std::optional<std::pair<size_t, size_t>> PadSampleBrowserViewController::positionOf_(uint64_t identifier) const {
    // Scans in category order and stops at the first hit, so a sample listed in categories 1 and 3
    // is reported in category 1.
    for (size_t c = 0; c < samples_.size(); ++c)
        for (size_t r = 0; r < samples_[c].size(); ++r)
            if (samples_[c][r].identifier == identifier)
                return std::make_pair(c, r);
    return std::nullopt;
}

size_t PadSampleBrowserViewController::getCurrentCategory(int part) const {
    const auto position = positionOf_(getCurrentAudioSample(part));
    // Category 0 is also the answer for an unlisted sample, so the result alone does not tell the
    // two cases apart. getCurrentSample does the same with row 0.
    return position ? position->first : 0;
}

size_t PadSampleBrowserViewController::getCurrentSample(int part) const {
    const auto position = positionOf_(getCurrentAudioSample(part));
    return position ? position->second : 0;
}

void PadSampleBrowserViewController::setCurrentSample(int part, size_t category, size_t row) {
    if (const PadSampleItem* item = getSample(row, category))
        setCurrentAudioSample(part, item->identifier);
}

void PadSampleBrowserViewController::setCurrentAudioSample(int part, uint64_t identifier) {
    setUInt64MacroParameter(part * settings_.parameterStride, identifier);
}

void PadSampleBrowserViewController::setUInt64MacroParameter(int index, uint64_t identifier) {
    SorvikInstrumentEditorController::setIdMacroParameter(getProcessor(), index, identifier);
}

// ---- target and selection

void PadSampleBrowserViewController::setTargetPart(int part) {
    targetPart_ = part;
    selectCellAnimated(true);
}

void PadSampleBrowserViewController::selectCellAnimated(bool animated) {
    // A target may be set before loadView has made the table. Nothing happens then, and the first
    // layout pass makes the selection instead.
    if (!tableView_ || !audioUnit_.lock() || targetPart_ == -1)
        return;
    // The section and row counts depend on targetPart_, so the table has to reload before a
    // position is checked and selected.
    tableView_->reloadData();
    const ui::IndexPath path = ui::IndexPath::forRow(getCurrentSample(targetPart_), getCurrentCategory(targetPart_));
    // An empty first category has no row to select.
    if (tableView_->isValid(path))
        tableView_->selectRowAtIndexPath(path, animated, ui::TableViewScrollPosition::Middle);
}

void PadSampleBrowserViewController::sampleDidsSelect(size_t category, size_t row) {
    if (!audioUnit_.lock() || targetPart_ == -1)
        return;
    // The parameter is set before the delegate is told, so a delegate that queries the browser
    // does so after the change was requested.
    setCurrentSample(targetPart_, category, row);
    if (const auto delegate = settedDelegate_.lock())
        delegate->settedSample(category, row);
}

// ---- view

void PadSampleBrowserViewController::loadView() {
    tableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setSectionHeaderHeight(kHeaderHeight);
    setView(tableView_);
}

void PadSampleBrowserViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    tableView_->setBackgroundColor(ui::Color::whiteColor());
}

void PadSampleBrowserViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    // Selects once, without animation, for a target chosen before the table existed. Clearing the
    // flag keeps later layout passes from scrolling the user back to the selected row.
    if (doFirst_) {
        selectCellAnimated(false);
        doFirst_ = false;
    }
}

size_t PadSampleBrowserViewController::numberOfSectionsInTableView(ui::TableView&) {
    return targetPart_ == -1 ? 0 : numCategories();
}

size_t PadSampleBrowserViewController::numberOfRowsInSection(ui::TableView&, size_t section) {
    return targetPart_ == -1 ? 0 : numCategorySamples(section);
}

std::optional<std::string> PadSampleBrowserViewController::titleForHeaderInSection(ui::TableView&, size_t section) {
    return targetPart_ == -1 ? std::string() : getCategoryName(section);
}

std::shared_ptr<ui::TableViewCell> PadSampleBrowserViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& path) {
    // Colours and font are set only when a cell is created, and a reused cell keeps them. The text
    // must be set on each call, because a reused cell still carries that of its earlier row.
    auto cell = table.dequeueReusableCellWithIdentifier(settings_.cellIdentifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, settings_.cellIdentifier);
        auto selected = std::make_shared<ui::View>();
        selected->setBackgroundColor(settings_.selectedCellColor);
        selected->setClipsToBounds(true);
        cell->setSelectedBackgroundView(selected);
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(14));
    }
    if (targetPart_ != -1) {
        char number[16];
        // Rows count from 0 but are shown from 1, padded to two digits: row 0 gives "01:" and row
        // 99 gives "100:". The sample name follows directly.
        std::snprintf(number, sizeof number, "%02zu:", path.row + 1);
        cell->textLabel()->setText(number + getSampleName(path.section, path.row));
    }
    return cell;
}

void PadSampleBrowserViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    sampleDidsSelect(path.section, path.row);
}

std::vector<std::string> PadSampleBrowserViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    std::vector<std::string> titles;
    if (settings_.indexNeedsTarget && targetPart_ == -1)
        return titles;
    // Adds one title per category in section order, including categories without samples, so a
    // title's position equals its section number.
    for (const auto& category : settings_.categories)
        titles.push_back(category.indexTitle);
    return titles;
}
