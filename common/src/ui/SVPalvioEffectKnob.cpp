/*
 * Draws a round knob as a coloured sector with a number in its middle and changes its step by
 * dragging, circling or flicking. Touch-down stores the starting region and arms a one-time
 * smoothing flag; each accepted move then goes to linear or rotary tracking, which proposes a step
 * through changeValue(). Drawing reads the resulting intValue_ and the display text. Hit tests and
 * drawing share starAngle_ and angle_, so the sector's edge follows the finger.
 */
#include "ui/SVPalvioEffectKnob.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "plugin/CParameter.h"
#include "ui/Font.h"
#include "ui/SMKnobPreference.h"

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Cap height of the knob's font as a share of its size; the text box is placed by it.
constexpr double kCapHeightRatio = 0.7;
constexpr double kFontSize = 12.0;

} // namespace

SVPalvioEffectKnob::SVPalvioEffectKnob(const cg::Rect& frame) : SVStepKnob(frame)
{
    setBackgroundColor(ui::Color::clearColor());
    setMultipleTouchEnabled(false);
    minimum_ = 0.0f;
    maximum_ = 1.0f;
    updateKnobStepSize();
}

void SVPalvioEffectKnob::setValue(float value)
{
    intValue_ = CParameter::QuantizeToInt(value, steps_(), 0);
    value_ = value;
    // Replaces any custom text, so setValueDisplay() has to be called after the value is set.
    valueDisplay_ = std::to_string(intValue_);
    setNeedsDisplay();
}

void SVPalvioEffectKnob::setValueDisplay(const std::string& text)
{
    valueDisplay_ = text;
    setNeedsDisplay();
}

// Returns 2 for the upper half, 1 for the lower right and 0 for the lower left, with the scale's
// gap between the last two.
int SVPalvioEffectKnob::fingerPosition(cg::Point p) const
{
    const cg::Point c = centerPoint();
    if (p.y <= c.y)
        return 2;
    return p.x >= c.x ? 1 : 0;
}

// Half its side equals the radius used by inKnobsDeadBand(), so a change to one factor needs the
// other changed as well.
cg::Rect SVPalvioEffectKnob::deadbandRect() const
{
    const double side = hitRect().width() * 0.5;
    const cg::Point c = centerPoint();
    return {c.x - side * 0.5, c.y - side * 0.5, side, side};
}

bool SVPalvioEffectKnob::inKnobsDeadBand(cg::Point p) const
{
    const cg::Point c = centerPoint();
    return std::hypot(p.x - c.x, p.y - c.y) < hitRect().width() * 0.25;
}

// Rounds to tens counted from the minimum: with a minimum of 0, 57 becomes 60; with a minimum of
// 5, 47 becomes 45.
int64_t SVPalvioEffectKnob::calcRoundedValue(int64_t v) const
{
    const double n = std::round((static_cast<double>(v) - minimum_) / 10.0);
    return static_cast<int64_t>(minimum_ + 10.0 * n);
}

int64_t SVPalvioEffectKnob::deltaFlickAction(const ui::Touch& touch, const ui::Event& event) const
{
    const int64_t v = intValue_;
    if (event.timestamp() - initialTime_ >= kFlickWindow)
        return v;
    const cg::Point p = touch.locationInView(this);
    const double dx = p.x - initialPosition_.x;
    const double dy = initialPosition_.y - p.y;
    if (dx * dx + dy * dy <= 100.0)
        return v;
    if (std::fabs(dx) > std::fabs(dy))
        return dx > 0 ? v + 1 : v - 1;
    // On wide ranges a vertical flick lands on a round ten: from 47 with minimum 0, up gives 57
    // and then 60, down gives 37 and then 40.
    if (maximum_ - minimum_ >= 200.0f)
        return calcRoundedValue(dy > 0 ? v + 10 : v - 10);
    return dy > 0 ? v + 1 : v - 1;
}

void SVPalvioEffectKnob::rotaryTrackingWithTouches(const ui::Touch& touch, const ui::Event&)
{
    const cg::Point p = touch.locationInView(this);
    if (inKnobsDeadBand(p))
        return;
    const int f = fingerPosition(p);
    if (f != previousFingerPosition_) {
        // Crossing the gap at the bottom pins the knob to the end it came from.
        if (previousFingerPosition_ == 0 && f == 1) {
            // The stored region stays unchanged, so the pin holds while the finger remains on the
            // wrong side of the gap.
            changeValue(0);
            return;
        }
        if (previousFingerPosition_ == 1 && f == 0) {
            changeValue(knobResolution_ - 1);
            return;
        }
        previousFingerPosition_ = f;
    }
    const cg::Point c = centerPoint();
    const auto a = static_cast<float>(std::atan2(p.y - c.y, p.x - c.x) * 57.29578);
    // Turns the angle into one that runs clockwise from -90 at the bottom through 0 at the left
    // and 90 at the top.
    const float b = a + 180.0f > 270.0f ? a - 180.0f : a + 180.0f;
    // If starAngle_ is 120, angle_ 300 and there are 128 steps, a finger at the top gives (60 +
    // 90) * 127 / 300 = 63.5, cut to step 63.
    const float position = (180.0f - starAngle_ + b) * static_cast<float>(knobResolution_ - 1) / angle_;
    // A zero angle_ can make the position infinite or NaN, and casting an out-of-range float is
    // undefined, so both are handled before the conversion.
    int64_t step = std::isfinite(position) ? static_cast<int64_t>(std::clamp(position, -1.0f, float(INT_MAX))) : 0;
    step = std::clamp<int64_t>(step, 0, knobResolution_ - 1);
    if (rotaryModeFirstValueChangeInterpolationFlag_) {
        rotaryModeFirstValueChangeInterpolationFlag_ = false;
        // The first move goes only halfway, which softens the jump when the finger lands far from
        // the value: from 20 towards 60 it sets 40. Later moves follow directly.
        step = static_cast<int64_t>(static_cast<double>(intValue_ + step) * 0.5);
    }
    changeValue(step);
}

void SVPalvioEffectKnob::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    if (touches.empty() || !event)
        return;
    const cg::Point p = touches.front()->locationInView(this);
    previousFingerPosition_ = fingerPosition(p);
    rotaryModeFirstValueChangeInterpolationFlag_ = true;
    beginTracking_(p, event->timestamp());
}

void SVPalvioEffectKnob::touchesMoved(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!trackingKnob_ || touches.empty() || !event)
        return;
    const ui::Touch& touch = *touches.front();
    if (!trackMove_(touch.locationInView(this), event->timestamp(), false))
        return;
    // Every mode other than linear is treated as rotary.
    if (SMKnobPreference::sharedInstance().defaultKnobMode() == UIKnobModeLinear)
        linearTrackingWithTouches(touch, *event);
    else
        rotaryTrackingWithTouches(touch, *event);
}

void SVPalvioEffectKnob::fillSector_(cg::Context& context, const cg::Rect& knob, double sweepDegrees) const
{
    const cg::Point c = knob.center();
    const double start = starAngle_ * kRadiansPerDegree;
    context.beginPath();
    context.moveToPoint(c);
    // The arc ends 2 points inside the edge: a knob 44 wide gets a radius of 20.
    context.addArc(c, (knob.width() - 4.0) * 0.5, start, start + sweepDegrees * kRadiansPerDegree, true);
    context.closePath();
    context.fillPath();
}

void SVPalvioEffectKnob::drawCircle_(cg::Context& context, const cg::Rect& knob) const
{
    context.saveGState();
    context.beginPath();
    context.addEllipseInRect(knob);
    // The clip is undone by the restore below, so it does not carry over into the next drawing
    // step.
    context.clip();
    context.setFillColor({1.0, 1.0, 1.0, 0.1});
    fillSector_(context, knob, angle_ * 128.0 / static_cast<double>(knobResolution_ - 1));
    context.restoreGState();
}

void SVPalvioEffectKnob::drawDefaultValue_(cg::Context& context, const cg::Rect& knob) const
{
    context.saveGState();
    context.beginPath();
    context.addEllipseInRect(knob);
    context.clip();
    context.setFillColor(knobColor_);
    // With angle_ at 300, step 5 of 11 fills 300 * 5 / 10 = 150 degrees.
    fillSector_(context, knob, angle_ * static_cast<double>(intValue_) / static_cast<double>(knobResolution_ - 1));
    const cg::Point c = knob.center();
    // holeRadius_ is used as the full width of the hole, not as half of it.
    const cg::Rect hole{c.x - holeRadius_ * 0.5, c.y - holeRadius_ * 0.5, holeRadius_, holeRadius_};
    context.setBlendMode(cg::BlendMode::Clear);
    context.fillEllipseInRect(hole);
    // Clear mode would erase instead of paint, so normal blending must return before the black
    // fill.
    context.setBlendMode(cg::BlendMode::Normal);
    context.setFillColor({0.0, 0.0, 0.0, 1.0});
    context.fillEllipseInRect(hole);
    context.restoreGState();
}

void SVPalvioEffectKnob::drawParamNameHorizontal_(cg::Context& context, const cg::Rect& knob) const
{
    cg::TextAttributes text = ui::Font::fontWithName(kFontName, kFontSize).textAttributes();
    text.alignment = cg::TextAlignment::Center;
    text.wraps = false;
    // For a knob 40 high at y = 0, (40 - 8.4) / 2 - 3 puts the top of the box at 12.8.
    const double top = knob.origin.y + (knob.height() - kFontSize * kCapHeightRatio) * 0.5 - 3.0;
    const cg::Rect box{knob.origin.x, top, knob.width(), knob.height()};
    context.saveGState();
    context.clipToRect(box);
    // The shadow: offset by one point, a third as dark as opaque black.
    text.color = {0.0, 0.0, 0.0, 1.0 / 3.0};
    context.drawText(valueDisplay_, {box.origin.x + 1.0, box.origin.y + 1.0, box.width(), box.height()}, text);
    text.color = {1.0, 1.0, 1.0, 1.0};
    // Drawn after the shadow so that the white text lies over it.
    context.drawText(valueDisplay_, box, text);
    context.restoreGState();
}

void SVPalvioEffectKnob::drawRect(cg::Context& context, const cg::Rect& rect)
{
    // Drawn as a group of its own, so that clearing (the rectangle, the hole) clears this
    // knob's drawing and not what lies below it.
    context.beginTransparencyLayer(1.0);
    context.clearRect(rect);
    const cg::Rect knob = imageRectForInsets(bounds(), knobInsets_);
    drawCircle_(context, knob);
    drawDefaultValue_(context, knob);
    // The text must come last, because the value step clears and blackens the middle where it
    // stands.
    drawParamNameHorizontal_(context, knob);
    context.endTransparencyLayer();
}
