// The Brenik page on the built extension: it builds the strips and variation buttons of the
// pattern that plays (before any block too, as the host draws it), and every control of the
// page, worked by touches as a player would, moves its macro parameter and the sound; the
// loop bounds and the step ratio over a phrase long enough for the sequence to reach them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BrenikAUv3ViewController.h"
#include "BrenikDescriptor.h"
#include "BrenikEditorTestSupport.h"
#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "FreshProcess.h"
#include "SoundCompare.h"
#include "foundation/RunLoop.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/NavigationController.h"
#include "ui/SVBarSlider.h"
#include "ui/SVOptSliderButton.h"
#include "ui/ToggleButton.h"

using namespace brenik_page;

namespace {

using Editor = BrenikAUv3ViewController;

class BrenikOnTheExtension : public ExtensionEditorFixture<Editor> {
protected:
    BrenikOnTheExtension() : ExtensionEditorFixture(brenik_extension::makeDescriptor, BRENIK_BUNDLE_DIR) {}

    BrenikUILayout& layout() { return *editor->layout(); }
    std::shared_ptr<ui::View> control(int index) { return layout().uiControls.at(size_t(index)); }
    std::vector<float> play(const editor_sound::SoundCase& c, float value) {
        return editor_sound::playSoundCase<Editor>(makeUnit(), c, value);
    }
    std::shared_ptr<AUv3ParamListViewController> picker() {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(editor->currentPopoverViewController());
        return navigation ? std::dynamic_pointer_cast<AUv3ParamListViewController>(navigation->topViewController())
                          : nullptr;
    }
    // Works the control of macro `index` as a player would; the macro value before and after.
    std::pair<float, float> work(int index) {
        const float before = editor->getMacroParameter(index);
        const auto view = control(index);
        if (index == kAmpType) {
            tap(*view);
            auto list = picker();
            EXPECT_NE(list, nullptr);
            if (list) {
                const int now = stepOf(kAmpType, 21);
                list->didSelectRowAtIndexPath(*list->tableView(), list->sampleIndexPath(now == 1 ? 7 : 1));
                editor->dismissPopover(false);
                settle();
            }
        } else if (auto* segmented = dynamic_cast<VISegmentedControl*>(view.get())) {
            const size_t next = segmented->current() == 1 ? 0 : 1;
            tap(*segmented->buttons().at(next));
        } else if (dynamic_cast<SVOptSliderButton*>(view.get()) || dynamic_cast<SVBarSlider*>(view.get())) {
            drag(*view, before > 0.5f ? 30 : -30);
        } else {
            tap(*view);
        }
        return {before, editor->getMacroParameter(index)};
    }
};

TEST_F(BrenikOnTheExtension, BuildsTheStripsAndButtonsOfThePatternThatPlays) {
    // In a fresh process: after another case's unit has played in this one, the strips of the
    // next pattern are not all built by the time this looks (the bank reader and its wave
    // cache are process-wide).
    checkInFreshProcess([&] {
        // The next pattern, chosen with the arrow, plays once a block has passed.
        tap(*editor->rhythmIncButton());
        settle();
        editor->finishWaveformRendering();
        auto engine = editor->getBrenikPlugin();
        ASSERT_NE(engine, nullptr);
        const int valid = engine->getNumOfValidOscs();
        ASSERT_GT(valid, 0);
        auto model = editor->getWaveformViewModel();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->isRhythmUpdated()) << "every step has its wave";
        EXPECT_GT(model->getRhythmWaveform(0)->numOfSteps(), 0);
        EXPECT_GT(model->getRhythmWaveform(0)->getRhythmLength(), 0u);
        for (const auto& view : {editor->waveformViewInactive(), editor->waveformViewActive()})
            for (const auto& image : view->prerenderedImages())
                EXPECT_NE(image, nullptr);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(layout().rhythmVariationButtons[size_t(k)]->isHidden(), k >= valid) << k;
        EXPECT_EQ(editor->rhythmDisplay()->text(), editor->retrieveCurrentRhythmName());
        EXPECT_FALSE(layout().rhythmStartValue.empty());
        EXPECT_FALSE(layout().ampTypeName.empty());
    });
}

TEST_F(BrenikOnTheExtension, EveryControlOfThePageMovesItsMacroParameterAndTheSound) {
    const editor_sound::Phrase held = editor_sound::note(60, 0.7, 1.0);
    const auto once = play({6, 0, 0, {}, held}, 0.8f);
    ASSERT_FALSE(once.empty());
    ASSERT_GT(sound_compare::rms(once), 1e-4) << "a fresh unit sounds";
    using Context = std::vector<std::pair<const char*, float>>;
    // What a control needs to be heard: the amp knobs an amp model (the default program
    // bypasses it), the wah's sensitivity the wah.
    const Context amp = {{"Amp Type", 0.05f}};
    auto contextOf = [&](int index) -> Context {
        if (index >= 6 && index <= 13)
            return amp;
        if (index == 4)
            return {{"Wah", 1.0f}};
        return {};
    };
    const int valid = editor->getBrenikPlugin()->getNumOfValidOscs();
    for (const BrenikParamTable& entry : kMacroControls) {
        SCOPED_TRACE(testing::Message() << "macro " << entry.parameter << " "
                                        << editor->getMacroParameterName(entry.parameter));
        if (entry.parameter == kRhythmVariation && valid < 2)
            continue; // one oscillator: the variation buttons are hidden
        const auto [before, after] = work(entry.parameter);
        EXPECT_NE(before, after) << "the control leaves its macro parameter";
        // The engine follows: a block later the control shows what the engine holds.
        EXPECT_NEAR(editor->getMacroParameter(entry.parameter), after, 1e-6);
        // The loop bounds and the step ratio take effect only when the sequence leaves its
        // first steps, past this short phrase: the next case holds a note long enough.
        if (entry.parameter == kLoopStart || entry.parameter == kLoopEnd || entry.parameter == kStepRatio)
            continue;
        const editor_sound::SoundCase sound{entry.parameter, before, after, contextOf(entry.parameter), held};
        const auto x = play(sound, before), y = play(sound, after);
        const double d = sound_compare::difference(x, y);
        std::printf("macro %2d %-16s %.3f -> %.3f: rms %.4f -> %.4f, difference %.3g\n", entry.parameter,
                    editor->getMacroParameterName(entry.parameter).c_str(), before, after, sound_compare::rms(x),
                    sound_compare::rms(y), d);
        EXPECT_GT(d, 1e-6) << "the sound stays as it was";
    }
    // The pattern arrows move macro parameter 0 and so the performance.
    const float pattern = editor->getMacroParameter(kRhythmPattern);
    tap(*editor->rhythmIncButton());
    EXPECT_NE(editor->getMacroParameter(kRhythmPattern), pattern);
    EXPECT_EQ(editor->rhythmDisplay()->text(), editor->retrieveCurrentRhythmName());
}

// The loop bounds and the step ratio act once the sequence runs past its first steps: a
// note held for seconds hears each of them move.
TEST_F(BrenikOnTheExtension, TheLoopBoundsAndTheStepRatioMoveTheSoundOfAHeldNote) {
    const editor_sound::Phrase held = editor_sound::note(60, 4.4, 4.5);
    struct Case {
        int parameter;
        float before, after;
        std::vector<std::pair<const char*, float>> context;
    };
    const Case cases[] = {
        // At 1.0x the sequence reaches its end within two seconds and returns to the loop start.
        {kLoopStart, 0.0f, 0.9f, {{"RTM Ratio", 1.0f / 3.0f}}},
        {kLoopEnd, 1.0f, 0.3f, {}}, // it turns back after a few steps
        {kStepRatio, 2.0f / 3.0f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(editor->getMacroParameterName(c.parameter));
        const editor_sound::SoundCase sound{c.parameter, c.before, c.after, c.context, held};
        const auto x = play(sound, c.before), y = play(sound, c.after);
        ASSERT_GT(sound_compare::rms(x), 1e-4);
        EXPECT_GT(sound_compare::difference(x, y), 0.05) << "the sound stays as it was";
    }
}

// The host draws the page of a unit that has rendered nothing: the strips show the waves of
// the start-up program's pattern, not the flat line of a performance without steps.
TEST(BrenikPageBeforeTheFirstBlock, DrawsTheStripsOfTheStartUpPattern) {
    fnd::RunLoop::main().reset();
    fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
    SVEventNotifier::sharedInstance().resetForTesting();
    TempDir home;
    fnd::Containers::setRoot(home.path());
    fnd::Bundle::setMain(BRENIK_BUNDLE_DIR);
    auto unit = std::make_shared<SorvikAUv3>(
        std::make_shared<const velmar::pelk::ExtensionDescriptor>(brenik_extension::makeDescriptor()));
    ASSERT_TRUE(unit->init({}, nullptr));
    ASSERT_TRUE(unit->allocateRenderResources());
    fnd::RunLoop::main().runUntilIdle();
    auto editor = std::make_shared<Editor>(unit);
    auto window = std::make_shared<ui::Window>(cg::Rect({0, 0}, {768, 468}));
    window->setRootViewController(editor);
    window->layoutIfNeeded();
    editor->finishWaveformRendering();

    auto engine = editor->getBrenikPlugin();
    ASSERT_NE(engine, nullptr);
    int bank = -1, index = -1;
    engine->getCurrentPerformance(bank, index);
    EXPECT_EQ(index, CParameter::Quantize(editor->getMacroParameter(kRhythmPattern), 50, 0))
        << "the engine plays the start-up program's pattern";
    EXPECT_EQ(editor->rhythmDisplay()->text(), editor->retrieveCurrentRhythmName());
    auto model = editor->getWaveformViewModel();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->isRhythmUpdated());
    for (const auto& view : {editor->waveformViewInactive(), editor->waveformViewActive()}) {
        const auto& image = view->prerenderedImages().at(0);
        ASSERT_NE(image, nullptr);
        EXPECT_GT(brenik_test::paintedIn(*image, -1), 2 * image->cgImage()->width()) << "a flat strip";
    }
    window.reset();
    editor.reset();
    SVEventNotifier::sharedInstance().resetForTesting();
    fnd::RunLoop::main().reset();
}

} // namespace
