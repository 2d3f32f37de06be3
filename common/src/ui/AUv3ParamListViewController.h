// The list from which the user picks the value of one macro parameter whose values
// are named entries (an effect type, a modulation source, a multisound, a drum
// sample). Entries come from a sample library, one table section per category; the
// entry the parameter selects is shown as the selected row when the list appears,
// and choosing a row sets the parameter as an editor control would.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "audiounit/AudioUnit.h"
#include "plugin/SampleLibrary.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "ui/Color.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class AUv3ParamListViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "AUv3SorvikParamListCell";

    explicit AUv3ParamListViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~AUv3ParamListViewController() override;

    // Held weakly: the principal view controller owns the audio unit.
    std::shared_ptr<au::AudioUnit> audioUnit() const { return audioUnit_.lock(); }
    void setAudioUnit(const std::shared_ptr<au::AudioUnit>& audioUnit) { audioUnit_ = audioUnit; }
    int targetParameterIndex() const { return targetParameterIndex_; }
    void setTargetParameterIndex(int index) { targetParameterIndex_ = index; }
    // Not owned: the editor keeps the list alive while the picker exists.
    velmar::pelk::SampleLibrary* datasource() const { return datasource_; }
    void setDatasource(velmar::pelk::SampleLibrary* datasource) { datasource_ = datasource; }

    // Loads the view when needed.
    const std::shared_ptr<ui::TableView>& tableView();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Once the list has its height: rows as near 44 points as an odd number of whole rows
    // filling it allows, and the selected row centred, so no row is cut at either edge.
    void viewDidLayoutSubviews() override;

    size_t numberOfSectionsInTableView(ui::TableView& tableView) override;
    size_t numberOfRowsInSection(ui::TableView& tableView, size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Flat index: entries numbered across all sections, category 0 first.
    int sampleIndex(const ui::IndexPath& indexPath) const;
    ui::IndexPath sampleIndexPath(int index) const;

    // Null once the audio unit is gone.
    SorvikAUv3DSPKernel* getKernel() const;
    SorvikAUv3DSPKernel::Component* getPlugin() const;
    SorvikAUv3DSPKernel::Processor* getProcessor() const;

    // The engine-side value of the target parameter; 0 without a processor.
    float getMacroParameter() const;
    void setMacroParameter(float value);

    void decorateCell(ui::TableViewCell& cell) const;
    static ui::Color separatorColor();
    static ui::Color retrieveBackgroundColor();
    static ui::Color selectedCellColor();

private:
    std::weak_ptr<au::AudioUnit> audioUnit_;
    int targetParameterIndex_ = 0;
    velmar::pelk::SampleLibrary* datasource_ = nullptr;
    ui::TableViewStyle style_ = ui::TableViewStyle::Plain;
    std::shared_ptr<ui::TableView> tableView_;
    // The list was shown before it had its size: its selected row waits to be centred.
    bool centreSelection_ = false;
    double fittedHeight_ = 0;
};
