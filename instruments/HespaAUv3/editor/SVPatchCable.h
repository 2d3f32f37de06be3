#pragma once

// One patch cable of the Hespa patch page: two plug rectangles joined by a sagging
// quadratic curve drawn as a 14-point polyline (shadow, outline, body, highlight). After
// it is plugged, or when the page comes up, the cable swings for up to a second, timed by
// the main run loop's clock so the swing is the same at any redraw rate.

#include <functional>
#include <memory>

#include "graphics/Color.h"
#include "graphics/Context.h"
#include "graphics/Geometry.h"
#include "ui/Image.h"

class SVPatchCable {
public:
    static constexpr int kSwingFrames = 60;
    static constexpr int kCurveSamples = 13;

    // Swing strength per frame, 60 frames a second: rises from 0.3, overshoots to about
    // 2.12 at frame 5, rings with a 20-frame period and settles on 1.
    static const float* RingingTable();

    SVPatchCable(double lineWidth, double scale);

    void setColor(const cg::Color& color);
    void setShadowColor(const cg::Color& color);
    void setShadowOffset(cg::Size offset);
    void setRect(const cg::Rect& start, const cg::Rect& end);
    void setEndRect(const cg::Rect& end);
    void updateControlPoint();
    // The sag below the lower plug: 100 - L/10 scaled points, within 0..100 x scale.
    float getBezierControl() const;
    // 1 for a cable of no length, falling to 0 at 1200 scaled points.
    float getRingingGain() const;
    // Starts a swing at a frame 0..29 drawn from `random` (a number 0..2^31-1).
    void randomizeRinging(const std::function<int()>& random);
    void stopRinging();

    void drawPlug(cg::Context& context, const cg::Rect& bounds) const;
    void drawCable(cg::Context& context);
    // The control point the next drawing uses, advancing the swing (without drawing).
    cg::Point currentControlPoint();

    bool needToDraw = true;
    bool ringCable = true;
    bool ringingFirst = true;
    int ringingCounter = 0;
    float ctrlX = 0.0f;
    float ctrlY = 0.0f;
    float prevCtrlX = 0.0f;
    float prevCtrlY = 0.0f;
    float moveCtrlX = 0.0f;
    float moveCtrlY = 0.0f;
    float diffX = 0.0f;
    float diffY = 0.0f;
    cg::Color color = cg::Color::white(1.0);
    cg::Color shadowColor = cg::Color::white(0.0, 0.5);
    cg::Color liteColor = cg::Color::white(1.0);
    std::shared_ptr<ui::Image> coverImage;
    double lineWidth = 0.0;
    double scale = 1.0;
    double startTime = 0.0;
    cg::Size shadowOffset{0.0, 10.0};
    cg::Point startPt{};
    cg::Point endPt{};
    cg::Rect rect1 = cg::Rect::null();
    cg::Rect rect2 = cg::Rect::null();

private:
    float length_() const;
};
