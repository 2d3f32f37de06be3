// The Tolvar panel driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BeatMaterial.h"
#include "ExtensionEditorFixture.h"
#include "TolvarAUv3ViewController.h"
#include "TolvarDescriptor.h"
#include "TolvarWaveformDrawing.h"
#include "audiofile/AudioFileEncoder.h"
#include "foundation/RunLoop.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/TooltipSubView.h"
#include "ui/TooltipView.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = TolvarAUv3ViewController;
using velmar::sorvik::plugin::tolvar::TolvarBeatTracker;

// Ticks every `interval` seconds, whatever the signal.
class SteadyTracker : public TolvarBeatTracker {
public:
    explicit SteadyTracker(float interval) : interval_(interval) {}
    void reset() override {}
    // Appends eight ticks starting at 0 and ignores the signal, so a test picks the tempo by the
    // interval: 60/90 s between ticks means 90 BPM.
    void compute(const std::vector<float>&, std::vector<float>& ticks) override {
        for (int i = 0; i < 8; ++i)
            ticks.push_back(float(i) * interval_);
    }

private:
    float interval_;
};

// Builds the editor from the real descriptor and bundle directory. The helpers below reach
// controls by slot, read tempos back and feed samples through the import screen.
class TolvarEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    TolvarEditorFixture() : ExtensionEditorFixture(tolvar_extension::makeDescriptor, TOLVAR_BUNDLE_DIR) {}

    // A Main page slot is the parameter's index, a Mixer slot the same index plus 114: slot(13)
    // and slot(114 + 13) are the two level knobs of pad 0.
    ui::Control& slot(int index) {
        auto* control = dynamic_cast<ui::Control*>(editor->uiControls().at(size_t(index)).get());
        EXPECT_NE(control, nullptr) << index;
        return *control;
    }
    // The inverse of convertRegulatedValueFromBpm. Bpm is parameter 1 of a pad's 18, so pad 2
    // reads index 37, and a stored 100/979 reads as 120.
    float bpmOf(int pad) { return 20.0f + 979.0f * editor->getMacroParameter(18 * pad + 1); }

    void touch(ui::View& view) {
        const cg::Point p = centreOf(view);
        auto t = window->touchDown(p);
        // The press gets a rendered block of its own before the release.
        render();
        window->touchUp(t, p);
        settle();
    }

    // A user sample in the documents folder, chosen through the import screen of pad 0.
    void chooseUserSample(const std::string& name, const std::vector<float>& pcm, int rate = 44100) {
        const std::string folder = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name;
        // ASSERT needs a function returning void, and on failure it leaves this helper only, not
        // the calling test.
        ASSERT_TRUE(af::encodeAudioFile(path, "pcm_s16le", rate, 1, pcm));
        // The button pressed is the current pad's, which is pad 0 unless the test has selected
        // another.
        slot(18 * editor->currentPart()).sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        auto screen = editor->importViewController();
        ASSERT_NE(screen, nullptr);
        fnd::Notification note;
        note.userInfo = fnd::Value::Dictionary{{SVFinderFileSelectedFilePath, fnd::Value(path)}};
        // The selection is handed over as a notification, so no file list has to be shown or
        // touched.
        screen->fileSelected(note);
        // The estimate is completed before settling, so the caller can read the new tempo at once.
        editor->finishTempoEstimates();
        settle();
    }
};

TEST_F(TolvarEditorFixture, StartsOnMainWithPadZeroCurrent) {
    EXPECT_TRUE(editor->mainPageShown());
    EXPECT_TRUE(editor->mixerView()->isHidden());
    EXPECT_EQ(editor->currentPart(), 0);
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(editor->partLayers()[size_t(p)]->isHidden(), p != 0) << p;
    // Two pages of 114 slots each.
    EXPECT_EQ(editor->uiControls().size(), 228u);
    // The hidden selector knobs keep their slots; the master knob stays visible.
    for (const int id : {108, 111, 112}) {
        ASSERT_NE(editor->uiControls()[size_t(id)], nullptr);
        EXPECT_TRUE(editor->uiControls()[size_t(id)]->isHidden());
    }
    EXPECT_FALSE(editor->masterKnob()->isHidden());
    EXPECT_EQ(editor->masterKnob()->resolution(), 128u);
    // Pad 2's Bpm knob, with one step for each whole tempo from 20 to 999.
    EXPECT_EQ(dynamic_cast<SVImageKnob&>(slot(18 * 2 + 1)).resolution(), 980u);
    EXPECT_EQ(editor->drumPadArray()[3]->frame(), (cg::Rect{395, 347, 100, 100}));
}

TEST_F(TolvarEditorFixture, PadTouchPlaysItsNoteAndBecomesCurrent) {
    midiOut.clear();
    const cg::Point p = centreOf(*editor->drumPadArray()[3]);
    auto t = window->touchDown(p);
    render();
    ASSERT_FALSE(midiOut.empty());
    // Note on at velocity 100. Pad 0 is note 36, so pad 3 sends 39.
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 39, 100}));
    EXPECT_EQ(editor->currentPart(), 3);
    EXPECT_FALSE(editor->partLayers()[3]->isHidden());
    EXPECT_TRUE(editor->partLayers()[0]->isHidden());
    window->touchUp(t, p);
    render();
    // The release arrives as a real note off, 0x80, and not as a note on with velocity 0.
    EXPECT_EQ(midiOut.back(), (Bytes{0x80, 39, 0}));
}

TEST_F(TolvarEditorFixture, PageButtonsActAsARadioPair) {
    touch(*editor->mainViewButton());
    EXPECT_TRUE(editor->mainPageShown()) << "tapping Main on Main leaves it on";
    EXPECT_TRUE(editor->mainViewButton()->on());
    touch(*editor->mixerViewButton());
    EXPECT_FALSE(editor->mainPageShown());
    EXPECT_FALSE(editor->mainViewButton()->on());
    // The master knob belongs to both pages, so switching must not hide it.
    EXPECT_FALSE(editor->masterKnob()->isHidden());
    touch(*editor->mainViewButton());
    EXPECT_TRUE(editor->mainPageShown());
}

TEST_F(TolvarEditorFixture, EstimatesOutsideTheTempoRangeBecome120) {
    struct Case {
        float estimate, written;
    };
    // The limits 20 and 999 are themselves accepted. NaN compares false with both, so a check that
    // only rejects values below or above them would let it through.
    for (const Case c : {Case{1100, 120}, Case{12, 120}, Case{20, 20}, Case{999, 999}, Case{NAN, 120}, Case{0, 120}}) {
        // Writes 77 first, so the 120 read afterwards has to come from this case and cannot be
        // left over from the one before.
        editor->applyEstimatedTempo(2, 77);
        editor->applyEstimatedTempo(2, c.estimate);
        settle();
        EXPECT_NEAR(bpmOf(2), c.written, 0.01) << c.estimate;
    }
    // A factory sample's tempo from its name goes through the same check ("-12 ..." gives -12).
    SVSampleImportTabViewController screen;
    // Index 36 is 18 * 2, the wave parameter of pad 2.
    screen.setTargetParameterIndex(36);
    for (const Case c : {Case{-12, 120}, Case{92, 92}, Case{1000, 120}}) {
        screen.setFactorySampleBpm(int(c.estimate));
        editor->onSelectedFactorySample(screen);
        settle();
        EXPECT_NEAR(bpmOf(2), c.written, 0.01) << "factory " << c.estimate;
    }
    EXPECT_FLOAT_EQ(TolvarViewModelAUv3Proxy::convertRegulatedValueFromBpm(120), 100.0f / 979.0f);
    EXPECT_FLOAT_EQ(TolvarViewModelAUv3Proxy::convertRegulatedValueFromBpm(20), 0.0f);
    EXPECT_FLOAT_EQ(TolvarViewModelAUv3Proxy::convertRegulatedValueFromBpm(999), 1.0f);
    // The conversion does not clamp: 0 BPM gives -20/979. The range check therefore has to come
    // before it.
    EXPECT_LT(TolvarViewModelAUv3Proxy::convertRegulatedValueFromBpm(0), 0.0f);
}

TEST_F(TolvarEditorFixture, UserSampleTempoGoesToTheChosenPad) {
    // A tracker that hears 1100 BPM: the pad gets 120. An empty file writes 120 as well,
    // not the previous estimate.
    editor->setBeatTracker(std::make_unique<SteadyTracker>(60.0f / 1100.0f));
    // One second of a constant value is enough, as the tracker does not look at the signal.
    chooseUserSample("fast.wav", std::vector<float>(44100, 0.1f));
    EXPECT_NEAR(bpmOf(0), 120, 0.01);
    editor->setBeatTracker(std::make_unique<SteadyTracker>(60.0f / 90.0f));
    chooseUserSample("ninety.wav", std::vector<float>(44100, 0.1f));
    EXPECT_NEAR(bpmOf(0), 90, 0.01);
    // The 90 BPM tracker is still installed, so a 120 here can only come from the handling of the
    // empty file.
    chooseUserSample("empty.wav", {});
    EXPECT_NEAR(bpmOf(0), 120, 0.01);
}

TEST_F(TolvarEditorFixture, TheTempoGoesToThePadTheSampleWasChosenFor) {
    editor->setBeatTracker(std::make_unique<SteadyTracker>(60.0f / 90.0f));
    const std::string folder = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/late.wav";
    ASSERT_TRUE(af::encodeAudioFile(path, "pcm_s16le", 44100, 1, std::vector<float>(44100, 0.1f)));
    slot(0).sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    auto screen = editor->importViewController();
    ASSERT_NE(screen, nullptr);
    fnd::Notification note;
    note.userInfo = fnd::Value::Dictionary{{SVFinderFileSelectedFilePath, fnd::Value(path)}};
    // The choice is made while pad 0 is current, and the estimate is left unfinished on purpose.
    screen->fileSelected(note);
    // Another pad becomes current before the estimate is written; the screen follows it.
    const float padTwo = bpmOf(2);
    editor->setCurrentPart(2);
    // The open screen now targets pad 2, whose wave parameter is 36; its title counts parts from
    // 1.
    EXPECT_EQ(screen->targetParameterIndex(), 36);
    EXPECT_EQ(screen->navigationItem().title(), "Part 3");
    // Finishing only now puts the pad change between the choice and the write. An estimate sent to
    // the current pad would land on pad 2 and fail both checks below.
    editor->finishTempoEstimates();
    settle();
    EXPECT_NEAR(bpmOf(0), 90, 0.01);
    EXPECT_EQ(bpmOf(2), padTwo);
}

TEST_F(TolvarEditorFixture, AGenerated96BpmLoopPlaysAtTheHostTempo) {
    const auto loop = beat_material::make(beat_material::Kind::kDrums, 96, 16, 44100);
    chooseUserSample("loop96.wav", loop);
    EXPECT_NEAR(bpmOf(0), 96, 1.0);
    EXPECT_NE(editor->viewModel()->getCurrentAudioSampleName(0), "N/A");
    // The loop has one channel, so its number of values is also its number of frames.
    EXPECT_EQ(editor->viewModel()->getWaveformLength(0), loop.size());
    // One shot, no loop: the pad sounds for 96/120 of the loop's length at the host's 120.
    editor->setMacroParameter(18 * 0 + 3, 1.0f);
    editor->setMacroParameter(18 * 0 + 9, 0.0f);
    settle();
    auto* generator = unit->getKernel()->getProcessor()->getGenerator();
    ASSERT_NE(generator, nullptr);
    // Sets the tempo directly on the generator, in place of a host.
    generator->setTempo(120.0f);
    // The pads the open import screen leaves uncovered play through it.
    ASSERT_NE(editor->currentPopoverViewController(), nullptr);
    midiOut.clear();
    // Pad 5 is one of the pads that the open import screen does not cover.
    const cg::Point p = centreOf(*editor->drumPadArray()[5]);
    auto t = window->touchDown(p);
    render();
    window->touchUp(t, p);
    render();
    // Exactly one note on and one note off; the popover must neither swallow nor double the touch.
    ASSERT_EQ(midiOut.size(), 2u) << "no note through the popover";
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 41, 100}));
    EXPECT_NE(editor->currentPopoverViewController(), nullptr);
    editor->dismissPopover(false);
    settle();
    // The handlers are called directly and the release follows at once. In one-shot mode the
    // sample still plays to its end, which the length measured below relies on.
    editor->padTouchedDown(*editor->drumPadArray()[0]);
    editor->padTouchedUp(*editor->drumPadArray()[0]);
    // The engine loads the pad's sample off the render thread; the note waits for it.
    int blocks = 0;
    // The status is negative while the pad is silent. The sleep gives the loading thread real
    // time, which rendering alone would not guarantee, and 400 rounds keep a pad that never starts
    // from hanging the test.
    while (generator->getStatus(0) < 0.0f && blocks < 400) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        render();
        ++blocks;
    }
    ASSERT_LT(blocks, 400) << "the pad does not start";
    blocks = 0;
    // Counts blocks until the status turns negative again, with a limit in case the pad never
    // stops.
    while (generator->getStatus(0) >= 0.0f && blocks < 2000) {
        render();
        ++blocks;
    }
    const double played = blocks * 512.0;
    // A 96 BPM loop at 120 lasts 0.8 of its length. The tolerance covers counting in whole blocks
    // of 512 and the small error left in the estimated tempo.
    EXPECT_NEAR(played / double(loop.size()), 96.0 / 120.0, 0.03);
}

// A sample or program change reads again only the display samples whose file changed.
TEST_F(TolvarEditorFixture, OnlyPadsWhoseSampleChangedAreReadAgain) {
    auto* model = editor->viewModel();
    ASSERT_NE(model, nullptr);
    std::array<std::shared_ptr<const velmar::sorvik::plugin::corvo::CorvoPCMSample>, 6> before;
    for (int p = 0; p < 6; ++p) {
        // Holding the old pointers keeps the samples alive, so a reloaded one cannot land on the
        // same address and pass as unchanged.
        before[size_t(p)] = model->pcmSample(p);
        ASSERT_NE(before[size_t(p)], nullptr) << p;
    }
    model->updatePCMSamples();
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(model->pcmSample(p), before[size_t(p)]) << "pad " << p << " read again unchanged";
    auto* controller = editor->getProcessor()->getController();
    const uint64_t third = controller->getControl(18 * 3)->getIdParameter();
    // The change needs two different ids to start with; equal ones would leave pad 2's file as it
    // is and give nothing to reload.
    ASSERT_NE(third, controller->getControl(18 * 2)->getIdParameter());
    // Only the parameter is set; the editor has to notice the change and refresh its display
    // samples by itself while settling.
    SorvikInstrumentEditorController::setIdMacroParameter(editor->getProcessor(), 18 * 2, third);
    settle();
    EXPECT_EQ(model->getAudioSamplePath(2), model->getAudioSamplePath(3));
    for (int p = 0; p < 6; ++p) {
        if (p == 2) {
            // Pad 2 gets an object of its own even though pad 3 already holds the same file.
            EXPECT_NE(model->pcmSample(p), before[size_t(p)]);
        } else {
            EXPECT_EQ(model->pcmSample(p), before[size_t(p)]) << "pad " << p;
        }
    }
    EXPECT_EQ(model->getWaveformLength(2), model->getWaveformLength(3));
}

TEST_F(TolvarEditorFixture, MixerTitlesBreakEvery14Characters) {
    EXPECT_EQ(Editor::mixerSampleTitle(std::string(30, 'a')),
              std::string(14, 'a') + "\n" + std::string(14, 'a') + "\n" + std::string(2, 'a'));
    EXPECT_EQ(Editor::mixerSampleTitle(""), "");
    // Exactly 14 characters get no trailing line break.
    EXPECT_EQ(Editor::mixerSampleTitle(std::string(14, 'b')), std::string(14, 'b'));
    // A text too wide for its button loses characters until it fits, and one more.
    const std::string wide(60, 'W');
    const std::string fitted = Editor::fittedText(wide, 50, 8);
    EXPECT_LT(fitted.size(), wide.size());
    cg::TextAttributes attributes;
    attributes.size = 8;
    attributes.weight = 700;
    // Without wrapping the measured width is that of one line, which is what has to fit the 50
    // points.
    attributes.wraps = false;
    // One more W still fits and two do not, which pins down the extra character lost: if five fit,
    // the result has four.
    EXPECT_LE(cg::Context::measureText(fitted + "W", attributes).width, 50);
    EXPECT_GT(cg::Context::measureText(fitted + "WW", attributes).width, 50);
    // A text that fits at once is returned whole, without losing the extra character.
    EXPECT_EQ(Editor::fittedText("ON", 50, 8), "ON");
}

TEST_F(TolvarEditorFixture, GridSpacingFollowsZoomAndOffset) {
    // The lines stand at multiples of 61.375 in the zoomed width. Scrolling by 70 passes the
    // first, and the second at 122.75 appears at 52.75.
    const auto lines = tolvar_drawing::gridLines(491, 70, 2);
    EXPECT_DOUBLE_EQ(lines.spacing, 61.375);
    EXPECT_DOUBLE_EQ(lines.first, 52.75);
    EXPECT_EQ(tolvar_drawing::gridLines(0, 70, 2).spacing, 0.0);
    EXPECT_EQ(tolvar_drawing::createGridImage({0, 140}, 0, 1), nullptr);
    EXPECT_EQ(tolvar_drawing::waveformImage(0, 0, {0, 0}, 0, nullptr, true, 0, 0), nullptr);
    // No length, width or zoom of 0 divides anything.
    const float values[4] = {0.5f, -0.5f, 1.0f, -1.0f};
    // A total width of 0 skips the bars but still yields an image, unlike the empty size above.
    EXPECT_NE(tolvar_drawing::waveformImage(0, 491, {491, 140}, 4, values, true, 0, 0), nullptr);
}

TEST_F(TolvarEditorFixture, TooltipTextsOfThePadAndGlobalParameters) {
    auto& provider = *editor->tooltipViewModel();
    struct Case {
        unsigned long index;
        float value;
        const char* text;
    };
    // Indices below 108 combine pad and parameter: 24 is parameter 6 of pad 1. Index 109 at 0.5 is
    // 63.5, shown as 64, and 114 lies past the last parameter and takes the plain number.
    const Case cases[] = {{1, 0.0f, "20"},     {1, 1.0f, "999"},     {12, 0.0f, "Off"},   {12, 1.0f, "On"},
                          {3, 0.0f, "Gate"},   {3, 1.0f, "Oneshot"}, {109, 0.5f, "64"},  {11, 0.25f, "2.50"},
                          {0, 0.25f, "2.50"},  {16, 0.25f, "2.50"},  {24, 0.5f, "50.00%"}, {114, 0.25f, "2.50"}};
    for (const Case& c : cases) {
        provider.setParameter(c.index, c.value);
        EXPECT_EQ(provider.getTooltip(c.index), c.text) << c.index;
        EXPECT_EQ(provider.getCaption(c.index), "") << c.index;
    }
    // The top of the range selects the last of the eight lo-fi types.
    provider.setParameter(111, 1.0f);
    EXPECT_EQ(provider.getTooltip(111), "Warm 2");
}

TEST_F(TolvarEditorFixture, EveryRegistryControlMovesItsParameter) {
    const auto& controls = editor->uiControls();
    for (size_t slot = 0; slot < controls.size(); ++slot) {
        auto* control = dynamic_cast<ui::Control*>(controls[slot].get());
        // Buttons and empty slots have no value to move and are skipped.
        if (!control || dynamic_cast<ui::Button*>(control))
            continue;
        const int id = int(control->tag());
        // The tag must be the parameter's index on both pages, so slot 127 carries tag 13.
        ASSERT_EQ(id, int(slot % 114)) << slot;
        const float before = editor->getMacroParameter(id);
        // Aims for the far end of the range, so that even a two-step switch has to change.
        const float target = before > 0.5f ? 0.0f : 1.0f;
        if (auto* knob = dynamic_cast<SVImageKnob*>(control)) {
            // The control is set first and its handler called by hand, in the order a touch would
            // cause.
            knob->setCurrentValue(target);
            editor->controlValueChanged(*knob);
        } else if (auto* sw = dynamic_cast<VIControl*>(control)) {
            sw->setValue(target);
            editor->controlValueChanged(*sw);
        }
        settle();
        EXPECT_NE(editor->getMacroParameter(id), before) << "slot " << slot;
    }
    // An id above the parameters changes no control (127 would name the Mixer level of pad 0).
    auto& mixerLevel = dynamic_cast<SVImageKnob&>(slot(114 + 13));
    // Moves the knob alone, without its handler. The loop above left the parameter near 0 or 1, so
    // a refresh from it would pull the knob visibly away from 0.7.
    mixerLevel.setCurrentValue(0.7f);
    for (const int id : {114, 127, 227, 500})
        editor->parameterUpdated(id);
    EXPECT_NEAR(mixerLevel.currentValue(), 0.7f, 0.01);
}

TEST_F(TolvarEditorFixture, ParameterChangesReachBothPagesControls) {
    // Level is parameter 13, so this is index 85 for pad 4, changed from the host's side and not
    // by a control.
    setFromHost(18 * 4 + 13, 0.25f);
    auto& mainLevel = dynamic_cast<SVImageKnob&>(slot(18 * 4 + 13));
    auto& mixerLevel = dynamic_cast<SVImageKnob&>(slot(114 + 18 * 4 + 13));
    // Compared with the stored value and not with 0.25, so rounding on the way in does not matter.
    EXPECT_NEAR(mainLevel.currentValue(), editor->getMacroParameter(18 * 4 + 13), 0.01);
    EXPECT_NEAR(mixerLevel.currentValue(), editor->getMacroParameter(18 * 4 + 13), 0.01);
    setFromHost(112, 1.0f);
    // The label says "Lo-fi + Effect" while entry 3 of the picker says "Lofi + Effect"; the tests
    // expect each spelling as it stands.
    EXPECT_EQ(editor->routingLabel()->text(), "Lo-fi + Effect");
    // There are four routings, 0 to 3; a number outside them gives a fixed text.
    EXPECT_EQ(Editor::getRoutingName(7), "invalid");
}

// The routing picker lists the processor's routing names; the lo-fi picker its types.
TEST_F(TolvarEditorFixture, PickersListTheRoutingsAndLofiTypes) {
    auto& routings = editor->fxRoutingLibrary();
    ASSERT_EQ(routings.numberOfSamples(), 4);
    EXPECT_EQ(routings.getSampleName(3), "Lofi + Effect");
    EXPECT_EQ(routings.getSampleCategory(3), 1);
    auto& types = editor->lofiTypeLibrary();
    ASSERT_EQ(types.numberOfSamples(), 8);
    EXPECT_EQ(types.getSampleName(7), "Warm 2");
    EXPECT_EQ(types.getSampleCategory(0), 1);
}

} // namespace
