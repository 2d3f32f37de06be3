// Placeholder artwork of the Lurvik editor: the background with its section boxes and the
// captions of the selectors, bar slider tracks and knobs, the select button, the two kinds
// of LEDs, the program buttons and display, the octave and scale buttons and the keys, at
// the panel's sizes. The knobs draw themselves.
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;
using artwork::picture;
using artwork::text;

// kBody fills the whole background and kPlate its section boxes; kInk colours the text throughout.
const cg::Color kBody{0.06, 0.16, 0.27, 1};
const cg::Color kPlate{0.1, 0.24, 0.38, 1};
const cg::Color kInk{0.85, 0.9, 0.95, 1};

// Paints a captioned plate. The rectangle is inset by half a point on each side to keep its edge
// inside the image. The lambda copies its arguments, so it stays valid even if it runs after this
// function has returned.
std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill,
                                double fontSize = 8) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(fill);
        c.addRoundedRect({0.5, 0.5, w - 1, h - 1}, 4);
        c.fillPath();
        // An empty caption leaves a bare plate, as for the program display. The text box starts
        // 0.75 font sizes above the middle and is 1.6 tall, which roughly centres it: SELECT, 32
        // high at 7 points, gets 10.75 to 21.95.
        if (!caption.empty())
            text(c, caption, {1, h / 2 - fontSize * 0.75, w - 2, fontSize * 1.6}, fontSize, kInk);
    });
}

std::shared_ptr<ui::Image> led(double w, double h, bool on) {
    return picture(w, h, [=](cg::Context& c) {
        // The smaller side sets the diameter, so the lamp stays round in an oblong image: 22 by 18
        // gives a 10-point disc at (6, 4). Both sides must exceed 8, or nothing is left to fill.
        const double d = std::min(w, h) - 8;
        c.setFillColor(on ? cg::Color{0.3, 1, 0.45, 1} : cg::Color{0.05, 0.25, 0.1, 1});
        c.fillEllipseInRect({(w - d) / 2, (h - d) / 2, d, d});
    });
}

std::shared_ptr<ui::Image> key(bool black, bool down) {
    const double w = black ? 24 : 38, h = black ? 48 : 82;
    return picture(w, h, [=](cg::Context& c) {
        // A black key gets a grey shape first and its smaller face on top, which leaves a
        // 1.5-point rim at the left, right and bottom but none at the top. Painted in the other
        // order, the grey would hide the face.
        if (black) {
            c.setFillColor(cg::Color::white(0.55));
            c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
            c.fillPath();
        }
        // Pressing lightens a black key and darkens a white one. The pressed black face, at 0.4,
        // stays darker than the 0.55 rim, so the rim still shows.
        c.setFillColor(black ? (down ? cg::Color::white(0.4) : cg::Color::white(0.08))
                             : (down ? cg::Color::white(0.75) : cg::Color::white(0.97)));
        c.addRoundedRect(black ? cg::Rect{2.5, 0, w - 5, h - 2.5} : cg::Rect{1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

// The meaning of frame depends on the table: the box of a section, the track of a bar slider, the
// place of a knob, but the text box itself for selectors and LEDs.
struct Caption {
    const char* text;
    cg::Rect frame;
};

// What the background paints: its sections, bar slider tracks, knob and selector captions.
const Caption sections[] = {
    {"MODULATOR", {100, 70, 190, 100}}, {"FILTER EG", {330, 70, 190, 100}},
    {"OUTPUT", {560, 70, 100, 100}},    {"OSCILLATORS", {30, 190, 240, 170}},
    {"FILTER", {300, 190, 170, 170}},   {"AMP EG", {530, 190, 160, 170}},
};

const Caption bars[] = {{"LOW", {123, 222, 23, 124}},     {"HIGH", {159, 222, 23, 124}},
                        {"HIGHER", {195, 222, 23, 124}},  {"NOISE", {231, 222, 23, 124}},
                        {"FREQ", {399, 222, 23, 124}},    {"RESO", {435, 222, 23, 124}},
                        {"ATTACK", {546, 222, 23, 124}},  {"DECAY", {581, 222, 23, 124}},
                        {"SUSTAIN", {618, 222, 23, 124}}, {"RELEASE", {654, 222, 23, 124}}};

const Caption knobs[] = {{"FREQ", {118, 98, 50, 50}},
                         {"MIX", {214, 98, 50, 50}},
                         {"LEVEL", {448, 98, 50, 50}},
                         {"TIME", {352, 98, 50, 50}},
                         {"OUTPUT", {586, 98, 50, 50}}};

const Caption selectors[] = {{"WAVE", {44, 210, 51, 10}}, {"TYPE", {318, 210, 51, 10}}};

const Caption leds[] = {{"TRI", {36, 281, 32, 10}},    {"SAW", {36, 306, 32, 10}},
                        {"SQR", {36, 331, 32, 10}},    {"LPF12", {308, 280, 38, 10}},
                        {"LPF24", {308, 300, 38, 10}}, {"BPF", {308, 320, 38, 10}},
                        {"HPF", {308, 340, 38, 10}}};

// A bar slider's caption under its track, a knob's under its frame.
cg::Rect barCaption(const cg::Rect& r) {
    // The LOW track {123, 222, 23, 124} gives {111, 348, 47, 10}, which ends at 358, just inside
    // the sections' lower edge at 360.
    return {r.minX() - 12, r.maxY() + 2, r.width() + 24, 10};
}
cg::Rect knobCaption(const cg::Rect& r) {
    // The first knob, {118, 98, 50, 50}, gives {108, 151, 70, 10}, inside its section, which ends
    // at 170.
    return {r.minX() - 10, r.maxY() + 3, r.width() + 20, 10};
}

// The panels and captions the background paints, for the layout check.
artwork::PageLayout backgroundLayout() {
    // Reads the same tables and caption helpers as background(), but the font sizes, offsets and
    // alignment are written out in both, so a change to one must be repeated in the other.
    artwork::PageLayout layout;
    for (const auto& s : sections) {
        // The second rectangle is a 16-point strip along the top of the section. The caption fills
        // its lower 12 points: for MODULATOR the strip is 70 to 86 and the text 74 to 86.
        layout.panels.push_back({s.text, s.frame, {s.frame.minX(), s.frame.minY(), s.frame.width(), 16}});
        layout.captions.push_back({s.text, {s.frame.minX(), s.frame.minY() + 4, s.frame.width(), 12}, 8});
    }
    for (const auto& b : bars)
        layout.captions.push_back({b.text, barCaption(b.frame), 6.5});
    for (const auto& k : knobs)
        layout.captions.push_back({k.text, knobCaption(k.frame), 7});
    for (const auto& s : selectors)
        layout.captions.push_back({s.text, s.frame, 7});
    for (const auto& l : leds)
        layout.captions.push_back({l.text, l.frame, 6.5, 700, cg::TextAlignment::Right});
    return layout;
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 470, [](cg::Context& c) {
        // Later shapes cover earlier ones, so the body comes first, then the section plates, then
        // the tracks and captions that lie on them.
        c.setFillColor(kBody);
        c.fillRect({0, 0, 768, 470});
        text(c, "LURVIK", {520, 26, 200, 26}, 22, kInk);
        for (const auto& s : sections) {
            c.setFillColor(kPlate);
            c.addRoundedRect(s.frame, 5);
            c.fillPath();
            text(c, s.text, {s.frame.minX(), s.frame.minY() + 4, s.frame.width(), 12}, 8, kInk);
        }
        // Bar slider tracks with their captions below.
        for (const auto& b : bars) {
            c.setFillColor(cg::Color::white(0.04));
            c.fillRect(b.frame);
            text(c, b.text, barCaption(b.frame), 6.5, kInk);
        }
        for (const auto& k : knobs)
            text(c, k.text, knobCaption(k.frame), 7, kInk);
        for (const auto& s : selectors)
            text(c, s.text, s.frame, 7, kInk);
        // The selectors' LED captions, each left of its LED.
        for (const auto& l : leds)
            text(c, l.text, l.frame, 6.5, kInk, cg::TextAlignment::Right);
        c.setFillColor(cg::Color::white(0.03));
        c.fillRect({30, 372, 708, 96});
    });
}

// Returns true only if the layout and all the images were written.
bool drawLurvik(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    // These two fills are all that distinguishes the Off and On program buttons.
    const cg::Color button = cg::Color::white(0.25);
    const cg::Color pressed = cg::Color::white(0.45);
    const std::vector<Named> images = {
        {"Lurvik_background", background()},
        {"Lurvik_SelectButton", face(51, 32, "SELECT", button, 7)},
        {"Lurvik_Selector1_Off", led(23, 23, false)},
        {"Lurvik_Selector1_On", led(23, 23, true)},
        {"Lurvik_Selector2_Off", led(22, 18, false)},
        {"Lurvik_Selector2_On", led(22, 18, true)},
        {"Lurvik_ProgramButton_Dec_Off", face(23, 22, "<", button, 10)},
        {"Lurvik_ProgramButton_Dec_On", face(23, 22, "<", pressed, 10)},
        {"Lurvik_ProgramButton_Inc_Off", face(23, 22, ">", button, 10)},
        {"Lurvik_ProgramButton_Inc_On", face(23, 22, ">", pressed, 10)},
        {"Lurvik_ProgramDisplay", face(100, 27, "", cg::Color{0.02, 0.08, 0.14, 1})},
        {"Lurvik_OctButton_Down", face(26, 25, "-", button, 12)},
        {"Lurvik_OctButton_Up", face(26, 25, "+", button, 12)},
        {"Lurvik_ScaleButton", face(49, 35, "SCALE", button, 7)},
        {"Lurvik_Key7_White_Up", key(false, false)},
        {"Lurvik_Key7_White_Down", key(false, true)},
        {"Lurvik_Key7_Black_Up", key(true, false)},
        {"Lurvik_Key7_Black_Down", key(true, true)},
    };
    // The layout is written under the same name as the background image it describes.
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Lurvik_background");
    // writeImage stands left of the &&, so the remaining images are still written after a failure,
    // while ok stays false.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Constructed during static initialisation, this passes drawLurvik on under the name "lurvik";
// nothing else here refers to the function. The colours above are defined earlier in the file, so
// they are initialised first.
const artwork::Registration registration("lurvik", drawLurvik);

} // namespace
