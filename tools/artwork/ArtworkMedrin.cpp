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

// What a page layer paints besides its boxes: the captions of the controls over it and the
// slots the synth page's faders run in (in window points).
struct LayerMarks {
    std::vector<artwork::PageCaption> captions;
    std::vector<cg::Rect> faderSlots;
};

// A page layer: the header strip, the page area and the boxes of the page's sections (in
// window points), then its fader slots and captions.
std::shared_ptr<ui::Image> layer(const std::vector<cg::Rect>& sections, const LayerMarks& marks = {}) {
    return picture(768, 468, [&](cg::Context& c) {
        c.setFillColor({0.05, 0.05, 0.05, 1});
        c.fillRect({0, 0, 768, 468});
        box(c, {14, 20, 740, 70}, {0.08, 0.07, 0.06, 1}, kFrame, 6);
        box(c, {kPage.minX() - 4, kPage.minY() - 4, kPage.width() + 8, kPage.height() + 4}, kPanel, kFrame, 6);
        for (const cg::Rect& r : sections)
            box(c, r, {0.04, 0.04, 0.04, 1}, kFrame);
        // A fader's slot: a dark groove down its middle with a tick every eighth of its travel.
        for (const cg::Rect& slot : marks.faderSlots) {
            box(c, {slot.midX() - 2.5, slot.minY() + 6, 5, slot.height() - 12}, {0, 0, 0, 1}, kFrame, 2);
            c.setStrokeColor(kFrame);
            c.setLineWidth(1);
            for (int tick = 0; tick <= 8; ++tick) {
                const double y = slot.minY() + 6 + (slot.height() - 12) * tick / 8;
                c.beginPath();
                c.moveToPoint({slot.midX() - 9, y});
                c.addLineToPoint({slot.midX() - 5, y});
                c.moveToPoint({slot.midX() + 5, y});
                c.addLineToPoint({slot.midX() + 9, y});
                c.strokePath();
            }
        }
        for (const artwork::PageCaption& caption : marks.captions) {
            cg::TextAttributes text = artwork::boldText(caption.size, kOrange.withAlpha(0.9));
            text.alignment = caption.alignment;
            c.drawText(caption.text, caption.frame, text);
        }
    });
}

// A caption of `size` points centred on `centreX`, `width` wide, from `top` down.
artwork::PageCaption centred(const std::string& text, double centreX, double top, double width,
                             double size = 6.5) {
    return {text, {centreX - width / 2, top, width, size + 2.5}, size};
}

// The captions every page shows: the master knob's; the loop pages' next-loop trigger
// (its buttons run bar, beat, sixteenth from the left) or the performance pages' slot
// knob and pad functions.
void sharedCaptions(std::vector<artwork::PageCaption>& captions, bool performance) {
    captions.push_back(centred("MASTER", 685.5, 75, 60, 7));
    if (!performance) {
        captions.push_back(centred("TRIG NEXT LOOP", 90.5, 117, 137, 6.5));
        captions.push_back(centred("BAR", 39, 129, 34));
        captions.push_back(centred("BEAT", 90.5, 129, 34));
        captions.push_back(centred("1/16", 142, 129, 34));
    } else {
        captions.push_back(centred("NOTES TO SLOT", 60, 156, 70));
        captions.push_back(centred("SLICE", 533.5, 193, 27));
        captions.push_back(centred("LOOP", 561, 193, 27));
    }
}

// The loop page: the edited loop's transpose and level knobs, the follow and reset buttons.
LayerMarks loopPageMarks() {
    LayerMarks marks;
    sharedCaptions(marks.captions, false);
    marks.captions.push_back(centred("TRANSPOSE", 585, 115, 70));
    marks.captions.push_back(centred("LEVEL", 683, 115, 56));
    for (const auto& [text, top] : {std::pair{"FOLLOW", 161.0}, std::pair{"RESET", 186.0}})
        marks.captions.push_back({text, {241, top, 50, 9}, 6.5, 700, cg::TextAlignment::Left});
    return marks;
}

// The performance pages: the shared captions.
LayerMarks performanceMarks() {
    LayerMarks marks;
    sharedCaptions(marks.captions, true);
    return marks;
}

// The synth page: its knobs and value knobs named under them, the faders over them with
// their slots, the switches and step buttons, and the choices the filter mode, LFO
// waveform and LFO destination lamps step through, beside the lamps' places.
LayerMarks synthPageMarks() {
    LayerMarks marks;
    sharedCaptions(marks.captions, false);
    const char* const knobRows[3][3] = {{"OSC ENV", "OCTAVE", "CENTS"},
                                        {"WHL FREQ", "WHL RES", "WHL DECAY"},
                                        {"VEL FLT ENV", "VEL FLT DCY", "VEL AMP"}};
    const double rowBottoms[] = {188, 268, 350.5};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            marks.captions.push_back(
                centred(knobRows[row][column], 220.5 + 65 * column, rowBottoms[row] + 2, 62));
    marks.captions.push_back(centred("LFO RATE", 487.5, 352.5, 58));
    marks.captions.push_back(centred("LFO LEVEL", 548.5, 352.5, 58));
    marks.captions.push_back(centred("BEND RANGE", 227.5, 441, 62));
    marks.captions.push_back(centred("POLYPHONY", 293, 441, 50));
    marks.captions.push_back(centred("SEMITONES", 357.5, 441, 62));
    // The filter's faders and the filter envelope's, then the amplifier envelope's.
    const std::pair<const char*, double> filterFaders[] = {
        {"FREQ", 407.5},  {"RES", 449},     {"ENV AMT", 560.5}, {"ATTACK", 602},
        {"DECAY", 643.5}, {"SUSTAIN", 685}, {"RELEASE", 726.5}};
    for (const auto& [text, x] : filterFaders) {
        marks.captions.push_back(centred(text, x, 145, 41));
        marks.faderSlots.push_back({x - 14, 155.5, 28, 132});
    }
    const std::pair<const char*, double> ampFaders[] = {
        {"AMP ATK", 602}, {"AMP DCY", 643.5}, {"AMP SUS", 685}, {"AMP REL", 726.5}};
    for (const auto& [text, x] : ampFaders) {
        marks.captions.push_back(centred(text, x, 306, 41));
        marks.faderSlots.push_back({x - 14, 317, 28, 132});
    }
    marks.captions.push_back(centred("FILTER", 480.5, 133, 40));
    marks.captions.push_back(centred("FILTER ENVELOPE", 643.5, 133, 160));
    marks.captions.push_back(centred("MODE", 489, 266.5, 30));
    marks.captions.push_back({"SYNC", {362, 313, 25, 9}, 6.5, 700, cg::TextAlignment::Right});
    marks.captions.push_back(centred("WAVE", 418, 445, 30));
    marks.captions.push_back(centred("DEST", 515, 445, 30));
    // The lamps step down by 16 points from their first place.
    const auto choices = [&](std::initializer_list<const char*> names, double x, double firstY) {
        double y = firstY;
        for (const char* name : names) {
            marks.captions.push_back({name, {x, y + 1, 44, 9}, 6, 700, cg::TextAlignment::Left});
            y += 16;
        }
    };
    choices({"Notch", "HP12", "BP12", "LP12", "LP24"}, 499, 165);
    choices({"Triangle", "Ramp Up", "Ramp Down", "Square", "Random 1", "Random 2"}, 425, 325);
    choices({"Osc", "Filter", "Pan"}, 511, 373);
    return marks;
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

// A button of three looks: off dark, on (the chosen state) lit, hilited (pressed) bright;
// a caption across its middle is described beside it.
std::shared_ptr<ui::Image> button(double w, double h, int look, const cg::Color& tint,
                                  const std::string& caption = "", double size = 8) {
    const cg::Rect line{1, (h - size * 1.4) / 2, w - 2, size * 1.4};
    auto image = picture(w, h, [=](cg::Context& c) {
        const cg::Color fill = look == 0   ? cg::Color{0.14, 0.13, 0.12, 1}
                               : look == 1 ? cg::Color{tint.red, tint.green, tint.blue, 0.85}
                                           : cg::Color{1, 0.8, 0.4, 1};
        box(c, {1, 1, w - 2, h - 2}, fill, look == 0 ? kFrame : cg::Color{1, 0.9, 0.6, 1}, 3);
        if (!caption.empty())
            artwork::text(c, caption, line, size, look == 0 ? kOrange : kPanel);
    });
    if (!caption.empty())
        artwork::describeCaptions(image, {{caption, line, size}});
    return image;
}

// The loop page's sections: the loop buttons, the two small buttons beside the loop display,
// the display with the waveform and its selectors below, and the two knobs. Each holds its
// controls whole.
const std::vector<std::pair<const char*, cg::Rect>> kRexSections = {{"LOOPS", {28, 175, 160, 225}},
                                                                    {"BUTTONS", {200, 146, 94, 60}},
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
        {"Medrin_Layer_RexAUv3", layer(rexSectionBoxes(), loopPageMarks())},
        {"Medrin_Layer_Synth",
         layer({{170, 130, 190, 236}, {170, 380, 190, 76}, {360, 130, 390, 326}}, synthPageMarks())},
        {"Medrin_Layer_KeysAUv3", layer({{75, 200, 663, 40}}, performanceMarks())},
        {"Medrin_Layer_Pads", layer({{55, 230, 690, 230}}, performanceMarks())},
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
        // A fader cap: a dark grip across its slot with a lit line at its middle.
        {"Medrin_Synth_Fader", picture(24, 12, [](cg::Context& c) {
             box(c, {0.5, 0.5, 23, 11}, {0.22, 0.20, 0.18, 1}, kOrange, 2);
             c.setFillColor(kOrange);
             c.fillRect({3, 5, 18, 2});
         })},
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
        // The page tabs, the performance pages' buttons and the loop slots read what they choose.
        for (const auto& [word, caption] :
             {std::pair{"Rex", "LOOP"}, std::pair{"Synth", "SYNTH"}, std::pair{"Perf", "PERFORM"}})
            images.push_back({std::string("Medrin_Header_Button_") + word + looks[look],
                              button(98, 41, look, kOrange, caption, 11)});
        for (const auto& [word, caption] : {std::pair{"Keys", "KEYS"}, std::pair{"Pads", "PADS"}})
            images.push_back({std::string("Medrin_Perf_Mode_Button_") + word + looks[look],
                              button(99, 41, look, kOrange, caption, 11)});
        for (int n = 1; n <= 8; ++n)
            images.push_back({"Medrin_Loop_Button_" + std::to_string(n) + looks[look],
                              button(68, 21, look, kOrange, "LOOP " + std::to_string(n), 8)});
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
    // The page area is a panel of each layer, the loop page's sections the others; each
    // layer lists the captions it paints.
    const std::pair<const char*, LayerMarks> layers[] = {{"Medrin_Layer_RexAUv3", loopPageMarks()},
                                                         {"Medrin_Layer_Synth", synthPageMarks()},
                                                         {"Medrin_Layer_KeysAUv3", performanceMarks()},
                                                         {"Medrin_Layer_Pads", performanceMarks()}};
    for (const auto& [name, marks] : layers) {
        artwork::PageLayout layout;
        layout.panels.push_back({"PAGE", {0, 0, 768, 468}, {}});
        if (std::string(name) == "Medrin_Layer_RexAUv3")
            for (const auto& [section, box] : kRexSections)
                layout.panels.push_back({section, box, {}});
        layout.captions = marks.captions;
        ok = artwork::writeLayout(layout, folder, name) && ok;
    }
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

const artwork::Registration registration("medrin", drawMedrin);

} // namespace
