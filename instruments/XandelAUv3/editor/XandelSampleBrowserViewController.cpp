/*
 * Presents the factory catalogue as a table in which a section is a category and a row is a sound.
 * No library pointer is kept: each query walks from the plugin through its processor and generator
 * again, so a missing link yields an empty table instead of a stale pointer. A tap writes the
 * chosen sound's two identifiers as parameters, while selectCellAnimated goes the other way,
 * reading the dry parameter and looking up its row. The plugin and the parameter indices should
 * therefore be set before the first layout, which makes the initial selection.
 */
#include "XandelSampleBrowserViewController.h"

#include <cstdio>
#include <sstream>

#include "ui/NavigationController.h"
#include "ui/SorvikInstrumentEditorController.h"

// The title is set here because setTargetPart returns early for pad 0, the initial value; without
// this call the first pad would have no title.
XandelSampleBrowserViewController::XandelSampleBrowserViewController() {
    updateTitle();
}

// The table holds this object through plain pointers and is shared with the view, so it can
// outlive the controller; both pointers are cleared first.
XandelSampleBrowserViewController::~XandelSampleBrowserViewController() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void XandelSampleBrowserViewController::setTargetPart(int64_t pad) {
    if (pad == targetPart_)
        return;
    targetPart_ = pad;
    updateTitle();
}

void XandelSampleBrowserViewController::updateTitle() {
    char title[32];
    // Pads count from 0 but are shown from 1 with two digits: pad 0 gives "Part 01", pad 9 "Part
    // 10".
    std::snprintf(title, sizeof title, "Part %02d", int(targetPart_ + 1));
    setTitle(title);
}

void XandelSampleBrowserViewController::setDrySampleParamIndex(int32_t dry, int32_t ambient) {
    // Only a change of index moves the selection; a new value behind the same indices does not
    // pass this test.
    if (dry == dryParametreIndex_ && ambient == ambParametreIndex_)
        return;
    dryParametreIndex_ = dry;
    ambParametreIndex_ = ambient;
    selectCellAnimated(true);
}

SorvikAUv3DSPKernel::Processor* XandelSampleBrowserViewController::processor_() const {
    return plugin_ ? plugin_->getProcessor() : nullptr;
}

velmar::pelk::XandelSampleLibrary* XandelSampleBrowserViewController::retrieveLibrary() const {
    auto* processor = processor_();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    // A generator whose library is of another type gives null here, which callers treat like no
    // library at all.
    return generator ? dynamic_cast<velmar::pelk::XandelSampleLibrary*>(generator->getSampleLibrary())
                     : nullptr;
}

std::string XandelSampleBrowserViewController::retrieveCategoryName(size_t section) const {
    auto* library = retrieveLibrary();
    return library ? library->getCategoryName(int(section)) : std::string();
}

velmar::pelk::XandelListItem* XandelSampleBrowserViewController::item_(size_t section, size_t row) const {
    auto* library = retrieveLibrary();
    auto* list = library ? library->getListByCategory(int(section)) : nullptr;
    // The row is checked against the list itself, so a row beyond its end gives null, as does a
    // category without a list.
    return list && row < size_t(list->numberOfItems()) ? list->getListItem(int(row)) : nullptr;
}

std::optional<ui::IndexPath>
XandelSampleBrowserViewController::searchNSIndexPathById(uint64_t identifier) const {
    auto* library = retrieveLibrary();
    if (!library)
        return std::nullopt;
    for (int category = 0; category < library->numberOfSampleCategories(); ++category) {
        auto* list = library->getListByCategory(category);
        for (int row = 0; list && row < list->numberOfItems(); ++row)
            if (list->getListItem(row)->identifierOfDry() == identifier)
                return ui::IndexPath::forRow(size_t(row), size_t(category));
    }
    return std::nullopt;
}

void XandelSampleBrowserViewController::sampleDidsSelect(size_t section, size_t row) {
    auto* item = item_(section, row);
    if (!item)
        return;
    auto* processor = processor_();
    SorvikInstrumentEditorController::setIdMacroParameter(processor, dryParametreIndex_,
                                                          item->identifierOfDry());
    SorvikInstrumentEditorController::setIdMacroParameter(processor, ambParametreIndex_,
                                                          item->identifierOfAmb());
}

void XandelSampleBrowserViewController::selectCellAnimated(bool animated) {
    // The indices may be set before the view has loaded; the first layout then makes the
    // selection.
    if (!tableView_)
        return;
    auto* processor = processor_();
    // The index starts at -1, which the cast would turn into a huge unsigned number, so the sign
    // is tested first.
    const auto* control =
        processor && processor->getController() && dryParametreIndex_ >= 0
            ? processor->getController()->getControl(static_cast<unsigned long>(dryParametreIndex_))
            : nullptr;
    const auto path = control ? searchNSIndexPathById(control->getIdParameter()) : std::nullopt;
    // The path comes from the library as it is now, while the table may have loaded other
    // contents, hence the second test. If either fails, the old highlight is removed so that it
    // doesn't point at a wrong sound.
    if (path && tableView_->isValid(*path)) {
        tableView_->selectRowAtIndexPath(*path, animated, ui::TableViewScrollPosition::Middle);
    } else if (const auto selected = tableView_->indexPathForSelectedRow()) {
        tableView_->deselectRowAtIndexPath(*selected, animated);
    }
}

cg::Rect XandelSampleBrowserViewController::retrieveSafeArea() {
    // The view has no insets of its own here: its bounds are the safe area.
    return view()->bounds();
}

ui::Color XandelSampleBrowserViewController::retrieveBackgroundColor() {
    return ui::Color::systemBackgroundColor();
}

// ---- view

void XandelSampleBrowserViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(retrieveBackgroundColor());
    if (auto* navigation = navigationController()) {
        ui::NavigationBarAppearance appearance;
        appearance.configureWithOpaqueBackground();
        const auto& bar = navigation->navigationBar();
        bar->setStandardAppearance(appearance);
        bar->setScrollEdgeAppearance(appearance);
        bar->setCompactAppearance(appearance);
        bar->setCompactScrollEdgeAppearance(appearance);
    }
    tableView_ = std::make_shared<ui::TableView>(retrieveSafeArea(), ui::TableViewStyle::Plain);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setSectionHeaderHeight(kHeaderHeight);
    view()->addSubview(tableView_);
}

void XandelSampleBrowserViewController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    if (!tableView_)
        return;
    tableView_->setFrame(retrieveSafeArea());
    // Runs once. The table is laid out first so that its rows and final height exist when the
    // selected row is scrolled to the middle. Later layouts, such as after a rotation, leave the
    // user's scroll position alone.
    if (doFirst_) {
        tableView_->layoutIfNeeded();
        selectCellAnimated(false);
        doFirst_ = false;
    }
}

// ---- table

size_t XandelSampleBrowserViewController::numberOfSectionsInTableView(ui::TableView& tableView) {
    auto* library = retrieveLibrary();
    return library && &tableView == tableView_.get() ? size_t(library->numberOfSampleCategories()) : 0;
}

size_t XandelSampleBrowserViewController::numberOfRowsInSection(ui::TableView& tableView, size_t section) {
    auto* library = retrieveLibrary();
    return library && &tableView == tableView_.get() ? size_t(library->numberOfSamples(int(section))) : 0;
}

std::optional<std::string> XandelSampleBrowserViewController::titleForHeaderInSection(ui::TableView&,
                                                                                      size_t section) {
    return retrieveCategoryName(section);
}

std::optional<double> XandelSampleBrowserViewController::heightForHeaderInSection(ui::TableView&, size_t) {
    return kHeaderHeight;
}

std::string XandelSampleBrowserViewController::indexTitle(const std::string& name) {
    std::istringstream words(name);
    std::string word, title;
    // Extraction skips runs of whitespace, so a word here has at least one character; an empty
    // name gives an empty title.
    while (words >> word)
        title += word.front();
    return title;
}

std::vector<std::string>
XandelSampleBrowserViewController::sectionIndexTitlesForTableView(ui::TableView& tableView) {
    std::vector<std::string> titles;
    // An unnamed category still adds an empty title, keeping title n paired with section n.
    for (size_t section = 0; section < numberOfSectionsInTableView(tableView); ++section)
        titles.push_back(indexTitle(retrieveCategoryName(section)));
    return titles;
}

std::shared_ptr<ui::TableViewCell>
XandelSampleBrowserViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                         const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    // A reused cell still carries its previous row's content, so font and text are set on both
    // paths.
    cell->textLabel()->setFont(ui::Font::monospacedDigitSystemFontOfSize(14));
    const auto* item = item_(indexPath.section, indexPath.row);
    char number[16];
    // Row 0 reads "01:" and row 11 "12:"; digits of equal width keep the names aligned. A missing
    // item leaves just the number.
    std::snprintf(number, sizeof number, "%02d:", int(indexPath.row + 1));
    cell->textLabel()->setText(std::string(number) + (item ? item->name() : std::string()));
    return cell;
}

void XandelSampleBrowserViewController::didSelectRowAtIndexPath(ui::TableView&,
                                                                const ui::IndexPath& indexPath) {
    sampleDidsSelect(indexPath.section, indexPath.row);
}
