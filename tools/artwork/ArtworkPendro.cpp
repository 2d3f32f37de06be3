// Placeholder artwork of the Pendro editor: the background with the panel's captions, the
// transparent controllers layer over the rings, knob filmstrips in four sizes (128
// frames), the slider knob, the four rings with their tick marks, the octave, scale and
// program buttons and the keys, at the panel's sizes.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;

// The colours are fractions from 0 to 1. They are initialised before the registration at the end
// of the file, which only stores drawPendro, so they are ready whenever the drawing runs.
const cg::Color kBody{0.16, 0.15, 0.15, 1};
const cg::Color kFace{0.93, 0.9, 0.84, 1};
const cg::Color kAccent{0.95, 0.55, 0.2, 1};

// Sizes are in points and the 2.0 is the scale, so a 28 x 29 button becomes 56 x 58 pixels.
std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}

// Wrapping is off, so a caption stays on one line; r must be wide enough for the whole string.
void text(cg::Context& c, const std::string& s, const cg::Rect& r, double size, const cg::Color& color) {
    cg::TextAttributes a;
    a.size = size;
    a.weight = 700;
    a.color = color;
    a.alignment = cg::TextAlignment::Center;
    a.wraps = false;
    c.drawText(s, r, a);
}

std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill,
                                const cg::Color& ink, double fontSize) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(fill);
        // The half-point inset is one pixel at scale 2 and leaves a clear margin: a 28 x 29 face
        // fills from 0.5 to 27.5 across and from 0.5 to 28.5 down.
        c.addRoundedRect({0.5, 0.5, w - 1, h - 1}, 5);
        c.fillPath();
        // An empty caption gives a plain face, as for the program button. Otherwise the text box
        // follows the font size: with h 29 and size 12 it starts at 14.5 - 9 = 5.5 and is 19.2
        // high, so it sits round the middle.
        if (!caption.empty())
            text(c, caption, {1, h / 2 - fontSize * 0.75, w - 2, fontSize * 1.6}, fontSize, ink);
    });
}

// Square frames stacked top to bottom, the pointer sweeping 300 degrees from lower left;
// the twist knob carries a coloured cap.
std::shared_ptr<ui::Image> knobStrip(double side, bool twist) {
    const int frames = 128;
    // Scale 1 keeps one pixel per point, so side 115 gives a strip 14720 pixels tall. The lambda
    // captures by reference and relies on being run before imageWithSize returns, because side,
    // twist and frames end with this call.
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            // Frame i covers y from side * i to side * (i + 1). For side 77, frame 2 starts at 154
            // and its centre is at 192.5.
            const cg::Point centre{side / 2, side * i + side / 2};
            // The 2-point inset keeps each disc within its own frame; without a margin its edge
            // could show in the neighbouring frame.
            const double radius = side / 2 - 2;
            c.setFillColor(cg::Color::white(0.08));
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            const double inner = radius * 0.8;
            c.setFillColor(twist ? kAccent : cg::Color::white(0.3));
            c.fillEllipseInRect({centre.x - inner, centre.y - inner, 2 * inner, 2 * inner});
            // y grows downwards, so 120 degrees points to the lower left and angles increase
            // clockwise. Frame 0 is at 120, frame 64 at about 271 (just past straight up) and
            // frame 127 at 420, the lower right. Dividing by frames - 1 is what lets the last
            // frame reach the end.
            const double a = (120.0 + 300.0 * i / (frames - 1)) * M_PI / 180.0;
            c.setStrokeColor(kFace);
            // The pointer thickens with the knob: side 77 gives about 4.3 and side 115 about 6.4.
            // The floor of 2.5 takes effect below side 45.
            c.setLineWidth(std::max(2.5, side / 18));
            c.beginPath();
            c.moveToPoint({centre.x + inner * 0.3 * std::cos(a), centre.y + inner * 0.3 * std::sin(a)});
            c.addLineToPoint({centre.x + (inner - 2) * std::cos(a), centre.y + (inner - 2) * std::sin(a)});
            c.strokePath();
        }
    });
}

// A ring of ticks, one of them long, so its turning shows.
std::shared_ptr<ui::Image> ring(double side, const cg::Color& color) {
    return picture(side, side, [=](cg::Context& c) {
        const cg::Point centre{side / 2, side / 2};
        // The same radius as the circle stroked below, so the ticks run inwards from that circle.
        const double outer = side / 2 - 1;
        c.setStrokeColor(color);
        c.setLineWidth(1.5);
        c.strokeEllipseInRect({1, 1, side - 2, side - 2});
        // 48 ticks lie 7.5 degrees apart, starting at the right-hand side.
        for (int i = 0; i < 48; ++i) {
            const double a = i * 2 * M_PI / 48;
            // Tick 0 is 16 long, every fourth one (30 degrees apart) 9 and the rest 5. For side
            // 160 outer is 79, so the inner ends lie at 63, 70 and 74.
            const double inner = outer - (i == 0 ? 16 : (i % 4 == 0 ? 9 : 5));
            // Set on each pass, since the width of 4 for tick 0 would otherwise carry over to the
            // ticks after it.
            c.setLineWidth(i == 0 ? 4 : 1.5);
            c.beginPath();
            c.moveToPoint({centre.x + inner * std::cos(a), centre.y + inner * std::sin(a)});
            c.addLineToPoint({centre.x + outer * std::cos(a), centre.y + outer * std::sin(a)});
            c.strokePath();
        }
    });
}

std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 24 : 38, h = black ? 52 : 85;
    return picture(w, h, [=](cg::Context& c) {
        // The lighter shape goes down first; the darker top drawn over it is 1.5 narrower on each
        // side and 1.5 shorter, which leaves a rim at the sides and the bottom.
        if (black) {
            c.setFillColor(cg::Color::white(0.55));
            c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
            c.fillPath();
        }
        c.setFillColor(black ? (on ? cg::Color::white(0.4) : cg::Color::white(0.08))
                             : (on ? kAccent : cg::Color::white(0.97)));
        c.addRoundedRect(black ? cg::Rect{2.5, 0, w - 5, h - 2.5} : cg::Rect{1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

// The text is a bare pointer that owns nothing, so it must point to a string that outlives the
// caption; the lists here use literals.
struct Caption {
    const char* text;
    cg::Rect frame;
};

// A caption under a control's frame.
Caption under(const char* label, const cg::Rect& r) {
    // The box is 20 wider on each side, so a label may be longer than its control. ATTACK at {356,
    // 6, 77, 77} gets {336, 84, 117, 11}.
    return {label, {r.minX() - 20, r.maxY() + 1, r.width() + 40, 11}};
}

// Both the painting and the layout description read these two frames, which keeps them in step.
// The bed ends at 378 + 90 = 468, the bottom of the picture.
const cg::Rect kProgramPlate{28, 22, 180, 49};
const cg::Rect kKeyboardBed{0, 378, 768, 90};

// The panels the background paints, for the layout check: the program section's plate and
// the keyboard's bed, neither with a title bar.
artwork::PageLayout backgroundLayout() {
    artwork::PageLayout layout;
    layout.panels.push_back({"PROGRAM", kProgramPlate, {}});
    layout.panels.push_back({"KEYBOARD", kKeyboardBed, {}});
    return layout;
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kBody);
        c.fillRect({0, 0, 768, 468});
        text(c, "PENDRO", {560, 8, 190, 28}, 20, kFace);
        // The program section's plate and the sliders' tracks.
        c.setFillColor(cg::Color::white(0.25));
        c.addRoundedRect(kProgramPlate, 6);
        c.fillPath();
        // These are the tops of the DETUNE and SPREAD frames in controllerCaptions. Each track
        // lies midway down its 50-point control: 164 + 20 to 194, centred on 189. Move the tracks
        // when those frames move.
        for (double y : {164.0, 230.0}) {
            c.setFillColor(cg::Color::white(0.05));
            c.addRoundedRect({40, y + 20, 150, 10}, 5);
            c.fillPath();
        }
        c.setFillColor(cg::Color::white(0.06));
        c.fillRect(kKeyboardBed);
    });
}

// The captions under the controllers, at the controllers' frames.
const std::vector<Caption>& controllerCaptions() {
    // Built once on the first call, so the returned reference stays valid. The layer and its
    // layout both read this list, and a control that moves needs its frame changed here.
    static const std::vector<Caption> list = {
        under("DETUNE", {30, 164, 170, 50}), under("SPREAD", {30, 230, 170, 50}),
        under("ATTACK", {356, 6, 77, 77}),   under("GLIDE", {252, 132, 97, 97}),
        under("TWIST", {442, 127, 97, 97}),  under("RELEASE", {292, 280, 77, 77}),
        under("MOTION", {402, 280, 77, 77}), under("CUTOFF", {582, 252, 77, 77}),
        under("PEAK", {698, 300, 60, 60}),   under("OUTPUT", {615, 65, 115, 115}),
    };
    return list;
}

// The controllers' layer over the rings: captions only, transparent elsewhere.
std::shared_ptr<ui::Image> controllersLayer() {
    // The height must hold the lowest caption: PEAK starts at 300 + 60 + 1 = 361 and ends at 372.
    return picture(768, 374, [](cg::Context& c) {
        for (const auto& k : controllerCaptions())
            text(c, k.text, k.frame, 8, kFace);
    });
}

artwork::PageLayout controllersLayout() {
    artwork::PageLayout layout;
    // The size 8 must match the one controllersLayer paints with. Weight and alignment come from
    // PageCaption's defaults, 700 and centre, which are also what text uses.
    for (const auto& k : controllerCaptions())
        layout.captions.push_back({k.text, k.frame, 8});
    return layout;
}

std::shared_ptr<ui::Image> slider() {
    return picture(22, 44, [](cg::Context& c) {
        c.setFillColor(kFace);
        c.addRoundedRect({1, 1, 20, 42}, 4);
        c.fillPath();
        c.setFillColor(kAccent);
        // Centred on the 22 x 44 knob: x 10 to 12 and y 6 to 38.
        c.fillRect({10, 6, 2, 32});
    });
}

bool drawPendro(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color dark = cg::Color::white(0.22);
    const cg::Color light = cg::Color::white(0.9);
    const std::vector<Named> images = {
        {"Pendro_background", background()},
        {"Pendro_Layer_Controllers", controllersLayer()},
        {"Pendro_Octave_Up", face(28, 29, "+", dark, light, 12)},
        {"Pendro_Octave_Down", face(28, 29, "-", dark, light, 12)},
        {"Pendro_Scale_Button", face(58, 30, "SCALE", dark, light, 8)},
        {"Pendro_Program_Button", face(103, 37, "", {0.8, 0.78, 0.7, 1}, cg::Color::white(0.1), 8)},
        {"Pendro_Program_Dec_Button", face(28, 32, "<", dark, light, 12)},
        {"Pendro_Program_Inc_Button", face(28, 32, ">", dark, light, 12)},
        {"Pendro_Key7_White_Off", key(false, false)},
        {"Pendro_Key7_White_On", key(false, true)},
        {"Pendro_Key7_Black_Off", key(true, false)},
        {"Pendro_Key7_Black_On", key(true, true)},
        {"Pendro_Knob", knobStrip(115, false)},
        {"Pendro_Knob_Medium", knobStrip(97, false)},
        {"Pendro_Knob_Small", knobStrip(77, false)},
        {"Pendro_Knob_Twist", knobStrip(97, true)},
        {"Pendro_Slider", slider()},
        {"Pendro_Circle_Glide", ring(190, {0.55, 0.75, 0.95, 1})},
        {"Pendro_Circle_Twist", ring(160, kAccent)},
        {"Pendro_Circle_Tone", ring(150, {0.6, 0.9, 0.55, 1})},
        {"Pendro_Circle_Output", ring(155, {0.95, 0.85, 0.45, 1})},
    };
    // The second layout is written only if the first succeeded.
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Pendro_background") &&
              artwork::writeLayout(controllersLayout(), folder, "Pendro_Layer_Controllers");
    // writeImage stands on the left of && so that it runs for each picture even after a failure;
    // one failure still makes the final result false.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Constructing this object adds the generator to the shared list at start-up. The third argument
// is left at its default, so the pictures are drawn for this extension only.
const artwork::Registration registration("pendro", drawPendro);

} // namespace
