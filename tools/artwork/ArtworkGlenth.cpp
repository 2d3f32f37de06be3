// Placeholder artwork of the Glenth editor: the background with the LCD bezel, the
// effect box and the knob captions, knob filmstrips in two sizes (128 frames), the
// effect slot and chord buttons in their two states, the eight category buttons up and
// down, the glare over the display, the octave and scale buttons and the keys, at the
// panel's sizes.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;

// Components run from 0 to 1. The divisor is written 255.0 because integer division would turn a
// value such as 203 / 255 into 0.
const cg::Color kBody{0.16, 0.17, 0.19, 1};
const cg::Color kInk{0.85, 0.87, 0.9, 1};
const cg::Color kLit{0, 203 / 255.0, 241 / 255.0, 1};
const cg::Color kPlate{0, 55 / 255.0, 83 / 255.0, 1};
const cg::Color kBorder{0, 135 / 255.0, 137 / 255.0, 1};

// Drawing code works in points at the given w and h, with a default scale of 2. The knob strips
// bypass this helper and ask for scale 1.
std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw, double scale = 2.0) {
    return ui::Image::imageWithSize({w, h}, scale, false, draw);
}

// Centres one unwrapped line across r. The vertical place comes from the frame the caller passes,
// so callers work out its top themselves.
void text(cg::Context& c, const std::string& s, const cg::Rect& r, double size, const cg::Color& color) {
    cg::TextAttributes a;
    a.size = size;
    a.weight = 700;
    a.color = color;
    a.alignment = cg::TextAlignment::Center;
    a.wraps = false;
    c.drawText(s, r, a);
}

// Square frames stacked top to bottom, the pointer sweeping 300 degrees from lower left.
std::shared_ptr<ui::Image> knobStrip(double side) {
    const int frames = 128;
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            // Frame i covers y from side * i to side * (i + 1). With side 57, frame 2 starts at
            // 114 and its centre lies at 142.5.
            const cg::Point centre{side / 2, side * i + side / 2};
            // The 1.5 point margin keeps each disc inside its own frame, so no edge shows up in
            // the frame above or below.
            const double radius = side / 2 - 1.5;
            c.setFillColor(cg::Color::white(0.04));
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            const double inner = radius * 0.8;
            c.setFillColor(cg::Color::white(0.3));
            c.fillEllipseInRect({centre.x - inner, centre.y - inner, 2 * inner, 2 * inner});
            // Dividing by frames - 1 makes the last frame land exactly on the end of the sweep:
            // frame 0 gives 120 degrees, frame 127 gives 420, which is 60. Since y grows
            // downwards, these are lower left and lower right. Straight up, 270, falls between
            // frames 63 and 64.
            const double a = (120.0 + 300.0 * i / (frames - 1)) * M_PI / 180.0;
            c.setStrokeColor(kLit);
            c.setLineWidth(std::max(2.0, side / 16));
            c.beginPath();
            c.moveToPoint({centre.x + inner * 0.2 * std::cos(a), centre.y + inner * 0.2 * std::sin(a)});
            c.addLineToPoint({centre.x + (inner - 1) * std::cos(a), centre.y + (inner - 1) * std::sin(a)});
            c.strokePath();
        }
    });
}

// A captioned push button; lit when on.
std::shared_ptr<ui::Image> button(double w, double h, const std::string& caption, bool on,
                                  double fontSize = 9) {
    auto image = picture(w, h, [=](cg::Context& c) {
        c.setFillColor(on ? kPlate : cg::Color::white(0.1));
        c.addRoundedRect({1, 1, w - 2, h - 2}, 4);
        c.fillPath();
        c.setStrokeColor(on ? kLit : cg::Color::white(0.4));
        c.setLineWidth(1);
        // The outline is inset half a point more than the fill, so the 1 point line covers 1 to 2
        // from the edge and stays on the filled shape.
        c.addRoundedRect({1.5, 1.5, w - 3, h - 3}, 4);
        c.strokePath();
        text(c, caption, {0, h / 2 - fontSize * 0.75, w, fontSize * 1.6}, fontSize, on ? kLit : kInk);
    });
    // The description repeats the caption, frame and size of the text call above, so a change to
    // one has to be made in both. A blank caption has nothing to describe.
    if (!caption.empty())
        artwork::describeCaptions(image,
                                  {{caption, {0, h / 2 - fontSize * 0.75, w, fontSize * 1.6}, fontSize}});
    return image;
}

std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 24 : 38, h = black ? 55 : 95;
    return picture(w, h, [=](cg::Context& c) {
        // A black key is two shapes: this light one, then a narrower and shorter dark one over it.
        // That leaves 1.5 points of light edge at the left, right and bottom, and none at the top,
        // where both start at y 0.
        if (black) {
            c.setFillColor(cg::Color::white(0.55));
            c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
            c.fillPath();
        }
        c.setFillColor(black ? (on ? kBorder : cg::Color::white(0.08))
                             : (on ? cg::Color{0.7, 0.92, 0.97, 1} : cg::Color::white(0.97)));
        c.addRoundedRect(black ? cg::Rect{2.5, 0, w - 5, h - 2.5} : cg::Rect{1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

// A faint diagonal sheen over the display glass.
std::shared_ptr<ui::Image> glare() {
    return picture(306, 238, [](cg::Context& c) {
        c.setFillColor(cg::Color::white(1, 0.07));
        c.beginPath();
        c.moveToPoint({0, 0});
        c.addLineToPoint({150, 0});
        // The right side runs from x 150 at the top to x 40 at the bottom, which gives the sheen
        // its slant.
        c.addLineToPoint({40, 238});
        c.addLineToPoint({0, 238});
        c.closePath();
        c.fillPath();
    });
}

struct Caption {
    const char* text;
    cg::Rect under; // the knob's frame
};

// The knob captions the background paints, each under its knob.
const Caption knobCaptions[] = {
    {"ATTACK", {621, 218, 49, 49}},    {"RELEASE", {680, 218, 49, 49}}, {"DRIVE", {621, 292, 49, 49}},
    {"LFO SPEED", {680, 292, 49, 49}}, {"VOLUME", {648, 80, 57, 57}},   {"EDIT 1", {68, 159, 49, 49}},
    {"EDIT 2", {68, 231, 49, 49}},
};
// These three frames are used by both backgroundLayout() and background(), so the reported layout
// follows the painted one when they are edited.
const cg::Rect kEffectBox{28, 40, 130, 250};
const cg::Rect kEffectTitle{28, 88, 130, 12};
const cg::Rect kBezel{168, 76, 366, 252};

cg::Rect captionFrame(const Caption& k) {
    // The frame extends 20 points past the knob on both sides, so a caption wider than its knob
    // still fits on one line and stays centred. ATTACK, under {621, 218, 49, 49}, gets {601, 269,
    // 89, 10}.
    return {k.under.minX() - 20, k.under.maxY() + 2, k.under.width() + 40, 10};
}

// The panels (the effect box and the display's bezel; neither has a title bar) and the
// captions the background paints, for the layout check.
artwork::PageLayout backgroundLayout() {
    artwork::PageLayout layout;
    layout.panels.push_back({"EFFECT", kEffectBox, {}});
    layout.panels.push_back({"DISPLAY", kBezel, {}});
    layout.captions.push_back({"EFFECT", kEffectTitle, 8});
    // The font sizes here, 8 for the title and 7 for the knobs, are separate literals from those
    // in background() and must be kept equal to them.
    for (const auto& k : knobCaptions)
        layout.captions.push_back({k.text, captionFrame(k), 7});
    return layout;
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 480, [](cg::Context& c) {
        c.setFillColor(kBody);
        c.fillRect({0, 0, 768, 480});
        text(c, "GLENTH", {300, 30, 168, 30}, 24, kInk);
        // The LCD bezel around the category column, title and list.
        c.setFillColor(cg::Color::white(0.05));
        c.addRoundedRect(kBezel, 8);
        c.fillPath();
        c.setFillColor(cg::Color{0, 0.1, 0.15, 1});
        // The screen sits inside the bezel, which starts at x 168, so 72 points remain free on its
        // left for the category column.
        c.addRoundedRect({240, 96, 287, 220}, 4);
        c.fillPath();
        // The effect section's box.
        c.setStrokeColor(cg::Color::white(0.45));
        c.setLineWidth(1);
        c.addRoundedRect(kEffectBox, 5);
        c.strokePath();
        text(c, "EFFECT", kEffectTitle, 8, kInk);
        c.setFillColor(kPlate);
        c.addRoundedRect({38, 104, 110, 36}, 3);
        c.fillPath();
        for (const auto& k : knobCaptions)
            text(c, k.text, captionFrame(k), 7, kInk);
        c.setFillColor(cg::Color::white(0.06));
        c.fillRect({8, 372, 752, 106});
    });
}

bool drawGlenth(const std::string& folder) {
    // The name is a std::string because the category names are joined at run time in a temporary
    // that a plain pointer would outlive.
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    std::vector<Named> images = {
        {"Glenth_background", background()},
        {"Glenth_Large_Knob", knobStrip(57)},
        {"Glenth_Small_Knob", knobStrip(49)},
        {"Glenth_ChordButton_Off", button(69, 44, "CHORD", false)},
        {"Glenth_ChordButton_On", button(69, 44, "CHORD", true)},
        {"Glenth_FX1Button_Off", button(47, 37, "FX1", false)},
        {"Glenth_FX1Button_On", button(47, 37, "FX1", true)},
        {"Glenth_FX2Button_Off", button(47, 37, "FX2", false)},
        {"Glenth_FX2Button_On", button(47, 37, "FX2", true)},
        {"Glenth_Octave_Up", button(25, 29, "+", false, 12)},
        {"Glenth_Octave_Down", button(24, 29, "-", false, 12)},
        {"Glenth_Scale_Button", button(48, 29, "SCALE", false, 8)},
        {"Glenth_Glare", glare()},
        {"Glenth_Key_White_Off", key(false, false)},
        {"Glenth_Key_White_On", key(false, true)},
        {"Glenth_Key_Black_Off", key(true, false)},
        {"Glenth_Key_Black_On", key(true, true)},
    };
    const char* const categories[] = {"All", "Key", "Strings", "Brass", "BL", "Synth", "Misc", "User"};
    for (const char* category : categories) {
        // The User button is 33 points high and the others 29. Of these names only Strings has
        // more than five letters, so it alone drops to size 7.
        const double h = std::string(category) == "User" ? 33 : 29;
        const double size = std::string(category).size() > 5 ? 7 : 8;
        images.push_back(
            {std::string("Glenth_Button_") + category + "_Down", button(45, h, category, true, size)});
        images.push_back(
            {std::string("Glenth_Button_") + category + "_Up", button(45, h, category, false, size)});
    }
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Glenth_background");
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Constructing this object at static initialisation ties the name to drawGlenth, which nothing
// else in this file calls. It comes last, after the constants the drawing uses.
const artwork::Registration registration("glenth", drawGlenth);

} // namespace
