// Placeholder artwork of the Wenlo editor: background, the two page layers with section
// titles, knob captions and scales (the five waves and the harmonic ratios where their
// knobs stop), five knob filmstrips of 128 frames (cut and round, large to small), the
// shared button, the program button, the page LEDs and the keys, at the panel's sizes.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;
using artwork::picture;
using artwork::text;

const cg::Color kPanel{0.13, 0.14, 0.15, 1};
const cg::Color kFace{0.78, 0.80, 0.80, 1};
const cg::Color kInk{0.1, 0.1, 0.12, 1};
const cg::Color kAccent{0.05, 0.45, 0.55, 1};

// Frames are numbered 0 to 127. The angle formula divides by kFrames - 1 so that frame 127 ends
// the sweep. The plain ticks in layer() use 127.0 as a literal and have to follow if this count
// changes.
constexpr int kFrames = 128;

// The pointer's angle (radians, y down) at a filmstrip frame: 300 degrees from lower left.
double frameAngle(double frame) {
    // Frame 0 gives 120 degrees (lower left), 63.5 gives 270 (straight up) and 127 gives 420, the
    // same direction as 60 (lower right). The argument is a double because ticks and stops may
    // fall between two frames, such as 44.25.
    return (120.0 + 300.0 * frame / (kFrames - 1)) * M_PI / 180.0;
}

// A knob filmstrip: square frames stacked top to bottom. A cut knob is dark with a flat
// face and a pointer line; a round knob is light with a pointer dot.
std::shared_ptr<ui::Image> knobStrip(double side, bool cut) {
    // Frame i covers the heights side * i to side * (i + 1), so a side of 115 makes an image 115
    // wide and 14720 high.
    return ui::Image::imageWithSize({side, side * kFrames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < kFrames; ++i) {
            const cg::Point centre{side / 2, side * i + side / 2};
            // The margin of 3 keeps the dark rim, drawn one point larger than the body, 2 points
            // inside its own frame, so it does not spill into the frame above or below. A side of
            // 80 gives a body radius of 37 and a rim radius of 38 in a half frame of 40.
            const double r = side / 2 - 3;
            const double a = frameAngle(i);
            c.setFillColor(cg::Color::white(0.05));
            c.fillEllipseInRect({centre.x - r - 1, centre.y - r - 1, 2 * r + 2, 2 * r + 2});
            c.setFillColor(cut ? cg::Color::white(0.2) : cg::Color{0.86, 0.86, 0.83, 1});
            c.fillEllipseInRect({centre.x - r, centre.y - r, 2 * r, 2 * r});
            if (cut) {
                // The flat face covers the inner 70 % of the radius and the pointer starts at 25
                // %, so the face has to be painted first or it would hide most of the line.
                c.setFillColor(cg::Color::white(0.3));
                c.fillEllipseInRect({centre.x - r * 0.7, centre.y - r * 0.7, 1.4 * r, 1.4 * r});
                c.setStrokeColor(cg::Color::white(0.95));
                // The line grows with the knob, to about 3.8 for a side of 115; the floor of 2
                // takes over below a side of 60.
                c.setLineWidth(std::max(2.0, side / 30));
                c.beginPath();
                c.moveToPoint({centre.x + r * 0.25 * std::cos(a), centre.y + r * 0.25 * std::sin(a)});
                c.addLineToPoint({centre.x + (r - 2) * std::cos(a), centre.y + (r - 2) * std::sin(a)});
                c.strokePath();
            } else {
                // A side of 70 gives a dot 7 wide. Centred at 0.7 of the radius it ends at 22.4 +
                // 3.5 = 25.9, well within the body's radius of 32.
                const double d = std::max(4.0, side / 10);
                const cg::Point p{centre.x + r * 0.7 * std::cos(a), centre.y + r * 0.7 * std::sin(a)};
                c.setFillColor(kInk);
                c.fillEllipseInRect({p.x - d / 2, p.y - d / 2, d, d});
            }
        }
    });
}

std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill,
                                const cg::Color& ink, double fontSize = 8) {
    return artwork::captionedFace(w, h, caption, fill, ink, fontSize, 3);
}

std::shared_ptr<ui::Image> led(bool on) {
    return picture(10, 10, [=](cg::Context& c) {
        c.setFillColor(on ? cg::Color{0.2, 0.95, 1, 1} : cg::Color{0.05, 0.2, 0.25, 1});
        c.fillEllipseInRect({1, 1, 8, 8});
    });
}

std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 24 : 38, h = black ? 48 : 79;
    return picture(w, h, [=](cg::Context& c) {
        // Black keys stay lighter than the dark keyboard strip they sit on.
        c.setFillColor(black ? (on ? cg::Color::white(0.5) : cg::Color::white(0.3))
                             : (on ? cg::Color{0.7, 0.85, 0.88, 1} : cg::Color::white(0.96)));
        // One point stays unpainted at the left, the right and the bottom, which leaves a gap
        // between keys placed edge to edge.
        c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kPanel);
        c.fillRect({0, 0, 768, 468});
        c.setFillColor(kFace);
        // The face plate spans the heights 76 to 366. A page layer is 286 high and starts at
        // kPageTop, so it reaches from 78 to 364 and fits within the plate.
        c.addRoundedRect({8, 76, 752, 290}, 6);
        c.fillPath();
        c.setFillColor(cg::Color::white(0.06));
        c.fillRect({8, 372, 752, 90});
        text(c, "WENLO", {560, 20, 190, 30}, 22, kFace, cg::TextAlignment::Right);
        // Captions of the buttons, which share one picture.
        text(c, "1", {44, 10, 29, 14}, 9, kFace);
        text(c, "2", {106, 10, 29, 14}, 9, kFace);
        text(c, "PROGRAM", {170, 10, 142, 14}, 9, kFace);
        text(c, "<", {323, 10, 29, 14}, 9, kFace);
        text(c, ">", {366, 10, 29, 14}, 9, kFace);
        text(c, "SCALE", {14, 408, 61, 8}, 6, kFace);
        text(c, "-   OCT   +", {14, 447, 61, 10}, 7, kFace);
    });
}

struct Caption {
    // Not owned. The tables below fill it with string literals, which outlive the copies that a
    // drawing closure holds.
    const char* text;
    cg::Rect frame; // panel coordinates
};

// A knob's place on the panel and what its scale shows: plain ticks, or labels at the
// frames where a stepped knob stops.
struct Knob {
    const char* caption;
    cg::Rect frame;                                    // panel coordinates
    // An empty list selects eleven plain ticks; otherwise the labels take the place of the ticks.
    std::vector<std::pair<double, const char*>> stops; // (filmstrip frame, label)
    bool captionBeside = false; // at the upper right, for knobs that reach the page's bottom
};

// Subtracted from panel heights to get heights within a page picture: a knob at 148 is drawn at
// 70. Both layer() and layerLayout() apply it.
constexpr double kPageTop = 78;

// The closure captures both lists by value, so the drawing does not depend on the local tables of
// layer0() and layer1().
std::shared_ptr<ui::Image> layer(const std::vector<Caption>& sections, const std::vector<Knob>& knobs) {
    return picture(768, 286, [=](cg::Context& c) {
        for (const auto& s : sections) {
            const cg::Rect r = s.frame.offsetBy(0, -kPageTop);
            c.setStrokeColor(kInk);
            c.setLineWidth(1);
            c.addRoundedRect(r, 4);
            c.strokePath();
            c.setFillColor(kAccent);
            // Painted after the outline and inset by one point, so the bar leaves the frame line
            // visible. It ends 14 points below the section's top, the title height that
            // layerLayout() reports.
            c.fillRect({r.minX() + 1, r.minY() + 1, r.width() - 2, 13});
            text(c, s.text, {r.minX(), r.minY() + 2, r.width(), 12}, 8, cg::Color::white(1));
        }
        for (const auto& k : knobs) {
            const cg::Rect r = k.frame.offsetBy(0, -kPageTop);
            const cg::Point centre = r.center();
            const double radius = r.width() / 2;
            c.setStrokeColor(kInk);
            c.setLineWidth(1);
            if (k.stops.empty()) {
                for (int t = 0; t <= 10; ++t) {
                    // The ticks sit at frames 0, 12.7, 25.4 and so on to 127, which is one every
                    // 30 degrees with the middle one straight up.
                    const double a = frameAngle(127.0 * t / 10);
                    c.beginPath();
                    // For a strip of the same side, knobStrip() puts the rim's edge at radius - 2,
                    // so a tick begins one point outside the rim and is not covered by it.
                    c.moveToPoint(
                        {centre.x + (radius - 1) * std::cos(a), centre.y + (radius - 1) * std::sin(a)});
                    c.addLineToPoint(
                        {centre.x + (radius + 3) * std::cos(a), centre.y + (radius + 3) * std::sin(a)});
                    c.strokePath();
                }
            }
            for (const auto& [frame, label] : k.stops) {
                const double a = frameAngle(frame);
                // The label's centre lies on a slightly flattened ring around the knob. For the
                // upper WAVE knob, frame 63.5 points straight up from the centre (184, 110), so p
                // is (184, 63) and the text box starts at (162, 58).
                const cg::Point p{centre.x + (radius + 9) * std::cos(a),
                                  centre.y + (radius + 7) * std::sin(a)};
                text(c, label, {p.x - 22, p.y - 5, 44, 10}, 6, kInk);
            }
            // The usual place is under the knob, in the 60 degrees the sweep leaves free. The box
            // is 40 points wider than the knob, which gives a long caption such as MASTER TUNE 109
            // points instead of 69.
            const cg::Rect caption = k.captionBeside
                                         ? cg::Rect{r.maxX() - 26, r.minY() + 2, 44, 10}
                                         : cg::Rect{r.minX() - 20, r.maxY() - 2, r.width() + 40, 10};
            text(c, k.caption, caption, 7, kInk);
        }
    });
}

// The five waves at the frames their knob stops on (25..102 in four steps); the first and
// the last point sideways, where the neighbouring knobs sit, so their labels go lower.
std::vector<std::pair<double, const char*>> waveStops() {
    const char* const names[] = {"SIN", "TRI", "SAW", "SQR", "PLS"};
    std::vector<std::pair<double, const char*>> stops;
    for (int k = 0; k < 5; ++k)
        stops.push_back({25 + 77.0 * k / 4, names[k]});
    // This moves just the two labels, from due left and due right to about 30 and 41 degrees below
    // the horizontal. It has to follow the loop, which fills in the evenly spaced frames 25,
    // 44.25, 63.5, 82.75 and 102.
    stops.front().first = 13;
    stops.back().first = 119;
    return stops;
}

// A few of the 25 harmonic ratios at their frames (12..115).
std::vector<std::pair<double, const char*>> harmonicStops() {
    // The number is the ratio's index, 0 to 24, and not the ratio itself: index 0 is labelled 0.5.
    // Index 12 comes out at 12 + 103 * 12 / 24 = 63.5, straight up.
    const std::pair<int, const char*> shown[] = {{0, "0.5"}, {1, "1"},   {4, "4"},  {8, "8"},
                                                 {12, "12"}, {16, "16"}, {24, "24"}};
    std::vector<std::pair<double, const char*>> stops;
    for (const auto& [k, label] : shown)
        stops.push_back({12 + 103.0 * k / 24, label});
    return stops;
}

// The panels and captions a page layer paints, for the layout check.
artwork::PageLayout layerLayout(const std::vector<Caption>& sections, const std::vector<Knob>& knobs) {
    // The offsets and box sizes repeat those in layer() and have to change together with them, or
    // the reported boxes no longer match the painted ones. Plain ticks are not reported.
    artwork::PageLayout layout;
    for (const auto& s : sections) {
        const cg::Rect r = s.frame.offsetBy(0, -kPageTop);
        layout.panels.push_back({s.text, r, {r.minX(), r.minY(), r.width(), 14}});
        layout.captions.push_back({s.text, {r.minX(), r.minY() + 2, r.width(), 12}, 8});
    }
    for (const auto& k : knobs) {
        const cg::Rect r = k.frame.offsetBy(0, -kPageTop);
        const cg::Point centre = r.center();
        const double radius = r.width() / 2;
        for (const auto& [frame, label] : k.stops) {
            const double a = frameAngle(frame);
            const cg::Point p{centre.x + (radius + 9) * std::cos(a), centre.y + (radius + 7) * std::sin(a)};
            layout.captions.push_back({label, {p.x - 22, p.y - 5, 44, 10}, 6});
        }
        const cg::Rect caption = k.captionBeside ? cg::Rect{r.maxX() - 26, r.minY() + 2, 44, 10}
                                                 : cg::Rect{r.minX() - 20, r.maxY() - 2, r.width() + 40, 10};
        layout.captions.push_back({k.caption, caption, 7});
    }
    return layout;
}

std::shared_ptr<ui::Image> layer0(artwork::PageLayout& layout) {
    const std::vector<Knob> knobs = {
        {"DEPTH", {19, 122, 112, 112}, {}, true}, {"WAVE", {144, 148, 80, 80}, waveStops()},
        {"PITCH", {228, 148, 80, 80}, {}},        {"HARMONICS", {319, 148, 80, 80}, harmonicStops()},
        {"LEVEL", {408, 147, 70, 70}, {}},        {"MASTER TUNE", {492, 154, 69, 69}, {}},
        {"DEPTH", {40, 270, 80, 80}, {}}, {"WAVE", {144, 277, 80, 80}, waveStops()},
        {"PITCH", {228, 277, 80, 80}, {}},        {"HARMONICS", {319, 277, 80, 80}, harmonicStops()},
        {"LEVEL", {408, 277, 70, 70}, {}},        {"TUNE", {492, 280, 69, 69}, {}},
        {"CUTOFF", {579, 142, 85, 85}, {}},       {"RESONANCE", {672, 142, 85, 85}, {}},
        {"EG INT", {591, 280, 69, 69}, {}},       {"VIBRATO", {676, 280, 69, 69}, {}},
    };
    const std::vector<Caption> sections = {{"VPM 1: OSC 1 / MOD 1", {14, 96, 556, 150}},
                                           {"VPM 2: OSC 3 / MOD 2", {14, 250, 556, 112}},
                                           {"FILTER", {576, 96, 184, 150}},
                                           {"EG / MG 1", {576, 250, 184, 112}}};
    // The description and the picture come from the same two tables, so a knob moved above moves
    // in both.
    layout = layerLayout(sections, knobs);
    return layer(sections, knobs);
}

std::shared_ptr<ui::Image> layer1(artwork::PageLayout& layout) {
    std::vector<Knob> knobs;
    const char* const adsr[] = {"ATTACK", "DECAY", "SUSTAIN", "RELEASE"};
    const double xs[] = {92, 175, 265, 350};
    // The height decides the section: the row at 148 lies in FILTER EG (100 to 236), the row at
    // 272 in AMP EG (240 to 360). The same captions and columns serve both.
    for (int i = 0; i < 4; ++i) {
        knobs.push_back({adsr[i], {xs[i], 148, 70, 70}, {}});
        knobs.push_back({adsr[i], {xs[i], 272, 70, 70}, {}});
    }
    knobs.push_back({"NOISE", {461, 148, 70, 70}, {}});
    knobs.push_back({"PORTAMENTO", {544, 148, 70, 70}, {}});
    knobs.push_back({"SYNC", {461, 272, 70, 70}, {}});
    knobs.push_back({"RATE", {544, 272, 70, 70}, {}});
    knobs.push_back({"VOLUME", {633, 139, 115, 115}, {}});
    const std::vector<Caption> sections = {{"FILTER EG", {60, 100, 380, 136}},
                                           {"AMP EG", {60, 240, 380, 120}},
                                           {"NOISE / GLIDE", {446, 100, 182, 136}},
                                           {"MG 1", {446, 240, 182, 120}},
                                           {"OUTPUT", {628, 100, 126, 260}}};
    layout = layerLayout(sections, knobs);
    return layer(sections, knobs);
}

bool drawWenlo(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color dark = cg::Color::white(0.22);
    artwork::PageLayout layout0, layout1;
    // Building this list also fills layout0 and layout1 through the reference parameters of
    // layer0() and layer1(), so the layouts may be written only after it.
    const std::vector<Named> images = {
        {"Wenlo_background", background()},
        {"Wenlo_Layer_0", layer0(layout0)},
        {"Wenlo_Layer_1", layer1(layout1)},
        {"Wenlo_Cut_Knob_Large", knobStrip(115, true)},
        {"Wenlo_Round_Knob_Large", knobStrip(85, false)},
        {"Wenlo_Cut_Knob_Medium", knobStrip(80, true)},
        {"Wenlo_Round_Knob_Medium", knobStrip(70, false)},
        {"Wenlo_Cut_Knob_Small", knobStrip(69, true)},
        {"Wenlo_Button", face(29, 29, "", dark, cg::Color::white(0.9))},
        {"Wenlo_ProgramButton", face(142, 26, "", {0.62, 0.78, 0.8, 1}, kInk)},
        {"Wenlo_Led_Off", led(false)},
        {"Wenlo_Led_On", led(true)},
        {"Wenlo_Key_White_Off", key(false, false)},
        {"Wenlo_Key_White_On", key(false, true)},
        {"Wenlo_Key_Black_Off", key(true, false)},
        {"Wenlo_Key_Black_On", key(true, true)},
    };
    bool ok = artwork::writeLayout(layout0, folder, "Wenlo_Layer_0") &&
              artwork::writeLayout(layout1, folder, "Wenlo_Layer_1");
    // The write stands before "&& ok", so one failed image does not keep the later ones from being
    // written; the failure still shows in the result.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Objects at namespace scope are initialised in the order they appear in a file, so the colours
// above are ready before this constructor runs.
const artwork::Registration registration("wenlo", drawWenlo);

} // namespace
