/*
 * Draws the knob in two passes inside one transparency layer: a ring open at the bottom, then a
 * wedge and hole for the current step. Both passes take their start and sweep from the angles set
 * in the constructor, and each saves and restores the graphics state because it changes the clip
 * and blend mode.
 */
#include "SVLurvikKnob.h"

#include <cmath>

namespace {
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
}

SVLurvikKnob::SVLurvikKnob(const cg::Rect& frame) : SVPalvioEffectKnob(frame)
{
    // Angles grow clockwise on screen from the right, so the sweep runs from 135 at the lower left
    // over the top to 405, which is 45 at the lower right.
    setStarAngle(135.0f);
    setAngle(270.0f);
    setHoleRadius(10.0);
    setKnobColor(ui::Color::whiteColor());
    setKnobInsets({});
    setKnobResolution(128);
    updateKnobStepSize();
}

void SVLurvikKnob::drawRect(cg::Context& context, const cg::Rect& rect)
{
    // Drawn as a group of its own, so that the clear blend mode empties this knob's
    // drawing and not what lies below it.
    context.beginTransparencyLayer(1.0);
    context.clearRect(rect);
    const cg::EdgeInsets insets = knobInsets();
    const cg::Rect b = bounds();
    const cg::Rect knob{b.origin.x + insets.left, b.origin.y + insets.top, b.width() - insets.left - insets.right,
                        b.height() - insets.top - insets.bottom};
    // The ring has to come first: its clear fill empties the whole inside and would wipe out a
    // wedge already drawn.
    drawOuterBound(context, knob);
    drawDefaultValue(context, knob.insetBy(2.0, 2.0), intValue());
    context.endTransparencyLayer();
}

void SVLurvikKnob::drawOuterBound(cg::Context& context, const cg::Rect& rect) const
{
    if (rect.isEmpty() || rect.isNull())
        return;
    context.saveGState();
    context.beginPath();
    context.addEllipseInRect(rect);
    context.clip();
    const cg::Rect a = rect.insetBy(1.0, 1.0);
    const cg::Point c = a.center();
    context.setFillColor({1.0, 1.0, 1.0, 0.7});
    context.fillEllipseInRect(a);
    // Empty the inside, leaving a ring 2 points wide, then the bottom quarter of the ring.
    context.setBlendMode(cg::BlendMode::Clear);
    const double inner = a.width() / 2.0 - 2.0;
    context.fillEllipseInRect({c.x - inner, c.y - inner, 2.0 * inner, 2.0 * inner});
    const double start = starAngle() * kRadiansPerDegree;
    context.beginPath();
    context.moveToPoint(c);
    // The direction flag is false here and true for the wedge, so this sector takes the short way
    // between the same two angles, across the bottom. Its radius of 100 overshoots the ring, and
    // the clip keeps it inside the knob.
    context.addArc(c, 100.0, start, start + angle() * kRadiansPerDegree, false);
    context.closePath();
    context.fillPath();
    context.restoreGState();
}

void SVLurvikKnob::drawDefaultValue(cg::Context& context, const cg::Rect& rect, int64_t step) const
{
    if (rect.isEmpty() || rect.isNull())
        return;
    const cg::Rect b = rect.insetBy(1.0, 1.0);
    const cg::Point c = b.center();
    context.saveGState();
    context.beginPath();
    context.addEllipseInRect(rect);
    context.clip();
    // The top step fills the whole sweep: with 128 steps, step 127 gives 270 degrees and step 0
    // gives none.
    const float sweep = angle() * float(step) / float(knobResolution() - 1);
    const double start = starAngle() * kRadiansPerDegree;
    context.setFillColor(knobColor());
    context.beginPath();
    context.moveToPoint(c);
    context.addArc(c, (b.width() - 4.0) / 2.0, start, start + double(sweep) * kRadiansPerDegree, true);
    context.closePath();
    context.fillPath();
    // The value serves as the hole's full width, so 22 reaches 11 points from the centre.
    const double d = holeRadius();
    const cg::Rect hole{c.x - d / 2.0, c.y - d / 2.0, d, d};
    // Clearing first lets the translucent fill tint the panel behind the knob instead of the
    // wedge.
    context.setBlendMode(cg::BlendMode::Clear);
    context.fillEllipseInRect(hole);
    context.setBlendMode(cg::BlendMode::Normal);
    context.setFillColor({1.0f / 255.0f, 26.0f / 255.0f, 59.0f / 255.0f, 0.6f});
    context.fillEllipseInRect(hole);
    context.restoreGState();
}
