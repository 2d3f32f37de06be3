// A slide switch with n positions and a drawn knob: every touch moves it one position
// on, wrapping round to the first. Its value is the position from 0 to 1.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/VIControl.h"

// The drawn knob of the switch, filled over the rectangle it is asked to draw.
class SVSwitchKnob : public ui::View {
public:
    SVSwitchKnob();
    explicit SVSwitchKnob(const cg::Rect& frame);
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
};

class SVSwitch : public VIControl {
public:
    explicit SVSwitch(const cg::Rect& frame);

    void setValue(float value) override;
    int64_t numberOfState() const { return numberOfState_; }
    void setNumberOfState(int64_t states) { numberOfState_ = states; }
    int64_t style() const { return style_; }
    // 1 turns the control upright; 0 lays it flat.
    void setStyle(int64_t style);
    cg::Rect sliderRange() const { return sliderRange_; }
    void setSliderRange(const cg::Rect& range) { sliderRange_ = range; }
    const std::shared_ptr<SVSwitchKnob>& knob() const { return knob_; }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets) { imageEdgeInsets_ = insets; }

    // Moves one position on and reports it with value-changed.
    void updateValue();
    void updateKnobPosition();
    void drawSliderBackground(cg::Context& context, const cg::Rect& rect);
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    int64_t numberOfState_ = 2;
    int64_t style_ = 0;
    cg::Rect sliderRange_;
    std::shared_ptr<SVSwitchKnob> knob_;
    cg::EdgeInsets imageEdgeInsets_;
};
