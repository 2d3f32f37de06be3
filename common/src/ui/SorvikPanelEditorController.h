// The editor methods the two-page synthesizer panels share on top of the common editor
// core: a display timer on the main run loop that runs only while the panel is on
// screen, the view life cycle around it (refresh on appearance, animations started and
// stopped with the timer), the value flow of any toolkit control, value tooltips placed
// over the control (or over the button of a switch with LEDs), the scale chooser and the
// multisound names of the engine's sample library; for panels whose layout holder is a
// `SorvikPanelLayout`, the outlets every panel starts from, the page shown with its picture
// loaded on first display, and tooltips over any rectangle. A panel derives from it,
// builds its controls and answers `timerFired`. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/AUv3TimerObject.h"
#include "ui/MomentarySwitch.h"
#include "ui/SorvikInstrumentEditorController.h"
#include "ui/SorvikPanelLayout.h"

class SorvikPanelEditorController : public SorvikInstrumentEditorController, public AUv3TimerObjectDelegate {
public:
    static constexpr double kTimerInterval = 1.0 / 60.0;

    SorvikPanelEditorController(const std::shared_ptr<au::AudioUnit>& audioUnit,
                                std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> tooltips,
                                const fnd::Bundle* imageBundle);
    // Calls off delayed steps, drops the timer and the observers and takes the view off
    // its superview.
    ~SorvikPanelEditorController() override;

    // Life cycle: the panel is refreshed from the engine on every appearance; the timer
    // and the animations run from appearance to disappearance.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Display timer: made once (usually when the view loads), started and stopped with
    // the appearance, disposed of with the controller.
    void createTimer();
    // The display timer's period.
    virtual double timerInterval() const { return kTimerInterval; }
    void disposeTimer();
    void startTimer();
    void stopTimer();
    AUv3TimerObject* timer() const { return timer_.get(); }
    void timerFiredFunction(fnd::Timer& timer, AUv3TimerObject& sender) override;
    // One tick of the display timer.
    virtual void timerFired(fnd::Timer&) {}
    // Repeating animations a panel runs while on screen.
    virtual void startAnimation() {}
    virtual void stopAnimation() {}

    // Any toolkit control writes its value to the macro parameter of its tag and shows
    // that parameter's value; anything else is left alone.
    void controlValueChanged(ui::Control& sender) override;
    void updateControlValue(ui::View& control) override;

    // The value tooltip of the control's parameter, shown after the tooltip delay over the
    // control, over the button of a switch with LEDs, or over all the buttons of a
    // segmented control.
    void showTooltip(ui::Control& sender, bool exclude) override;
    using SorvikInstrumentEditorController::showTooltip;

    // The page of the layout's number is shown (none while the layout is hidden) and gets
    // the picture `pageImagePrefix` followed by its number the first time it is shown.
    void updatePage(SorvikPanelLayout& layout, const std::string& pageImagePrefix);
    using SorvikInstrumentEditorController::updatePage;
    static void showPageLayout(SorvikPanelLayout& layout);
    // Takes every control of the layout off its superview and empties the control table.
    static void releaseControls(SorvikPanelLayout& layout);
    // releaseControls, then takes the pads, their view and the pages off the panel and
    // marks the layout hidden.
    static void releasePanel(SorvikPanelLayout& layout, const std::shared_ptr<ui::View>& padView,
                             std::vector<std::shared_ptr<MomentarySwitch>>& pads);
    // A drum pad bound to the panel: a momentary switch of `tag` over 0 .. 1 whose touch
    // calls `down` and whose release (inside, outside or cancelled) calls `up`.
    static std::shared_ptr<MomentarySwitch> makeDrumPad(const cg::Rect& frame, int tag, ui::Control::Action down,
                                                        ui::Control::Action up);
    // Tags the control with macro parameter `index`, puts it on `parent` (when given) and
    // into the layout's slot of that index (when there is one).
    static void bindControl(SorvikPanelLayout& layout, const std::shared_ptr<ui::Control>& control, int index,
                            ui::View* parent);
    // The program section's buttons and display in front of the pages.
    void bringProgramSectionToFront();
    // Every control of the layout takes its macro parameter's value.
    void updateControls(SorvikPanelLayout& layout);
    using SorvikInstrumentEditorController::updateControls;

    // The step count of the macro parameter's description; 0 without one.
    float getMacroParameterStep(int index) const;

    // Closes any popover, then opens the scale chooser (polyphonic form) from the button,
    // the keyboard and the chord pad staying playable.
    void scaleButtonPushed(ui::Control& sender) override;

    // The sample library's name of the entry macro parameter `index` selects; empty
    // without a library or entries.
    std::string retrieveWaveName(int index) const;
    // The engine's status value `index` (the MG LED states of the synthesizers); 0 without
    // an engine.
    float getStatus(int index) const;

private:
    std::unique_ptr<AUv3TimerObject> timer_;
};
