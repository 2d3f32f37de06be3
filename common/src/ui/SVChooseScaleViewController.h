// The small panel in which the player chooses how the scaled keyboard and chord pad
// play: scale type, key, octave position, octave range and scale steps in five narrow
// tables, and, for instruments that play chords, a chord-mode switch. Choices go
// straight into the scale host, whose listener announces them on the main queue;
// position, range and steps are also kept in the plug-in's controller parameters, and
// the chord mode only there ("scale_mode", announced with "SVEventScaleChordModeChanged").
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "plugin/SorvikAUv3DSPKernel.h"
#include "scale/ScaleHost.h"
#include "ui/Label.h"
#include "ui/SVSwitch.h"
#include "ui/ScaleParamTableHeaderView.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class SVChooseScaleViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    using Plugin = SorvikAUv3DSPKernel::Component;

    // The platform reports no interface idiom here, so whoever creates the chooser says
    // whether it runs on a phone (compact sizes and titles).
    explicit SVChooseScaleViewController(bool isiPhone = false);
    ~SVChooseScaleViewController() override;

    bool polyphonic() const { return polyphonic_; }
    // Instruments with chord pads show the chord-mode switch.
    void setPolyphonic(bool polyphonic) { polyphonic_ = polyphonic; }
    bool isiPhone() const { return isiPhone_; }
    // Neither is owned. A change reloads every column.
    scale::ScaleHost* scale() const { return scale_; }
    void setScale(scale::ScaleHost* scale);
    Plugin* plugin() const { return plugin_; }
    void setPlugin(Plugin* plugin);

    const std::shared_ptr<ui::TableView>& typeTableView() const { return typeTableView_; }
    const std::shared_ptr<ui::TableView>& keyTableView() const { return keyTableView_; }
    const std::shared_ptr<ui::TableView>& octPositionTableView() const { return octPositionTableView_; }
    const std::shared_ptr<ui::TableView>& octRangeTableView() const { return octRangeTableView_; }
    const std::shared_ptr<ui::TableView>& numStepsTableView() const { return numStepsTableView_; }
    const std::shared_ptr<SVSwitch>& chordSwitch() const { return chordSwitch_; }
    const std::shared_ptr<ui::Label>& chordSwitchLabel() const { return chordSwitchLabel_; }
    // The switch and its label, shown at the left of the navigation bar.
    const std::shared_ptr<ui::View>& chordModeView() const { return chordModeView_; }

    cg::Size preferredContentSize() const override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    size_t numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    size_t numberOfRowsInSection(ui::TableView& tableView, size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, size_t section) override;
    std::shared_ptr<ScaleParamTableHeaderView> viewForHeaderInSection(ui::TableView& tableView,
                                                                      size_t section);
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The row a column shows selected for the current state; none when its value is unknown.
    std::optional<size_t> selectedRow(const ui::TableView& tableView) const;
    void reloadAllTables(ui::TableViewScrollPosition position);

    // Notification handlers and the switch's action.
    void scaleChanged();
    void chordModeChanged();
    void leadChordButtonPushed();
    void postChordModeChanged();

    static constexpr double kRowHeight = 28.0;
    static constexpr double kHeaderHeight = 20.0;
    static constexpr double kHeight = 300.0;

private:
    enum class Column { Type, Key, OctPosition, OctRange, Steps, None };

    Column columnOf_(const ui::TableView& tableView) const;
    double columnWidth_() const { return isiPhone_ ? 44.0 : 60.0; }
    double typeColumnWidth_() const { return isiPhone_ ? 100.0 : 110.0; }
    std::string headerText_(Column column) const;
    std::string rowText_(Column column, size_t row) const;
    void setUpOutlets();
    void layoutTables();
    void setupNavigationBar();
    void buildChordModeView_();
    void updateChordModeControl_();
    void startObserving_();
    void stopObserving_();
    int32_t retrieveScaleMode_();
    std::optional<int32_t> readParameter_(const char* key) const;
    void writeParameter_(const char* key, int32_t value);

    bool polyphonic_ = false;
    bool isiPhone_ = false;
    bool observing_ = false;
    scale::ScaleHost* scale_ = nullptr;
    Plugin* plugin_ = nullptr;
    std::shared_ptr<ui::TableView> typeTableView_;
    std::shared_ptr<ui::TableView> keyTableView_;
    std::shared_ptr<ui::TableView> octPositionTableView_;
    std::shared_ptr<ui::TableView> octRangeTableView_;
    std::shared_ptr<ui::TableView> numStepsTableView_;
    std::shared_ptr<SVSwitch> chordSwitch_;
    std::shared_ptr<ui::Label> chordSwitchLabel_;
    std::shared_ptr<ui::View> chordModeView_;
};
