/*
 * Shows values through a TooltipView and checks where the bubble lands, how long it stays, and
 * when a bubble is reused. Time comes from a virtual clock installed in the main run loop, so
 * runFor() moves it forward and fires timers without real waiting. For each shown value the
 * manager supplies a TooltipSubView laid over the control, and that view's background is the
 * visible bubble placed above or below it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "ui/SVRotaryKnob.h"
#include "ui/TooltipView.h"
#include "ui/Window.h"

namespace {

// The views are new for each test, but the run loop is one shared object. It is reset on both
// sides of a test so that no timer or clock carries over into the next.
class TooltipViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
        window->addSubview(editor);
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    std::shared_ptr<ui::View> control(const cg::Rect& frame) {
        auto view = std::make_shared<ui::View>(frame);
        editor->addSubview(view);
        return view;
    }

    // Shows `value` for `view` as an editor does.
    void show(const std::shared_ptr<ui::View>& view, const std::string& value,
              const std::string& caption = "Cutoff") {
        // The frame goes first because the call below is the one that shows the bubble, and it
        // does so at the frame set here.
        tooltip.setFrame(tooltip.convertFrame(*view));
        tooltip.setValueDisplay(value, caption, view);
    }

    // The visible bubble of `bubble` in the editor's coordinates.
    cg::Rect bubbleInEditor(const TooltipSubView& bubble) const {
        // The background's frame is relative to its TooltipSubView, which itself moves with the
        // control. Without the conversion, positions could not be compared with the editor's
        // edges.
        return bubble.convertRectToView(bubble.backgroundView()->frame(), editor.get());
    }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>(100.0);
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 800, 600));
    std::shared_ptr<ui::View> editor = std::make_shared<ui::View>(cg::Rect(0, 0, 800, 600));
    // Declared after the editor because members are initialised in order of declaration and this
    // one takes the editor.
    TooltipView tooltip{editor};
};

TEST_F(TooltipViewTest, BubbleSitsAboveTheControlAndKeepsInsideTheEditor) {
    // In the open: centred 16 points above the control.
    const cg::Rect open(300, 300, 60, 60);
    show(control(open), "12345");
    const cg::Rect free = bubbleInEditor(*tooltip.currentView());
    EXPECT_EQ(tooltip.currentView()->frame(), open);
    // The bubble lies on whole points, so its centre can be slightly off the control's centre.
    // That is the reason for the tolerance of 1 below.
    EXPECT_EQ(free, free.integral());
    EXPECT_EQ(free.maxY(), open.minY() - 16);
    EXPECT_NEAR(free.midX(), open.midX(), 1.0);
    // The height depends on the text, so the cases below show the same "12345" for this figure to
    // hold.
    const double height = free.height();

    struct Case {
        const char* name;
        double overlap; // how far the bubble would stick out above the editor
        double top;     // expected top, relative to the control's bottom when `below`
        bool below;
    };
    // The gap above a control is 16 points. At an overlap of 16, moving down uses up the whole gap
    // and the bubble just touches the control; at 17 it would cover it by a point, so it goes
    // below instead.
    const Case vertical[] = {
        {"sticking out by 10: moved down to the edge", 10, 0, false},
        {"sticking out by 16: moved down to the edge", 16, 0, false},
        {"sticking out by 17: below the control", 17, 8, true},
        {"sticking out by 60: below the control", 60, 8, true},
    };
    for (const auto& c : vertical) {
        SCOPED_TRACE(c.name);
        // Hiding frees the bubble for the next control; a visible one would stay with its own
        // control and a second would appear.
        tooltip.hide();
        // Puts the bubble's natural top at minus the overlap. For an overlap of 10 the control
        // starts at height + 6, the bubble would end at height - 10 and so begin at -10.
        const cg::Rect frame(300, 16 + height - c.overlap, 60, 60);
        show(control(frame), "12345");
        const cg::Rect r = bubbleInEditor(*tooltip.currentView());
        EXPECT_EQ(r.minY(), c.below ? frame.maxY() + c.top : c.top);
        EXPECT_EQ(r.height(), height);
    }

    struct Side {
        const char* name;
        cg::Rect control;
        double left, right; // expected edge, NaN when not pinned
    };
    // NaN equals nothing, not even itself, so the checks below must use isnan() to see that an
    // edge is not pinned.
    const double any = std::numeric_limits<double>::quiet_NaN();
    const Side sides[] = {
        {"right edge: shifted left to touch it", {770, 300, 30, 60}, any, 800},
        {"left edge: shifted right to touch it", {0, 300, 30, 60}, 0, any},
    };
    for (const auto& c : sides) {
        SCOPED_TRACE(c.name);
        tooltip.hide();
        show(control(c.control), "12345");
        const cg::Rect r = bubbleInEditor(*tooltip.currentView());
        // Shifting sideways leaves the vertical gap of 16 as it was.
        EXPECT_EQ(r.maxY(), c.control.minY() - 16);
        if (!std::isnan(c.left)) {
            EXPECT_EQ(r.minX(), c.left);
        }
        if (!std::isnan(c.right)) {
            EXPECT_EQ(r.maxX(), c.right);
        }
    }
}

TEST_F(TooltipViewTest, LabelsStackCaptionOverValueInsideTheInsets) {
    tooltip.setTextEdgeInsets({2, 3, 4, 5});
    tooltip.setTextHeightMargin(6);
    show(control({300, 300, 60, 60}), "-12.5 dB", "Level");
    const auto& bubble = *tooltip.currentView();
    const cg::Rect caption = bubble.descLabel()->frame();
    const cg::Rect value = bubble.valueLabel()->frame();
    const cg::Rect box = bubble.backgroundView()->frame();
    // The fixed padding is 8 points at the side and 4 at the top, with the insets added: 8 + 3 =
    // 11 and 4 + 2 = 6. The box sums further down count the same padding on both sides, as 16 and
    // 8.
    EXPECT_EQ(caption.origin, (cg::Point{11, 6}));
    EXPECT_NEAR(value.minY(), caption.maxY(), 1.0);
    EXPECT_NEAR(value.height(), tooltip.textFont().sizeOfString("-12.5 dB").height + 6, 2.0);
    // The caption is the shorter text here, yet its label is at least as wide as the value: the
    // wider text sets the width.
    EXPECT_GE(caption.width(), tooltip.textFont().sizeOfString("-12.5 dB").width);
    EXPECT_NEAR(box.width(), caption.width() + 16 + 3 + 5, 1.0);
    EXPECT_NEAR(box.height(), caption.height() + value.height() + 8 + 2 + 4, 1.0);
    EXPECT_FALSE(bubble.descLabel()->isHidden());

    // No caption: the caption line is hidden and takes no height.
    show(control({100, 300, 60, 60}), "Saw", "");
    EXPECT_TRUE(tooltip.currentView()->descLabel()->isHidden());
    EXPECT_EQ(tooltip.currentView()->descLabel()->frame().height(), 0);
}

TEST_F(TooltipViewTest, QuickValuesReuseTheBubbleAndRestartItsHoldTime) {
    const auto knob = control({300, 300, 60, 60});
    show(knob, "1");
    const auto bubble = tooltip.currentView();
    EXPECT_FALSE(bubble->hiddenFlag());
    // The opacity is already at its final value while the fade-in runs as a separate animation, so
    // both can be checked straight after showing.
    EXPECT_EQ(bubble->backgroundView()->layer()->opacity(), 1.0);
    EXPECT_TRUE(bubble->backgroundView()->layer()->animationForKey("fadeIn"));

    fnd::RunLoop::main().runFor(0.3);
    show(knob, "2");
    EXPECT_EQ(tooltip.views().size(), 1u);
    EXPECT_EQ(tooltip.currentView(), bubble);
    EXPECT_EQ(bubble->valueLabel()->text(), "2");

    // Now 0.75 s after the first value but only 0.45 s after the second. The further 0.1 s makes
    // 0.55 s, so the hold time lies between those two figures.
    fnd::RunLoop::main().runFor(0.45);
    EXPECT_FALSE(bubble->hiddenFlag()) << "the hold time restarts with every value";
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_TRUE(bubble->hiddenFlag());
    EXPECT_EQ(bubble->backgroundView()->layer()->opacity(), 0.0);
    EXPECT_TRUE(bubble->backgroundView()->layer()->animationForKey("fadeOut"));
    EXPECT_TRUE(bubble->timer2()->isValid()) << "tracking keeps ticking, idle while hidden";
}

TEST_F(TooltipViewTest, SecondControlGetsASecondBubbleAndHiddenBubblesAreReused) {
    show(control({100, 300, 60, 60}), "1");
    const auto first = tooltip.currentView();
    // The first bubble is still visible for another control, so it cannot be taken over and a
    // second one is made.
    show(control({400, 300, 60, 60}), "2");
    const auto second = tooltip.currentView();
    EXPECT_NE(first, second);
    EXPECT_EQ(tooltip.views().size(), 2u);

    // Long enough for both hold times to run out, which makes both bubbles available again.
    fnd::RunLoop::main().runFor(0.6);
    EXPECT_TRUE(first->hiddenFlag());
    EXPECT_TRUE(second->hiddenFlag());

    show(control({600, 300, 60, 60}), "3");
    // With two hidden bubbles to choose from, the earlier one is taken and the list does not grow.
    EXPECT_EQ(tooltip.currentView(), first);
    EXPECT_EQ(tooltip.views().size(), 2u);
    EXPECT_EQ(first->frame(), cg::Rect(600, 300, 60, 60));
    EXPECT_EQ(editor->subviews().back(), first) << "the reused bubble comes to the front";
}

TEST_F(TooltipViewTest, InvertedColoursTakeEffectOnEveryBubbleAndGreysStay) {
    show(control({100, 300, 60, 60}), "1");
    show(control({400, 300, 60, 60}), "2");
    tooltip.setTextColor(ui::Color(1, 0, 0, 1));
    tooltip.setColorInverted(true);
    for (const auto& bubble : tooltip.views()) {
        EXPECT_EQ(bubble->valueLabel()->textColor(), ui::Color(0, 1, 1, 1));
        EXPECT_EQ(bubble->descLabel()->textColor(), ui::Color(0, 1, 1, 1));
        EXPECT_EQ(*bubble->backgroundView()->layer()->backgroundColor(),
                  ui::Color::colorWithWhite(1.0, 0.8).cgColor());
        EXPECT_EQ(bubble->backgroundView()->layer()->borderColor(),
                  ui::Color::colorWithWhite(1.0, 0.95).cgColor());
    }
    // Each colour channel becomes 1 minus itself, so 0.25 turns into 0.75 and 0.5 stays. Alpha is
    // left alone; inverting it would change how transparent the text is.
    EXPECT_EQ(TooltipView::calcComplementaryColor(ui::Color(0.25, 0.75, 0.5, 0.5)),
              ui::Color(0.75, 0.25, 0.5, 0.5));

    tooltip.setColorInverted(false);
    // The chosen colour survives the inversion, so switching back restores red without setting it
    // again.
    EXPECT_EQ(tooltip.views().front()->valueLabel()->textColor(), ui::Color(1, 0, 0, 1));
}

TEST_F(TooltipViewTest, EmptyValueMakesTheBubbleTransparentAtOnce) {
    const auto knob = control({300, 300, 60, 60});
    show(knob, "7");
    const auto bubble = tooltip.currentView();
    const cg::Rect shown = bubble->backgroundView()->frame();
    show(knob, "");
    // An empty value blanks the bubble without a fade and leaves its frame in place. hide(),
    // further down, goes further: it also empties the frame and stops timer1.
    EXPECT_EQ(bubble->backgroundView()->layer()->opacity(), 0.0);
    EXPECT_FALSE(bubble->backgroundView()->layer()->animationForKey("fadeOut"));
    EXPECT_EQ(bubble->backgroundView()->frame(), shown);

    tooltip.hide();
    EXPECT_TRUE(bubble->hiddenFlag());
    EXPECT_TRUE(bubble->backgroundView()->frame().isEmpty());
    EXPECT_FALSE(bubble->timer1()->isValid());
}

TEST_F(TooltipViewTest, BubbleMovesBelowWhenTheFingerGoesAboveTheKnob) {
    auto knob = std::make_shared<SVRotaryKnob>(cg::Rect(300, 300, 60, 60));
    knob->setMinimumValue(0);
    knob->setMaximumValue(100);
    editor->addSubview(knob);
    show(knob, "50");
    const auto bubble = tooltip.currentView();
    EXPECT_LT(bubbleInEditor(*bubble).maxY(), 300);

    const auto touch = window->touchDown({330, 330}, clock->now());
    // y = 250 is 50 points above the knob's top edge at 300, which makes the tracking point
    // negative in the knob's own coordinates.
    window->touchMove(touch, {330, 250}, clock->now() + 1.0);
    ASSERT_LT(knob->lastTrackingPoint().y, 0);
    // The bubble looks at the finger from a timer, not from the touch itself, so one interval has
    // to pass before it moves.
    fnd::RunLoop::main().runFor(TooltipSubView::kTrackingInterval);
    // The knob ends at 300 + 60 = 360, and the gap below a control is 8 points.
    EXPECT_EQ(bubbleInEditor(*bubble).minY(), 368);
    EXPECT_TRUE(bubble->backgroundView()->layer()->animationForKey("position")) << "moves, not jumps";
    window->touchUp(touch, {330, 250}, clock->now());
}

TEST_F(TooltipViewTest, ReleasingTheManagerRemovesItsBubbles) {
    std::weak_ptr<TooltipSubView> bubble;
    {
        TooltipView local(editor);
        local.setFrame({10, 300, 40, 40});
        local.setValueDisplay("1", editor);
        // A weak pointer, so that the test itself does not keep the bubble alive.
        bubble = local.currentView();
        EXPECT_EQ(bubble.lock()->superview(), editor.get());
    }
    // The editor holds its subviews through shared pointers, so the bubble can only be gone if it
    // was also removed from the editor.
    EXPECT_TRUE(bubble.expired());
    fnd::RunLoop::main().runFor(1.0); // the dropped bubble's timers must not fire
}

} // namespace
