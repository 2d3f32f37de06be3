/*
 * Holds the geometry, colours and swing of one cable and draws it. The setters store new values
 * and raise needToDraw; drawCable asks currentControlPoint for the curve's middle control point,
 * which moves the swing on and lowers the flag once the cable rests. Curve weights and swing
 * strengths come from tables shared by all cables. The swing is driven by elapsed time, so a late
 * drawing skips frames instead of slowing the motion.
 */
#include "SVPatchCable.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/RunLoop.h"

namespace {

struct Tables {
    // (1-t)^2, t(1-t), t^2 for t = k/12.
    std::array<std::array<float, 3>, SVPatchCable::kCurveSamples> weights{};
    std::array<float, SVPatchCable::kSwingFrames> ringing{};
};

const Tables& tables()
{
    // A local static is built once, on the first call, even if several threads arrive together.
    static const Tables t = [] {
        Tables built;
        for (int k = 0; k < SVPatchCable::kCurveSamples; ++k) {
            const double t = k / 12.0;
            // The middle weight leaves out the factor 2 of a quadratic curve, which drawCable
            // applies. At k = 6 the weights are 0.25 each, and with the factor they sum to 1.
            built.weights[size_t(k)] = {float((1 - t) * (1 - t)), float(t * (1 - t)), float(t * t)};
        }
        double b = 0.0;
        for (int i = 0; i < SVPatchCable::kSwingFrames; ++i) {
            // b climbs towards 1 as 0.3, 0.51, 0.657 and so on, while d falls from 1 to 0 and
            // fades the sine out. At frame 5 the sine is 1 and b about 0.882, giving 0.882 x 2.40
            // = 2.12.
            b = 0.7 * b + 0.3;
            const double d = (59.0 - i) / 59.0;
            const double s = std::sin(i * 3.14159265358979323846 / 10.0);
            built.ringing[size_t(i)] = float(b * (1.0 + 2.0 * d * d * d * d * s));
        }
        return built;
    }();
    return t;
}

} // namespace

const float* SVPatchCable::RingingTable() { return tables().ringing.data(); }

SVPatchCable::SVPatchCable(double width, double geometryScale)
{
    // Builds the tables now, so the first drawing does not have to.
    tables();
    coverImage = ui::Image::imageNamed("Hespa_Jackcover");
    liteColor = color;
    lineWidth = width;
    scale = geometryScale;
}

void SVPatchCable::setColor(const cg::Color& c)
{
    if (c == color)
        return;
    color = c;
    // The highlight is the body colour brightened and capped: 0.5 becomes 0.725, while 0.8 would
    // be 1.16 and stays at 1.
    auto lite = [](double v) { return std::clamp(v * 1.45, 0.0, 1.0); };
    liteColor = {lite(c.red), lite(c.green), lite(c.blue), c.alpha};
    needToDraw = true;
}

void SVPatchCable::setShadowColor(const cg::Color& c)
{
    shadowColor = c;
    needToDraw = true;
}

void SVPatchCable::setShadowOffset(cg::Size offset)
{
    if (offset == shadowOffset)
        return;
    shadowOffset = offset;
    needToDraw = true;
}

void SVPatchCable::setRect(const cg::Rect& start, const cg::Rect& end)
{
    rect1 = start;
    rect2 = end;
    startPt = start.center();
    endPt = end.center();
    // The swing starts from the middle of the straight line between the plugs, so a new cable
    // falls from taut into its sag.
    moveCtrlX = float((startPt.x + endPt.x) / 2.0);
    moveCtrlY = float((startPt.y + endPt.y) / 2.0);
    ringingFirst = true;
    ringingCounter = 0;
    updateControlPoint();
    needToDraw = true;
}

void SVPatchCable::setEndRect(const cg::Rect& end)
{
    if (end == rect2)
        return;
    rect2 = end;
    endPt = end.center();
    // The moving control point is left alone here, so a cable whose end is dragged swings on from
    // where it was last seen.
    ringingFirst = true;
    ringingCounter = 0;
    updateControlPoint();
    needToDraw = true;
}

float SVPatchCable::length_() const
{
    // Dividing by the scale gives the same length for the same cable on a smaller panel.
    return float(std::hypot(endPt.x - startPt.x, endPt.y - startPt.y) / scale);
}

float SVPatchCable::getBezierControl() const
{
    return std::clamp(100.0f - 0.1f * length_(), 0.0f, float(100.0 * scale));
}

float SVPatchCable::getRingingGain() const
{
    return 1.0f - std::min(std::max(length_(), 0.0f), 1200.0f) / 1200.0f;
}

void SVPatchCable::updateControlPoint()
{
    // y grows downwards, so the larger y belongs to the lower plug and adding to it makes the
    // cable sag. The curve does not reach this point: with plugs at 50 and a control point at 120,
    // its middle lies at 85.
    ctrlX = float((startPt.x + endPt.x) / 2.0);
    ctrlY = float(std::max(startPt.y, endPt.y)) + getBezierControl();
}

void SVPatchCable::randomizeRinging(const std::function<int()>& random)
{
    ringingFirst = true;
    const int r = random ? random() : 0;
    // Scales 0..2^31-1 to frames 0..29: 2^30 gives 15. The check below also keeps out -1, which
    // would mean a stopped swing.
    ringingCounter = int(double(r) * 30.0 / 2147483648.0);
    if (ringingCounter >= kSwingFrames || ringingCounter < 0)
        ringingCounter = 0;
    needToDraw = true;
}

void SVPatchCable::stopRinging()
{
    ringingFirst = true;
    // -1 marks the swing as stopped. The flag is still raised, because one more drawing is needed
    // to show the cable at rest.
    ringingCounter = -1;
    needToDraw = true;
}

cg::Point SVPatchCable::currentControlPoint()
{
    if (ringCable && ringingCounter != -1) {
        const double now = fnd::RunLoop::main().now();
        int frame;
        // Time counts from the first call after a restart, not from the restart itself.
        // ringingCounter stays the start frame: 0.5 seconds after a start at frame 10, the frame
        // is 40.
        if (ringingFirst) {
            startTime = now;
            frame = ringingCounter;
        } else {
            frame = ringingCounter + int((now - startTime) * 60.0);
        }
        if (frame >= 0 && frame < kSwingFrames) {
            // The start and the distance to cover are fixed once, as moveCtrlX and moveCtrlY are
            // overwritten on each swing frame.
            if (ringingFirst) {
                prevCtrlX = moveCtrlX;
                prevCtrlY = moveCtrlY;
                diffX = ctrlX - prevCtrlX;
                diffY = ctrlY - prevCtrlY;
                ringingFirst = false;
            }
            // Gain blends between the table and rest. With gain 0.5 and a table value of 0.3, k is
            // 1 - 0.5 x 0.7 = 0.65; with gain 0, k is 1 and the cable rests at once.
            const float k = 1.0f - getRingingGain() * (1.0f - tables().ringing[size_t(frame)]);
            moveCtrlX = prevCtrlX + k * diffX;
            moveCtrlY = prevCtrlY + k * diffY;
            needToDraw = true;
            return {moveCtrlX, moveCtrlY};
        }
    }
    // Reached when the swing is over, stopped or turned off; lowering the flag ends the redraws.
    needToDraw = false;
    return {ctrlX, ctrlY};
}

void SVPatchCable::drawCable(cg::Context& context)
{
    const cg::Point c = currentControlPoint();
    // The start plug comes first, then 13 samples from t = 0 to 1, so the first two points
    // coincide.
    std::array<cg::Point, kCurveSamples + 1> points;
    points[0] = startPt;
    for (int k = 0; k < kCurveSamples; ++k) {
        const auto& w = tables().weights[size_t(k)];
        points[size_t(k + 1)] = {w[0] * startPt.x + 2.0 * w[1] * c.x + w[2] * endPt.x,
                                 w[0] * startPt.y + 2.0 * w[1] * c.y + w[2] * endPt.y};
    }
    auto strokePolyline = [&](double dx, double dy) {
        context.beginPath();
        context.moveToPoint({points[0].x + dx, points[0].y + dy});
        for (size_t i = 1; i < points.size(); ++i)
            context.addLineToPoint({points[i].x + dx, points[i].y + dy});
        context.strokePath();
    };

    context.saveGState();
    context.setLineCap(cg::LineCap::Round);
    context.setLineJoin(cg::LineJoin::Bevel);
    if (shadowOffset.width != 0.0 || shadowOffset.height != 0.0) {
        // The shadow hangs from both plugs and lies displaced in between.
        const double ox = shadowOffset.width;
        const double oy = shadowOffset.height;
        context.beginPath();
        context.moveToPoint(points[0]);
        context.addLineToPoint({points[0].x + ox, points[0].y + oy});
        for (size_t i = 1; i < points.size(); ++i)
            context.addLineToPoint({points[i].x + ox, points[i].y + oy});
        context.addLineToPoint(points.back());
        context.setStrokeColor(shadowColor);
        context.setLineWidth(lineWidth);
        context.strokePath();
    }
    // Later strokes cover earlier ones. For a width of 7 the outline is 9 wide and shows 1 on
    // either side, and the highlight is 2.5 wide, moved 1.75 right and up.
    context.setStrokeColor({0.27, 0.27, 0.27, 1.0});
    context.setLineWidth(lineWidth + 2.0);
    strokePolyline(0.0, 0.0);
    context.setStrokeColor(color);
    context.setLineWidth(lineWidth);
    strokePolyline(0.0, 0.0);
    context.setStrokeColor(liteColor);
    context.setLineWidth(lineWidth / 2.0 - 1.0);
    strokePolyline(lineWidth / 4.0, -lineWidth / 4.0);
    context.restoreGState();
}

void SVPatchCable::drawPlug(cg::Context& context, const cg::Rect& bounds) const
{
    if (!coverImage || !coverImage->cgImage())
        return;
    for (const cg::Rect* rect : {&rect1, &rect2}) {
        // Until setRect gives it a place, a plug's rectangle is null and is skipped.
        if (rect->isNull())
            continue;
        // The picture is drawn in a flipped space so that it shows upright at the plug.
        context.saveGState();
        context.translateCTM(0.0, bounds.height());
        context.scaleCTM(1.0, -1.0);
        // The y is mirrored to undo the flip: a plug at 22..56 in a height of 300 is drawn at
        // 244..278 and lands back on 22..56.
        context.drawImage({rect->minX(), bounds.height() - rect->maxY(), rect->width(), rect->height()},
                          *coverImage->cgImage());
        context.restoreGState();
    }
}
