#pragma once

// The Factory tab of the loop import screen: the factory REX2 loops sorted into
// categories by the code in their names ("x_brk_1.rx2" is a break), a search over the
// catalogue's list, a play button per row that auditions the loop, and a tap that loads
// the loop into the slot the import screen targets. While the loop loads the screen is
// frozen under an overlay; the next finished load (of any slot) frees it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "sampleimport/SVSampleImportViewCell.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace velmar::pelk {
class ListItem;
class SampleList;
class CorvoSampleLibrary;
} // namespace velmar::pelk

namespace velmar::sorvik::plugin::rex {
class RexPlugin;
}

struct AUv3RexFileItem {
    std::string name;
    velmar::pelk::ListItem* item = nullptr;
};

class AUv3RexFileImportViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public SVSampleImportViewDelegate {
public:
    using Plugin = sampleimport::Plugin;
    static constexpr const char* kCellIdentifier = "eCell";
    static constexpr double kSearchBarHeight = 36;
    static constexpr double kFadeDuration = 0.2;

    // The categories in order with the code that puts a file into each.
    struct Category {
        const char* name;
        const char* code;
    };
    static const std::vector<Category>& categoryTable();
    // Whether a lower-case file name belongs to the category of `code`: the code's first
    // occurrence followed by any one character and then a digit.
    static bool nameHasCode(const std::string& lowerName, const std::string& code);

    explicit AUv3RexFileImportViewController(Plugin* plugin);
    ~AUv3RexFileImportViewController() override;

    void setTargetParameterIndex(int index) { targetParameterIndex_ = index; }
    int targetParameterIndex() const { return targetParameterIndex_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool editable() const { return editable_; }

    void setupSampleDictionary();
    void refresh();
    void setRexFile(velmar::pelk::ListItem* item);
    void unfreezeView();
    void finishedLoadingFile(const fnd::Notification& notification);
    void targetChanged(const fnd::Notification& notification);
    void searchReturned(const fnd::Notification& notification);
    void itemDidFinishPlaying(const fnd::Notification& notification);
    void datasourceUpdated(const fnd::Notification& notification);
    // One character only reloads; a longer text starts the catalogue's search in lower
    // case; an empty text ends the search.
    void updateSearchResults(const std::string& text);
    bool isSearching() const { return !searchWord_.empty(); }

    velmar::sorvik::plugin::rex::RexPlugin* getProcessor() const;
    velmar::pelk::CorvoSampleLibrary* getLibrary() const { return library_; }

    // The category dictionary.
    size_t numCategories() const { return categories_.size(); }
    std::string getCategoryName(size_t category) const;
    size_t numSamplesInCategory(size_t category) const;
    const AUv3RexFileItem* getSample(size_t index, size_t category) const;
    std::string getSampleName(size_t index, size_t category) const;
    // The position in the factory list of the category's index-th item; -1 when none.
    int sampleIndexForIndex(size_t index, size_t category) const;
    bool getCategory(int& category, int& index, uint64_t sampleId) const;

    // The import screen's bank interface: bank 0 the factory list, 1 the user list.
    size_t numSamplesInBank(int bank) const;
    std::string getSampleNameFromBank(int bank, size_t index) const;
    void loadSample(int bank, size_t index);
    void loadSampleWithIdentifier(uint64_t identifier);
    void setCurrentRexFile(int index, uint64_t identifier);
    void deleteSample(int, size_t) {}
    // Copies a file from outside the user-sample folder into it under a free name ("loop -
    // 1.rx2" when "loop.rx2" is there already) and refreshes the user list; false when
    // nothing was copied.
    bool importUserSampleFromPath(const std::string& path);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    size_t numberOfSectionsInTableView(ui::TableView&) override;
    size_t numberOfRowsInSection(ui::TableView&, size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, size_t section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return editable_; }
    void sampleImportCellPlayButtonPushed(SVSampleImportViewCell& cell) override;

    // The catalogue item of a row: the search hit while searching, else the category's.
    velmar::pelk::ListItem* itemAt(const ui::IndexPath& path) const;
    uint64_t rexFileID() const { return rexFileID_; }
    std::optional<ui::IndexPath> playingFileIndexPath() const { return playingFileIndexPath_; }
    const std::vector<int>& searchResults() const { return searchResults_; }
    const std::shared_ptr<ui::TableView>& browser() const { return browser_; }
    const std::shared_ptr<ui::TextField>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::View>& loadingView() const { return loadingView_; }
    bool isFrozen() const { return frozen_; }
    velmar::pelk::SampleList* factoryLibrary() const { return factoryLibrary_; }
    velmar::pelk::SampleList* userLibrary() const { return userLibrary_; }

private:
    void reloadAndReselect_();
    void cancelPreview_();
    void observe_(const char* name, void (AUv3RexFileImportViewController::*handler)(const fnd::Notification&));
    void forget_(const char* name);

    Plugin* plugin_ = nullptr;
    int targetParameterIndex_ = -1;
    bool editable_ = false;
    bool frozen_ = false;
    uint64_t rexFileID_ = 0;
    std::optional<ui::IndexPath> playingFileIndexPath_;
    std::vector<int> searchResults_;
    std::string searchWord_;
    velmar::pelk::CorvoSampleLibrary* library_ = nullptr;
    velmar::pelk::SampleList* factoryLibrary_ = nullptr;
    velmar::pelk::SampleList* userLibrary_ = nullptr;
    std::map<std::string, std::vector<AUv3RexFileItem>> factorySamples_;
    std::vector<std::string> categories_;
    std::shared_ptr<ui::TableView> browser_;
    std::shared_ptr<ui::TextField> searchBar_;
    std::shared_ptr<ui::View> loadingView_;
    std::map<std::string, fnd::NotificationCenter::ObserverId> observers_;
    fnd::NotificationCenter::ObserverId targetObserver_ = 0;
};
