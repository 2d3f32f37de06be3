// Placeholder artwork of the Soltra editor: background, the two page layers with section
// titles and captions, knob filmstrips in three sizes (128 frames), the wheel filmstrip
// (80 frames), the push buttons, LEDs, tab, program, octave and scale buttons and the keys,
// at the panel's sizes.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;
using artwork::picture;
using artwork::text;

// kInk is the text and line colour on the light kFace plate; the page layers are transparent and
// rely on that plate behind them.
const cg::Color kPanel{0.16, 0.15, 0.17, 1};
const cg::Color kFace{0.78, 0.80, 0.82, 1};
const cg::Color kInk{0.1, 0.1, 0.12, 1};
const cg::Color kAmber{0.93, 0.55, 0.2, 1};

std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill,
                                const cg::Color& ink, double fontSize = 8) {
    // captionedFace also records the caption with the picture, so writeImage can describe it for
    // the layout check. The corner radius is 3, and the size defaults to 8 when a caller gives
    // none.
    return artwork::captionedFace(w, h, caption, fill, ink, fontSize, 3);
}

// Square frames stacked top to bottom, the pointer sweeping 300 degrees from lower left.
std::shared_ptr<ui::Image> knobStrip(double side, const cg::Color& cap) {
    const int frames = 128;
    // Scale 1 makes a strip for side 40 exactly 40 x 5120 pixels. The lambda refers to this call's
    // parameters and so has to run before imageWithSize returns.
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{side / 2, side * i + side / 2};
            // Neighbouring discs stay 3 points apart, so no frame paints into the next.
            const double radius = side / 2 - 1.5;
            c.setFillColor(cg::Color::white(0.06));
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            // The cap lies 3 inside the dark disc and leaves it visible as a rim. For side 40 the
            // radii are 18.5 and 15.5.
            c.setFillColor(cap);
            c.fillEllipseInRect(
                {centre.x - radius + 3, centre.y - radius + 3, 2 * radius - 6, 2 * radius - 6});
            // Frame 0 gives 120 degrees and frame 127 gives 420, which is the same direction as
            // 60. As y grows downwards, the pointer goes clockwise from the lower left over the
            // top to the lower right.
            const double a = (120.0 + 300.0 * i / (frames - 1)) * M_PI / 180.0;
            c.setStrokeColor(cg::Color::white(0.97));
            // Of the three sizes drawn here only the 55 knob gets the wider line; 40 and 44 get 3.
            c.setLineWidth(side > 50 ? 3.5 : 3);
            c.beginPath();
            c.moveToPoint({centre.x + radius * 0.25 * std::cos(a), centre.y + radius * 0.25 * std::sin(a)});
            // The pointer ends at radius - 3, the edge of the cap, so it doesn't run over the dark
            // rim.
            c.addLineToPoint({centre.x + (radius - 3) * std::cos(a), centre.y + (radius - 3) * std::sin(a)});
            c.strokePath();
        }
    });
}

// The wheel: 80 frames of 38 x 150 stacked top to bottom, frame 0 at the top of the
// travel. Ridges move with the frame; the amber mark shows the rest position.
std::shared_ptr<ui::Image> wheelStrip() {
    const int frames = 80;
    const double w = 38, h = 150;
    // The strip is 38 x 12000 pixels. The by-reference capture again depends on the drawing being
    // done within this call.
    return ui::Image::imageWithSize({w, h * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const double top = h * i;
            c.setFillColor(cg::Color::white(0.04));
            c.addRoundedRect({1, top + 2, w - 2, h - 4}, 5);
            c.fillPath();
            c.setFillColor(cg::Color::white(0.28));
            c.addRoundedRect({5, top + 8, w - 10, h - 16}, 4);
            c.fillPath();
            // The offset from the middle of the travel: frame 0 gives -55.3 and frame 79 gives
            // +55.3. With an even number of frames none is exactly at zero; frames 39 and 40 give
            // -0.7 and +0.7.
            const double travel = (i - (frames - 1) / 2.0) * 1.4;
            // The ridges repeat every 8 points, so only the remainder matters. fmod keeps the sign
            // of its first argument; adding 800, a multiple of 8, keeps that positive without
            // changing the phase. Frame 0: 744.7 leaves 0.7.
            const double shift = std::fmod(travel + 800.0, 8.0);
            c.setFillColor(cg::Color::white(0.42));
            // A ridge starts above top + 140 and is 2 high, so it ends before the inner body does
            // at top + 142. The first one starts no higher than top + 10.
            for (double y = top + 10 + shift; y < top + h - 10; y += 8)
                c.fillRect({6, y, w - 12, 2});
            c.setFillColor(kAmber);
            // The 4-point mark is centred on top + 75 + travel. It runs from 17.7 below the
            // frame's top in frame 0 to 128.3 in frame 79, inside the inner body throughout.
            c.fillRect({6, top + h / 2 + travel - 2, w - 12, 4});
        }
    });
}

std::shared_ptr<ui::Image> button(bool on) {
    return picture(35, 32, [=](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.08));
        c.addRoundedRect({1, 1, 33, 30}, 4);
        c.fillPath();
        c.setFillColor(on ? cg::Color::white(0.45) : cg::Color::white(0.3));
        c.addRoundedRect({3, 3, 29, 26}, 3);
        c.fillPath();
        // The lamp uses the same two colours as led, so change them in both places. It is centred
        // across the button: 13.5 + 4 = 17.5, half of 35.
        c.setFillColor(on ? cg::Color{1, 0.25, 0.12, 1} : cg::Color{0.35, 0.1, 0.07, 1});
        c.fillEllipseInRect({13.5, 7, 8, 8});
    });
}

std::shared_ptr<ui::Image> led(bool on) {
    return picture(15, 15, [=](cg::Context& c) {
        c.setFillColor(on ? cg::Color{1, 0.25, 0.12, 1} : cg::Color{0.35, 0.1, 0.07, 1});
        c.fillEllipseInRect({2, 2, 11, 11});
    });
}

std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 24 : 38, h = black ? 53 : 89;
    return picture(w, h, [=](cg::Context& c) {
        // Black keys stay lighter than the dark keyboard strip they sit on.
        c.setFillColor(black ? (on ? cg::Color::white(0.5) : cg::Color::white(0.3))
                             : (on ? cg::Color::white(0.75) : cg::Color::white(0.96)));
        // The key starts at y 0, with no gap at the top, and leaves 1 point free at the sides and
        // the bottom.
        c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kPanel);
        c.fillRect({0, 0, 768, 468});
        // The alignment is given because text centres by default; here the title must start at the
        // left edge of its frame.
        text(c, "SOLTRA", {20, 22, 170, 30}, 22, kFace, cg::TextAlignment::Left);
        c.setFillColor(kFace);
        // The plate ends at 60 + 318 = 378, exactly where the keyboard strip begins, and the strip
        // runs on to the bottom at 468.
        c.addRoundedRect({8, 60, 752, 318}, 6);
        c.fillPath();
        c.setFillColor(cg::Color::white(0.05));
        c.fillRect({8, 378, 752, 90});
    });
}

// Serves both sections, where frame is the whole outlined box, and captions, where it is the text
// box. The text pointer isn't owned and must point to something lasting, such as a literal.
struct Caption {
    const char* text;
    cg::Rect frame;
};

std::shared_ptr<ui::Image> layer(const std::vector<Caption>& sections, const std::vector<Caption>& captions) {
    // Both lists are copied into the lambda, since the callers pass temporary braced lists. The
    // height of 320 holds the sections, which end at 5 + 305 = 310.
    return picture(768, 320, [=](cg::Context& c) {
        for (const auto& s : sections) {
            c.setStrokeColor(kInk);
            c.setLineWidth(1);
            c.addRoundedRect(s.frame, 4);
            c.strokePath();
            // The title spans the section's full width, 3 below its top: VCO at {24, 5, 282, 305}
            // gets {24, 8, 282, 12}.
            text(c, s.text, {s.frame.minX(), s.frame.minY() + 3, s.frame.width(), 12}, 9, kInk);
        }
        for (const auto& k : captions)
            text(c, k.text, k.frame, 7, kInk);
    });
}

// The panels and captions a page layer paints, for the layout check.
artwork::PageLayout layerLayout(const std::vector<Caption>& sections, const std::vector<Caption>& captions) {
    // The title box and the sizes 9 and 7 repeat what layer paints. A change there must be made
    // here too, or the check would see text in the wrong place.
    artwork::PageLayout layout;
    for (const auto& s : sections) {
        layout.panels.push_back({s.text, s.frame, {}});
        layout.captions.push_back({s.text, {s.frame.minX(), s.frame.minY() + 3, s.frame.width(), 12}, 9});
    }
    for (const auto& k : captions)
        layout.captions.push_back({k.text, k.frame, 7});
    return layout;
}

// A page layer and its description, drawn from the same lists.
std::shared_ptr<ui::Image> described(artwork::PageLayout& layout, const std::vector<Caption>& sections,
                                     const std::vector<Caption>& captions) {
    // The caller's layout is replaced as a whole, so nothing it held before survives.
    layout = layerLayout(sections, captions);
    return layer(sections, captions);
}

// A caption under a control at x, y of size w x h.
Caption under(const char* label, double x, double y, double w, double h) {
    // For BPM SYNC at 353, 152 with size 35 x 32 the box is {333, 185, 75, 10}.
    return {label, {x - 20, y + h + 1, w + 40, 10}};
}
// A caption above a button of the panel's button size.
Caption over(const char* label, double x, double y) {
    // The box is the 35-point button plus 6 on each side and ends 1 above it. Buttons 37 apart get
    // boxes that overlap by 10, so the labels have to be short: TRI spans 28 to 75 and SAW 65 to
    // 112.
    return {label, {x - 6, y - 11, 47, 10}};
}

std::shared_ptr<ui::Image> layer0(artwork::PageLayout& layout) {
    // Positions count from the layer's own top left corner. Plain entries such as OSC1 WAVE give
    // the text box directly, while under and over work it out from the control's position.
    return described(layout, {{"VCO", {24, 5, 282, 305}}, {"VCF", {314, 5, 160, 305}}, {"EG", {494, 5, 248, 305}}},
                 {
                     under("OSC1 PITCH", 67, 70, 44, 44),
                     under("OSC2 TUNE", 144, 70, 44, 44),
                     under("OSC2 PITCH", 221, 70, 44, 44),
                     {"OSC1 WAVE", {34, 156, 108, 10}},
                     over("TRI", 34, 183),
                     over("SAW", 71, 183),
                     over("PULSE", 107, 183),
                     // The second group's first value is its rightmost button.
                     {"OSC2 WAVE", {190, 156, 108, 10}},
                     over("TRI", 263, 183),
                     over("SAW", 226, 183),
                     over("PULSE", 190, 183),
                     under("VCF EG INT", 146, 216, 40, 40),
                     under("OSC1 LEVEL", 69, 248, 40, 40),
                     under("OSC2 LEVEL", 223, 248, 40, 40),
                     under("CUTOFF", 326, 66, 55, 55),
                     under("RESONANCE", 406, 66, 55, 55),
                     under("NOISE", 334, 176, 40, 40),
                     under("DRIVE", 414, 176, 40, 40),
                     {"FILTER EG", {494, 56, 248, 10}},
                     under("ATTACK", 507, 72, 40, 40),
                     under("DECAY", 568, 72, 40, 40),
                     under("SUSTAIN", 627, 72, 40, 40),
                     under("RELEASE", 688, 72, 40, 40),
                     {"AMP EG", {494, 159, 248, 10}},
                     under("ATTACK", 507, 175, 40, 40),
                     under("DECAY", 568, 175, 40, 40),
                     under("SUSTAIN", 627, 175, 40, 40),
                     under("RELEASE", 688, 175, 40, 40),
                 });
}

std::shared_ptr<ui::Image> layer1(artwork::PageLayout& layout) {
    // PITCH and MOD use 38 x 150, the size of one wheel frame, so their captions start at 137 +
    // 150 + 1 = 288 and still fit in the section. The wave names have explicit boxes because they
    // stand beside their buttons.
    return described(layout, {{"CONTROLLERS", {46, 5, 176, 305}},
                  {"MG 1", {232, 5, 176, 305}},
                  {"MG 1 DEPTH", {424, 5, 94, 305}},
                  {"VOICE", {528, 5, 66, 305}},
                  {"UNISON", {600, 5, 66, 305}},
                  {"ARP", {672, 5, 70, 305}}},
                 {
                     under("BEND RANGE", 65, 72, 40, 40), under("PORTAMENTO", 160, 72, 40, 40),
                     under("PITCH", 64, 137, 38, 150),    under("MOD", 159, 137, 38, 150),
                     {"WAVE", {275, 82, 35, 10}},         {"TRI", {236, 108, 36, 10}},
                     {"SAW", {236, 157, 36, 10}},         {"RECT", {236, 212, 36, 10}},
                     {"S&H", {236, 268, 36, 10}},         under("RATE", 351, 75, 40, 40),
                     under("BPM SYNC", 353, 152, 35, 32), under("KEY SYNC", 353, 208, 35, 32),
                     under("PITCH", 451, 75, 40, 40),     under("CUTOFF", 451, 156, 40, 40),
                     under("AMP", 451, 236, 40, 40),      under("VOLUME", 541, 75, 40, 40),
                     under("DETUNE", 541, 156, 40, 40),   under("DETUNE", 613, 75, 40, 40),
                     under("SPREAD", 613, 156, 40, 40),   under("ARP ON", 689, 72, 35, 32),
                     under("ARP RATE", 687, 156, 40, 40),
                 });
}

bool drawSoltra(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color dark = cg::Color::white(0.22), lit{0.85, 0.4, 0.15, 1}, white = cg::Color::white(0.92);
    // Two pictures, Soltra_Program_Display and Soltra_ProgramDisplay, are drawn from the same
    // values; keep their entries alike when changing one.
    const cg::Color display{0.62, 0.72, 0.55, 1};
    // Empty until layer0 and layer1 fill them while the list of images is being built.
    artwork::PageLayout layout0, layout1;
    const std::vector<Named> images = {
        {"Soltra_background", background()},
        {"Soltra_Layer_0", layer0(layout0)},
        {"Soltra_Layer_1", layer1(layout1)},
        {"Soltra_Knob_Small", knobStrip(40, cg::Color::white(0.24))},
        {"Soltra_Knob_Medium", knobStrip(44, cg::Color{0.45, 0.22, 0.12, 1})},
        {"Soltra_Knob_Large", knobStrip(55, cg::Color::white(0.2))},
        {"Soltra_Wheel", wheelStrip()},
        {"Soltra_Button_Off", button(false)},
        {"Soltra_Button_On", button(true)},
        {"Soltra_LED_Off", led(false)},
        {"Soltra_LED_On", led(true)},
        {"Soltra_Tab_0", face(53, 23, "PAGE 1", dark, white)},
        {"Soltra_Tab_1", face(53, 23, "PAGE 2", lit, white)},
        {"Soltra_Program_Dec_Button", face(27, 38, "<", dark, white, 12)},
        {"Soltra_Program_Inc_Button", face(27, 38, ">", dark, white, 12)},
        {"Soltra_Program_Display", face(103, 33, "", display, kInk)},
        {"Soltra_ProgramDisplay", face(103, 33, "", display, kInk)},
        {"Soltra_OctUp_Off", face(28, 29, "+", dark, white, 12)},
        {"Soltra_OctUp_On", face(28, 29, "+", lit, white, 12)},
        {"Soltra_OctDown_Off", face(28, 29, "-", dark, white, 12)},
        {"Soltra_OctDown_On", face(28, 29, "-", lit, white, 12)},
        {"Soltra_ScaleButton", face(28, 29, "SCL", dark, white, 7)},
        {"Soltra_Key_White_Off", key(false, false)},
        {"Soltra_Key_White_On", key(false, true)},
        {"Soltra_Key_Black_Off", key(true, false)},
        {"Soltra_Key_Black_On", key(true, true)},
    };
    // This has to come after the list above, which fills both layouts; earlier they would be
    // written empty. If the first write fails, the second is not tried.
    bool ok = artwork::writeLayout(layout0, folder, "Soltra_Layer_0") &&
              artwork::writeLayout(layout1, folder, "Soltra_Layer_1");
    // Each picture is attempted whatever happened before, because writeImage is evaluated ahead of
    // ok. A null image makes it return false, and with it the whole generator.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Creating this object at start-up puts drawSoltra on the generator list. Nothing else in this
// file calls that function, so without the object the pictures would not be drawn.
const artwork::Registration registration("soltra", drawSoltra);

} // namespace
