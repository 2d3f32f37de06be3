// The mix browser: assigns samples of a sample library to several sample-selecting
// macro parameters at once. Rows are the library's samples, one section per
// category; columns are the target parameters. A row's button is lit while its
// column's parameter selects the row's sample, and pushing it selects the sample.
// The header above names the columns; tapping a title makes it the target column
// and scrolls to the sample that column plays. Lit buttons follow the engine's
// "SVEventMacroParameterUpdated" notifications while the browser is shown.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audiounit/AudioUnit.h"
#include "foundation/NotificationCenter.h"
#include "plugin/SampleLibrary.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "ui/AUv3MixTableHeaderView.h"
#include "ui/MixTableCellView.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class AUv3MixBrowserTableViewController : public ui::ViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public AUv3MixTableHeaderDelegate,
                                          public MixTableCellViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "AUv3MixTableCell";
    static constexpr double kRowHeight = 41.0;
    static constexpr double kHeaderHeight = 33.0;
    static constexpr double kTitleSectionWidth = 110.0;

    AUv3MixBrowserTableViewController() = default;
    ~AUv3MixBrowserTableViewController() override;

    // Held weakly: the principal view controller owns the audio unit.
    std::shared_ptr<au::AudioUnit> audioUnit() const { return audioUnit_.lock(); }
    void setAudioUnit(const std::shared_ptr<au::AudioUnit>& audioUnit) { audioUnit_ = audioUnit; }
    // Not owned: the engine owns the list.
    velmar::pelk::SampleLibrary* datasource() const { return datasource_; }
    void setDatasource(velmar::pelk::SampleLibrary* datasource) { datasource_ = datasource; }
    long targetColumn() const { return targetColumn_; }
    void setTargetColumn(long column) { targetColumn_ = column; }
    // Both must be set before the view loads: the header is built from them once.
    const std::vector<int>& targetIndexes() const { return targetIndexes_; }
    void setTargetIndexes(std::vector<int> indexes) { targetIndexes_ = std::move(indexes); }
    const std::vector<std::string>& targetIndexNames() const { return targetIndexNames_; }
    void setTargetIndexNames(std::vector<std::string> names) { targetIndexNames_ = std::move(names); }

    const std::shared_ptr<ui::TableView>& browser() const { return browser_; }
    std::shared_ptr<AUv3MixTableHeaderView> headerView() const { return headerView_.lock(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    cg::Size preferredContentSize() const override { return {500, 500}; }

    // Table.
    size_t numberOfSectionsInTableView(ui::TableView& tableView) override;
    size_t numberOfRowsInSection(ui::TableView& tableView, size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {}

    void updateCellState(MixTableCellView& cell, long sample);
    void updateCurrentState();
    void parametersUpdated(const fnd::Notification& notification);
    void updateTarget(long column, bool animated);
    virtual void scrollToTargetOscAnimated(bool animated);
    void layoutBrowser();
    // The width of the rows' name column, left of the target columns.
    virtual double titleSectionWidth() const { return kTitleSectionWidth; }
    static ui::Color retrieveBackgroundColor();

    // Header and row delegates.
    void mixTableCellPartButtonPushed(long column, long pattern) override;
    void mixTableHeaderColumnPushed(AUv3MixTableHeaderView& header, long column) override;
    std::vector<std::string> mixTableHeaderColumnNames() override { return targetIndexNames_; }

    // Sample index: the position of a sample in the library's list, read section
    // after section.
    long sampleIndex(const ui::IndexPath& indexPath) const;
    ui::IndexPath sampleIndexPath(long sample) const;
    // The sample index that shows a sample number; 0 without a datasource.
    long indexForSample(long number) const;
    // The sample index that parameter `index` selects now, or nothing for an empty list.
    // A list whose parameter counts its steps otherwise answers for itself.
    virtual std::optional<long> selectedSampleIndex(int index) const;

    // Null once the audio unit is gone.
    SorvikAUv3DSPKernel* getKernel() const;
    SorvikAUv3DSPKernel::Component* getPlugin() const;
    SorvikAUv3DSPKernel::Processor* getProcessor() const;
    // The engine-side value of a macro parameter; 0 without a processor.
    float getMacroParameter(int index) const;
    void setMacroParameter(int index, float value);

private:
    std::weak_ptr<au::AudioUnit> audioUnit_;
    velmar::pelk::SampleLibrary* datasource_ = nullptr;
    std::shared_ptr<ui::TableView> browser_;
    long targetColumn_ = 0;
    std::vector<int> targetIndexes_;
    std::vector<std::string> targetIndexNames_;
    std::weak_ptr<AUv3MixTableHeaderView> headerView_;
    std::optional<fnd::NotificationCenter::ObserverId> observer_;
};
