// Placeholder artwork of the Jaspin editor: the background with its section boxes, knob
// and LED captions and the tube window, knob filmstrips in three sizes (128 frames), the
// tube display (17 frames, dark to glowing), the lever switch in its three positions,
// LEDs, the round buttons, the program display, the octave buttons and the keys, at the
// panel's sizes.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;
using artwork::picture;
using artwork::text;

// The light face colour is used for the plate, the knob pointers and the lettering on the dark
// body. Ink serves the outlines and captions on the plate and also the black key at rest.
const cg::Color kBody{0.13, 0.13, 0.14, 1};
const cg::Color kFace{0.91, 0.89, 0.84, 1};
const cg::Color kInk{0.1, 0.1, 0.1, 1};

std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill,
                                const cg::Color& ink, double fontSize = 8) {
    // Fixes the last argument at 4 for all faces of this panel, leaving the rest to the caller.
    return artwork::captionedFace(w, h, caption, fill, ink, fontSize, 4);
}

// A round push button, as the program and scale buttons and the arpeggiator switch are.
std::shared_ptr<ui::Image> roundButton(double w, double h, const std::string& caption, double size = 6.5) {
    return picture(w, h, [=](cg::Context& c) {
        // The button stays a circle even when the picture is not square: the diameter follows the
        // shorter side less 2, and the rest is split evenly. For 28 x 29 it is 26, placed at {1,
        // 1.5}.
        const double d = std::min(w, h) - 2;
        const cg::Rect r{(w - d) / 2, (h - d) / 2, d, d};
        c.setFillColor(cg::Color::white(0.05));
        c.fillEllipseInRect(r);
        c.setFillColor(cg::Color::white(0.32));
        // Drawing the lighter disc 2.5 points further in leaves the dark one visible as a rim.
        c.fillEllipseInRect(r.insetBy(2.5, 2.5));
        if (!caption.empty())
            text(c, caption, {0, h / 2 - size * 0.8, w, size * 1.6}, size, cg::Color::white(0.9));
    });
}

// Square frames stacked top to bottom, the pointer sweeping 300 degrees from lower left.
std::shared_ptr<ui::Image> knobStrip(double side) {
    const int frames = 128;
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{side / 2, side * i + side / 2};
            // The disc ends 1.5 points inside its frame, so nothing spills into the next one. For
            // side 77 the radius is 37 and the inner disc's about 30.3.
            const double radius = side / 2 - 1.5;
            c.setFillColor(cg::Color::white(0.06));
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            const double inner = radius * 0.82;
            c.setFillColor(cg::Color::white(0.22));
            c.fillEllipseInRect({centre.x - inner, centre.y - inner, 2 * inner, 2 * inner});
            // There are 127 steps between 128 frames, so the division by frames - 1 brings the
            // last frame to 420 degrees, which is 60 and points to the lower right. Frame 0 is at
            // 120, lower left, because y grows downwards.
            const double a = (120.0 + 300.0 * i / (frames - 1)) * M_PI / 180.0;
            c.setStrokeColor(kFace);
            // The pointer thickens with the knob: 2.25 points for side 36, 3.25 for 52 and about
            // 4.8 for 77. The minimum of 2 would take over below side 32.
            c.setLineWidth(std::max(2.0, side / 16));
            c.beginPath();
            c.moveToPoint({centre.x + inner * 0.25 * std::cos(a), centre.y + inner * 0.25 * std::sin(a)});
            c.addLineToPoint({centre.x + (inner - 1) * std::cos(a), centre.y + (inner - 1) * std::sin(a)});
            c.strokePath();
        }
    });
}

// The tube display: three valves behind glass, their filaments dark in frame 0 and
// glowing fully in frame 16.
std::shared_ptr<ui::Image> tubes() {
    const int frames = 17;
    const double w = 125, h = 62;
    return ui::Image::imageWithSize({w, h * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const double top = h * i;
            // The conversion to double matters, since integer division would give 0 for all frames
            // but the last. Frame 8 gives 0.5 and frame 16 gives 1.
            const double glow = i / double(frames - 1);
            c.setFillColor(cg::Color::white(0.03));
            c.addRoundedRect({0, top, w, h}, 5);
            c.fillPath();
            for (int t = 0; t < 3; ++t) {
                // The centres fall at 22, 62.5 and 103. With glasses 30 points wide, this leaves 7
                // points free at both ends of the 125 point frame.
                const double cx = 22 + 40.5 * t;
                const cg::Rect glass{cx - 15, top + 5, 30, 52};
                c.setFillColor(cg::Color{0.18, 0.2, 0.22, 1});
                c.addRoundedRect(glass, 13);
                c.fillPath();
                // The glow grows and warms with the frame.
                const double r = 4 + 10 * glow;
                c.setFillColor(cg::Color{1.0, 0.45 + 0.3 * glow, 0.1, 0.15 + 0.8 * glow});
                c.fillEllipseInRect({cx - r, top + 31 - r * 1.3, 2 * r, 2.6 * r});
                // The filament's opacity is the glow itself, so it is invisible in frame 0, while
                // the halo beneath it keeps an opacity of 0.15. It is painted after the halo to
                // stay on top.
                c.setFillColor(cg::Color{1, 0.85, 0.5, glow});
                c.fillRect({cx - 1.5, top + 18, 3, 26});
                c.setStrokeColor(cg::Color::white(0.5));
                c.setLineWidth(1);
                c.addRoundedRect(glass, 13);
                c.strokePath();
            }
        }
    });
}

std::shared_ptr<ui::Image> led(bool on) {
    return picture(22, 18, [=](cg::Context& c) {
        c.setFillColor(on ? cg::Color{1, 0.22, 0.1, 1} : cg::Color{0.3, 0.08, 0.05, 1});
        // The 10 point lens is centred in a 22 x 18 picture, so the margins are 6 at the sides and
        // 4 above and below.
        c.fillEllipseInRect({6, 4, 10, 10});
    });
}

// A lever switch, 37 x 60: its lever up, in the centre or down.
std::shared_ptr<ui::Image> lever(int position) {
    return picture(37, 60, [=](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.08));
        c.addRoundedRect({6, 8, 25, 44}, 4);
        c.fillPath();
        // Position 0 is up, 1 the centre, and any other value down. The lever is 18 points high,
        // so the centre position spans 21 to 39, around the middle of the 60 point picture. The
        // outer two reach 4 points beyond the slot, which runs from 8 to 52.
        const double y = position == 0 ? 4.0 : position == 1 ? 21.0 : 38.0;
        c.setFillColor(cg::Color::white(0.85));
        c.addRoundedRect({11, y, 15, 18}, 5);
        c.fillPath();
    });
}

// A key; the black ones carry a light edge so they show against the dark keybed.
std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 24 : 38, h = black ? 45 : 75;
    return picture(w, h, [=](cg::Context& c) {
        // The light shape goes down first and the dark one covers all but 1.5 points of it at the
        // sides and bottom. Both begin at y 0, so the top has no edge.
        if (black) {
            c.setFillColor(cg::Color::white(0.55));
            c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
            c.fillPath();
        }
        c.setFillColor(black ? (on ? cg::Color::white(0.4) : kInk)
                             : (on ? cg::Color::white(0.75) : cg::Color::white(0.97)));
        c.addRoundedRect(black ? cg::Rect{2.5, 0, w - 5, h - 2.5} : cg::Rect{1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

struct Caption {
    const char* text;
    cg::Rect frame;
};

// A caption under a control's frame.
Caption under(const char* label, const cg::Rect& r) {
    // Widening by 20 points on both sides keeps the caption centred on its control while giving
    // long words room. LEVEL at {672, 127, 36, 36} gets {652, 165, 76, 10}.
    return {label, {r.minX() - 20, r.maxY() + 2, r.width() + 40, 10}};
}

// The sections of the panel, their titles centred in their top bars.
const std::vector<Caption>& sections() {
    // The list is built on the first call and then shared by reference, so background() and
    // backgroundLayout() work from the same boxes.
    static const std::vector<Caption> list = {
        {"OSCILLATOR", {30, 96, 190, 86}}, {"ENVELOPE", {245, 96, 250, 86}},
        {"AMP", {515, 96, 235, 122}},      {"ARPEGGIATOR", {14, 226, 226, 152}},
        {"FILTER", {245, 226, 250, 152}},  {"EFFECT", {515, 226, 235, 152}},
    };
    return list;
}

// The captions under and beside the controls.
const std::vector<Caption>& captions() {
    // Entries made with under() take the control's frame and derive the text frame from it. The
    // plain entries give the text frame directly, because those labels stand above or beside their
    // controls.
    static const std::vector<Caption> list = {
        under("WAVEFORM", {67, 116, 36, 36}),
        under("GLIDE", {150, 116, 36, 36}),
        under("ATTACK", {268, 116, 36, 36}),
        under("DECAY", {323, 116, 36, 36}),
        under("SUSTAIN", {378, 116, 36, 36}),
        under("RELEASE", {433, 116, 36, 36}),
        under("LEVEL", {672, 127, 36, 36}),
        under("CUTOFF", {248, 263, 77, 77}),
        under("PEAK", {350, 246, 36, 36}),
        under("ENV AMT", {433, 245, 36, 36}),
        under("BITE", {350, 322, 36, 36}),
        under("GNAW", {433, 321, 36, 36}),
        under("SPEED", {108, 321, 36, 36}),
        under("TYPE", {541, 275, 52, 52}),
        under("EDIT 1", {672, 245, 36, 36}),
        under("EDIT 2", {672, 321, 36, 36}),
        under("RANGE", {66, 269, 37, 60}),
        under("MODE", {149, 269, 37, 60}),
        under("AMP MODE", {609, 125, 37, 60}),
        {"ARP", {144, 258, 26, 10}},
        // The LEDs of the switches, each beside its state.
        {"ENV", {548, 122, 32, 10}},
        {"GATE", {548, 159, 32, 10}},
        {"1", {18, 304, 22, 10}},
        {"2", {18, 284, 22, 10}},
        {"FULL", {14, 266, 26, 10}},
        {"DN", {212, 304, 26, 10}},
        {"UP", {212, 284, 26, 10}},
        {"U/D", {212, 266, 26, 10}},
    };
    return list;
}

// The panels and captions the background paints, for the layout check.
artwork::PageLayout backgroundLayout() {
    artwork::PageLayout layout;
    for (const auto& s : sections()) {
        // The bar takes the top 15 points of the box, and the title's frame, 3 down and 12 high,
        // ends level with it. ENVELOPE at {245, 96, 250, 86} has its title in {245, 99, 250, 12}.
        layout.panels.push_back({s.text, s.frame, {s.frame.minX(), s.frame.minY(), s.frame.width(), 15}});
        layout.captions.push_back({s.text, {s.frame.minX(), s.frame.minY() + 3, s.frame.width(), 12}, 8});
    }
    for (const auto& k : captions())
        layout.captions.push_back({k.text, k.frame, 7});
    // This is the label beside the tube window, not the knob caption of the same name in
    // captions(). It is painted outside both lists, so its frame, size and left alignment are
    // repeated from background() and must match it.
    layout.captions.push_back({"BITE", {700, 42, 50, 12}, 8, 700, cg::TextAlignment::Left});
    return layout;
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kBody);
        c.fillRect({0, 0, 768, 468});
        c.setFillColor(kFace);
        c.addRoundedRect({8, 90, 752, 294}, 6);
        c.fillPath();
        text(c, "JASPIN", {250, 30, 280, 30}, 24, kFace);
        // The program section's plate and the tube window's bezel.
        c.setFillColor(cg::Color::white(0.22));
        c.addRoundedRect({44, 20, 174, 40}, 5);
        c.fillPath();
        // The bezel is 135 x 72 and a tube frame 125 x 62, which leaves a border of 5 points all
        // round when the display is centred. It uses the fill colour set for the program plate.
        c.addRoundedRect({561, 13, 135, 72}, 7);
        c.fillPath();
        text(c, "BITE", {700, 42, 50, 12}, 8, kFace, cg::TextAlignment::Left);

        // Boxes and captions come after the plate, which would otherwise cover them. The offsets
        // and the sizes 8 and 7 are the ones backgroundLayout() reports.
        for (const auto& s : sections()) {
            c.setStrokeColor(kInk);
            c.setLineWidth(1);
            c.addRoundedRect(s.frame, 4);
            c.strokePath();
            text(c, s.text, {s.frame.minX(), s.frame.minY() + 3, s.frame.width(), 12}, 8, kInk);
        }
        for (const auto& k : captions())
            text(c, k.text, k.frame, 7, kInk);
        c.setFillColor(cg::Color::white(0.06));
        // The strip for the keys starts at y 384, exactly where the plate ends.
        c.fillRect({8, 384, 752, 80});
    });
}

bool drawJaspin(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color dark = cg::Color::white(0.2);
    // Sizes here have to agree with the frames in captions(): knobs of 77, 52 and 36 points and a
    // 37 x 60 lever. The round buttons and the program display that get an empty caption are plain
    // faces.
    const std::vector<Named> images = {
        {"Jaspin_background", background()},
        {"Jaspin_Large_Knob", knobStrip(77)},
        {"Jaspin_Medium_Knob", knobStrip(52)},
        {"Jaspin_Small_Knob", knobStrip(36)},
        {"Jaspin_Tubes", tubes()},
        {"Jaspin_OctUpButton", face(28, 29, "+", dark, cg::Color::white(0.9), 12)},
        {"Jaspin_OctDownButton", face(28, 29, "-", dark, cg::Color::white(0.9), 12)},
        {"Jaspin_LED_Off", led(false)},
        {"Jaspin_LED_On", led(true)},
        {"Jaspin_Switch_Up", lever(0)},
        {"Jaspin_Switch_Center", lever(1)},
        {"Jaspin_Switch_Down", lever(2)},
        {"Jaspin_RoundButton", roundButton(28, 29, "")},
        {"Jaspin_RoundButtonDec", roundButton(28, 29, "<", 11)},
        {"Jaspin_RoundButtonInc", roundButton(28, 29, ">", 11)},
        {"Jaspin_RoundButtonLarge", roundButton(35, 36, "")},
        {"Jaspin_ProgramDisplay", face(94, 24, "", {0.66, 0.76, 0.6, 1}, kInk)},
        {"Jaspin_Key_White_Off", key(false, false)},
        {"Jaspin_Key_White_On", key(false, true)},
        {"Jaspin_Key_Black_Off", key(true, false)},
        {"Jaspin_Key_Black_On", key(true, true)},
    };
    // The layout is written under the same name as the background picture it describes. If that
    // fails, the images are still written and the function returns false.
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Jaspin_background");
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Nothing else in this file calls drawJaspin; it is reached through this registration, made at
// static initialisation.
const artwork::Registration registration("jaspin", drawJaspin);

} // namespace
