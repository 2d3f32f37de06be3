// A slider, horizontal or turned upright, with a drawn or image knob. Its value is a
// position from 0 to 1 quantised to `resolution` steps; a drag moves it by the finger's
// travel times the gear ratio, measured from where the finger came down.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Image.h"
#include "ui/VIControl.h"

// The drawn knob: a light block with a dark centre line.
class SVSliderKnob : public ui::View {
public:
    SVSliderKnob();
    explicit SVSliderKnob(const cg::Rect& frame);
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
};

class SVSlider : public VIControl {
public:
    explicit SVSlider(const cg::Rect& frame);
    SVSlider(const cg::Rect& frame, std::shared_ptr<ui::Image> knobImage);

    void setValue(float value) override;
    int64_t resolution() const { return resolution_; }
    void setResolution(int64_t resolution) { resolution_ = resolution; }
    int64_t intValue() const { return intValue_; }
    double gearRatio() const { return gearRatio_; }
    void setGearRatio(double ratio) { gearRatio_ = ratio; }
    int64_t style() const { return style_; }
    // 1 turns the control upright (the knob keeps its orientation); 0 lays it flat.
    void setStyle(int64_t style);
    bool drawSliderBackground() const { return drawSliderBackground_; }
    void setDrawSliderBackground(bool draw);
    cg::Rect sliderRange() const { return sliderRange_; }
    void setSliderRange(const cg::Rect& range);
    const std::shared_ptr<ui::View>& knob() const { return knob_; }
    cg::Point startPosition() const { return startPosition_; }
    double startValue() const { return startValue_; }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets) { imageEdgeInsets_ = insets; }

    void updateKnobPosition();
    void drawSliderBackground(cg::Context& context);
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void setUp_();

    int64_t resolution_ = 128;
    int64_t intValue_ = 0;
    double gearRatio_ = 1.0;
    int64_t style_ = 0;
    bool drawSliderBackground_ = false;
    cg::Rect sliderRange_;
    std::shared_ptr<ui::View> knob_;
    cg::Point startPosition_;
    double startValue_ = 0.0;
    cg::EdgeInsets imageEdgeInsets_;
};

// The quantisation shared by the sliders: clamps to the range, finds the step and
// stores the step's position, or returns false when the step is unchanged.
bool quantizeSliderValue(float value, float minimum, float maximum, int64_t resolution, float& storedValue,
                         int64_t& intValue);
