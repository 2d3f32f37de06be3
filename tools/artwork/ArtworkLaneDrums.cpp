// Placeholder artwork of the drum machine editors (the two lane drum machines, the four-part
// analogue one and the ten-pad sampler): backgrounds with the lane or part strips, the page
// pictures, knob filmstrips (a sweep from the left and a bipolar one from the top), faders,
// pads, switches with their states, LEDs, the program and sound step buttons and the level
// meter's lit and dark columns.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;
using artwork::writeImage;

std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}

// Colours by role. panel is the ground and also the text on a lit face, strip fills the boxes on
// it, edge outlines, accent marks what is lit, dim fills what is not, and text serves captions,
// knob pointers and fader caps. The palettes are filled by position, so a colour added or moved
// here has to be added or moved in each of them.
struct Palette {
    cg::Color panel, strip, edge, accent, dim, text;
};
const Palette kCadrix{{0.07, 0.08, 0.16, 1}, {0.11, 0.12, 0.24, 1}, {0.30, 0.34, 0.60, 1},
                      {0.57, 0.66, 0.96, 1}, {0.20, 0.22, 0.38, 1}, {0.80, 0.84, 0.98, 1}};
// The reverse of kCadrix: a light ground with dark text. Because lit faces take their text from
// panel, their captions come out light on the blue accent here and dark on the pale accent there,
// without a case for either.
const Palette kEltrum{{0.80, 0.86, 0.90, 1}, {0.70, 0.78, 0.85, 1}, {0.35, 0.45, 0.62, 1},
                      {0.15, 0.35, 0.81, 1}, {0.55, 0.62, 0.70, 1}, {0.10, 0.18, 0.40, 1}};

// Text is centred across its frame and kept on one line, so a caption's frame has to be centred on
// its control, and a caption wider than the frame is not broken into a second line.
cg::TextAttributes label(double size, const cg::Color& color) {
    cg::TextAttributes text;
    text.size = size;
    text.weight = 700;
    text.color = color;
    text.alignment = cg::TextAlignment::Center;
    text.wraps = false;
    return text;
}

// A rounded face with an edge; `lit` fills it with the accent colour.
// `textSize` 0 sizes the text by the face's height.
std::shared_ptr<ui::Image> face(const Palette& p, double w, double h, bool lit, const std::string& text,
                                double textSize = 0) {
    // Half the height, but at most 9 points: a face 18 high gives min(9, 9) = 9, one 12 high would
    // give 6. The faces drawn below are all at least 18 high, so they get 9 unless the caller
    // passes a size, as the 33-point wide group switch does with 7.
    const double size = textSize > 0 ? textSize : std::min(9.0, h * 0.5);
    // Capturing by value copies the palette behind the reference p along with the size and the
    // text, so the drawing does not depend on the caller's variables still being there.
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(lit ? p.accent : p.dim);
        // The 1-point inset leaves room for the outline, which reaches half a point beyond this
        // path. The same rectangle and corner radius are repeated for the stroke and must change
        // together; on a 33 x 18 face the radius is 18 / 5 = 3.6.
        c.addRoundedRect({1, 1, w - 2, h - 2}, std::min(w, h) / 5);
        c.fillPath();
        c.setStrokeColor(p.edge);
        c.setLineWidth(1);
        c.addRoundedRect({1, 1, w - 2, h - 2}, std::min(w, h) / 5);
        c.strokePath();
        if (!text.empty())
            c.drawText(text, {0, (h - size * 1.3) / 2, w, h}, label(size, lit ? p.panel : p.text));
    });
}

// Draws the face and then attaches its caption as data, with frame and size, to the same image.
// The displays pass no text and so carry no caption.
std::shared_ptr<ui::Image> button(const Palette& p, double w, double h, bool lit,
                                  const std::string& text = "", double textSize = 0) {
    auto image = face(p, w, h, lit, text, textSize);
    const double size = textSize > 0 ? textSize : std::min(9.0, h * 0.5);
    if (!text.empty())
        artwork::describeCaptions(image, {{text, {0, (h - size * 1.3) / 2, w, size * 1.3}, size}});
    return image;
}

// `frames` square frames of `side` points, top to bottom. A sweep knob lights its arc from
// the low end; a bipolar knob lights it from the top towards either end.
std::shared_ptr<ui::Image> knobStrip(const Palette& p, int frames, double side, bool bipolar) {
    // The frames form one tall image: 128 frames of side 55 make it 7040 points high, and frame i
    // begins at y = 55 * i. The number of frames and their order are therefore part of what a
    // reader of the strip has to know.
    return ui::Image::imageWithSize({side, side * frames}, 2.0, false, [=](cg::Context& c) {
        // With y growing downwards, 120 degrees points to the lower left and the sweep runs
        // clockwise over the top to 420 degrees, the lower right, leaving a 60 degree gap at the
        // bottom. The top, 270, is exactly half way: 120 + 300 / 2. The angles are left above 360
        // so that they keep rising with i and can be compared.
        const double start = 120 * M_PI / 180, span = 300 * M_PI / 180, top = 270 * M_PI / 180;
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{side / 2, side * i + side / 2};
            // The 4-point margin holds the arc, which is drawn outside the cap: its outer edge
            // lies at radius + 2 + 1.25, still 0.75 inside the frame. A wider arc or a smaller
            // margin would paint into the frames above and below.
            const double radius = side / 2 - 4;
            c.setFillColor(p.dim);
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            // Dividing by frames - 1 puts frame 0 at the low end and the last frame exactly at the
            // high end, so at least two frames are needed. With 128 frames none points straight
            // up: frame 63 is at about 268.8 degrees and frame 64 at about 271.2.
            const double angle = start + span * i / (frames - 1);
            c.setStrokeColor(p.accent);
            c.setLineWidth(2.5);
            c.beginPath();
            // Taking the smaller angle first lets one direction flag serve both halves. Frame 0
            // lights 120 to 270 degrees, the last frame 270 to 420, and the frames near the middle
            // almost nothing. In a sweep knob the arc has no length in frame 0.
            if (bipolar)
                c.addArc(centre, radius + 2, std::min(top, angle), std::max(top, angle), true);
            else
                c.addArc(centre, radius + 2, start, angle, true);
            c.strokePath();
            c.setStrokeColor(p.text);
            c.setLineWidth(2);
            c.beginPath();
            // The pointer begins at 30 percent of the radius, which leaves the middle of the cap
            // plain, and ends at the cap's rim, just inside the arc.
            c.moveToPoint(
                {centre.x + radius * 0.3 * std::cos(angle), centre.y + radius * 0.3 * std::sin(angle)});
            c.addLineToPoint({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
            c.strokePath();
        }
    });
}

// The accent line across half the height marks the cap's centre. A cap has one state, so there is
// no lit or pressed variant.
std::shared_ptr<ui::Image> faderCap(const Palette& p, double w, double h) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(p.text);
        c.addRoundedRect({1, 1, w - 2, h - 2}, 3);
        c.fillPath();
        c.setStrokeColor(p.accent);
        c.setLineWidth(2);
        c.beginPath();
        c.moveToPoint({3, h / 2});
        c.addLineToPoint({w - 3, h / 2});
        c.strokePath();
    });
}

// The caption sits inside the pad near its lower edge, in a band from 22 to 8 points above the
// bottom: for a side of 75 that is y 53 to 67. The Cadrix pads pass an empty text, since their
// numbers are painted under them in the page picture.
std::shared_ptr<ui::Image> pad(const Palette& p, double side, bool on, const std::string& text) {
    auto image = picture(side, side, [=](cg::Context& c) {
        c.setFillColor(on ? p.accent : p.strip);
        c.addRoundedRect({3, 3, side - 6, side - 6}, 8);
        c.fillPath();
        c.setStrokeColor(on ? p.text : p.edge);
        c.setLineWidth(2);
        c.addRoundedRect({3, 3, side - 6, side - 6}, 8);
        c.strokePath();
        if (!text.empty())
            c.drawText(text, {0, side - 22, side, 14}, label(9, on ? p.panel : p.text));
    });
    // The frame and size repeat those of the drawText call above, so that the description agrees
    // with the picture.
    if (!text.empty())
        artwork::describeCaptions(image, {{text, {0, side - 22, side, 14}, 9}});
    return image;
}

// A pad as wide as its place, in the accent colour (the editor darkens it while pressed).
std::shared_ptr<ui::Image> widePad(const Palette& p, double w, double h) {
    // Carries no caption of its own; the PART captions under these pads belong to the background
    // and come from ismerCaptions.
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(p.accent);
        c.addRoundedRect({3, 3, w - 6, h - 6}, 8);
        c.fillPath();
        c.setStrokeColor(p.edge);
        c.setLineWidth(2);
        c.addRoundedRect({3, 3, w - 6, h - 6}, 8);
        c.strokePath();
    });
}

// The lamp stays round in an oblong image because the shorter side sets the radius: 22 x 18 gives
// 18 / 2 - 4 = 5, centred at (11, 9). Both sides have to exceed 8 points for anything to show. The
// lit red is the same for every palette, only the dark lamp takes its colour from p.
std::shared_ptr<ui::Image> led(const Palette& p, double w, double h, bool on) {
    return picture(w, h, [=](cg::Context& c) {
        const double r = std::min(w, h) / 2 - 4;
        c.setFillColor(on ? cg::Color{1.0, 0.25, 0.2, 1} : p.dim);
        c.fillEllipseInRect({w / 2 - r, h / 2 - r, 2 * r, 2 * r});
    });
}

// The meter's ten blocks, lit or dark, over a black ground.
std::shared_ptr<ui::Image> meterColumn(bool lit) {
    // Lit and dark columns share this geometry, so a block lies at the same height in both and the
    // two pictures can replace each other block by block.
    return picture(10, 134, [=](cg::Context& c) {
        c.setFillColor({0, 0, 0, 1});
        c.fillRect({0, 0, 10, 134});
        // Ten blocks of 13 points fill the height between margins of 2. Each is painted 11 high,
        // which leaves 2 points of black between neighbours: the top one covers y 3 to 14, the
        // last y 120 to 131.
        const double h = 130.0 / 10;
        for (int k = 0; k < 10; ++k) {
            // k counts from the top, so the loudest step is red, the next two are yellow and the
            // seven below are green. The dark column keeps the same hues at 18 percent over the
            // black.
            const cg::Color on = k == 0  ? cg::Color{1.0, 0.2, 0.15, 1}
                                 : k < 3 ? cg::Color{1.0, 0.8, 0.1, 1}
                                         : cg::Color{0.2, 0.9, 0.3, 1};
            c.setFillColor(lit ? on : on.withAlpha(0.18));
            c.fillRect({1, 2 + k * h + 1, 8, h - 2});
        }
    });
}

// ---- Cadrix

const char* const kCadrixPages[] = {"EDIT", "IFX", "MIXER"};
// The program and effect sections over the pages.
const cg::Rect kCadrixProgramPanel{24, 46, 270, 84};
// Both panels are named constants because the background paints them and drawCadrix writes them to
// the layout; a change here reaches both.
const cg::Rect kCadrixEffectPanel{300, 44, 460, 86};
// Over the effect section's knobs (the edits' own names show under them once the effect
// has any): its two edits and the master output.
const artwork::PageCaption kCadrixEffectCaptions[] = {
    {"EDIT 1", {496, 45, 55, 8}, 6.5}, {"EDIT 2", {587, 45, 55, 8}, 6.5}, {"MASTER", {679, 45, 55, 8}, 6.5}};

// The boxes a picture paints, without title bars, for the layout check.
artwork::PageLayout boxes(const std::vector<std::pair<std::string, cg::Rect>>& list) {
    // Only the panels are filled in. The captions stay empty, and each caller sets them on the
    // result before writing it.
    artwork::PageLayout layout;
    for (const auto& [name, frame] : list)
        layout.panels.push_back({name, frame, {}});
    return layout;
}

// Lanes count from 0 and stand 92 apart with a width of 82, so 10 points of gap remain; lane 7
// runs from x 667 to 749. On page 2 the strip reaches down to y 332 to hold the faders, on the
// others it ends at 236 and leaves the room below to the pads.
cg::Rect cadrixLaneStrip(int page, int lane) {
    return {23 + 92.0 * lane, 6, 82, page == 2 ? 326.0 : 230.0};
}

// A page's captions, in the page picture's points: each lane's two knobs named under them
// (the mixer's pan, and its level under the fader) and, on the pages that show the pads,
// each pad's number under it.
std::vector<artwork::PageCaption> cadrixCaptions(int page) {
    // One row per page, in the order of kCadrixPages, so page has to be 0 to 2. The null entry
    // marks the page whose lanes have a single knob; there the second caption is LEVEL, lower
    // down, under the fader.
    const char* const knobs[3][2] = {{"PITCH", "EG TIME"}, {"PUNCH", "LOW BOOST"}, {"PAN", nullptr}};
    std::vector<artwork::PageCaption> captions;
    for (int lane = 0; lane < 8; ++lane) {
        // The same left edge and width as cadrixLaneStrip, which centres the captions on their
        // strip. Moving the lanes means changing both places.
        const double x = 23 + 92.0 * lane;
        captions.push_back({knobs[page][0], {x, 119, 82, 9}, 7});
        if (knobs[page][1])
            captions.push_back({knobs[page][1], {x, 193, 82, 9}, 7});
        else
            captions.push_back({"LEVEL", {x, 321.5, 82, 9}, 7});
    }
    if (page != 2) {
        // The steps are 92 except for 93 between the fifth and the sixth pad, so 27 + 92 * j would
        // be a point off from there on. The width of 72 used with these is the side of the pad
        // pictures.
        const double padX[] = {27, 119, 211, 303, 395, 488, 580, 672};
        for (int j = 0; j < 8; ++j)
            captions.push_back({"PAD " + std::to_string(j + 1), {padX[j], 313, 72, 10}, 7.5});
    }
    return captions;
}

std::shared_ptr<ui::Image> cadrixBackground() {
    const Palette& p = kCadrix;
    return picture(768, 468, [&](cg::Context& c) {
        c.setFillColor(p.panel);
        c.fillRect({0, 0, 768, 468});
        // Both panels go into one path and are filled together, before the display windows and
        // captions that have to lie on top of them.
        c.setFillColor(p.strip);
        c.addRoundedRect(kCadrixProgramPanel, 6);
        c.addRoundedRect(kCadrixEffectPanel, 6);
        c.fillPath();
        // The dark windows behind the program and effect names, one inside each panel. The first
        // is 160 x 31, the size of the Cadrix_ProgramButton picture.
        c.setFillColor({0.02, 0.03, 0.08, 1});
        c.addRoundedRect({36, 78, 160, 31}, 4);
        c.addRoundedRect({314, 78, 162, 31}, 4);
        c.fillPath();
        for (const artwork::PageCaption& caption : kCadrixEffectCaptions)
            c.drawText(caption.text, caption.frame, label(caption.size, p.text));
    });
}

// A page picture: one strip per lane behind its controls.
std::shared_ptr<ui::Image> cadrixLayer(int page) {
    // Only the strips, a rule and the captions are painted, with no ground behind them. The
    // picture is 337 high against the background's 468, and its coordinates start at its own top,
    // as do those of cadrixLaneStrip and cadrixCaptions.
    const Palette& p = kCadrix;
    return picture(768, 337, [=](cg::Context& c) {
        for (int lane = 0; lane < 8; ++lane) {
            c.setFillColor(p.strip);
            c.addRoundedRect(cadrixLaneStrip(page, lane), 6);
            c.fillPath();
        }
        // The rule runs at y 1, above the strips, which begin at y 6, and separates the page from
        // the sections over it.
        c.setStrokeColor(p.edge);
        c.setLineWidth(1);
        c.beginPath();
        c.moveToPoint({20, 1});
        c.addLineToPoint({748, 1});
        c.strokePath();
        for (const artwork::PageCaption& caption : cadrixCaptions(page))
            c.drawText(caption.text, caption.frame, label(caption.size, p.text));
    });
}

// Writes the background, then for each page its picture, layout and two selector buttons, then the
// single controls. A failed write makes the result false but does not stop the later ones.
bool drawCadrix(const std::string& folder) {
    const Palette& p = kCadrix;
    artwork::PageLayout background =
        boxes({{"PROGRAM", kCadrixProgramPanel}, {"EFFECT", kCadrixEffectPanel}});
    // These are the captions that cadrixBackground paints, taken from the same array, so picture
    // and layout cannot drift apart.
    background.captions.assign(std::begin(kCadrixEffectCaptions), std::end(kCadrixEffectCaptions));
    // The layout is written only when its picture was, because && stops at the first failure.
    bool ok = writeImage(cadrixBackground(), folder, "Cadrix_background") &&
              artwork::writeLayout(background, folder, "Cadrix_background");
    // The page number is part of the file names and also picks the caption: page 1 gives
    // Cadrix_Layer_1 and the Cadrix_Select_1 buttons, which read IFX.
    for (int page = 0; page < 3; ++page) {
        std::vector<std::pair<std::string, cg::Rect>> strips;
        for (int lane = 0; lane < 8; ++lane)
            strips.emplace_back("LANE " + std::to_string(lane + 1), cadrixLaneStrip(page, lane));
        const std::string name = "Cadrix_Layer_" + std::to_string(page);
        artwork::PageLayout layer = boxes(strips);
        layer.captions = cadrixCaptions(page);
        // Having ok last matters: the writes come first and are attempted even after an earlier
        // failure, which ok then carries on. With ok in front, one failure would skip all that
        // follows.
        ok = writeImage(cadrixLayer(page), folder, name) && artwork::writeLayout(layer, folder, name) && ok;
        ok = writeImage(button(p, 72, 25, false, kCadrixPages[page]), folder,
                        "Cadrix_Select_" + std::to_string(page) + "_Off") &&
             ok;
        ok = writeImage(button(p, 72, 25, true, kCadrixPages[page]), folder,
                        "Cadrix_Select_" + std::to_string(page) + "_On") &&
             ok;
    }
    const std::pair<const char*, std::shared_ptr<ui::Image>> images[] = {
        {"Cadrix_ProgramButton", button(p, 160, 31, false)},
        {"Cadrix_Program_Dec_Off", button(p, 35, 24, false, "<")},
        {"Cadrix_Program_Dec_On", button(p, 35, 24, true, "<")},
        {"Cadrix_Program_Inc_Off", button(p, 35, 24, false, ">")},
        {"Cadrix_Program_Inc_On", button(p, 35, 24, true, ">")},
        {"Cadrix_Sample_LCD", picture(71, 31,
                                      [&](cg::Context& c) {
                                          // The half-point inset puts the 1-point outline exactly
                                          // inside the 71 x 31 image: the path runs from 0.5 to
                                          // 70.5 and the stroke from 0 to 71.
                                          c.setFillColor({0.02, 0.03, 0.08, 1});
                                          c.addRoundedRect({0.5, 0.5, 70, 30}, 4);
                                          c.fillPath();
                                          c.setStrokeColor(p.edge);
                                          c.setLineWidth(1);
                                          c.addRoundedRect({0.5, 0.5, 70, 30}, 4);
                                          c.strokePath();
                                      })},
        {"Cadrix_Pad_Off", pad(p, 72, false, "")},
        {"Cadrix_Pad_On", pad(p, 72, true, "")},
        {"Cadrix_Mute_Off", button(p, 39, 24, false, "MUTE")},
        {"Cadrix_Mute_On", button(p, 39, 24, true, "MUTE")},
        // The group switch names itself in each state: off, group A, group B.
        {"Cadrix_Group_Off", button(p, 33, 18, false, "GROUP", 7)},
        {"Cadrix_Group_A", button(p, 33, 18, true, "GRP A", 7)},
        {"Cadrix_Group_B", button(p, 33, 18, true, "GRP B", 7)},
        {"Cadrix_Slider", faderCap(p, 34, 16)},
        {"Cadrix_EG_Oneshot", button(p, 45, 19, false, "ONE")},
        {"Cadrix_EG_Gate", button(p, 45, 19, true, "GATE")},
        {"Cadrix_Reverse_Off", button(p, 35, 21, false, "REV")},
        {"Cadrix_Reverse_On", button(p, 35, 21, true, "REV")},
        {"Cadrix_MFX_Off", button(p, 35, 21, false, "FX")},
        {"Cadrix_MFX_On", button(p, 35, 21, true, "FX")},
        {"Cadrix Knob Index 32 sweep", knobStrip(p, 128, 55, false)},
        {"Cadrix Knob BiDirectional", knobStrip(p, 128, 55, true)},
    };
    for (const auto& [name, image] : images)
        ok = writeImage(image, folder, name) && ok;
    return ok;
}

// ---- Eltrum

// The lane blocks left and right, the faders' bed and the pads' bed between them, the
// program and effect section on top.
const std::pair<std::string, cg::Rect> kEltrumPanels[] = {
    {"LANE 1", {58, 124, 130, 154}},  {"LANE 2", {58, 280, 130, 152}},  {"LANE 3", {595, 124, 130, 154}},
    {"LANE 4", {595, 280, 130, 152}}, {"FADERS", {200, 124, 370, 232}}, {"PADS", {200, 360, 370, 84}},
    {"PROGRAM", {36, 12, 560, 80}}};

// The knobs' and faders' captions: each lane's pitch and envelope time over its knobs, the
// mixer's pan beside each pan knob and level under each fader, the effect edits and the
// master output under their knobs.
std::vector<artwork::PageCaption> eltrumCaptions() {
    std::vector<artwork::PageCaption> captions;
    // Over the upper lanes' knobs; under the lower lanes', whose sound names sit just above.
    for (const double x : {68.0, 605.0})
        for (const double y : {155.0, 357.0}) {
            // x and y are the left edge of a lane's first knob column and the top of its caption
            // row. For the upper left lane the frames are x 60 to 117 and 116 to 173, both inside
            // the panel that spans 58 to 188. The lower row's 357 lies in the panels that begin at
            // 280.
            captions.push_back({"PITCH", {x - 8, y, 57, 9}, 7});
            captions.push_back({"EG TIME", {x + 48, y, 57, 9}, 7});
        }
    // Four mixer columns, each x the left edge of its fader captions' column. The offsets put PAN
    // to the right at the top and LEVEL at the bottom: for x 227 they begin at 268 and 219, and
    // the last column still ends at 563, inside the FADERS panel that ends at 570.
    for (const double x : {227.0, 318.0, 408.0, 498.0}) {
        captions.push_back({"PAN", {x + 41, 150, 24, 9}, 7});
        captions.push_back({"LEVEL", {x - 8, 344, 57, 9}, 7});
    }
    captions.push_back({"EDIT 1", {346, 68, 57, 9}, 7});
    captions.push_back({"EDIT 2", {419, 68, 57, 9}, 7});
    captions.push_back({"MASTER", {493, 81, 81, 9}, 7});
    return captions;
}

std::shared_ptr<ui::Image> eltrumBackground() {
    const Palette& p = kEltrum;
    return picture(768, 468, [&](cg::Context& c) {
        c.setFillColor(p.panel);
        c.fillRect({0, 0, 768, 468});
        c.setFillColor(p.strip);
        // Only the frames are used here; the names are for the layout that drawEltrum writes from
        // the same table.
        for (const auto& [name, frame] : kEltrumPanels)
            c.addRoundedRect(frame, 6);
        c.fillPath();
        c.setFillColor({0.85, 0.95, 1.0, 1});
        c.addRoundedRect({200, 36, 124, 38}, 4);
        c.fillPath();
        for (const artwork::PageCaption& caption : eltrumCaptions())
            c.drawText(caption.text, caption.frame, label(caption.size, p.text));
    });
}

bool drawEltrum(const std::string& folder) {
    const Palette& p = kEltrum;
    bool ok = true;
    // The array holds finished images: all are drawn or prepared before the loop below writes the
    // first one.
    const std::pair<const char*, std::shared_ptr<ui::Image>> images[] = {
        {"Eltrum_background", eltrumBackground()},
        {"Eltrum_Small_Knob", knobStrip(p, 128, 41, false)},
        {"Eltrum_Master_Knob", knobStrip(p, 128, 65, false)},
        {"Eltrum_Slider", faderCap(p, 36, 16)},
        {"Eltrum_GateButton", button(p, 48, 29, false, "EG")},
        {"Eltrum_ReverseButton_Off", button(p, 48, 29, false, "REV")},
        {"Eltrum_ReverseButton_On", button(p, 48, 29, true, "REV")},
        {"Eltrum_FxSendButton_Off", button(p, 48, 29, false, "FX")},
        {"Eltrum_FxSendButton_On", button(p, 48, 29, true, "FX")},
        {"Eltrum_LED_Off", led(p, 22, 18, false)},
        {"Eltrum_LED_On", led(p, 22, 18, true)},
        {"Eltrum_Program_Display", picture(93, 23,
                                           [&](cg::Context& c) {
                                               c.setFillColor({0.85, 0.95, 1.0, 1});
                                               c.addRoundedRect({0.5, 0.5, 92, 22}, 4);
                                               c.fillPath();
                                               c.setStrokeColor(p.edge);
                                               c.setLineWidth(1);
                                               c.addRoundedRect({0.5, 0.5, 92, 22}, 4);
                                               c.strokePath();
                                           })},
        {"Eltrum_SoundProgram_Inc", button(p, 23, 29, false, ">")},
        {"Eltrum_SoundProgram_Dec", button(p, 23, 29, false, "<")},
        {"Eltrum_LevelMeter_On", meterColumn(true)},
        {"Eltrum_LevelMeter_Off", meterColumn(false)},
    };
    for (const auto& [name, image] : images)
        ok = writeImage(image, folder, name) && ok;
    // The braces hold two iterators, so they build a vector of all the panels in the table, not a
    // list of two elements.
    artwork::PageLayout layout = boxes({std::begin(kEltrumPanels), std::end(kEltrumPanels)});
    layout.captions = eltrumCaptions();
    ok = artwork::writeLayout(layout, folder, "Eltrum_background") && ok;
    // The pads count from 1, in their file names as well as in their captions. Each caption is
    // part of the pad picture, which is why eltrumCaptions has none for them.
    for (int j = 1; j <= 4; ++j) {
        ok = writeImage(pad(p, 75, false, "PAD " + std::to_string(j)), folder,
                        "Eltrum_Pad" + std::to_string(j) + "_Off") &&
             ok;
        ok = writeImage(pad(p, 75, true, "PAD " + std::to_string(j)), folder,
                        "Eltrum_Pad" + std::to_string(j) + "_On") &&
             ok;
    }
    return ok;
}

// ---- Ismer

const Palette kIsmer{{0.86, 0.84, 0.80, 1}, {0.76, 0.73, 0.68, 1}, {0.40, 0.36, 0.32, 1},
                     {0.90, 0.45, 0.12, 1}, {0.58, 0.55, 0.50, 1}, {0.16, 0.13, 0.10, 1}};
// The four part strips, the send and effect bar on top, the pads' bed below.
const cg::Rect kIsmerStrips[] = {
    {28, 80, 180, 280}, {222, 80, 162, 280}, {396, 80, 160, 280}, {570, 80, 170, 280}};
// The bar ends at y 74, the strips run from 80 to 360 and the pads' bed from 384 to 466, so none
// of the painted boxes overlap.
const cg::Rect kIsmerTop{24, 4, 556, 70};
const cg::Rect kIsmerPads{24, 384, 720, 82};

// Each knob's caption, under the knob: the knob's place and side, and what it turns.
struct IsmerKnob {
    // x and y are the knob's top left corner, not its centre; the caption's place is worked out
    // from them and the side.
    double x, y, side;
    const char* caption;
};
// Six knobs for each of the four parts, then the two effect edits in the top bar. The sides follow
// the filmstrips that drawIsmer makes: 55, 50, 45 and 42 for Ismer_Knob_1 to Ismer_Knob_4, and 42
// for Ismer_Knob_Header. A changed side needs its strip changed too.
const IsmerKnob kIsmerKnobs[] = {
    {41, 123, 55, "TUNE"},   {132, 123, 55, "DECAY"},  {41, 203, 55, "BEND"},   {132, 203, 55, "BOOST"},
    {132, 281, 55, "PAN"},   {41, 281, 55, "LEVEL"},   {236, 98, 50, "TUNE"},   {312, 98, 50, "DECAY"},
    {236, 168, 50, "MOD"},   {312, 168, 50, "SNAPPY"}, {312, 288, 50, "PAN"},   {236, 288, 50, "LEVEL"},
    {408, 102, 45, "TUNE"},  {484, 102, 45, "DECAY"},  {408, 186, 45, "BEND"},  {484, 186, 45, "NOISE"},
    {484, 273, 45, "PAN"},   {408, 273, 45, "LEVEL"},  {585, 87, 42, "TUNE"},   {682, 87, 42, "DECAY"},
    {681, 228, 42, "SPEED"}, {588, 228, 42, "DEPTH"},  {588, 299, 42, "LEVEL"}, {681, 299, 42, "PAN"},
    {469, 17, 42, "EDIT 1"}, {526, 17, 42, "EDIT 2"}};
// The pads' captions under them, in the pads' bed.
const double kIsmerPadX[] = {48, 234, 404, 592};

// The frame is 8 points wider than the knob on each side, so longer words fit and the centre stays
// the same. The first knob, at (41, 123) with side 55, gets x 33, y 179 and width 71, centred on
// 68.5 like the knob itself.
std::vector<artwork::PageCaption> ismerCaptions() {
    std::vector<artwork::PageCaption> captions;
    for (const IsmerKnob& knob : kIsmerKnobs)
        captions.push_back({knob.caption, {knob.x - 8, knob.y + knob.side + 1, knob.side + 16, 10}, 8});
    // The width of 130 is that of the Ismer_Pad picture, and the row ends at y 466, the lower edge
    // of the pads' bed.
    for (int part = 0; part < 4; ++part)
        captions.push_back({"PART " + std::to_string(part + 1), {kIsmerPadX[part], 456, 130, 10}, 8});
    return captions;
}

std::shared_ptr<ui::Image> ismerBackground() {
    const Palette& p = kIsmer;
    return picture(768, 468, [&](cg::Context& c) {
        c.setFillColor(p.panel);
        c.fillRect({0, 0, 768, 468});
        c.setFillColor(p.strip);
        for (const cg::Rect& strip : kIsmerStrips)
            c.addRoundedRect(strip, 6);
        c.addRoundedRect(kIsmerTop, 6);
        c.addRoundedRect(kIsmerPads, 6);
        c.fillPath();
        // A second PART caption, at the foot of each strip (y 346 to 358). It is painted only here
        // and is not among ismerCaptions, so the layout knows it just as the name of the strip's
        // panel.
        for (int part = 0; part < 4; ++part)
            c.drawText(
                "PART " + std::to_string(part + 1),
                {kIsmerStrips[part].minX(), kIsmerStrips[part].maxY() - 14, kIsmerStrips[part].width(), 12},
                label(9, p.text));
        for (const artwork::PageCaption& caption : ismerCaptions())
            c.drawText(caption.text, caption.frame, label(caption.size, p.text));
    });
}

bool drawIsmer(const std::string& folder) {
    const Palette& p = kIsmer;
    const char* const waves[] = {"SIN", "TRI", "SQR"};
    // A vector and not an array as in drawCadrix, because the wave and send pictures are appended
    // in the loops below.
    std::vector<std::pair<std::string, std::shared_ptr<ui::Image>>> images = {
        {"Ismer_background", ismerBackground()},
        {"Ismer_ProgramDec_Off", button(p, 26, 44, false, "<")},
        {"Ismer_ProgramDec_On", button(p, 26, 44, true, "<")},
        {"Ismer_ProgramInc_Off", button(p, 26, 44, false, ">")},
        {"Ismer_ProgramInc_On", button(p, 26, 44, true, ">")},
        {"Ismer_ProgramDisplay", button(p, 108, 29, false)},
        {"Ismer_EffectDisplay", button(p, 119, 29, false)},
        {"Ismer_Led_Off", led(p, 21, 21, false)},
        {"Ismer_Led_On", led(p, 21, 21, true)},
        {"Ismer_Punch_Off", button(p, 52, 57, false, "PUNCH")},
        {"Ismer_Punch_On", button(p, 52, 57, true, "PUNCH")},
        {"Ismer_ModButton", button(p, 46, 48, false, "MOD")},
        {"Ismer_Knob_Header", knobStrip(p, 128, 42, false)},
        {"Ismer_Pad", widePad(p, 130, 63)},
        {"Ismer_Knob_1", knobStrip(p, 128, 55, false)},
        {"Ismer_Knob_2", knobStrip(p, 128, 50, false)},
        {"Ismer_Knob_3", knobStrip(p, 128, 45, false)},
        {"Ismer_Knob_4", knobStrip(p, 128, 42, false)},
    };
    // The number in the file name is the index into waves: 0 is SIN, 1 is TRI, 2 is SQR. All three
    // are drawn lit, since each of them is a choice and none an off state.
    for (int i = 0; i < 3; ++i)
        images.emplace_back("Ismer_WaveToggle_" + std::to_string(i), button(p, 61, 36, true, waves[i]));
    const double sendWidths[] = {28, 23, 23, 28};
    for (int i = 0; i < 4; ++i) {
        // File names count the parts from 0 and captions from 1, so Ismer_SendSwitch_0_Off reads
        // FX1.
        const std::string n = std::to_string(i);
        // Each part's send reads its part's number.
        const std::string send = "FX" + std::to_string(i + 1);
        images.emplace_back("Ismer_SendSwitch_" + n + "_Off", button(p, sendWidths[i], 42, false, send));
        images.emplace_back("Ismer_SendSwitch_" + n + "_On", button(p, sendWidths[i], 42, true, send));
    }
    std::vector<std::pair<std::string, cg::Rect>> panels = {{"PROGRAM", kIsmerTop}, {"PADS", kIsmerPads}};
    for (int part = 0; part < 4; ++part)
        panels.emplace_back("PART " + std::to_string(part + 1), kIsmerStrips[part]);
    artwork::PageLayout layout = boxes(panels);
    layout.captions = ismerCaptions();
    bool ok = artwork::writeLayout(layout, folder, "Ismer_background");
    for (const auto& [name, image] : images)
        ok = writeImage(image, folder, name) && ok;
    return ok;
}

// ---- Xandel

const Palette kXandel{{0.10, 0.11, 0.12, 1}, {0.17, 0.18, 0.20, 1}, {0.33, 0.36, 0.40, 1},
                      {0.29, 0.64, 0.73, 1}, {0.22, 0.24, 0.27, 1}, {0.80, 0.86, 0.88, 1}};

// The program section, the selected pad's section, the master section and the pads' bed.
const std::pair<std::string, cg::Rect> kXandelPanels[] = {{"PROGRAM", {280, 24, 214, 66}},
                                                          {"PAD", {24, 92, 310, 176}},
                                                          {"MASTER", {342, 92, 400, 176}},
                                                          {"PADS", {48, 296, 690, 162}}};

// Each knob's caption under it (the equaliser's knobs turn its frequency or its gain).
std::vector<artwork::PageCaption> xandelCaptions() {
    // The frames are the knobs' own places. As in ismerCaptions the caption is 8 points wider on
    // each side and starts 1 point below: TUNE at (36.5, 195), 54 x 51, gets x 28.5, y 247 and
    // width 70.
    const std::pair<const char*, cg::Rect> knobs[] = {
        {"TUNE", {36.5, 195, 54, 51}},     {"DECAY", {111, 195, 53, 51}},
        {"PAN", {188.5, 195, 52, 51}},     {"AMB SEND", {265, 195, 52, 51}},
        {"DRY LEVEL", {265, 103, 51, 52}}, {"THRESHOLD", {352.5, 103, 51, 52}},
        {"RATIO", {427.5, 103, 51, 52}},   {"COMP GAIN", {503.5, 103, 51, 52}},
        {"DRIVE", {579.5, 103, 53, 52}},   {"EQ LO", {351.5, 195, 51, 51}},
        {"EQ MID", {428, 195, 52, 51}},    {"EQ HI", {503.5, 195, 52, 51}},
        {"AMB MIX", {674, 195, 54, 51}},   {"LEVEL", {673.5, 103, 54, 52}}};
    std::vector<artwork::PageCaption> captions;
    for (const auto& [text, frame] : knobs)
        captions.push_back({text, {frame.minX() - 8, frame.maxY() + 1, frame.width() + 16, 10}, 8});
    return captions;
}

std::shared_ptr<ui::Image> xandelBackground() {
    const Palette& p = kXandel;
    return picture(768, 468, [&](cg::Context& c) {
        c.setFillColor(p.panel);
        c.fillRect({0, 0, 768, 468});
        c.setFillColor(p.strip);
        for (const auto& [name, frame] : kXandelPanels)
            c.addRoundedRect(frame, 6);
        c.fillPath();
        c.setFillColor({0.02, 0.03, 0.04, 1});
        c.addRoundedRect({322, 46, 130, 25}, 4);
        c.fillPath();
        // The heading of the PAD panel, centred over its width. It is not in xandelCaptions and so
        // not among the layout's captions, where the panel carries the same name.
        c.drawText("PAD", {24, 95, 310, 10}, label(8, p.text));
        for (const artwork::PageCaption& caption : xandelCaptions())
            c.drawText(caption.text, caption.frame, label(caption.size, p.text));
    });
}

bool drawXandel(const std::string& folder) {
    const Palette& p = kXandel;
    std::vector<std::pair<std::string, std::shared_ptr<ui::Image>>> images = {
        {"Xandel_background", xandelBackground()},
        // The program buttons show each other's pictures: each is drawn for where it shows.
        {"Xandel_Program_Inc_Button_Off", button(p, 30, 47, false, "<")},
        {"Xandel_Program_Inc_Button_On", button(p, 30, 47, true, "<")},
        {"Xandel_Program_Dec_Button_Off", button(p, 30, 47, false, ">")},
        {"Xandel_Program_Dec_Button_On", button(p, 30, 47, true, ">")},
        {"Xandel_Waveform_Dec_Button_Off", button(p, 30, 47, false, "<")},
        {"Xandel_Waveform_Dec_Button_On", button(p, 30, 47, true, "<")},
        {"Xandel_Waveform_Inc_Button_Off", button(p, 30, 47, false, ">")},
        {"Xandel_Waveform_Inc_Button_On", button(p, 30, 47, true, ">")},
        {"Xandel_EQ_Switch_Gain", button(p, 46, 69, false, "GAIN")},
        {"Xandel_EQ_Switch_Freq", button(p, 46, 69, true, "FREQ")},
    };
    // All fourteen strips have frames of 52 x 52, although the places in xandelCaptions vary
    // between 51 and 54 points. Only the pan knob is bipolar. The name is turned into a
    // std::string for the test because comparing two char pointers would compare addresses, not
    // letters.
    for (const char* knob : {"Xandel_Tune_Knob", "Xandel_Decay_Knob", "Xandel_Pan_Knob",
                             "Xandel_Amb_Send_Knob", "Xandel_Dry_Level_Knob", "Xandel_Threshold_Knob",
                             "Xandel_Ratio_Knob", "Xandel_Gain_Knob", "Xandel_Drive_Knob", "Xandel_Lo_Knob",
                             "Xandel_Mid_Knob", "Xandel_Hi_Knob", "Xandel_Amb_Mix_Knob", "Xandel_Level_Knob"})
        images.emplace_back(knob, knobStrip(p, 128, 52, std::string(knob) == "Xandel_Pan_Knob"));
    for (int j = 1; j <= 10; ++j) {
        const std::string n = "Xandel_Pad" + std::to_string(j);
        const std::string text = "PAD " + std::to_string(j);
        // A local lambda that hides the function face in this loop. The two states are
        // independent: selected changes the outline to a thicker accent line, pressed changes the
        // fill and with it the text colour, so all four combinations can be told apart.
        auto face = [&](bool selected, bool pressed) {
            auto image = picture(135, 73, [=](cg::Context& c) {
                c.setFillColor(pressed ? p.accent : p.dim);
                c.addRoundedRect({3, 3, 129, 67}, 8);
                c.fillPath();
                c.setStrokeColor(selected ? p.accent : p.edge);
                c.setLineWidth(selected ? 3 : 1.5);
                c.addRoundedRect({3, 3, 129, 67}, 8);
                c.strokePath();
                c.drawText(text, {0, 52, 135, 14}, label(9, pressed ? p.panel : p.text));
            });
            artwork::describeCaptions(image, {{text, {0, 52, 135, 14}, 9}});
            return image;
        };
        // In the file names On stands for selected and Highlighted for pressed.
        images.emplace_back(n + "_Off", face(false, false));
        images.emplace_back(n + "_OffHighlighted", face(false, true));
        images.emplace_back(n + "_On", face(true, false));
        images.emplace_back(n + "_OnHighlighted", face(true, true));
    }
    artwork::PageLayout layout = boxes({std::begin(kXandelPanels), std::end(kXandelPanels)});
    layout.captions = xandelCaptions();
    bool ok = artwork::writeLayout(layout, folder, "Xandel_background");
    for (const auto& [name, image] : images)
        ok = writeImage(image, folder, name) && ok;
    return ok;
}

// These objects are built during static initialisation, and each passes on a key with its draw
// function. Standing last, they are built after the palettes, panels and tables above, which the
// draw functions read.
const artwork::Registration cadrix("cadrix", drawCadrix);
const artwork::Registration ismer("ismer", drawIsmer);
const artwork::Registration xandel("xandel", drawXandel);
const artwork::Registration eltrum("eltrum", drawEltrum);

} // namespace
