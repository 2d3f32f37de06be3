// Placeholder artwork of the Brenik editor, drawn for the Brenik extension only: the page
// background with its title, the 128-frame knob filmstrip, the wah and hard-sync toggles
// in their states, the octave buttons, the four keys, the program button and the step
// arrows of the program and rhythm-pattern selectors.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using artwork::picture;

const cg::Color kBody{0.09, 0.09, 0.10, 1};
const cg::Color kOrange{230 / 255.0, 143 / 255.0, 4 / 255.0, 1};
const cg::Color kDim{0.24, 0.22, 0.20, 1};
const cg::Color kFace{0.17, 0.17, 0.18, 1};

const cg::Rect kTitle{12, 60, 140, 24};

// The boxes of the page, each around the controls it groups.
struct Panel {
    const char* name;
    cg::Rect box;
};
const Panel kPanels[] = {
    {"PROGRAM", {216, 32, 342, 46}}, {"SEQUENCE", {165, 86, 436, 190}}, {"MIX", {58, 100, 62, 172}},
    {"AMP", {160, 294, 458, 70}},    {"TONE", {648, 76, 62, 274}},
};

// The name of each knob, the master bar and the amp-type display: over the wah
// sensitivity and the amp type, under the other knobs and the bar, and over each of the
// four step displays of the sequence (its knob lies under the display).
std::vector<artwork::PageCaption> controlCaptions() {
    const std::pair<const char*, cg::Rect> captions[] = {
        {"WAH SENS", {58, 115, 62, 9}},  {"INPUT GAIN", {58, 258, 62, 9}},  {"AMP TYPE", {167, 299, 72, 9}},
        {"GAIN", {266, 350, 62, 9}},     {"VX GAIN", {338.5, 350, 62, 9}},  {"BASS", {411, 350, 62, 9}},
        {"MIDDLE", {483.5, 350, 62, 9}}, {"TREBLE", {556, 350, 62, 9}},     {"PRESENCE", {648, 131, 62, 9}},
        {"VOLUME", {648, 201, 62, 9}},   {"CAB BLEND", {648, 271, 62, 9}},  {"MASTER", {566, 256, 36, 9}},
        {"START", {166, 93, 51, 9}},     {"LOOP START", {166, 137, 51, 9}}, {"LOOP END", {166, 179, 51, 9}},
        {"RATIO", {166, 223, 51, 9}}};
    std::vector<artwork::PageCaption> list;
    for (const auto& [text, frame] : captions)
        list.push_back({text, frame, 7});
    return list;
}

artwork::PageLayout backgroundLayout() {
    artwork::PageLayout layout;
    layout.captions.push_back({"BRENIK", kTitle, 18});
    for (const artwork::PageCaption& caption : controlCaptions())
        layout.captions.push_back(caption);
    for (const Panel& panel : kPanels)
        layout.panels.push_back({panel.name, panel.box, {}});
    return layout;
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kBody);
        c.fillRect({0, 0, 768, 468});
        c.drawText("BRENIK", kTitle, artwork::boldText(18, kOrange));
        for (const Panel& panel : kPanels)
            artwork::roundedBox(c, panel.box, 5, kFace.withAlpha(0.6), kDim);
        // The screen behind the waveform, and the keyboard's bed.
        artwork::roundedBox(c, {220, 160, 340, 113}, 3, {0.03, 0.03, 0.03, 1}, kDim);
        for (const artwork::PageCaption& caption : controlCaptions())
            c.drawText(caption.text, caption.frame, artwork::boldText(caption.size, kOrange.withAlpha(0.85)));
        c.setFillColor(cg::Color::white(0.04));
        c.fillRect({0, 386, 768, 82});
    });
}

// Frames of w x h stacked downwards: a face with a pointer turning through 300 degrees
// and a lit arc up to it.
std::shared_ptr<ui::Image> knob(double side, int frames) {
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [=](cg::Context& c) {
        const double r = side / 2 - 3;
        const double from = 0.75 * M_PI, sweep = 300.0 * M_PI / 180.0;
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{side / 2, side * i + side / 2};
            const double to = from + sweep * i / (frames - 1);
            c.setFillColor(kFace);
            c.fillEllipseInRect({centre.x - r, centre.y - r, 2 * r, 2 * r});
            c.setLineWidth(2.5);
            c.setStrokeColor(kOrange);
            c.beginPath();
            c.addArc(centre, r + 1, from, to, true);
            c.strokePath();
            c.setLineWidth(2);
            c.beginPath();
            c.moveToPoint(centre);
            c.addLineToPoint({centre.x + (r - 3) * std::cos(to), centre.y + (r - 3) * std::sin(to)});
            c.strokePath();
        }
    });
}

// A switch face, lit when on, darker while pressed; its caption is described beside it.
std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, bool on, bool pressed) {
    const double size = std::min(9.0, h / 2.4);
    const cg::Rect line{1, h / 2 - size * 0.7, w - 2, size * 1.5};
    auto image = picture(w, h, [=](cg::Context& c) {
        const cg::Color fill = pressed ? cg::Color{0.35, 0.22, 0.02, 1}
                               : on    ? cg::Color{0.26, 0.16, 0.01, 1}
                                       : kFace;
        artwork::roundedBox(c, {0.5, 0.5, w - 1, h - 1}, 3, fill, on ? kOrange : kDim);
        c.drawText(caption, line, artwork::boldText(size, on ? kOrange : cg::Color::white(0.6)));
    });
    if (!caption.empty())
        artwork::describeCaptions(image, {{caption, line, size}});
    return image;
}

// An arrow of w x h pointing left or right, lit while pressed.
std::shared_ptr<ui::Image> arrow(bool right, bool lit) {
    const double w = 9, h = 10.5;
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(lit ? kOrange : kOrange.withAlpha(0.55));
        c.beginPath();
        c.moveToPoint({right ? 1.0 : w - 1, 1});
        c.addLineToPoint({right ? w - 1 : 1.0, h / 2});
        c.addLineToPoint({right ? 1.0 : w - 1, h - 1});
        c.closePath();
        c.fillPath();
    });
}

std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 22 : 34, h = black ? 48 : 78;
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(black ? (on ? kOrange : cg::Color::white(0.28))
                             : (on ? cg::Color{1, 0.82, 0.55, 1} : cg::Color::white(0.93)));
        c.addRoundedRect(black ? cg::Rect{1, 0, w - 2, h - 1} : cg::Rect{0.5, 0, w - 1, h - 0.5}, 2.5);
        c.fillPath();
    });
}

bool drawBrenik(const std::string& folder) {
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    std::vector<Named> images = {
        {"Brenik_background", background()},
        {"Brenik_Knob", knob(46, 128)},
        {"Brenik_ProgramButton", face(284, 25, "", false, false)},
        {"Brenik_Program_Dec_Off", arrow(false, false)},
        {"Brenik_Program_Dec_On", arrow(false, true)},
        {"Brenik_Program_Inc_Off", arrow(true, false)},
        {"Brenik_Program_Inc_On", arrow(true, true)},
        {"Brenik_Oct_Down_Sw_0", face(22.5, 24, "-", false, false)},
        {"Brenik_Oct_Down_Sw_1", face(22.5, 24, "-", true, true)},
        {"Brenik_Oct_Up_Sw_0", face(22.5, 24, "+", false, false)},
        {"Brenik_Oct_Up_Sw_1", face(22.5, 24, "+", true, true)},
        // The switch of macro parameter 14, the delay on and off.
        {"Brenik_Hard_Sw_0", face(38.5, 30.75, "DELAY", false, false)},
        {"Brenik_Hard_Sw_1", face(38.5, 30.75, "DELAY", true, false)},
    };
    // The wah switch: off, off pressed, on pressed, on.
    for (int state = 0; state < 4; ++state)
        images.push_back({"Brenik_Wah_Sw_" + std::to_string(state),
                          face(48, 19.5, "WAH", state >= 2, state == 1 || state == 2)});
    for (bool black : {false, true})
        for (bool on : {false, true})
            images.push_back(
                {std::string("Brenik_Key_") + (black ? "Black" : "White") + (on ? "_On" : "_Off"),
                 key(black, on)});
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Brenik_background");
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

const artwork::Registration registration("brenik", drawBrenik);

} // namespace
