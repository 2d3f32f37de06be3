/*
 * Runs the program browser: a tab bar with one program list per bank, and header buttons to save,
 * save as, export and import. The lists report taps and deletions here, and the work is done
 * through the kernel and the processor's controller. Changes to the user bank are made in memory
 * first and then written to the user bank file, with an alert if the write fails. bankNames_ and
 * programListViewControllers_ run in parallel, so a position in one is used in the other. The
 * header buttons follow program change notifications while the browser is on screen, and saved_
 * freezes them after a successful save.
 */
#include "ui/AUv3ProgramTabViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "foundation/Containers.h"
#include "foundation/DispatchQueue.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "plugin/SorvikPath.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SVLocalizableStrings.h"
#include "ui/TabBarItem.h"

namespace {

// Must agree with programBankNumber, which gives the lists the same number for "User".
constexpr unsigned long kUserBank = 2;
// Leaves the "Saved" label readable for a moment before the browser closes itself.
constexpr double kCloseDelayAfterSave = 0.6;
constexpr double kPopDelayAfterSaveAs = 0.2;
// Stands in while the tab bar has no height yet; icon, caption and gradient sizes are all worked
// out from the bar height.
constexpr double kUsualTabBarHeight = 49.0;

const char* const kSaveFailedMessage = "The user programs could not be written. The previous file is kept.";

std::string lowercase(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

AUv3ProgramTabViewController::AUv3ProgramTabViewController() = default;

// The observer, the tab bar controller and the lists all hold plain pointers to this object, and
// the shared ones may outlive it, so each link is cut here.
AUv3ProgramTabViewController::~AUv3ProgramTabViewController() {
    removeObserver();
    if (tabBarController_)
        tabBarController_->setDelegate(nullptr);
    for (const auto& list : programListViewControllers_)
        list->setDelegate(nullptr);
}

// ---- Life cycle ----

void AUv3ProgramTabViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(retrieveBackgroundColor());

    tabBarController_ = std::make_shared<ui::TabBarController>();
    tabBarController_->setDelegate(this);
    // The view is loaded before the tab bar is decorated and before the setup below measures its
    // height.
    tabBarController_->loadViewIfNeeded();
    decorateTabBar(*tabBarController_->tabBar());
    setupOutlets_ProgramTabViewController();

    // The child is registered before its view is added and told about its parent last, which is
    // the order the platform expects for contained view controllers.
    addChildViewController(tabBarController_);
    tabBarController_->view()->setFrame(view()->bounds());
    view()->addSubview(tabBarController_->view());
    tabBarController_->didMoveToParentViewController(this);
}

void AUv3ProgramTabViewController::setupOutlets_ProgramTabViewController() {
    // Read once for this setup: a tab is made for each name found here, and each list receives the
    // audio unit reference held at this moment. The audio unit therefore has to be set before the
    // view loads.
    bankNames_ = displayBanks();

    const double barHeight = tabBarController_->tabBar()->bounds().height() > 0
                                 ? tabBarController_->tabBar()->bounds().height()
                                 : kUsualTabBarHeight;
    // The caption grows with the bar: a base size of 10 on a bar 60 high gives 12.24, rounded to
    // 12. At a height of 49 the base size is only rounded.
    const ui::Font caption = ui::Font::systemFontOfSize(std::round(barHeight * captionFontSize() / 49.0));
    const ui::BarItemTextAttributes normal{caption, bankLabelOffColor()};
    const ui::BarItemTextAttributes selected{caption, bankLabelOnColor()};

    std::vector<std::shared_ptr<AUv3ProgramListViewController>> lists;
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    for (const std::string& bankName : bankNames_) {
        auto item = std::make_shared<ui::TabBarItem>(bankTitleFor(bankName),
                                                     scaledIcon_(bankOffImageFor(bankName), barHeight),
                                                     scaledIcon_(bankOnImageFor(bankName), barHeight));
        item->setTitleTextAttributes(normal, ui::ControlState::Normal);
        item->setTitleTextAttributes(selected, ui::ControlState::Selected);

        auto list = std::make_shared<AUv3ProgramListViewController>(ui::TableViewStyle::Plain);
        list->setAudioUnit(audioUnit_);
        list->setDelegate(this);
        list->setBankName(bankName);
        list->setTabBarItem(item);
        lists.push_back(list);
        tabs.push_back(list);
    }
    // Stored in the order of bankNames_, which viewWillAppear and reloadUserBank rely on to find
    // the list of a bank.
    programListViewControllers_ = lists;
    tabBarController_->setViewControllers(tabs);
}

void AUv3ProgramTabViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Paired with removeObserver in viewDidDisappear, so program changes rebuild the buttons only
    // while the browser is showing. The direct update after it catches changes made before that.
    addObserver();
    updateHeaderButtons();
    // A screen pushed on top, such as the name entry, gets a back button without a title.
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::itemWithTitle("", ui::BarButtonItemStyle::Plain));
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setBarStyle(ui::BarStyle::Default);
        navigation->navigationBar()->setTranslucent(false);
    }

    // The tab of the current program's bank; the last tab for a bank not shown.
    if (!bankNames_.empty()) {
        const auto found = std::find(bankNames_.begin(), bankNames_.end(), getCurrentProgramBankName());
        // A bank without a name, for example bank 5, is not found and falls back to the last tab,
        // which displayBanks makes "User".
        const size_t index = found != bankNames_.end() ? size_t(found - bankNames_.begin()) : bankNames_.size() - 1;
        tabBarController_->setSelectedIndex(index);
        // A tab chosen while the browser is still coming on screen is not told that it
        // appears, so its list is brought up to date here.
        programListViewControllers_.at(index)->followCurrentProgram();
    }
}

void AUv3ProgramTabViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    removeObserver();
}

void AUv3ProgramTabViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    // Without a preferred size, the bounds of the first layout are kept as the size to report from
    // then on. The base class is asked directly because the override here answers with the stored
    // size once layouted_ is set.
    if (!layouted_ && ui::ViewController::preferredContentSize() == cg::Size()) {
        defaultViewSize_ = view()->bounds().size;
        layouted_ = true;
    }
    tabBarController_->view()->setFrame(safeAreaBounds());
    // Repeated on each layout because the gradient image is drawn to the bar's height, which may
    // have changed or only just become known.
    decorateTabBar(*tabBarController_->tabBar());
}

void AUv3ProgramTabViewController::setPreferredContentSize(cg::Size size) {
    // Remembering the size here also keeps the first layout from replacing it with the current
    // bounds.
    defaultViewSize_ = size;
    layouted_ = true;
    ui::ViewController::setPreferredContentSize(size);
}

cg::Size AUv3ProgramTabViewController::preferredContentSize() const {
    return layouted_ ? defaultViewSize_ : ui::ViewController::preferredContentSize();
}

// ---- Lists ----

void AUv3ProgramTabViewController::selectProgram(const velmar::pelk::MacroProgramIndex* index) {
    // Programs are loaded through the kernel, not by setting the controller's program here.
    // Without an audio unit or an index the request is dropped.
    if (SorvikAUv3DSPKernel* kernel = getKernel(); kernel && index)
        kernel->loadProgram(*index);
}

void AUv3ProgramTabViewController::removeProgram(const velmar::pelk::MacroProgramIndex* index) {
    AUv3ProgramProcessor* processor = getProcessor();
    // Factory banks are refused here too, whatever rows the list lets the user edit.
    if (!index || index->bank != kUserBank || !processor)
        return;
    processor->getController()->removeProgram(*index);
    // The program is already gone from memory at this point. If the write fails, the file still
    // holds it, and the alert says so.
    if (!saveUserProgramFile())
        presentFailure_("Save Failed", kSaveFailedMessage);
}

std::string AUv3ProgramTabViewController::retrieveProgramNameForDisplay(const velmar::pelk::MacroProgramIndex* index) {
    return convertRawNameToDisplayName(retrieveProgramRawName(index));
}

// ---- Buttons ----

void AUv3ProgramTabViewController::updateHeaderButtons() {
    // While "Saved" is displayed, neither a program change notification nor the update queued by
    // saveUserProgramFile may put the buttons back.
    if (saved_)
        return;
    ui::NavigationItem::Items items;
    // Pairs a title with a member function, so a button appears only if its condition holds at
    // this moment; whatever changes a condition must lead to another call of this method.
    auto add = [&](const char* title, void (AUv3ProgramTabViewController::*action)()) {
        items.push_back(ui::BarButtonItem::itemWithTitle(title, ui::BarButtonItemStyle::Plain,
                                                         [this, action](ui::BarButtonItem&) { (this->*action)(); }));
    };
    if (canSave())
        add("Save", &AUv3ProgramTabViewController::saveButtonPushed);
    if (canSaveAs())
        add("Save As", &AUv3ProgramTabViewController::saveAsButtonPushed);
    if (canExportProgramFile())
        add("Export", &AUv3ProgramTabViewController::exportButtonPushed);
    if (canImportProgramFile())
        add("Import", &AUv3ProgramTabViewController::importButtonPushed);
    navigationItem().setRightBarButtonItems(std::move(items), false);
}

// Save is offered only for a program that exists in the user bank. Programs count from 0, so in a
// bank of 5 the index 4 qualifies and 5 does not.
bool AUv3ProgramTabViewController::canSave() const {
    const AUv3ProgramProcessor* processor = getProcessor();
    if (!processor)
        return false;
    const velmar::pelk::MacroProgramIndex current = processor->getController()->getProgram();
    return current.bank == kUserBank && current.program < getNumberOfProgramsInBank(kUserBank);
}

// An export is built from the bank in memory, but it takes its file name from the user bank file,
// and is offered only once that file has been written.
bool AUv3ProgramTabViewController::canExportProgramFile() const {
    if (getNumberOfProgramsInBank(kUserBank) == 0)
        return false;
    const std::optional<std::string> path = retrieveUserProgramFilePath();
    return path && SorvikPath::Utility::FileExistsAtPath(*path);
}

void AUv3ProgramTabViewController::saveButtonPushed() {
    // Set before the work starts, because saving selects the program and queues a button update,
    // and either could rebuild the buttons over the "Saved" label.
    saved_ = true;
    if (!overwriteProgram()) {
        // Never "Saved" for a file that was not written: the buttons stay for another try.
        saved_ = false;
        updateHeaderButtons();
        presentFailure_("Save Failed", kSaveFailedMessage);
        return;
    }
    navigationItem().setRightBarButtonItems({ui::BarButtonItem::itemWithTitle("Saved", ui::BarButtonItemStyle::Done)},
                                            false);
    // The browser may be dismissed during the delay, so the delayed call holds it weakly and does
    // nothing once it is gone.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    fnd::DispatchQueue::main().after(kCloseDelayAfterSave, [weakSelf] {
        auto self = std::static_pointer_cast<AUv3ProgramTabViewController>(weakSelf.lock());
        if (self && self->closeHandler_)
            self->closeHandler_();
    });
}

void AUv3ProgramTabViewController::saveAsButtonPushed() {
    // Starts from the display form of the current name; saveProgramAs converts the entered text
    // back to the raw form.
    auto entry = std::make_shared<MakeNameViewController>(retrieveCurrentProgramNameForDisplay());
    entry->setDelegate(this);
    entry->setTitleString("Save As");
    entry->setIgnorePathExtension(false);
    if (ui::NavigationController* navigation = navigationController())
        navigation->pushViewController(entry, true);
}

void AUv3ProgramTabViewController::makeNameViewNamedAs(MakeNameViewController*, const std::string& name) {
    // This fails only without a processor, and then the name entry stays open. A failed file write
    // still counts as success here and is reported by its own alert.
    if (!saveProgramAs(name))
        return;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    fnd::DispatchQueue::main().after(kPopDelayAfterSaveAs, [weakSelf] {
        if (auto self = weakSelf.lock())
            if (ui::NavigationController* navigation = self->navigationController())
                navigation->popViewControllerAnimated(true);
    });
}

void AUv3ProgramTabViewController::makeNameViewCancelButtonPushed(MakeNameViewController*) {
    if (ui::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void AUv3ProgramTabViewController::exportButtonPushed() {
    AUv3ProgramProcessor* processor = getProcessor();
    // A true canExportProgramFile also means that the user file path exists, which is what allows
    // the dereference below.
    if (!canExportProgramFile() || !processor)
        return;
    // The temporary copy takes the file name of the user bank file, since the picker hands the
    // file on under the name it has.
    const std::string temp = SorvikPath::Utility::Join(
        fnd::Containers::temporary(), SorvikPath::Utility::GetLastPathComponent(*retrieveUserProgramFilePath()));
    // A file left by an earlier, cancelled export must not go out in place of this one.
    if (!writeExportFile(processor, temp, kUserBank) || !SorvikPath::Utility::FileExistsAtPath(temp)) {
        presentFailure_("Export Failed", "The export file could not be written.");
        return;
    }
    // Kept so that the picker callback can delete the temporary file once it has been handed over.
    tempProgramFileURL_ = temp;
    auto picker = ui::DocumentPicker::documentPickerWithURLs({temp}, ui::DocumentPickerMode::ExportToService);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void AUv3ProgramTabViewController::importButtonPushed() {
    // "public.data" covers files of nearly every kind, so the picker does not filter by program
    // file; the extension is compared after the choice.
    auto picker = ui::DocumentPicker::documentPickerWithDocumentTypes({"public.data"}, ui::DocumentPickerMode::Import);
    picker->setAllowsMultipleSelection(false);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void AUv3ProgramTabViewController::documentPickerDidPickDocumentsAtURLs(ui::DocumentPicker& picker,
                                                                        const std::vector<std::string>& paths) {
    // Both pickers report to this method, and the mode tells them apart. After an export, only the
    // temporary file is left to clean up.
    if (picker.documentPickerMode() == ui::DocumentPickerMode::ExportToService) {
        if (tempProgramFileURL_) {
            std::error_code ignored;
            // The overload with an error code does not throw if the file is already gone; a
            // leftover file is harmless because the next export writes it again.
            std::filesystem::remove(*tempProgramFileURL_, ignored);
            tempProgramFileURL_.reset();
        }
        return;
    }
    if (picker.documentPickerMode() != ui::DocumentPickerMode::Import || paths.size() != 1)
        return;
    // The user file path is needed twice: its extension decides which files are accepted, and the
    // bank is written back to it after the import.
    const std::optional<std::string> userPath = retrieveUserProgramFilePath();
    AUv3ProgramProcessor* processor = getProcessor();
    if (!userPath || !processor || !SorvikPath::Utility::FileExistsAtPath(paths.front()))
        return;
    const std::string extension = SorvikPath::Utility::GetPathExtension(*userPath);
    // Compared without regard to case, so a file whose extension arrives in capitals is still
    // accepted.
    if (lowercase(SorvikPath::Utility::GetPathExtension(paths.front())) != lowercase(extension)) {
        presentFailure_("Import Failed",
                        "Only program files of this instrument (ending in \"." + extension + "\") can be imported.");
        return;
    }
    std::string error;
    if (!readImportFile(processor, paths.front(), kUserBank, &error)) {
        presentFailure_("Import Failed", error);
        return;
    }
    // The imported programs are in the bank even if this write fails, so the list is reloaded in
    // both cases.
    if (!saveUserProgramFile())
        presentFailure_("Save Failed", kSaveFailedMessage);
    reloadUserBank();
}

// ---- Program operations ----

bool AUv3ProgramTabViewController::overwriteProgram() {
    AUv3ProgramProcessor* processor = getProcessor();
    if (!processor)
        return false;
    auto* controller = processor->getController();
    const std::string name = retrieveCurrentProgramRawName();
    const velmar::pelk::MacroProgramIndex current = controller->getProgram();
    // A program is replaced only if it is in the user bank and its stored name equals the current
    // name. If program 3 is stored as "Pad" but the current name is "Pad 2", program 3 is left
    // alone and a new program is added.
    if (current.bank == kUserBank && current.program < getNumberOfProgramsInBank(kUserBank) &&
        controller->getProgramName(current) == name) {
        controller->updateProgramWithCurrentState(current);
        const bool written = saveUserProgramFile();
        // Selected even when the write failed, since the bank in memory already holds the new
        // state. No list reload is needed here, as neither the name nor the number of programs has
        // changed.
        selectProgram(&current);
        return written;
    }
    // The name must be set first, because addProgramWithCurrentState is told only the bank.
    controller->setProgramName(name);
    controller->addProgramWithCurrentState(kUserBank);
    // The count is read after adding, and the new program is the last one: a bank that had 12
    // programs now has 13, so the index is 12.
    const velmar::pelk::MacroProgramIndex added{getNumberOfProgramsInBank(kUserBank) - 1, kUserBank};
    const bool written = saveUserProgramFile();
    selectProgram(&added);
    reloadUserBank();
    return written;
}

// Adds a program in every case, even if the bank already has one of that name; overwriteProgram is
// the path that replaces. The result tells whether there was a processor, not whether the file was
// written.
bool AUv3ProgramTabViewController::saveProgramAs(const std::string& name) {
    AUv3ProgramProcessor* processor = getProcessor();
    if (!processor)
        return false;
    auto* controller = processor->getController();
    controller->setProgramName(convertDisplayNameToRawName(name));
    controller->addProgramWithCurrentState(kUserBank);
    const velmar::pelk::MacroProgramIndex added{getNumberOfProgramsInBank(kUserBank) - 1, kUserBank};
    const bool written = saveUserProgramFile();
    selectProgram(&added);
    reloadUserBank();
    // The program is in the bank either way; the name entry closes, the alert tells of the file.
    if (!written)
        presentFailure_("Save Failed", kSaveFailedMessage);
    return true;
}

bool AUv3ProgramTabViewController::saveUserProgramFile() {
    const std::optional<std::string> path = retrieveUserProgramFilePath();
    AUv3ProgramProcessor* processor = getProcessor();
    // Writes the whole user bank, whichever program changed. A missing path or processor counts as
    // a failed write.
    const bool written = path && processor && saveUserBankFile(processor, *path, kUserBank);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Queued instead of called directly, so that the caller finishes first, including a change of
    // saved_ in saveButtonPushed. The update is needed because Export depends on the file that may
    // just have appeared.
    fnd::DispatchQueue::main().async([weakSelf] {
        if (auto self = std::static_pointer_cast<AUv3ProgramTabViewController>(weakSelf.lock()))
            self->updateHeaderButtons();
    });
    return written;
}

void AUv3ProgramTabViewController::reloadUserBank() {
    const auto found = std::find(bankNames_.begin(), bankNames_.end(), "User");
    if (found == bankNames_.end())
        return;
    const auto& list = programListViewControllers_.at(size_t(found - bankNames_.begin()));
    list->reloadContents();
    // The selection comes after the reload, because updateSelection checks the index against the
    // table's row count and would reject a program added a moment ago.
    list->updateSelection();
}

std::optional<std::string> AUv3ProgramTabViewController::retrieveUserProgramFilePath() const {
    SorvikAUv3DSPKernel* kernel = getKernel();
    if (!kernel)
        return std::nullopt;
    return kernel->getUserProgramFilePath();
}

// ---- Names ----

std::string AUv3ProgramTabViewController::retrieveCurrentProgramRawName() const {
    const AUv3ProgramProcessor* processor = getProcessor();
    return processor ? processor->getController()->getCurrentProgramName() : std::string();
}

std::string AUv3ProgramTabViewController::retrieveProgramRawName(const velmar::pelk::MacroProgramIndex* index) const {
    const AUv3ProgramProcessor* processor = getProcessor();
    return processor && index ? processor->getController()->getProgramName(*index) : std::string();
}

std::string AUv3ProgramTabViewController::retrieveCurrentProgramNameForDisplay() const {
    return convertRawNameToDisplayName(retrieveCurrentProgramRawName());
}

// ---- Engine access ----

SorvikAUv3DSPKernel* AUv3ProgramTabViewController::getKernel() const {
    // The start of the chain used by the methods here: unit, kernel, processor. Any missing link
    // gives null, which the callers turn into an empty name, a count of 0 or no action.
    const std::shared_ptr<SorvikAUv3> unit = audioUnit_.lock();
    return unit ? unit->getKernel() : nullptr;
}

AUv3ProgramProcessor* AUv3ProgramTabViewController::getProcessor() const {
    SorvikAUv3DSPKernel* kernel = getKernel();
    return kernel ? kernel->getProcessor() : nullptr;
}

std::string AUv3ProgramTabViewController::getCurrentProgramBankName() const {
    const AUv3ProgramProcessor* processor = getProcessor();
    return processor ? programBankName(processor->getController()->getProgram().bank) : std::string();
}

unsigned long AUv3ProgramTabViewController::getNumberOfProgramsInBank(unsigned long bank) const {
    const AUv3ProgramProcessor* processor = getProcessor();
    return processor ? processor->getController()->numPrograms(bank) : 0;
}

// ---- Banks and looks ----

std::vector<std::string> AUv3ProgramTabViewController::displayBanks() const {
    // The second factory bank gets a tab only if it has programs. "User" is there even when empty
    // and comes last, which viewWillAppear relies on as its fallback.
    std::vector<std::string> banks{"Factory"};
    if (getNumberOfProgramsInBank(1) > 0)
        banks.push_back("Factory2");
    banks.push_back("User");
    return banks;
}

std::string AUv3ProgramTabViewController::bankTitleFor(const std::string& bankName) {
    const bool japanese = SVLocalizableStrings::isPreferredLanguageJapanese();
    if (isFactoryBankName(bankName))
        return japanese ? "ファクトリー" : "Factory";
    if (isFactory2BankName(bankName))
        return japanese ? "ファクトリー2" : "Factory 2";
    if (isUserBankName(bankName))
        return japanese ? "ユーザー" : "User";
    return {};
}

// Both factory banks share one icon. A name that is no known bank gives null, which the tinting
// and scaling pass through, so the tab has no icon.
std::shared_ptr<ui::Image> AUv3ProgramTabViewController::bankIconImageFor(const std::string& bankName) const {
    if (isFactoryBankName(bankName) || isFactory2BankName(bankName))
        return ui::Image::imageNamed("auv3_program_bank_icon_factory");
    if (isUserBankName(bankName))
        return ui::Image::imageNamed("auv3_program_bank_icon_user");
    return nullptr;
}

std::shared_ptr<ui::Image> AUv3ProgramTabViewController::bankOffImageFor(const std::string& bankName) const {
    return applyTintColor(bankLabelOffColor(), bankIconImageFor(bankName));
}

std::shared_ptr<ui::Image> AUv3ProgramTabViewController::bankOnImageFor(const std::string& bankName) const {
    return applyTintColor(bankLabelOnColor(), bankIconImageFor(bankName));
}

// Uses the icon only as a mask, so its shape stays and its own colours are replaced by the given
// one. This lets one picture serve both the selected and the unselected tab.
std::shared_ptr<ui::Image> AUv3ProgramTabViewController::applyTintColor(const ui::Color& color,
                                                                        const std::shared_ptr<ui::Image>& image) {
    if (!image || !image->cgImage())
        return nullptr;
    const cg::Size size = image->size();
    auto tinted = ui::Image::imageWithSize(size, image->scale(), false, [&](cg::Context& context) {
        context.drawImageAsMask(cg::Rect(0, 0, size.width, size.height), *image->cgImage(), color);
    });
    // Keeps the tab bar from tinting the icon again with its own colours.
    return tinted ? tinted->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal) : nullptr;
}

std::shared_ptr<ui::Image> AUv3ProgramTabViewController::scaledIcon_(const std::shared_ptr<ui::Image>& image,
                                                                     double barHeight) const {
    if (!image || image->size().height <= 0)
        return image;
    // An icon takes 30/49 of the bar height and keeps its proportions. On a bar 49 high, a 60 by
    // 80 picture gets the factor 0.375 and becomes 22.5 by 30. The check above keeps a height of 0
    // from being divided by.
    const double factor = (barHeight * 30.0 / 49.0) / image->size().height;
    const cg::Size size{image->size().width * factor, image->size().height * factor};
    auto scaled = ui::Image::imageWithSize(size, image->scale(), false, [&](cg::Context& context) {
        image->drawInRect(context, cg::Rect(0, 0, size.width, size.height));
    });
    // If the scaled picture cannot be made, the icon is used at its own size.
    return scaled ? scaled->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal) : image;
}

// Gives the start and end colours of the tab bar gradient, chosen by the processor's name, with a
// default pair for other names and for no processor. Two equal colours give a flat bar. The
// colours are slightly transparent, with an alpha of 0.9.
std::pair<ui::Color, ui::Color> AUv3ProgramTabViewController::retrieveTabBarColors() const {
    auto rgb = [](double r, double g, double b) { return ui::Color(r / 255.0, g / 255.0, b / 255.0, 0.9); };
    const AUv3ProgramProcessor* processor = getProcessor();
    const std::string name = processor ? processor->getName() : std::string();
    if (name == "Torvale")
        return {rgb(53, 53, 53), rgb(53, 53, 53)};
    if (name == "Zentor")
        return {rgb(69, 71, 74), rgb(44, 46, 48)};
    return {rgb(1, 87, 155), rgb(47, 47, 57)};
}

void AUv3ProgramTabViewController::decorateTabBar(ui::TabBar& tabBar) const {
    const double height = tabBar.bounds().height() > 0 ? tabBar.bounds().height() : kUsualTabBarHeight;
    const auto [top, bottom] = retrieveTabBarColors();
    // The gradient runs diagonally, from the top left corner to the bottom right. The colours are
    // captured by name because structured bindings cannot be captured by a plain reference default
    // before C++20.
    tabBar.setBackgroundImage(
        ui::Image::imageWithSize(cg::Size{160, height}, 0, false, [&, top = top, bottom = bottom](cg::Context& context) {
            context.drawLinearGradient({top.cgColor(), bottom.cgColor()}, {0.0, 1.0}, cg::Point{0, 0},
                                       cg::Point{160, height});
        }));
    // A clear bar tint leaves the gradient image as the visible background.
    tabBar.setBarTintColor(ui::Color::clearColor());
    tabBar.setTintColor(bankLabelOnColor());
    tabBar.setUnselectedItemTintColor(ui::Color::whiteColor());
}

cg::Rect AUv3ProgramTabViewController::safeAreaBounds() {
    return view()->bounds(); // views here have no safe-area insets
}

// ---- Observation and failures ----

void AUv3ProgramTabViewController::addObserver() {
    // Appearing twice without disappearing must not register twice: the first token would be
    // overwritten and could no longer be removed.
    if (observer_)
        return;
    // The callback holds a plain pointer to this object, so the registration must end before the
    // object does; the destructor calls removeObserver for the case where the view did not
    // disappear first.
    observer_ = fnd::NotificationCenter::defaultCenter().addObserver(
        SVEventMacroProgramChanged, nullptr, [this](const fnd::Notification&) { updateHeaderButtons(); }, this);
}

void AUv3ProgramTabViewController::removeObserver() {
    if (!observer_)
        return;
    fnd::NotificationCenter::defaultCenter().removeObserver(*observer_);
    // Emptying the token makes a second call do nothing and lets addObserver register again at the
    // next showing.
    observer_.reset();
}

// Shared by all failures of saving, exporting and importing. The alert only informs: its one
// button closes it and starts nothing.
void AUv3ProgramTabViewController::presentFailure_(const std::string& title, const std::string& message) {
    auto alert = ui::AlertController::alertControllerWithTitle(title, message, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default));
    // One presentation at a time: an earlier alert still showing makes way.
    if (presentedViewController())
        dismissViewController(false);
    presentViewController(alert, true);
}
