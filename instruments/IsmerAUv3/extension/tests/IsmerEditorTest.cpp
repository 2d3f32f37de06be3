// The Ismer panel driven headless on the built extension's resources: touches on a window,
// the engine rendered by the test, tooltips on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ExtensionEditorFixture.h"
#include "IsmerAUv3ViewController.h"
#include "IsmerDescriptor.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/CParameter.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = IsmerAUv3ViewController;

// Shortens the access to the panel. Controls are looked up by macro parameter and pads by part,
// both through `at`, so a wrong index throws instead of reading past the vector.
class IsmerEditor : public ExtensionEditorFixture<Editor> {
protected:
    IsmerEditor() : ExtensionEditorFixture(ismer_extension::makeDescriptor, ISMER_BUNDLE_DIR) {}

    IsmerUILayout& layout() { return *editor->layout(); }
    ui::View& control(int index) { return *layout().uiControls.at(size_t(index)); }
    MomentarySwitch& pad(int index) { return *layout().padButtons.at(size_t(index)); }
    // Calls the pad's action directly, without a touch on the window, so a test can press the same
    // pad twice with no release in between.
    void press(int index) { editor->padTouchedDown(pad(index)); }
    void release(int index) { editor->padTouchedUp(pad(index)); }
    // Sets the range the pads read: bottom 36 and count 2 leave notes 36 and 37. A failed
    // assertion here ends only this helper, not the test that called it.
    void setKeyRange(int bottom, int count) {
        auto* controller = unit->getKernel()->getPlugin()->getController();
        ASSERT_NE(controller, nullptr);
        controller->setParameter("key_bottom", velmar::ostin::core::boxed(int32_t(bottom)));
        controller->setParameter("number_of_keys", velmar::ostin::core::boxed(int32_t(count)));
    }
    // The engine's effect type (0..25) a step of the type control selects.
    void setEffectType(int step) { setStep(Editor::kEffectType, step, SXCadrixFxLibrary::numEffects()); }
};

TEST_F(IsmerEditor, ControlsSitAtTheirFramesWithTheirTags) {
    struct Place {
        int index;
        cg::Rect frame;
    };
    // Samples from the four parts and the effect section; a control's place in `uiControls`, its
    // tag and its macro parameter are the same number.
    const Place places[] = {{0, {84, 87, 61, 36}},    {1, {41, 123, 55, 55}},   {6, {41, 281, 55, 55}},
                            {7, {236, 98, 50, 50}},   {13, {236, 288, 50, 50}}, {14, {408, 102, 45, 45}},
                            {19, {408, 273, 45, 45}}, {20, {585, 87, 42, 42}},  {23, {681, 228, 42, 42}},
                            {25, {681, 299, 42, 42}}, {26, {588, 299, 42, 42}}, {31, {343, 29, 119, 29}},
                            {32, {469, 17, 42, 42}},  {33, {526, 17, 42, 42}}};
    for (const Place& p : places) {
        EXPECT_EQ(control(p.index).tag(), p.index);
        EXPECT_EQ(control(p.index).frame(), p.frame) << p.index;
    }
    auto* punch = dynamic_cast<SVToggleSwitchLeds*>(&control(11));
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->button()->frame(), (cg::Rect{273, 233, 52, 57}));
    // The count is asserted first because the next line indexes the vector.
    ASSERT_EQ(punch->leds().size(), 1u);
    EXPECT_EQ(punch->leds()[0]->frame(), (cg::Rect{334, 251, 21, 21}));
    auto* send4 = dynamic_cast<SVToggleSwitchLeds*>(&control(30));
    ASSERT_NE(send4, nullptr);
    EXPECT_EQ(send4->button()->frame(), (cg::Rect{304, 22, 28, 42}));
    auto* mod = dynamic_cast<SVToggleLeds*>(&control(22));
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->button()->frame(), (cg::Rect{632, 176, 46, 48}));
    ASSERT_EQ(mod->leds().size(), 4u);
    EXPECT_EQ(mod->leds()[3]->frame(), (cg::Rect{669, 198, 21, 21}));
    EXPECT_EQ(dynamic_cast<SVToggleSwitch&>(control(0)).numberOfStates(), 3);

    EXPECT_EQ(layout().padView->frame(), (cg::Rect{0, 393, 768, 63}));
    ASSERT_EQ(layout().padButtons.size(), 4u);
    EXPECT_EQ(pad(2).frame(), (cg::Rect{404, 0, 130, 63}));
    EXPECT_EQ(pad(3).tag(), 3);
    EXPECT_EQ(editor->progDecButton()->frame(), (cg::Rect{144, 14, 26, 60}));
    EXPECT_EQ(editor->progIncButton()->frame(), (cg::Rect{170, 14, 26, 60}));
    EXPECT_EQ(editor->progButton()->frame(), (cg::Rect{37, 28, 108, 29}));
    EXPECT_EQ(editor->effectTitleLabel()->frame(), (cg::Rect{352, 29, 100, 29}));
    // The display counts programs from 1, so the first one reads "01".
    EXPECT_EQ(editor->programDisplay()->text().substr(0, 4), "01: ");
}

TEST_F(IsmerEditor, ControlsWriteTheirParametersAndFollowTheEngine) {
    auto& knob = static_cast<VIControl&>(control(15));
    // Step 90 of 128 goes in as a fraction and is read back from the engine as a step. The action
    // is sent by hand, as a drag on the knob would send it.
    knob.setValue(CParameter::RegulateFromInt(90, 128, 0));
    knob.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    settle();
    // Only a change is checked, so the test does not depend on the state in which the switch
    // starts.
    EXPECT_EQ(stepOf(15, 128), 90);
    // The send switch steps on its face.
    const float before = editor->getMacroParameter(28);
    // Aims at the inner button, since the control also holds the LED beside it.
    const cg::Point at = centreOf(*static_cast<SVToggleSwitchLeds&>(control(28)).button());
    window->touchUp(window->touchDown(at), at);
    settle();
    EXPECT_NE(editor->getMacroParameter(28), before);

    // The opposite direction: the host changes the parameter and the knob has to follow.
    setFromHost(24, 1.0f);
    EXPECT_EQ(static_cast<VIControl&>(control(24)).value(), 1.0f);
    setFromHost(33, CParameter::RegulateFromInt(20, 128, 0));
    EXPECT_EQ(static_cast<VIControl&>(control(33)).value(), editor->getMacroParameter(33));
}

TEST_F(IsmerEditor, TheEffectNameFollowsItsTypeBeforeTheControl) {
    // Two different types are set, and their names are checked to differ, so a label that never
    // changes could not pass.
    setEffectType(3);
    EXPECT_EQ(editor->effectTitleLabel()->text(), editor->fxLibrary().getSampleName(3));
    setEffectType(7);
    EXPECT_EQ(editor->effectTitleLabel()->text(), editor->fxLibrary().getSampleName(7));
    EXPECT_NE(editor->fxLibrary().getSampleName(3), editor->fxLibrary().getSampleName(7));
    // The edit captions: the effect's parameter names, "----" where it has none.
    bool sawNone = false;
    // Goes through each type with both knobs; `which` is 0 or 1 and belongs to control 32 or 33.
    // `sawNone` proves that the run met at least one missing name, so the "----" case was really
    // tested.
    for (int type = 0; type < SXCadrixFxLibrary::numEffects(); ++type) {
        setEffectType(type);
        for (unsigned which = 0; which < 2; ++which) {
            const std::string name = SXCadrixFxLibrary::getEffectParameterName(unsigned(type), which);
            EXPECT_EQ(editor->getTooltipCaption(32 + int(which)), name.empty() ? "----" : name) << type;
            sawNone = sawNone || name.empty();
        }
    }
    EXPECT_TRUE(sawNone);
}

TEST_F(IsmerEditor, TheEffectButtonOpensThePicker) {
    static_cast<ui::Button&>(control(31)).sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    const auto popover = editor->currentPopoverViewController();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->preferredContentSize(), (cg::Size{140, 320}));
}

TEST_F(IsmerEditor, PadsPlayThePartsOfTheKeyRangeOnceUntilReleased) {
    // The manifest's key range starts at 36: the four pads play the four parts.
    for (int p = 0; p < 4; ++p) {
        midiOut.clear();
        const cg::Point at = centreOf(pad(p));
        auto touch = window->touchDown(at);
        // Rendering while the finger is down gives the note-on its own pass before the release.
        render();
        window->touchUp(touch, at);
        settle();
        EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x90, uint8_t(36 + p), 100}, {0x80, uint8_t(36 + p), 0}}))
            << p;
    }
    midiOut.clear();
    // A second press while the pad is held adds no note-on, and the single release sends one
    // note-off.
    press(1);
    press(1);
    release(1);
    render();
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x90, 37, 100}, {0x80, 37, 0}}));
}

TEST_F(IsmerEditor, APadOutsideTheKeyRangeSendsNothing) {
    // Pad 2 would be note 38, past the two keys 36 and 37, so neither its press nor its release
    // may appear; pad 1 still plays 37.
    setKeyRange(36, 2);
    midiOut.clear();
    press(2);
    release(2);
    press(1);
    release(1);
    render();
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x90, 37, 100}, {0x80, 37, 0}}));
}

TEST_F(IsmerEditor, WithoutAKeyRangeThePadsSendTheirIndexes) {
    auto* controller = unit->getKernel()->getPlugin()->getController();
    ASSERT_NE(controller, nullptr);
    // An empty value takes the bottom key away, and the pads fall back to notes 0 to 3.
    controller->setParameter("key_bottom", velmar::ostin::core::boxed(std::nullptr_t{}));
    midiOut.clear();
    for (int p = 0; p < 4; ++p) {
        press(p);
        release(p);
    }
    render();
    // Four pads with a note-on and a note-off each; the note-ons stand at the even places, so pad
    // 3 is at 6.
    ASSERT_EQ(midiOut.size(), 8u);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(midiOut[size_t(2 * p)], (Bytes{0x90, uint8_t(p), 100}));
}

TEST_F(IsmerEditor, SwitchesShowTheirTooltipOnlyWhenNotExcluded) {
    // Hides the bubble of the previous call first, since it would count as shown, then runs the
    // loop for 0.15 s so that a delayed bubble can appear.
    auto shown = [&](int index, bool exclude) {
        editor->tooltip()->hide();
        editor->showTooltip(static_cast<ui::Control&>(control(index)), exclude);
        fnd::RunLoop::main().runFor(0.15);
        const auto bubble = editor->tooltip()->currentView();
        return bubble && !bubble->hiddenFlag();
    };
    // The wave, punch and modulation-type switches and the four sends: excluded on request, shown
    // otherwise.
    for (int index : {0, 11, 22, 27, 28, 29, 30}) {
        EXPECT_FALSE(shown(index, true)) << index;
        EXPECT_TRUE(shown(index, false)) << index;
    }
    // A knob is not on the excluded list, so its tooltip appears even with the flag set.
    EXPECT_TRUE(shown(1, true));
}

TEST_F(IsmerEditor, TooltipTextsComeFromTheProvider) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    // One or more cases for each kind of text: with three waves 0.5 is the middle one, the ends of
    // a bipolar knob carry their sign, and a plain knob ends at 127.
    for (const Case c :
         {Case{0, 0.5f, "Triangle"}, Case{0, 1.0f, "Square"}, Case{5, 0.0f, "-63"}, Case{25, 1.0f, "+63"},
          Case{11, 1.0f, "On"}, Case{29, 0.0f, "Off"}, Case{22, 1.0f, "Noise"}, Case{2, 1.0f, "127"}}) {
        editor->setMacroParameter(c.index, c.value);
        settle();
        EXPECT_EQ(editor->getTooltipText(c.index), c.text) << c.index;
    }
}

TEST_F(IsmerEditor, AColourisedImageKeepsSizeAndScaleAndDarkens) {
    // 20 by 10 points at scale 2 give 40 by 20 pixels. Only the left 10 points are painted, so
    // pixel (4, 4) lies inside the shape and pixel (30, 4) in the transparent half.
    const auto source = ui::Image::imageWithSize({20, 10}, 2.0, false, [](cg::Context& c) {
        c.setFillColor({0.8, 0.8, 0.8, 1});
        c.fillRect({0, 0, 10, 10});
    });
    const auto dark = Editor::colorizeImage(source, {0, 0, 0, 0.4});
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->size(), source->size());
    EXPECT_EQ(dark->scale(), source->scale());
    // Inside the shape darker and opaque; outside it still transparent.
    const uint32_t inside = dark->cgImage()->pixel(4, 4);
    const uint32_t before = source->cgImage()->pixel(4, 4);
    // The low byte is a colour channel and the top byte is alpha: the colour has to fall while the
    // alpha stays full.
    EXPECT_LT(inside & 0xFF, before & 0xFF);
    EXPECT_EQ(inside >> 24, 0xFFu);
    EXPECT_EQ(dark->cgImage()->pixel(30, 4) >> 24, 0u);
}

} // namespace
