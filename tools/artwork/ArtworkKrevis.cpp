// Placeholder artwork of the Krevis editor, drawn for the Krevis extension only: the panel
// backgrounds of the normal and the long-keyboard layout with their section boxes and knob
// captions, the 128-frame knob filmstrips at their knobs' sizes, the 6-frame amp-type
// selector, the drawer, voice-assign and Pre/Post buttons in their states, the octave and
// scale buttons and the keys of both keyboards.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using artwork::picture;
using artwork::roundedBox;

const cg::Color kBody{0.11, 0.11, 0.12, 1};
const cg::Color kBox{0.16, 0.16, 0.18, 1};
const cg::Color kEdge{0.30, 0.31, 0.34, 1};
const cg::Color kInk{0.72, 0.74, 0.78, 1};
const cg::Color kCyan{31 / 255.0, 215 / 255.0, 226 / 255.0, 1};
const cg::Color kScreen{0.02, 0.07, 0.08, 1};

cg::TextAttributes text(double size, const cg::Color& color) {
    return artwork::boldText(size, color);
}

struct Caption {
    const char* text;
    cg::Rect frame;
};

// A panel of the background: its box and the captions painted in it.
struct Section {
    const char* name;
    cg::Rect box;
    std::vector<Caption> captions;
};

// The captions of the knobs the long keyboard hides, and the boxes around them, exist only
// in the normal layout's picture.
std::vector<Section> sections(bool longKeyboard) {
    std::vector<Section> list = {
        {"PROGRAM", {172, 36, 424, 98}, {{"SOUND", {181.5, 125, 80, 9}}, {"MASTER", {506.5, 125, 81, 9}}}},
        {"SCREEN", {304, 66, 164, 36}, {}},
    };
    if (longKeyboard) {
        list.push_back({"FX 1", {100, 141, 214, 48}, {}});
        list.push_back({"GAIN", {342, 134, 84, 62}, {{"FX GAIN", {350, 185, 68, 9}}}});
        list.push_back({"FX 2", {452, 141, 224, 48}, {}});
        list.push_back({"KEYS", {10, 256, 98, 208}, {}});
        return list;
    }
    list.push_back(
        {"FX 1", {100, 141, 214, 151}, {{"EDIT 1", {104, 273, 68, 9}}, {"EDIT 2", {187, 273, 68, 9}}}});
    // The gain knob's caption sits beside it, so the amp-type caption alone heads the gap
    // above the amp-type knob.
    list.push_back(
        {"AMP", {320, 134, 128, 158}, {{"FX GAIN", {321, 154.5, 38, 9}}, {"AMP TYPE", {330, 199, 108, 9}}}});
    list.push_back(
        {"FX 2", {452, 141, 224, 151}, {{"EDIT 1", {516, 273, 68, 9}}, {"EDIT 2", {599.5, 273, 68, 9}}}});
    list.push_back(
        {"EQ",
         {60, 298, 246, 76},
         {{"BASS", {65, 307, 68, 9}}, {"MIDDLE", {149, 307, 68, 9}}, {"TREBLE", {232.5, 307, 68, 9}}}});
    list.push_back(
        {"ENVELOPE",
         {464, 298, 246, 76},
         {{"ATTACK", {468.5, 307, 68, 9}}, {"DECAY", {552, 307, 68, 9}}, {"RELEASE", {636, 307, 68, 9}}}});
    list.push_back({"KEYS", {10, 376, 98, 88}, {}});
    return list;
}

const cg::Rect kTitle{14, 44, 150, 26};

artwork::PageLayout backgroundLayout(bool longKeyboard) {
    artwork::PageLayout layout;
    layout.captions.push_back({"KREVIS", kTitle, 20});
    for (const auto& s : sections(longKeyboard)) {
        layout.panels.push_back({s.name, s.box, {}});
        for (const auto& c : s.captions)
            layout.captions.push_back({c.text, c.frame, 7});
    }
    return layout;
}

std::shared_ptr<ui::Image> background(bool longKeyboard) {
    return picture(768, 468, [=](cg::Context& c) {
        c.setFillColor(kBody);
        c.fillRect({0, 0, 768, 468});
        c.drawText("KREVIS", kTitle, text(20, kCyan));
        for (const auto& s : sections(longKeyboard)) {
            const bool screen = std::string(s.name) == "SCREEN";
            roundedBox(c, s.box, screen ? 3 : 6, screen ? kScreen : kBox,
                       screen ? kCyan.withAlpha(0.4) : kEdge);
            for (const auto& k : s.captions)
                c.drawText(k.text, k.frame, text(7, kInk));
        }
        // The keyboard's bed.
        const double top = longKeyboard ? 235 : 375;
        c.setFillColor(cg::Color::white(0.05));
        c.fillRect({110, top, 610, 468 - top});
    });
}

// Frames of w x h points stacked top to bottom: a dark cap inside a ring whose lit arc and
// pointer sweep 300 degrees, from frame 0 at the low end to the last frame at the high end.
std::shared_ptr<ui::Image> knobStrip(double w, double h, int frames = 128) {
    return ui::Image::imageWithSize({w, h * frames}, 1.0, false, [=](cg::Context& c) {
        const double radius = std::min(w, h) / 2 - 2;
        const double start = 120.0 * M_PI / 180.0;
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{w / 2, h * i + h / 2};
            const double a = start + 300.0 * M_PI / 180.0 * i / std::max(1, frames - 1);
            c.setFillColor({0.22, 0.23, 0.25, 1});
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            c.setLineWidth(std::max(2.0, radius / 8));
            c.setStrokeColor(kCyan.withAlpha(0.25));
            c.beginPath();
            c.addArc(centre, radius - 2, start, start + 300.0 * M_PI / 180.0, true);
            c.strokePath();
            c.setStrokeColor(kCyan);
            c.beginPath();
            c.addArc(centre, radius - 2, start, a, true);
            c.strokePath();
            c.beginPath();
            c.moveToPoint({centre.x + radius * 0.2 * std::cos(a), centre.y + radius * 0.2 * std::sin(a)});
            c.addLineToPoint({centre.x + (radius - 5) * std::cos(a), centre.y + (radius - 5) * std::sin(a)});
            c.strokePath();
        }
    });
}

// The amp-type selector: six frames, each naming its amp beside a pointer at its step.
std::shared_ptr<ui::Image> ampTypeStrip() {
    const double w = 113, h = 76;
    const char* const names[] = {"CLEAN", "STUDIO", "JAZZ", "VALVE", "CLASSIC", "GOLD"};
    return ui::Image::imageWithSize({w, h * 6}, 1.0, false, [=](cg::Context& c) {
        for (int i = 0; i < 6; ++i) {
            const cg::Point centre{w / 2, h * i + 44};
            const double radius = 24;
            const double a = (150.0 + 240.0 * i / 5) * M_PI / 180.0;
            c.setFillColor({0.22, 0.23, 0.25, 1});
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            c.setStrokeColor(kCyan);
            c.setLineWidth(3);
            c.beginPath();
            c.moveToPoint(centre);
            c.addLineToPoint({centre.x + (radius - 3) * std::cos(a), centre.y + (radius - 3) * std::sin(a)});
            c.strokePath();
            c.drawText(names[i], {0, h * i + 2, w, 12}, text(9, kCyan));
        }
    });
}

// A captioned button, lit when on, darker while pressed.
std::shared_ptr<ui::Image> button(double w, double h, const std::string& caption, bool on,
                                  bool pressed = false) {
    auto image = picture(w, h, [=](cg::Context& c) {
        const cg::Color fill = pressed ? cg::Color{0.10, 0.30, 0.33, 1}
                               : on    ? cg::Color{0.06, 0.22, 0.24, 1}
                                       : kBox;
        roundedBox(c, {1, 1, w - 2, h - 2}, 4, fill, on || pressed ? kCyan : kEdge);
        const double size = std::min(9.0, h / 3);
        c.drawText(caption, {2, h / 2 - size * 0.7, w - 4, size * 1.5}, text(size, on ? kCyan : kInk));
    });
    const double size = std::min(9.0, h / 3);
    if (!caption.empty())
        artwork::describeCaptions(image, {{caption, {2, h / 2 - size * 0.7, w - 4, size * 1.5}, size}});
    return image;
}

// A key; a black key is a dark grey with a lighter rim, so it stands out from the keyboard's
// near-black bed.
std::shared_ptr<ui::Image> key(bool black, bool on, double height) {
    const double w = black ? 24 : 38, h = black ? height * 0.6 : height;
    return picture(w, h, [=](cg::Context& c) {
        if (black) {
            roundedBox(c, {2, 0, w - 4, h - 2}, 3, on ? kCyan.withAlpha(0.8) : cg::Color{0.24, 0.25, 0.28, 1},
                       on ? kCyan : cg::Color{0.50, 0.52, 0.56, 1});
            return;
        }
        c.setFillColor(on ? cg::Color{0.72, 0.95, 0.97, 1} : cg::Color::white(0.94));
        c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

bool drawKrevis(const std::string& folder) {
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    std::vector<Named> images = {
        {"Krevis_background", background(false)},
        {"Krevis_Arp_background", background(true)},
        {"Krevis_Sound_Knob_609", knobStrip(80, 80)},
        {"Krevis_Master_Knob_609", knobStrip(81, 81)},
        {"Krevis_Fx_Gain_Knob_609", knobStrip(47, 46)},
        {"Krevis_AmpType_Knob_609", ampTypeStrip()},
        {"Krevis_Main_Drawer_Button_Off", button(83, 38, "KEYS", false)},
        {"Krevis_Main_Drawer_Button_On", button(83, 38, "KEYS", true)},
        {"Krevis_Voice_Assign_Button_Mono", button(85, 41, "MONO", false)},
        {"Krevis_Voice_Assign_Button_Poly", button(85, 41, "POLY", true)},
        {"Krevis_Arp_Octave_Up_Button_Off", button(37, 35, "OCT+", false)},
        {"Krevis_Arp_Octave_Down_Button_Off", button(37, 35, "OCT-", false)},
        {"Krevis_Scale_Button_Off", button(85, 41, "SCALE", false)},
    };
    for (const char* knob : {"Eq_Bass", "Eq_Middle", "Eq_Treble", "Env_Attack", "Env_Decay", "Env_Release",
                             "Fx1_Edit1", "Fx1_Edit2", "Fx2_Edit1", "Fx2_Edit2"})
        images.push_back({std::string("Krevis_") + knob + "_Knob_609", knobStrip(48, 48)});
    for (const char* slot : {"Fx1", "Fx2"}) {
        const std::string prefix = std::string("Krevis_") + slot + "_PrePost_Button_";
        images.push_back({prefix + "Pre", button(43, 32, "PRE", false)});
        images.push_back({prefix + "Post", button(43, 32, "POST", true)});
        images.push_back({prefix + "Highlighted", button(43, 32, "", false, true)});
    }
    // The long keyboard's keys are as tall as its layout; the normal ones as its row.
    for (const auto& [prefix, height] :
         {std::pair<const char*, double>{"Krevis_Key", 80}, {"Krevis_Arp_Key", 220}})
        for (bool black : {false, true})
            for (bool on : {false, true})
                images.push_back({std::string(prefix) + (black ? "_Black" : "_White") + (on ? "_On" : "_Off"),
                                  key(black, on, height)});
    bool ok = artwork::writeLayout(backgroundLayout(false), folder, "Krevis_background") &&
              artwork::writeLayout(backgroundLayout(true), folder, "Krevis_Arp_background");
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

const artwork::Registration registration("krevis", drawKrevis);

} // namespace
