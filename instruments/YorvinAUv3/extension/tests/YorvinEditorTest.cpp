// The Yorvin editor driven headless on the built extension's resources: touches on a
// window (through the tilted screen), the engine rendered by the test, animations and
// tooltips on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "SoundCompare.h"
#include "YorvinAUv3ViewController.h"
#include "YorvinDescriptor.h"
#include "YorvinTooltipProvider.h"
#include "audiounit/AudioBufferList.h"
#include "effects/SXCadrixFxLibrary.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVBarSlider.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleSwitch.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = YorvinAUv3ViewController;

class YorvinEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    YorvinEditorFixture()
        : ExtensionEditorFixture(yorvin_extension::makeDescriptor, YORVIN_BUNDLE_DIR, UIKnobModeLinear) {}

    YorvinUILayout& layout() { return *editor->layout(); }
    std::shared_ptr<ui::View> control(int index) { return layout().uiControls.at(size_t(index)); }
    template <typename T> T& controlAs(int index) { return dynamic_cast<T&>(*control(index)); }
    VISegmentedControl& selector(int index) { return controlAs<VISegmentedControl>(index); }

    static cg::Point inWindow(const ui::View& view, cg::Point p) {
        return view.convertPointToView(p, nullptr);
    }
    // A tap on the middle of a view, delivered to whatever the window finds there.
    void tap(const ui::View& view) {
        const cg::Point p = inWindow(view, view.bounds().center());
        window->touchUp(window->touchDown(p, clock->now()), p, clock->now());
        settle();
    }
    // A slow vertical drag (a knob ignores the first moves, which could be a flick).
    void drag(const ui::View& view, double dy) {
        const cg::Point from = view.bounds().center();
        const double t = clock->now();
        auto touch = window->touchDown(inWindow(view, from), t);
        for (int step = 1; step <= 6; ++step)
            window->touchMove(touch, inWindow(view, {from.x, from.y + dy * step / 6}), t + 0.1 + 0.05 * step);
        window->touchUp(touch, inWindow(view, {from.x, from.y + dy}), t + 0.45);
        settle();
    }
    void showScreen(int screen) {
        tap(*layout().screenSwitch->buttons().at(size_t(screen)));
        fnd::RunLoop::main().runFor(0.5);
    }
    std::string tooltipText() {
        auto bubble = editor->tooltip()->currentView();
        return bubble ? bubble->valueStr() : std::string("(none)");
    }
};

TEST_F(YorvinEditorFixture, BuildsThePanelWithControlsAtTheirFramesAndTags) {
    auto& l = layout();
    ASSERT_EQ(l.pages.size(), 2u);
    EXPECT_EQ(l.pages[0]->frame(), editor->pageFrame());
    EXPECT_EQ(l.mainView->frame(), editor->pageFrame());
    EXPECT_NE(l.pages[0]->image(), nullptr);
    EXPECT_EQ(l.pages[1]->image(), nullptr); // loaded when first shown
    ASSERT_GT(l.uiControls.size(), 17u);
    const ui::View& base = *editor->baseView();

    // The main view's knobs and switches, at their base-view frames.
    for (const auto& rec : Editor::mainControlRecords()) {
        SCOPED_TRACE(rec.tag);
        const auto view = control(rec.tag);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->tag(), rec.tag);
        EXPECT_EQ(view->superview(), l.mainView.get());
        EXPECT_EQ(view->convertRectToView(view->bounds(), &base), rec.frame);
        if (rec.kind == Editor::kKnob) {
            auto& knob = dynamic_cast<SVOptSliderButton&>(*view);
            EXPECT_EQ(uint64_t(knob.knobResolution()), editor->getMacroParameterResolution(rec.tag));
            EXPECT_EQ(knob.imageName(), rec.image);
            EXPECT_NE(ui::Image::imageNamed(rec.image, editor->imageBundle()), nullptr);
        } else {
            EXPECT_EQ(dynamic_cast<SVToggleSwitch&>(*view).numberOfStates(), 2);
        }
    }
    // The knobs step as their values read: seven types, height and speed in hundredths.
    EXPECT_EQ(controlAs<SVOptSliderButton>(5).knobResolution(), 7);
    EXPECT_EQ(controlAs<SVOptSliderButton>(3).knobResolution(), 1001);
    EXPECT_EQ(controlAs<SVOptSliderButton>(6).knobResolution(), 1001);

    // The bars: a touch area 11 points wider on each side than the drawn bar.
    const struct {
        int tag;
        int screen;
        cg::Rect frame;
    } bars[] = {{7, 0, {214, 73, 40.5, 72}},  {8, 0, {255, 73, 40.5, 72}}, {9, 0, {295, 73, 40.5, 72}},
                {10, 0, {336, 73, 40.5, 72}}, {12, 1, {296, 68, 41, 73}},  {13, 1, {337, 68, 41, 73}}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.tag);
        auto& bar = controlAs<SVBarSlider>(b.tag);
        EXPECT_EQ(bar.superview(), l.screens[size_t(b.screen)].get());
        EXPECT_EQ(bar.frame(), b.frame);
        EXPECT_EQ(bar.imageEdgeInsets(), (cg::EdgeInsets{0, 11, 0, 11}));
        EXPECT_EQ(bar.style(), 1);
        EXPECT_FLOAT_EQ(float(bar.ratio()), 0.45f);
    }

    // The selectors stay outside the view tree; their buttons are on the screens.
    EXPECT_EQ(selector(0).buttons().size(), 5u);
    EXPECT_EQ(selector(0).buttons()[1]->frame(), (cg::Rect{99, 16.5, 57, 37}));
    EXPECT_EQ(selector(1).buttons().size(), 5u);
    EXPECT_EQ(selector(1).buttons()[0]->frame(), (cg::Rect{40, 131, 44, 15})); // -2 at the bottom
    EXPECT_EQ(selector(1).buttons()[4]->frame(), (cg::Rect{40, 73, 44, 15}));
    ASSERT_EQ(selector(11).buttons().size(), 12u);
    EXPECT_EQ(selector(11).buttons()[7]->frame(), (cg::Rect{221, 58, 57, 48})); // "Pump"
    EXPECT_EQ(selector(11).buttons()[0]->superview(), l.screens[1].get());
    for (int i = 0; i < int(l.uiControls.size()); ++i) {
        if (l.uiControls[size_t(i)]) {
            EXPECT_EQ(l.uiControls[size_t(i)]->tag(), i);
        }
    }
    for (int unbound : {15, 16, 17})
        EXPECT_EQ(control(unbound), nullptr) << unbound;

    // The tilted panel: its top edge recedes, so it is narrower than the bottom edge.
    const ui::View& panel = *l.panelView;
    EXPECT_TRUE(panel.layer()->hasPerspective());
    EXPECT_EQ(panel.layer()->zPosition(), 380.0);
    const cg::Point topLeft = panel.convertPointToView({0, 0}, &base);
    const cg::Point bottomLeft = panel.convertPointToView({0, 160}, &base);
    const cg::Point bottomRight = panel.convertPointToView({425, 160}, &base);
    EXPECT_GT(topLeft.x - bottomLeft.x, 8.0);
    EXPECT_LT(std::fabs(bottomRight.x - bottomLeft.x - 425.0), 3.0);
    EXPECT_NEAR(base.convertPointFromView(topLeft, nullptr).x, topLeft.x, 1e-9);

    // Program section and keyboard.
    EXPECT_EQ(editor->progDecButton()->frame(), (cg::Rect{194, 32, 38, 37}));
    EXPECT_EQ(editor->progIncButton()->frame(), (cg::Rect{231, 32, 38, 37}));
    EXPECT_EQ(editor->progButton()->frame(), Editor::progButtonFrame());
    EXPECT_EQ(editor->programDisplay()->frame(), Editor::progDisplayFrame());
    ASSERT_NE(editor->leadKeyboard(), nullptr);
    ASSERT_NE(editor->chordKeyboard(), nullptr);
    EXPECT_EQ(editor->leadKeyboard()->frame(), Editor::keyboardFrame());
    EXPECT_FALSE(editor->programDisplay()->text().empty());
}

TEST_F(YorvinEditorFixture, TheScreenSwitchSweepsAScanLineAndCrossFades) {
    auto& l = layout();
    auto& line = *l.panelScanLineView;
    EXPECT_TRUE(line.isHidden());
    EXPECT_FLOAT_EQ(float(l.screens[1]->alpha()), Editor::kScreenOffOpacity);

    // EDIT is shown: pressing it again changes nothing.
    tap(*l.screenSwitch->buttons()[0]);
    EXPECT_EQ(l.currentPageNumber, 0u);
    EXPECT_TRUE(line.isHidden());
    EXPECT_EQ(line.layer()->animationForKey("position"), nullptr);
    EXPECT_EQ(l.screens[0]->layer()->animationForKey("opacity"), nullptr);

    // EFFECT: a 2-point line sweeps the 160-point screen in 0.25 s, EDIT fades to 0.02
    // and EFFECT from 0.3 to 1 in 0.2 s; only EFFECT then takes touches.
    const cg::Point p = inWindow(*l.screenSwitch->buttons()[1], {37, 20});
    window->touchUp(window->touchDown(p, clock->now()), p, clock->now());
    EXPECT_EQ(l.currentPageNumber, 1u);
    EXPECT_FALSE(line.isHidden());
    EXPECT_EQ(line.frame(), (cg::Rect{0, 160, 425, 2}));
    const auto sweep = line.layer()->animationForKey("position");
    ASSERT_NE(sweep, nullptr);
    EXPECT_DOUBLE_EQ(sweep->duration, Editor::kScanLineSeconds);
    EXPECT_EQ(sweep->timingFunction, ca::TimingFunction::Linear);
    EXPECT_EQ(std::get<cg::Point>(sweep->fromValue), (cg::Point{212.5, 1}));
    const auto fadeOut = l.screens[0]->layer()->animationForKey("opacity");
    const auto fadeIn = l.screens[1]->layer()->animationForKey("opacity");
    ASSERT_NE(fadeOut, nullptr);
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_DOUBLE_EQ(fadeIn->duration, Editor::kFadeSeconds);
    EXPECT_DOUBLE_EQ(std::get<double>(fadeOut->fromValue), 1.0);
    EXPECT_FLOAT_EQ(float(std::get<double>(fadeOut->toValue)), Editor::kScreenOffOpacity);
    EXPECT_FLOAT_EQ(float(std::get<double>(fadeIn->fromValue)), Editor::kScreenFadeInStart);
    EXPECT_DOUBLE_EQ(std::get<double>(fadeIn->toValue), 1.0);
    fnd::RunLoop::main().runFor(0.3);
    EXPECT_TRUE(line.isHidden());
    EXPECT_TRUE(l.screens[1]->isUserInteractionEnabled());
    EXPECT_FALSE(l.screens[0]->isUserInteractionEnabled());
    // A touch where the waveform buttons lie reaches the effect grid instead.
    const float wave = editor->getMacroParameter(0);
    tap(*selector(0).buttons()[4]);
    EXPECT_EQ(editor->getMacroParameter(0), wave);

    // The page view follows at the next layout pass and gets its picture once.
    editor->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_TRUE(l.pages[0]->isHidden());
    EXPECT_FALSE(l.pages[1]->isHidden());
    const auto picture = l.pages[1]->image();
    ASSERT_NE(picture, nullptr);
    editor->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(l.pages[1]->image(), picture);

    // Switching back and forth inside one fade ends with the last screen chosen.
    tap(*l.screenSwitch->buttons()[0]);
    tap(*l.screenSwitch->buttons()[1]);
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_EQ(l.currentPageNumber, 1u);
    EXPECT_DOUBLE_EQ(l.screens[1]->alpha(), 1.0);
    EXPECT_FLOAT_EQ(float(l.screens[0]->alpha()), Editor::kScreenOffOpacity);
}

TEST_F(YorvinEditorFixture, ControlsWriteTheirMacroParameters) {
    auto& l = layout();
    // Selector buttons, touched through the tilted screen, set their index and move the cursor.
    const struct {
        int tag;
        int screen;
        int index;
        float value;
    } selections[] = {
        {0, 0, 3, 0.75f}, {0, 0, 0, 0.0f}, {1, 0, 0, 0.0f}, {1, 0, 4, 1.0f}, {11, 1, 7, 7.0f / 11.0f}};
    for (const auto& s : selections) {
        SCOPED_TRACE(testing::Message() << "macro " << s.tag << " index " << s.index);
        showScreen(s.screen);
        tap(*selector(s.tag).buttons()[size_t(s.index)]);
        EXPECT_FLOAT_EQ(editor->getMacroParameter(s.tag), s.value);
        EXPECT_EQ(selector(s.tag).current(), s.index);
    }
    EXPECT_EQ(l.effectCursor->frame(), (cg::Rect{226, 68, 47, 28}));
    EXPECT_EQ(l.waveformCursor->frame(), l.waveformRects[0]);
    showScreen(0);
    tap(*selector(1).buttons()[0]);
    EXPECT_EQ(l.transposeCursor->frame(), (cg::Rect{55, 133, 14, 11}));

    // The octave buttons step by one and stop at the ends, sending the end value again;
    // the bubble stands over the up button.
    auto down = std::dynamic_pointer_cast<ui::Button>(l.screens[0]->viewWithTag(-1));
    ASSERT_NE(down, nullptr);
    tap(*down);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(1), 0.0f);
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}) {
        tap(*l.transposeUpButton);
        EXPECT_FLOAT_EQ(editor->getMacroParameter(1), expected);
    }
    EXPECT_EQ(selector(1).current(), 4);
    EXPECT_EQ(tooltipText(), "+2");
    EXPECT_EQ(editor->tooltip()->currentView()->frame(),
              editor->tooltip()->convertFrame(*l.transposeUpButton).integral());

    // Bars and knobs follow the finger; switches flip.
    for (int tag : {7, 10, 3, 5, 6, 14}) {
        SCOPED_TRACE(tag);
        auto& value = controlAs<VIControl>(tag);
        const float before = editor->getMacroParameter(tag);
        drag(*control(tag), before > 0.5f ? 60 : -60);
        EXPECT_NE(editor->getMacroParameter(tag), before);
        EXPECT_NEAR(editor->getMacroParameter(tag), value.value(), 1e-6f);
    }
    showScreen(1);
    for (int tag : {12, 13}) {
        const float before = editor->getMacroParameter(tag);
        drag(*control(tag), before > 0.5f ? 60 : -60);
        EXPECT_NE(editor->getMacroParameter(tag), before) << tag;
    }
    for (int tag : {2, 4}) {
        const float before = editor->getMacroParameter(tag);
        tap(*control(tag));
        EXPECT_FLOAT_EQ(editor->getMacroParameter(tag), 1.0f - before) << tag;
    }
}

TEST_F(YorvinEditorFixture, ParameterChangesMoveTheirControls) {
    auto& l = layout();
    setFromHost(0, 1.0f);
    EXPECT_EQ(selector(0).current(), 4);
    EXPECT_EQ(l.waveformCursor->frame(), l.waveformRects[4]);
    setFromHost(1, 0.25f);
    EXPECT_EQ(selector(1).current(), 1);
    EXPECT_EQ(l.transposeCursor->frame(), l.transposeRects[1]);
    setFromHost(11, 1.0f);
    EXPECT_EQ(l.effectCursor->frame(), l.effectRects[11]);
    setFromHost(9, 0.25f);
    EXPECT_NEAR(controlAs<VIControl>(9).value(), 0.25f, 0.01f);
    setFromHost(3, 0.75f);
    EXPECT_NEAR(controlAs<VIControl>(3).value(), 0.75f, 0.01f);
    setFromHost(4, 1.0f);
    EXPECT_FLOAT_EQ(controlAs<VIControl>(4).value(), 1.0f);

    // Parameters without a control leave the panel and the tooltip values alone.
    auto& provider = *editor->tooltipViewModel();
    setFromHost(15, 1.0f);
    setFromHost(16, 1.0f);
    EXPECT_EQ(provider.getParameter(15), 0.0f);
    EXPECT_EQ(provider.getParameter(16), 0.0f);

    // While a finger holds a knob, a change from outside shows in its tooltip, not on the knob.
    auto& level = controlAs<SVOptSliderButton>(14);
    const float held = level.value();
    auto touch = window->touchDown(inWindow(level, level.bounds().center()), clock->now());
    ASSERT_TRUE(level.isTracking());
    setFromHost(14, held > 0.5f ? 0.1f : 0.9f);
    EXPECT_FLOAT_EQ(level.value(), held);
    EXPECT_EQ(tooltipText(), editor->getTooltipText(14));
    window->touchUp(touch, inWindow(level, level.bounds().center()), clock->now());
}

TEST_F(YorvinEditorFixture, TooltipsShowTheProvidersTextsAndTheEffectCaptions) {
    const struct {
        int index;
        float value;
        const char* text;
    } texts[] = {{0, 0.0f, "Triangle"}, {0, 0.5f, "Pulse 25%"},  {1, 0.0f, "-2"},   {1, 1.0f, "+2"},
                 {2, 0.0f, "Off"},      {3, 0.0f, "-10.00"},     {3, 0.5f, "0.00"}, {3, 1.0f, "+10.00"},
                 {5, 0.0f, "Type 1"},   {5, 1.0f, "Type 7"},     {6, 0.0f, "0.00"}, {6, 1.0f, "10.00"},
                 {11, 0.0f, "Off"},     {11, 7.0f / 11, "Pump"}, {7, 1.0f, "127"},  {14, 0.0f, "0"}};
    for (const auto& t : texts) {
        setFromHost(t.index, t.value);
        EXPECT_EQ(editor->getTooltipText(t.index), t.text) << t.index << " at " << t.value;
    }

    // The effect edit bars name the chosen effect's values; "----" where it has none.
    const struct {
        float type;
        const char* edit1;
        const char* edit2;
    } captions[] = {{0.0f, "----", "----"},
                    {1.0f / 11, "LOW GAIN", "HIGH GAIN"},
                    {7.0f / 11, "FREQ", "ATTACK"},
                    {1.0f, "TIME", "LEVEL"}};
    for (const auto& c : captions) {
        setFromHost(11, c.type);
        EXPECT_EQ(editor->getTooltipCaption(12), c.edit1) << c.type;
        EXPECT_EQ(editor->getTooltipCaption(13), c.edit2) << c.type;
        YorvinTooltipProvider provider;
        provider.setParameter(11, editor->getMacroParameter(11));
        EXPECT_EQ(provider.getCaption(12), c.edit1);
    }
    // Other captions are the macro parameters' names.
    EXPECT_EQ(editor->getTooltipCaption(3), editor->getMacroParameterName(3));
    EXPECT_FALSE(editor->getTooltipCaption(3).empty());

    // A selector's bubble spans all its buttons, after the tooltip's delay: the waveform
    // row, the effect grid.
    for (const auto& [screen, tag, index, text] :
         {std::tuple{0, 0, 1, "Pulse 50%"}, std::tuple{1, 11, 2, "Comp"}}) {
        showScreen(screen);
        tap(*selector(tag).buttons()[size_t(index)]);
        fnd::RunLoop::main().runFor(0.2);
        EXPECT_EQ(tooltipText(), text);
        cg::Rect all = cg::Rect::null();
        for (const auto& b : selector(tag).buttons()) {
            const cg::Rect r = editor->tooltip()->convertFrame(*b);
            all = all.isNull() ? r : all.unionWith(r);
        }
        ASSERT_NE(editor->tooltip()->currentView(), nullptr);
        EXPECT_EQ(editor->tooltip()->currentView()->frame(), all.integral()) << tag;
    }
    // A touched knob shows its value and caption.
    auto& height = *control(3);
    auto touch = window->touchDown(inWindow(height, height.bounds().center()), clock->now());
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_EQ(tooltipText(), editor->getTooltipText(3));
    window->touchUp(touch, inWindow(height, height.bounds().center()), clock->now());
}

// ---- every control moves the sound

class YorvinSoundFixture : public YorvinEditorFixture {
protected:
    // The left channel of `phrase` played by a fresh instrument whose macro parameters are set first.
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }
};

TEST_F(YorvinSoundFixture, EveryControlMovesTheSound) {
    const std::vector<std::pair<const char*, float>> run = {{"Arp Run", 1.0f}};
    const std::vector<std::pair<const char*, float>> hall = {{"FX1 Type", 10.0f / 11.0f}};
    const SoundCase cases[] = {
        {0, 0.0f, 0.25f, {}, note(60)},
        {1, 0.5f, 0.75f, {}, note(60)},
        {2, 0.0f, 1.0f, {}, note(60)},
        {3, 0.5f, 0.8f, {{"Jump", 1.0f}}, note(60)},
        {4, 0.0f, 1.0f, {}, chord()},
        {5, 0.0f, 1.0f, run, chord()},
        {6, 0.3f, 0.7f, run, chord()},
        {7, 0.0f, 0.8f, {}, note(60)},
        {8, 0.2f, 0.8f, {{"Sustain", 0.0f}}, note(60)},
        {9, 0.2f, 1.0f, {}, note(60)},
        {10, 0.0f, 0.8f, {}, note(60, 0.3)},
        {11, 0.0f, 10.0f / 11.0f, {}, note(60, 0.3)},
        {12, 0.1f, 0.9f, hall, note(60, 0.3)},
        {13, 0.1f, 0.9f, hall, note(60, 0.3)},
        {14, 0.5f, 1.0f, {}, note(60)},
    };
    // A fresh instrument plays the same phrase the same way, so any difference is the control's.
    const auto once = play(cases[14], 0.5f);
    ASSERT_FALSE(once.empty());
    EXPECT_GT(rms(once), 1e-3);
    EXPECT_LT(difference(once, play(cases[14], 0.5f)), 1e-12);
    for (const auto& c : cases) {
        const auto x = play(c, c.a), y = play(c, c.b);
        const double d = difference(x, y);
        std::printf("macro %2d %-12s %.2f -> %.2f: rms %.4f -> %.4f, difference %.3g\n", c.parameter,
                    editor->getMacroParameterName(c.parameter).c_str(), c.a, c.b, rms(x), rms(y), d);
        EXPECT_GT(d, 1e-3) << "macro parameter " << c.parameter << " leaves the sound as it was";
    }

    // Each of the five waveforms sounds, and each differently.
    std::vector<std::vector<float>> waves;
    for (int k = 0; k < 5; ++k) {
        waves.push_back(play(cases[0], float(k) / 4.0f));
        EXPECT_GT(rms(waves.back()), 1e-3) << "waveform " << k;
    }
    for (size_t a = 0; a < waves.size(); ++a)
        for (size_t b = a + 1; b < waves.size(); ++b)
            EXPECT_GT(difference(waves[a], waves[b]), 1e-2) << "waveforms " << a << " and " << b;
}

// The chip waveforms have their shapes' spectra at A 440: the triangle's odd harmonics
// falling as 1/k^2, the square's as 1/k, and the narrow pulses missing every 4th and
// 8th harmonic.
TEST_F(YorvinSoundFixture, TheWaveformSelectorPlaysTheChipSpectra) {
    const double rate = unit->outputBusses()->at(0)->format().sampleRate();
    auto harmonic = [&](const std::vector<float>& x, int k) {
        // The level of harmonic k of 440 Hz over 0.2 s of the held note.
        const size_t from = size_t(0.3 * rate), n = size_t(0.2 * rate);
        double re = 0, im = 0;
        for (size_t i = 0; i < n && from + i < x.size(); ++i) {
            const double phase = 2.0 * M_PI * 440.0 * k * double(i) / rate;
            re += x[from + i] * std::cos(phase);
            im += x[from + i] * std::sin(phase);
        }
        return 2.0 * std::hypot(re, im) / double(n);
    };
    const struct {
        float value;
        double ratio2, ratio3; // h2 / h1 and h3 / h1
        int missingHarmonic;
    } waves[] = {{0.0f, 0.0, 1.0 / 9.0, 2},
                 {0.25f, 0.0, 1.0 / 3.0, 2},
                 {0.5f, 0.7071, 0.3333, 4},
                 {0.75f, 0.9239, 0.8047, 8}};
    for (const auto& w : waves) {
        SCOPED_TRACE(w.value);
        const auto x = play({0, 0, 0, {}, note(69)}, w.value);
        const double h1 = harmonic(x, 1);
        ASSERT_GT(h1, 1e-3);
        EXPECT_NEAR(harmonic(x, 2) / h1, w.ratio2, 0.03);
        EXPECT_NEAR(harmonic(x, 3) / h1, w.ratio3, 0.03);
        EXPECT_LT(harmonic(x, w.missingHarmonic) / h1, 0.02);
    }
}

} // namespace
