/*
 * Splits the ring into a view that owns the numbers and an arc view that only strokes what it is
 * given. The ring works in degrees and integer steps, the arcs in radians. The range is held as a
 * minimum and a count of values, and the maximum follows from them. Set the range before the
 * value, because a value is clamped to the range in force when it is set.
 */
#pragma once

// A ring that shows an integer within a range: a background arc over the whole range and
// a value arc from the hint value to the value, with an optional animation of the value
// arc's end. Two arc views stand in for the two shape layers; no touches.

#include <memory>

#include "graphics/Geometry.h"
#include "ui/Color.h"
#include "ui/View.h"

// One stroked arc over its superview's bounds.
class SVPieArcView : public ui::View {
public:
    explicit SVPieArcView(const cg::Rect& frame);
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

    // The ring writes these fields directly and then calls setNeedsDisplay; changing a field does
    // not redraw the arc by itself.
    cg::Point center;
    double radius = 0;
    double startAngle = 0; // radians
    double endAngle = 0;
    bool clockwise = true;
    double lineWidth = 1;
    ui::Color strokeColor = ui::Color::blackColor();
    // The share of the arc that is drawn, clamped to 0 to 1 when drawing. At 0.5, an arc from 0 to
    // 2 radians stops at 1.
    double strokeEnd = 1.0;
};

// Most setters here only store their value. Angles and the hole radius reach the value arc at the
// next updateCircle, while the background arc and both colours wait for the next layout.
class SVPieIndicatorView : public ui::View {
public:
    static constexpr float kDegreesToRadians = 0.017453292f;
    static constexpr float kAnimationDuration = 0.3f;

    explicit SVPieIndicatorView(const cg::Rect& frame);
    void initializeParameters();

    void layoutSubviews() override;
    void updateCircle();
    // Call it after updateCircle, as setValueInternal does: it animates the value arc that is
    // already in place, and previous is the value shown before.
    void animateCircle(int previous);

    int value() const { return value_; }
    float fValue() const { return fValue_; }
    void setValue(int value) { setValue(value, false); }
    void setValue(int value, bool animated) { setValueInternal(value, animated); }
    void setValueInternal(int value, bool animated = false);
    int minValue() const { return minValue_; }
    void setMinValue(int value);
    // Inclusive: a minimum of -64 with a resolution of 128 ends at 63.
    int maxValue() const { return minValue_ + knobResolution_ - 1; }
    int knobResolution() const { return knobResolution_; }
    // Counts the values in the range, not the steps between them. The current value is not clamped
    // again until the next setValue.
    void setKnobResolution(int resolution) { knobResolution_ = resolution; }
    double knobStepSize() const { return 1.0; }
    int hintValue() const { return hintValue_; }
    void setHintValue(int value) { hintValue_ = value; }
    float startAngle() const { return startAngle_; }
    void setStartAngle(float angle) { startAngle_ = angle; }
    float endAngle() const { return endAngle_; }
    void setEndAngle(float angle) { endAngle_ = angle; }
    float hintAngle() const { return hintAngle_; }
    void setHintAngle(float angle) { hintAngle_ = angle; }
    double holeRadius() const { return holeRadius_; }
    void setHoleRadius(double radius) { holeRadius_ = radius; }
    const cg::EdgeInsets& knobInsets() const { return knobInsets_; }
    void setKnobInsets(const cg::EdgeInsets& insets) { knobInsets_ = insets; }
    const cg::EdgeInsets& valueInsets() const { return valueInsets_; }
    void setValueInsets(const cg::EdgeInsets& insets) { valueInsets_ = insets; }
    const ui::Color& knobBackgroundColor() const { return knobBackgroundColor_; }
    void setKnobBackgroundColor(const ui::Color& color) { knobBackgroundColor_ = color; }
    const ui::Color& knobColor() const { return knobColor_; }
    void setKnobColor(const ui::Color& color) { knobColor_ = color; }
    bool renderRequest() const { return renderRequest_; }
    void setRenderRequest(bool request) { renderRequest_ = request; }
    cg::Point initialPosition() const { return initialPosition_; }
    void setInitialPosition(cg::Point point) { initialPosition_ = point; }

    const std::shared_ptr<SVPieArcView>& backgroundCircle() const { return backgroundCircle_; }
    const std::shared_ptr<SVPieArcView>& valueCircle() const { return valueCircle_; }
    // Angle in degrees of value x.
    double angleOf(int x) const;

private:
    cg::Rect drawingRect_() const;

    // value_ and fValue_ hold the same number; setValueInternal writes them together.
    int value_ = 0;
    float fValue_ = 0;
    int minValue_ = 0;
    int knobResolution_ = 100;
    int hintValue_ = 0;
    float startAngle_ = -270;
    float endAngle_ = 90;
    float hintAngle_ = 4;
    // Set to a quarter of the frame's width on construction and not changed by a later resize.
    double holeRadius_ = 0;
    cg::EdgeInsets knobInsets_{};
    cg::EdgeInsets valueInsets_{};
    ui::Color knobBackgroundColor_ = ui::Color::blackColor();
    ui::Color knobColor_ = ui::Color::blueColor();
    bool renderRequest_ = true;
    cg::Point initialPosition_{};
    std::shared_ptr<SVPieArcView> backgroundCircle_;
    std::shared_ptr<SVPieArcView> valueCircle_;
};
