// Placeholder artwork of the Yorvin editor: the body with its screen bezel and captions,
// the two page layers, the EDIT and EFFECT screens (transparent where the cursors and bars
// show through), the screen overlay's scan lines, the knob filmstrips (128 frames), the
// run and jump switches, the screen and octave buttons, the program section and the keys,
// at the panel's sizes.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;

const cg::Color kBody{0.78, 0.76, 0.72, 1};
const cg::Color kBodyDark{0.22, 0.22, 0.24, 1};
const cg::Color kInk{0.15, 0.15, 0.17, 1};
const cg::Color kGlass{0.03, 0.07, 0.08, 1};
const cg::Color kPhosphor{0.62, 0.98, 0.88, 1};
const cg::Color kRed{0.86, 0.2, 0.16, 1};

// The callers here all take the default scale of 2; the knob strips bypass this helper and ask for
// a scale of 1.
std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw, double scale = 2.0) {
    return ui::Image::imageWithSize({w, h}, scale, false, draw);
}

void text(cg::Context& c, const std::string& s, const cg::Rect& r, double size, const cg::Color& color,
          cg::TextAlignment alignment = cg::TextAlignment::Center, int weight = 700) {
    cg::TextAttributes a;
    a.size = size;
    a.weight = weight;
    a.color = color;
    a.alignment = alignment;
    a.wraps = false;
    c.drawText(s, r, a);
}

// A caption centred in `r`, vertically too.
void centred(cg::Context& c, const std::string& s, const cg::Rect& r, double size, const cg::Color& color) {
    // The box is 1.6 times the font size high and starts 0.72 above the middle, so its own middle
    // lies 0.08 of the size below that of r. At size 10 in a rectangle with its middle at 20.5,
    // the box runs from 13.3 to 29.3.
    text(c, s, {r.minX(), r.midY() - size * 0.72, r.width(), size * 1.6}, size, color);
}

std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill,
                                const cg::Color& ink, double fontSize = 8) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(fill);
        // The inset of half a point on each side leaves the rounded shape just short of the
        // picture's edges.
        c.addRoundedRect({0.5, 0.5, w - 1, h - 1}, 3);
        c.fillPath();
        // The program display's face comes with an empty caption and stays a plain coloured plate.
        if (!caption.empty())
            centred(c, caption, {0, 0, w, h}, fontSize, ink);
    });
}

// Frames of w x h stacked top to bottom, the pointer sweeping 300 degrees from lower left.
std::shared_ptr<ui::Image> knobStrip(double w, double h, const cg::Color& cap) {
    const int frames = 128;
    // Frame i starts at height h * i. With frames of 55 x 52 the strip is 55 wide and 6656 high.
    return ui::Image::imageWithSize({w, h * frames}, 1.0, false, [=](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{w / 2, h * i + h / 2};
            // The smaller side sets the radius, so the knob stays round in a frame that is not
            // square: 55 x 52 gives 24. The 2 points left over keep neighbouring frames from
            // touching.
            const double radius = std::min(w, h) / 2 - 2;
            c.setFillColor(cg::Color::white(0.08));
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            c.setFillColor(cap);
            c.fillEllipseInRect(
                {centre.x - radius + 4, centre.y - radius + 4, 2 * radius - 8, 2 * radius - 8});
            // Dividing by frames - 1 puts frame 127 exactly at the end of the sweep, 420 degrees.
            // Straight up, 270, falls at 63.5, so frames 63 and 64 point about 1.2 degrees to
            // either side of it.
            const double a = (120.0 + 300.0 * i / (frames - 1)) * M_PI / 180.0;
            c.setStrokeColor(cg::Color::white(0.97));
            c.setLineWidth(3);
            c.beginPath();
            // With a radius of 24 the line runs from 6 to 19 points off the centre, one point
            // short of the cap's edge at 20.
            c.moveToPoint({centre.x + radius * 0.25 * std::cos(a), centre.y + radius * 0.25 * std::sin(a)});
            c.addLineToPoint({centre.x + (radius - 5) * std::cos(a), centre.y + (radius - 5) * std::sin(a)});
            c.strokePath();
        }
    });
}

// A push button with a lamp: dark when off, the lamp lit when on.
std::shared_ptr<ui::Image> lampButton(double w, double h, const std::string& caption, bool on) {
    // On and off differ just in their colours, so swapping the two pictures does not shift the
    // button, the lamp or the caption.
    auto image = picture(w, h, [=](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.1));
        c.addRoundedRect({0.5, 0.5, w - 1, h - 1}, 5);
        c.fillPath();
        c.setFillColor(on ? cg::Color::white(0.32) : cg::Color::white(0.22));
        c.addRoundedRect({3, 3, w - 6, h - 6}, 4);
        c.fillPath();
        c.setFillColor(on ? cg::Color{1, 0.3, 0.2, 1} : cg::Color{0.35, 0.1, 0.08, 1});
        c.fillEllipseInRect({9, h / 2 - 5, 10, 10});
        // The box starts right of the lamp, which ends at 19, and stops 4 points before the right
        // edge. For the 82 x 39 button it is {20, 12, 58, 14}.
        text(c, caption, {20, h / 2 - 7.5, w - 24, 14}, 10, on ? cg::Color::white(1) : cg::Color::white(0.8));
    });
    // The caption box is written out a second time here and has to stay equal to the one painted
    // above, or the description no longer fits the picture.
    artwork::describeCaptions(image, {{caption, {20, h / 2 - 7.5, w - 24, 14}, 10}});
    return image;
}

std::shared_ptr<ui::Image> screenButton(const std::string& caption, bool on) {
    return picture(74, 41, [=](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.12));
        c.addRoundedRect({2, 4, 70, 33}, 4);
        c.fillPath();
        // The state changes this face and the caption's brightness; the dark surround and the
        // geometry are the same in both pictures.
        c.setFillColor(on ? cg::Color{0.35, 0.66, 0.78, 1} : cg::Color::white(0.3));
        c.addRoundedRect({5, 7, 64, 27}, 3);
        c.fillPath();
        centred(c, caption, {5, 7, 64, 27}, 10, on ? cg::Color::white(1) : cg::Color::white(0.85));
    });
}

std::shared_ptr<ui::Image> arrowButton(bool up, bool on) {
    return picture(45, 30, [=](cg::Context& c) {
        c.setStrokeColor(on ? cg::Color::white(1) : kPhosphor);
        c.setLineWidth(1.5);
        c.addRoundedRect({2, 2, 41, 26}, 4);
        c.strokePath();
        c.setFillColor(on ? cg::Color::white(1) : kPhosphor);
        c.beginPath();
        if (up) {
            // The two triangles mirror each other about height 15, the middle of the picture: the
            // tip at 8 becomes 22 and the base at 21 becomes 9.
            c.moveToPoint({22.5, 8});
            c.addLineToPoint({31, 21});
            c.addLineToPoint({14, 21});
        } else {
            c.moveToPoint({22.5, 22});
            c.addLineToPoint({31, 9});
            c.addLineToPoint({14, 9});
        }
        c.closePath();
        c.fillPath();
    });
}

std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 24 : 38, h = black ? 54 : 90;
    return picture(w, h, [=](cg::Context& c) {
        // Black keys stay lighter than the dark keyboard strip they sit on.
        c.setFillColor(black ? (on ? cg::Color::white(0.5) : cg::Color::white(0.3))
                             : (on ? cg::Color::white(0.75) : cg::Color::white(0.96)));
        // One point remains unpainted at the left, the right and the bottom, so that keys set side
        // by side show a gap.
        c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

// Shared by backgroundLayout() and background(), so the reported panels and the painted ones
// cannot drift apart.
const cg::Rect kPlate{8, 82, 752, 292};
// Lies wholly within the plate. The glass that background() paints on it leaves 12 points of bezel
// at the left, top and right and 10 at the bottom.
const cg::Rect kBezel{166, 136, 453, 186};

struct Caption {
    const char* text;
    cg::Rect frame;
    // The font size, used for painting and also passed on in the layout.
    double size;
};

// The captions around the knobs and switches on the plate.
const Caption plateCaptions[] = {
    {"ARPEGGIO", {60, 146, 110, 14}, 10}, {"TYPE", {82, 218, 80, 12}, 8},
    {"SPEED", {74, 286, 80, 12}, 8},      {"LEVEL", {608, 220, 80, 12}, 8},
    {"HEIGHT", {618, 286, 80, 9}, 7},     {"SCREEN", {168, 358, 148, 12}, 8},
};

// The panels (the plate and the screen's bezel, neither with a title bar) and the plate's
// captions, for the layout check.
artwork::PageLayout backgroundLayout() {
    artwork::PageLayout layout;
    layout.panels.push_back({"PLATE", kPlate, {}});
    layout.panels.push_back({"SCREEN", kBezel, {}});
    // The painted captions come from this same table. The title and the OCTAVE caption lie outside
    // the plate and are not reported.
    for (const auto& k : plateCaptions)
        layout.captions.push_back({k.text, k.frame, k.size});
    return layout;
}

std::shared_ptr<ui::Image> background() {
    // Painted from back to front: the plate covers the dark body, the bezel covers the plate and
    // the glass covers the bezel, so moving a step earlier can make a part vanish.
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kBodyDark);
        c.fillRect({0, 0, 768, 468});
        c.setFillColor(kBody);
        c.addRoundedRect(kPlate, 8);
        c.fillPath();
        text(c, "YORVIN", {540, 30, 210, 34}, 26, kBody, cg::TextAlignment::Right);
        // The program window's frame.
        c.setFillColor(cg::Color::white(0.1));
        c.addRoundedRect({44, 31, 226, 39}, 5);
        c.fillPath();
        // The screen's bezel and glass, behind the tilted panel.
        c.setFillColor(cg::Color::white(0.12));
        c.addRoundedRect(kBezel, 12);
        c.fillPath();
        c.setFillColor(kGlass);
        c.addRoundedRect({178, 148, 429, 164}, 9);
        c.fillPath();
        // Section captions around the knobs and switches.
        for (const auto& k : plateCaptions)
            text(c, k.text, k.frame, k.size, kInk);
        // The keyboard's bed and the octave and scale captions.
        c.setFillColor(cg::Color::white(0.06));
        // The bed starts 4 points below the plate, which ends at 374, and runs to the picture's
        // bottom at 468.
        c.fillRect({8, 378, 752, 90});
        text(c, "OCTAVE", {38, 446, 60, 12}, 7, cg::Color::white(0.8));
    });
}

// A page layer: the lamp beside the screen button of the page and its caption.
std::shared_ptr<ui::Image> layer(int page) {
    return picture(768, 400, [=](cg::Context& c) {
        // The two lamp positions are 74 points apart, which is the width of a screenButton()
        // picture. The lamp of page 0 fills {202, 232, 6, 6}.
        const double x = page == 0 ? 205 : 279;
        c.setFillColor(kRed);
        c.fillEllipseInRect({x - 3, 232, 6, 6});
        text(c, page == 0 ? "EDIT: WAVE  OCTAVE  ENVELOPE" : "EFFECT: TYPE  EDIT 1  EDIT 2",
             {330, 246, 280, 12}, 8, kInk, cg::TextAlignment::Left);
    });
}

// A cell of a screen's selector: an outline with its caption, the cursor shows through.
void cell(cg::Context& c, const cg::Rect& r, const std::string& caption, double size = 8) {
    c.setStrokeColor(kPhosphor);
    c.setLineWidth(1);
    // Half of a line's width falls on either side of its path, so the inset of half a point keeps
    // the one-point outline inside r. A cell {46, 21.5, 46, 27} is stroked along {46.5, 22, 45,
    // 26}.
    c.addRoundedRect(r.insetBy(0.5, 0.5), 2);
    c.strokePath();
    centred(c, caption, r, size, kPhosphor);
}

std::shared_ptr<ui::Image> screen0() {
    auto image = picture(426, 160, [](cg::Context& c) {
        text(c, "WAVE", {46, 6, 100, 12}, 8, kPhosphor, cg::TextAlignment::Left);
        const cg::Rect waves[] = {{46, 21.5, 46, 27},
                                  {104, 21.5, 47, 27},
                                  {163, 21.5, 46, 27},
                                  {221, 21.5, 47, 27},
                                  {280, 21.5, 46, 27}};
        const char* const names[] = {"TRI", "50%", "25%", "12.5%", "NOISE"};
        for (int i = 0; i < 5; ++i)
            cell(c, waves[i], names[i]);
        text(c, "OCT", {20, 58, 50, 12}, 8, kPhosphor, cg::TextAlignment::Left);
        // The steps between the rows are uneven (14, 15, 15, 14), so the heights are listed and
        // not computed. They pair by index with the octave names, the highest octave at the top.
        const double ys[] = {75, 89, 104, 119, 133};
        const char* const octaves[] = {"+2", "+1", "0", "-1", "-2"};
        for (int i = 0; i < 5; ++i) {
            c.setStrokeColor(kPhosphor);
            c.setLineWidth(1);
            // The half-point offset puts the centre of the one-point line between whole
            // coordinates: the left side covers 55 to 56.
            c.addRect({55.5, ys[i] + 0.5, 13, 10});
            c.strokePath();
            // Right-aligned to end at 50, which leaves 5.5 points before the box whatever the
            // length of the label.
            text(c, octaves[i], {24, ys[i] - 1, 26, 12}, 8, kPhosphor, cg::TextAlignment::Right);
        }
        text(c, "ENVELOPE", {225, 58, 140, 12}, 8, kPhosphor, cg::TextAlignment::Left);
        // The left edges of the bars, which are not painted here. Each letter's box begins 6
        // points further left and is 30.5 wide, so the letter centres 9.25 points right of that
        // edge.
        const double bars[] = {225, 266, 306, 347};
        const char* const stages[] = {"A", "D", "S", "R"};
        for (int i = 0; i < 4; ++i)
            text(c, stages[i], {bars[i] - 6, 146, 30.5, 12}, 8, kPhosphor);
    });
    // The envelope bars' stage letters name them.
    std::vector<artwork::PageCaption> stages;
    // A second copy of the table inside the closure above, which is local to it. Both have to
    // change together, or the described letters move away from the painted ones.
    const double bars[] = {225, 266, 306, 347};
    for (int i = 0; i < 4; ++i)
        stages.push_back({std::string(1, "ADSR"[i]), {bars[i] - 6, 146, 30.5, 12}, 8});
    artwork::describeCaptions(image, stages);
    return image;
}

std::shared_ptr<ui::Image> screen1() {
    auto image = picture(425, 160, [](cg::Context& c) {
        const char* const names[] = {"OFF",  "EQ",   "COMP",     "LOFI",    "RING", "CHO/FLG",
                                     "ENS.", "PUMP", "SHORT DL", "BPM DLY", "HALL", "GATE"};
        // Four columns by three rows, filled row by row: the remainder picks the column and the
        // integer division the row. Entry 6, ENS., lands in column 2 of row 1, at {166, 68, 47,
        // 28}. The list of names has to keep twelve entries to match the loop.
        for (int i = 0; i < 12; ++i)
            cell(c, {46.0 + 60 * (i % 4), 21.0 + 47 * (i / 4), 47, 28}, names[i], 7);
        text(c, "EFFECT", {46, 6, 100, 12}, 8, kPhosphor, cg::TextAlignment::Left);
        // The boxes of the two captions overlap by 12 points, but the text is centred in them, so
        // the words themselves sit 41 points apart, around 316.5 and 357.5.
        text(c, "EDIT 1", {290, 143, 53, 12}, 7, kPhosphor);
        text(c, "EDIT 2", {331, 143, 53, 12}, 7, kPhosphor);
    });
    // Repeats the two boxes painted above and has to follow them. The effect names and the heading
    // are not described.
    artwork::describeCaptions(image, {{"EDIT 1", {290, 143, 53, 12}, 7}, {"EDIT 2", {331, 143, 53, 12}, 7}});
    return image;
}

// Scan lines and a darker rim: the glass's texture, shown at 20 %.
std::shared_ptr<ui::Image> screenTop() {
    return picture(425, 160, [](cg::Context& c) {
        // A white level of 0 is black, so both the lines and the rim darken what lies below them.
        c.setFillColor(cg::Color::white(0.0));
        // One painted row in three, from height 0 to 159; the two rows between stay unpainted.
        for (double y = 0; y < 160; y += 3)
            c.fillRect({0, y, 425, 1});
        c.setStrokeColor(cg::Color::white(0.0));
        // The stroke is centred on the picture's edge, so the outer half is cut off and a rim
        // about 5 points wide remains.
        c.setLineWidth(10);
        c.addRoundedRect({0, 0, 425, 160}, 10);
        c.strokePath();
    });
}

bool drawYorvin(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color dark = cg::Color::white(0.2);
    const std::vector<Named> images = {
        {"Yorvin_background", background()},
        {"Yorvin_Layer_0", layer(0)},
        {"Yorvin_Layer_1", layer(1)},
        {"Yorvin_Screen_0", screen0()},
        {"Yorvin_Screen_1", screen1()},
        {"Yorvin_ScreenTop", screenTop()},
        {"Yorvin_EditButton_Off", screenButton("EDIT", false)},
        {"Yorvin_EditButton_On", screenButton("EDIT", true)},
        {"Yorvin_EffectButton_Off", screenButton("EFFECT", false)},
        {"Yorvin_EffectButton_On", screenButton("EFFECT", true)},
        {"Yorvin_TransposeButton_Up_Off", arrowButton(true, false)},
        {"Yorvin_TransposeButton_Up_On", arrowButton(true, true)},
        {"Yorvin_TransposeButton_Down_Off", arrowButton(false, false)},
        {"Yorvin_TransposeButton_Down_On", arrowButton(false, true)},
        {"Yorvin_RunButton_Off", lampButton(82, 39, "RUN", false)},
        {"Yorvin_RunButton_On", lampButton(82, 39, "RUN", true)},
        {"Yorvin_JumpButton_Off", lampButton(95, 37, "JUMP", false)},
        {"Yorvin_JumpButton_On", lampButton(95, 37, "JUMP", true)},
        {"Yorvin_Type_Knob", knobStrip(55, 52, {0.3, 0.45, 0.6, 1})},
        {"Yorvin_Speed_Knob", knobStrip(55, 52, {0.3, 0.45, 0.6, 1})},
        {"Yorvin_Level_Knob", knobStrip(55, 52, {0.62, 0.3, 0.25, 1})},
        {"Yorvin_Height_Knob", knobStrip(55, 52, {0.62, 0.3, 0.25, 1})},
        {"Yorvin_OctButton_Up", face(25, 19, "+", dark, cg::Color::white(0.9), 11)},
        {"Yorvin_OctButton_Down", face(26, 19, "-", dark, cg::Color::white(0.9), 11)},
        {"Yorvin_ScaleButton", face(51, 19, "SCALE", dark, cg::Color::white(0.9))},
        {"Yorvin_Key7_White_Off", key(false, false)},
        {"Yorvin_Key7_White_On", key(false, true)},
        {"Yorvin_Key7_Black_Off", key(true, false)},
        {"Yorvin_Key7_Black_On", key(true, true)},
        {"Yorvin_ProgramLCD", face(142, 31, "", {0.55, 0.7, 0.6, 1}, kInk)},
        {"Yorvin_Program_Inc", face(34, 29, ">", dark, cg::Color::white(0.9), 11)},
        {"Yorvin_Program_Dec", face(34, 29, "<", dark, cg::Color::white(0.9), 11)},
    };
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Yorvin_background");
    // The write comes first in the expression, so the remaining images are still written after a
    // failure, and a failed layout or image still makes the result false.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Constructed after the colours and tables above, since a file's namespace-scope objects are
// initialised from top to bottom.
const artwork::Registration registration("yorvin", drawYorvin);

} // namespace
