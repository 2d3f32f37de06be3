// Placeholder artwork of the Medrin editor: the four page layers, the program plate, the
// knob frames (four sets of 128), the glass, selector, header, performance and loop-slot
// buttons, the LED, the fader knob, the pad, the keys and the octave buttons.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;

std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw, double scale = 2.0) {
    return ui::Image::imageWithSize({w, h}, scale, false, draw);
}

const cg::Color kOrange{230 / 255.0, 143 / 255.0, 4 / 255.0, 1};
const cg::Color kPanel{0.10, 0.09, 0.08, 1};
const cg::Color kFrame{0.35, 0.24, 0.08, 1};
const cg::Rect kPage{22, 100, 725, 360};

void box(cg::Context& c, const cg::Rect& r, const cg::Color& fill, const cg::Color& edge, double radius = 4) {
    c.setFillColor(fill);
    c.addRoundedRect(r, radius);
    c.fillPath();
    c.setStrokeColor(edge);
    c.setLineWidth(1);
    c.addRoundedRect(r, radius);
    c.strokePath();
}

// A page layer: the header strip, the page area and the boxes of the page's sections (in
// window points).
std::shared_ptr<ui::Image> layer(const std::vector<cg::Rect>& sections) {
    return picture(768, 468, [&](cg::Context& c) {
        c.setFillColor({0.05, 0.05, 0.05, 1});
        c.fillRect({0, 0, 768, 468});
        box(c, {14, 20, 740, 70}, {0.08, 0.07, 0.06, 1}, kFrame, 6);
        box(c, {kPage.minX() - 4, kPage.minY() - 4, kPage.width() + 8, kPage.height() + 4}, kPanel, kFrame, 6);
        for (const cg::Rect& r : sections)
            box(c, r, {0.04, 0.04, 0.04, 1}, kFrame);
    });
}

// One frame of a knob: a dark disc with an orange pointer on a 300-degree scale.
std::shared_ptr<ui::Image> knobFrame(int frame, double side, const cg::Color& pointer) {
    return picture(side, side,
                   [&](cg::Context& c) {
                       const cg::Point centre{side / 2, side / 2};
                       const double radius = side / 2 - 2;
                       c.setFillColor(cg::Color::white(0.16));
                       c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
                       const double a = (120.0 + 300.0 * frame / 127.0) * M_PI / 180.0;
                       c.setStrokeColor(pointer);
                       c.setLineWidth(std::max(1.5, side / 16));
                       c.beginPath();
                       c.moveToPoint(centre);
                       c.addLineToPoint({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
                       c.strokePath();
                   },
                   1.0);
}

// A button of three looks: off dark, on (the chosen state) lit, hilited (pressed) bright.
std::shared_ptr<ui::Image> button(double w, double h, int look, const cg::Color& tint) {
    return picture(w, h, [=](cg::Context& c) {
        const cg::Color fill = look == 0   ? cg::Color{0.14, 0.13, 0.12, 1}
                               : look == 1 ? cg::Color{tint.red, tint.green, tint.blue, 0.85}
                                           : cg::Color{1, 0.8, 0.4, 1};
        box(c, {1, 1, w - 2, h - 2}, fill, look == 0 ? kFrame : cg::Color{1, 0.9, 0.6, 1}, 3);
    });
}

// The loop page's sections: the loop buttons, the two small buttons beside the loop display,
// the display with the waveform and its selectors below, and the two knobs. Each holds its
// controls whole.
const std::vector<std::pair<const char*, cg::Rect>> kRexSections = {{"LOOPS", {28, 175, 160, 225}},
                                                                    {"BUTTONS", {200, 146, 46, 60}},
                                                                    {"LOOP", {210, 208, 526, 222}},
                                                                    {"KNOBS", {520, 110, 200, 84}}};

std::vector<cg::Rect> rexSectionBoxes() {
    std::vector<cg::Rect> boxes;
    for (const auto& section : kRexSections)
        boxes.push_back(section.second);
    return boxes;
}

bool drawMedrin(const std::string& folder) {
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    std::vector<Named> images = {
        {"Medrin_Layer_RexAUv3", layer(rexSectionBoxes())},
        {"Medrin_Layer_Synth", layer({{170, 130, 190, 230}, {360, 130, 390, 120}, {360, 300, 390, 150}})},
        {"Medrin_Layer_KeysAUv3", layer({{75, 200, 663, 40}})},
        {"Medrin_Layer_Pads", layer({{55, 230, 690, 230}})},
        {"Medrin_Background", layer({})},
        {"Medrin_ProgramDisplay", picture(225, 14, [](cg::Context& c) { box(c, {0, 0, 225, 14}, kPanel, kFrame, 2); })},
        {"Quasso_ProgramDisplay", picture(225, 14, [](cg::Context& c) { box(c, {0, 0, 225, 14}, kPanel, kFrame, 2); })},
        {"Medrin_Key_White_Off", picture(40, 207, [](cg::Context& c) { box(c, {0.5, 0, 39, 206}, {0.9, 0.9, 0.88, 1}, {0.3, 0.3, 0.3, 1}, 2); })},
        {"Medrin_Key_White_On", picture(40, 207, [](cg::Context& c) { box(c, {0.5, 0, 39, 206}, kOrange, {0.3, 0.3, 0.3, 1}, 2); })},
        {"Medrin_Key_Black_Off", picture(26, 125, [](cg::Context& c) { box(c, {0, 0, 26, 125}, {0.08, 0.08, 0.08, 1}, {0.3, 0.3, 0.3, 1}, 2); })},
        {"Medrin_Key_Black_On", picture(26, 125, [](cg::Context& c) { box(c, {0, 0, 26, 125}, {0.6, 0.35, 0.02, 1}, {0.3, 0.3, 0.3, 1}, 2); })},
        {"Medrin_Synth_LED_On", picture(11, 11, [](cg::Context& c) {
             c.setFillColor({1, 0.2, 0.1, 1});
             c.fillEllipseInRect({1.5, 1.5, 8, 8});
         })},
        {"Medrin_Synth_Fader", picture(24, 12, [](cg::Context& c) { box(c, {0, 0, 24, 12}, {0.75, 0.72, 0.68, 1}, {0.2, 0.2, 0.2, 1}, 2); })},
        {"Medrin_Perf_Pad_On", picture(141, 90, [](cg::Context& c) { box(c, {1, 1, 139, 88}, {0.9, 0.55, 0.05, 0.6}, kOrange, 6); })},
    };
    for (const auto& [name, up] : {std::pair{"Medrin_Octave_Button_Down_Off", false}, std::pair{"Medrin_Octave_Button_Up_Off", true}})
        images.push_back({name, picture(47, 42, [up = up](cg::Context& c) {
                              box(c, {1, 1, 45, 40}, {0.14, 0.13, 0.12, 1}, kFrame, 4);
                              c.setFillColor(kOrange);
                              c.beginPath();
                              c.moveToPoint({23.5, up ? 12.0 : 30.0});
                              c.addLineToPoint({33, up ? 28.0 : 14.0});
                              c.addLineToPoint({14, up ? 28.0 : 14.0});
                              c.closePath();
                              c.fillPath();
                          })});
    const char* looks[] = {"_Off", "_Highlighted", "_On"};
    for (int look = 0; look < 3; ++look) {
        images.push_back({std::string("Medrin_Glass_Button") + looks[look], button(34, 27, look, {0.9, 0.2, 0.1, 1})});
        for (const char* word : {"Rex", "Synth", "Perf"})
            images.push_back({std::string("Medrin_Header_Button_") + word + looks[look], button(98, 41, look, kOrange)});
        for (const char* word : {"Keys", "Pads"})
            images.push_back({std::string("Medrin_Perf_Mode_Button_") + word + looks[look], button(99, 41, look, kOrange)});
        for (int n = 1; n <= 8; ++n)
            images.push_back({"Medrin_Loop_Button_" + std::to_string(n) + looks[look], button(68, 21, look, kOrange)});
    }
    images.push_back({"Medrin_Synth_Selector_Button_Off", button(30, 20, 0, kOrange)});
    images.push_back({"Medrin_Synth_Selector_Button_Highlighted", button(30, 20, 2, kOrange)});
    const std::pair<const char*, double> sets[] = {{"Medrin_Knob_Loop_Level", 56},
                                                   {"Medrin_Knob_Loop_Transpose", 41},
                                                   {"Medrin_Knob_Master", 46},
                                                   {"Medrin_Knob_Synth", 35}};
    for (const auto& [base, side] : sets)
        for (int k = 0; k < 128; ++k)
            images.push_back({std::string(base) + "_" + std::to_string(k), knobFrame(k, side, kOrange)});
    bool ok = true;
    // The page area is the one panel of each layer.
    artwork::PageLayout layout;
    layout.panels.push_back({"PAGE", {0, 0, 768, 468}, {}});
    for (const char* name : {"Medrin_Layer_Synth", "Medrin_Layer_KeysAUv3", "Medrin_Layer_Pads"})
        ok = artwork::writeLayout(layout, folder, name) && ok;
    artwork::PageLayout rex = layout;
    for (const auto& [name, box] : kRexSections)
        rex.panels.push_back({name, box, {}});
    ok = artwork::writeLayout(rex, folder, "Medrin_Layer_RexAUv3") && ok;
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

const artwork::Registration registration("medrin", drawMedrin);

} // namespace
