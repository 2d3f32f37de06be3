// Toggles, switches, slider knob and wheel filmstrips for the toolkit's image controls.
#include <cmath>
#include <string>

#include "ArtworkRegistry.h"

namespace {

using artwork::writeImage;

std::shared_ptr<ui::Image> toggleImage(bool on, bool pressed)
{
    // The two flags change separate parts of the picture: pressed only lightens the plate, on only
    // recolours the dot, so all four combinations look different.
    return ui::Image::imageWithSize({40, 40}, 2.0, false, [&](cg::Context& c) {
        const cg::Rect r(3, 3, 34, 34);
        c.setFillColor(cg::Color::white(pressed ? 0.35 : 0.22));
        c.addRoundedRect(r, 6);
        c.fillPath();
        c.setFillColor(on ? cg::Color{1.0, 0.55, 0.1, 1} : cg::Color::white(0.1));
        c.fillEllipseInRect(cg::Rect(14, 14, 12, 12));
    });
}

std::shared_ptr<ui::Image> switchImage(int state, int states)
{
    return ui::Image::imageWithSize({60, 30}, 2.0, false, [&](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.2));
        c.addRoundedRect(cg::Rect(1, 1, 58, 28), 5);
        c.fillPath();
        // Spreads the states evenly over 36 points of travel: three states put the block at x = 4,
        // 22 and 40, and the last ends at 56, leaving the same 4-point margin as the first. The
        // 36.0 keeps the division fractional, and a single state skips it, since states - 1 would
        // be zero.
        const double x = 4 + (states > 1 ? 36.0 * state / (states - 1) : 0);
        c.setFillColor(cg::Color::white(0.85));
        c.fillRect(cg::Rect(x, 4, 16, 22));
    });
}

// A wheel of `frames` frames of 40 x 160 points stacked top to bottom; frame 0 shows the
// top of the travel.
std::shared_ptr<ui::Image> wheelStrip(int frames)
{
    const double w = 40, h = 160;
    return ui::Image::imageWithSize({w, h * frames}, 1.0, true, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const double top = h * i;
            c.setFillColor(cg::Color::white(0.12));
            c.fillRect(cg::Rect(0, top, w, h));
            // Ridges move down as the wheel turns up.
            const double shift = std::fmod(i * 3.0, 12.0);
            c.setStrokeColor(cg::Color::white(0.3));
            c.setLineWidth(1);
            // The shift runs through 0, 3, 6, 9 and then repeats, so the ridge pattern recurs
            // every four frames. The lowest ridge lies at 157, and the limit of h - 2 keeps its
            // stroke out of the next frame.
            for (double y = 4 + shift; y < h - 2; y += 12) {
                c.beginPath();
                c.moveToPoint({4, top + y});
                c.addLineToPoint({w - 4, top + y});
                c.strokePath();
            }
            // Runs from 8 in the first frame to 152 in the last of 128, so the 4-point bar stays
            // inside its own frame. The max avoids dividing by zero for a one-frame strip.
            const double mark = 8 + (h - 16) * i / std::max(1, frames - 1);
            c.setFillColor(cg::Color::white(0.9));
            c.fillRect(cg::Rect(4, top + mark - 2, w - 8, 4));
        }
    });
}

bool drawToggles(const std::string& folder)
{
    bool ok = writeImage(toggleImage(false, false), folder, "toggle_off") &&
              writeImage(toggleImage(true, false), folder, "toggle_on") &&
              writeImage(toggleImage(false, true), folder, "toggle_off_hilited") &&
              writeImage(toggleImage(true, true), folder, "toggle_on_hilited");
    // Testing ok in the loop condition stops at the first failed write, as the && chains do, so
    // later pictures are then not attempted.
    for (int i = 0; ok && i < 3; ++i)
        ok = writeImage(switchImage(i, 3), folder, "switch_" + std::to_string(i));
    auto knob = ui::Image::imageWithSize({16, 32}, 2.0, false, [](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.97));
        c.fillRect(cg::Rect(0, 0, 16, 32));
        c.setStrokeColor(cg::Color::white(0.28));
        c.setLineWidth(2);
        c.beginPath();
        c.moveToPoint({8, 0});
        c.addLineToPoint({8, 32});
        c.strokePath();
    });
    return ok && writeImage(knob, folder, "slider_knob") && writeImage(wheelStrip(128), folder, "modwheel") &&
           writeImage(wheelStrip(128), folder, "pitchwheel");
}

// Nothing else here refers to drawToggles; it is handed over only through this object.
const artwork::Registration registration("toggles", drawToggles, artwork::kDrawnForEveryExtension);

} // namespace
