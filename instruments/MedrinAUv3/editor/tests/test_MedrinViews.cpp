// The Medrin editor's views on their own: the loop waveform's min-max bars and its
// image cache, the slice slider, the keyzone strip, the loop-transpose keyboard, the pie
// indicator and the tooltip texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AUv3MedrinWaveformView.h"
#include "MedrinKeyzoneView.h"
#include "MedrinLoopTransposeView.h"
#include "MedrinTooltipProvider.h"
#include "SVMedrinVerticalSlider.h"
#include "SVPieIndicatorView.h"
#include "foundation/RunLoop.h"
#include "graphics/Animation.h"
#include "graphics/Layer.h"

namespace {

// A mono 16-bit sample of the given codes.
std::shared_ptr<const RexorvoPCMSample> codes16(const std::vector<uint16_t>& codes, int channels = 1) {
    // Each code takes two bytes, copied in the byte order of the host.
    std::vector<unsigned char> bytes(codes.size() * 2);
    std::memcpy(bytes.data(), codes.data(), bytes.size());
    return std::make_shared<RexorvoPCMSample>(std::move(bytes), 2, 44100.0f, channels);
}

TEST(MedrinWaveformView, BarsSpanTheColumnsMinimumAndMaximum) {
    // Silence (32767) sits on the centre line; 0 and 65535 reach the bottom and the top.
    const auto silent = codes16(std::vector<uint16_t>(400, 32767));
    ASSERT_TRUE(silent->isReady());
    const cg::Size size{100, 42};
    // 400 frames over 100 columns give about 4 frames per column. The view is 42 high, so the
    // centre line is at 21 and full scale reaches 20 either way, one point short of the edges.
    const auto flat = AUv3MedrinWaveformView::barRects(size, silent.get(), {}, true);
    ASSERT_EQ(flat.size(), 100u);
    for (const auto& bar : flat) {
        EXPECT_NEAR(bar.minY(), 21.0, 0.01);
        // Silence has no span, yet each bar keeps a height of 1 so that the line stays visible.
        EXPECT_EQ(bar.height(), 1.0);
    }
    std::vector<uint16_t> swing(400);
    for (size_t i = 0; i < swing.size(); ++i)
        swing[i] = i % 2 ? 65535 : 0;
    const auto full = AUv3MedrinWaveformView::barRects(size, codes16(swing).get(), {}, true);
    ASSERT_EQ(full.size(), 100u);
    // Each column holds both extremes: about +1 at the top and -1 at the bottom.
    EXPECT_NEAR(full[10].minY(), 21.0 - 20.0, 0.01);
    // The bar runs from y = 1 to y = 41, from the +1 peak to the -1 peak.
    EXPECT_NEAR(full[10].height(), 40.0, 0.01);
}

TEST(MedrinWaveformView, SliceModeDrawsOnlyItsRangeAndNothingForOneFrame) {
    // Only frames 500 to 599 are loud, so a bar shows by its height which part of the audio was
    // read.
    std::vector<uint16_t> data(1000, 32767);
    for (size_t i = 500; i < 600; ++i)
        data[i] = 65535;
    const auto sample = codes16(data);
    const cg::Size size{50, 20};
    // Loop mode ignores the slice; slice mode reads only frames 500-600 (all loud).
    const AUv3MedrinWaveformView::SliceInfo slice{{"FramePos", 500}, {"FrameEnd", 600}};
    const auto loud = AUv3MedrinWaveformView::barRects(size, sample.get(), slice, false);
    ASSERT_EQ(loud.size(), 50u);
    for (const auto& bar : loud)
        EXPECT_NEAR(bar.minY(), 10.0 - 9.0, 0.01);
    const auto whole = AUv3MedrinWaveformView::barRects(size, sample.get(), slice, true);
    // In loop mode column 0 covers about the first 20 of the 1000 frames, which are silent, so it
    // sits on the centre line at 10.
    EXPECT_NEAR(whole[0].minY(), 10.0, 0.01);
    const AUv3MedrinWaveformView::SliceInfo one{{"FramePos", 10}, {"FrameEnd", 11}};
    EXPECT_TRUE(AUv3MedrinWaveformView::barRects(size, sample.get(), one, false).empty());
    // Zero sizes and missing audio never divide; no audio draws the flat line image.
    EXPECT_TRUE(AUv3MedrinWaveformView::barRects({0, 20}, sample.get(), {}, true).empty());
    EXPECT_EQ(AUv3MedrinWaveformView::renderImage({0, 20}, sample.get(), {}, ui::Color::blackColor(), true), nullptr);
    EXPECT_NE(AUv3MedrinWaveformView::renderImage({10, 20}, nullptr, {}, ui::Color::blackColor(), true), nullptr);
}

TEST(MedrinWaveformView, ARangeBeyondTheAudioReadsZero) {
    const auto sample = codes16(std::vector<uint16_t>(100, 65535));
    const AUv3MedrinWaveformView::SliceInfo beyond{{"FramePos", 50}, {"FrameEnd", 250}};
    // The range holds 200 frames, 10 for each of the 20 columns. Frames 50 to 99 fill the first
    // five columns; the other fifteen lie past the audio. They count as zero level on the centre
    // line, not as code 0, which would be drawn at the bottom.
    const auto bars = AUv3MedrinWaveformView::barRects({20, 20}, sample.get(), beyond, false);
    ASSERT_EQ(bars.size(), 20u);
    EXPECT_LT(bars.front().minY(), 5.0);     // loud frames first
    EXPECT_NEAR(bars.back().minY(), 10.0, 0.01); // then zeros past the end
}

TEST(MedrinWaveformView, CacheKeepsOneImageEverySlotAndSameSliceDoesNotRerender) {
    // The main run loop is shared by the whole test process; the reset keeps work queued by an
    // earlier test out of this one.
    fnd::RunLoop::main().reset();
    auto view = std::make_shared<AUv3MedrinWaveformView>(cg::Rect{0, 0, 64, 20});
    EXPECT_EQ(view->numSamples(), 8);
    EXPECT_NE(view->queueLabel().find(".sorvik.medrin.wavegenerator"), std::string::npos);
    EXPECT_EQ(view->prerenderedImage(3), nullptr);
    // No audio was given to the view, and still all eight entries get an image.
    view->updateWaveformImageCache();
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(view->prerenderedImage(i), nullptr) << i;
    // Images are compared by identity: the same pointer means that nothing was rendered again, a
    // new one that the slot was redrawn.
    const auto before = view->prerenderedImage(2);
    view->setCurrentSlice(0);
    EXPECT_EQ(view->prerenderedImage(2), before);
    view->setCurrentSlice(1);
    EXPECT_NE(view->prerenderedImage(2), before);
    // One slot rendered off the main thread lands in its entry and is shown when asked.
    view->updateWaveformForLoopIndex(9, true);
    // The order counts: first wait for the render queue, then run the main loop, which stores the
    // finished image. The other way round the entry could still be empty.
    view->finishRendering();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_NE(view->prerenderedImage(9), nullptr);
    // Only the requested entry is filled; its neighbour beyond the first eight stays empty.
    EXPECT_EQ(view->prerenderedImage(8), nullptr);
    EXPECT_EQ(view->waveformView()->image(), view->prerenderedImage(9));
}

TEST(MedrinVerticalSlider, MapsPointsOverTheFullHeight) {
    SVMedrinVerticalSlider slider({0, 0, 20, 100});
    // Sets the value to 0 and the range to 0..127; the conversions below depend on that range.
    slider.setFloatValue(0, 0, 127, false);
    struct Case {
        double y;
        int value;
    };
    // The scale covers 98 of the 100 points and runs upwards. At y = 49 the value is 127 * (1 -
    // 49/98) = 63.5, which gives 64. Points outside the view are held to 0 and 127.
    for (const Case c : {Case{98, 0}, Case{0, 127}, Case{49, 64}, Case{200, 0}, Case{-50, 127}})
        EXPECT_EQ(slider.calcurateIntValue({5, c.y}), c.value) << c.y;
    // The float is taken from the whole step, so the middle is 64/127, about 0.504, and not 0.5.
    EXPECT_FLOAT_EQ(slider.calcurateFloatValue({5, 49}), 64 / 127.0f);
    // Flicks step from the value and stay in range.
    slider.setValue(127);
    EXPECT_FLOAT_EQ(slider.calculateFlickValue({5, 50}, {5, 10}), 1.0f);
    slider.setValue(0);
    EXPECT_FLOAT_EQ(slider.calculateFlickValue({5, 10}, {5, 50}), 0.0f);
    // An upward flick of 40 points moves the value by a single step; the distance is not turned
    // into more steps.
    EXPECT_FLOAT_EQ(slider.calculateFlickValue({5, 50}, {5, 10}), 1 / 127.0f);
}

TEST(MedrinVerticalSlider, GeometryOfRangesSelectorsAndTriggerMode) {
    SVMedrinVerticalSlider slider({0, 0, 20, 100});
    // Until a range has been set there is nothing to edit and the thumb has no area.
    EXPECT_FALSE(slider.isEditable());
    EXPECT_TRUE(slider.thumbRect(0).isEmpty());
    // A range of 0..2 has three choices. The slider then works as a selector: the thumb is fully
    // transparent and the hilite covers a third of the 98 points, about 32.67.
    slider.setFloatValue(0, 0, 2, false);
    EXPECT_TRUE(slider.isSelectorMode());
    EXPECT_EQ(slider.thumbAlpha(), 0.0);
    EXPECT_NEAR(slider.hiliteRect(1).height(), 98.0 / 3, 1e-9);
    EXPECT_EQ(slider.hiliteRect(1).minX(), 1.0);
    // The slice-start line stays in trigger mode; hilite and thumb go.
    slider.setTriggerMode(true);
    EXPECT_TRUE(slider.hiliteView()->isHidden());
    EXPECT_TRUE(slider.thumbView()->isHidden());
    EXPECT_FALSE(slider.sliceStartIndicator()->isHidden());
    // One point wide, and from y = 2 to y = 98, so it keeps two points clear at both ends.
    EXPECT_EQ(slider.sliceStartIndicator()->frame(), cg::Rect(0, 2, 1, 96));
    // A thin strip keeps the full width.
    SVMedrinVerticalSlider thin({0, 0, 4, 100});
    thin.setFloatValue(0.5f, 0, 127, false);
    EXPECT_EQ(thin.thumbRect(64).width(), 4.0);
}

TEST(MedrinKeyzoneView, LabelsFollowTheBottomKey) {
    MedrinKeyzoneView zone({0, 0, 658, 25});
    // The argument is the offset of the last key, not a count: 12 gives 13 keys, each 658 / 13,
    // about 50.6 points wide.
    zone.setNumKeys(12);
    EXPECT_EQ(zone.numKeys(), 13);
    EXPECT_NEAR(zone.keyWidth(), 658.0 / 13, 1e-9);
    auto lower = [&] {
        std::vector<std::string> texts;
        for (const auto& label : zone.bottomLine())
            texts.push_back(label->text());
        return texts;
    };
    // Slices start at key 36, so a label is the key less 35: keys 36 to 48 read 1 to 13.
    zone.setBottomKey(36);
    EXPECT_EQ(lower().front(), "1");
    EXPECT_EQ(lower().back(), "13");
    EXPECT_EQ(zone.topLine()[6]->text(), "SLICE");
    // The last octave: 115 - 35 = 80, and the top key 127 gives 92.
    zone.setBottomKey(115);
    EXPECT_EQ(lower().front(), "80");
    EXPECT_EQ(lower().back(), "92");
    zone.setBottomKey(24);
    // Keys 24 and 25 are blank, 26 and 27 are SHOT and STOP, and 28 to 35 play loops 1 to 8. The
    // final "1" is key 36, where the slices begin.
    const std::vector<std::string> loops = {" ", " ", "SHOT", "STOP", "1", "2", "3", "4", "5", "6", "7", "8", "1"};
    EXPECT_EQ(lower(), loops);
    EXPECT_EQ(zone.topLine()[7]->text(), "LOOP");
    // In the transpose zone the label is the key less 12, with a plus sign above zero. Key 24
    // reads "+12" here but is blank when it is the bottom key, so a text depends on the bottom key
    // too.
    zone.setBottomKey(12);
    EXPECT_EQ(lower()[0], "0");
    EXPECT_EQ(lower()[12], "+12");
    zone.setBottomKey(0);
    EXPECT_EQ(lower()[0], "-12");
    EXPECT_EQ(zone.topLine()[6]->text(), "TRANS");
}

TEST(MedrinLoopTransposeView, SelectionsClampAndOutlineBlackKeys) {
    const double W = 180, H = 38;
    MedrinLoopTransposeView view({0, 0, W, H});
    // The two octaves have 15 white keys. Transpose 0 is the eighth of them, so its frame starts
    // at 180 * 7 / 15 = 84 and is 12 wide.
    EXPECT_EQ(view.currentSelectedKey()->frame(), cg::Rect(W * 7 / 15, 0, W / 15, H));
    view.setTranspose(20);
    EXPECT_EQ(view.transpose(), 12);
    view.setTranspose(-30);
    EXPECT_EQ(view.transpose(), -12);
    view.setTranspose(1);
    EXPECT_TRUE(view.isBlackKey());
    // The black key's own view is hidden while the selection stands in its place; otherwise both
    // would be drawn. Choosing another key must show it again, as checked further down.
    EXPECT_TRUE(view.blackKeys().at(1)->isHidden());
    const cg::Rect r = view.currentSelectedKey()->frame();
    EXPECT_NEAR(r.minX(), W * 0.51666667, 1e-4);
    // A black key is half a white one, 180 / 30 = 6, plus one point, and it takes 4/7 of the
    // height, about 21.7.
    EXPECT_NEAR(r.width(), W / 30 + 1, 1e-9);
    EXPECT_NEAR(r.height(), H * 4 / 7, 1e-9);
    EXPECT_EQ(view.currentSelectedKey()->layer()->borderWidth(), 1.0);
    view.setTranspose(0);
    EXPECT_FALSE(view.blackKeys().at(1)->isHidden());
    EXPECT_EQ(view.currentSelectedKey()->layer()->borderWidth(), 0.0);
    for (int t : {-12, 11, 12})
        EXPECT_FALSE(MedrinLoopTransposeView::isBlackKey(t)) << t;
}

TEST(MedrinPieIndicatorView, AnglesClampingAndAnimation) {
    fnd::RunLoop::main().reset();
    SVPieIndicatorView pie({0, 0, 40, 40});
    EXPECT_EQ(pie.maxValue(), 99);
    EXPECT_DOUBLE_EQ(pie.holeRadius(), 10.0);
    pie.setValue(150);
    EXPECT_EQ(pie.value(), 99);
    // The range 0..99 is spread over a full turn, from -270 degrees at the lowest value to 90 at
    // the highest.
    EXPECT_DOUBLE_EQ(pie.angleOf(99), 90.0);
    pie.setValue(-5);
    EXPECT_EQ(pie.value(), 0);
    EXPECT_DOUBLE_EQ(pie.angleOf(0), -270.0);
    // Called by hand, as the view is in no window that would lay it out. At value 0 both angles
    // are equal, so the arc is empty.
    pie.layoutSubviews();
    EXPECT_DOUBLE_EQ(pie.valueCircle()->startAngle, pie.valueCircle()->endAngle);
    // With a negative minimum the hint value stays 0, and the arc for a value below it is drawn
    // the other way round.
    pie.setMinValue(-10);
    EXPECT_EQ(pie.hintValue(), 0);
    pie.setValue(-10);
    EXPECT_FALSE(pie.valueCircle()->clockwise);
    pie.setMinValue(0);
    pie.setValue(20);
    pie.setValue(60, true);
    const auto animation = pie.valueCircle()->layer()->animationForKey("strokeEnd");
    ASSERT_NE(animation, nullptr);
    // The animation starts from the value shown before, 20 of 99 or about 0.202 of the stroke, so
    // the arc does not jump back to empty.
    EXPECT_NEAR(std::get<double>(animation->fromValue), 20 / 99.0, 1e-9);
    EXPECT_NEAR(animation->duration, 0.3, 1e-6);
    // A range of one value has nothing to divide.
    pie.setKnobResolution(1);
    EXPECT_DOUBLE_EQ(pie.angleOf(0), -270.0);
    pie.setValue(5);
    EXPECT_EQ(pie.value(), 0);
}

TEST(MedrinTooltipProvider, TextsOfTheParameterTable) {
    MedrinTooltipProvider tips;
    // Stores a normalised value from 0 to 1 and reads its text. The provider keeps what is stored,
    // so later lines see the values of earlier ones.
    auto text = [&](unsigned long id, float v) {
        tips.setParameter(id, v);
        return tips.getTooltip(id);
    };
    // Parameter 16 spans -12 to +12, so 0.5 is the centre, and only values above zero carry a
    // sign.
    EXPECT_EQ(text(16, 0.5f), "0");
    EXPECT_EQ(text(16, 1.0f), "+12");
    EXPECT_EQ(text(16, 0.0f), "-12");
    EXPECT_EQ(text(74, 1.0f), "4");
    EXPECT_EQ(text(75, 0.5f), "0");
    EXPECT_EQ(text(37, 1.0f), "LP24");
    EXPECT_EQ(text(57, 0.5f), "Beat");
    EXPECT_EQ(text(54, 0.0f), "1");
    EXPECT_EQ(text(713, 1.0f), "127");
    EXPECT_EQ(text(712, 1.0f), "On");
    // Never stored: value 0.
    EXPECT_EQ(tips.getTooltip(24), "-64");
    // The LFO rate follows the last stored LFO Sync.
    EXPECT_EQ(text(45, 0.0f), "0");
    // Keep this order: before 43 is stored the rate reads as a plain number, and afterwards the
    // same value 0 reads as a note length.
    tips.setParameter(43, 1.0f);
    EXPECT_EQ(text(45, 0.0f), "16/4");
    EXPECT_EQ(MedrinTooltipProvider::syncedRateNames().size(), 16u);
}

} // namespace
