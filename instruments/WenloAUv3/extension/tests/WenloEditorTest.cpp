// The Wenlo editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "SoundCompare.h"
#include "WenloAUv3ViewController.h"
#include "WenloDescriptor.h"
#include "WenloHarmonicsFormatter.h"
#include "WenloTooltipProvider.h"
#include "audiounit/AudioBufferList.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "plugin/SVController.h"
#include "plugin/SorvikAUv3.h"
#include "synth/SynthParameterConverters.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"
#include "ui/Window.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = WenloAUv3ViewController;

// Program rows of the instrument that the stepped knobs set.
constexpr int kVco2Semitone = 6;
constexpr int kMg1BaseNote = 47;
constexpr int kMg1Times = 48;

class WenloEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    WenloEditorFixture()
        : ExtensionEditorFixture(wenlo_extension::makeDescriptor, WENLO_BUNDLE_DIR, UIKnobModeLinear) {}

    SVOptSliderButton& knob(int index) {
        return dynamic_cast<SVOptSliderButton&>(*editor->layout()->uiControls.at(size_t(index)));
    }
    void tap(const ui::View& view) {
        const cg::Point p = centreOf(view);
        window->touchUp(window->touchDown(p, clock->now()), p, clock->now());
    }
    void showPage(int page) { tap(page == 0 ? *editor->page0Button() : *editor->page1Button()); }
    // A quick flick to the right (+1 step) or left (-1 step) across the knob.
    void flick(const ui::View& view, double dx) {
        const cg::Point p = centreOf(view);
        const double t = clock->now();
        window->touchUp(window->touchDown(p, t), {p.x + dx, p.y}, t + 0.05);
        settle();
    }
};

TEST_F(WenloEditorFixture, BuildsBothPagesWithKnobsAtTheirFramesAndTags) {
    const auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 2u);
    ASSERT_GT(layout->uiControls.size(), size_t(Editor::kMg1TempoSync));
    std::vector<int> bound(layout->uiControls.size(), 0);
    for (int page = 0; page < 2; ++page) {
        const ui::View* pageView = layout->pages[size_t(page)].get();
        EXPECT_EQ(pageView->frame(), Editor::pageFrame());
        EXPECT_EQ(pageView->tag(), page);
        for (const auto& row : Editor::pageRecords(page)) {
            SCOPED_TRACE(row.parameter);
            auto& k = knob(row.parameter);
            ++bound[size_t(row.parameter)];
            EXPECT_EQ(k.superview(), pageView);
            EXPECT_EQ(k.tag(), row.parameter);
            // Panel coordinates less the page's origin.
            EXPECT_EQ(k.frame(), row.frame.offsetBy(0, -78));
            EXPECT_EQ(uint64_t(k.knobResolution()), editor->getMacroParameterResolution(row.parameter));
            EXPECT_EQ(k.imageName(), Editor::knobImageName(row.style));
            EXPECT_EQ(k.imageResolution(), 128);
            EXPECT_EQ(k.imageBoundMin(), row.lowestFrame >= 0 ? row.lowestFrame : 0);
            EXPECT_EQ(k.imageBoundMax(), row.highestFrame >= 0 ? row.highestFrame : 127);
        }
    }
    for (size_t i = 0; i < bound.size(); ++i)
        EXPECT_EQ(bound[i], i < size_t(Editor::kParameterCount) ? 1 : 0) << "macro parameter " << i;
    EXPECT_EQ(knob(0).imageName(), "Wenlo_Cut_Knob_Large");
    EXPECT_EQ(knob(12).imageName(), "Wenlo_Round_Knob_Large");
    EXPECT_EQ(knob(5).imageName(), "Wenlo_Cut_Knob_Small");

    // The stepped knobs stop at the manifest's steps: five waves, 49 semitones, 25
    // harmonics, eleven tempo divisions.
    const std::pair<int, int64_t> steps[] = {{1, 5}, {7, 5}, {2, 49}, {3, 25}, {9, 25}, {25, 11}};
    for (const auto& [index, count] : steps)
        EXPECT_EQ(knob(index).knobResolution(), count) << index;

    // Fixed frames of the panel.
    const struct {
        const ui::View* view;
        cg::Rect frame;
    } fixed[] = {
        {editor->leadKeyboard().get(), {82, 378, 673, 79}},
        {editor->chordKeyboard().get(), {82, 378, 673, 79}},
        {editor->octaveDownButton().get(), {14, 416, 29, 29}},
        {editor->octaveUpButton().get(), {46, 416, 29, 29}},
        {editor->scaleButton().get(), {29, 380, 29, 29}},
        {editor->page0Button().get(), {44, 26, 29, 29}},
        {editor->page0Led().get(), {74, 36, 10, 10}},
        {editor->page1Button().get(), {106, 26, 29, 29}},
        {editor->page1Led().get(), {137, 36, 10, 10}},
        {editor->progButton().get(), {170, 27, 142, 26}},
        {editor->programDisplay().get(), {180, 23, 120, 33}},
        // The step buttons' touch areas grow by their insets.
        {editor->progDecButton().get(), {319, 22, 33, 37}},
        {editor->progIncButton().get(), {366, 22, 33, 37}},
    };
    for (const auto& f : fixed) {
        ASSERT_NE(f.view, nullptr) << f.frame.minX() << "," << f.frame.minY();
        EXPECT_EQ(f.view->frame(), f.frame);
        EXPECT_EQ(f.view->superview(), editor->baseView().get());
    }
    EXPECT_TRUE(editor->octaveUpButton()->isEnabled());
    EXPECT_FALSE(editor->page0Led()->isUserInteractionEnabled());
    EXPECT_FALSE(editor->page1Led()->isUserInteractionEnabled());
    EXPECT_EQ(editor->programDisplay()->text().substr(0, 4), "01: ");

    // Page 0 shows with its picture and LED; page 1's picture waits for its first showing.
    EXPECT_FALSE(layout->pages[0]->isHidden());
    EXPECT_TRUE(layout->pages[1]->isHidden());
    EXPECT_NE(layout->pages[0]->image(), nullptr);
    EXPECT_EQ(layout->pages[1]->image(), nullptr);
    EXPECT_TRUE(editor->page0Led()->on());
    EXPECT_FALSE(editor->page1Led()->on());
    // Without chord mode the keyboard plays and the chord pad is away.
    EXPECT_FALSE(editor->leadKeyboard()->isHidden());
    EXPECT_TRUE(editor->chordKeyboard()->isHidden());
}

TEST_F(WenloEditorFixture, SteppedKnobsTurnOverTheirPartOfTheFilmstrip) {
    const struct {
        int index;
        float value;
        int64_t frame;
    } cases[] = {
        {1, 0.0f, 25}, {1, 1.0f, 102}, {7, 0.5f, 63},  {3, 0.0f, 12},   {3, 1.0f, 115},
        {9, 0.0f, 12}, {0, 0.0f, 0},   {0, 1.0f, 127}, {25, 1.0f, 127},
    };
    for (const auto& c : cases) {
        setFromHost(c.index, c.value);
        auto& k = knob(c.index);
        k.updateCroppedImage();
        EXPECT_EQ(k.calculateImageValue(), c.frame) << c.index << " at " << c.value;
        EXPECT_EQ(k.imageIndex(), c.frame) << c.index << " at " << c.value;
    }
}

TEST_F(WenloEditorFixture, PageButtonsShowTheirPageAndLoadItsPictureOnce) {
    auto* layout = editor->layout();
    showPage(1);
    EXPECT_EQ(layout->currentPageNumber, 1u);
    EXPECT_TRUE(layout->pages[0]->isHidden());
    EXPECT_FALSE(layout->pages[1]->isHidden());
    EXPECT_FALSE(editor->page0Led()->on());
    EXPECT_TRUE(editor->page1Led()->on());
    const auto picture = layout->pages[1]->image();
    ASSERT_NE(picture, nullptr);

    // The button of the page shown changes nothing.
    showPage(1);
    EXPECT_EQ(layout->currentPageNumber, 1u);
    EXPECT_EQ(layout->pages[1]->image(), picture);

    showPage(0);
    EXPECT_EQ(layout->currentPageNumber, 0u);
    EXPECT_FALSE(layout->pages[0]->isHidden());
    EXPECT_TRUE(layout->pages[1]->isHidden());
    EXPECT_TRUE(editor->page0Led()->on());
    EXPECT_FALSE(editor->page1Led()->on());
    showPage(1);
    EXPECT_EQ(layout->pages[1]->image(), picture);
}

TEST_F(WenloEditorFixture, KnobsWriteTheirMacroParameters) {
    // A flick turns a knob by one of its steps, on either page.
    const struct {
        int index;
        double dx;
    } cases[] = {{0, 30}, {3, 30}, {12, -30}, {24, 30}, {28, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        showPage(c.index < 16 ? 0 : 1);
        auto& k = knob(c.index);
        const int64_t before = k.intValue();
        flick(k, c.dx);
        EXPECT_EQ(k.intValue(), before + (c.dx > 0 ? 1 : -1));
        EXPECT_FLOAT_EQ(editor->getMacroParameter(c.index), k.value());
    }
    EXPECT_FLOAT_EQ(editor->getMacroParameter(3), knob(3).value());
    EXPECT_NEAR(editor->getMacroParameter(3) * 24.0f, std::round(editor->getMacroParameter(3) * 24.0f),
                1e-5f);

    // The panel has no tempo switch: a turn of the division knob locks MG 1 to the tempo,
    // a turn of the rate knob frees it again.
    showPage(1);
    ASSERT_LT(editor->getMacroParameter(Editor::kMg1TempoSync), 0.5f);
    flick(knob(Editor::kMg1Division), 30);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(Editor::kMg1TempoSync), 1.0f);
    flick(knob(Editor::kMg1Division), 30);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(Editor::kMg1TempoSync), 1.0f);
    flick(knob(Editor::kMg1Rate), 30);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(Editor::kMg1TempoSync), 0.0f);
    // A host's change of the division leaves the switch as it is.
    setFromHost(Editor::kMg1Division, 0.0f);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(Editor::kMg1TempoSync), 0.0f);
}

TEST_F(WenloEditorFixture, ParameterChangesMoveTheirKnobs) {
    // A knob shows the step nearest to its parameter's value.
    auto shows = [&](int index) {
        auto& k = knob(index);
        const float step = 1.0f / float(k.knobResolution() - 1);
        EXPECT_NEAR(k.value(), editor->getMacroParameter(index), 0.5f * step + 1e-6f) << index;
    };
    for (const auto& [index, value] : {std::pair{12, 0.75f}, {1, 0.5f}, {23, 1.0f}, {25, 0.3f}}) {
        setFromHost(index, value);
        shows(index);
        EXPECT_NEAR(knob(index).value(), value, 0.01f) << index;
    }

    // A program change moves every knob to its program's value and names the program.
    std::vector<float> before;
    for (int i = 0; i < Editor::kParameterCount; ++i)
        before.push_back(knob(i).value());
    unit->getKernel()->loadProgram({5, 0});
    settle();
    EXPECT_EQ(editor->programDisplay()->text(),
              "06: " + editor->getProcessor()->getController()->getCurrentProgramName());
    int moved = 0;
    for (int i = 0; i < Editor::kParameterCount; ++i) {
        shows(i);
        moved += knob(i).value() != before[size_t(i)];
    }
    EXPECT_GT(moved, 5);

    // While a finger holds a knob, a change from outside shows its tooltip and leaves the knob.
    auto& cutoff = knob(12);
    const float held = cutoff.value();
    auto touch = window->touchDown(centreOf(cutoff), clock->now());
    ASSERT_TRUE(cutoff.isTracking());
    setFromHost(12, held > 0.5f ? 0.1f : 0.9f);
    EXPECT_FLOAT_EQ(cutoff.value(), held);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(12));
    window->touchUp(touch, centreOf(cutoff), clock->now());
}

TEST_F(WenloEditorFixture, TooltipsComeFromTheWenloProvider) {
    const struct {
        int index;
        float value;
        const char* text;
    } cases[] = {
        {3, 0.0f, "0.5"},   {3, 1.0f, "24"},   {9, 1.0f / 24, "1"}, {1, 0.0f, "Sine"},   {7, 1.0f, "Pulse"},
        {2, 1.0f, "+24"},   {8, 0.25f, "-12"}, {12, 1.0f, "10.00"}, {14, 0.0f, "-5.00"}, {15, 0.5f, "0.00"},
        {25, 0.0f, "1/32"}, {25, 1.0f, "1/1"}, {28, 1.0f, "127"},   {0, 0.0f, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        setFromHost(c.index, c.value);
        WenloTooltipProvider provider;
        provider.setParameter(static_cast<unsigned long>(c.index), editor->getMacroParameter(c.index));
        EXPECT_EQ(editor->getTooltipText(c.index), provider.getTooltip(static_cast<unsigned long>(c.index)));
        EXPECT_EQ(editor->getTooltipText(c.index), c.text);
    }
    // The caption is the macro parameter's name.
    EXPECT_EQ(editor->getTooltipCaption(3), "Mod1 Harmonic");
    EXPECT_EQ(editor->getTooltipCaption(25), editor->getMacroParameterName(25));

    // A touched knob shows that text beside it after the tooltip's delay.
    showPage(1);
    auto& division = knob(25);
    auto touch = window->touchDown(centreOf(division), clock->now());
    fnd::RunLoop::main().runFor(0.05);
    EXPECT_EQ(editor->tooltip()->currentView(), nullptr);
    fnd::RunLoop::main().runFor(0.1);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), "1/1");
    window->touchUp(touch, centreOf(division), clock->now());
}

TEST_F(WenloEditorFixture, SteppedKnobTextsNameWhatTheEnginePlays) {
    auto* generator = editor->getProcessor()->getGenerator();
    ASSERT_NE(generator, nullptr);
    // Each harmonic step: the text, the manifest's text and the modulator's ratio agree
    // (semitone h plays h times the carrier, below 1 half of it).
    for (int k = 0; k <= 24; ++k) {
        SCOPED_TRACE(k);
        const float v = float(k) / 24.0f;
        editor->setMacroParameter(3, v);
        render();
        const std::string text = editor->getTooltipText(3);
        EXPECT_EQ(text, editor->getMacroParameterDisplay(3, v));
        const int semitone = int(std::lround(generator->getParameter(kVco2Semitone) * 48.0f - 24.0f));
        EXPECT_EQ(text, semitone >= 1 ? std::to_string(semitone) : "0.5");
    }
    // Each division step: the text and the manifest's text agree, and MG 1's tempo period
    // (base note ticks times the multiplier, 96 ticks a whole note) is that fraction.
    const int steps = int(editor->getMacroParameterResolution(25));
    for (int k = 0; k < steps; ++k) {
        SCOPED_TRACE(k);
        const float v = float(k) / float(steps - 1);
        editor->setMacroParameter(25, v);
        render();
        const std::string text = editor->getTooltipText(25);
        EXPECT_EQ(text, editor->getMacroParameterDisplay(25, v));
        int numerator = 0, denominator = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%d/%d", &numerator, &denominator), 2) << text;
        const float ticks = velmar::sorvik::synth::TempoSyncBaseNote(generator->getParameter(kMg1BaseNote)) *
                            velmar::sorvik::synth::TempoSyncTimes(generator->getParameter(kMg1Times));
        EXPECT_FLOAT_EQ(ticks, 96.0f * float(numerator) / float(denominator)) << text;
    }
}

TEST_F(WenloEditorFixture, ChordModeSwapsTheKeyboardForTheChordPad) {
    editor->noteOnLead(64, 100, 0);
    EXPECT_EQ(editor->stackNotes()[64], 1);
    editor->getController()->setParameter(SVPlugin_Parameter_ScaleMode,
                                          velmar::ostin::core::boxed(int32_t(1)));
    fnd::NotificationCenter::defaultCenter().post(SVEventScaleChordModeChanged);
    settle();
    EXPECT_TRUE(editor->chordMode());
    EXPECT_TRUE(editor->leadKeyboard()->isHidden());
    EXPECT_FALSE(editor->leadKeyboard()->isUserInteractionEnabled());
    EXPECT_FALSE(editor->chordKeyboard()->isHidden());
    EXPECT_TRUE(editor->chordKeyboard()->isUserInteractionEnabled());
    // The held note was released with the swap.
    EXPECT_EQ(editor->stackNotes()[64], 0);
}

TEST(WenloEditorWithoutEngine, BuildsItsPagesWithoutKnobsOrKeyboard) {
    fnd::RunLoop::main().reset();
    auto editor = std::make_shared<Editor>(nullptr);
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 768, 468));
    window->setRootViewController(editor);
    window->layoutIfNeeded();
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(editor->layout()->pages.size(), 2u);
    EXPECT_TRUE(editor->layout()->uiControls.empty());
    EXPECT_EQ(editor->leadKeyboard(), nullptr);
    EXPECT_EQ(editor->chordKeyboard(), nullptr);
    ASSERT_NE(editor->octaveDownButton(), nullptr);
    EXPECT_FALSE(editor->octaveDownButton()->isEnabled());
    EXPECT_FALSE(editor->octaveUpButton()->isEnabled());
    EXPECT_FALSE(editor->scaleButton()->isEnabled());
    window.reset();
    editor.reset();
    fnd::RunLoop::main().reset();
}

// ---- every knob moves the sound

class WenloSoundFixture : public WenloEditorFixture {
protected:
    // The left channel of `phrase` played by a fresh instrument whose macro parameters are set first.
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }
};

TEST_F(WenloSoundFixture, EveryKnobMovesTheSound) {
    // The Init program plays only the first VPM pair; the second needs a level.
    const std::vector<std::pair<const char*, float>> pair2 = {{"Osc3 Level", 0.8f}, {"Mod2 Depth", 0.2f}};
    const std::vector<std::pair<const char*, float>> filterEg = {
        {"Cutoff", 0.3f}, {"Filter EG Int", 1.0f}, {"Filter Sustain", 0.0f}};
    const SoundCase cases[] = {
        {0, 0.0f, 0.8f, {}, note(48)},
        {1, 0.0f, 0.5f, {}, note(48)},
        {2, 0.5f, 0.75f, {}, note(48)},
        {3, 1.0f / 24, 3.0f / 24, {}, note(48)},
        {4, 0.3f, 1.0f, {}, note(48)},
        {5, 0.0f, 1.0f, {}, note(48)},
        {6, 0.0f, 0.8f, pair2, note(48)},
        {7, 0.0f, 0.5f, pair2, note(48)},
        {8, 0.5f, 0.75f, pair2, note(48)},
        {9, 1.0f / 24, 3.0f / 24, pair2, note(48)},
        {10, 0.0f, 1.0f, {}, note(48)},
        {11, 0.0f, 1.0f, pair2, note(48)},
        {12, 0.3f, 0.8f, {}, note(48)},
        {13, 0.0f, 1.0f, {{"Cutoff", 0.5f}}, note(48)},
        {14, 0.5f, 1.0f, {{"Cutoff", 0.3f}}, note(48)},
        {15, 0.5f, 1.0f, {{"MG1 Rate", 0.6f}}, note(48)},
        {16, 0.0f, 0.8f, filterEg, note(48)},
        {17, 0.1f, 0.8f, filterEg, note(48)},
        {18, 0.0f, 1.0f, {{"Cutoff", 0.3f}, {"Filter EG Int", 1.0f}, {"Filter Decay", 0.1f}}, note(48)},
        {19, 0.0f, 0.8f, filterEg, note(48, 0.3)},
        {20, 0.0f, 0.7f, {}, note(48)},
        {21, 0.2f, 0.8f, {{"Sustain", 0.0f}}, note(48)},
        {22, 0.2f, 1.0f, {}, note(48)},
        {23, 0.0f, 0.8f, {}, note(48, 0.3)},
        {24, 0.3f, 0.8f, {{"Vibrato", 1.0f}}, note(48)},
        {25, 0.0f, 1.0f, {{"Vibrato", 1.0f}, {"MG1 BPM Sync", 1.0f}}, note(48)},
        {26, 0.0f, 1.0f, {}, note(48)},
        // A glide from the first note to the second.
        {27,
         0.0f,
         0.8f,
         {{"Key Assign", 1.0f / 3.0f}, {"Trigger", 1.0f}},
         {{{0.0, {0x90, 48, 100}}, {0.2, {0x90, 72, 100}}, {0.25, {0x80, 48, 0}}}, 0.6}},
        {28, 0.5f, 1.0f, {}, note(48)},
    };
    // A fresh instrument plays the same phrase the same way, so any difference is the knob's.
    const auto once = play(cases[4], 1.0f);
    ASSERT_FALSE(once.empty());
    EXPECT_GT(rms(once), 1e-3);
    EXPECT_LT(difference(once, play(cases[4], 1.0f)), 1e-12);
    std::vector<bool> covered(Editor::kParameterCount, false);
    for (const auto& c : cases) {
        covered[size_t(c.parameter)] = true;
        const auto x = play(c, c.a), y = play(c, c.b);
        const double d = difference(x, y);
        std::printf("macro %2d %-15s %.2f -> %.2f: rms %.4f -> %.4f, difference %.3g\n", c.parameter,
                    editor->getMacroParameterName(c.parameter).c_str(), c.a, c.b, rms(x), rms(y), d);
        EXPECT_GT(d, 1e-4) << "macro parameter " << c.parameter << " leaves the sound as it was";
    }
    for (int i = 0; i < Editor::kParameterCount; ++i)
        EXPECT_TRUE(covered[size_t(i)]) << "knob " << i;
}

} // namespace
