// Placeholder artwork of the Obrim editor, drawn for the Obrim extension only: the panel
// background with the captions of its knobs and buttons, the two scan-line screens, a
// 128-frame filmstrip for each knob, the buttons' on, off and pressed states, the group
// button's three states, the sixteen pads and the program and sample step buttons.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using artwork::picture;

// The background, pads, buttons and arrows share these colours, so a change here alters several
// pictures at once.
const cg::Color kPanel{0.17, 0.18, 0.20, 1};
const cg::Color kEdge{0.32, 0.34, 0.37, 1};
const cg::Color kCaption{0.70, 0.72, 0.75, 1};
const cg::Color kBlue{69 / 255.0, 194 / 255.0, 242 / 255.0, 1};

cg::TextAttributes text(double size, const cg::Color& color) { return artwork::boldText(size, color); }
using artwork::roundedBox;

// The panel's boxes and its two screens.
const cg::Rect kTopBox{24, 22, 720, 78}, kPartBox{370, 152, 376, 300}, kPadBox{24, 146, 336, 306};
// The sizes 603 x 60 and 331 x 53 are repeated in the scanlines() calls of drawObrim; a resized
// screen needs its overlay resized too.
const cg::Rect kTopScreen{37, 31, 603, 60}, kPartScreen{384, 162, 331, 53};

// The height is not stored, as background() and backgroundLayout() both use 10. The width follows
// the control: 55 matches the large knob frames and 67 the buttons, so centred text lines up when
// x is the control's left edge.
struct Caption {
    const char* caption;
    double x, y, w;
};
// Captions under the knobs and above the buttons.
const Caption captions[] = {{"START", 382, 298, 55},   {"LENGTH", 481, 298, 55}, {"DECAY", 580, 298, 55},
                            {"SPEED", 679, 298, 55},   {"PITCH", 382, 382, 55},  {"PAN", 481, 382, 55},
                            {"LEVEL", 580, 382, 55},   {"REPEAT", 675, 316, 67}, {"ONE SHOT", 379, 402, 67},
                            {"REVERSE", 477, 402, 67}, {"GROUP", 576, 402, 67},  {"FX SEND", 675, 402, 67},
                            {"MASTER", 672, 92, 55},   {"EDIT 1", 380, 84, 53},  {"EDIT 2", 581, 84, 53}};

// The panels (the boxes and screens, none with a title bar) and captions the background
// paints, for the layout check.
artwork::PageLayout backgroundLayout() {
    artwork::PageLayout layout;
    layout.panels = {{"TOP", kTopBox, {}},
                     {"PART", kPartBox, {}},
                     {"PADS", kPadBox, {}},
                     {"SCREEN", kTopScreen, {}},
                     {"PART SCREEN", kPartScreen, {}}};
    // The frame and the size 7 are written out again in background(), so both places have to
    // change together.
    for (const auto& k : captions)
        layout.captions.push_back({k.caption, {k.x, k.y, k.w, 10}, 7});
    return layout;
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kPanel);
        c.fillRect({0, 0, 768, 468});
        // The boxes go down before the screens because the top and part boxes contain them and
        // would otherwise paint over them.
        roundedBox(c, kTopBox, 8, {0.12, 0.13, 0.14, 1}, kEdge);
        roundedBox(c, kPartBox, 8, {0.14, 0.15, 0.17, 1}, kEdge);
        roundedBox(c, kPadBox, 8, {0.12, 0.13, 0.14, 1}, kEdge);
        // The two screens; their scan lines lie over the controls and texts on them.
        roundedBox(c, kTopScreen, 4, {0.03, 0.07, 0.09, 1}, {0.20, 0.30, 0.32, 1});
        roundedBox(c, kPartScreen, 4, {0.03, 0.07, 0.09, 1}, {0.20, 0.30, 0.32, 1});
        // The title stands in the gap between the top box, which ends at 100, and the pad box,
        // which starts at 146.
        c.drawText("OBRIM", {24, 108, 200, 24}, text(18, kCaption));
        for (const auto& caption : captions)
            c.drawText(caption.caption, {caption.x, caption.y, caption.w, 10}, text(7, kCaption));
    });
}

// Faint lines over a screen; clear between them.
std::shared_ptr<ui::Image> scanlines(double w, double h) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor({0, 0, 0, 0.18});
        // Lines start at 1 and repeat every 2 units, so a height of 60 gets 30 lines, the last at
        // 59, and a height of 53 gets 26, the last at 51.
        for (double y = 1; y < h; y += 2)
            c.fillRect({1, y, w - 2, 0.5});
    });
}

// `frames` frames of w x h points stacked top to bottom, the pointer sweeping 300 degrees.
std::shared_ptr<ui::Image> knobStrip(double w, double h, const cg::Color& cap) {
    // With the count fixed at 128, the division by frames - 1 below needs no guard against zero.
    constexpr int frames = 128;
    return ui::Image::imageWithSize({w, h * frames}, 1.0, false, [=](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{w / 2, h * i + h / 2};
            // Taking the smaller side keeps the knob round in the 35 x 37 frames: the radius is
            // 14.5 there and 24.5 in the 55 x 55 ones. The dark ring adds 2, leaving 1 unit free
            // at the narrowest side, so frames do not touch.
            const double radius = std::min(w, h) / 2 - 3;
            c.setFillColor({0.08, 0.08, 0.09, 1});
            c.fillEllipseInRect(
                {centre.x - radius - 2, centre.y - radius - 2, 2 * radius + 4, 2 * radius + 4});
            c.setFillColor(cap);
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            // The sweep starts at 120 degrees, lower left as y points down, and ends at 420, lower
            // right; each frame turns the pointer by 300 / 127, about 2.36 degrees.
            const double a = (120.0 + 300.0 * i / (frames - 1)) * M_PI / 180.0;
            c.setStrokeColor(kBlue);
            c.setLineWidth(2.5);
            c.beginPath();
            // The pointer starts at 0.3 of the radius, so the middle of the cap stays clear.
            c.moveToPoint({centre.x + radius * 0.3 * std::cos(a), centre.y + radius * 0.3 * std::sin(a)});
            c.addLineToPoint({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
            c.strokePath();
        }
    });
}

// The two flags act on separate parts: `on` selects the colours of the lamp and the label,
// `pressed` darkens the body. That gives four distinct pictures per label.
std::shared_ptr<ui::Image> button(const std::string& label, bool on, bool pressed) {
    return picture(67, 34, [=](cg::Context& c) {
        // Pressing takes the same amount off all three components, for example 0.26 to 0.18 in
        // red; alpha is left alone.
        const double shade = pressed ? 0.08 : 0.0;
        roundedBox(c, {2, 2, 63, 30}, 5, {0.26 - shade, 0.27 - shade, 0.30 - shade, 1}, kEdge);
        c.setFillColor(on ? kBlue : cg::Color{0.10, 0.14, 0.16, 1});
        // The lamp ends at 16 and the label frame starts at 18, so text does not run into the
        // lamp.
        c.fillRect({8, 8, 8, 18});
        c.drawText(label, {18, 12, 46, 10}, text(7, on ? cg::Color{0.9, 0.95, 1, 1} : kCaption));
    });
}

// A pad reads "PAD n" in its top corner (described beside its picture), so each pad of the
// field is told apart by name.
std::shared_ptr<ui::Image> pad(int number, int state) {
    // state 0 off, 1 on, 2 pressed.
    const std::string name = "PAD " + std::to_string(number);
    // One rectangle serves both the drawing and the description below, so the described place of
    // the name cannot drift from the painted one.
    const cg::Rect line{6, 8, 44, 12};
    auto image = picture(77, 71, [=](cg::Context& c) {
        const cg::Color fill = state == 1   ? cg::Color{0.20, 0.45, 0.60, 1}
                               : state == 2 ? cg::Color{0.35, 0.65, 0.85, 1}
                                            : cg::Color{0.24, 0.25, 0.28, 1};
        // Any state other than 0 gets the blue edge, while the fill above tells 1 and 2 apart;
        // another value would take the off fill with a blue edge.
        roundedBox(c, {3, 3, 71, 65}, 6, fill, state ? kBlue : kEdge);
        c.drawText(name, line, text(9, kCaption));
    });
    // The pads' names belong to their own pictures and not to backgroundLayout(), so they are
    // attached to the image here, with the same size 9 as the drawing.
    artwork::describeCaptions(image, {{name, line, 9}});
    return image;
}

// `right` also sets the direction of vertical arrows, where true points down. The waveform buttons
// rely on this: the Inc picture points down and the Dec picture up.
std::shared_ptr<ui::Image> arrow(double w, double h, bool right, bool vertical, bool pressed) {
    return picture(w, h, [=](cg::Context& c) {
        roundedBox(c, {1, 1, w - 2, h - 2}, 3,
                   pressed ? cg::Color{0.16, 0.17, 0.19, 1} : cg::Color{0.26, 0.27, 0.30, 1}, kEdge);
        c.setFillColor(kBlue);
        c.beginPath();
        // The triangle is s long and 2s across, centred in the button. Both sizes in use, 39 x 23
        // and 23 x 26, have 23 as the smaller side, so s is 5.75 for each and the arrows match.
        const double cx = w / 2, cy = h / 2, s = std::min(w, h) / 4;
        if (vertical) {
            const double d = right ? 1 : -1;
            c.moveToPoint({cx - s, cy - d * s / 2});
            c.addLineToPoint({cx + s, cy - d * s / 2});
            c.addLineToPoint({cx, cy + d * s / 2});
        } else {
            const double d = right ? 1 : -1;
            c.moveToPoint({cx - d * s / 2, cy - s});
            c.addLineToPoint({cx - d * s / 2, cy + s});
            c.addLineToPoint({cx + d * s / 2, cy});
        }
        c.closePath();
        c.fillPath();
    });
}

// All pictures are drawn and held in memory first, then written, so the file names below are the
// contract with whatever loads them.
bool drawObrim(const std::string& folder) {
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color cap{0.30, 0.31, 0.34, 1};
    std::vector<Named> images = {
        {"Obrim_Background", background()},
        {"Obrim_Top_Screen_Scanlines", scanlines(603, 60)},
        {"Obrim_Bottom_Screen_Scanlines", scanlines(331, 53)},
        {"Obrim_Program_Dec_Button", arrow(39, 23, false, false, false)},
        {"Obrim_Program_Dec_Button_Highlighted", arrow(39, 23, false, false, true)},
        {"Obrim_Program_Inc_Button", arrow(39, 23, true, false, false)},
        {"Obrim_Program_Inc_Button_Highlighted", arrow(39, 23, true, false, true)},
        {"Obrim_Waveform_Dec_Button", arrow(23, 26, false, true, false)},
        {"Obrim_Waveform_Dec_Button_Highlighted", arrow(23, 26, false, true, true)},
        {"Obrim_Waveform_Inc_Button", arrow(23, 26, true, true, false)},
        {"Obrim_Waveform_Inc_Button_Highlighted", arrow(23, 26, true, true, true)},
    };
    for (const char* knob : {"Master", "Level", "Pan", "Pitch", "Speed", "Decay", "Length", "Start"})
        images.push_back({std::string("Obrim_") + knob + "_Knob", knobStrip(55, 55, cap)});
    // These two knobs use smaller frames that are not square, so a frame is 37 high in the strip
    // and not 35.
    for (const char* knob : {"MFX_Edit1", "MFX_Edit2"})
        images.push_back({std::string("Obrim_") + knob + "_Knob", knobStrip(35, 37, cap)});
    const struct {
        const char* name;
        const char* label;
    } buttons[] = {
        {"Repeat", "REPEAT"}, {"FX_Send", "FX SEND"}, {"Reverse", "REVERSE"}, {"One_Shot", "1 SHOT"}};
    for (const auto& b : buttons) {
        // The base ends in an underscore and the state is appended, giving for example
        // Obrim_One_Shot_Button_On_Highlighted. The label painted on the button is separate from
        // the file name.
        const std::string base = std::string("Obrim_") + b.name + "_Button_";
        images.push_back({base + "On", button(b.label, true, false)});
        images.push_back({base + "On_Highlighted", button(b.label, true, true)});
        images.push_back({base + "Off", button(b.label, false, false)});
        images.push_back({base + "Off_Highlighted", button(b.label, false, true)});
    }
    // The group button has three values and no pressed pictures; A and B both show the lit lamp,
    // so the label alone tells them apart.
    images.push_back({"Obrim_Group_Button_Off", button("OFF", false, false)});
    images.push_back({"Obrim_Group_Button_A", button("GROUP A", true, false)});
    images.push_back({"Obrim_Group_Button_B", button("GROUP B", true, false)});
    // Pads count from 1 in both the file names and the painted text. Sixteen pads with three
    // states each add 48 pictures.
    for (int n = 1; n <= 16; ++n) {
        const std::string base = "Obrim_Pad" + std::to_string(n) + "_";
        images.push_back({base + "Off", pad(n, 0)});
        images.push_back({base + "On", pad(n, 1)});
        images.push_back({base + "Highlighted", pad(n, 2)});
    }
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Obrim_Background");
    // Writing goes on after a failure, and `ok` stays false once any write has failed, so the
    // caller learns that the set is incomplete.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// It comes after the constants and drawObrim because initialisation follows the order in the file,
// and it needs no call from elsewhere here.
const artwork::Registration registration("obrim", drawObrim);

} // namespace
