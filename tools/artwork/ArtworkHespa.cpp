// Placeholder artwork of the Hespa editor: background, the two page layers with section
// titles, knob captions and the patch jacks, knob filmstrips, toggles, LEDs, the tab,
// program, octave and scale buttons, keys and the cable plug, at the panel's sizes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;
using artwork::picture;
using artwork::text;

// Cream fills the main plate and letters the name on the dark casing, ink draws the outlines and
// captions on that plate, and teal is used only for the cable plug.
const cg::Color kCream{0.86, 0.84, 0.78, 1};
const cg::Color kInk{0.12, 0.12, 0.12, 1};
const cg::Color kTeal{0, 0.3147, 0.3059, 1};

// Square frames stacked top to bottom, the pointer sweeping 300 degrees from lower left.
std::shared_ptr<ui::Image> knobStrip(double side) {
    const int frames = 128;
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            // With side 42, frame 1 covers y 42 to 84 and its centre is at {21, 63}. The radius
            // below stops 2 points short of the frame, so neighbouring frames do not touch.
            const cg::Point centre{side / 2, side * i + side / 2};
            const double radius = side / 2 - 2;
            c.setFillColor(cg::Color::white(0.1));
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            c.setFillColor(cg::Color::white(0.25));
            c.fillEllipseInRect({centre.x - radius + 3, centre.y - radius + 3, 2 * radius - 6, 2 * radius - 6});
            // The first frame gives 120 degrees and the last 420, the same direction as 60. The
            // divisor is frames - 1 because 128 frames have 127 steps between them, each about
            // 2.36 degrees.
            const double a = (120.0 + 300.0 * i / (frames - 1)) * M_PI / 180.0;
            c.setStrokeColor(cg::Color::white(0.95));
            c.setLineWidth(3);
            c.beginPath();
            // The pointer starts away from the centre and ends at the rim of the lighter disc. For
            // side 42 the radius is 19, so it runs from 5.7 to 16 points out.
            c.moveToPoint({centre.x + radius * 0.3 * std::cos(a), centre.y + radius * 0.3 * std::sin(a)});
            c.addLineToPoint({centre.x + (radius - 3) * std::cos(a), centre.y + (radius - 3) * std::sin(a)});
            c.strokePath();
        }
    });
}

std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill,
                                const cg::Color& ink, double fontSize = 8) {
    // Only the last argument is fixed here, at 3, so that every face of this panel shares it;
    // size, caption, colours and font size stay with the caller.
    return artwork::captionedFace(w, h, caption, fill, ink, fontSize, 3);
}

std::shared_ptr<ui::Image> led(bool on) {
    return picture(15, 15, [=](cg::Context& c) {
        // The unlit LED is a dim red disc of the same size and place, so swapping the two pictures
        // changes only the colour.
        c.setFillColor(on ? cg::Color{1, 0.2, 0.1, 1} : cg::Color{0.3, 0.08, 0.06, 1});
        c.fillEllipseInRect({2, 2, 11, 11});
    });
}

std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 24 : 38, h = black ? 54 : 90;
    return picture(w, h, [=](cg::Context& c) {
        // Black keys stay lighter than the dark keyboard strip they sit on.
        c.setFillColor(black ? (on ? cg::Color::white(0.5) : cg::Color::white(0.3)) : (on ? cg::Color::white(0.75) : cg::Color::white(0.96)));
        c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

// Paints only what both pages have in common. Section boxes, captions and jacks belong to the
// layer pictures, which have their own coordinates starting at 0.
std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.14));
        c.fillRect({0, 0, 768, 468});
        c.setFillColor(kCream);
        // The plate spans y 68 to 374, 306 points, slightly more than the 300 of a page layer.
        c.addRoundedRect({10, 68, 748, 306}, 6);
        c.fillPath();
        text(c, "HESPA", {600, 22, 150, 30}, 22, kCream, cg::TextAlignment::Right);
        c.setFillColor(cg::Color::white(0.06));
        c.fillRect({10, 379, 748, 86});
    });
}

// The frame means different things by list: for a section it is the whole box, for a knob caption
// it is the final text frame, already placed by under().
struct Caption {
    const char* text;
    cg::Rect frame;
};

// The panels and captions a page layer paints, for the layout check: each section's box
// with its title bar, and the knob captions.
artwork::PageLayout layerLayout(const std::vector<Caption>& sections, const std::vector<Caption>& captions) {
    artwork::PageLayout layout;
    for (const auto& s : sections) {
        // The title bar is the top 15 points of the box. The title's frame starts 3 points down
        // and is 12 high, so it ends exactly at the bar's lower edge: for EG at {430, 5, 180, 285}
        // the bar is {430, 5, 180, 15} and the title {430, 8, 180, 12}.
        layout.panels.push_back({s.text, s.frame, {s.frame.minX(), s.frame.minY(), s.frame.width(), 15}});
        layout.captions.push_back({s.text, {s.frame.minX(), s.frame.minY() + 3, s.frame.width(), 12}, 9});
    }
    for (const auto& k : captions)
        layout.captions.push_back({k.text, k.frame, 7});
    return layout;
}

// Draws outlines, text and jacks but no ground, so the area between them is left unpainted. Title
// offsets and the font sizes 9 and 7 are repeated from layerLayout() and have to change together
// with it.
std::shared_ptr<ui::Image> layer(const std::vector<Caption>& sections, const std::vector<Caption>& captions,
                                 bool jacks) {
    return picture(768, 300, [=](cg::Context& c) {
        for (const auto& s : sections) {
            c.setStrokeColor(kInk);
            c.setLineWidth(1);
            c.addRoundedRect(s.frame, 4);
            c.strokePath();
            text(c, s.text, {s.frame.minX(), s.frame.minY() + 3, s.frame.width(), 12}, 9, kInk);
        }
        for (const auto& k : captions)
            text(c, k.text, k.frame, 7, kInk);
        // Only the patch page has jacks; the other page is finished once its captions are drawn.
        if (!jacks)
            return;
        // The patch jacks: destinations 0-9, then the outputs of MG 1, MG 2 and the envelope.
        const cg::Point centres[] = {{455, 160}, {455, 260}, {522, 259}, {574, 260}, {625, 260}, {455, 52},
                                     {625, 205}, {696, 205}, {553, 52},  {625, 52},  {52, 39},   {142, 39},
                                     {260, 39}};
        // Each point is a centre, so the ring and the hole are offset by their radii of 13 and 6.
        // The jack at {455, 160} gets a ring in {442, 147, 26, 26}.
        for (const auto& p : centres) {
            c.setFillColor(cg::Color::white(0.2));
            c.fillEllipseInRect({p.x - 13, p.y - 13, 26, 26});
            c.setFillColor(kInk);
            c.fillEllipseInRect({p.x - 6, p.y - 6, 12, 12});
        }
    });
}

// A page layer and its layout.
std::shared_ptr<ui::Image> pageLayer(artwork::PageLayout& layout, const std::vector<Caption>& sections,
                                     const std::vector<Caption>& captions, bool jacks) {
    // The caller's layout is overwritten here, from the same two lists that the picture is drawn
    // from, so the boxes and captions of both agree.
    layout = layerLayout(sections, captions);
    return layer(sections, captions, jacks);
}

// Knob captions under each control of a page's table.
std::vector<Caption> under(const std::vector<std::pair<const char*, cg::Rect>>& knobs) {
    std::vector<Caption> captions;
    // Each frame begins 1 point below its control and extends 20 points past it on both sides,
    // which keeps the text centred on the control. CUTOFF at {329, 38, 65, 65} gives {309, 104,
    // 105, 10}.
    for (const auto& [label, r] : knobs)
        captions.push_back({label, {r.minX() - 20, r.maxY() + 1, r.width() + 40, 10}});
    return captions;
}

// Control sizes match the pictures made in drawHespa(): 42, 56 and 65 for the three knob strips,
// and 43 x 25 for the toggle that LEGATO labels. A resized picture needs its frames here changed
// too.
std::shared_ptr<ui::Image> layer0(artwork::PageLayout& layout) {
    return pageLayer(layout,
                     {{"VCO 1", {35, 5, 80, 285}},
                      {"VCO 2", {128, 5, 80, 285}},
                      {"MIXER", {220, 5, 80, 285}},
                      {"VCF", {312, 5, 100, 285}},
                      {"EG", {430, 5, 180, 285}},
                      {"OUTPUT", {640, 5, 90, 285}}},
                     under({{"WAVEFORM", {53, 46, 42, 42}},  {"SHAPE", {54, 131, 42, 42}},
                            {"OCTAVE", {47, 208, 56, 56}},   {"WAVEFORM", {146, 46, 42, 42}},
                            {"TUNE", {146, 131, 42, 42}},    {"OCTAVE", {140, 208, 56, 56}},
                            {"VCO1", {238, 46, 42, 42}},     {"VCO2", {238, 131, 42, 42}},
                            {"NOISE", {238, 215, 42, 42}},   {"CUTOFF", {329, 38, 65, 65}},
                            {"PEAK", {340, 131, 42, 42}},    {"KBD AMT", {340, 215, 42, 42}},
                            {"ATTACK", {456, 41, 42, 42}},   {"DECAY", {547, 41, 42, 42}},
                            {"SUSTAIN", {456, 126, 42, 42}}, {"RELEASE", {547, 127, 42, 42}},
                            {"VOLUME", {653, 39, 65, 65}},   {"DRIVE", {664, 131, 42, 42}},
                            {"TONE", {664, 216, 42, 42}},    {"PORTAMENTO", {456, 223, 42, 42}},
                            {"LEGATO", {543, 226, 43, 25}}}),
                     false);
}

// PATCH has a box but no knob captions, as it holds only jacks. Three more jacks lie at the top of
// MG 1, MG 2 and EG 2, so moving one of those boxes means moving its point in layer() as well.
std::shared_ptr<ui::Image> layer1(artwork::PageLayout& layout) {
    return pageLayer(layout,
                     {{"MG 1", {25, 5, 90, 285}},
                      {"MG 2", {118, 5, 90, 285}},
                      {"EG 2", {220, 5, 170, 285}},
                      {"PATCH", {420, 5, 320, 285}}},
                     under({{"AMOUNT", {54, 70, 42, 42}},
                            {"WAVEFORM", {54, 149, 42, 42}},
                            {"FREQ", {54, 226, 42, 42}},
                            {"AMOUNT", {146, 71, 42, 42}},
                            {"WAVEFORM", {146, 149, 42, 42}},
                            {"FREQ", {146, 226, 42, 42}},
                            {"AMOUNT", {239, 71, 42, 42}},
                            {"A", {238, 149, 42, 42}},
                            {"D", {330, 148, 42, 42}},
                            {"S", {238, 226, 42, 42}},
                            {"R", {330, 226, 42, 42}}}),
                     true);
}

bool drawHespa(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color dark = cg::Color::white(0.2), lit{0.85, 0.3, 0.15, 1};
    // Both layouts are empty until layer0() and layer1() fill them while the image list below is
    // built, so they must be written after that list and not before.
    artwork::PageLayout layout0, layout1;
    const std::vector<Named> images = {
        {"Hespa_background", background()},
        {"Hespa_Layer_0", layer0(layout0)},
        {"Hespa_Layer_1", layer1(layout1)},
        {"Hespa_Small_Knob", knobStrip(42)},
        {"Hespa_Large_Knob", knobStrip(65)},
        {"Hespa_Scale_Knob", knobStrip(56)},
        {"Hespa_Toggle_Off", face(43, 25, "OFF", dark, cg::Color::white(0.8))},
        {"Hespa_Toggle_On", face(43, 25, "ON", lit, cg::Color::white(1))},
        {"Hespa_Toggle_BPM_Button_Off", face(28, 15, "BPM", dark, cg::Color::white(0.8), 7)},
        {"Hespa_Toggle_BPM_Button_On", face(28, 15, "BPM", lit, cg::Color::white(1), 7)},
        {"Hespa_Toggle_Key_Button_Off", face(28, 15, "KEY", dark, cg::Color::white(0.8), 7)},
        {"Hespa_Toggle_Key_Button_On", face(28, 15, "KEY", lit, cg::Color::white(1), 7)},
        {"Hespa_LED_off", led(false)},
        {"Hespa_LED_on", led(true)},
        {"Hespa_Tab_Button", face(46, 27, "PAGE", dark, cg::Color::white(0.9))},
        {"Hespa_Scale_Button", face(54, 22, "SCALE", dark, cg::Color::white(0.9))},
        {"Hespa_Oct_Up", face(29, 34, "+", dark, cg::Color::white(0.9), 12)},
        {"Hespa_Oct_Down", face(26, 34, "-", dark, cg::Color::white(0.9), 12)},
        {"Hespa_Program_Dec_Button", face(27, 38, "<", dark, cg::Color::white(0.9), 12)},
        {"Hespa_Program_Inc_Button", face(27, 38, ">", dark, cg::Color::white(0.9), 12)},
        {"Hespa_Program_Display", face(103, 33, "", {0.62, 0.72, 0.55, 1}, kInk)},
        {"Hespa_Key_White", key(false, false)},
        {"Hespa_Key_White_On", key(false, true)},
        {"Hespa_Key_Black", key(true, false)},
        {"Hespa_Key_Black_On", key(true, true)},
        {"Hespa_Jackcover", picture(34, 34,
                                    [](cg::Context& c) {
                                        c.setFillColor(kTeal);
                                        // The plug's disc is 28 points across, 1 point wider on
                                        // each side than the 26 point ring of a jack, so it hides
                                        // the ring when centred on it.
                                        c.fillEllipseInRect({3, 3, 28, 28});
                                        c.setFillColor(cg::Color::white(0.15));
                                        c.fillEllipseInRect({10, 10, 14, 14});
                                    })},
    };
    // If the first layout cannot be written, the second is not attempted. The images are still
    // written, because in the loop writeImage is evaluated before ok.
    bool ok = artwork::writeLayout(layout0, folder, "Hespa_Layer_0") &&
              artwork::writeLayout(layout1, folder, "Hespa_Layer_1");
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// This object's constructor is the only place here that refers to drawHespa; it runs at static
// initialisation, after the colours above are set up.
const artwork::Registration registration("hespa", drawHespa);

} // namespace
