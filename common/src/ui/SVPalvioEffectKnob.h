// The small drawn knob of an effect section: a disc with a coloured sector sweeping
// 290 degrees from the lower left, a dark hole in the middle and the current step number
// across it. Its value has `knobResolution` steps; a vertical drag (speed squared) or the
// finger's angle around the centre sets the step, as the shared knob preference says,
// and a quick flick moves it by one step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "graphics/Geometry.h"
#include "ui/Color.h"
#include "ui/SVStepKnob.h"

class SVPalvioEffectKnob : public SVStepKnob {
public:
    explicit SVPalvioEffectKnob(const cg::Rect& frame);

    // Takes the nearest step and shows its number.
    void setValue(float value) override;
    float starAngle() const { return starAngle_; }
    void setStarAngle(float degrees) { starAngle_ = degrees; }
    float angle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    double holeRadius() const { return holeRadius_; }
    void setHoleRadius(double diameter) { holeRadius_ = diameter; }
    const ui::Color& knobColor() const { return knobColor_; }
    void setKnobColor(const ui::Color& color) { knobColor_ = color; }
    // Kept for the owner; the knob draws without it.
    const std::optional<ui::Color>& knobBackgroundColor() const { return knobBackgroundColor_; }
    void setKnobBackgroundColor(std::optional<ui::Color> color) { knobBackgroundColor_ = color; }
    const cg::EdgeInsets& knobInsets() const { return knobInsets_; }
    void setKnobInsets(const cg::EdgeInsets& insets) { knobInsets_ = insets; }
    const std::string& valueDisplay() const { return valueDisplay_; }
    void setValueDisplay(const std::string& text);

    // The step a release makes of a quick flick; the current step otherwise.
    int64_t deltaFlickAction(const ui::Touch& touch, const ui::Event& event) const override;
    void rotaryTrackingWithTouches(const ui::Touch& touch, const ui::Event& event);

    cg::Rect hitRect() const { return bounds(); }
    cg::Point centerPoint() const { return hitRect().center(); }
    // 2 upper half, 1 lower right, 0 lower left.
    int fingerPosition(cg::Point point) const;
    cg::Rect deadbandRect() const;
    bool inKnobsDeadBand(cg::Point point) const;
    // The nearest multiple of ten above the minimum.
    int64_t calcRoundedValue(int64_t value) const;

    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;

    static constexpr const char* kFontName = "AvenirNext-DemiBold";

private:
    void drawCircle_(cg::Context& context, const cg::Rect& knob) const;
    void drawDefaultValue_(cg::Context& context, const cg::Rect& knob) const;
    void drawParamNameHorizontal_(cg::Context& context, const cg::Rect& knob) const;
    void fillSector_(cg::Context& context, const cg::Rect& knob, double sweepDegrees) const;

    float starAngle_ = 125.0f;
    float angle_ = 290.0f;
    double holeRadius_ = 10.0;
    ui::Color knobColor_{202.0 / 255.0, 218.0 / 255.0, 224.0 / 255.0, 1.0};
    std::optional<ui::Color> knobBackgroundColor_;
    cg::EdgeInsets knobInsets_;
    std::string valueDisplay_ = "128";
    bool rotaryModeFirstValueChangeInterpolationFlag_ = false;
    int32_t previousFingerPosition_ = 0;
};
