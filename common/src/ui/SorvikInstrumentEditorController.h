// The common core of every instrument editor: it reaches the engine only through the
// audio unit (kernel, plug-in component, processor, controller model, scale host, each
// looked up per call), binds each control to the macro parameter of its tag, follows
// the engine's parameter and program reports while on screen, runs the program
// section, the octave and scale buttons and the chord mode, plays the scaled surfaces'
// notes through the kernel, presents popovers and shows value tooltips. An instrument's
// editor derives from it and builds its panel. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audiounit/AudioUnit.h"
#include "foundation/Bundle.h"
#include "foundation/NotificationCenter.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "plugin/SorvikTooltipProvider.h"
#include "scale/ScaleHost.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVScaledChordPad.h"
#include "ui/SVScaledKeyboardPad.h"
#include "ui/SorvikPanelLayout.h"
#include "ui/TooltipView.h"
#include "ui/ViewController.h"

class AUv3MixBrowserTableViewController;
class AUv3RippleAnimationController;

// Grows the button's frame by the insets and keeps its image inside them, so the touch
// area is larger than the picture.
void SetButtonFrameWithInsets(ui::Button& button, const cg::Rect& frame, const cg::EdgeInsets& insets);

class SorvikInstrumentEditorController : public ui::ViewController,
                                         public SVScaledKeyboardPadDelegate,
                                         public SVScaledChordPadDelegate {
public:
    using Plugin = SorvikAUv3DSPKernel::Component;
    using Processor = SorvikAUv3DSPKernel::Processor;
    // The control table: entry i is the control bound to macro parameter i, or null.
    using ControlTable = std::vector<std::shared_ptr<ui::View>>;

    static constexpr int kNoteCount = 128;
    static constexpr int kMaxOctavePosition = 7;
    static constexpr double kTooltipDelay = 0.1;

    // The audio unit is held weakly; nothing touches the engine here.
    SorvikInstrumentEditorController(const std::shared_ptr<au::AudioUnit>& audioUnit,
                                     std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> tooltips,
                                     const fnd::Bundle* imageBundle);
    ~SorvikInstrumentEditorController() override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Engine access: plain pointers for the current call only; null when absent.
    SorvikAUv3DSPKernel* getKernel() const;
    Plugin* getPlugin() const;
    Processor* getProcessor() const;
    velmar::pelk::SVController* getController() const;
    // The scale host the editor plays through: the kernel's, unless the editor keeps its own.
    virtual scale::ScaleHost* getScale() const;
    // The engine's sample library; null without a processor, engine or library.
    velmar::pelk::SampleLibrary* getSampleLibrary() const;

    // Macro parameters, neutral values without processor.
    uint64_t getNumberOfMacroParameters() const;
    float getMacroParameter(int index) const;
    // The 64-bit identifier a macro parameter holds (a sample's), 0 without one.
    uint64_t getIdMacroParameter(int index) const;
    void setMacroParameter(int index, float value);
    // Hands the processor a change of the identifier macro parameter `index` holds (a
    // sample's), unpublished, so the host records it and the engine loads what it names
    // off the render thread; nothing without a processor.
    static void setIdMacroParameter(Processor* processor, int index, uint64_t identifier);
    void setIdMacroParameter(int index, uint64_t identifier) { setIdMacroParameter(getProcessor(), index, identifier); }
    uint64_t getMacroParameterResolution(int index) const;
    std::string getMacroParameterName(int index) const;
    std::string getMacroParameterDisplay(int index, float value) const;
    // The list position of the library entry macro parameter `index` selects (its number
    // rounded to the library's steps, mapped by the library).
    int selectedEntry(velmar::pelk::SampleLibrary& library, int index) const;

    // Engine-to-editor updates.
    void addObserver();
    void removeObserver();
    // Observes the application's going to the background and coming back while the panel
    // is shown; removeObserver drops these with the rest. A repeated call replaces them.
    void addApplicationObservers(std::function<void()> didEnterBackground, std::function<void()> willEnterForeground);
    void macroProgramChanged(const fnd::Notification& notification);
    void macroParameterUpdated(const fnd::Notification& notification);
    virtual void parameterUpdated(int index);

    // Control value flow.
    virtual void controlValueChanged(ui::Control& sender);
    void buttonControlValueChanged(ui::Control& sender);
    void controlTouched(ui::Control& sender);
    void continuousControlTouchDown(ui::Control&) {}
    void continuousControlTouchUp(ui::Control&) {}
    void startTracking(ui::Control&) {}
    void endTracking(ui::Control&) {}
    virtual void updateControlValue(ui::View& control);
    virtual void updateControls();

    // Program section.
    std::string getProgramName() const;
    void updateProgramControls();
    void programDecControlPushed(ui::Control& sender);
    void programIncControlPushed(ui::Control& sender);
    void programControlPushed(ui::Control& sender);

    // Popovers: at most one is remembered.
    bool dismissPopover(bool animated);
    void setCurrentPopoverViewController(const std::shared_ptr<ui::ViewController>& controller);
    // The popover on screen: null once it is closed, by the editor or by a touch outside it.
    std::shared_ptr<ui::ViewController> currentPopoverViewController() const {
        auto popover = currentPopover_.lock();
        return popover && popover->presentingViewController() ? popover : nullptr;
    }
    // Presents `controller` as a popover anchored to the sender's bounds and remembers it.
    // The editor's pad views join the popover's pass-through views, so the pads stay
    // playable while it is open.
    void presentPopover(const std::shared_ptr<ui::ViewController>& controller, ui::View& sender,
                        ui::PopoverArrowDirection arrows = ui::PopoverArrowDirection::Any);
    bool isPresenting() const { return presentedViewController() != nullptr; }
    // The pad area of an editor with pads (empty without): touches on it pass a popover.
    // An editor with one pad area names it with setDrumPadView when it builds it.
    virtual std::vector<std::shared_ptr<ui::View>> retrieveDrumPadViews() const {
        if (auto pads = drumPadView_.lock())
            return {pads};
        return {};
    }
    void setDrumPadView(const std::shared_ptr<ui::View>& pads) { drumPadView_ = pads; }
    // Opens a list of the library's names that sets macro parameter `index` to the chosen
    // entry, without a navigation bar, in a popover of `size` anchored to the sender.
    void presentParameterList(velmar::pelk::SampleLibrary* library, int index, const std::string& title,
                              ui::View& sender, cg::Size size,
                              ui::PopoverArrowDirection arrows = ui::PopoverArrowDirection::Any);

    // Tooltips.
    void setupTooltipColor();
    // A fresh tooltip view over the root view in the editor's own colours.
    void setupTooltipColor(const ui::Color& text, const ui::Color& background, const ui::Color& border);
    // An editor whose bubble reads differently from its tooltip provider overrides these.
    virtual std::string getTooltipCaption(int index) const;
    virtual std::string getTooltipText(int index) const;
    void showTooltip(ui::Control& sender) { showTooltip(sender, true); }
    virtual void showTooltip(ui::Control& sender, bool exclude);
    // The value and caption of macro parameter `index` for `sender` over `rect` (tooltip
    // coordinates), after the tooltip delay.
    void showTooltip(ui::View& sender, int index, const cg::Rect& rect);

    // Images from the instrument's image bundle; null when missing.
    std::shared_ptr<ui::Image> loadImage(const std::string& name) const;
    const fnd::Bundle* imageBundle() const { return imageBundle_; }

    // Octave and scale.
    void setOctave(int delta);
    void octaveDownButtonPushed() { setOctave(-1); }
    void octaveUpButtonPushed() { setOctave(+1); }
    virtual void scaleButtonPushed(ui::Control& sender);
    void reloadKeyboard();
    void octPositionChanged();
    void scaleTypeChanged() { reloadKeyboard(); }
    void scaleKeyChanged() { reloadKeyboard(); }
    void scaleStepsChanged() { reloadKeyboard(); }
    void octRangeChanged() { reloadKeyboard(); }

    // Chord mode; a panel without chord mode answers false.
    virtual bool retrieveChordMode();
    void scaleChordModeChanged();
    void updateKeyboardControls();

    // Note input.
    void noteOnLead(int note, int velocity, uint64_t timeStamp);
    void noteOffLead(int note, uint64_t timeStamp);
    void noteOn(int note, int velocity, uint64_t timeStamp);
    void noteOff(int note, uint64_t timeStamp);
    void sendMidi(uint64_t timeStamp, const std::vector<uint8_t>& packet);
    void allNoteOff();

    // Drum pads that play a lane's key-range note and a fixed note. The key-range note of
    // pad j is the controller model's key bottom + j (0 + j without a key range), -1 without
    // a plug-in or outside the range.
    int calcPartNoteNumber(int pad) const;
    // A pad press: its key-range note through the note stack and its fixed note straight to
    // the kernel; when the two are the same note it goes out once, through the stack.
    void padNoteOn(int pad, int fixedNote, int velocity);
    void padNoteOff(int pad, int fixedNote);
    // What a drum pad's touch shows beside its note: an open sample table moves to the
    // pad's column (without animation) and a white ripple spreads from the touch over the
    // base view.
    void padTouchFeedback(ui::Control& pad, int column, AUv3MixBrowserTableViewController* sampleTable,
                          AUv3RippleAnimationController* ripple);
    // Starts `ripple` (when there is one) from where `pad` was touched, or from its centre when it
    // tracks no touch, one pad-width across.
    void ripplePad(ui::Control& pad, AUv3RippleAnimationController* ripple, const ui::Color& color);

    void scaledKeyboardNoteOn(SVScaledKeyboardPad&, int32_t note, int32_t velocity, uint64_t timeStamp) override {
        noteOnLead(note, velocity, timeStamp);
    }
    void scaledKeyboardNoteOff(SVScaledKeyboardPad&, int32_t note, uint64_t timeStamp) override {
        noteOffLead(note, timeStamp);
    }
    void scaledKeyboardControlY(SVScaledKeyboardPad&, double, uint64_t) override {}
    void scaledChordPadNoteOn(SVScaledChordPad&, int32_t note, int32_t velocity, uint64_t timeStamp) override {
        noteOnLead(note, velocity, timeStamp);
    }
    void scaledChordPadNoteOff(SVScaledChordPad&, int32_t note, uint64_t timeStamp) override {
        noteOffLead(note, timeStamp);
    }

    const std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider>& tooltipViewModel() const {
        return tooltipViewModel_;
    }
    const std::array<int32_t, kNoteCount>& stackNotes() const { return stackNotes_; }
    bool viewAppeared() const { return viewAppeared_; }
    bool chordMode() const { return chordMode_; }
    std::shared_ptr<au::AudioUnit> audioUnit() const { return audioUnit_.lock(); }
    const std::shared_ptr<ui::ImageView>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::Button>& progIncButton() const { return progIncButton_; }
    const std::shared_ptr<ui::Button>& progDecButton() const { return progDecButton_; }
    const std::shared_ptr<ui::Button>& progButton() const { return progButton_; }
    const std::shared_ptr<ui::Label>& programDisplay() const { return programDisplay_; }
    const std::shared_ptr<ui::Button>& octaveUpButton() const { return octaveUpButton_; }
    const std::shared_ptr<ui::Button>& octaveDownButton() const { return octaveDownButton_; }
    const std::shared_ptr<ui::Button>& scaleButton() const { return scaleButton_; }
    TooltipView* tooltip() const { return tooltip_.get(); }
    const std::shared_ptr<SVScaledKeyboardPad>& leadKeyboard() const { return leadKeyboard_; }
    const std::shared_ptr<SVScaledChordPad>& chordKeyboard() const { return chordKeyboard_; }

protected:
    // The instrument's control table; null while the panel is not built.
    virtual ControlTable* controlTable() = 0;
    // Controls whose tooltip `showTooltip(sender, true)` leaves out (switches show their state).
    virtual bool isTooltipExcluded(int64_t) const { return false; }
    // Called on appearance after the observers are registered, before the controls refresh.
    virtual void updatePage() {}
    // Called when the program display has taken the program's name (a panel that draws the
    // name into a picture redraws it).
    virtual void programNameUpdated() {}

    // The parts of a panel every editor builds the same way. A panel without chord mode
    // leaves the chord pad out.
    void setupKeyboardSection(const cg::Rect& keyboardFrame, const cg::Rect& octaveDownFrame,
                              const cg::Rect& octaveUpFrame, const cg::Rect& scaleButtonFrame,
                              std::shared_ptr<ui::Image> octaveDownImage,
                              std::shared_ptr<ui::Image> octaveUpImage, std::shared_ptr<ui::Image> scaleImage,
                              const SVScaledPad::KeyImages& keyImages, bool withChordPad = true);
    void releaseKeyboardSection();
    // Binds a continuous control (knob, slider) to the editor: a touch starts the edit and
    // shows the tooltip, the touch's end (inside, outside or cancelled) ends the edit, and
    // each new value goes to the macro parameter of the control's tag.
    void addContinuousTargets(ui::Control& control);
    // A filmstrip knob of `frames` frames bound to macro parameter `index`, stepping as that
    // parameter does (128 steps without a description), with the continuous targets.
    std::shared_ptr<SVOptSliderButton> makeFilmstripKnob(const cg::Rect& frame, const std::string& strip,
                                                         int index, int resolutionIndex, int frames = 128);

    // The panel's base view over the editor's view bounds: the background drawn as `mode`
    // places it (from its top left, as the controls are laid out), taking touches (several at
    // once) for its controls.
    void setupBaseView(std::shared_ptr<ui::Image> background,
                       ui::ContentMode mode = ui::ContentMode::TopLeft);
    // Puts a page on the base view: clear, tagged with its number, taking touches.
    void addPage(const std::shared_ptr<ui::ImageView>& page, uint64_t number);
    // The outlets every panel starts from: a clear view clipping to its bounds, the base
    // view with the background picture placed as `mode` says, one empty control slot per
    // macro parameter and the page views (tag = page number, shown, without pictures).
    // The panel's tooltip comes before, its controls after.
    void setupPanelOutlets(SorvikPanelLayout& layout, std::shared_ptr<ui::Image> background,
                           const cg::Rect& pageFrame, ui::ContentMode mode = ui::ContentMode::Top);

    // Where the program section lies and what it shows: the step buttons' touch areas grow
    // by their insets around the frames; the program's name is in the system font of fontSize.
    struct ProgramSectionLayout {
        std::shared_ptr<ui::Image> decImage;
        std::shared_ptr<ui::Image> incImage;
        std::shared_ptr<ui::Image> buttonImage;
        cg::Rect decFrame;
        cg::EdgeInsets decInsets;
        cg::Rect incFrame;
        cg::EdgeInsets incInsets;
        cg::Rect buttonFrame;
        cg::Rect displayFrame;
        double fontSize = 11;
    };
    // Builds the program section on the base view: the step buttons, the program button that
    // opens the browser and the label that shows the program's name.
    void setupProgramButtons(const ProgramSectionLayout& section);

    std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> tooltipViewModel_;
    std::array<int32_t, kNoteCount> stackNotes_{};
    bool viewAppeared_ = false;
    bool chordMode_ = false;
    std::weak_ptr<au::AudioUnit> audioUnit_;
    std::shared_ptr<ui::ImageView> baseView_;
    const fnd::Bundle* imageBundle_ = nullptr;
    std::shared_ptr<ui::Button> progIncButton_;
    std::shared_ptr<ui::Button> progDecButton_;
    std::shared_ptr<ui::Button> progButton_;
    std::shared_ptr<ui::Label> programDisplay_;
    std::shared_ptr<ui::Button> octaveUpButton_;
    std::shared_ptr<ui::Button> octaveDownButton_;
    std::shared_ptr<ui::Button> scaleButton_;
    std::unique_ptr<TooltipView> tooltip_;
    std::weak_ptr<ui::ViewController> currentPopover_;
    std::shared_ptr<SVScaledKeyboardPad> leadKeyboard_;
    std::shared_ptr<SVScaledChordPad> chordKeyboard_;

private:
    std::weak_ptr<ui::View> drumPadView_;
    std::vector<fnd::NotificationCenter::ObserverId> observers_;
    std::vector<fnd::NotificationCenter::ObserverId> applicationObservers_;
};
