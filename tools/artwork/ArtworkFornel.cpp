// Placeholder artwork of the Fornel editor: the arcade cabinet panel with its marquee,
// screen bezel, program section and keyboard strip; the route map with its six zone tabs;
// the page overlays; the landscape tiles the screen scrolls (all of positive width); the
// keys, octave, program and switch images; and neutral logos for the information pages.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

const cg::Color kBody{0.10, 0.07, 0.20, 1};
const cg::Color kBodyLight{0.20, 0.14, 0.36, 1};
const cg::Color kBezel{0.03, 0.03, 0.06, 1};
const cg::Color kInk{0.98, 0.90, 0.35, 1};
const cg::Color kCyan{0.35, 0.85, 0.95, 1};
// Source of the bezel, the SCREEN layout panel and the overlay sizes. The tiles of backTile repeat
// its height, 156, as a literal, so a change of height must be made there too.
const cg::Rect kScreen{67, 129, 632, 156};

std::shared_ptr<ui::Image> picture(double w, double h, const std::function<void(cg::Context&)>& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}

// Wrapping is off, so a caption wider than its rectangle stays on one line.
cg::TextAttributes ink(double size, const cg::Color& color = kInk) {
    cg::TextAttributes a;
    a.family = "DejaVu Sans Mono";
    a.size = size;
    a.weight = 700;
    a.color = color;
    a.alignment = cg::TextAlignment::Center;
    a.wraps = false;
    return a;
}

void text(cg::Context& c, const std::string& s, const cg::Rect& r, double size,
          const cg::Color& color = kInk) {
    c.drawText(s, r, ink(size, color));
}

// Sets its own colour and starts a new path, so the order of calls decides only what covers what,
// not which shape is filled.
void box(cg::Context& c, const cg::Rect& r, double radius, const cg::Color& fill) {
    c.setFillColor(fill);
    c.beginPath();
    c.addRoundedRect(r, radius);
    c.fillPath();
}

// Callers pass the rectangle of the matching box moved in by half a unit, as with {258, 10, 252,
// 72} and {258.5, 10.5, 251, 71}, so a one-unit line ends flush with the fill.
void outline(cg::Context& c, const cg::Rect& r, double radius, const cg::Color& stroke, double width = 1) {
    c.setStrokeColor(stroke);
    c.setLineWidth(width);
    c.beginPath();
    c.addRoundedRect(r, radius);
    c.strokePath();
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kBody);
        c.fillRect({0, 0, 768, 468});
        // Marquee (the first information button lies over it) and the sound-team badge.
        box(c, {258, 10, 252, 72}, 8, kBodyLight);
        outline(c, {258.5, 10.5, 251, 71}, 8, kInk);
        text(c, "FORNEL", {258, 30, 252, 32}, 26);
        // The radius is about half the side, which rounds the box into a near circle.
        box(c, {654, 16, 65, 66}, 33, kBodyLight);
        text(c, "?", {654, 36, 65, 26}, 20, kCyan);
        // Screen bezel.
        box(c, kScreen.insetBy(-8, -8), 8, kBezel);
        // Negative insets enlarge: the bezel grows from kScreen to {59, 121, 648, 172}, and this
        // outline runs half a unit further out.
        outline(c, kScreen.insetBy(-8.5, -8.5), 8, kBodyLight, 2);
        // Program section well.
        box(c, {188, 313, 392, 54}, 6, kBezel);
        // Painted after the darker well so that it shows on top, centred with 62 units left free
        // on either side.
        box(c, {250, 324, 268, 30}, 3, cg::Color{0.02, 0.02, 0.10, 1});
        // Keyboard strip with its octave and scale corner.
        box(c, {14, 386, 740, 82}, 6, kBezel);
        box(c, {27, 395, 62, 16}, 3, kBodyLight);
        text(c, "SCALE", {27, 397, 62, 12}, 9);
    });
}

// The on flag changes colours only, never geometry, so the two states of a button can be swapped
// in place.
std::shared_ptr<ui::Image> button(double w, double h, const std::string& caption, bool on, double size = 10) {
    return picture(w, h, [=](cg::Context& c) {
        box(c, {0.5, 0.5, w - 1, h - 1}, 3, on ? cg::Color{0.55, 0.20, 0.15, 1} : kBodyLight);
        outline(c, {0.5, 0.5, w - 1, h - 1}, 3, on ? kInk : cg::Color::white(0.5));
        // An empty caption gives a blank face, used for the program button, the value switches and
        // the zone display. Otherwise the text box is 1.4 times the type size high and nearly
        // centred: a tab with h = 18 and size = 8 gets y from 3.8 to 15.
        if (!caption.empty())
            text(c, caption, {1, h / 2 - size * 0.65, w - 2, size * 1.4}, size,
                 on ? kInk : cg::Color::white(0.9));
    });
}

// A press darkens a white key (0.95 to 0.72) but lightens a black one (0.28 to 0.45), so the
// change shows on both. Both kinds share one image size.
std::shared_ptr<ui::Image> key(bool black, bool pressed) {
    return picture(40, 64, [=](cg::Context& c) {
        const cg::Color base =
            black ? cg::Color::white(pressed ? 0.45 : 0.28) : cg::Color::white(pressed ? 0.72 : 0.95);
        box(c, {1, 0, 38, 63}, 2, base);
        // The tint is translucent and goes over the base, covering only the lowest 19 units of the
        // key.
        if (pressed) {
            c.setFillColor(cg::Color{0.98, 0.90, 0.35, 0.55});
            c.fillRect({1, 44, 38, 19});
        }
    });
}

std::shared_ptr<ui::Image> lamp(double w, const cg::Color& colour) {
    return picture(w, w, [=](cg::Context& c) {
        c.setFillColor(colour);
        c.fillEllipseInRect({0.5, 0.5, w - 1, w - 1});
    });
}

std::shared_ptr<ui::Image> zoneMap() {
    return picture(211, 78, [](cg::Context& c) {
        // The route between the zones the tabs sit on.
        c.setStrokeColor(kCyan);
        c.setLineWidth(2);
        c.beginPath();
        c.moveToPoint({26, 39});
        c.addLineToPoint({104, 25});
        c.addLineToPoint({185, 9});
        // Lifts the pen back to the junction; without it a line would run there from the end of
        // the first branch. The single strokePath below draws all branches at once.
        c.moveToPoint({104, 25});
        c.addLineToPoint({104, 55});
        c.addLineToPoint({185, 72});
        c.moveToPoint({104, 55});
        c.addLineToPoint({185, 39});
        c.strokePath();
    });
}

// The box of a page's overlay: the information card, or the parameter half's panel, which
// reaches down to one point above the screen's edge so its lowest row of controls clears
// its frame.
cg::Rect overlayBox(int page) {
    // Pages 0 to 5 are parameter pages, 6 and 7 information pages. pageOverlay and overlayLayout
    // repeat this split, so all three tests must change together.
    const bool info = page >= 6;
    const double w = info ? kScreen.width() : 367, h = kScreen.height();
    // With the 632 by 156 screen, the card is {20, 14, 592, 128} and the parameter panel {6, 30,
    // 355, 125}, whose bottom edge is at 155.
    return info ? cg::Rect{20, 14, w - 40, h - 28} : cg::Rect{6, 30, w - 12, h - 31};
}

std::shared_ptr<ui::Image> pageOverlay(int page) {
    const bool info = page >= 6;
    const double w = info ? kScreen.width() : 367, h = kScreen.height();
    const cg::Rect r = overlayBox(page);
    // Half a unit inside the box, so the one-unit frame covers the box's outermost unit.
    // overlayLayout leaves out that same unit.
    const cg::Rect edge{r.minX() + 0.5, r.minY() + 0.5, r.width() - 1, r.height() - 1};
    return picture(w, h, [=](cg::Context& c) {
        if (info) {
            // A dark card that keeps the information readable over the landscape.
            box(c, r, 6, cg::Color{0, 0, 0, 0.78});
            outline(c, edge, 6, kInk);
            // Leaves only the drawing callback; the image is still created and returned.
            return;
        }
        // The parameter half: a darkened panel with the zone display's corner.
        box(c, r, 4, cg::Color{0, 0, 0, 0.55});
        outline(c, edge, 4, cg::Color{0.98, 0.90, 0.35, 0.6});
    });
}

// A parameter page's panel for the layout check: the area inside its one-point frame. (The
// information card lies under the page's whole-screen button and holds no controls.)
artwork::PageLayout overlayLayout(int page) {
    artwork::PageLayout layout;
    // Information pages return a layout with no panels, which drawFornel still writes.
    if (page < 6)
        layout.panels.push_back({"PARAMETERS", overlayBox(page).insetBy(1, 1), {}});
    return layout;
}

// Tiles of the landscape: hills and stars behind, rock ledges in front. Every tile has a
// positive width.
std::shared_ptr<ui::Image> backTile(double w, int variant) {
    // The sky goes first, then the stars, then the hills, which hide any star behind them.
    return picture(w, 156, [=](cg::Context& c) {
        c.drawLinearGradient({cg::Color{0.02, 0.02, 0.12, 1}, cg::Color{0.10, 0.05, 0.25, 1}}, {0, 1}, {0, 0},
                             {0, 156});
        c.setFillColor(cg::Color::white(0.85));
        // The remainders scatter nine stars without random numbers, so each run draws the same
        // tile. x wraps within the tile width and y stays from 16 up to 106: for w = 320 and
        // variant 1, the first star is at (13, 27) and the last at (309, 31). The width must not
        // be zero, as fmod would then give no number.
        for (int i = 0; i < 9; ++i)
            c.fillRect({std::fmod(i * 37.0 + variant * 13, w), std::fmod(i * 23.0 + 11, 90.0) + 16, 2, 2});
        c.setFillColor(variant == 1 ? cg::Color{0.12, 0.35, 0.20, 1} : cg::Color{0.22, 0.18, 0.40, 1});
        c.beginPath();
        c.moveToPoint({0, 156});
        // The ridge begins and ends at y = 120 in either variant, so tiles placed side by side
        // join without a step. Only the peaks between differ, and a smaller y is a higher peak.
        c.addLineToPoint({0, 120});
        c.addLineToPoint({w * 0.3, variant == 1 ? 90.0 : 104.0});
        c.addLineToPoint({w * 0.6, 118});
        c.addLineToPoint({w * 0.85, variant == 1 ? 100.0 : 96.0});
        c.addLineToPoint({w, 120});
        c.addLineToPoint({w, 156});
        c.closePath();
        c.fillPath();
    });
}

std::shared_ptr<ui::Image> frontTile(double w, bool upper, int variant) {
    return picture(w, 14, [=](cg::Context& c) {
        const cg::Color rock = variant == 2 ? cg::Color{0.45, 0.25, 0.12, 1} : cg::Color{0.35, 0.30, 0.28, 1};
        c.setFillColor(rock);
        c.beginPath();
        // The side of the image the rock is attached to: the top for an upper ledge, the bottom
        // for a lower one.
        const double edge = upper ? 0 : 14;
        // Higher variants reach further from their edge: upper tips lie at 10, 11 and 12, lower
        // tips at 4, 3 and 2. The image is 14 high, so a much larger variant would be cut off.
        const double tip = upper ? 9.0 + variant : 5.0 - variant;
        c.moveToPoint({0, edge});
        // Both kinds are 6 thick at the sides (0 to 6, or 8 to 14), whatever the variant, so
        // neighbouring ledges line up.
        c.addLineToPoint({0, upper ? 6.0 : 8.0});
        c.addLineToPoint({w * 0.5, tip});
        c.addLineToPoint({w, upper ? 6.0 : 8.0});
        c.addLineToPoint({w, edge});
        c.closePath();
        c.fillPath();
    });
}

std::shared_ptr<ui::Image> logo(double w, double h, const std::string& caption) {
    return picture(w, h, [=](cg::Context& c) {
        box(c, {1, 1, w - 2, h - 2}, 6, kBodyLight);
        outline(c, {1.5, 1.5, w - 3, h - 3}, 6, kCyan, 2);
        // Large type needs both height and width: the 273 by 66 title logos get 18, while the 70
        // by 70 team logo is tall enough but too narrow and gets 10.
        text(c, caption, {2, h / 2 - 12, w - 4, 24}, h > 60 && w > 100 ? 18 : 10, kCyan);
    });
}

// Each result is folded into ok, so one failure makes the whole run report false without stopping
// the later groups of images.
bool drawFornel(const std::string& folder) {
    artwork::PageLayout layout;
    // The screen with its bezel: the controls of the pages lie on it.
    layout.panels.push_back({"SCREEN", kScreen.insetBy(-8, -8), {}});
    bool ok = artwork::writeLayout(layout, folder, "Fornel_Background");
    ok = artwork::writeImage(background(), folder, "Fornel_Background") && ok;
    // The Off and On partners in this table have equal sizes; keep it so when changing one of
    // them.
    const std::vector<std::pair<std::string, std::shared_ptr<ui::Image>>> images = {
        {"Fornel_OctUp_Off", button(33, 33, "+", false, 14)},
        {"Fornel_OctUp_On", button(33, 33, "+", true, 14)},
        {"Fornel_OctDown_Off", button(33, 33, "-", false, 14)},
        {"Fornel_OctDown_On", button(33, 33, "-", true, 14)},
        {"Fornel_Key_White_Off", key(false, false)},
        {"Fornel_Key_White_On", key(false, true)},
        {"Fornel_Key_Black_Off", key(true, false)},
        {"Fornel_Key_Black_On", key(true, true)},
        {"Fornel_ProgramButton", button(262, 24, "", false)},
        {"Fornel_ProgUp_Off", button(40, 38, ">", false, 14)},
        {"Fornel_ProgUp_On", button(40, 38, ">", true, 14)},
        {"Fornel_ProgDown_Off", button(40, 38, "<", false, 14)},
        {"Fornel_ProgDown_On", button(40, 38, "<", true, 14)},
        {"Fornel_LED_Off", lamp(10, cg::Color{0.3, 0.1, 0.1, 1})},
        {"Fornel_LED_On", lamp(10, cg::Color{1.0, 0.2, 0.2, 1})},
        {"Fornel_Switch_Up", button(20, 30, "^", false)},
        {"Fornel_Switch_Center", button(20, 30, "-", false)},
        {"Fornel_Switch_Down", button(20, 30, "v", false)},
        {"Fornel_RoundButtonLarge", lamp(40, kBodyLight)},
        {"Fornel_ValueSwitch_Off", button(12, 12, "", false)},
        {"Fornel_ValueSwitch_On", button(12, 12, "", true)},
        {"ZoneMap", zoneMap()},
        {"ZoneDisplayBackground", button(77, 26, "", false)},
        {"Fornel_BG_Back_1", backTile(320, 1)},
        {"Fornel_BG_Back_2", backTile(260, 2)},
        {"Fornel_BG_Upper_Front_1", frontTile(90, true, 1)},
        {"Fornel_BG_Upper_Front_2", frontTile(130, true, 2)},
        {"Fornel_BG_Upper_Front_3", frontTile(60, true, 3)},
        {"Fornel_BG_Lower_Front_1", frontTile(110, false, 1)},
        {"Fornel_BG_Lower_Front_2", frontTile(70, false, 2)},
        {"Fornel_BG_Lower_Front_3", frontTile(150, false, 3)},
        {"Fornel_OrvalleLogo", logo(70, 70, "TEAM")},
    };
    for (const auto& [name, image] : images)
        ok = artwork::writeImage(image, folder, name) && ok;
    // File name prefix and caption of each zone tab. The loop below adds Off or On to the prefix,
    // so the trailing underscore is needed.
    const char* const tabs[][2] = {{"Page_Osc_", "OSC"}, {"Page_Pitch_", "PITCH"},
                                   {"Page_Amp_", "AMP"}, {"Page_Filter_", "FILTER"},
                                   {"Page_Lfo_", "LFO"}, {"Page_Misc_", "MISC"}};
    for (const auto& tab : tabs) {
        ok = artwork::writeImage(button(52, 18, tab[1], false, 8), folder, std::string(tab[0]) + "Off") && ok;
        ok = artwork::writeImage(button(52, 18, tab[1], true, 8), folder, std::string(tab[0]) + "On") && ok;
    }
    // A page's image and layout share one name. The layout is written only if the image was, but a
    // failure on one page does not keep the next from being tried.
    for (int page = 0; page < 8; ++page)
        ok = artwork::writeImage(pageOverlay(page), folder, "Fornel_Layer_" + std::to_string(page)) &&
             artwork::writeLayout(overlayLayout(page), folder, "Fornel_Layer_" + std::to_string(page)) && ok;
    // The letter in the caption and the number in the name advance together: title 0 is GAME A in
    // Fornel_TitleLogo_0, title 5 is GAME F. The cast is needed because 'A' + title is an int.
    for (int title = 0; title < 6; ++title)
        ok = artwork::writeImage(logo(273, 66, std::string("GAME ") + char('A' + title)), folder,
                                 "Fornel_TitleLogo_" + std::to_string(title)) &&
             ok;
    return ok;
}

// Constructed during static initialisation, this object passes on drawFornel, which nothing else
// in the file calls.
const artwork::Registration registration("fornel", drawFornel);

} // namespace
