// The wave editor under a finger: positions map to 16 levels, fast strokes fill every
// column they cross, only changed columns report, strokes leaving the area clamp, and
// values from the host keep their full resolution. Also the preset source it is fed from.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "VosselWaveEdit.h"
#include "VosselWaveformDataSource.h"
#include "plugin/CParameter.h"
#include "ui/Window.h"

namespace {

struct EditorOnWindow {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 700, 400));
    std::shared_ptr<VosselWaveEdit> edit = std::make_shared<VosselWaveEdit>(cg::Rect(50, 50, 512, 256));
    std::map<int64_t, int> events; // tag -> count

    EditorOnWindow() {
        window->addSubview(edit);
        edit->setTag(33);
        for (size_t j = 0; j < 32; ++j)
            edit->setStep(j, 256);
        edit->addTarget([this](ui::Control& c) { ++events[c.tag()]; }, ui::ControlEvents::ValueChanged);
    }
    int byteOf(size_t column) const {
        return CParameter::QuantizeToInt(edit->sampleEdit()[column]->value(), 256, 0);
    }
    cg::Point at(size_t column, double y) const { return {50 + 16.0 * double(column) + 8, 50 + y}; }
};

TEST(VosselWaveEdit, TouchesStoreSixteenLevels) {
    EditorOnWindow s;
    for (const auto& [y, expected] : {std::pair{0.0, 255}, std::pair{255.9, 0}, std::pair{128.0, 136}}) {
        auto touch = s.window->touchDown(s.at(4, y), 1.0);
        s.window->touchUp(touch, s.at(4, y), 1.1);
        EXPECT_EQ(s.byteOf(4), expected) << "y " << y;
    }
}

TEST(VosselWaveEdit, FastStrokesInterpolateAndSendOneEventPerChangedColumn) {
    EditorOnWindow s;
    s.edit->setSample(5, 0.0f);
    auto touch = s.window->touchDown(s.at(2, 0), 1.0);
    s.window->touchMove(touch, s.at(9, 255.9), 1.02);
    // Columns 2..9 fall along the line from level 15 to level 0; column 9 stays 0 (no event).
    std::vector<int> bytes;
    for (size_t c = 2; c <= 9; ++c)
        bytes.push_back(s.byteOf(c));
    EXPECT_EQ(bytes, (std::vector<int>{255, 221, 187, 153, 102, 68, 34, 0}));
    EXPECT_EQ(s.events, (std::map<int64_t, int>{{35, 1}, {36, 1}, {37, 1}, {38, 1}, {39, 1}, {40, 1}, {41, 1}}));
    for (size_t c = 2; c <= 8; ++c)
        EXPECT_TRUE(s.edit->sampleEdit()[c]->trackingFlag()) << c;
    EXPECT_FALSE(s.edit->sampleEdit()[10]->trackingFlag());

    // Redrawing the same level sends nothing; leaving the area clamps.
    s.events.clear();
    s.window->touchMove(touch, s.at(9, 255.9), 1.04);
    EXPECT_TRUE(s.events.empty());
    s.window->touchMove(touch, {700, -100}, 1.06);
    EXPECT_EQ(s.byteOf(31), 255);
    s.window->touchUp(touch, {700, -100}, 1.1);
    for (const auto& column : s.edit->sampleEdit())
        EXPECT_FALSE(column->trackingFlag());
    EXPECT_FALSE(s.edit->isTracking());
}

TEST(VosselWaveEdit, HostValuesKeepTheirFullResolution) {
    EditorOnWindow s;
    s.edit->setSample(3, 0.5f);
    EXPECT_EQ(s.byteOf(3), 128);
    // A 256-step box is one point high, at its exact level.
    EXPECT_DOUBLE_EQ(s.edit->sampleEdit()[3]->calcRect().origin.y, 256.0 - 128 - 1);
    EXPECT_DOUBLE_EQ(s.edit->sampleEdit()[3]->calcRect().size.height, 1.0);
    s.edit->setSample(32, 1.0f); // out of range: ignored
}

TEST(VosselWaveformDataSource, HoldsTheNumberedPresets) {
    VosselWaveformDataSource source;
    ASSERT_EQ(source.numberOfWaveforms(), 97u);
    EXPECT_EQ(source.retrieveName(0), "0");
    EXPECT_EQ(source.retrieveName(96), "96");
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(source.retrieveData(15, i), i < 16 ? 255 : 0) << i;
    EXPECT_THROW(source.retrieveData(97, 0), std::out_of_range);
    EXPECT_THROW(source.retrieveData(0, 32), std::out_of_range);
}

} // namespace
