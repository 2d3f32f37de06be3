/*
 * Lets the user pick a sample for one macro parameter of the plugin, from a searchable list, a
 * factory browser grouped by folder, or a stack of folder browsers for the documents directory. A
 * choice leaves as a ParameterChange that carries the sample's identifier, and the marked row is
 * found the other way round, from the identifier the parameter's control holds. The sample lists
 * belong to the library, so they are read under its mutex and copied into rows that the tables
 * draw from. The tabbed screen holds the target index and passes a new one to its factory children
 * by notification. Files chosen in the folder browsers also come back by notification, and the
 * tabbed screen maps their path to a user sample.
 */
#include "sampleimport/SVSampleImportScreens.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/FileCoordinator.h"
#include "foundation/HostClock.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/SampleList.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"

namespace fs = std::filesystem;

namespace {

// Domain numbers as getListByDomain takes them. deleteRow tests the user domain as a literal 2, so
// a change here has to be made there as well.
constexpr int32_t kUserDomain = 2;
constexpr int32_t kFactoryDomain = 3;
// Extensions without the dot, offered in modes 0 and 2. They go together with audioDocumentTypes,
// where aif and aiff share one type, so a new format needs an entry in both.
const std::vector<std::string> kAudioExtensions{"wav", "aif", "aiff", "mp3", "m4a"};

// Splits a path into its parts after resolving dots, so two paths can be compared by depth.
// "/a/./b/" gives "/", "a", "b": the trailing slash yields an empty last part, which is dropped
// because it would make the folder look one level deeper. An empty path gives an empty list.
std::vector<std::string> componentsOf(const std::string& path) {
    std::vector<std::string> out;
    for (const auto& part : fs::path(path).lexically_normal())
        if (!part.empty())
            out.push_back(part.string());
    return out;
}

} // namespace

namespace sampleimport {

// Walks from plugin to processor to generator and gives null as soon as one link is missing. The
// dynamic_cast also gives null for a library of another type, so callers need just one null test.
velmar::pelk::CorvoSampleLibrary* sampleLibraryOf(Plugin* plugin) {
    auto* processor = plugin ? plugin->getProcessor() : nullptr;
    auto* generator = processor ? processor->getGenerator() : nullptr;
    return generator ? dynamic_cast<velmar::pelk::CorvoSampleLibrary*>(generator->getSampleLibrary()) : nullptr;
}

// Sends the sample to the parameter and returns false, with nothing sent, when the plugin has no
// processor, delegate or controller. Callers use the result to decide whether to move their own
// mark.
bool chooseSample(Plugin* plugin, int index, uint64_t identifier) {
    auto* processor = plugin ? plugin->getProcessor() : nullptr;
    if (!processor || !processor->getDelegate() || !processor->getController())
        return false;
    // The sample travels in idValue, and value stays 0 because an identifier is 64 bits wide and a
    // float could not hold it exactly.
    velmar::pelk::ParameterChange change;
    change.index = index;
    change.value = 0.0f;
    change.idValue = identifier;
    change.hostTime = fnd::hostTime();
    processor->getDelegate()->macroParameterChange(processor, change, true);
    // Posted after the delegate has been given the change, with the parameter index and the
    // identifier, for listeners that hold no pointer to the screen.
    fnd::Value::Dictionary info;
    info[SVSampleImportSampleParamID] = fnd::Value(index);
    info[SVSampleImportSampleID] = fnd::Value(static_cast<unsigned long long>(identifier));
    fnd::NotificationCenter::defaultCenter().post(SVSampleImportSampleSelected, nullptr, fnd::Value(info));
    return true;
}

// The callback is moved into the field's own handler and gets the whole text after each edit, not
// the character typed.
std::shared_ptr<ui::TextField> makeSearchField(double width, double height,
                                               std::function<void(const std::string&)> changed) {
    auto field = std::make_shared<ui::TextField>(cg::Rect{0, 0, width, height});
    field->setPlaceholder("Search");
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->addTarget(
        [changed = std::move(changed)](ui::Control& sender) { changed(static_cast<ui::TextField&>(sender).text()); },
        ui::ControlEvents::EditingChanged);
    return field;
}

} // namespace sampleimport

// ---- sample list screen

SVSampleImportViewController::SVSampleImportViewController(sampleimport::Plugin* plugin, int targetParameterIndex,
                                                           int32_t domain, bool editable)
    : plugin_(plugin), targetParameterIndex_(targetParameterIndex), domain_(domain), editable_(editable) {
    // Registered with this as the owner, so that removeObserversOf in the destructor ends it. It
    // runs from construction on, which lets a list whose view is not loaded yet follow a change of
    // target.
    fnd::NotificationCenter::defaultCenter().addObserver(
        SVSampleImportTabTargetChanged, nullptr,
        [this](const fnd::Notification& n) {
            if (n.userInfo.isDictionary() && n.userInfo.contains(SVSampleImportTabTargetNumber))
                setTargetParameterIndex(int(n.userInfo[SVSampleImportTabTargetNumber].asInt()));
        },
        this);
}

// The handlers capture a bare this, so both kinds of registration have to end here: the one tied
// to the owner, and the pool observer, which was added without an owner and is known by its token
// alone.
SVSampleImportViewController::~SVSampleImportViewController() {
    destroyAVPlayer();
    fnd::NotificationCenter::defaultCenter().removeObserversOf(this);
    if (poolObserver_ != 0)
        fnd::NotificationCenter::defaultCenter().removeObserver(poolObserver_);
}

// Reads everything again, because the marked row depends on the identifier held by the new
// parameter.
void SVSampleImportViewController::setTargetParameterIndex(int index) {
    targetParameterIndex_ = index;
    reload();
}

void SVSampleImportViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // The field's handler holds a weak pointer. A shared one would form a ring from controller to
    // field to handler and back, and the controller would never be freed. The controller has to be
    // owned by a shared_ptr by now, otherwise the weak pointer is empty and typing does nothing.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    searchBar_ = sampleimport::makeSearchField(view()->bounds().width(), kSearchBarHeight,
                                               [weakSelf](const std::string& text) {
                                                   if (auto self = std::static_pointer_cast<SVSampleImportViewController>(
                                                           weakSelf.lock()))
                                                       self->setSearchText(text);
                                               });
    view()->addSubview(searchBar_);
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    reload();
}

// The pool observer lives between appearing and disappearing. The reload at the end catches
// updates posted while the list was off screen.
void SVSampleImportViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Zero means not registered. The test keeps a second appearance without a disappearance in
    // between from adding another observer and losing the first token.
    if (poolObserver_ == 0)
        poolObserver_ =
            center.addObserver(SVUserSamplePoolUpdated, nullptr, [this](const fnd::Notification& n) { datasourceUpdated(n); });
    reload();
}

void SVSampleImportViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    if (poolObserver_ != 0)
        fnd::NotificationCenter::defaultCenter().removeObserver(poolObserver_);
    // Back to zero so that the next appearance registers again and the destructor does not remove
    // the same token twice.
    poolObserver_ = 0;
}

void SVSampleImportViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const cg::Rect b = view()->bounds();
    if (searchBar_)
        searchBar_->setFrame({0, 0, b.width(), kSearchBarHeight});
    // The height is held at zero or more, since a view lower than the search bar would otherwise
    // give the table a negative height.
    if (tableView_)
        tableView_->setFrame({0, kSearchBarHeight, b.width(), std::max(0.0, b.height() - kSearchBarHeight)});
}

// Understands two verbs in the notification: "reloadall" reads the list anew, "reload" redraws the
// rows named under "indexes". Other verbs, and a notification without a dictionary, are ignored.
void SVSampleImportViewController::datasourceUpdated(const fnd::Notification& notification) {
    const fnd::Value& info = notification.userInfo;
    const std::string verb = info.isDictionary() ? info["verb"].asString() : std::string();
    if (verb == "reloadall") {
        reload();
        return;
    }
    if (verb != "reload")
        return;
    // The indexes count positions in the full list, which are row numbers only while nothing is
    // filtered out. With 3 hits out of 10 entries, index 5 names no visible row, so the whole list
    // is reloaded instead. A search that hits every entry keeps the list's order and may go on.
    if (!tableView_ || rows().size() != all_.size()) {
        reload();
        return;
    }
    // Entries that are not numbers, are negative or lie past the last row are dropped, so the
    // table is asked only for rows it has.
    std::vector<ui::IndexPath> paths;
    for (const auto& index : info["indexes"].asArray())
        if (index.isNumber() && index.asInt() >= 0 && size_t(index.asInt()) < rows().size())
            paths.push_back(ui::IndexPath::forRow(size_t(index.asInt()), 0));
    tableView_->reloadRowsAtIndexPaths(paths, ui::TableViewRowAnimation::None);
}

// Rebuilds the rows and the mark in a fixed order: entries first, then the hits of a running
// search, then the parameter's identifier, then the row that shows it. Each step uses the one
// before. Without a library the list ends up empty.
void SVSampleImportViewController::reload() {
    all_.clear();
    sampleID_ = 0;
    selectedRow_.reset();
    auto* library = sampleimport::sampleLibraryOf(plugin_);
    auto* processor = plugin_ ? plugin_->getProcessor() : nullptr;
    if (library) {
        // Held while the list is refreshed and copied, and released with the enclosing block, so
        // the search, the mark and the table work on copies without the lock.
        std::lock_guard lock(library->mutex());
        if (auto* list = library->manager().getListByDomain(domain_)) {
            list->refresh();
            for (uint32_t i = 0; i < list->numberOfItems(); ++i) {
                auto* item = list->getListItem(int(i));
                all_.push_back({item->path(), item->identifier()});
            }
        }
    }
    // The hits of a running search are positions in the list just read: they are found again.
    if (searchResults_)
        search_();
    // An index without a matching control leaves sampleID_ at 0, and then no row is marked.
    if (processor && processor->getController() && targetParameterIndex_ >= 0 &&
        uint64_t(targetParameterIndex_) < processor->getController()->numParameters())
        if (const auto* control = processor->getController()->getControl(unsigned(targetParameterIndex_)))
            sampleID_ = control->getIdParameter();
    // The mark counts visible rows, not list positions: an entry at position 7 that is the second
    // hit of a search is marked as row 1. An identifier of 0 stands for no sample and matches
    // nothing; with duplicates the first row wins.
    const auto shown = rows();
    for (size_t r = 0; r < shown.size(); ++r)
        if (sampleID_ != 0 && shown[r].second == sampleID_) {
            selectedRow_ = r;
            break;
        }
    if (tableView_)
        tableView_->reloadData();
}

// Gives the visible rows as copies, path and identifier. searchResults_ has two empty states: not
// set means no search and shows everything, set but empty means a search without hits and shows
// nothing. Positions past the end of the list are skipped.
std::vector<std::pair<std::string, uint64_t>> SVSampleImportViewController::rows() const {
    std::vector<std::pair<std::string, uint64_t>> out;
    if (searchResults_) {
        for (size_t position : *searchResults_)
            if (position < all_.size())
                out.emplace_back(all_[position].path, all_[position].id);
        return out;
    }
    for (const Row& row : all_)
        out.emplace_back(row.path, row.id);
    return out;
}

// Three cases: an empty text ends the search, a text that filterByName accepts starts a new one,
// and one it turns down leaves the last search as it was.
void SVSampleImportViewController::setSearchText(const std::string& text) {
    if (text.empty()) {
        searchResults_.reset();
        searchText_.clear();
    } else if (finder::filterByName({}, text)) {
        searchText_ = text;
        search_();
    }
    if (tableView_)
        tableView_->reloadData();
}

// Stores positions in all_ instead of copies of the entries, so the hits are valid only for the
// list they were found in and reload has to run this again.
void SVSampleImportViewController::search_() {
    // Two characters or more: the entries whose path holds the text, case and accents ignored.
    const std::string wanted = finder::foldForSearch(searchText_);
    // Filled in list order, so the hits keep the order of the full list.
    std::vector<size_t> hits;
    for (size_t i = 0; i < all_.size(); ++i)
        if (finder::foldForSearch(all_[i].path).find(wanted) != std::string::npos)
            hits.push_back(i);
    searchResults_ = std::move(hits);
}

// Deletes the file behind a visible row, which is allowed only in an editable list of the user
// domain. False means that the rows were left as they are.
bool SVSampleImportViewController::deleteRow(size_t row) {
    const auto shown = rows();
    if (!editable_ || domain_ != 2 || row >= shown.size())
        return false;
    auto* library = sampleimport::sampleLibraryOf(plugin_);
    if (!library)
        return false;
    std::string path;
    {
        // Covers just the lookup of the path. The lock is gone before the file is touched, so a
        // coordinated write that has to wait does not hold up other users of the library.
        std::lock_guard lock(library->mutex());
        if (auto* list = library->manager().getListByDomain(domain_))
            path = list->getSamplePath(shown[row].second);
    }
    // With an error code the filesystem calls report failure by their result and do not throw. A
    // folder, or a file already gone, ends here.
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return false;
    // Stays false if the coordinator never runs the block, so a write that was not granted counts
    // as a failed delete.
    bool removed = false;
    fnd::FileCoordinator().coordinateWriting(path, fnd::FileCoordinator::WritingOptions::ForDeleting,
                                             [&](const std::string& file) { removed = fs::remove(file, error); });
    if (!removed)
        return false;
    // Cleared before the reload, which would otherwise repeat the search; after a delete the full
    // list is shown.
    searchResults_.reset();
    reload();
    return true;
}

std::shared_ptr<ui::TableViewCell> SVSampleImportViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                       const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<SVSampleImportViewCell>(tableView.dequeueReusableCellWithIdentifier("eCell"));
    if (!cell)
        cell = std::make_shared<SVSampleImportViewCell>("eCell");
    // A reused cell still carries the looks of the row it showed before, so delegate, accessory,
    // state, text and selection are set every time.
    cell->setDelegate(this);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setState(playingFileIndexPath_ == path ? SVSampleImportViewCell::kStatePlaying
                                                 : SVSampleImportViewCell::kStateIdle);
    const auto shown = rows();
    cell->main()->setText(path.row < shown.size() ? shown[path.row].first : std::string());
    cell->setSelected(selectedRow_ && *selectedRow_ == path.row);
    return cell;
}

// Moves the mark only once chooseSample has sent the change, so a list without a working plugin
// does not show a sample as chosen.
void SVSampleImportViewController::selectRow(size_t row) {
    const auto shown = rows();
    if (row >= shown.size())
        return;
    if (sampleimport::chooseSample(plugin_, targetParameterIndex_, shown[row].second)) {
        sampleID_ = shown[row].second;
        selectedRow_ = row;
    }
}

// ---- factory sample browser

int TolvarFactorySampleBrowserViewController::tempoFromName(const std::string& name) {
    // The tempo is read from the first three characters: "174 Break" gives 174, "95_Loop" gives 95
    // because strtol stops at the underscore, and "1280 Hit" gives 128. A name that does not start
    // with a number, such as "Kick", gets 120.
    const std::string head = name.substr(0, 3);
    char* end = nullptr;
    const long value = std::strtol(head.c_str(), &end, 10);
    return end == head.c_str() ? 120 : int(value);
}

// Groups files by the folder that directly holds them. With directory "/Lib", the file
// "Drums/Loops/090 Funk.wav" goes to category "Loops" as entry "090 Funk" with tempo 90. Two
// folders of the same name in different places share one section.
std::vector<TolvarFactorySampleBrowserViewController::Section> TolvarFactorySampleBrowserViewController::group(
    const std::string& directory, const std::vector<std::pair<std::string, uint64_t>>& files) {
    std::vector<Section> sections;
    for (const auto& [relative, id] : files) {
        // Joined with the directory so that a file lying directly in it gets that directory's name
        // as its category; the relative path alone would give an empty one.
        const fs::path full = fs::path(directory) / relative;
        const std::string category = full.parent_path().filename().string();
        auto it = std::find_if(sections.begin(), sections.end(),
                               [&](const Section& s) { return s.category == category; });
        if (it == sections.end()) {
            sections.push_back({category, {}});
            // push_back may move the vector's storage and make the old iterator invalid, so it is
            // taken again.
            it = sections.end() - 1;
        }
        const std::string name = full.stem().string();
        it->entries.push_back({name, id, tempoFromName(name)});
    }
    // Both sorts compare bytes, so capitals come before small letters. Being stable, they keep the
    // library's order for equal names.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Section& a, const Section& b) { return a.category < b.category; });
    for (auto& section : sections)
        std::stable_sort(section.entries.begin(), section.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return sections;
}

void TolvarFactorySampleBrowserViewController::setPlugin(sampleimport::Plugin* plugin) {
    plugin_ = plugin;
    // Cleared first, so a plugin without a library or factory list leaves no sections of the
    // former one behind.
    sections_.clear();
    auto* library = sampleimport::sampleLibraryOf(plugin_);
    if (!library)
        return;
    std::lock_guard lock(library->mutex());
    auto* list = library->manager().getListByDomain(kFactoryDomain);
    if (!list)
        return;
    list->refresh();
    std::vector<std::pair<std::string, uint64_t>> files;
    for (uint32_t i = 0; i < list->numberOfItems(); ++i) {
        auto* item = list->getListItem(int(i));
        files.emplace_back(item->path(), item->identifier());
    }
    sections_ = group(list->directory(), files);
    // The tabbed screen calls this before the view is loaded, when there is no table yet.
    if (tableView_)
        tableView_->reloadData();
}

// Indexes outside the sections are ignored. The change is sent to the delegate directly and not
// through chooseSample, so this method does not post SVSampleImportSampleSelected.
void TolvarFactorySampleBrowserViewController::sampleDidsSelect(int section, int row) {
    if (section < 0 || size_t(section) >= sections_.size() || row < 0 ||
        size_t(row) >= sections_[size_t(section)].entries.size())
        return;
    const Entry& entry = sections_[size_t(section)].entries[size_t(row)];
    auto* processor = plugin_ ? plugin_->getProcessor() : nullptr;
    if (processor && processor->getDelegate()) {
        velmar::pelk::ParameterChange change;
        change.index = targetParameterIndex_;
        change.idValue = entry.id;
        change.hostTime = fnd::hostTime();
        processor->getDelegate()->macroParameterChange(processor, change, true);
    }
    if (screen_) {
        // The tempo is set before the event, so that a delegate which asks the screen for it
        // during the callback finds the one of this sample.
        screen_->setFactorySampleBpm(entry.bpm);
        screen_->onSelectedFactorySample();
    }
}

TolvarFactorySampleBrowserViewController::~TolvarFactorySampleBrowserViewController() {
    // The token is still 0 when the view was never loaded.
    if (targetObserver_ != 0)
        fnd::NotificationCenter::defaultCenter().removeObserver(targetObserver_);
}

void TolvarFactorySampleBrowserViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clearColor());
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    targetObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        SVSampleImportTabTargetChanged, nullptr, [this](const fnd::Notification& n) { targetChanged(n); });
}

void TolvarFactorySampleBrowserViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    if (tableView_)
        tableView_->setFrame(view()->bounds());
    // The first selection waits for the first layout, because scrolling a row to the middle
    // depends on the table's height. Later layouts leave the user's scroll position alone.
    if (doFirst_) {
        doFirst_ = false;
        selectCellAnimated(false);
    }
}

// Brings the table in line with the parameter: selects the first entry whose identifier the
// control holds and scrolls it to the middle.
void TolvarFactorySampleBrowserViewController::selectCellAnimated(bool animated) {
    if (!tableView_)
        return;
    auto* processor = plugin_ ? plugin_->getProcessor() : nullptr;
    auto* controller = processor ? processor->getController() : nullptr;
    const auto* control = controller && targetParameterIndex_ >= 0 &&
                                  uint64_t(targetParameterIndex_) < controller->numParameters()
                              ? controller->getControl(unsigned(targetParameterIndex_))
                              : nullptr;
    if (control) {
        const uint64_t id = control->getIdParameter();
        for (size_t section = 0; section < sections_.size(); ++section)
            for (size_t row = 0; row < sections_[section].entries.size(); ++row)
                if (sections_[section].entries[row].id == id) {
                    tableView_->selectRowAtIndexPath(ui::IndexPath::forRow(row, section), animated,
                                                     ui::TableViewScrollPosition::Middle);
                    return;
                }
    }
    // Reached when there is no control or no entry matches. The selection is taken away, as it
    // would still show the sample of the former target.
    if (const auto selected = tableView_->indexPathForSelectedRow())
        tableView_->deselectRowAtIndexPath(*selected, false);
}

void TolvarFactorySampleBrowserViewController::targetChanged(const fnd::Notification& notification) {
    const fnd::Value& info = notification.userInfo;
    if (!info.isDictionary() || !info.contains(SVSampleImportTabTargetNumber))
        return;
    const int index = int(info[SVSampleImportTabTargetNumber].asInt());
    // A repeated index must not scroll the table away from where the user left it.
    if (index == targetParameterIndex_)
        return;
    targetParameterIndex_ = index;
    selectCellAnimated(true);
}

// One title per section in the same order, so that a title's position is also its section number.
std::vector<std::string> TolvarFactorySampleBrowserViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    std::vector<std::string> titles;
    for (const auto& section : sections_)
        titles.push_back(retrieveShortenCategoryName(section.category));
    return titles;
}

size_t TolvarFactorySampleBrowserViewController::numberOfRowsInSection(ui::TableView&, size_t section) {
    return section < sections_.size() ? sections_[section].entries.size() : 0;
}

std::optional<std::string> TolvarFactorySampleBrowserViewController::titleForHeaderInSection(ui::TableView&,
                                                                                            size_t section) {
    // A section out of range gives an empty title, not a missing one.
    return section < sections_.size() ? sections_[section].category : std::string();
}

std::shared_ptr<ui::TableViewCell> TolvarFactorySampleBrowserViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& path) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("TolvarFactorySampleBrowserCell");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "TolvarFactorySampleBrowserCell");
    // Both indexes are tested before the entry is read, and a path that no longer fits the
    // sections gives a cell with empty text.
    const bool valid = path.section < sections_.size() && path.row < sections_[path.section].entries.size();
    cell->textLabel()->setText(valid ? sections_[path.section].entries[path.row].name : std::string());
    return cell;
}

// ---- import screen

SVSampleImportTabViewController::SVSampleImportTabViewController() = default;

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& SVSampleImportTabViewController::audioDocumentTypes() {
    static const std::vector<std::string> types{"com.microsoft.waveform-audio", "public.aiff-audio", "public.mp3",
                                                "com.apple.m4a-audio"};
    return types;
}

void SVSampleImportTabViewController::onSelectedUserSample() {
    if (delegate_)
        delegate_->onSelectedUserSample(*this);
}

void SVSampleImportTabViewController::onSelectedFactorySample() {
    if (delegate_)
        delegate_->onSelectedFactorySample(*this);
}

SVSampleImportTabViewController::~SVSampleImportTabViewController() {
    disposePreview_();
    fnd::NotificationCenter::defaultCenter().removeObserversOf(this);
}

// Finds the screen when the presenter shows it inside a navigation controller and it is on top of
// that stack; otherwise the result is null. The pointer is not owned by the caller.
SVSampleImportTabViewController* SVSampleImportTabViewController::presentedBy(const ui::ViewController& presenter) {
    auto* navigation = dynamic_cast<ui::NavigationController*>(presenter.presentedViewController().get());
    return navigation ? dynamic_cast<SVSampleImportTabViewController*>(navigation->topViewController().get())
                      : nullptr;
}

bool SVSampleImportTabViewController::showSegment(int64_t segment) {
    // Loads the view first. viewDidLoad picks a segment of its own, and if it ran in the middle of
    // the switch it would interfere with the one asked for here.
    view();
    segmentValueChanged(segment);
    return selectedSegment() == segment;
}

// The new index is stored before the notification goes out, so a listener that asks the screen
// already gets it. An unchanged index posts nothing and spares the children a reload.
void SVSampleImportTabViewController::setTargetParameterIndex(int index) {
    if (index == targetParameterIndex_)
        return;
    targetParameterIndex_ = index;
    // The Factory children follow through the notification.
    fnd::NotificationCenter::defaultCenter().post(
        SVSampleImportTabTargetChanged, nullptr,
        fnd::Value(fnd::Value::Dictionary{{SVSampleImportTabTargetNumber, fnd::Value(index)}}));
}

std::string SVSampleImportTabViewController::documentsPath_() const {
    return SorvikPath::GetDirectoryForKey(nsSorvikDirectory_Documents);
}

// Path of the sample the target parameter holds now, or an empty string when the library, the
// controller or the control is missing. It decides the first segment and the folder the Local tab
// opens.
std::string SVSampleImportTabViewController::currentSamplePath_() const {
    auto* library = sampleimport::sampleLibraryOf(plugin_);
    auto* processor = plugin_ ? plugin_->getProcessor() : nullptr;
    if (!library || !processor || !processor->getController())
        return {};
    const auto* control = processor->getController()->getControl(static_cast<unsigned long>(targetParameterIndex_));
    return control ? library->getSamplePath(control->getIdParameter()) : std::string();
}

bool SVSampleImportTabViewController::isDestLocal(const std::string& path) const {
    return finder::isDestLocal(path, documentsPath_());
}

void SVSampleImportTabViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    segmentBar_ = std::make_shared<ui::View>(cg::Rect{0, 0, view()->bounds().width(), 36});
    segmentBar_->setBackgroundColor(ui::Color::colorWithWhite(0.95));
    view()->addSubview(segmentBar_);
    const char* titles[] = {"Factory", "Local"};
    for (int i = 0; i < 2; ++i) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::System, cg::Rect{});
        button->setTitle(std::string(titles[i]), ui::ControlState::Normal);
        // The tag is the segment number handed to segmentValueChanged, so the order of the titles
        // has to agree with kFactory and kLocal.
        button->setTag(i);
        button->addTarget([this](ui::Control& sender) { segmentValueChanged(sender.tag()); },
                          ui::ControlEvents::TouchUpInside);
        segmentButtons_.push_back(button);
        segmentBar_->addSubview(button);
    }
    const std::string documents = documentsPath_();
    // Opens on Local when the current sample lies in the documents directory, otherwise on
    // Factory. It comes after the buttons are built, because the switch also marks the chosen one.
    segmentValueChanged(!documents.empty() && isDestLocal(currentSamplePath_()) ? kLocal : kFactory);
}

void SVSampleImportTabViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Removed before adding, so appearing twice in a row does not leave two handlers for one
    // notification, which would send each choice twice.
    center.removeObserversOf(this);
    center.addObserver(SVFinderFileSelectedNotification, nullptr, [this](const fnd::Notification& n) { fileSelected(n); },
                       this);
    center.addObserver(SVFinderFileListUpdatedNotification, nullptr,
                       [this](const fnd::Notification& n) { listUpdated(n); }, this);
    center.addObserver(SVFinderFilePreviewRequestNotification, nullptr,
                       [this](const fnd::Notification& n) { previewStartRequested(n); }, this);
    center.addObserver(SVFinderFilePreviewEndNotification, nullptr,
                       [this](const fnd::Notification& n) { previewEndRequested(n); }, this);
}

void SVSampleImportTabViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Finder notifications are heard only while the screen is showing, and a running preview ends
    // with it.
    fnd::NotificationCenter::defaultCenter().removeObserversOf(this);
    disposePreview_();
}

void SVSampleImportTabViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const cg::Rect b = view()->bounds();
    if (segmentBar_) {
        segmentBar_->setFrame({0, 0, b.width(), 36});
        // Two buttons of 100 points side by side around the middle: at a width of 400 they start
        // at 100 and 200.
        for (size_t i = 0; i < segmentButtons_.size(); ++i)
            segmentButtons_[i]->setFrame({b.width() / 2 - 100 + 100.0 * double(i), 4, 100, 28});
    }
    if (current_)
        current_->view()->setFrame({0, 36, b.width(), b.height() - 36});
}

// Builds the navigation stack of the Local tab so that it opens in the folder of the current
// sample, with the way back up already in place.
std::shared_ptr<ui::NavigationController> SVSampleImportTabViewController::makeLocalStack_() {
    const std::string root = documentsPath_();
    const std::string selected = currentSamplePath_();
    const finder::Extensions filter =
        mode_ == 1 ? finder::Extensions(std::vector<std::string>{"rx2"})
                   : (mode_ == 0 || mode_ == 2 ? finder::Extensions(kAudioExtensions) : std::nullopt);
    // The import of the Local tab offers the document types of the mode.
    std::optional<std::vector<std::string>> types;
    // The types follow the same modes as the extension filter above, so what can be imported is
    // also what gets listed. In other modes both stay unset.
    if (mode_ == 1)
        types = std::vector<std::string>{finder::kRex2TypeIdentifier};
    else if (mode_ == 0 || mode_ == 2)
        types = audioDocumentTypes();
    auto make = [&](const std::string& folder) {
        auto browser = std::make_shared<SVFinderViewController>(folder, root, false);
        browser->setAvailableExtensions(filter);
        if (types)
            browser->setAvailableUTIs(*types);
        browser->setSelectedItemPath(selected);
        return browser;
    };
    std::vector<std::shared_ptr<ui::ViewController>> stack;
    const auto rootParts = componentsOf(root);
    const auto folderParts = componentsOf(fs::path(selected).parent_path().string());
    // The loop below counts parts and does not compare them, so it relies on this test that the
    // sample lies under the root. Otherwise the stack is a single browser at the root.
    if (!selected.empty() && !rootParts.empty() && finder::isDestLocal(selected, root)) {
        // One browser per folder from the Documents folder down to the sample's folder.
        fs::path folder = fs::path(root).lexically_normal();
        auto first = make(folder.string());
        first->navigationItem().setTitle(folder.filename().string());
        stack.push_back(first);
        // Starts at the first part below the root. With root "/Docs" and sample
        // "/Docs/Drums/Kicks/a.wav" the parts from index 2 on are "Drums" and "Kicks", which makes
        // a stack of three browsers.
        for (size_t i = rootParts.size(); i < folderParts.size(); ++i) {
            folder /= folderParts[i];
            auto browser = make(folder.string());
            browser->navigationItem().setTitle(folderParts[i]);
            stack.push_back(browser);
        }
    } else {
        stack.push_back(make(root));
    }
    auto navigation = std::make_shared<ui::NavigationController>();
    navigation->setViewControllers(stack, false);
    navigation->setHidesBarsOnSwipe(true);
    return navigation;
}

// Swaps the child under the segment bar. Children are made on first use and kept, so returning to
// a segment finds its scroll position and folder as they were. An unknown segment number changes
// nothing.
void SVSampleImportTabViewController::segmentValueChanged(int64_t segment) {
    if (segment != kFactory && segment != kLocal)
        return;
    if (current_) {
        // A screen presented by the outgoing child is dismissed first, while that child is still
        // in place.
        if (current_->presentedViewController())
            current_->dismissViewController(false);
        // The order of view controller containment: announce the leaving, take out the view, then
        // leave the parent. The new child below goes the opposite way, with
        // didMoveToParentViewController last.
        current_->willMoveToParentViewController(nullptr);
        current_->view()->removeFromSuperview();
        current_->removeFromParentViewController();
    }
    segment_ = segment;
    // Mode 2 has the browser with tempos. Mode 1 uses the browser from factoryBrowserMaker_ if one
    // was given, and falls through to the plain list without it.
    if (segment == kFactory && mode_ == 2) {
        if (!factoryBrowser_) {
            factoryBrowser_ = std::make_shared<TolvarFactorySampleBrowserViewController>();
            factoryBrowser_->setSampleImportTabViewController(this);
            factoryBrowser_->setPlugin(plugin_);
            // Given directly, because the browser starts to listen for target changes only when
            // its view loads.
            factoryBrowser_->setTargetParameterIndex(targetParameterIndex_);
        }
        current_ = factoryBrowser_;
    } else if (segment == kFactory && mode_ == 1 && factoryBrowserMaker_) {
        if (!loopBrowser_)
            loopBrowser_ = factoryBrowserMaker_(*this);
        current_ = loopBrowser_;
    } else if (segment == kFactory) {
        if (!factoryViewController_)
            factoryViewController_ = std::make_shared<SVSampleImportViewController>(plugin_, targetParameterIndex_);
        current_ = factoryViewController_;
    } else {
        if (!userViewController_)
            userViewController_ = makeLocalStack_();
        current_ = userViewController_;
    }
    for (const auto& button : segmentButtons_)
        button->setSelected(button->tag() == segment);
    addChildViewController(current_);
    const cg::Rect b = view()->bounds();
    current_->view()->setFrame({0, 36, b.width(), b.height() - 36});
    view()->addSubview(current_->view());
    current_->didMoveToParentViewController(this);
}

// Takes a file chosen in a folder browser. Notifications without a path as a string are dropped
// before any state changes.
void SVSampleImportTabViewController::fileSelected(const fnd::Notification& notification) {
    const fnd::Value& info = notification.userInfo;
    if (!info.isDictionary() || !info.contains(SVFinderFileSelectedFilePath) ||
        !info[SVFinderFileSelectedFilePath].isString())
        return;
    const std::string path = info[SVFinderFileSelectedFilePath].asString();
    // Stored before the delegate is told, so the path is current during its callback.
    selectFilePath_ = path;
    if (const uint64_t identifier = userSampleAt_(path))
        sampleimport::chooseSample(plugin_, targetParameterIndex_, identifier);
    // The delegate hears of every choice, also one that no user sample matched.
    onSelectedUserSample();
}

// Gives the identifier of the user sample stored at this path, or 0 when the path is outside the
// documents directory, there is no library or the list does not hold it.
uint64_t SVSampleImportTabViewController::userSampleAt_(const std::string& path) {
    auto* library = sampleimport::sampleLibraryOf(plugin_);
    if (!library || !isDestLocal(path))
        return 0;
    // A file not there yet is waited for under a coordinated read (an error is ignored).
    if (std::error_code missing; !fs::exists(path, missing))
        fnd::FileCoordinator().coordinateReading(path, fnd::FileCoordinator::ReadingOptions::None,
                                                 [](const std::string&) {});
    // Taken after the coordinated read, so the library is not locked while waiting for a file.
    std::lock_guard lock(library->mutex());
    auto* list = library->manager().getListByDomain(kUserDomain);
    if (!list)
        return 0;
    // A file the list does not hold yet (imported a moment ago) is found after a refresh.
    for (int pass = 0; pass < 2; ++pass) {
        // The refresh is kept for the second pass, so a sample already in the list is found
        // without reading the folder again.
        if (pass == 1)
            list->refresh();
        const std::string base = list->directory();
        for (uint32_t i = 0; i < list->numberOfItems(); ++i) {
            auto* item = list->getListItem(int(i));
            // Compared as text, without resolving dots or links: directory "/Docs/Samples" and
            // item "Kicks/a.wav" match only "/Docs/Samples/Kicks/a.wav" written exactly so.
            if ((fs::path(base) / item->path()).string() == path)
                return item->identifier();
        }
    }
    return 0;
}

// Other folder browsers post the same notification, so it counts only when it comes from this
// screen's own stack. The refresh brings files just added or removed into the user list before one
// of them is chosen.
void SVSampleImportTabViewController::listUpdated(const fnd::Notification& notification) {
    if (!userViewController_ || !finderui::isFromBrowser(notification, userViewController_.get()))
        return;
    if (auto* library = sampleimport::sampleLibraryOf(plugin_)) {
        std::lock_guard lock(library->mutex());
        if (auto* list = library->manager().getListByDomain(kUserDomain))
            list->refresh();
    }
}
