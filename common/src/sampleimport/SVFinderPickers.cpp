// The two pickers of Move and Copy: the Locations picker and the destination browser.
#include <filesystem>

#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "sampleimport/SVFinderCellView.h"
#include "sampleimport/SVFinderDestination2ViewController.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/BarButtonItem.h"

namespace fs = std::filesystem;

namespace {

// The action is stored in the button, which the screen's navigation item holds, so callers pass
// one that captures the screen weakly; a strong capture would keep the screen alive through its
// own button.
std::shared_ptr<ui::BarButtonItem> closeItem(std::function<void()> action) {
    auto item = std::make_shared<ui::BarButtonItem>("", ui::BarButtonItemStyle::Plain,
                                                    [action = std::move(action)](ui::BarButtonItem&) { action(); });
    item->setImage(finderui::symbolImage("xmark"));
    return item;
}

std::shared_ptr<ui::Label> makePromptLabel(const std::string& text) {
    auto label = std::make_shared<ui::Label>(cg::Rect{});
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(13));
    label->setTextColor(ui::Color::grayColor());
    label->setTextAlignment(cg::TextAlignment::Center);
    return label;
}

// Shared by both pickers. In a view 480 high the table starts at 24 and is 456 high; a view lower
// than 24 gives it height 0, not a negative one.
constexpr double kPromptHeight = 24;

// The prompt across the top of a picker and its table below.
void layoutBelowPrompt(const cg::Rect& b, ui::Label* prompt, ui::TableView* table) {
    if (prompt)
        prompt->setFrame({0, 0, b.width(), kPromptHeight});
    if (table)
        table->setFrame({0, kPromptHeight, b.width(), std::max(0.0, b.height() - kPromptHeight)});
}

// Runs a picker's close handler, once.
void runOnce(std::function<void()>& handler) {
    if (handler) {
        auto once = std::move(handler);
        handler = nullptr;
        once();
    }
}

// A picker that has gone by other means than its buttons (no longer presented) runs its
// close handler.
void closeIfTakenAway(ui::ViewController& screen, std::function<void()>& handler) {
    auto* navigation = screen.navigationController();
    if (!navigation || !navigation->presentingViewController())
        runOnce(handler);
}

} // namespace

// ---- Locations picker

SVFinderDestination2ViewController::SVFinderDestination2ViewController(std::vector<std::string> sourceURLs,
                                                                       std::string destPath)
    : sourceURLs_(std::move(sourceURLs)), destPath_(std::move(destPath)) {}

// Only a single source is named, by the last component of its path. Any other number is given as a
// count, and folders are counted as files too.
std::string SVFinderDestination2ViewController::promptFor(const std::vector<std::string>& sources, bool copying) {
    const std::string object = sources.size() == 1 ? fs::path(sources[0]).filename().string()
                                                   : std::to_string(sources.size()) + " files";
    return std::string(copying ? "Copy" : "Move") + " " + object + " to";
}

void SVFinderDestination2ViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // The prompt is worked out once, when the view loads, so setCopying has to be called before
    // that; startPicker_ does so before it presents the picker.
    prompt_ = promptFor(sourceURLs_, copying_);
    promptLabel_ = makePromptLabel(prompt_);
    view()->addSubview(promptLabel_);
    navigationItem().setTitle("Locations");
    // The static_cast in the closure below is valid because the weak pointer was made from this
    // very object. Once the screen has gone the lock fails and a tap does nothing.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    navigationItem().setRightBarButtonItem(closeItem([weakSelf] {
        if (auto self = weakSelf.lock())
            static_cast<SVFinderDestination2ViewController&>(*self).cancelButtonPushed();
    }));
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    // The table calls back into this object for its rows and taps. Rows come from locations_,
    // which is filled before the constructor body runs.
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
}

void SVFinderDestination2ViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    layoutBelowPrompt(view()->bounds(), promptLabel_.get(), tableView_.get());
}

std::shared_ptr<ui::TableViewCell> SVFinderDestination2ViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& path) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type, and either way a new one is made. A reused cell still carries its old content, so
    // text, detail and icon are all set again below, even where the new value is empty.
    auto cell = std::dynamic_pointer_cast<SVFinderCellView>(tableView.dequeueReusableCellWithIdentifier("SVFinderLocationCell"));
    if (!cell)
        cell = std::make_shared<SVFinderCellView>("SVFinderLocationCell");
    cell->textLabel()->setText(path.row < locations_.size() ? locations_[path.row] : std::string());
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(16));
    cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
    cell->setSeparatorInset({0, 0, 0, 0});
    if (cell->detailTextLabel())
        cell->detailTextLabel()->setText("");
    cell->iconView()->setImage(path.row == 0 ? finderui::symbolImage("folder") : nullptr);
    return cell;
}

// Row 0, "Local", is the only place that leads anywhere; taps on other rows are ignored.
void SVFinderDestination2ViewController::selectRow(size_t row) {
    if (row != 0)
        return;
    // Whatever folder the finder browses, the destination starts at the documents folder.
    const std::string documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_Documents);
    auto browser = std::make_shared<SVFinderDestinationViewController>(sourceURLs_, documents, false, copying_);
    // The handler is copied, not moved, because this screen stays below the browser and may itself
    // be the one that closes. The opener checks the picker's serial and its observer handle, so a
    // second run from another copy finds nothing left to end.
    browser->setOnClose(onClose_);
    if (auto* navigation = navigationController())
        navigation->pushViewController(browser, true);
}

void SVFinderDestination2ViewController::cancelButtonPushed() {
    // The handler runs before the dismissal. By the time viewDidDisappear comes, onClose_ is empty
    // and closeIfTakenAway has nothing to run.
    runOnce(onClose_);
    finderui::dismissScreen(*this);
}

void SVFinderDestination2ViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    closeIfTakenAway(*this, onClose_);
}

// ---- destination browser

SVFinderDestinationViewController::SVFinderDestinationViewController(std::vector<std::string> sources,
                                                                     std::string folder, bool onCloud, bool copying)
    : SVFinderViewController(folder, folder, onCloud), sources_(std::move(sources)), copying_(copying) {}

void SVFinderDestinationViewController::viewDidLoad() {
    SVFinderViewController::viewDidLoad();
    navigationItem().setTitle(fs::path(path()).filename().string());
    prompt_ = SVFinderDestination2ViewController::promptFor(sources_, copying_);
    promptLabel_ = makePromptLabel(prompt_);
    view()->addSubview(promptLabel_);
    okButton_ = std::make_shared<ui::Button>(ui::ButtonType::System);
    okButton_->setTitle(std::string(copying_ ? "Copy" : "Move"), ui::ControlState::Normal);
    okButton_->setSelected(true);
    okButton_->layer()->setCornerRadius(8);
    // The button belongs to this screen, so its closure holds the screen weakly to avoid a cycle.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    okButton_->addTarget(
        [weakSelf](ui::Control&) {
            if (auto self = weakSelf.lock())
                static_cast<SVFinderDestinationViewController&>(*self).okButtonPushed();
        },
        ui::ControlEvents::TouchUpInside);
    view()->addSubview(okButton_);
}

// Replaces the base screen's bar items with a single close button. The base calls this again when
// its mode changes, so the override has to build the whole right side each time.
void SVFinderDestinationViewController::updateBarItems() {
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    navigationItem().setRightBarButtonItem(closeItem([weakSelf] {
        if (auto self = weakSelf.lock())
            static_cast<SVFinderDestinationViewController&>(*self).cancelButtonPushed();
    }));
}

void SVFinderDestinationViewController::viewWillLayoutSubviews() {
    SVFinderViewController::viewWillLayoutSubviews();
    const cg::Rect b = view()->bounds();
    // The base has laid out its own views by now, so this frame for the table is the one that
    // stands and leaves room for the prompt.
    layoutBelowPrompt(b, promptLabel_.get(), tableView().get());
    // 10 points from the right and bottom edges, above the table.
    if (okButton_) {
        // In a view of 320 by 480 the button covers x 210 to 310 and y 430 to 470.
        okButton_->setFrame({b.maxX() - 110, b.maxY() - 50, 100, 40});
        view()->bringSubviewToFront(okButton_.get());
    }
}

// Folders and files differ in symbol and in the last flag, which is true for files. Cells are
// reused, so the press target is removed each time a cell is set up.
void SVFinderDestinationViewController::configureCell(SVFinderCellView& cell, const finder::Item& item) {
    presentItem_(cell, item, item.directory ? "folder" : "doc", !item.directory);
    // No press-to-preview here.
    cell.longTapGesture().removeTarget();
}

void SVFinderDestinationViewController::configureAccessory(SVFinderCellView& cell, size_t) {
    cell.setAccessoryView(nullptr);
}

void SVFinderDestinationViewController::viewDidDisappear(bool animated) {
    SVFinderViewController::viewDidDisappear(animated);
    closeIfTakenAway(*this, onClose_);
}

void SVFinderDestinationViewController::selectRow(size_t row) {
    // Only folders open; project packages are listed as files.
    if (row >= datasource().size() || !datasource()[row].directory)
        return;
    // The next level gets the same sources and mode, with the tapped folder as its destination.
    // Going from Documents to Drums to Kicks stacks three browsers, and the button of the topmost
    // one acts on Kicks.
    auto next = std::make_shared<SVFinderDestinationViewController>(sources_, datasource()[row].path, onCloud(),
                                                                    copying_);
    next->setOnClose(onClose_);
    if (auto* navigation = navigationController())
        navigation->pushViewController(next, true);
}

// Every close by button goes through here: first the handler, which ends the opener's observation,
// then the dismissal. `closed` is handed on to the dismissal.
void SVFinderDestinationViewController::close_(std::function<void()> closed) {
    runOnce(onClose_);
    finderui::dismissScreen(*this, std::move(closed));
}

// The finder screen that presented the picker (directly or through its navigation controller).
static std::weak_ptr<ui::ViewController> openerOf(ui::ViewController& screen) {
    ui::ViewController* presenter = finderui::presentedRoot(screen).presentingViewController();
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(presenter))
        return navigation->topViewController();
    return presenter ? presenter->weak_from_this() : std::weak_ptr<ui::ViewController>();
}

// The work gets its own copies of the sources, the destination and the mode, and never touches the
// screen. The second closure receives the screen as an argument and hands it the result.
void SVFinderDestinationViewController::okButtonPushed() {
    perform_(
        [sources = sources_, destination = path(), copying = copying_] {
            return copying ? finder::copyItems(sources, destination) : finder::moveItems(sources, destination);
        },
        [](SVFinderViewController& self, const finder::Result& result) {
            static_cast<SVFinderDestinationViewController&>(self).finished_(result);
        });
}

// There are three ways out. A failure with an empty result.path keeps the picker open and reports
// it here. Success posts the notification and closes. A failure with a path also posts and closes,
// because part of the work was done, and leaves the message to the opener.
void SVFinderDestinationViewController::finished_(const finder::Result& result) {
    if (!result.ok && result.path.empty()) {
        // Nothing changed (a name clash, or a move that failed): the picker stays open.
        report_(result);
        return;
    }
    // The opener hears of the destination before the picker's closing ends its observation.
    fnd::NotificationCenter::defaultCenter().post(
        SVFinderFileDidMoveNotification, nullptr,
        fnd::Value(fnd::Value::Dictionary{{SVFinderFileDidMoveDestionation, fnd::Value(path())}}));
    if (result.ok) {
        close_();
        return;
    }
    // Some copies failed: the picker closes and the screen it was opened from names them,
    // once the picker is off screen (an alert shown on the picker would close with it).
    std::weak_ptr<ui::ViewController> opener = openerOf(*this);
    // The opener is looked up before closing, while this picker is still presented and can be
    // traced back to it. The result is captured by value, since the reference ends with this call.
    // An opener that has gone, or is no finder screen, shows nothing.
    close_([opener, result] {
        if (auto screen = std::dynamic_pointer_cast<SVFinderViewController>(opener.lock()))
            screen->showFailure(result);
    });
}

void SVFinderDestinationViewController::cancelButtonPushed() { close_(); }
