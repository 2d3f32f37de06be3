#pragma once

// The list in which the user picks the selected pad's drum sound: the factory catalogue as
// a table with one section per category, in the catalogue's order. Choosing a row sets the
// pad's dry and ambient sample identifiers through the runtime's parameter path, so the host
// records the change and the engine loads both takes. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugin/SorvikAUv3DSPKernel.h"
#include "samples/XandelSampleLibrary.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class XandelSampleBrowserViewController : public ui::ViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
public:
    using Plugin = SorvikAUv3DSPKernel::Component;
    static constexpr const char* kCellIdentifier = "XandelSampleBrowserCell";
    static constexpr double kRowHeight = 38;
    static constexpr double kHeaderHeight = 28;

    XandelSampleBrowserViewController();
    ~XandelSampleBrowserViewController() override;

    // Not owned: the editor's audio unit keeps it while the browser is shown.
    Plugin* plugin() const { return plugin_; }
    void setPlugin(Plugin* plugin) { plugin_ = plugin; }
    int64_t targetPart() const { return targetPart_; }
    void setTargetPart(int64_t pad);
    void updateTitle();
    int32_t dryParametreIndex() const { return dryParametreIndex_; }
    int32_t ambParametreIndex() const { return ambParametreIndex_; }
    void setDrySampleParamIndex(int32_t dry, int32_t ambient);

    velmar::pelk::XandelSampleLibrary* retrieveLibrary() const;
    std::string retrieveCategoryName(size_t section) const;
    // The first sound, over categories and rows in order, whose dry identifier is `identifier`.
    std::optional<ui::IndexPath> searchNSIndexPathById(uint64_t identifier) const;
    // Sets the pad's two identifiers to those of the sound; nothing for a missing one.
    void sampleDidsSelect(size_t section, size_t row);
    // Selects the row of the pad's sound, scrolled to the middle; none when it is not listed.
    void selectCellAnimated(bool animated);
    cg::Rect retrieveSafeArea();
    static ui::Color retrieveBackgroundColor();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    bool doFirst() const { return doFirst_; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    size_t numberOfSectionsInTableView(ui::TableView& tableView) override;
    size_t numberOfRowsInSection(ui::TableView& tableView, size_t section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, size_t section) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, size_t section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The first letters of the name's words joined ("HH" for "Hi Hat").
    static std::string indexTitle(const std::string& name);

private:
    SorvikAUv3DSPKernel::Processor* processor_() const;
    velmar::pelk::XandelListItem* item_(size_t section, size_t row) const;

    Plugin* plugin_ = nullptr;
    int64_t targetPart_ = 0;
    int32_t dryParametreIndex_ = -1;
    int32_t ambParametreIndex_ = -1;
    std::shared_ptr<ui::TableView> tableView_;
    bool doFirst_ = true;
};
