// The popover in which an editor lets the user choose the sample of one id parameter:
// "Factory" lists the instrument's factory samples, "Local" browses the Documents folder
// with the file browser. A choice becomes the sample's 64-bit identifier, written to the
// target parameter through the processor's macro delegate and announced with
// "SVSampleImportSampleSelected".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avfoundation/Player.h"
#include "foundation/NotificationCenter.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "sampleimport/SVSampleImportViewCell.h"
#include "ui/Button.h"
#include "ui/DocumentPicker.h"
#include "ui/MakeNameViewController.h"
#include "ui/SVActionSheet.h"
#include "ui/NavigationController.h"
#include "ui/SVFinderFileOperations.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace velmar::pelk {
class CorvoSampleLibrary;
}

inline constexpr const char* SVFinderFileSelectedNotification = "SVFinderFileSelectedNotification";
inline constexpr const char* SVFinderFileListUpdatedNotification = "SVFinderFileListUpdatedNotification";
inline constexpr const char* SVFinderFileSelectedFilePath = "SVFinderFileSelectedFilePath";
inline constexpr const char* SVFinderFilePreviewRequestNotification = "SVFinderFilePreviewRequestNotification";
inline constexpr const char* SVFinderFilePreviewEndNotification = "SVFinderFilePreviewEndNotification";
inline constexpr const char* SVFinderViewControllerObject = "SVFinderViewControllerObject";
inline constexpr const char* SVSampleImportSampleSelected = "SVSampleImportSampleSelected";
inline constexpr const char* SVSampleImportSampleParamID = "SVSampleImportSampleParamID";
inline constexpr const char* SVSampleImportSampleID = "SVSampleImportSampleID";
inline constexpr const char* SVSampleImportTabTargetChanged = "SVSampleImportTabTargetChanged";
inline constexpr const char* SVSampleImportTabTargetNumber = "SVSampleImportTabTargetNumber";
inline constexpr const char* SVUserSamplePoolUpdated = "SVUserSamplePoolUpdated";

namespace sampleimport {

using Plugin = SorvikAUv3DSPKernel::Component;

// The processor's sample library; null when there is none.
velmar::pelk::CorvoSampleLibrary* sampleLibraryOf(Plugin* plugin);
// Writes `identifier` to the id parameter `index` through the macro delegate and posts
// "SVSampleImportSampleSelected"; false without a processor.
bool chooseSample(Plugin* plugin, int index, uint64_t identifier);
// The search field over a sample list, `width` wide; `changed` hears every edit of its text.
std::shared_ptr<ui::TextField> makeSearchField(double width, double height,
                                               std::function<void(const std::string&)> changed);

} // namespace sampleimport

class SVFinderCellView;
class SVFinderPressRecognizer;

namespace finderui {

// The controller a finder screen was presented as: its navigation controller, else itself.
ui::ViewController& presentedRoot(ui::ViewController& screen);
// Dismisses that controller; `closed` runs once it has gone, or at once when it is not
// presented.
void dismissScreen(ui::ViewController& screen, std::function<void()> closed = {});
// The value under "SVFinderViewControllerObject": the posting browser's navigation
// controller (or the screen itself) as an identity number, since user info holds no objects.
fnd::Value objectValue(const void* browser);
// Whether a finder notification names `browser` under "SVFinderViewControllerObject".
bool isFromBrowser(const fnd::Notification& notification, const void* browser);

} // namespace finderui

// The browsing screen of the file browser: one folder's entries; a folder opens a further
// browser, a file is chosen and announced with "SVFinderFileSelectedNotification" (no
// object; the navigation controller holding the browser under "SVFinderViewControllerObject"). It is also the base of the
// other finder screens: listing on every appearance, the chosen file's row highlighted,
// press-to-preview on a row's symbol and the end of any preview when a screen leaves.
// A multiple-selection mode chooses rows for Move, Copy and Delete together. File work
// runs in the background and answers on the main queue.
// The push of a browser on the parent folder of the one shown: the new screen slides in
// from the left while the old one leaves to the right, so going up by a push looks like
// going back.
class SVFinderTransitionAnimation : public ui::ViewControllerAnimatedTransitioning {
public:
    static constexpr double kDuration = 0.2;
    double transitionDuration(ui::ViewControllerContextTransitioning&) const override { return kDuration; }
    void animateTransition(ui::ViewControllerContextTransitioning& context) override;
};

class SVFinderViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public MakeNameViewControllerDelegate,
                               public ui::DocumentPickerDelegate,
                               public ui::NavigationControllerDelegate {
public:
    // The parent-folder push gets SVFinderTransitionAnimation; others the default.
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForOperation(
        ui::NavigationController& navigation, ui::NavigationControllerOperation operation, ui::ViewController& from,
        ui::ViewController& to) override;
    SVFinderViewController(std::string path, std::string rootPath, bool onCloud);
    ~SVFinderViewController() override;
    // The document types offered by the import; default "public.audio".
    void setAvailableUTIs(std::vector<std::string> utis) { availableUTIs_ = std::move(utis); }
    const std::vector<std::string>& availableUTIs() const { return availableUTIs_; }
    // Opens the system document picker; the picked files are imported into this folder.
    void showFilesOption();
    void documentPickerDidPickDocumentsAtURLs(ui::DocumentPicker&, const std::vector<std::string>& paths) override;

    const std::string& path() const { return path_; }
    const std::string& rootPath() const { return rootPath_; }
    bool onCloud() const { return onCloud_; }
    void setAvailableExtensions(finder::Extensions extensions) { availableExtensions_ = std::move(extensions); }
    const finder::Extensions& availableExtensions() const { return availableExtensions_; }
    const std::string& selectedItemPath() const { return selectedItemPath_; }
    void setSelectedItemPath(std::string path) { selectedItemPath_ = std::move(path); }
    finder::SortType sortType() const { return sortType_; }
    void setSortType(finder::SortType type);
    bool hideMoveMenu() const { return hideMoveMenu_; }
    void setHideMoveMenu(bool hide) { hideMoveMenu_ = hide; }
    bool hideCopyMenu() const { return hideCopyMenu_; }
    void setHideCopyMenu(bool hide) { hideCopyMenu_ = hide; }
    const std::vector<finder::Item>& datasource() const { return datasource_; }
    void setDatasource(std::vector<finder::Item> items) { datasource_ = std::move(items); }

    virtual void reloadDatasource();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    virtual void selectRow(size_t row);

    // Multiple selection: one flag per row while on; entering resets every flag.
    bool selecting() const { return selecting_; }
    void setSelecting(bool selecting);
    void initializeSelection();
    const std::optional<std::vector<bool>>& selection() const { return selection_; }
    void selectItemAtIndexPath(size_t row);
    virtual void updateBarItems();

    // Bar-item and row targets.
    void editButtonPushed();
    void searchButtonPushed();
    void selectButtonPushed() { setSelecting(true); }
    void actionForSelectionButtonPushed();
    void selectionModeOffButtonPushed() { setSelecting(false); }
    void subActionButtonPushed(ui::View& accessory);
    void subSelectButtonPushed(ui::View& accessory);
    std::optional<size_t> indexPathForAccessoryView(ui::View& accessory);
    // A press on a row's symbol: request a preview when it begins, end it when it ends.
    void longPressed(SVFinderPressRecognizer& recognizer);

    // Move or copy the entries of `rows` through the Locations picker, presented over this
    // screen; the observation of its result ends when it closes, cancelled or not.
    void presentDestinationPicker(const std::vector<size_t>& rows, bool copying);
    bool observingPicker() const { return pickerObserver_ != 0; }
    void pickerClosed();

    // The menus as action sheets (the one shown last is `itemMenu`), and the name prompts
    // of Rename and of a new folder.
    void showItemMenu(size_t row);
    void showSortOptions();
    void showRenamePrompt(size_t row);
    void showCreateFolderOption();
    const std::shared_ptr<SVActionSheet>& itemMenu() const { return itemMenu_; }
    void makeNameViewNamedAs(MakeNameViewController* controller, const std::string& name) override;
    void makeNameViewCancelButtonPushed(MakeNameViewController* controller) override;

    // Finder operations on this folder, run in the background; the answer arrives on the
    // main queue. A name that cannot be used is refused at once (the returned result);
    // failures are shown in an alert naming what failed.
    finder::Result renameItem(size_t row, const std::string& typed);
    finder::Result createFolder(const std::string& typed);
    void deleteItem(size_t row);
    // Deletes the chosen rows; the selection mode stays on.
    void deleteSelectedItems();
    void importDocuments(const std::vector<std::string>& documents);
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::string& lastAlertMessage() const { return lastAlertMessage_; }

    size_t numberOfRowsInSection(ui::TableView&, size_t) override { return datasource_.size(); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override { selectRow(path.row); }

    // Reads the folder again and names what failed in an alert.
    void showFailure(const finder::Result& result) { report_(result); }

protected:
    // The base presentation of a row: name, symbol, colours, date and size.
    virtual void configureCell(SVFinderCellView& cell, const finder::Item& item);
    // The row's accessory after the base presentation; none by default in subclasses.
    virtual void configureAccessory(SVFinderCellView& cell, size_t row);
    void report_(const finder::Result& result);
    void showAlert_(const std::string& title, const std::string& message);
    // The object of the screen's notifications: its navigation controller, else itself.
    const void* sender_() const;
    void postFileSelected_(const std::string& path);
    void postListUpdated_(const std::string& folder);
    // A finder screen opened from this one carries these settings.
    void inherit_(SVFinderViewController& next) const;
    void reloadTable_();
    // Runs `work` with finder::perform; `done` gets this screen on the main queue, unless
    // it is gone by then.
    void perform_(std::function<finder::Result()> work,
                  std::function<void(SVFinderViewController&, const finder::Result&)> done);
    // An action on this screen for a bar item or a menu entry; nothing once it is gone.
    std::function<void()> weakCall_(std::function<void(SVFinderViewController&)> action);
    // The base presentation of a row with the given symbol, dimmed or not.
    static void presentItem_(SVFinderCellView& cell, const finder::Item& item, const char* symbol, bool dimmed);
    // Whether the navigation bar is shown again when the screen appears.
    virtual bool showsNavigationBar_() const { return true; }

private:
    void pickerFinished_(const fnd::Notification& notification);
    // Refuses a typed name at once: the alert, and the failure to return.
    finder::Result refuseName_(const std::string& message);
    // The Move and Copy entries of a menu acting on `rows`, unless hidden.
    void addTransferEntries_(const std::shared_ptr<SVActionSheet>& sheet, const std::vector<size_t>& rows);
    // Closes the menu shown last when it is still up.
    void dismissItemMenu_();
    void startPicker_(std::vector<std::string> sources, bool copying);
    // Ends the observation of picker `serial` when it is still the current one.
    void pickerClosedFor_(uint64_t serial);
    uint64_t pickerSerial_ = 0;
    std::vector<size_t> chosenRows_() const;
    fnd::NotificationCenter::ObserverId pickerObserver_ = 0;
    std::shared_ptr<SVActionSheet> itemMenu_;
    // The pending prompt: a row to rename, or a new folder when none.
    std::optional<size_t> renameRow_;
    std::vector<std::string> availableUTIs_{"public.audio"};
    std::string movedSelection_; // the chosen file when it is the one being moved
    bool selecting_ = false;
    std::optional<std::vector<bool>> selection_;

    std::string path_;
    std::string rootPath_;
    bool onCloud_ = false;
    finder::Extensions availableExtensions_;
    std::string selectedItemPath_;
    finder::SortType sortType_ = finder::SortType::Name;
    bool hideMoveMenu_ = false;
    bool hideCopyMenu_ = false;
    std::vector<finder::Item> datasource_;
    std::shared_ptr<ui::TableView> tableView_;
    std::string lastAlertMessage_;
};

inline constexpr const char* SVFinderFileDidMoveNotification = "SVFinderFileDidMoveNotification";
inline constexpr const char* SVFinderFileDidMoveDestionation = "SVFinderFileDidMoveDestionation";

// The destination browser of Move and Copy: the folders and (dimmed) files of a folder;
// folders open a further browser, the action button moves or copies the sources into
// the folder shown.
class SVFinderDestinationViewController : public SVFinderViewController {
public:
    SVFinderDestinationViewController(std::vector<std::string> sources, std::string folder, bool onCloud,
                                      bool copying);
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void updateBarItems() override;
    void selectRow(size_t row) override;
    void okButtonPushed();
    void cancelButtonPushed();
    // Called once when the picker closes, whatever closed it.
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    bool copying() const { return copying_; }
    const std::string& prompt() const { return prompt_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }

protected:
    void configureCell(SVFinderCellView& cell, const finder::Item& item) override;
    void configureAccessory(SVFinderCellView& cell, size_t row) override;

private:
    void close_(std::function<void()> closed = {});
    void finished_(const finder::Result& result);
    std::vector<std::string> sources_;
    bool copying_ = false;
    std::string prompt_;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<ui::Label> promptLabel_;
    std::function<void()> onClose_;
};

// The search of the file browser: every file below the folder whose name holds the
// typed text (two characters or more; case and accents ignored), in listing order.
class SVFinderSearchViewController : public SVFinderViewController {
public:
    using SVFinderViewController::SVFinderViewController;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void updateBarItems() override;
    void reloadDatasource() override;
    void updateSearchResults(const std::string& text);
    void searchBarCancelButtonClicked();
    void selectRow(size_t row) override;
    const std::vector<finder::Item>& masterDatasource() const { return master_; }
    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }

protected:
    void configureCell(SVFinderCellView& cell, const finder::Item& item) override;
    void configureAccessory(SVFinderCellView& cell, size_t row) override;
    // The search leaves the navigation bar as it is.
    bool showsNavigationBar_() const override { return false; }

private:
    std::vector<finder::Item> master_;
    std::shared_ptr<ui::TextField> searchField_;
};
// The sample list screen: the entries of one list of the sample library (the factory
// list in the import screen's Factory tab), narrowed by a search text; a tap chooses one.
// When editable, rows of the user list can be deleted. A row's play button previews its
// entry; the playing row shows the playing image until the preview ends.
class SVSampleImportViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public SVSampleImportViewDelegate {
public:
    SVSampleImportViewController(sampleimport::Plugin* plugin, int targetParameterIndex, int32_t domain = 3,
                                 bool editable = false);
    ~SVSampleImportViewController() override;
    void setTargetParameterIndex(int index);
    int targetParameterIndex() const { return targetParameterIndex_; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    // Re-reads the list, the target's sample and the row showing it.
    void reload();
    void selectRow(size_t row);
    // Empty text ends the search; one character keeps the previous hits. The search bar
    // above the list calls it as the user types.
    void setSearchText(const std::string& text);
    const std::shared_ptr<ui::TextField>& searchBar() const { return searchBar_; }
    // "SVUserSamplePoolUpdated": "reloadall" re-reads everything; "reload" redraws the rows
    // listed under "indexes" (everything when the list changed length); other verbs nothing.
    void datasourceUpdated(const fnd::Notification& notification);
    // Deletes the row's file (user list, editable screens only); false when nothing was deleted.
    bool deleteRow(size_t row);
    // (title, identifier) of the rows shown.
    std::vector<std::pair<std::string, uint64_t>> rows() const;
    uint64_t sampleID() const { return sampleID_; }
    std::optional<size_t> selectedRow() const { return selectedRow_; }

    // Previews: a new player for the row's file at volume 0.66, from the beginning also
    // when that row is already playing; the finished player stays until the next one.
    void sampleImportCellPlayButtonPushed(SVSampleImportViewCell& cell) override;
    void playRow(size_t row);
    void itemDidFinishPlaying(const fnd::Notification& notification);
    void destroyAVPlayer();
    const std::shared_ptr<av::Player>& player() const { return player_; }
    std::optional<ui::IndexPath> playingFileIndexPath() const { return playingFileIndexPath_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    static constexpr float kPreviewVolume = 0.66f;
    static constexpr double kSearchBarHeight = 36;

    size_t numberOfRowsInSection(ui::TableView&, size_t) override { return rows().size(); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override { selectRow(path.row); }
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return editable_; }
    void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override {
        if (style == ui::TableViewCellEditingStyle::Delete)
            deleteRow(path.row);
    }

private:
    struct Row {
        std::string path; // relative to the list's folder
        uint64_t id = 0;
    };
    sampleimport::Plugin* plugin_ = nullptr;
    int targetParameterIndex_ = 0;
    int32_t domain_ = 3;
    bool editable_ = false;
    uint64_t sampleID_ = 0;
    std::optional<size_t> selectedRow_;
    std::vector<Row> all_;
    // The positions (in `all_`) of the entries that hold `searchText_`.
    void search_();
    std::optional<std::vector<size_t>> searchResults_;
    std::string searchText_;
    std::shared_ptr<ui::TextField> searchBar_;
    fnd::NotificationCenter::ObserverId poolObserver_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<av::Player> player_;
    fnd::NotificationCenter::ObserverId playerObserver_ = 0;
    std::optional<ui::IndexPath> playingFileIndexPath_;
};

class SVSampleImportTabViewController;

// The Factory tab of mode 2: factory samples grouped by their folder, each with a tempo
// read from the start of its name; a choice writes the id and hands the tempo over.
class TolvarFactorySampleBrowserViewController : public ui::ViewController,
                                                 public ui::TableViewDataSource,
                                                 public ui::TableViewDelegate {
public:
    struct Entry {
        std::string name;
        uint64_t id = 0;
        int bpm = 120;
    };
    struct Section {
        std::string category;
        std::vector<Entry> entries;
    };

    // The decimal number in the first three bytes of `name`; 120 when there is none.
    static int tempoFromName(const std::string& name);
    // Sections sorted by folder name, rows by name; `files` are (relative path, id)
    // below `directory`.
    static std::vector<Section> group(const std::string& directory,
                                      const std::vector<std::pair<std::string, uint64_t>>& files);

    ~TolvarFactorySampleBrowserViewController() override;
    void setPlugin(sampleimport::Plugin* plugin);
    void setSampleImportTabViewController(SVSampleImportTabViewController* screen) { screen_ = screen; }
    void setTargetParameterIndex(int index) { targetParameterIndex_ = index; }
    int targetParameterIndex() const { return targetParameterIndex_; }
    const std::vector<Section>& sections() const { return sections_; }
    void sampleDidsSelect(int section, int row);
    // Selects (scrolled to the middle) the first row holding the target's sample, or
    // deselects when none does.
    void selectCellAnimated(bool animated);
    // "SVSampleImportTabTargetChanged": a new target index selects its sample's row.
    void targetChanged(const fnd::Notification& notification);
    // The section index: the category names, each as retrieveShortenCategoryName gives it.
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView);
    static std::string retrieveShortenCategoryName(const std::string& name) { return name; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    size_t numberOfSectionsInTableView(ui::TableView&) override { return sections_.size(); }
    size_t numberOfRowsInSection(ui::TableView&, size_t section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
        sampleDidsSelect(int(path.section), int(path.row));
    }

private:
    sampleimport::Plugin* plugin_ = nullptr;
    SVSampleImportTabViewController* screen_ = nullptr;
    int targetParameterIndex_ = 0;
    // The first layout pass has yet to select the current sample.
    bool doFirst_ = true;
    fnd::NotificationCenter::ObserverId targetObserver_ = 0;
    std::vector<Section> sections_;
    std::shared_ptr<ui::TableView> tableView_;
};

// Told about the choices made in the import screen; it reads the details back with
// getSelectSamplePath and getFactorySampleBpm.
class SVSampleImportTabViewControllerDelegate {
public:
    virtual ~SVSampleImportTabViewControllerDelegate() = default;
    // After every file choice in the Local tab, also when no user sample matched.
    virtual void onSelectedUserSample(SVSampleImportTabViewController&) {}
    // After every choice in the factory sample browser.
    virtual void onSelectedFactorySample(SVSampleImportTabViewController&) {}
};

class SVSampleImportTabViewController : public ui::ViewController {
public:
    static constexpr int64_t kFactory = 0;
    static constexpr int64_t kLocal = 1;
    // The document types the Local tab's import offers in modes 0 and 2.
    static const std::vector<std::string>& audioDocumentTypes();

    SVSampleImportTabViewController();
    ~SVSampleImportTabViewController() override;
    // The import screen `presenter` shows inside a navigation controller; null when none.
    static SVSampleImportTabViewController* presentedBy(const ui::ViewController& presenter);
    // Opens the screen's view on `segment`; false when the screen does not take it.
    bool showSegment(int64_t segment);

    void setPlugin(sampleimport::Plugin* plugin) { plugin_ = plugin; }
    void setMode(int64_t mode) { mode_ = mode; }
    // The Factory tab's browser of mode 1 (the loop browser of the instrument that opens the
    // screen), made on first use; without one mode 1 lists the factory samples.
    using FactoryBrowserMaker = std::function<std::shared_ptr<ui::ViewController>(SVSampleImportTabViewController&)>;
    void setFactoryBrowserMaker(FactoryBrowserMaker maker) { factoryBrowserMaker_ = std::move(maker); }
    // Not owned: the delegate outlives the screen or clears itself.
    void setDelegate(SVSampleImportTabViewControllerDelegate* delegate) { delegate_ = delegate; }
    SVSampleImportTabViewControllerDelegate* delegate() const { return delegate_; }
    void onSelectedUserSample();
    void onSelectedFactorySample();
    int targetParameterIndex() const { return targetParameterIndex_; }
    void setTargetParameterIndex(int index);
    std::string getSelectSamplePath() const { return selectFilePath_; }
    int getFactorySampleBpm() const { return factorySampleBpm_; }
    void setFactorySampleBpm(int bpm) { factorySampleBpm_ = bpm; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    int64_t selectedSegment() const { return segment_; }
    void segmentValueChanged(int64_t segment);
    void fileSelected(const fnd::Notification& notification);
    void listUpdated(const fnd::Notification& notification);
    bool isDestLocal(const std::string& path) const;
    // Previews of the Local tab (modes 0 and 2): a request plays the file at volume 0.66,
    // replacing any earlier preview; the end request, the file's end or the screen
    // leaving stops it.
    void previewStartRequested(const fnd::Notification& notification);
    void previewEndRequested(const fnd::Notification& notification);
    const std::shared_ptr<av::Player>& player() const { return player_; }
    static constexpr float kPreviewVolume = 0.66f;

    const std::shared_ptr<ui::ViewController>& currentViewController() const { return current_; }
    const std::shared_ptr<ui::NavigationController>& localNavigation() const { return userViewController_; }
    const std::vector<std::shared_ptr<ui::Button>>& segmentButtons() const { return segmentButtons_; }

private:
    std::string documentsPath_() const;
    std::string currentSamplePath_() const;
    // The identifier of the user sample at `path` (inside the Documents folder), 0 for none.
    uint64_t userSampleAt_(const std::string& path);
    std::shared_ptr<ui::NavigationController> makeLocalStack_();
    void playPreview_(const std::string& path);
    void disposePreview_();

    sampleimport::Plugin* plugin_ = nullptr;
    SVSampleImportTabViewControllerDelegate* delegate_ = nullptr;
    int targetParameterIndex_ = 0;
    int64_t mode_ = 0;
    int64_t segment_ = -1;
    std::string selectFilePath_;
    int factorySampleBpm_ = 120;
    std::shared_ptr<ui::View> segmentBar_;
    std::vector<std::shared_ptr<ui::Button>> segmentButtons_;
    std::shared_ptr<ui::ViewController> current_;
    std::shared_ptr<SVSampleImportViewController> factoryViewController_;
    std::shared_ptr<TolvarFactorySampleBrowserViewController> factoryBrowser_;
    FactoryBrowserMaker factoryBrowserMaker_;
    std::shared_ptr<ui::ViewController> loopBrowser_;
    std::shared_ptr<ui::NavigationController> userViewController_;
    std::shared_ptr<av::Player> player_;
    fnd::NotificationCenter::ObserverId playerObserver_ = 0;
};
