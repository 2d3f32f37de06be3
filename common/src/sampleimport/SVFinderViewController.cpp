// The browsing screen of the file browser and the behaviour every finder screen shares.
#include <filesystem>

#include "foundation/DispatchQueue.h"
#include "sampleimport/SVFinderCellView.h"
#include "sampleimport/SVFinderDestination2ViewController.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/SVLocalizableStrings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCellIdentifier = "SVFinderCellIndentifier";

std::shared_ptr<ui::BarButtonItem> symbolItem(const char* symbol, std::function<void()> action) {
    auto item = std::make_shared<ui::BarButtonItem>("", ui::BarButtonItemStyle::Plain,
                                                    [action = std::move(action)](ui::BarButtonItem&) { action(); });
    item->setImage(finderui::symbolImage(symbol));
    return item;
}

} // namespace

ui::ViewController& finderui::presentedRoot(ui::ViewController& screen) {
    if (auto* navigation = screen.navigationController())
        return *navigation;
    return screen;
}

void finderui::dismissScreen(ui::ViewController& screen, std::function<void()> closed) {
    ui::ViewController& root = presentedRoot(screen);
    if (root.presentingViewController())
        root.dismissViewController(true, std::move(closed));
    else if (closed)
        closed();
}

fnd::Value finderui::objectValue(const void* browser) {
    return fnd::Value(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(browser)));
}

bool finderui::isFromBrowser(const fnd::Notification& notification, const void* browser) {
    const fnd::Value& info = notification.userInfo;
    return browser && info.isDictionary() && info.contains(SVFinderViewControllerObject) &&
           info[SVFinderViewControllerObject].isInt() &&
           uintptr_t(info[SVFinderViewControllerObject].asInt()) == reinterpret_cast<uintptr_t>(browser);
}

SVFinderViewController::SVFinderViewController(std::string path, std::string rootPath, bool onCloud)
    : path_(std::move(path)), rootPath_(std::move(rootPath)), onCloud_(onCloud) {}

SVFinderViewController::~SVFinderViewController() { pickerClosed(); }

void SVFinderViewController::setSortType(finder::SortType type) {
    sortType_ = type;
    finder::sortItems(datasource_, sortType_);
    if (tableView_)
        tableView_->reloadData();
}

void SVFinderViewController::reloadDatasource() {
    datasource_ = finder::listFolder(path_, availableExtensions_, sortType_);
}

void SVFinderViewController::reloadTable_() {
    if (tableView_)
        tableView_->reloadData();
}

void SVFinderViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    if (navigationItem().title().empty())
        navigationItem().setTitle(fs::path(path_).filename().string());
    updateBarItems();
}

void SVFinderViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    reloadDatasource();
    reloadTable_();
    if (!tableView_)
        return;
    // The chosen file's row is highlighted; with several matches, the last.
    std::optional<size_t> chosen;
    for (size_t i = 0; i < datasource_.size(); ++i)
        if (!selectedItemPath_.empty() && datasource_[i].path == selectedItemPath_)
            chosen = i;
    if (chosen)
        tableView_->selectRowAtIndexPath(ui::IndexPath::forRow(*chosen, 0), false, ui::TableViewScrollPosition::None);
    if (auto* navigation = navigationController()) {
        navigation->setDelegate(std::dynamic_pointer_cast<ui::NavigationControllerDelegate>(weak_from_this().lock()));
        if (navigation->isNavigationBarHidden() && showsNavigationBar_())
            navigation->setNavigationBarHidden(false);
    }
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> SVFinderViewController::animationControllerForOperation(
    ui::NavigationController&, ui::NavigationControllerOperation operation, ui::ViewController& from,
    ui::ViewController& to) {
    if (operation == ui::NavigationControllerOperation::Pop)
        return nullptr;
    const auto* shown = dynamic_cast<SVFinderViewController*>(&from);
    const auto* pushed = dynamic_cast<SVFinderViewController*>(&to);
    if (!shown || !pushed || pushed->path() != fs::path(shown->path()).parent_path().string())
        return nullptr;
    return std::make_shared<SVFinderTransitionAnimation>();
}

void SVFinderTransitionAnimation::animateTransition(ui::ViewControllerContextTransitioning& context) {
    ui::View& container = context.containerView();
    const auto& from = context.fromViewController().view();
    const auto& to = context.toViewController().view();
    const cg::Rect frame = context.finalFrameForViewController(context.toViewController());
    const double width = container.bounds().width();
    container.insertSubviewBelow(to, from.get());
    to->setFrame(frame.offsetBy(-width, 0));
    ui::View::animateWithDuration(
        transitionDuration(context),
        [&] {
            from->setFrame(from->frame().offsetBy(width, 0));
            to->setFrame(frame);
        },
        context.completionBlock());
}

void SVFinderViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // A press held while the screen leaves must not leave a preview playing.
    fnd::NotificationCenter::defaultCenter().post(SVFinderFilePreviewEndNotification, nullptr);
}

void SVFinderViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    if (tableView_)
        tableView_->setFrame(view()->bounds());
}

std::function<void()> SVFinderViewController::weakCall_(std::function<void(SVFinderViewController&)> action) {
    return [weakSelf = weak_from_this(), action = std::move(action)] {
        if (auto self = weakSelf.lock())
            action(static_cast<SVFinderViewController&>(*self));
    };
}

void SVFinderViewController::updateBarItems() {
    auto& item = navigationItem();
    if (selecting_) {
        item.setRightBarButtonItems({symbolItem("ellipsis", weakCall_(&SVFinderViewController::actionForSelectionButtonPushed))});
        item.setLeftBarButtonItems({ui::BarButtonItem::itemWithSystemItem(
            ui::BarButtonSystemItem::Done,
            [f = weakCall_(&SVFinderViewController::selectionModeOffButtonPushed)](ui::BarButtonItem&) { f(); })});
        item.setHidesBackButton(true);
    } else {
        // Right items run from the right edge inwards: the last named shows leftmost.
        item.setRightBarButtonItems({symbolItem("square.and.arrow.down", weakCall_(&SVFinderViewController::editButtonPushed)),
                                     symbolItem("magnifyingglass", weakCall_(&SVFinderViewController::searchButtonPushed)),
                                     symbolItem("checkmark.square", weakCall_(&SVFinderViewController::selectButtonPushed))});
        item.setLeftBarButtonItems({});
        item.setHidesBackButton(false);
    }
}

// ---- rows

void SVFinderViewController::presentItem_(SVFinderCellView& cell, const finder::Item& item, const char* symbol,
                                          bool dimmed) {
    cell.textLabel()->setText(item.name);
    cell.textLabel()->setFont(ui::Font::systemFontOfSize(16));
    cell.textLabel()->setAdjustsFontSizeToFitWidth(true);
    cell.setSeparatorInset({0, 0, 0, 0});
    cell.iconView()->setImage(finderui::symbolImage(symbol));
    cell.iconView()->setAlpha(dimmed ? 0.5 : 1.0);
    cell.textLabel()->setTextColor(dimmed ? ui::Color::grayColor() : ui::Color::blackColor());
    if (auto detail = cell.detailTextLabel()) {
        detail->setText(finder::dateText(item.modified) + " " +
                        (item.directory ? std::string() : finder::byteCountText(item.size)));
        detail->setTextColor(ui::Color::grayColor());
        detail->setFont(ui::Font::systemFontOfSize(14));
    }
}

void SVFinderViewController::configureCell(SVFinderCellView& cell, const finder::Item& item) {
    const char* symbol = "doc";
    bool dimmed = false;
    switch (item.type) {
    case finder::FileType::Directory: symbol = "folder"; break;
    case finder::FileType::SorvikProjectFile: symbol = "doc.text.below.ecg"; break;
    case finder::FileType::AudioFile: symbol = "play"; break;
    case finder::FileType::RexFile: symbol = "doc"; break;
    case finder::FileType::File: dimmed = true; break;
    }
    presentItem_(cell, item, symbol, dimmed);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    cell.longTapGesture().setTarget([weakSelf](SVFinderPressRecognizer& recognizer) {
        if (auto self = weakSelf.lock())
            static_cast<SVFinderViewController&>(*self).longPressed(recognizer);
    });
}

void SVFinderViewController::configureAccessory(SVFinderCellView& cell, size_t row) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    if (selecting_) {
        const bool chosen = selection_ && row < selection_->size() && (*selection_)[row];
        button->setImage(finderui::symbolImage(chosen ? "square.fill" : "square", true), ui::ControlState::Normal);
        button->setTintColor(ui::Color::redColor());
        button->addTarget(
            [weakSelf](ui::Control& sender) {
                if (auto self = weakSelf.lock())
                    static_cast<SVFinderViewController&>(*self).subSelectButtonPushed(sender);
            },
            ui::ControlEvents::TouchUpInside);
    } else {
        button->setImage(finderui::symbolImage("ellipsis"), ui::ControlState::Normal);
        button->addTarget(
            [weakSelf](ui::Control& sender) {
                if (auto self = weakSelf.lock())
                    static_cast<SVFinderViewController&>(*self).subActionButtonPushed(sender);
            },
            ui::ControlEvents::TouchUpInside);
    }
    cell.setAccessoryView(button);
}

std::shared_ptr<ui::TableViewCell> SVFinderViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& path) {
    auto reused = std::dynamic_pointer_cast<SVFinderCellView>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    auto cell = reused ? reused : std::make_shared<SVFinderCellView>(kCellIdentifier);
    if (path.row >= datasource_.size())
        return cell;
    configureCell(*cell, datasource_[path.row]);
    configureAccessory(*cell, path.row);
    return cell;
}

std::optional<size_t> SVFinderViewController::indexPathForAccessoryView(ui::View& accessory) {
    if (!tableView_)
        return std::nullopt;
    const cg::Point origin = accessory.convertPointToView(accessory.bounds().origin, tableView_.get());
    const auto path = tableView_->indexPathForRowAtPoint(origin);
    if (path && path->row < datasource_.size())
        return path->row;
    // A row not laid out yet: find the cell holding the accessory.
    for (auto* view = accessory.superview(); view; view = view->superview())
        if (auto* cell = dynamic_cast<ui::TableViewCell*>(view))
            if (auto found = tableView_->indexPathForCell(*cell))
                return found->row;
    return std::nullopt;
}

void SVFinderViewController::subActionButtonPushed(ui::View& accessory) {
    if (auto row = indexPathForAccessoryView(accessory))
        showItemMenu(*row);
}

void SVFinderViewController::subSelectButtonPushed(ui::View& accessory) {
    if (auto row = indexPathForAccessoryView(accessory))
        selectItemAtIndexPath(*row);
}

void SVFinderViewController::selectRow(size_t row) {
    if (row >= datasource_.size())
        return;
    if (selecting_) {
        selectItemAtIndexPath(row);
        return;
    }
    const finder::Item item = datasource_[row];
    if (item.directory) {
        auto next = std::make_shared<SVFinderViewController>(item.path, rootPath_, onCloud_);
        inherit_(*next);
        next->setAvailableUTIs(availableUTIs_);
        next->setSelectedItemPath(selectedItemPath_);
        next->navigationItem().setTitle(item.name);
        if (auto* navigation = navigationController())
            navigation->pushViewController(next, true);
        return;
    }
    selectedItemPath_ = item.path;
    if (tableView_)
        tableView_->selectRowAtIndexPath(ui::IndexPath::forRow(row, 0), false, ui::TableViewScrollPosition::None);
    postFileSelected_(item.path);
}

void SVFinderViewController::inherit_(SVFinderViewController& next) const {
    next.setAvailableExtensions(availableExtensions_);
    next.setSortType(sortType_);
    next.setHideMoveMenu(hideMoveMenu_);
    next.setHideCopyMenu(hideCopyMenu_);
}

// ---- notifications

const void* SVFinderViewController::sender_() const {
    if (auto* navigation = navigationController())
        return navigation;
    return this;
}

void SVFinderViewController::postFileSelected_(const std::string& path) {
    fnd::NotificationCenter::defaultCenter().post(
        SVFinderFileSelectedNotification, nullptr,
        fnd::Value(fnd::Value::Dictionary{{SVFinderFileSelectedFilePath, fnd::Value(path)},
                                          {SVFinderViewControllerObject, finderui::objectValue(sender_())}}));
}

void SVFinderViewController::postListUpdated_(const std::string& folder) {
    fnd::NotificationCenter::defaultCenter().post(
        SVFinderFileListUpdatedNotification, nullptr,
        fnd::Value(fnd::Value::Dictionary{{SVFinderFileSelectedFilePath, fnd::Value(folder)},
                                          {SVFinderViewControllerObject, finderui::objectValue(sender_())}}));
}

void SVFinderViewController::longPressed(SVFinderPressRecognizer& recognizer) {
    if (!tableView_)
        return;
    SVFinderCellView* cell = nullptr;
    for (auto* view = recognizer.view(); view && !cell; view = view->superview())
        cell = dynamic_cast<SVFinderCellView*>(view);
    if (!cell)
        return;
    const auto path = tableView_->indexPathForCell(*cell);
    if (!path || path->row >= datasource_.size())
        return;
    const finder::Item& item = datasource_[path->row];
    auto* button = dynamic_cast<ui::Button*>(cell->accessoryView().get());
    auto& center = fnd::NotificationCenter::defaultCenter();
    const fnd::Value info(fnd::Value::Dictionary{{SVFinderFileSelectedFilePath, fnd::Value(item.path)}});
    if (recognizer.state() == SVFinderPressState::Began) {
        if (!item.path.empty())
            center.post(SVFinderFilePreviewRequestNotification, nullptr, info);
        if (button)
            button->setImage(finderui::symbolImage("speaker.wave.3.fill"), ui::ControlState::Normal);
    } else if (recognizer.state() == SVFinderPressState::Ended) {
        center.post(SVFinderFilePreviewEndNotification, nullptr, info);
        if (button)
            button->setImage(finderui::symbolImage("ellipsis"), ui::ControlState::Normal);
    }
}

// ---- alerts

void SVFinderViewController::showAlert_(const std::string& title, const std::string& message) {
    lastAlertMessage_ = message;
    auto alert = std::make_shared<ui::AlertController>(title, message, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default));
    if (isViewLoaded() && view()->window() && !presentedViewController())
        presentViewController(alert, true);
}

finder::Result SVFinderViewController::refuseName_(const std::string& message) {
    showAlert_("", message);
    return finder::Result::failure("", message);
}

void SVFinderViewController::report_(const finder::Result& result) {
    // After any attempt the folder is read again, so a partial success shows.
    reloadDatasource();
    reloadTable_();
    if (!result.ok)
        showAlert_(result.title, result.message);
}

// ---- operations

void SVFinderViewController::perform_(std::function<finder::Result()> work,
                                      std::function<void(SVFinderViewController&, const finder::Result&)> done) {
    finder::perform(std::move(work), [weakSelf = weak_from_this(), done = std::move(done)](const finder::Result& result) {
        if (auto self = weakSelf.lock())
            done(static_cast<SVFinderViewController&>(*self), result);
    });
}

finder::Result SVFinderViewController::renameItem(size_t row, const std::string& typed) {
    if (row >= datasource_.size())
        return finder::Result::failure("", "No such item.");
    const std::string stem = fs::path(typed).has_extension() && typed.rfind('.') != 0
                                 ? typed.substr(0, typed.rfind('.'))
                                 : typed;
    if (!finder::isAcceptableName(stem))
        return refuseName_("\"" + typed + "\" cannot be used as a name.");
    perform_([folder = path_, item = datasource_[row].path, typed] { return finder::renameItem(folder, item, typed); },
             [](SVFinderViewController& self, const finder::Result& result) {
                 if (!result.ok) {
                     self.showAlert_("", result.message);
                     return;
                 }
                 self.postListUpdated_(self.path_);
                 self.reloadDatasource();
                 self.reloadTable_();
             });
    return finder::Result::success();
}

finder::Result SVFinderViewController::createFolder(const std::string& typed) {
    const std::string name = typed.rfind('.') != std::string::npos && typed.rfind('.') != 0
                                 ? typed.substr(0, typed.rfind('.'))
                                 : typed;
    if (!finder::isAcceptableName(name))
        return refuseName_("\"" + typed + "\" cannot be used as a folder name.");
    perform_([folder = path_, typed] { return finder::createFolder(folder, typed); },
             [name](SVFinderViewController& self, const finder::Result& result) {
                 if (!result.ok) {
                     self.showAlert_("", result.message);
                     return;
                 }
                 self.reloadDatasource();
                 self.reloadTable_();
                 for (size_t i = 0; i < self.datasource_.size() && self.tableView_; ++i)
                     if (self.datasource_[i].name == name)
                         self.tableView_->scrollToRowAtIndexPath(ui::IndexPath::forRow(i, 0),
                                                                 ui::TableViewScrollPosition::Middle, false);
             });
    return finder::Result::success();
}

void SVFinderViewController::deleteItem(size_t row) {
    if (row >= datasource_.size())
        return;
    const std::string target = datasource_[row].path;
    perform_([target] { return finder::deleteItem(target); },
             [target](SVFinderViewController& self, const finder::Result& result) {
                 if (!result.ok) {
                     self.showAlert_("", result.message);
                     return;
                 }
                 // The row is found again by path: the list may have been re-read meanwhile.
                 auto& items = self.datasource_;
                 for (size_t i = 0; i < items.size(); ++i) {
                     if (items[i].path != target)
                         continue;
                     items.erase(items.begin() + std::ptrdiff_t(i));
                     if (self.selection_ && i < self.selection_->size())
                         self.selection_->erase(self.selection_->begin() + std::ptrdiff_t(i));
                     if (self.tableView_)
                         self.tableView_->deleteRowsAtIndexPaths({ui::IndexPath::forRow(i, 0)},
                                                                 ui::TableViewRowAnimation::Automatic);
                     break;
                 }
                 self.dismissItemMenu_();
             });
}

void SVFinderViewController::importDocuments(const std::vector<std::string>& documents) {
    if (documents.empty())
        return;
    const bool single = documents.size() == 1;
    perform_([documents, folder = path_] { return finder::importDocuments(documents, folder); },
             [single](SVFinderViewController& self, const finder::Result& result) {
                 if (!result.ok) {
                     // What failed is named; a partial import shows in the list.
                     self.report_(result);
                     return;
                 }
                 if (single)
                     self.selectedItemPath_ = result.path;
                 self.reloadDatasource();
                 self.reloadTable_();
                 self.postListUpdated_(self.path_);
                 if (single)
                     self.postFileSelected_(result.path);
             });
}

// ---- import through the document picker

void SVFinderViewController::showFilesOption() {
    auto picker = ui::DocumentPicker::documentPickerWithDocumentTypes(availableUTIs_, ui::DocumentPickerMode::Import);
    picker->setAllowsMultipleSelection(true);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void SVFinderViewController::documentPickerDidPickDocumentsAtURLs(ui::DocumentPicker&,
                                                                  const std::vector<std::string>& paths) {
    if (!paths.empty())
        importDocuments(paths);
}

// ---- name prompts

void SVFinderViewController::showRenamePrompt(size_t row) {
    if (row >= datasource_.size())
        return;
    renameRow_ = row;
    auto prompt = std::make_shared<MakeNameViewController>(fs::path(datasource_[row].name).stem().string());
    prompt->setTitleString(std::string("Rename"));
    prompt->setDelegate(this);
    presentViewController(std::make_shared<ui::NavigationController>(prompt), true);
}

void SVFinderViewController::showCreateFolderOption() {
    renameRow_.reset();
    auto prompt = std::make_shared<MakeNameViewController>("");
    prompt->setTitleString(std::string("Create a folder"));
    prompt->setDelegate(this);
    presentViewController(std::make_shared<ui::NavigationController>(prompt), true);
}

void SVFinderViewController::makeNameViewNamedAs(MakeNameViewController*, const std::string& name) {
    const std::optional<size_t> row = renameRow_;
    renameRow_.reset();
    dismissViewController(true, [this, row, name] {
        if (row)
            renameItem(*row, name);
        else
            createFolder(name);
    });
}

void SVFinderViewController::makeNameViewCancelButtonPushed(MakeNameViewController*) {
    renameRow_.reset();
    dismissViewController(true);
}
