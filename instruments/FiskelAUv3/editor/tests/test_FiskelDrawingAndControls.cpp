// The waveform geometry, the overlay lines, the vertical slider's value rules, the swipe
// mediator's slot events and the region markers' drag limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SVFiskelRegionEditView.h"
#include "ui/SVFiskelVerticalSlider.h"
#include "SVFiskelWaveformImageCreator.h"
#include "ui/SwipeSliderMediator.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace {

using Creator = SVFiskelWaveformImageCreator;

TEST(FiskelWaveform, ColumnsReachTheCentreLineAndKeepTheMargin) {
    // Columns of 2 frames each: positive, negative, silent, full scale.
    const std::vector<int16_t> mono = {1000, 2000, -3000, -1000, 0, 0, 32767, 32767, 0};
    const auto columns = Creator::columns(mono, 9, 1, 4, 112);
    ASSERT_EQ(columns.size(), 4u);
    const double amplitude = 112.0 / 2 - 6;
    EXPECT_NEAR(columns[0].upper, amplitude * 2000 / 32768, 1e-9);
    EXPECT_NEAR(columns[0].height, amplitude * 2000 / 32768, 1e-9);
    EXPECT_NEAR(columns[1].upper, 0, 1e-9);
    // Both samples are negative, so the bar hangs from the centre line: nothing above it and 50 *
    // 3000 / 32768, about 4.58 points, below.
    EXPECT_NEAR(columns[1].lower, amplitude * 3000 / 32768, 1e-9);
    EXPECT_EQ(columns[2].height, 1.0); // silence: a 1-point bar
    EXPECT_NEAR(columns[3].upper, amplitude * 32767 / 32768, 1e-9);
    // The largest positive 16-bit value is one short of kFullScale, hence strictly less than the
    // amplitude.
    EXPECT_LT(columns[3].upper, amplitude);
    // Stereo channels that cancel draw as silence.
    const std::vector<int16_t> stereo = {1000, -1000, 2000, -2000, 3000, -3000};
    for (const auto& c : Creator::columns(stereo, 3, 2, 2, 100))
        EXPECT_EQ(c.height, 1.0);
}

TEST(FiskelWaveform, DegenerateInputs) {
    Creator creator;
    EXPECT_EQ(creator.createImageWithSize({0, 0}), nullptr);
    // No sample has been set, yet a non-zero size still yields an image; only its drawing is
    // skipped.
    const auto image = creator.createImageWithSize({20, 10});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().width, 20);
    // One frame leaves no span to divide among columns, and zero channels leave nothing to read,
    // so both give an empty list rather than silent bars.
    EXPECT_TRUE(Creator::columns({5}, 1, 1, 10, 10).empty());
    EXPECT_TRUE(Creator::columns({5, 6}, 2, 0, 10, 10).empty());
    // More columns than frames: every column still gets a finite colour.
    for (const auto& c : Creator::columns({0, 0, 0}, 3, 1, 50, 40)) {
        // A span of 2 frames over 50 columns advances 0.04 frame per column, so m equals t in
        // nearly all of them and the divisor falls back to 1. With all samples zero, green and
        // blue rest at their 0.1 floor.
        EXPECT_EQ(c.color.red, 0.6);
        EXPECT_TRUE(c.color.green >= 0 && c.color.blue >= 0);
    }
}

TEST(FiskelWaveform, OverlayHalfScaleLinesMatchTheWaveformAmplitude) {
    const auto lines = SVFiskelWaveformOverlayView::lineHeights({0, 0, 100, 112});
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], 56);
    // Entries 3 and 5 are the half-scale lines. The amplitude is 56 - 6 = 50, so they lie 25
    // points from the centre, where a sample of 16384 would also reach.
    EXPECT_EQ(lines[3], 56 - 25);
    EXPECT_EQ(lines[5], 56 + 25);
}

TEST(FiskelVerticalSlider, ValueGeometryAndSelectors) {
    SVFiskelVerticalSlider slider({0, 0, 42, 160});
    // Until setFloatValue() has supplied a range, the slider is not editable and its thumb
    // rectangle is empty.
    EXPECT_FALSE(slider.isEditable());
    EXPECT_EQ(slider.thumbRect(), cg::Rect());
    slider.setFloatValue(0, 0, 127, false);
    // Track 3..157; the top of the track gives the maximum, the bottom the minimum.
    EXPECT_EQ(slider.calcurateIntValue({20, 3}), 127);
    EXPECT_EQ(slider.calcurateIntValue({20, 155}), 0);
    // A point far below the track is held at the minimum instead of extrapolating.
    EXPECT_EQ(slider.calcurateIntValue({20, 500}), 0);
    // The same point that gives 127 as an integer gives 1.0 here.
    EXPECT_FLOAT_EQ(slider.calcurateFloatValue({20, 3}), 1.0f);
    slider.setCenterValue(64);
    slider.setValue(64);
    // With the value on the centre there is no distance to light, and the highlight is just as
    // high as the thumb.
    EXPECT_EQ(slider.hiliteRect().height(), slider.thumbHeight());
    // Two positions: the minimum's thumb sits at the very bottom of the track.
    slider.setFloatValue(0, 0, 1, false);
    EXPECT_TRUE(slider.isSelectorMode());
    EXPECT_EQ(slider.thumbRect().maxY(), 157);
    // Three positions: no thumb.
    slider.setFloatValue(0, 0, 2, false);
    EXPECT_EQ(slider.thumbAlpha(), 0.0);
}

// Appends each callback as a letter and slot index to one string, so a single comparison checks
// the kind, the slot and the order of the events.
class RecordingDelegate : public SwipeSliderMediatorDelegate {
public:
    void swipeDidEnter(SwipeSliderMediator&, int i, cg::Point) override { events += "E" + std::to_string(i) + " "; }
    void swipeDidMoved(SwipeSliderMediator&, int i, cg::Point) override { events += "M" + std::to_string(i) + " "; }
    void swipeDidExit(SwipeSliderMediator&, int i, cg::Point) override { events += "X" + std::to_string(i) + " "; }
    std::string events;
};

class FiskelSwipeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, 800, 300));
        owner = std::make_shared<ui::View>(cg::Rect(0, 0, 800, 300));
        window->addSubview(owner);
        mediator.setOwnerView(owner);
        mediator.setDelegate(&delegate);
        // Slots 40 points wide every 50 points: a 10-point gap after each.
        mediator.setupHorizontalSlots({100, 0, 40, 100}, 50, 4);
    }
    void swipe(const std::vector<cg::Point>& points) {
        auto touch = std::make_shared<ui::Touch>(1, points.front(), 0.0);
        mediator.touchesBegan({touch}, nullptr);
        // The first point begins the touch and the last one only ends it; just the points between
        // are sent as moves. Two points therefore make a swipe without any move, and the list must
        // not be empty.
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            touch->update_(ui::TouchPhase::Moved, points[i], 0.01 * double(i));
            mediator.touchesMoved({touch}, nullptr);
        }
        touch->update_(ui::TouchPhase::Ended, points.back(), 1.0);
        mediator.touchesEnded({touch}, nullptr);
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> owner;
    SwipeSliderMediator mediator;
    RecordingDelegate delegate;
};

TEST_F(FiskelSwipeFixture, SlotEventsIncludeCrossedSlots) {
    // The jump from 115 to 260 leaves slot 0, passes through 1 and 2 with an enter and exit each,
    // and enters 3 without a moved event. Ending at the same place adds only X3.
    swipe({{110, 50}, {115, 50}, {260, 50}, {260, 50}});
    EXPECT_EQ(delegate.events, "E0 M0 X0 E1 X1 E2 X2 E3 X3 ");
    delegate.events.clear();
    // Beginning in a gap sends no enter; the area's far side counts as the last gap.
    swipe({{145, 50}, {500, 50}});
    // There is no move in this swipe, so the crossed slots are reported from touchesEnded() alone.
    EXPECT_EQ(delegate.events, "E1 X1 E2 X2 E3 X3 ");
    EXPECT_FALSE(mediator.startTrackingInContent());
}

TEST(FiskelRegionEdit, MarkersKeepTheirOrderAndPairColours) {
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 800, 300));
    auto view = std::make_shared<SVFiskelRegionEditView>(cg::Rect(0, 0, 1001, 120), nullptr);
    window->addSubview(view);
    int events = 0;
    view->addTarget([&](ui::Control&) { ++events; }, ui::ControlEvents::ValueChanged);
    // One frame cannot place any marker, so no lines are made. The values are kept all the same:
    // raising the frame count later brings up both lines without setting them again.
    view->setNumberOfFrames(1);
    view->setValues({100, 200});
    EXPECT_TRUE(view->lineViews().empty());
    view->setNumberOfFrames(1001);
    ASSERT_EQ(view->lineViews().size(), 2u);
    // Two markers divide the sample into three regions.
    ASSERT_EQ(view->regionViews().size(), 3u);
    // Drag marker 0 past marker 1: it stops one frame short.
    auto touch = std::make_shared<ui::Touch>(1, cg::Point{100, 50}, 0.0);
    view->touchesBegan({touch}, nullptr);
    EXPECT_TRUE(view->isTracking());
    touch->update_(ui::TouchPhase::Moved, {600, 50}, 0.1);
    view->touchesMoved({touch}, nullptr);
    // The view is 1001 points wide for 1001 frames, so a point is about one frame. The finger is
    // at 600, but marker 1 at 200 limits marker 0 to 199.
    EXPECT_EQ(view->values()[0], 199u);
    touch->update_(ui::TouchPhase::Moved, {-50, 50}, 0.2);
    view->touchesMoved({touch}, nullptr);
    EXPECT_EQ(view->values()[0], 0u);
    view->touchesEnded({touch}, nullptr);
    // Each of the two moves changed the value and sent one event; beginning and ending the touch
    // sent none.
    EXPECT_EQ(events, 2);
    EXPECT_FALSE(view->isTracking());
    EXPECT_EQ(SVFiskelRegionEditView::retrieveHighlightColor(0), SVFiskelRegionEditView::retrieveHighlightColor(1));
    // Region 16 is the first one past the palette, so its colour is fully transparent.
    EXPECT_EQ(SVFiskelRegionEditView::retrieveHighlightColor(16).alpha(), 0.0);
}

} // namespace
