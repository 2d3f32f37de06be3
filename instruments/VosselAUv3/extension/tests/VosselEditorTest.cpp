// The Vossel editor driven headless on the built extension: the title and its flashing
// start message on the virtual clock, the page button's short and long presses, the value
// knob taking the touched text control, the waveform browser, the wave editor's "---", and
// a game played through the editor whose notes reach the engine's render.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ExtensionEditorFixture.h"
#include "VosselAUv3ViewController.h"
#include "VosselDescriptor.h"
#include "ui/SMKnobPreference.h"

namespace {

using Editor = VosselAUv3ViewController;

class VosselEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    VosselEditorFixture() : ExtensionEditorFixture(vossel_extension::makeDescriptor, VOSSEL_BUNDLE_DIR, UIKnobModeLinear) {}

    void press(ui::View& view, double seconds = 0.05) {
        auto touch = window->touchDown(centreOf(view), clock->now());
        fnd::RunLoop::main().runFor(seconds);
        window->touchUp(touch, centreOf(view), clock->now());
        settle();
    }
    void toWavePage() {
        press(*editor->pageButton()); // finishes the title scroll
        press(*editor->pageButton()); // to the wave page
        ASSERT_EQ(editor->layout().currentPageNumber, 0u);
        ASSERT_EQ(editor->startLabel(), nullptr);
    }
    std::string text(int64_t tag) {
        auto control = std::dynamic_pointer_cast<VosselTextControl>(editor->controlWithTag(tag));
        return control ? editor->getPlainParameterString(tag, control->numberOfCharacters()) : "(none)";
    }
    double offset() { return editor->mainScrollView()->contentOffset().y; }
    float renderedLevel(int blocks) {
        float peak = 0;
        for (int b = 0; b < blocks; ++b) {
            render();
            for (int i = 0; i < 512; ++i)
                peak = std::max(peak, std::fabs(buffers->data(0)[i]));
        }
        return peak;
    }
};

TEST_F(VosselEditorFixture, TheTitleScrollsInAndItsStartMessageFlashes) {
    ASSERT_FALSE(editor->scrollFinished());
    // The fixture has let 0.2 s pass: the scroll waits half a second, then takes 2.67 s.
    fnd::RunLoop::main().runFor(0.29);
    EXPECT_DOUBLE_EQ(offset(), 0.0);
    fnd::RunLoop::main().runFor(0.01 + 1.3333);
    EXPECT_NEAR(offset(), 160.0, 2.5) << "within a frame";
    fnd::RunLoop::main().runFor(1.3);
    EXPECT_FALSE(editor->scrollFinished());
    fnd::RunLoop::main().runFor(0.05);
    EXPECT_TRUE(editor->scrollFinished());
    EXPECT_DOUBLE_EQ(offset(), 320.0);
    const bool shown = editor->startLabel()->isHidden();
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_NE(editor->startLabel()->isHidden(), shown);
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_EQ(editor->startLabel()->isHidden(), shown);
    // A touch on the screen now goes to the wave page.
    press(*editor->crtView());
    EXPECT_EQ(editor->layout().currentPageNumber, 0u);
    EXPECT_DOUBLE_EQ(offset(), 640.0);
}

TEST_F(VosselEditorFixture, ATouchDuringTheScrollFinishesIt) {
    press(*editor->crtView());
    EXPECT_TRUE(editor->scrollFinished());
    EXPECT_EQ(editor->layout().currentPageNumber, 0u) << "the touch then goes on to the wave page";
    EXPECT_DOUBLE_EQ(offset(), 640.0);
}

TEST_F(VosselEditorFixture, PageButtonCyclesPagesAndResetsTheValueKnob) {
    press(*editor->pageButton());
    EXPECT_TRUE(editor->scrollFinished());
    EXPECT_DOUBLE_EQ(offset(), 320.0) << "the first press only finishes the scroll";
    press(*editor->pageButton());
    EXPECT_EQ(editor->layout().currentPageNumber, 0u);

    // Assign the value knob, then two presses return to the wave page with it unassigned.
    auto detune = editor->controlWithTag(0);
    press(*detune);
    EXPECT_EQ(editor->variableControl()->tag(), 0);
    press(*editor->pageButton());
    EXPECT_EQ(editor->layout().currentPageNumber, 1u);
    EXPECT_DOUBLE_EQ(offset(), 960.0);
    press(*editor->pageButton());
    EXPECT_EQ(editor->layout().currentPageNumber, 0u);
    EXPECT_EQ(editor->variableControl()->tag(), Editor::kValueKnobTag);
    EXPECT_FLOAT_EQ(editor->variableControl()->value(), 0.5f);
    EXPECT_FALSE(detune->isSelected());

    // On the parameter page a long press is a page change, not the game.
    press(*editor->pageButton());
    press(*editor->pageButton(), 0.5);
    EXPECT_FALSE(editor->isGameMode());
    EXPECT_EQ(editor->layout().currentPageNumber, 0u);
}

TEST_F(VosselEditorFixture, TouchesAssignTheValueKnobOnlyFromTextControls) {
    toWavePage();
    int tooltips = 0;
    auto countTooltips = [&] {
        fnd::RunLoop::main().runFor(0.2);
        const auto bubble = editor->tooltip()->currentView();
        tooltips += bubble && !bubble->hiddenFlag() ? 1 : 0;
        editor->tooltip()->hide();
    };
    // The master knob shows its tooltip but keeps the value knob as it was.
    auto touch = window->touchDown(centreOf(*editor->masterKnob()), clock->now());
    countTooltips();
    window->touchUp(touch, centreOf(*editor->masterKnob()), clock->now());
    EXPECT_EQ(tooltips, 1);
    EXPECT_EQ(editor->variableControl()->tag(), Editor::kValueKnobTag);
    // A display neither assigns nor shows a tooltip.
    touch = window->touchDown(centreOf(*editor->controlWithTag(Editor::kScoreTag)), clock->now());
    countTooltips();
    window->touchUp(touch, centreOf(*editor->controlWithTag(Editor::kScoreTag)), clock->now());
    EXPECT_EQ(tooltips, 1);
    EXPECT_EQ(editor->variableControl()->tag(), Editor::kValueKnobTag);
    // A text control does both, and the value knob then edits its parameter.
    auto noise = editor->controlWithTag(1);
    touch = window->touchDown(centreOf(*noise), clock->now());
    countTooltips();
    window->touchUp(touch, centreOf(*noise), clock->now());
    settle();
    EXPECT_EQ(tooltips, 2);
    EXPECT_EQ(editor->variableControl()->tag(), 1);
    EXPECT_TRUE(noise->isSelected());
    EXPECT_EQ(text(1), "On ") << "a tap toggles a two-choice control";
    editor->variableControl()->changeValueAsFloat(0.0f);
    settle();
    EXPECT_EQ(text(1), "Off");
}

TEST_F(VosselEditorFixture, ChoosingAWaveformShowsItsNumberUntilASampleIsDrawn) {
    toWavePage();
    EXPECT_EQ(text(Editor::kWaveBankTag), "---");
    editor->toggleWaveBankButton();
    ASSERT_TRUE(editor->waveformCollectionDisplayed());
    EXPECT_TRUE(editor->waveEdit()->isHidden());
    auto browser = editor->waveformCollectionViewController();
    window->layoutIfNeeded();
    ASSERT_EQ(browser->collectionView()->numberOfItemsInSection(0), 97u);
    EXPECT_FALSE(browser->collectionView()->visibleCells().empty());
    EXPECT_EQ(browser->flowLayout().itemsPerRow(0), 5u);

    editor->chooseWaveform(*browser, 15);
    settle();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(stepOf(33 + i, 256), i < 16 ? 255 : 0) << "Wave Amp " << i + 1;
    EXPECT_EQ(text(Editor::kWaveBankTag), " 15");
    editor->closeWaveform(*browser);
    EXPECT_FALSE(editor->waveformCollectionDisplayed());

    // Drawing a sample at the level it has changes nothing; another level shows "---".
    auto& column = *editor->waveEdit()->sampleEdit()[0];
    const cg::Point top = column.convertPointToView({8, 1}, nullptr);
    auto touch = window->touchDown(top, clock->now());
    window->touchUp(touch, top, clock->now());
    settle();
    EXPECT_EQ(text(Editor::kWaveBankTag), " 15");
    const cg::Point bottom = column.convertPointToView({8, 255}, nullptr);
    touch = window->touchDown(bottom, clock->now());
    window->touchUp(touch, bottom, clock->now());
    settle();
    EXPECT_EQ(stepOf(33, 256), 0);
    EXPECT_EQ(text(Editor::kWaveBankTag), "---");
}

TEST_F(VosselEditorFixture, AGamePlayedThroughTheEditorSoundsAndScores) {
    toWavePage();
    auto noise = editor->controlWithTag(1);
    press(*noise);
    ASSERT_EQ(editor->variableControl()->tag(), 1);
    const float before = editor->getStatus_(128);

    press(*editor->pageButton(), 0.5);
    ASSERT_TRUE(editor->isGameMode());
    EXPECT_TRUE(editor->waveEdit()->isHidden());
    EXPECT_FALSE(editor->gameView()->isHidden());
    EXPECT_EQ(editor->variableControl()->tag(), 32);
    EXPECT_GT(editor->variableControl()->retrieveStep(), 2) << "the paddle moves continuously";
    editor->toggleWaveBankButton();
    EXPECT_FALSE(editor->waveformCollectionDisplayed()) << "the wave bank button rests in game mode";

    // Launch with the page button, steer with the value knob; the game's sounds are notes of
    // the engine, and every block hit scores.
    fnd::RunLoop::main().runFor(4.5);
    press(*editor->pageButton());
    float peak = 0;
    for (int second = 0; second < 12; ++second) {
        const cg::Point knob = centreOf(*editor->variableControl());
        auto touch = window->touchDown(knob, clock->now());
        fnd::RunLoop::main().runFor(0.15);
        const double dy = second % 2 ? 30 : -30;
        window->touchMove(touch, {knob.x, knob.y}, clock->now());
        fnd::RunLoop::main().runFor(0.02);
        window->touchMove(touch, {knob.x, knob.y + dy}, clock->now());
        window->touchUp(touch, {knob.x, knob.y + dy}, clock->now());
        for (int i = 0; i < 4; ++i) {
            fnd::RunLoop::main().runFor(0.2);
            peak = std::max(peak, renderedLevel(17));
        }
    }
    EXPECT_GT(peak, 0.0f);
    EXPECT_GT(editor->getStatus_(128), before);

    // Leaving restores the value knob's assignment.
    if (editor->isGameMode())
        press(*editor->pageButton(), 0.5);
    EXPECT_FALSE(editor->isGameMode());
    EXPECT_EQ(editor->variableControl()->tag(), 1);
    EXPECT_FALSE(editor->waveEdit()->isHidden());
}

TEST_F(VosselEditorFixture, ScoreUpAddsAHundredPointsWhateverItIsGiven) {
    const float before = editor->getStatus_(128);
    editor->scoreUp(7);
    settle();
    EXPECT_FLOAT_EQ(editor->getStatus_(128), before + 100);
    EXPECT_EQ(editor->getWaveFormAtIndex(97 + 15, 0), 255) << "waveform numbers wrap";
}

TEST_F(VosselEditorFixture, ValueTextsFollowTheParameterKinds) {
    setStep(4, 100, 101);   // Amp Sustain Lv 100 %
    setStep(6, 3600, 4801); // Pitch Start Lv +1200
    setStep(0, 1, 3);       // Detune Type +1
    EXPECT_EQ(editor->getPlainParameterString(4, 4), "100%");
    EXPECT_EQ(editor->getPlainParameterString(6, 5), "+1200");
    EXPECT_EQ(editor->getPlainParameterString(0, 4), "+1  ");
    EXPECT_EQ(editor->getPlainParameterString(4, 0), "100%");
    EXPECT_EQ(editor->getPlainParameterString(67, 3), "");
}

} // namespace
