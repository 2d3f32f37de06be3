// Placeholder artwork of the Rillet editor: the background with its section plates and
// captions, knob filmstrips (three round sizes, the slider ring and the wobble knob, 128
// frames each), the waveform toggle pictures, the wobble shape and rate buttons on and
// off, the program display and steps, the octave and scale buttons and the keys, at the
// panel's sizes.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;

// kGreen marks what is lit and kDimGreen is its darker partner, for the unlit track of the slider
// ring and the fill of a group button that is on.
const cg::Color kBody{0.07, 0.08, 0.08, 1};
const cg::Color kPlate{0.14, 0.16, 0.15, 1};
const cg::Color kGreen{0.15, 0.86, 0.44, 1};
const cg::Color kDimGreen{0.06, 0.22, 0.14, 1};

// The size is in points at scale 2, so the 768 x 468 background is 1536 x 936 pixels.
std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}

// One centred line without wrapping; r has to hold the whole string.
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
    // The lambda copies the caption and colours, so it doesn't depend on the caller's temporaries.
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(fill);
        c.addRoundedRect({0.5, 0.5, w - 1, h - 1}, 4);
        c.fillPath();
        // The text box is sized from the font. For the 45 x 21 SCALE button at size 7 it starts at
        // 10.5 - 5.25 = 5.25 and is 11.2 high. An empty caption, as on the program display, paints
        // only the face.
        if (!caption.empty())
            text(c, caption, {1, h / 2 - fontSize * 0.75, w - 2, fontSize * 1.6}, fontSize, ink);
    });
}

// Square frames stacked top to bottom. A knob turns its pointer over 300 degrees; the
// slider ring lights an arc around an open centre (the waveform toggle sits inside it).
std::shared_ptr<ui::Image> knobStrip(double side, bool ring, const cg::Color& cap) {
    const int frames = 128;
    // One pixel per point: side 135 gives a strip 17280 pixels tall. The by-reference capture
    // needs the drawing to run before imageWithSize returns, while the parameters still exist.
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            // Each frame has its own centre, one side below the previous one: for side 50 the
            // centres are at y 25, 75, 125 and so on.
            const cg::Point centre{side / 2, side * i + side / 2};
            const double radius = side / 2 - 2;
            // The fixed start of the sweep, at the lower left because y grows downwards. The
            // moving angle a equals it in frame 0 and is 300 degrees further on in frame 127.
            const double a0 = 120.0 * M_PI / 180.0;
            const double a = (120.0 + 300.0 * i / (frames - 1)) * M_PI / 180.0;
            // The dim track goes down first over the full 300 degrees and the lit arc covers it
            // from the start up to a. In frame 0 the lit arc sweeps nothing; in frame 127 it
            // covers the whole track.
            if (ring) {
                c.setLineWidth(7);
                c.setStrokeColor(kDimGreen);
                c.beginPath();
                // For side 135 the radius is 65.5 and the arc runs at 60.5, so the 7-point stroke
                // spans 57 to 64. It stays inside the frame's half width of 67.5 and leaves the
                // centre open.
                c.addArc(centre, radius - 5, a0, a0 + 300.0 * M_PI / 180.0, true);
                c.strokePath();
                c.setStrokeColor(kGreen);
                c.beginPath();
                c.addArc(centre, radius - 5, a0, a, true);
                c.strokePath();
                // The ring has no disc or pointer, so the rest of the pass is skipped and cap is
                // not read for it.
                continue;
            }
            c.setFillColor(cg::Color::white(0.03));
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            const double inner = radius * 0.8;
            c.setFillColor(cap);
            c.fillEllipseInRect({centre.x - inner, centre.y - inner, 2 * inner, 2 * inner});
            c.setStrokeColor(kGreen);
            // Side 38 gives about 2.4 and side 100 gives 6.25; the floor of 2 takes effect below
            // side 32.
            c.setLineWidth(std::max(2.0, side / 16));
            c.beginPath();
            c.moveToPoint({centre.x + inner * 0.3 * std::cos(a), centre.y + inner * 0.3 * std::sin(a)});
            c.addLineToPoint({centre.x + (inner - 1) * std::cos(a), centre.y + (inner - 1) * std::sin(a)});
            c.strokePath();
        }
    });
}

// A small drawing of a waveform in a box.
void wave(cg::Context& c, const std::string& shape, const cg::Rect& r) {
    // Colour and line width are not set here, so the caller must set both before calling; the
    // stroke at the end uses whatever is current.
    c.beginPath();
    // y0 is the top edge and y1 the bottom, since y grows downwards; a line from y1 to y0 rises on
    // screen.
    const double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY(), xm = r.midX(), ym = r.midY();
    if (shape == "Tri") {
        c.moveToPoint({x0, y1});
        c.addLineToPoint({xm, y0});
        c.addLineToPoint({x1, y1});
    } else if (shape == "Saw" || shape == "UpSaw") {
        // Two rising ramps with a vertical drop between them. In the toggle's box {14, 12, 24, 18}
        // the points are (14, 30), (26, 12), (26, 30) and (38, 12).
        c.moveToPoint({x0, y1});
        c.addLineToPoint({xm, y0});
        c.addLineToPoint({xm, y1});
        c.addLineToPoint({x1, y0});
    } else if (shape == "DownSaw") {
        c.moveToPoint({x0, y0});
        c.addLineToPoint({xm, y1});
        c.addLineToPoint({xm, y0});
        c.addLineToPoint({x1, y1});
    } else if (shape == "Squ") {
        c.moveToPoint({x0, y1});
        c.addLineToPoint({x0, y0});
        c.addLineToPoint({xm, y0});
        c.addLineToPoint({xm, y1});
        c.addLineToPoint({x1, y1});
    } else { // a narrow pulse
        // Every name not matched above ends here, "Pulse" among them, so a misspelt shape draws a
        // pulse and raises no error. The high part takes a fifth of the width: 4.8 of 24 points.
        c.moveToPoint({x0, y1});
        c.addLineToPoint({x0, y0});
        c.addLineToPoint({x0 + (x1 - x0) * 0.2, y0});
        c.addLineToPoint({x0 + (x1 - x0) * 0.2, y1});
        c.addLineToPoint({x1, y1});
    }
    (void)ym;
    c.strokePath();
}

// The oscillator's waveform switch: the shape it plays over the word WAVE.
std::shared_ptr<ui::Image> toggle(const std::string& shape) {
    // Used for both the painting and the description, so the recorded caption stays where the word
    // is drawn.
    const cg::Rect line{8, 36, 36, 8};
    auto image = picture(52, 52, [=](cg::Context& c) {
        c.setFillColor(kPlate);
        c.fillEllipseInRect({3, 3, 46, 46});
        c.setStrokeColor(kGreen);
        c.setLineWidth(2);
        wave(c, shape, {14, 12, 24, 18});
        text(c, "WAVE", line, 6, kGreen);
    });
    // This must come before the picture reaches writeImage, which writes the recorded captions
    // beside it.
    artwork::describeCaptions(image, {{"WAVE", line, 6}});
    return image;
}

// A group button: a waveform or a note value, lit when on.
std::shared_ptr<ui::Image> groupButton(double w, double h, const std::string& shape,
                                       const std::string& caption, bool on) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(on ? kDimGreen : kPlate);
        c.addRoundedRect({1.5, 1.5, w - 3, h - 3}, 4);
        c.fillPath();
        // This colour also draws the waveform below, because wave keeps the current stroke colour;
        // edge and shape therefore light up together.
        c.setStrokeColor(on ? kGreen : cg::Color::white(0.3));
        c.setLineWidth(1);
        c.addRoundedRect({1.5, 1.5, w - 3, h - 3}, 4);
        c.strokePath();
        // A non-empty shape takes precedence and the caption is then ignored, so callers pass an
        // empty string for the one they don't want.
        if (!shape.empty()) {
            c.setLineWidth(2);
            // The 28 x 16 box is centred on the button: at 57 x 36 it starts at (14.5, 10).
            wave(c, shape, {w / 2 - 14, h / 2 - 8, 28, 16});
        } else {
            text(c, caption, {0, h / 2 - 7, w, 14}, 10, on ? kGreen : cg::Color::white(0.55));
        }
    });
}

std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 24 : 38, h = black ? 45 : 75;
    return picture(w, h, [=](cg::Context& c) {
        // A lighter base under the black key; the top painted next is 1.5 smaller at the sides and
        // bottom, so a rim remains visible.
        if (black) {
            c.setFillColor(cg::Color::white(0.5));
            c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
            c.fillPath();
        }
        c.setFillColor(black ? (on ? kDimGreen : cg::Color::white(0.08))
                             : (on ? kGreen : cg::Color::white(0.95)));
        c.addRoundedRect(black ? cg::Rect{2.5, 0, w - 5, h - 2.5} : cg::Rect{1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

// The text pointer owns nothing and must outlive the caption, as a literal does. The frame means
// the text box in captions() but the whole panel in sections().
struct Caption {
    const char* text;
    cg::Rect frame;
};

Caption under(const char* label, const cg::Rect& r) {
    // The box reaches 20 past the control on both sides and starts 1 below it. SUB at {198, 259,
    // 50, 50} gets {178, 310, 90, 11}.
    return {label, {r.minX() - 20, r.maxY() + 1, r.width() + 40, 11}};
}

// The panels the background paints, with their titles.
const std::vector<Caption>& sections() {
    // Built once and shared by background and backgroundLayout, so the painted plates and the
    // described panels agree.
    static const std::vector<Caption> list = {
        {"OSC A", {20, 44, 280, 300}},
        {"OSC B", {305, 44, 245, 160}},
        {"FILTER", {560, 60, 190, 120}},
        {"WOBBLE", {395, 208, 355, 164}},
    };
    return list;
}

// The captions under the controls, at the controls' frames.
const std::vector<Caption>& captions() {
    // The frames repeat those of the controls and must move with them. Labels need not be unique:
    // LEVEL appears once for each of two knobs.
    static const std::vector<Caption> list = {
        under("LEVEL", {221, 171, 50, 50}),    under("SUB", {198, 259, 50, 50}),
        under("PITCH", {46, 174, 135, 135}),   under("LEVEL", {337, 58, 50, 50}),
        under("TUNE", {314, 136, 50, 50}),     under("DEPTH", {403, 51, 135, 135}),
        under("CUTOFF", {584, 91, 55, 55}),    under("CRUSH", {662, 91, 55, 55}),
        under("WOBBLE", {407, 244, 100, 100}), under("GLIDE", {43, 59, 38, 38}),
        under("OUTPUT", {214, 59, 38, 38}),    under("STEREO", {129, 84, 38, 38}),
    };
    return list;
}

cg::Rect titleFrame(const cg::Rect& panel) {
    // The title box sits in the panel's top left corner: OSC A at {20, 44} gives {26, 47, 60, 12}.
    // The text is centred within those 60 points, not across the panel.
    return {panel.minX() + 6, panel.minY() + 3, 60, 12};
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kBody);
        c.fillRect({0, 0, 768, 468});
        text(c, "RILLET", {330, 12, 160, 26}, 20, kGreen);
        // The plates are painted before the control captions, which lie on top of them; in the
        // other order the plates would cover the text.
        for (const auto& s : sections()) {
            c.setFillColor(kPlate);
            c.addRoundedRect(s.frame, 6);
            c.fillPath();
            text(c, s.text, titleFrame(s.frame), 8, kGreen);
        }
        for (const auto& k : captions())
            text(c, k.text, k.frame, 7, cg::Color::white(0.75));
        c.setFillColor(cg::Color::white(0.04));
        c.fillRect({0, 380, 768, 88});
    });
}

artwork::PageLayout backgroundLayout() {
    artwork::PageLayout layout;
    // The frame and size repeat the title drawn in background and have to be changed together with
    // it. The sizes 8 and 7 below match that function in the same way.
    layout.captions.push_back({"RILLET", {330, 12, 160, 26}, 20});
    for (const auto& s : sections()) {
        layout.panels.push_back({s.text, s.frame, {}});
        layout.captions.push_back({s.text, titleFrame(s.frame), 8});
    }
    for (const auto& k : captions())
        layout.captions.push_back({k.text, k.frame, 7});
    return layout;
}

bool drawRillet(const std::string& folder) {
    // The name is a std::string because the wobble names are put together at run time; a bare
    // pointer into such a temporary would dangle.
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color grey = cg::Color::white(0.2);
    std::vector<Named> images = {
        {"Rillet_background", background()},
        {"Rillet_Octave_Up", face(25, 21, "+", grey, kGreen, 11)},
        {"Rillet_Octave_Down", face(25, 21, "-", grey, kGreen, 11)},
        {"Rillet_Scale_Button", face(45, 21, "SCALE", grey, kGreen, 7)},
        {"Rillet_Key7_White_Off", key(false, false)},
        {"Rillet_Key7_White_On", key(false, true)},
        {"Rillet_Key7_Black_Off", key(true, false)},
        {"Rillet_Key7_Black_On", key(true, true)},
        {"Rillet_ProgramDisplay", face(120, 31, "", {0.55, 0.75, 0.6, 1}, kBody, 8)},
        {"Rillet_Program_Inc", face(34, 34, ">", grey, kGreen, 12)},
        {"Rillet_Program_Dec", face(34, 34, "<", grey, kGreen, 12)},
        {"Rillet_Round_Knob_Large", knobStrip(55, false, cg::Color::white(0.25))},
        {"Rillet_Round_Knob_Medium", knobStrip(50, false, cg::Color::white(0.25))},
        {"Rillet_Round_Knob_Small", knobStrip(38, false, cg::Color::white(0.25))},
        {"Rillet_Round_Slider", knobStrip(135, true, kGreen)},
        {"Rillet_Wobble_Knob", knobStrip(100, false, kDimGreen)},
        {"Rillet_Button_Tri", toggle("Tri")},
        {"Rillet_Button_Saw", toggle("Saw")},
        {"Rillet_Button_Squ", toggle("Squ")},
        {"Rillet_Button_Pulse", toggle("Pulse")},
    };
    const std::pair<const char*, const char*> shapes[] = {
        {"Tri", "Tri"}, {"DownSaw", "DownSaw"}, {"UpSaw", "UpSaw"}, {"Squ", "Squ"}};
    // Two pictures for each shape, off then on, such as Rillet_WobbleShape_DownSaw_Off and
    // Rillet_WobbleShape_DownSaw_On.
    for (const auto& [suffix, shape] : shapes)
        for (bool on : {false, true})
            images.push_back({std::string("Rillet_WobbleShape_") + suffix + (on ? "_On" : "_Off"),
                              groupButton(57, 36, shape, "", on)});
    // The first text goes into the file name and the second onto the button. They differ because a
    // slash in the name would act as a path separator.
    const std::pair<const char*, const char*> rates[] = {{"1_2", "1/2"},   {"1_4", "1/4"},  {"1_8", "1/8"},
                                                         {"1_16", "1/16"}, {"1_3", "1/3"},  {"1_6", "1/6"},
                                                         {"1_12", "1/12"}, {"1_24", "1/24"}};
    for (const auto& [suffix, caption] : rates)
        for (bool on : {false, true})
            images.push_back({std::string("Rillet_Wobble_") + suffix + (on ? "_On" : "_Off"),
                              groupButton(53, 36, "", caption, on)});
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Rillet_background");
    // The write comes before && ok, so a failed picture or layout doesn't stop the remaining
    // pictures from being written, yet the result stays false.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Its constructor adds drawRillet to the generator list at start-up under the lower-case name by
// which the artwork program asks for it.
const artwork::Registration registration("rillet", drawRillet);

} // namespace
