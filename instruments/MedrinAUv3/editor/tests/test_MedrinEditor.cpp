// The Medrin editor headless on the built extension (its factory loops and programs),
// with the run loop's virtual clock: structure and layout, parameter bindings, the loop
// display, slice-parameter writes, pads, keyboard and the engine's notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ExtensionEditorFixture.h"
#include "MedrinAUv3ViewController.h"
#include "MedrinExtension.h"
#include "RexPlugin.h"
#include "SorvikRexNotificationCenter.h"
#include "foundation/HostClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "plugin/MacroParameterControl.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"

namespace {

using Editor = MedrinAUv3ViewController;

// Gives the tests an editor on the Medrin extension, with helpers to wait for loads, read packed
// slice values, post engine notifications and collect the notes sent.
class MedrinEditor : public ExtensionEditorFixture<Editor> {
protected:
    MedrinEditor() : ExtensionEditorFixture(medrin_extension::makeExtensionDescriptor, MEDRIN_BUNDLE_DIR) {}

    velmar::sorvik::plugin::rex::RexPlugin& engine() { return *editor->getRexPlugin(); }
    // Waits for the engine and the editor's queued work in turn, so a load started while settling
    // is waited for in the next round. The waveforms are finished last, once the loops are in.
    void waitForLoads() {
        for (int i = 0; i < 4; ++i) {
            engine().engine().waitUntilIdle();
            settle();
        }
        editor->finishWaveformRendering();
    }
    // The raw packed value of a parameter. For a slice parameter it holds one byte per loop, with
    // loop 0 in the lowest byte.
    uint64_t idValue(int index) {
        return editor->getProcessor()->getController()->getControl(static_cast<unsigned long>(index))->getIdParameter();
    }
    // Posts as the engine would. With own false the uuid belongs to no editor here, which is how
    // the tests check that foreign notifications are dropped. Running the loop until idle lets
    // queued handlers finish before the caller checks anything.
    void post(const char* name, fnd::Value::Dictionary info, bool own = true) {
        info["uuid"] = fnd::Value(own ? engine().instanceId() : std::string("another"));
        fnd::NotificationCenter::defaultCenter().post(name, nullptr, fnd::Value(std::move(info)));
        fnd::RunLoop::main().runUntilIdle();
    }
    // Renders first so that pending notes reach midiOut, then keeps note-on and note-off messages
    // of every channel: 0x93 & 0xF0 is 0x90. Clearing midiOut means the next call returns only
    // newer notes.
    std::vector<std::vector<uint8_t>> sentNotes() {
        render();
        std::vector<std::vector<uint8_t>> notes;
        for (const auto& m : midiOut)
            if (!m.empty() && ((m[0] & 0xF0) == 0x90 || (m[0] & 0xF0) == 0x80))
                notes.push_back(m);
        midiOut.clear();
        return notes;
    }
};

TEST_F(MedrinEditor, AFreshEditorShowsTheLoopPageInPreviewMode) {
    EXPECT_EQ(editor->currentPage(), 0);
    EXPECT_EQ(editor->backgroundImageName(), "Medrin_Layer_RexAUv3");
    EXPECT_NE(editor->baseView()->image(), nullptr) << "the placeholder layer is drawn";
    // Mode 7 is the preview mode; it has its own label but edits no slice parameter.
    EXPECT_EQ(editor->currentParamMode(), 7);
    const auto& prvw = editor->layout()->rexParamLabels[7];
    EXPECT_EQ(prvw->text(), "Prvw");
    EXPECT_EQ(prvw->backgroundColor(), Editor::kOrange);
    EXPECT_TRUE(editor->padsLoopMode());
    EXPECT_EQ(editor->layout()->keysPageButton->value(), 1.0f);
    EXPECT_EQ(editor->layout()->padPageButton->value(), 0.0f);
    EXPECT_TRUE(editor->hasRexObservers());
    EXPECT_FALSE(editor->layout()->waveformTriggerButton->isHidden());
}

TEST_F(MedrinEditor, ControlsSitAtTheirParametersAndMoveTheEngine) {
    const auto& table = editor->layout()->uiControls;
    ASSERT_EQ(table.size(), 713u);
    // The ids that have a control: 8 to 26, 28 to 51 and 53 to 58. The loop after this also checks
    // that every other entry is null, slice parameters included.
    std::set<int> expected;
    for (int id = 8; id <= 26; ++id)
        expected.insert(id);
    for (int id = 28; id <= 51; ++id)
        expected.insert(id);
    for (int id = 53; id <= 58; ++id)
        expected.insert(id);
    for (int id = 0; id < 713; ++id)
        EXPECT_EQ(table[size_t(id)] != nullptr, expected.count(id) == 1) << id;
    // Each control, moved as a player would, changes its parameter in the engine.
    for (int id : expected) {
        auto* control = dynamic_cast<ui::Control*>(table[size_t(id)].get());
        ASSERT_NE(control, nullptr) << id;
        const float before = engine().getParameter(id);
        // Aiming for the opposite end guarantees a real change whatever the factory program has
        // stored.
        const float target = before < 0.5f ? 1.0f : 0.0f;
        // A segmented control is driven through its buttons, the first for 0 and the third for 1,
        // rather than by a value.
        if (auto* segmented = dynamic_cast<VISegmentedControl*>(control)) {
            segmented->buttons()[target == 0 ? 0 : 2]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        } else if (dynamic_cast<ToggleButton*>(control) && (id == 37 || id == 44 || id == 47)) {
            // These three step to their next choice when tapped, so they have no target value.
            control->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        } else {
            if (auto* knob = dynamic_cast<SVKnobBase*>(control))
                knob->setCurrentValue(target);
            else if (auto* vi = dynamic_cast<VIControl*>(control))
                vi->setValue(vi->minimum() + target * (vi->maximum() - vi->minimum()));
            control->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
        }
        settle();
        // Only a change is required, not the target itself, since a tapped selector moves by just
        // one step.
        EXPECT_NE(engine().getParameter(id), before) << id;
    }
}

TEST_F(MedrinEditor, FramesOfPadsLabelsAndTheTrigNextLoopButtons) {
    // The pads have to be laid out before their frames are read.
    editor->layoutPads();
    EXPECT_EQ(editor->padButtons()[5]->frame(), cg::Rect(206.75, 146, 141, 90));
    EXPECT_EQ(editor->padLabels()[5]->frame(), cg::Rect(209.75, 128, 136, 10));
    // The select button covers the pad's label exactly; both end at 138, 8 points above the pad.
    EXPECT_EQ(editor->padSelectButtons()[5]->frame(), cg::Rect(209.75, 128, 136, 10));
    EXPECT_EQ(editor->layout()->rexFileLabels[3]->frame(), cg::Rect(113, 261.5, 68, 11));
    EXPECT_EQ(editor->layout()->currentLoopSelectors[6]->frame(), cg::Rect(317.5, 142, 67, 26));
    // Right to left: a sixteenth, a beat, a bar.
    const auto& buttons = editor->trigNextLoopButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_GT(buttons[0]->frame().minX(), buttons[2]->frame().minX());
    // Going from 2 down to 0 makes each press a new choice. Three choices spread over 0 to 1 are
    // 0.5 apart, so button 2 stores 1.0.
    for (int i : {2, 1, 0}) {
        buttons[size_t(i)]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        settle();
        EXPECT_FLOAT_EQ(editor->getMacroParameter(Editor::kTrigNextLoop), 0.5f * float(i)) << i;
    }
}

TEST_F(MedrinEditor, LoopInformationLineAndSliceStrips) {
    Editor::LoopInfo info;
    // The tempo is given in thousandths of a BPM, the length in quarter notes and the time
    // signature as two digits. Eight quarters in 4/4 are 2 bars, and 6 are 1.5.
    info.bpm = 120000;
    info.length = 8;
    info.timeSignature = 44;
    EXPECT_EQ(Editor::loopInfoLine(info), "120.0 BPM  2.0 Bars  4/4");
    info.length = 6;
    EXPECT_EQ(Editor::loopInfoLine(info), "120.0 BPM  1.5 Bars  4/4");
    // A bar of 6/8 lasts three quarter notes, so a length of 3 is exactly one bar, and the word
    // turns singular.
    info.length = 3;
    info.timeSignature = 68;
    EXPECT_EQ(Editor::loopInfoLine(info), "120.0 BPM  1.0 Bar  6/8");
    EXPECT_EQ(Editor::loopInfoLine({}), "0.0 BPM  0.0 Bar  0/0");
    const std::vector<Editor::SliceNote> notes = {{36, 100, 0, 480}, {37, 100, 480, 480}, {38, 100, 960, 480}};
    // The three slices are equally long, 480 of 1440 each, so slice 1 takes the middle third of
    // the waveform.
    const cg::Rect strip = Editor::calcSliderRect(1, notes);
    EXPECT_NEAR(strip.minX(), 170.33, 0.01);
    EXPECT_NEAR(strip.width(), 171.33, 0.01);
    EXPECT_EQ(strip.height(), 115.0);
    // Index 3 is one past the last slice and gives an empty rectangle.
    EXPECT_TRUE(Editor::calcSliderRect(3, notes).isEmpty());
    EXPECT_TRUE(Editor::calcSliderRect(0, {{36, 100, 0, 0}}).isEmpty()) << "total 0 never divides";
}

TEST_F(MedrinEditor, LoadedLoopShowsOneSliderPerSlice) {
    waitForLoads();
    ASSERT_TRUE(editor->isLoopLoadedAtIndex(0)) << "the factory program loads a loop into slot 0";
    const int k = editor->getNumSlices(0);
    ASSERT_GT(k, 1);
    // A slider exists for every possible slice; those past the loop's own count are hidden instead
    // of removed.
    for (int i = 0; i < Editor::kMaxSlices; ++i)
        EXPECT_EQ(editor->partSliders()[size_t(i)]->isHidden(), i >= k) << i;
    EXPECT_FALSE(editor->layout()->rexLoopName->text().empty());
    EXPECT_NE(editor->layout()->rexLoopInfo->text().find("BPM"), std::string::npos);
    EXPECT_EQ(editor->partSliders()[0]->tag(), -1) << "preview mode";
    EXPECT_TRUE(editor->partSliders()[0]->triggerMode());
}

TEST_F(MedrinEditor, SliceParameterWritesChangeOneLoopsByteOnly) {
    waitForLoads();
    // Slice parameters lie in groups of seven from 68 on: slice 2, field 1 is 68 + 14 + 1 = 83.
    const int pan = 68 + 7 * 2 + 1;
    // Writing 0 first makes sure that the later 64 is a change, even if the loop already had its
    // pan centred.
    editor->setSliceParamValue(0.0f, pan, 3);
    settle();
    ASSERT_EQ((idValue(pan) >> 24) & 0xFF, 0u);
    const uint64_t before = idValue(pan);
    editor->setSliceParamValue(0.5f, pan, 3);
    settle();
    const uint64_t after = idValue(pan);
    EXPECT_EQ((after >> 24) & 0xFF, 64u);
    // Masking out bits 24 to 31 leaves the bytes of the other loops, which must be the same before
    // and after.
    EXPECT_EQ(after & ~(uint64_t(0xFF) << 24), before & ~(uint64_t(0xFF) << 24));
    // Resetting Pan for loop 2 writes 64 into byte 2 of every slice of the edited loop.
    editor->sliceParamButtons()[1]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_EQ(editor->currentParamMode(), 1);
    // Zeroing byte 2 in every slice lets the reset show itself; a byte that was already 64 would
    // prove nothing.
    for (int i = 0; i < editor->getNumSlices(0); ++i)
        editor->setSliceParamValue(0.0f, 68 + 7 * i + 1, 2);
    settle();
    // Keeps the other loops' bytes of each slice, to compare after the reset.
    std::vector<uint64_t> others;
    for (int i = 0; i < editor->getNumSlices(0); ++i)
        others.push_back(idValue(68 + 7 * i + 1) & ~(uint64_t(0xFF) << 16));
    editor->resetCurrentParams(2);
    settle();
    for (int i = 0; i < editor->getNumSlices(0); ++i) {
        EXPECT_EQ((idValue(68 + 7 * i + 1) >> 16) & 0xFF, 64u) << i;
        EXPECT_EQ(idValue(68 + 7 * i + 1) & ~(uint64_t(0xFF) << 16), others[size_t(i)]) << i;
    }
    // In preview mode the reset writes nothing.
    editor->sliceParamButtons()[7]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // Read after the switch to preview mode, so that only the reset could change it.
    const uint64_t kept = idValue(68 + 1);
    editor->resetCurrentParamsButtonPushed();
    settle();
    EXPECT_EQ(idValue(68 + 1), kept);
}

TEST_F(MedrinEditor, SwipeOverTheSlidersDrawsValuesAndPinsAtTheEdges) {
    waitForLoads();
    // Button 2 selects field 2 of each slice, the one that level addresses below.
    editor->sliceParamButtons()[2]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_GE(editor->getNumSlices(0), 2);
    const auto& slider = editor->partSliders()[1];
    const cg::Rect f = slider->frame();
    auto& mediator = editor->partSliderMediator();
    // A slow move inside slider 1 sets the value under the finger; leaving upwards pins it at 1.
    editor->swipeDidEnter(mediator, 1, {f.midX(), f.midY()});
    // The current time is captured once and moved a second ahead, so the clock stands still from
    // here on. The move then comes at least a second after the entry and counts as slow, not as a
    // flick.
    fnd::setHostTimeSource([t = fnd::hostTime()] { return t + fnd::secondsToHostTime(1); });
    // The top is the maximum, so a point three quarters of the way down is worth about 0.25. The
    // tolerance allows for the thumb's height and rounding to whole steps.
    editor->swipeDidMoved(mediator, 1, {f.midX(), f.minY() + f.height() * 0.75});
    settle();
    const int level = 68 + 7 + 2;
    EXPECT_NEAR(editor->getSliceParamValue(level), 0.25, 0.02);
    // The finger leaves 5 points above the slider, and the value goes to the top although no move
    // was reported there.
    editor->swipeDidExit(mediator, 1, {f.midX(), f.minY() - 5});
    settle();
    EXPECT_FLOAT_EQ(editor->getSliceParamValue(level), 1.0f);
    // Leaving to the side keeps the value.
    editor->swipeDidEnter(mediator, 1, {f.midX(), f.midY()});
    editor->swipeDidExit(mediator, 1, {f.maxX() + 5, f.midY()});
    settle();
    // The finger entered at mid-height, so a value still at 1 shows that neither the entry nor the
    // sideways exit wrote one.
    EXPECT_FLOAT_EQ(editor->getSliceParamValue(level), 1.0f);
    // An empty function gives the real time source back; otherwise later tests would run on the
    // frozen clock.
    fnd::setHostTimeSource({});
}

TEST_F(MedrinEditor, FilterModeButtonCyclesItsFiveSteps) {
    auto& button = *dynamic_cast<ui::Control*>(editor->layout()->uiControls[37].get());
    editor->setMacroParameter(37, 0.0f);
    settle();
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        button.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        settle();
        seen.push_back(editor->getMacroParameter(37));
    }
    // Five modes lie 1/4 apart, and the fifth tap wraps from 1.0 back to 0.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.0f}));
    editor->setMacroParameter(37, 1.0f);
    settle();
    EXPECT_EQ(editor->layout()->filterLed->frame(), cg::Rect(453.5, 129, 11, 11));
}

TEST_F(MedrinEditor, PadsPlayLoopsOrSlicesAndTheKeyboardDropsLowNotes) {
    waitForLoads();
    // Drops whatever was sent during loading, so that the first note found belongs to the pad.
    midiOut.clear();
    editor->padButtons()[2]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    editor->padButtons()[2]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    auto notes = sentNotes();
    ASSERT_GE(notes.size(), 2u);
    // Loop notes start at 28, so pad 2 plays 30; further down, key 29 starts loop 1 in the same
    // way.
    EXPECT_EQ(notes[0], (std::vector<uint8_t>{0x90, 30, 100}));
    // Slice mode: pad 0 plays its assigned slice + 36, labelled from 1.
    editor->layout()->sliceButton->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_FALSE(editor->padsLoopMode());
    const int steps = int(editor->getMacroParameterResolution(60));
    // Dividing by the parameter's resolution picks slice 59 whatever that resolution is. Its note
    // is 36 + 59 = 95, and its label counts from 1.
    editor->setMacroParameter(60, 59.0f / float(steps));
    settle();
    EXPECT_EQ(editor->calcNoteNumber(0), 95);
    // The assignment is kept even when the loaded loop has no slice 59; the label then says so,
    // while the pad still sends its note.
    if (editor->getNumSlices(0) > 59)
        EXPECT_EQ(editor->padLabels()[0]->text(), "Slice 60");
    else
        EXPECT_EQ(editor->padLabels()[0]->text(), "No Assign");
    midiOut.clear();
    editor->padButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    notes = sentNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0][1], 95);
    editor->padButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // Takes out the pad's note-off, which would otherwise be counted against the keyboard check
    // that follows.
    sentNotes();
    // The keyboard never sends the transpose keys.
    for (int note = 0; note < 26; ++note)
        editor->scaledKeyboardNoteOn(*editor->leadKeyboard(), note, 100, 0);
    EXPECT_TRUE(sentNotes().empty());
    editor->scaledKeyboardNoteOn(*editor->leadKeyboard(), 29, 100, 0);
    notes = sentNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0][1], 29);
    EXPECT_EQ(editor->currentPlaybackLoop(), 1);
}

// The pad the editor keeps lit under Loop Latch is the loop the sequencer is running, none
// while it runs none.
TEST_F(MedrinEditor, TheLatchedLoopIsTheOneTheSequencerRuns) {
    waitForLoads();
    editor->setMacroParameter(Editor::kLoopLatch, 1.0f);
    editor->setMacroParameter(57, 0.0f); // "Trig Next Loop": the next sixteenth
    settle();
    EXPECT_EQ(editor->activeLatchLoop(), -1);
    // Looks for the highest slot that holds a loop, since a loop other than 0 cannot be mistaken
    // for the default. The search ends at slot 0 even if that is empty, which the assertion after
    // it catches.
    int loop = Editor::kLoopSlots - 1;
    while (loop > 0 && editor->getNumSlices(loop) == 0)
        --loop;
    ASSERT_GT(editor->getNumSlices(loop), 0);
    editor->padButtons()[size_t(loop)]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    editor->padButtons()[size_t(loop)]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // The pad only asks for the loop. Rendering has to carry the sequencer to the next sixteenth
    // before the loop counts as running.
    render(20);
    EXPECT_EQ(editor->activeLatchLoop(), loop);
    editor->setMacroParameter(Editor::kLoopLatch, 0.0f);
    render(20);
    EXPECT_EQ(editor->activeLatchLoop(), -1);
}

TEST_F(MedrinEditor, OctaveButtonsStopAtTwoAndTen) {
    // The range from 2 to 10 has eight steps, so twelve presses reach the end from any start and
    // also press on against it.
    for (int i = 0; i < 12; ++i)
        editor->octaveUpButton()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    EXPECT_EQ(editor->getScale()->octavePosition, 10);
    // The lower end is 2 * 12 = 24, but the upper one is 115, not 10 * 12 = 120.
    EXPECT_EQ(editor->layout()->keyzoneView->bottomKey(), 115);
    for (int i = 0; i < 12; ++i)
        editor->octaveDownButton()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    EXPECT_EQ(editor->getScale()->octavePosition, 2);
    EXPECT_EQ(editor->layout()->keyzoneView->bottomKey(), 24);
}

TEST_F(MedrinEditor, NotificationsOfAnotherInstanceAreIgnored) {
    waitForLoads();
    const int slices = editor->getNumSlices(0);
    ASSERT_GT(slices, 3);
    // Slice notes start at 36, so note 39 is slice 3 of loop 0.
    fnd::Value::Dictionary on{{Tessaro::TriggeredSliceOnNoteNumber, fnd::Value(39)},
                              {Tessaro::TriggeredSliceOnLoopNumber, fnd::Value(0)}};
    post(Tessaro::RexEngineTriggeredSliceOn, on, false);
    EXPECT_TRUE(editor->activeSliceMap().empty());
    // Twice on and once off keeps slice 3 lit; the second off clears it.
    post(Tessaro::RexEngineTriggeredSliceOn, on);
    post(Tessaro::RexEngineTriggeredSliceOn, on);
    fnd::Value::Dictionary off{{Tessaro::TriggeredSliceOffNoteNumber, fnd::Value(39)}};
    post(Tessaro::RexEngineTriggeredSliceOff, off);
    ASSERT_EQ(editor->activeSliceMap().count(3), 1u);
    // One mask rectangle in the active waveform stands for the one lit slice, although it was
    // triggered twice.
    EXPECT_EQ(editor->layout()->waveformViewActive->waveformView()->maskRects()->size(), 1u);
    post(Tessaro::RexEngineTriggeredSliceOff, off);
    EXPECT_TRUE(editor->activeSliceMap().empty());
    // A loop trigger of another instance does not move the playing loop; its own does.
    post(Tessaro::RexReceivedLoopTrigger, {{Tessaro::LoopTriggerLoopNumber, fnd::Value(4)}}, false);
    EXPECT_EQ(editor->currentPlaybackLoop(), 0);
    post(Tessaro::RexReceivedLoopTrigger, {{Tessaro::LoopTriggerLoopNumber, fnd::Value(4)}});
    EXPECT_EQ(editor->currentPlaybackLoop(), 4);
    // The keypress transpose sets Gbl Trans Semi through the main queue.
    post(Tessaro::RexEngineTransposeFromKeypress, {{Tessaro::TransposeValue, fnd::Value(24)}});
    settle();
    // 24 semitones is the top of the parameter's range, stored as 1.0.
    EXPECT_FLOAT_EQ(editor->getMacroParameter(Editor::kGlobalTransSemi), 1.0f);
}

TEST_F(MedrinEditor, ChoosingAFileResetsOnlyThisInstancesLoadingSlot) {
    waitForLoads();
    editor->sliceParamButtons()[1]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    const int pan = 68 + 1;
    // Loop 0's pan byte is moved away from 64, so that a reset to 64 can be told from no reset.
    editor->setSliceParamValue(0.0f, pan, 0);
    settle();
    ASSERT_EQ(idValue(pan) & 0xFF, 0u);
    // Another instance's choice leaves this one's slot alone; a choice without an instance too.
    post(Tessaro::SVRexFileImportRexFileSelected, {{"SVRexFileImportRexFileParamID", fnd::Value(0)}}, false);
    settle();
    EXPECT_EQ(idValue(pan) & 0xFF, 0u);
    post(Tessaro::SVRexFileImportRexFileSelected, {{"SVRexFileImportRexFileParamID", fnd::Value(0)}});
    settle();
    // The instance's own choice for slot 0 resets the byte to 64, the same value a pan reset
    // writes.
    EXPECT_EQ(idValue(pan) & 0xFF, 64u);
    EXPECT_EQ(editor->currentParamMode(), 1) << "the mode comes back";
}

TEST_F(MedrinEditor, TruncationAlertComesOncePerLoadAfterThePopover) {
    waitForLoads();
    // Opens the loop browser for slot 1, which gives the alert something to replace.
    editor->rexFileButtons()[1]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_NE(editor->importViewController(), nullptr);
    EXPECT_EQ(editor->loadingLoopSlot(), 1);
    post(Tessaro::RexTooManySlices, {});
    settle();
    EXPECT_EQ(editor->alertsShown(), 1);
    EXPECT_NE(dynamic_cast<ui::AlertController*>(editor->presentedViewController().get()), nullptr)
        << "the loop browser made way for the alert";
    // The count stays at 1 because this notification carries another instance's uuid.
    post(Tessaro::RexTooManySlices, {}, false);
    settle();
    EXPECT_EQ(editor->alertsShown(), 1);
}

TEST_F(MedrinEditor, PageSwitchingShowsTheSharedGroups) {
    auto& tabs = editor->layout()->tabButtons;
    tabs[1]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(editor->currentPage(), 1);
    EXPECT_EQ(editor->backgroundImageName(), "Medrin_Layer_Synth");
    // The loop select buttons are shared by the edit pages: visible on page 1 and hidden on page
    // 2.
    EXPECT_FALSE(editor->layout()->rexSelectButtons[0]->isHidden());
    tabs[2]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(editor->currentPage(), 2);
    EXPECT_TRUE(editor->layout()->rexSelectButtons[0]->isHidden());
    EXPECT_FALSE(editor->leadKeyboard()->isHidden());
    editor->layout()->padPageButton->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(editor->currentPage(), 3);
    EXPECT_TRUE(editor->leadKeyboard()->isHidden());
    // Tab 2 stands for both performance pages, so it stays lit on page 3, which has no tab of its
    // own.
    EXPECT_EQ(tabs[2]->value(), 1.0f);
    EXPECT_EQ(tabs[0]->value(), 0.0f);
    // The performance tab from page 3 stays on page 3.
    tabs[2]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(editor->currentPage(), 3);
    EXPECT_EQ(editor->retrieveDrumPadViews().size(), 1u);
}

} // namespace
