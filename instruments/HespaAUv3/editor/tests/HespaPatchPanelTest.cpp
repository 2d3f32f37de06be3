/*
 * Drives the patch panel by touches, outside parameter changes and timer ticks, and checks the
 * parameters it writes and the connections it keeps. The fixture puts the panel on a bare view
 * with a fake host that stores parameters in a map. Jacks 10, 11 and 12 are sources, whose
 * destinations are kept in parameters 21, 27 and 33.
 */
#include "HespaPatchPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "foundation/RunLoop.h"

namespace {

// A parameter that was not written reads 0, which the panel takes as no cable, so tests begin with
// an empty patch.
class FakeEditor : public HespaPatchPanelHost {
public:
    bool hasPlugin() const override { return true; }
    float getMacroParameter(int index) const override
    {
        auto it = values.find(index);
        return it == values.end() ? 0.0f : it->second;
    }
    void setMacroParameter(int index, float value) override { values[index] = value; }
    void redisplayJackIndicator(const cg::Rect&) override { ++redisplays; }

    std::map<int, float> values;
    int redisplays = 0;
};

class PatchPanel : public testing::Test {
protected:
    void SetUp() override
    {
        // A virtual clock keeps cable swings independent of real time. The run loop is shared by
        // the whole process, so TearDown resets it for the next test.
        fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
        page = std::make_shared<ui::View>(cg::Rect{0, 0, 768, 300});
        panel = std::make_unique<HespaPatchPanel>(editor, page.get(), 7);
        panel->setupLayer();
        panel->retrievePatchParams();
        panel->updatePatching(false);
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    static cg::Point centre(int jack) { return HespaPatchPanel::calcJackRect(jack).center(); }

    // A drag of one finger from one point to another, through the panel's touch handlers.
    void drag(cg::Point from, cg::Point to, bool cancel = false)
    {
        // One touch object passes through the phases, updated before each handler call, so the
        // panel sees the same finger throughout.
        auto touch = std::make_shared<ui::Touch>(1, from, 0.0);
        panel->touchesBegan({touch});
        touch->update_(ui::TouchPhase::Moved, to, 0.1);
        panel->touchesMoved({touch});
        touch->update_(cancel ? ui::TouchPhase::Cancelled : ui::TouchPhase::Ended, to, 0.2);
        if (cancel)
            panel->touchesCancelled({touch});
        else
            panel->touchesEnded({touch});
    }

    // Members are destroyed in reverse order, so the panel goes before the page and the host it
    // was given.
    FakeEditor editor;
    std::shared_ptr<ui::View> page;
    std::unique_ptr<HespaPatchPanel> panel;
};

TEST_F(PatchPanel, JacksHitTestWithAMarginAndEncodeTheirDestinations)
{
    EXPECT_EQ(HespaPatchPanel::calcJackRect(10), (cg::Rect{35, 22, 34, 34}));
    EXPECT_TRUE(HespaPatchPanel::calcJackRect(13).isNull());
    EXPECT_EQ(HespaPatchPanel::HitTest({455, 160}), 0);
    // 17 is half a jack's width, so the edge with its margin lies 27 from the centre: 26 hits and
    // 29 misses.
    EXPECT_EQ(HespaPatchPanel::HitTest({455 + 17 + 9, 160}), 0); // inside the 10-point margin
    EXPECT_EQ(HespaPatchPanel::HitTest({455 + 17 + 12, 160}), -1);
    EXPECT_EQ(HespaPatchPanel::HitTest({300, 150}), -1);
    // Destination n is stored as (n + 1) / 10, which leaves 0 for no cable. Reading rounds to the
    // nearest step, so 0.25 counts as 0.3 and gives jack 2.
    EXPECT_FLOAT_EQ(HespaPatchPanel::getPatchValue(3), 0.4f);
    EXPECT_EQ(HespaPatchPanel::getIntPatchValue(0.4f), 3);
    EXPECT_EQ(HespaPatchPanel::getIntPatchValue(0.25f), 2);
    EXPECT_EQ(HespaPatchPanel::getIntPatchValue(0.0f), -1);
    EXPECT_TRUE(HespaPatchPanel::isPatchOutParams(27));
    EXPECT_FALSE(HespaPatchPanel::isPatchOutParams(22));
}

TEST_F(PatchPanel, DraggingCablesWritesThePatchParameters)
{
    drag(centre(10), centre(3));
    EXPECT_FLOAT_EQ(editor.values[21], 0.4f);
    // A connection is a pair of source and destination, whichever end the drag began at.
    EXPECT_EQ(panel->connections, (HespaPatchPanel::Connections{{10, 3}}));
    EXPECT_EQ(panel->backgroundLayer->cables().size(), 1u);
    // A tracking status of 0 means that no drag is under way.
    EXPECT_EQ(panel->trackingStatus, 0);

    // Picking the cable up at its destination and dropping it on another moves it.
    drag(centre(3), centre(5));
    EXPECT_FLOAT_EQ(editor.values[21], 0.6f);

    // Picking it up at the source and dropping it on empty panel removes it.
    drag(centre(10), {300, 150});
    // A removed cable writes 0 to its source's parameter.
    EXPECT_FLOAT_EQ(editor.values[21], 0.0f);
    EXPECT_TRUE(panel->connections.empty());
}

TEST_F(PatchPanel, OneDestinationPerSourceAndNoSharedDrop)
{
    drag(centre(11), centre(4));
    drag(centre(10), centre(3));
    // MG 1's cable dropped on MG 2's destination connects nothing and is removed.
    drag(centre(10), centre(4));
    // MG 1 loses its cable, while MG 2 keeps jack 4 and its value of 0.5.
    EXPECT_FLOAT_EQ(editor.values[21], 0.0f);
    EXPECT_FLOAT_EQ(editor.values[27], 0.5f);
    // From an empty destination to MG 2: MG 2 now feeds only the new one.
    drag(centre(7), centre(11));
    // A drag may also run from destination to source. Jack 7 is stored as 0.8 and replaces jack 4,
    // since a source holds one destination.
    EXPECT_FLOAT_EQ(editor.values[27], 0.8f);
    EXPECT_EQ(panel->connections, (HespaPatchPanel::Connections{{11, 7}}));
}

TEST_F(PatchPanel, TheSoundFollowsTheDragAndACancelRestoresIt)
{
    // Jack 1 is stored as 0.2, the value the cancel has to bring back.
    drag(centre(12), centre(1));
    auto touch = std::make_shared<ui::Touch>(1, centre(1), 0.0);
    panel->touchesBegan({touch});
    touch->update_(ui::TouchPhase::Moved, centre(9), 0.1);
    panel->touchesMoved({touch});
    EXPECT_FLOAT_EQ(editor.values[33], 1.0f); // jack 9 while hovering
    // A second finger neither moves nor ends the drag.
    auto other = std::make_shared<ui::Touch>(2, centre(2), 0.1);
    panel->touchesEnded({other});
    EXPECT_NE(panel->trackingStatus, 0);
    // Unlike an ended touch, a cancel stops the drag even when it names another finger, and the
    // hovering value 1.0 gives way to the earlier 0.2.
    panel->touchesCancelled({other});
    EXPECT_EQ(panel->trackingStatus, 0);
    EXPECT_FLOAT_EQ(editor.values[33], 0.2f);
}

TEST_F(PatchPanel, OutsideChangesRebuildTheCablesExceptDuringADrag)
{
    editor.values[27] = 0.25f;
    panel->patchParamChanged();
    EXPECT_EQ(panel->connections, (HespaPatchPanel::Connections{{11, 2}}));
    auto touch = std::make_shared<ui::Touch>(1, centre(0), 0.0);
    panel->touchesBegan({touch});
    // Written by the host in mid-drag, 0.1 stands for jack 0. The connections stay as they were
    // until the drag is cancelled, and then they are rebuilt from the parameters with this cable
    // included.
    editor.values[21] = 0.1f;
    panel->patchParamChanged();
    EXPECT_EQ(panel->connections, (HespaPatchPanel::Connections{{11, 2}}));
    panel->cancelTrackingPatch();
    EXPECT_EQ(panel->connections, (HespaPatchPanel::Connections{{10, 0}, {11, 2}}));
}

TEST_F(PatchPanel, TimerTicksRedrawOneLayerAtATime)
{
    // With both layers dirty, the first tick takes the background and leaves the tracking layer to
    // the second, so one tick does not pay for two redraws.
    panel->dirtyBackgroundLayer = true;
    panel->dirtyCurrentTrackingLayer = true;
    panel->updatePatchCableAnimation();
    EXPECT_FALSE(panel->dirtyBackgroundLayer);
    EXPECT_TRUE(panel->dirtyCurrentTrackingLayer);
    EXPECT_TRUE(panel->backgroundLayer->baseLayer()->needsDisplay());
    panel->updatePatchCableAnimation();
    EXPECT_FALSE(panel->dirtyCurrentTrackingLayer);
    EXPECT_TRUE(panel->currentTrackingLayer->baseLayer()->needsDisplay());
    EXPECT_EQ(panel->timerCounter, 0);
}

} // namespace
