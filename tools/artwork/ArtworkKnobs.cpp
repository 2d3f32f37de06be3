// Knob filmstrips and touch-pad pictures for the toolkit's knobs and pad.
#include <cmath>

#include "ArtworkRegistry.h"

namespace {

using artwork::writeImage;

// `frames` square frames of `side` points stacked top to bottom; frame 0 points to the
// low end of a 300-degree scale, the last frame to its high end.
std::shared_ptr<ui::Image> knobStrip(int frames, double side)
{
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{side / 2, side * i + side / 2};
            const double radius = side / 2 - 3;
            c.setFillColor(cg::Color::white(0.18));
            c.fillEllipseInRect(cg::Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
            // Clockwise from 30 degrees left of straight down (screen angles grow clockwise).
            const double degrees = 120.0 + 300.0 * i / std::max(1, frames - 1);
            const double a = degrees * M_PI / 180.0;
            c.setStrokeColor(cg::Color{1.0, 0.55, 0.1, 1});
            c.setLineWidth(3);
            c.beginPath();
            c.moveToPoint(centre);
            c.addLineToPoint({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
            c.strokePath();
        }
    });
}

std::shared_ptr<ui::Image> padBackground()
{
    return ui::Image::imageWithSize({200, 200}, 2.0, true, [](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.1));
        c.fillRect(cg::Rect(0, 0, 200, 200));
        c.setStrokeColor(cg::Color::white(0.25));
        c.setLineWidth(1);
        for (double x = 25; x < 200; x += 25) {
            c.beginPath();
            c.moveToPoint({x, 0});
            c.addLineToPoint({x, 200});
            c.moveToPoint({0, x});
            c.addLineToPoint({200, x});
            c.strokePath();
        }
    });
}

std::shared_ptr<ui::Image> padLight()
{
    return ui::Image::imageWithSize({24, 24}, 2.0, false, [](cg::Context& c) {
        c.setFillColor(cg::Color{0.4, 0.8, 1.0, 0.9});
        c.fillEllipseInRect(cg::Rect(2, 2, 20, 20));
    });
}

bool drawKnobs(const std::string& folder)
{
    return writeImage(knobStrip(128, 48), folder, "knob") && writeImage(knobStrip(100, 48), folder, "rotary_knob") &&
           writeImage(padBackground(), folder, "touchpad_background") &&
           writeImage(padLight(), folder, "touchpad_light");
}

const artwork::Registration registration("knobs", drawKnobs, artwork::kDrawnForEveryExtension);

} // namespace
