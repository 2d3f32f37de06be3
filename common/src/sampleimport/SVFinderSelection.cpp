// The browsing screen's menus and its multiple-selection mode: the edit, sort, item and
// selection menus, deleting the chosen rows, and opening the Locations picker for Move
// and Copy.
#include <filesystem>

#include "sampleimport/SVFinderCellView.h"
#include "sampleimport/SVFinderDestination2ViewController.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/SVLocalizableStrings.h"

namespace fs = std::filesystem;

namespace {

// Falls back when there is no text, when it is empty, or when the lookup just returns the key. If
// "CreateNewFolder" comes back unchanged, the menu shows "New Folder".
std::string localized(const char* key, const char* fallback) {
    const auto text = SVLocalizableStrings::localizableString(key);
    return text && !text->empty() && *text != key ? *text : fallback;
}

// An entry that first closes its sheet and goes on once the sheet has gone.
std::function<void()> afterClosing(const std::weak_ptr<SVActionSheet>& weakSheet, std::function<void()> step) {
    return [weakSheet, step = std::move(step)] {
        auto sheet = weakSheet.lock();
        if (sheet && sheet->presentingViewController())
            sheet->dismissViewController(true, step);
        else
            step();
    };
}

std::shared_ptr<SVAlertAction> entry(const std::string& title, const char* symbol, std::function<void()> action) {
    return std::make_shared<SVAlertAction>(title, finderui::symbolImage(symbol), std::move(action));
}

} // namespace

// ---- selection mode

void SVFinderViewController::setSelecting(bool selecting) {
    selecting_ = selecting;
    auto* navigation = navigationController();
    if (selecting) {
        if (navigation)
            navigation->navigationBar()->setTintColor(ui::Color::redColor());
        initializeSelection();
    } else {
        if (navigation)
            navigation->navigationBar()->setTintColor(std::nullopt);
        selection_.reset();
    }
    reloadTable_();
    updateBarItems();
}

// selection_ has a value only in selection mode, with one flag per listed row; an empty optional
// means the mode is off.
void SVFinderViewController::initializeSelection() { selection_ = std::vector<bool>(datasource_.size(), false); }

// Toggles one row. With three flags and a list grown to five, a tap on row 4 first extends the
// flags to five and then sets the last one. A row beyond the list as well is ignored, and outside
// selection mode nothing happens.
void SVFinderViewController::selectItemAtIndexPath(size_t row) {
    if (!selection_)
        return;
    // A row listed after the mode began has no flag yet: it is given one.
    if (row < datasource_.size() && row >= selection_->size())
        selection_->resize(datasource_.size(), false);
    if (row >= selection_->size())
        return;
    (*selection_)[row] = !(*selection_)[row];
    if (tableView_)
        tableView_->reloadRowsAtIndexPaths({ui::IndexPath::forRow(row, 0)}, ui::TableViewRowAnimation::None);
}

// The flags and the list can differ in length after a reload, so the loop stops at the shorter
// one. The rows come out in ascending order and can be used as indexes into datasource_ until the
// list next changes.
std::vector<size_t> SVFinderViewController::chosenRows_() const {
    std::vector<size_t> rows;
    if (selection_)
        for (size_t i = 0; i < selection_->size() && i < datasource_.size(); ++i)
            if ((*selection_)[i])
                rows.push_back(i);
    return rows;
}

void SVFinderViewController::actionForSelectionButtonPushed() {
    const std::vector<size_t> rows = chosenRows_();
    if (rows.empty())
        return;
    auto sheet = std::make_shared<SVActionSheet>(std::to_string(rows.size()) + " selected items", std::nullopt);
    addTransferEntries_(sheet, rows);
    // This entry does not close its sheet: the sheet stays up during the deletion and
    // dismissItemMenu_ closes it after success. That is why it is kept in itemMenu_.
    auto remove = entry("Delete", "trash", weakCall_(&SVFinderViewController::deleteSelectedItems));
    remove->setDestructive(true);
    sheet->addWithAction(remove);
    itemMenu_ = sheet;
    sheet->showIn(*this);
}

void SVFinderViewController::deleteSelectedItems() {
    // Paths are collected instead of row numbers, because the list may have changed by the time
    // the result arrives.
    std::vector<std::string> targets;
    for (size_t row : chosenRows_())
        targets.push_back(datasource_[row].path);
    if (targets.empty())
        return;
    perform_([targets] { return finder::deleteItems(targets); },
             [targets](SVFinderViewController& self, const finder::Result& result) {
                 if (!result.ok) {
                     // The menu stays open. Items removed before the failure are gone
                     // from the disk, so their rows go; the others keep their flags.
                     std::vector<std::string> chosen;
                     // The chosen paths are noted before the reload, since afterwards the same row
                     // numbers may mean other items. Say a, b and c are listed and a and b chosen:
                     // if a is deleted and b fails, the new list is b, c and only b is flagged
                     // again.
                     for (size_t row : self.chosenRows_())
                         chosen.push_back(self.datasource_[row].path);
                     self.reloadDatasource();
                     if (self.selection_) {
                         self.selection_->assign(self.datasource_.size(), false);
                         for (size_t i = 0; i < self.datasource_.size(); ++i)
                             for (const auto& path : chosen)
                                 if (self.datasource_[i].path == path)
                                     (*self.selection_)[i] = true;
                     }
                     self.reloadTable_();
                     self.showAlert_("", result.message);
                     return;
                 }
                 auto& items = self.datasource_;
                 // After success the rows are removed by path from the list in memory, without
                 // reading the folder again.
                 std::erase_if(items, [&](const finder::Item& item) {
                     return std::find(targets.begin(), targets.end(), item.path) != targets.end();
                 });
                 // The flags are cut to the new length and cleared, and the screen stays in
                 // selection mode. With five rows and two deleted, three unset flags remain.
                 if (self.selection_)
                     self.selection_->assign(items.size(), false);
                 self.reloadTable_();
                 self.dismissItemMenu_();
             });
}

// Does nothing if no menu was opened or if it has already been closed.
void SVFinderViewController::dismissItemMenu_() {
    if (auto menu = itemMenu_; menu && menu->presentingViewController())
        menu->dismissViewController(true);
}

// ---- menus

void SVFinderViewController::editButtonPushed() {
    auto sheet = std::make_shared<SVActionSheet>(std::nullopt, std::nullopt);
    std::weak_ptr<SVActionSheet> weakSheet = sheet;
    sheet->addWithAction(entry("Sort", "arrow.up.arrow.down.circle",
                               afterClosing(weakSheet, weakCall_(&SVFinderViewController::showSortOptions))));
    // The import entry appears only when this finder accepts WAV or REX2 files; one match in
    // availableUTIs_ is enough.
    const bool importable =
        std::any_of(availableUTIs_.begin(), availableUTIs_.end(), [](const std::string& uti) {
            return uti == "com.microsoft.waveform-audio" || uti == finder::kRex2TypeIdentifier;
        });
    if (importable)
        sheet->addWithAction(entry(localized("ImportFromOthers", "Import from Files"), "folder",
                                   afterClosing(weakSheet, weakCall_(&SVFinderViewController::showFilesOption))));
    sheet->addWithAction(entry(localized("CreateNewFolder", "New Folder"), "folder.badge.plus",
                               afterClosing(weakSheet, weakCall_(&SVFinderViewController::showCreateFolderOption))));
    itemMenu_ = sheet;
    sheet->showIn(*this);
}

void SVFinderViewController::showSortOptions() {
    auto sheet = std::make_shared<SVActionSheet>(std::string("Sort"), std::nullopt);
    std::weak_ptr<SVActionSheet> weakSheet = sheet;
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // Sort entries act first and then close their sheet; the rows already listed are sorted.
    auto sortBy = [weakSelf, weakSheet](finder::SortType type) {
        return [weakSelf, weakSheet, type] {
            if (auto self = weakSelf.lock())
                static_cast<SVFinderViewController&>(*self).setSortType(type);
            if (auto sheet = weakSheet.lock(); sheet && sheet->presentingViewController())
                sheet->dismissViewController(true);
        };
    };
    sheet->addWithAction(entry("Modified Date", "clock", sortBy(finder::SortType::ModifiedDate)));
    sheet->addWithAction(entry("A-Z", "textformat.abc", sortBy(finder::SortType::Name)));
    itemMenu_ = sheet;
    sheet->showIn(*this);
}

// The entries keep the row number, not the item, and use it when they are tapped.
void SVFinderViewController::showItemMenu(size_t row) {
    if (row >= datasource_.size())
        return;
    auto sheet = std::make_shared<SVActionSheet>(datasource_[row].name, std::nullopt);
    std::weak_ptr<SVActionSheet> weakSheet = sheet;
    sheet->addWithAction(entry("Rename", "pencil", afterClosing(weakSheet, weakCall_([row](SVFinderViewController& self) {
                                                                    self.showRenamePrompt(row);
                                                                }))));
    addTransferEntries_(sheet, {row});
    // The destructive entry is the only confirmation; the sheet closes when the item is gone.
    auto remove = entry("Delete", "trash", weakCall_([row](SVFinderViewController& self) { self.deleteItem(row); }));
    remove->setDestructive(true);
    sheet->addWithAction(remove);
    itemMenu_ = sheet;
    sheet->showIn(*this);
}

void SVFinderViewController::addTransferEntries_(const std::shared_ptr<SVActionSheet>& sheet,
                                                 const std::vector<size_t>& rows) {
    const std::weak_ptr<SVActionSheet> weakSheet = sheet;
    // `transfer` uses references only while this function runs. The closure it returns holds
    // copies of the rows and the mode, because it is called on a tap, long after `rows` has gone;
    // in showItemMenu that is a temporary.
    auto transfer = [&](bool copying) {
        return afterClosing(weakSheet, weakCall_([rows, copying](SVFinderViewController& self) {
                                self.presentDestinationPicker(rows, copying);
                            }));
    };
    if (!hideMoveMenu_)
        sheet->addWithAction(entry("Move", "arrow.down.doc", transfer(false)));
    if (!hideCopyMenu_)
        sheet->addWithAction(entry("Copy", "doc.on.doc", transfer(true)));
}

// Whatever this screen is presenting, such as an open menu, is dismissed first, without animation,
// and the search opens when that is done. The search gets the same path and root, and inherit_ is
// run on it before it is shown.
void SVFinderViewController::searchButtonPushed() {
    auto open = [weakSelf = weak_from_this()] {
        auto self = std::static_pointer_cast<SVFinderViewController>(weakSelf.lock());
        if (!self)
            return;
        auto search = std::make_shared<SVFinderSearchViewController>(self->path_, self->rootPath_, self->onCloud_);
        self->inherit_(*search);
        self->presentViewController(std::make_shared<ui::NavigationController>(search), true);
    };
    if (presentedViewController())
        dismissViewController(false, open);
    else
        open();
}

// ---- move and copy

void SVFinderViewController::presentDestinationPicker(const std::vector<size_t>& rows, bool copying) {
    std::vector<std::string> sources;
    // Rows beyond the present list are skipped, and the picker does not open if none is left.
    for (size_t row : rows)
        if (row < datasource_.size())
            sources.push_back(datasource_[row].path);
    if (sources.empty())
        return;
    // Remembers the selected file only when it is the one thing being moved, so that
    // pickerFinished_ can follow it to its new place. A copy leaves the original where it was, so
    // the selection needs no change. This has to come before `sources` is moved away on the next
    // line.
    movedSelection_ = !copying && sources.size() == 1 && sources[0] == selectedItemPath_ ? sources[0] : std::string();
    startPicker_(std::move(sources), copying);
}

void SVFinderViewController::startPicker_(std::vector<std::string> sources, bool copying) {
    // One observation at a time: a new picker replaces the previous one's.
    pickerClosed();
    auto picker = std::make_shared<SVFinderDestination2ViewController>(std::move(sources), rootPath_);
    picker->setCopying(copying);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // A picker closed without a result (cancelled, or taken away) ends the observation.
    const uint64_t serial = ++pickerSerial_;
    picker->setOnClose([weakSelf, serial] {
        if (auto self = weakSelf.lock())
            static_cast<SVFinderViewController&>(*self).pickerClosedFor_(serial);
    });
    presentViewController(std::make_shared<ui::NavigationController>(picker), true, [weakSelf] {
        auto self = std::static_pointer_cast<SVFinderViewController>(weakSelf.lock());
        // The observation starts only after the picker has come up. If it was closed before that,
        // its close handler has already run, and an observer added now would have no picker to end
        // it.
        if (!self || !self->presentedViewController())
            return;
        auto* raw = self.get();
        // The callback holds a plain pointer to this screen, so the observation must not outlive
        // it.
        self->pickerObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
            SVFinderFileDidMoveNotification, nullptr, [raw](const fnd::Notification& n) { raw->pickerFinished_(n); },
            raw);
    });
}

// A handle of 0 means that nothing is observed, so repeated calls do nothing.
void SVFinderViewController::pickerClosed() {
    if (pickerObserver_ != 0)
        fnd::NotificationCenter::defaultCenter().removeObserver(pickerObserver_);
    pickerObserver_ = 0;
}

void SVFinderViewController::pickerClosedFor_(uint64_t serial) {
    if (serial == pickerSerial_)
        pickerClosed();
}

// Runs when the destination browser posts its result, while that picker is still open. A
// notification without the destination gives an empty string: the lists are still refreshed, but
// the selection does not move.
void SVFinderViewController::pickerFinished_(const fnd::Notification& notification) {
    const fnd::Value& info = notification.userInfo;
    const std::string destination =
        info.isDictionary() && info.contains(SVFinderFileDidMoveDestionation)
            ? info[SVFinderFileDidMoveDestionation].asString()
            : std::string();
    // Leaving selection mode first drops the flags, which belong to the rows of the old list.
    setSelecting(false);
    postListUpdated_(destination);
    if (!movedSelection_.empty() && !destination.empty()) {
        // If "/Docs/kick.wav" was selected and moved to "/Docs/Drums", the selection becomes
        // "/Docs/Drums/kick.wav" and is announced as a newly chosen file.
        selectedItemPath_ = (fs::path(destination) / fs::path(movedSelection_).filename()).string();
        postFileSelected_(selectedItemPath_);
    }
    // Cleared so that the next result cannot move the selection a second time.
    movedSelection_.clear();
    pickerClosed();
    // The folder is listed again only now, and the table is redrawn from the new list.
    reloadDatasource();
    reloadTable_();
}
