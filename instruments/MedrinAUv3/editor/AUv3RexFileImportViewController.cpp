/*
 * Runs a table of factory loops by category or by search hit and turns a tap on a row into a
 * parameter change on the plugin. The constructor fetches the two sample lists and builds the
 * category dictionary; from then on rows are resolved through itemAt, which goes by search results
 * while a search word is set and by category otherwise. A tap goes through setRexFile, which sets
 * the parameter, posts the choice and freezes the view until finishedLoadingFile or the screen's
 * disappearance calls unfreezeView. List access is guarded by the library's mutex, and
 * factoryLibrary_ and userLibrary_ are set only when library_ is, so a non-null list means that
 * library_ can be dereferenced. The notification callbacks hold a bare `this`, so each one has to
 * be removed before the controller dies, while blocks queued for later hold a weak reference.
 */
#include "AUv3RexFileImportViewController.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "RexPlugin.h"
#include "SorvikRexNotificationCenter.h"
#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/ListItem.h"
#include "samples/SampleList.h"
#include "ui/Font.h"
#include "ui/NSStringVelmarUtil.h"
#include "ui/SVLocalizableStrings.h"
#include "ui/SorvikInstrumentEditorController.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFactoryDomain = 3;
constexpr int32_t kUserDomain = 2;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Drops the folder and the last extension: "loops/x_brk_1.rx2" gives "x_brk_1", and "a.b.rx2"
// gives "a.b".
std::string stem(const std::string& path) { return fs::path(path).stem().string(); }

// Runs `block` now on the main thread, or later from the main queue on any other thread.
void onMain(std::function<void()> block) {
    // On the main thread the block has already run when onMain returns; on any other thread it has
    // merely been queued. Callers therefore must not rely on either order, and blocks should hold
    // weak references because the controller may be gone by the time they run.
    if (fnd::RunLoop::main().isOwnerThread())
        block();
    else
        fnd::DispatchQueue::main().async(std::move(block));
}

} // namespace

// The table's order is the order of the sections on screen, and a category's position here is the
// section number used by the lookups. A code must be in lower case, because it is searched for in
// a lower-cased file name.
const std::vector<AUv3RexFileImportViewController::Category>& AUv3RexFileImportViewController::categoryTable() {
    static const std::vector<Category> table = {
        {"Breaks", "brk"}, {"Drums", "drm"}, {"Tops", "top"},  {"Percussion", "prc"}, {"Synth", "syn"},
        {"Keyboard", "key"}, {"Bass", "bas"},  {"Music", "mus"}, {"Vocal", "vox"},
    };
    return table;
}

bool AUv3RexFileImportViewController::nameHasCode(const std::string& lowerName, const std::string& code) {
    const size_t at = lowerName.find(code);
    if (at == std::string::npos)
        return false;
    // Skips the code and one separator. In "x_brk_1.rx2" the code "brk" is found at 2, so the
    // character tested is at 2 + 3 + 1 = 6, the "1". Later occurrences are not tried: "brks_brk_1"
    // finds the code at 0, tests the "_" at 4 and is rejected. The length check covers names that
    // end right after the code.
    const size_t digit = at + code.size() + 1;
    return digit < lowerName.size() && std::isdigit(static_cast<unsigned char>(lowerName[digit]));
}

// The lists must be fetched before setupSampleDictionary, which reads the factory list. The target
// observer is registered here and not in viewWillAppear, so a change of target slot is followed
// even while the screen is hidden or its view has not been loaded.
AUv3RexFileImportViewController::AUv3RexFileImportViewController(Plugin* plugin) : plugin_(plugin) {
    library_ = sampleimport::sampleLibraryOf(plugin_);
    if (library_) {
        std::lock_guard lock(library_->mutex());
        factoryLibrary_ = library_->manager().getListByDomain(kFactoryDomain);
        userLibrary_ = library_->manager().getListByDomain(kUserDomain);
    }
    setupSampleDictionary();
    targetObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        SVSampleImportTabTargetChanged, nullptr, [this](const fnd::Notification& n) { targetChanged(n); });
}

// Removes whatever observers are still registered, including those left when the screen was never
// told that it disappeared. Without this a later post would call into a destroyed object.
AUv3RexFileImportViewController::~AUv3RexFileImportViewController() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (const auto& [name, id] : observers_)
        center.removeObserver(id);
    if (targetObserver_ != 0)
        center.removeObserver(targetObserver_);
}

// Null when there is no plugin, no processor, or a generator of another type, so every caller has
// to check the result.
velmar::sorvik::plugin::rex::RexPlugin* AUv3RexFileImportViewController::getProcessor() const {
    auto* processor = plugin_ ? plugin_->getProcessor() : nullptr;
    return processor ? dynamic_cast<velmar::sorvik::plugin::rex::RexPlugin*>(processor->getGenerator()) : nullptr;
}

void AUv3RexFileImportViewController::setupSampleDictionary() {
    categories_.clear();
    factorySamples_.clear();
    for (const Category& category : categoryTable()) {
        categories_.push_back(category.name);
        // Creates an empty entry even for a category that gets no files. The lookups use
        // factorySamples_.at(), which would throw for a missing key.
        factorySamples_[category.name];
    }
    if (!factoryLibrary_)
        return;
    std::lock_guard lock(library_->mutex());
    for (uint32_t i = 0; i < factoryLibrary_->numberOfItems(); ++i) {
        // The dictionary keeps this bare pointer, which belongs to the list. The entries are valid
        // only as long as the list keeps its items; call setupSampleDictionary again if they are
        // replaced.
        velmar::pelk::ListItem* item = factoryLibrary_->getListItem(int(i));
        const std::string name = lower(fs::path(item->path()).filename().string());
        // The loop does not stop at the first match, so a file named "x_brk_1_top_2.rx2" is listed
        // under both Breaks and Tops. The stored name is in lower case because it is taken from
        // the lowered file name.
        for (const Category& category : categoryTable())
            if (nameHasCode(name, category.code))
                factorySamples_[category.name].push_back({stem(name), item});
    }
}

std::string AUv3RexFileImportViewController::getCategoryName(size_t category) const {
    return category < categories_.size() ? categories_[category] : std::string();
}

size_t AUv3RexFileImportViewController::numSamplesInCategory(size_t category) const {
    if (category >= categories_.size())
        return 0;
    return factorySamples_.at(categories_[category]).size();
}

const AUv3RexFileItem* AUv3RexFileImportViewController::getSample(size_t index, size_t category) const {
    if (category >= categories_.size())
        return nullptr;
    const auto& items = factorySamples_.at(categories_[category]);
    return index < items.size() ? &items[index] : nullptr;
}

// Takes the name from the item's path again instead of using the stored name, which has lost its
// capitals.
std::string AUv3RexFileImportViewController::getSampleName(size_t index, size_t category) const {
    const AUv3RexFileItem* sample = getSample(index, category);
    return sample ? stem(sample->item->path()) : std::string();
}

// Converts a place within a category into a position in the whole factory list by way of the
// item's identifier, as the two orders have nothing to do with each other.
int AUv3RexFileImportViewController::sampleIndexForIndex(size_t index, size_t category) const {
    const AUv3RexFileItem* sample = getSample(index, category);
    if (!sample || !factoryLibrary_)
        return -1;
    std::lock_guard lock(library_->mutex());
    return factoryLibrary_->getIndexById(sample->item->identifier());
}

// Linear search in section order, so a loop listed under several categories is reported in the
// first of them. `category` and `index` are left untouched when the result is false.
bool AUv3RexFileImportViewController::getCategory(int& category, int& index, uint64_t sampleId) const {
    for (size_t c = 0; c < categories_.size(); ++c) {
        const auto& items = factorySamples_.at(categories_[c]);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].item->identifier() == sampleId) {
                category = int(c);
                index = int(i);
                return true;
            }
    }
    return false;
}

velmar::pelk::ListItem* AUv3RexFileImportViewController::itemAt(const ui::IndexPath& path) const {
    if (!factoryLibrary_)
        return nullptr;
    // In the category branch sampleIndexForIndex locks the same mutex again on this thread, so
    // this method relies on the library's mutex being recursive.
    std::lock_guard lock(library_->mutex());
    if (isSearching()) {
        if (path.row >= searchResults_.size())
            return nullptr;
        // A search hit is a position in the factory list, delivered earlier by a notification. It
        // is checked against the current length because the list may have become shorter since
        // then. The sign is tested first, since -1 converted to uint32_t would be a huge number.
        const int position = searchResults_[path.row];
        return position >= 0 && uint32_t(position) < factoryLibrary_->numberOfItems()
                   ? factoryLibrary_->getListItem(position)
                   : nullptr;
    }
    const int position = sampleIndexForIndex(path.row, path.section);
    return position >= 0 && uint32_t(position) < factoryLibrary_->numberOfItems() ? factoryLibrary_->getListItem(position)
                                                                                   : nullptr;
}

void AUv3RexFileImportViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // The search field's callback holds a weak reference, so the field, which the controller
    // itself owns, neither keeps the controller alive nor calls it after its end.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    searchBar_ = sampleimport::makeSearchField(view()->bounds().width(), kSearchBarHeight,
                                               [weakSelf](const std::string& text) {
                                                   if (auto self = std::static_pointer_cast<AUv3RexFileImportViewController>(
                                                           weakSelf.lock()))
                                                       self->updateSearchResults(text);
                                               });
    view()->addSubview(searchBar_);
    browser_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    browser_->setDataSource(this);
    browser_->setDelegate(this);
    view()->addSubview(browser_);
}

void AUv3RexFileImportViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const cg::Rect b = view()->bounds();
    if (searchBar_)
        searchBar_->setFrame({0, 0, b.width(), kSearchBarHeight});
    // The table takes what the search bar leaves: a view 500 high gives it 464. The maximum keeps
    // the height from going negative in a view lower than 36.
    if (browser_)
        browser_->setFrame({0, kSearchBarHeight, b.width(), std::max(0.0, b.height() - kSearchBarHeight)});
    if (loadingView_)
        loadingView_->setFrame(b);
}

// Keeps at most one observer per name. Dropping the old one first matters because viewWillAppear
// and the play button can both register a name again, and overwriting the map entry would lose the
// id needed to remove the earlier observer.
void AUv3RexFileImportViewController::observe_(
    const char* name, void (AUv3RexFileImportViewController::*handler)(const fnd::Notification&)) {
    forget_(name);
    observers_[name] = fnd::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [this, handler](const fnd::Notification& n) { (this->*handler)(n); });
}

// Does nothing for a name that is not observed, so it can be called without checking first.
void AUv3RexFileImportViewController::forget_(const char* name) {
    const auto it = observers_.find(name);
    if (it == observers_.end())
        return;
    fnd::NotificationCenter::defaultCenter().removeObserver(it->second);
    observers_.erase(it);
}

// Registers the observers that viewDidDisappear drops. The one for the end of a preview is not
// among them; it is added when a preview starts.
void AUv3RexFileImportViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    observe_("SVSampleListSearchCompleted", &AUv3RexFileImportViewController::searchReturned);
    observe_(Tessaro::RexEngineFileLoadFinished, &AUv3RexFileImportViewController::finishedLoadingFile);
    observe_(SVUserSamplePoolUpdated, &AUv3RexFileImportViewController::datasourceUpdated);
    // The overlay is built once and kept for later appearances. It is added after the search bar
    // and the table, so it lies over both.
    if (!loadingView_) {
        loadingView_ = std::make_shared<ui::View>(view()->bounds());
        loadingView_->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
        // The label is inset by the navigation bar's height at the top and at the bottom, which
        // keeps the text centred in the view: with a height of 600 and a bar of 44 it starts at 44
        // and is 512 high.
        const double inset = navigationController() ? navigationController()->navigationBar()->frame().height() : 0;
        auto label = std::make_shared<ui::Label>(
            cg::Rect{0, inset, view()->bounds().width(), std::max(0.0, view()->bounds().height() - 2 * inset)});
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(ui::Font::systemFontOfSize(30));
        label->setAdjustsFontSizeToFitWidth(true);
        label->setTextColor(ui::Color::whiteColor());
        label->layer()->setShadowColor(ui::Color::blackColor().cgColor());
        label->layer()->setShadowOffset({0.5, 0.5});
        label->layer()->setShadowRadius(0);
        label->layer()->setShadowOpacity(1);
        // The extension's strings may lack the text; a plain one stands in.
        auto text = SVLocalizableStrings::localizableString("RexFileLoading");
        label->setText(text && *text != "RexFileLoading" ? *text : "Loading loop...");
        loadingView_->addSubview(label);
        view()->addSubview(loadingView_);
    }
    loadingView_->setHidden(true);
    refresh();
}

// Ends the search, so the next appearance starts with the categories and can select the loaded
// loop again. The view is unfrozen here because the load observer is dropped once the screen is
// gone, and a load that finished after that would leave the view frozen.
void AUv3RexFileImportViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    searchWord_.clear();
    searchResults_.clear();
    if (searchBar_)
        searchBar_->setText("");
    unfreezeView();
    cancelPreview_();
}

// The target observer is deliberately absent from these names; it stays registered until the
// destructor.
void AUv3RexFileImportViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    for (const char* name : {"SVSampleListSearchCompleted", SVUserSamplePoolUpdated, Tessaro::RexPreviewDidFinish,
                             Tessaro::RexEngineFileLoadFinished})
        forget_(name);
}

void AUv3RexFileImportViewController::refresh() {
    rexFileID_ = 0;
    if (auto* processor = plugin_ ? plugin_->getProcessor() : nullptr; processor && processor->getController())
        if (const auto* control =
                processor->getController()->getControl(static_cast<unsigned long>(std::max(0, targetParameterIndex_))))
            rexFileID_ = targetParameterIndex_ >= 0 ? control->getIdParameter() : 0;
    if (!browser_)
        return;
    browser_->reloadData();
    int category = -1, index = -1;
    // Rows are search hits during a search, so a category position would point at an unrelated
    // row; the selection is left alone then.
    if (!isSearching() && getCategory(category, index, rexFileID_) &&
        size_t(index) < numberOfRowsInSection(*browser_, size_t(category))) {
        // Scrolls the loaded loop to the middle of the table. A loop that is in no category, such
        // as one from the user list, selects nothing.
        const ui::IndexPath path{size_t(category), size_t(index)};
        browser_->selectRowAtIndexPath(path, false, ui::TableViewScrollPosition::Middle);
    }
}

size_t AUv3RexFileImportViewController::numberOfSectionsInTableView(ui::TableView&) {
    return isSearching() ? 1 : categories_.size();
}

size_t AUv3RexFileImportViewController::numberOfRowsInSection(ui::TableView&, size_t section) {
    return isSearching() ? searchResults_.size() : numSamplesInCategory(section);
}

std::optional<std::string> AUv3RexFileImportViewController::titleForHeaderInSection(ui::TableView&, size_t section) {
    if (isSearching())
        return std::nullopt;
    return getCategoryName(section);
}

std::vector<std::string> AUv3RexFileImportViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    std::vector<std::string> titles;
    // Without a target slot there is no index strip either. The titles keep the order and number
    // of the sections, so a title's position is also its section number.
    if (isSearching() || targetParameterIndex_ == -1)
        return titles;
    for (const std::string& name : categories_)
        titles.push_back(name == "Percussion" ? "Perc" : name == "Keyboard" ? "Keys" : name);
    return titles;
}

std::shared_ptr<ui::TableViewCell> AUv3RexFileImportViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                          const ui::IndexPath& path) {
    // A reused cell still carries the delegate, state and title of its former row, so all of them
    // are set again below whether the cell is new or not.
    auto cell = std::dynamic_pointer_cast<SVSampleImportViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = std::make_shared<SVSampleImportViewCell>(kCellIdentifier);
    cell->setDelegate(this);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    auto selected = std::make_shared<ui::View>(cg::Rect{});
    selected->setBackgroundColor(ui::Color(0.298, 0.631, 1.0, 0.4));
    cell->setSelectedBackgroundView(selected);
    // An empty optional never equals a path, so all rows are idle when nothing is playing.
    cell->setState(playingFileIndexPath_ == path ? SVSampleImportViewCell::kStatePlaying
                                                 : SVSampleImportViewCell::kStateIdle);
    std::string title;
    if (isSearching()) {
        if (auto* item = itemAt(path))
            title = stem(item->path());
    } else {
        title = getSampleName(path.row, path.section);
    }
    cell->main()->setText(title);
    return cell;
}

void AUv3RexFileImportViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    setRexFile(itemAt(path));
}

// A null item, which itemAt returns for a stale or missing row, is ignored. The parameter is set
// before the notification is posted, so observers already find the new choice in place.
void AUv3RexFileImportViewController::setRexFile(velmar::pelk::ListItem* item) {
    auto* rex = getProcessor();
    if (!rex || !item)
        return;
    SorvikInstrumentEditorController::setIdMacroParameter(plugin_->getProcessor(), targetParameterIndex_,
                                                          item->identifier());
    rexFileID_ = item->identifier();
    fnd::Value::Dictionary info{
        {"SVRexFileImportRexFileParamID", fnd::Value(targetParameterIndex_)},
        {"SVRexFileImportRexFileID", fnd::Value(static_cast<unsigned long long>(rexFileID_))},
        {"uuid", fnd::Value(rex->instanceId())},
    };
    fnd::NotificationCenter::defaultCenter().post(Tessaro::SVRexFileImportRexFileSelected, nullptr,
                                                  fnd::Value(std::move(info)));
    // Frozen until the next load finishes.
    frozen_ = true;
    // Disabling the whole view blocks further taps as well as scrolling. It is enabled again by
    // unfreezeView, at the end of its fade.
    view()->setUserInteractionEnabled(false);
    if (loadingView_) {
        loadingView_->setAlpha(0);
        loadingView_->setHidden(false);
        ui::View::animateWithDuration(kFadeDuration, [this] { loadingView_->setAlpha(1); });
    }
}

void AUv3RexFileImportViewController::unfreezeView() {
    if (!frozen_)
        return;
    // Cleared before the fade starts, so a second call during the fade returns at once and a new
    // choice can set it again.
    frozen_ = false;
    if (!loadingView_) {
        view()->setUserInteractionEnabled(true);
        return;
    }
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ui::View::animateWithDuration(
        kFadeDuration, [this] { loadingView_->setAlpha(0); },
        [weakSelf](bool) {
            // The completion runs after the fade. If another loop was chosen in the meantime,
            // frozen_ is true again and the overlay must stay up for that load.
            auto self = std::static_pointer_cast<AUv3RexFileImportViewController>(weakSelf.lock());
            if (!self || self->frozen_)
                return;
            self->loadingView_->setHidden(true);
            self->view()->setUserInteractionEnabled(true);
        });
}

void AUv3RexFileImportViewController::finishedLoadingFile(const fnd::Notification& notification) {
    // Only a load of this browser's own instance (any slot) frees the screen.
    auto* rex = getProcessor();
    // The notification centre is shared by all instances of the plugin in the process, so the uuid
    // is compared with this instance's own. A post without a uuid is ignored.
    const fnd::Value& info = notification.userInfo;
    if (!rex || !info.isDictionary() || !info.contains("uuid") ||
        info["uuid"].asString() != rex->instanceId())
        return;
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // The post may come from a thread other than the main one, while views have to be changed on
    // the main thread.
    onMain([weakSelf] {
        if (auto self = std::static_pointer_cast<AUv3RexFileImportViewController>(weakSelf.lock()))
            self->unfreezeView();
    });
}

void AUv3RexFileImportViewController::reloadAndReselect_() {
    if (!browser_)
        return;
    // The selection is read before the reload and put back afterwards without scrolling. It is
    // remembered as a row position, not as a loop.
    const auto selected = browser_->indexPathForSelectedRow();
    browser_->reloadData();
    if (selected)
        browser_->selectRowAtIndexPath(*selected, false, ui::TableViewScrollPosition::None);
}

// The observer and the playing row are cleared here directly, so the row's state does not depend
// on a finish notification arriving after the cancel.
void AUv3RexFileImportViewController::cancelPreview_() {
    if (auto* rex = getProcessor())
        rex->cancelRexLoopPreview();
    forget_(Tessaro::RexPreviewDidFinish);
    playingFileIndexPath_.reset();
}

void AUv3RexFileImportViewController::sampleImportCellPlayButtonPushed(SVSampleImportViewCell& cell) {
    if (!browser_)
        return;
    const auto path = browser_->indexPathForCell(cell);
    if (!path)
        return;
    auto* item = itemAt(*path);
    auto* rex = getProcessor();
    if (!item || !rex)
        return;
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // The button is a toggle. For a playing row the reload is queued for the main queue, so the
    // table is not rebuilt within the callback of one of its own cells.
    if (cell.state() == SVSampleImportViewCell::kStatePlaying) {
        cancelPreview_();
        fnd::DispatchQueue::main().async([weakSelf] {
            if (auto self = std::static_pointer_cast<AUv3RexFileImportViewController>(weakSelf.lock()))
                self->reloadAndReselect_();
        });
        return;
    }
    std::string file;
    {
        // The lock covers just the path lookup and is released before the preview starts. library_
        // needs no check: itemAt has returned an item, so the factory list exists.
        std::lock_guard lock(library_->mutex());
        file = factoryLibrary_->getSamplePath(item->identifier());
    }
    rex->previewRexLoop(file);
    observe_(Tessaro::RexPreviewDidFinish, &AUv3RexFileImportViewController::itemDidFinishPlaying);
    // Replaces the row of any earlier preview, so the reload shows that row as idle and this one
    // as playing.
    playingFileIndexPath_ = *path;
    reloadAndReselect_();
}

void AUv3RexFileImportViewController::itemDidFinishPlaying(const fnd::Notification&) {
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // All three steps run on the main thread, since the observer map, the playing row and the
    // table are used there as well.
    onMain([weakSelf] {
        auto self = std::static_pointer_cast<AUv3RexFileImportViewController>(weakSelf.lock());
        if (!self)
            return;
        self->forget_(Tessaro::RexPreviewDidFinish);
        self->playingFileIndexPath_.reset();
        self->reloadAndReselect_();
    });
}

void AUv3RexFileImportViewController::targetChanged(const fnd::Notification& notification) {
    const fnd::Value& info = notification.userInfo;
    if (!info.isDictionary() || !info.contains(SVSampleImportTabTargetNumber))
        return;
    // The new target has its own loaded loop, so refresh reads its identifier and moves the
    // selection. Before the view is loaded, refresh updates the identifier and stops there.
    targetParameterIndex_ = int(info[SVSampleImportTabTargetNumber].asInt());
    refresh();
}

void AUv3RexFileImportViewController::searchReturned(const fnd::Notification& notification) {
    const fnd::Value& info = notification.userInfo;
    if (!info.isDictionary() || !info.contains("SVSampleListSearchResults") ||
        !info["SVSampleListSearchResults"].isArray())
        return;
    // The new hits replace the old ones entirely. They are positions in the factory list, not
    // identifiers, and itemAt resolves them when a row is drawn or tapped.
    searchResults_.clear();
    for (const fnd::Value& position : info["SVSampleListSearchResults"].asArray())
        searchResults_.push_back(int(position.asInt()));
    if (browser_)
        browser_->reloadData();
}

// The search itself answers through searchReturned, which fills the rows. With a single character
// the earlier word and hits stay: shortening "ab" to "a" still shows the hits for "ab", and only
// an empty text returns to the categories.
void AUv3RexFileImportViewController::updateSearchResults(const std::string& text) {
    if (text.empty()) {
        searchWord_.clear();
        searchResults_.clear();
    } else if (text.size() > 1) {
        searchWord_ = lower(text);
        if (factoryLibrary_) {
            std::lock_guard lock(library_->mutex());
            factoryLibrary_->searchItem(searchWord_);
        }
    }
    if (browser_)
        browser_->reloadData();
}

void AUv3RexFileImportViewController::datasourceUpdated(const fnd::Notification&) {
    if (browser_)
        reloadAndReselect_();
}

size_t AUv3RexFileImportViewController::numSamplesInBank(int bank) const {
    auto* list = bank == 0 ? factoryLibrary_ : bank == 1 ? userLibrary_ : nullptr;
    if (!list)
        return 0;
    std::lock_guard lock(library_->mutex());
    return list->numberOfItems();
}

std::string AUv3RexFileImportViewController::getSampleNameFromBank(int bank, size_t index) const {
    auto* list = bank == 0 ? factoryLibrary_ : bank == 1 ? userLibrary_ : nullptr;
    if (!list)
        return {};
    std::lock_guard lock(library_->mutex());
    return index < list->numberOfItems() ? stem(list->getListItem(int(index))->path()) : std::string();
}

// Sets the parameter alone: unlike setRexFile it neither posts the choice nor freezes the view.
// The identifier is copied under the lock, which is released before the parameter is set.
void AUv3RexFileImportViewController::loadSample(int bank, size_t index) {
    auto* list = bank == 0 ? factoryLibrary_ : bank == 1 ? userLibrary_ : nullptr;
    if (!list)
        return;
    uint64_t identifier = 0;
    {
        std::lock_guard lock(library_->mutex());
        if (index >= list->numberOfItems())
            return;
        identifier = list->getListItem(int(index))->identifier();
    }
    loadSampleWithIdentifier(identifier);
}

void AUv3RexFileImportViewController::loadSampleWithIdentifier(uint64_t identifier) {
    setCurrentRexFile(targetParameterIndex_, identifier);
}

void AUv3RexFileImportViewController::setCurrentRexFile(int index, uint64_t identifier) {
    if (!plugin_)
        return;
    SorvikInstrumentEditorController::setIdMacroParameter(plugin_->getProcessor(), index, identifier);
}

bool AUv3RexFileImportViewController::importUserSampleFromPath(const std::string& path) {
    std::error_code error;
    // The overload with an error code returns false for a missing or unreadable path instead of
    // throwing.
    if (!fs::is_regular_file(path, error))
        return false;
    const std::string folder = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
    if (folder.empty())
        return false;
    // Both paths are made canonical so that symbolic links and ".." parts cannot hide that the
    // file is already in the folder.
    const fs::path source = fs::weakly_canonical(path, error);
    const fs::path directory = fs::weakly_canonical(folder, error);
    // Compares whole path components. With the folder "/u/Samples", "/u/Samples/sub/a.rx2" becomes
    // "sub/a.rx2" and is refused, while "/u/Samples2/a.rx2" becomes "../Samples2/a.rx2" and is
    // copied. An empty result means that no relative path exists, which also counts as outside.
    const auto relative = source.lexically_relative(directory);
    if (!relative.empty() && *relative.begin() != "..")
        return false;
    // Makes the folder on the first import. A failure is not tested here, because the copy below
    // then fails and returns false.
    fs::create_directories(directory, error);
    // Never replaces a different file of the same name: the copy takes a free numbered one.
    const std::string target = NSStringVelmarUtil::getGoodPath((directory / source.filename()).string());
    // With copy_options::none an existing target is an error, so a file that appears under the
    // chosen name in the meantime is not overwritten.
    if (!fs::copy_file(source, target, fs::copy_options::none, error))
        return false;
    // The list is refreshed after the copy so that the new file can be found. Without a user list
    // the copy still counts as a success.
    if (userLibrary_) {
        std::lock_guard lock(library_->mutex());
        userLibrary_->refresh();
    }
    return true;
}
