// Placeholder artwork of the Norrow editor: the background with its display strip and captions, the
// reflection over it, the knob filmstrip, the pads, LEDs, the FX/group button states and
// the program and sample buttons.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;

// Stills go through this helper, which passes 2.0 as the second argument of imageWithSize;
// knobStrip calls imageWithSize itself with 1.0, as its 128 frames of 45 already make a strip 5760
// high.
std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}

// Dividing by 255.0 keeps the arithmetic in floating point; with a plain 255 the integer division
// would turn each component into 0.
const cg::Color kAmber{247 / 255.0, 203 / 255.0, 123 / 255.0, 1};

// The three panels over the pads and the pads' bed.
const cg::Rect kDisplayPanel{40, 60, 318, 176};
const cg::Rect kPadPanel{360.5, 60.5, 236, 176};
const cg::Rect kEffectPanel{604.5, 60.5, 140, 176};
// The bed runs to the bottom edge of the picture: 252 + 216 = 468, the height background() uses.
const cg::Rect kPadBed{0, 252, 768, 216};

// x and y are the left edge and top of the caption before knobCaptionFrame widens it, not the
// middle of the text.
struct KnobCaption {
    const char* text;
    double x, y;
};
// Captions under the knobs; the effect edits are captioned by the panel.
const KnobCaption knobCaptions[] = {{"PITCH", 373, 114},   {"PAN", 451, 114},   {"LEVEL", 523, 114},
                                    {"START", 373, 187},   {"HOLD", 451, 187},  {"DECAY", 523, 187},
                                    {"FX TYPE", 617, 114}, {"VOLUME", 685, 114}};
// These captions carry a whole frame because they are left-aligned and differ in width, so no
// common rule could derive it.
struct ButtonCaption {
    const char* text;
    cg::Rect frame;
};
// Captions beside the buttons, left-aligned.
const ButtonCaption buttonCaptions[] = {{"GROUP", {372, 238, 60, 10}},
                                        {"A", {438, 202, 10, 10}},
                                        {"B", {438, 217, 10, 10}},
                                        {"FX SEND", {521, 238, 60, 10}}};

// The frame reaches 10 past each side of a knob 45 wide whose left edge is at k.x, so centred text
// lands over the knob's middle: for PITCH, 363 to 428 has its centre at 395.5, which is 373 +
// 22.5. The painter and the layout both call this, which keeps the two in agreement.
cg::Rect knobCaptionFrame(const KnobCaption& k) {
    return {k.x - 10, k.y, 65, 10};
}

// The panels (none with a title bar) and captions the background paints, for the layout check.
artwork::PageLayout backgroundLayout() {
    artwork::PageLayout layout;
    layout.panels = {{"DISPLAY", kDisplayPanel, {}},
                     {"PAD", kPadPanel, {}},
                     {"EFFECT", kEffectPanel, {}},
                     {"PADS", kPadBed, {}}};
    // The 8 here and the 8 and 700 below repeat the text attributes set in background(); change
    // them together, or the description no longer matches the picture.
    for (const auto& k : knobCaptions)
        layout.captions.push_back({k.text, knobCaptionFrame(k), 8});
    for (const auto& b : buttonCaptions)
        layout.captions.push_back({b.text, b.frame, 8, 700, cg::TextAlignment::Left});
    return layout;
}

// Later drawing covers earlier drawing, so the order runs from the base colour through the panels
// and the pad bed to the captions.
std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor({0.16, 0.15, 0.14, 1});
        c.fillRect({0, 0, 768, 468});
        c.setFillColor({0.10, 0.09, 0.08, 1});
        c.addRoundedRect(kDisplayPanel, 8);
        c.fillPath();
        c.setFillColor({0.42, 0.27, 0.10, 1});
        // The strip lies inside the display panel, from 56 to 338 across and 84 to 168 down, so it
        // must follow the panel's fill.
        c.fillRect({56, 84, 282, 84});
        c.setStrokeColor({0.35, 0.33, 0.30, 1});
        c.setLineWidth(1);
        c.addRoundedRect(kPadPanel, 8);
        c.addRoundedRect(kEffectPanel, 8);
        c.strokePath();
        c.setFillColor({0.11, 0.10, 0.10, 1});
        c.fillRect(kPadBed);
        cg::TextAttributes caption;
        caption.size = 8;
        caption.weight = 700;
        caption.color = {0.62, 0.58, 0.52, 1};
        caption.alignment = cg::TextAlignment::Center;
        caption.wraps = false;
        for (const auto& k : knobCaptions)
            c.drawText(k.text, knobCaptionFrame(k), caption);
        // The same attributes serve both loops and differ in alignment alone, so the knob captions
        // must be drawn before this switch.
        caption.alignment = cg::TextAlignment::Left;
        for (const auto& b : buttonCaptions)
            c.drawText(b.text, b.frame, caption);
    });
}

// Frame i fills the band from side * i to side * (i + 1), so a frame is picked by its vertical
// offset. The lambda holds frames and side by reference and is valid only while this call runs.
std::shared_ptr<ui::Image> knobStrip(int frames, double side) {
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{side / 2, side * i + side / 2};
            // The margin of 3 keeps the pointer, whose stroke reaches 1.5 to either side, from
            // spilling into the neighbouring frame; with a side of 45 the radius is 19.5.
            const double radius = side / 2 - 3;
            c.setFillColor({0.30, 0.29, 0.27, 1});
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            // Angles grow clockwise because y points down: frame 0 is at 120 degrees, lower left,
            // and frame 127 at 420, which is 60, lower right. std::max keeps a strip of one frame
            // from dividing by zero.
            const double a = (120.0 + 300.0 * i / std::max(1, frames - 1)) * M_PI / 180.0;
            c.setStrokeColor(kAmber);
            c.setLineWidth(3);
            c.beginPath();
            c.moveToPoint(centre);
            c.addLineToPoint({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
            c.strokePath();
        }
    });
}

std::shared_ptr<ui::Image> box(double w, double h, const cg::Color& fill, const cg::Color& edge,
                               double corner, const std::string& caption = "") {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(fill);
        c.addRoundedRect({1, 1, w - 2, h - 2}, corner);
        c.fillPath();
        c.setStrokeColor(edge);
        c.setLineWidth(1);
        // The outline is inset by 1.5, so its line covers 1 to 2 and lies flush with the outer
        // edge of the fill, which is inset by 1.
        c.addRoundedRect({1.5, 1.5, w - 3, h - 3}, corner);
        c.strokePath();
        if (!caption.empty()) {
            cg::TextAttributes text;
            text.size = 8;
            text.weight = 700;
            text.color = kAmber;
            text.alignment = cg::TextAlignment::Center;
            text.wraps = false;
            c.drawText(caption, {2, h / 2 - 6, w - 4, 12}, text);
        }
    });
}

std::shared_ptr<ui::Image> led(bool on) {
    return picture(24, 24, [=](cg::Context& c) {
        c.setFillColor(on ? cg::Color{1.0, 0.25, 0.15, 1} : cg::Color{0.30, 0.10, 0.08, 1});
        // The lamp takes the middle 8 of 24 units and the rest stays unpainted, so the picture is
        // three times as wide as the dot.
        c.fillEllipseInRect({8, 8, 8, 8});
    });
}

std::shared_ptr<ui::Image> arrowButton(int direction) {
    return picture(55, 28, [=](cg::Context& c) {
        c.setFillColor({0.28, 0.27, 0.25, 1});
        c.addRoundedRect({1, 1, 53, 26}, 4);
        c.fillPath();
        c.setFillColor(kAmber);
        c.beginPath();
        // The triangle spans 22 to 33 around the middle of the 55 wide button, and swapping tip
        // and back mirrors it. Any direction above zero points right; zero would point left.
        const double tip = direction > 0 ? 33 : 22;
        const double back = direction > 0 ? 22 : 33;
        c.moveToPoint({back, 8});
        c.addLineToPoint({tip, 14});
        c.addLineToPoint({back, 20});
        c.closePath();
        c.fillPath();
    });
}

bool drawNorrow(const std::string& folder) {
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    const std::vector<Named> images = {
        {"Norrow_background", background()},
        // A sheen on the three panels only, over the background's 40, 60.
        {"Norrow_reflection",
         picture(705, 176,
                 [](cg::Context& c) {
                     // The three shapes are the background's panels moved by -40, -60: 360.5
                     // becomes 320.5 and 604.5 becomes 564.5. A panel moved in the constants above
                     // must be moved here by hand.
                     c.addRoundedRect({0, 0, 318, 176}, 8);
                     c.addRoundedRect({320.5, 0.5, 236, 176}, 8);
                     c.addRoundedRect({564.5, 0.5, 140, 176}, 8);
                     c.clip();
                     // The clip confines the gradient to the panels; it fades from 0.06 at the top
                     // to nothing at 90, about half their height.
                     c.drawLinearGradient({{1, 1, 1, 0.06}, {1, 1, 1, 0.0}}, {0, 1}, {0, 0}, {0, 90});
                 })},
        {"Norrow_knob", knobStrip(128, 45)},
        {"Norrow_upad_off", box(80, 80, {0.32, 0.31, 0.29, 1}, {0.45, 0.43, 0.40, 1}, 6)},
        {"Norrow_upad_on", box(80, 80, {0.62, 0.50, 0.30, 1}, kAmber, 6)},
        {"Norrow_LED_off", led(false)},
        {"Norrow_LED_on", led(true)},
        {"Norrow_FXButton_off", box(55, 28, {0.28, 0.27, 0.25, 1}, {0.45, 0.43, 0.40, 1}, 4, "OFF")},
        {"Norrow_FXButton_on", box(55, 28, {0.45, 0.38, 0.25, 1}, kAmber, 4, "ON")},
        {"Norrow_GroupButton_off", box(55, 28, {0.28, 0.27, 0.25, 1}, {0.45, 0.43, 0.40, 1}, 4, "A / B")},
        {"Norrow_GroupButton_on", box(55, 28, {0.45, 0.38, 0.25, 1}, kAmber, 4, "A / B")},
        {"Norrow_progButton", box(55, 28, {0.28, 0.27, 0.25, 1}, {0.45, 0.43, 0.40, 1}, 4, "PROGRAM")},
        {"Norrow_progButton_dec", arrowButton(-1)},
        {"Norrow_progButton_inc", arrowButton(1)},
        {"Norrow_sampleSelectButton", box(53, 30, {0.28, 0.27, 0.25, 1}, kAmber, 4, "SAMPLE")},
    };
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Norrow_background");
    // The write stands before && so that it still runs after an earlier failure; one bad picture
    // makes the result false but does not stop the others.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// This object is constructed during static initialisation, handing over the name and the drawing
// function. It stands last because objects in one source file are initialised in order, so the
// colours and rectangles above exist by then.
const artwork::Registration registration("norrow", drawNorrow);

} // namespace
