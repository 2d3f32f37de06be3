// Placeholder artwork of the Zentor editor, drawn for the Zentor extension only: the console
// background with its pad field, page window and cartridge slot, the four page layers with
// their captions, the slider, switch and pad pictures, a cartridge label and a boxed
// cartridge for each factory program and the user bank, and the game pictures of the
// information page.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"
#include "SXZentorCartridgeLibrary.h"

namespace {

using artwork::picture;

// The drawing helpers below share these colours. kShellDark serves as an outline, a fill and a
// text colour, so changing it alters the pad field's edge, the page window's body and the small
// print on the cartridge labels together.
const cg::Color kShell{0.72, 0.71, 0.68, 1};
const cg::Color kShellDark{0.30, 0.30, 0.31, 1};
const cg::Color kInk{0.15, 0.15, 0.16, 1};
const cg::Color kScreen{0.55, 0.62, 0.44, 1};

// One hue per game title, for its cartridges and pictures.
cg::Color titleColor(unsigned long title, double alpha = 1.0) {
    // The order follows the library's title ids, because the id is used directly as the row index.
    static const double hues[][3] = {{0.80, 0.25, 0.22}, {0.45, 0.33, 0.20}, {0.55, 0.25, 0.70},
                                     {0.20, 0.55, 0.30}, {0.35, 0.40, 0.50}, {0.25, 0.50, 0.80},
                                     {0.45, 0.40, 0.15}, {0.50, 0.50, 0.52}};
    // An id past the table takes the last row, so title 3 gives {0.20, 0.55, 0.30} while 8 or 20
    // gives the grey of row 7. The id is unsigned, so this one comparison bounds it on both sides.
    // Adding a row means changing both numbers here.
    const auto& h = hues[title < 8 ? title : 7];
    return {h[0], h[1], h[2], alpha};
}

cg::TextAttributes text(double size, const cg::Color& color,
                        cg::TextAlignment alignment = cg::TextAlignment::Center, int weight = 700) {
    cg::TextAttributes attributes;
    attributes.size = size;
    attributes.weight = weight;
    attributes.color = color;
    attributes.alignment = alignment;
    // Captions stay on one line, since their frames are barely higher than the type, for example
    // 10 points for size 8.
    attributes.wraps = false;
    return attributes;
}

// Paints the body first and its edge over it. The outline is inset by half a point and made one
// point smaller each way, so the 1-point line stays inside r: for the slot at x 440 it is centred
// on 440.5 and covers 440 to 441. Without the inset half of the line would fall outside, and be
// cut off where the box touches the picture's border.
void roundedBox(cg::Context& c, const cg::Rect& r, double corner, const cg::Color& fill,
                const cg::Color& edge) {
    c.setFillColor(fill);
    c.addRoundedRect(r, corner);
    c.fillPath();
    c.setStrokeColor(edge);
    c.setLineWidth(1);
    c.addRoundedRect({r.minX() + 0.5, r.minY() + 0.5, r.width() - 1, r.height() - 1}, corner);
    c.strokePath();
}

// The pad field, the page window and the cartridge slot.
const cg::Rect kPadField{36, 22, 356, 274}, kPageWindow{170, 288, 334, 180}, kSlot{440, 96, 266, 78};

// Text and frame of one caption. The background picture and its layout both read the same table,
// so moving a caption there moves it in both.
struct Caption {
    const char* text;
    cg::Rect frame;
};
// The cartridge slot's caption, the page selector's positions, the info button's and the
// master slider's (beside its track).
const Caption backgroundCaptions[] = {{"CARTRIDGE", {440, 178, 266, 12}}, {"1", {94, 314, 18, 10}},
                                      {"2", {112, 314, 18, 10}},          {"FX", {130, 314, 18, 10}},
                                      {"INFO", {95, 418, 55, 10}},        {"MASTER", {2, 380, 42, 10}}};

// The panels (none with a title bar) and captions the background paints, for the layout check.
artwork::PageLayout backgroundLayout() {
    artwork::PageLayout layout;
    layout.panels = {{"PADS", kPadField, {}}, {"PAGE", kPageWindow, {}}, {"CARTRIDGE", kSlot, {}}};
    // The size given here has to equal the one background() draws these captions with, as the
    // layout check knows the text by this number alone.
    for (const auto& k : backgroundCaptions)
        layout.captions.push_back({k.text, k.frame, 8});
    return layout;
}

// Painted from back to front. The pad field reaches down to y 296 and the page window starts at y
// 288, so the two overlap by 8 points between x 170 and 392, and the window has to come later to
// lie on top.
std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kShell);
        c.fillRect({0, 0, 768, 468});
        roundedBox(c, kPadField, 10, {0.62, 0.61, 0.58, 1}, kShellDark);
        roundedBox(c, kPageWindow, 8, kShellDark, kInk);
        roundedBox(c, kSlot, 6, {0.20, 0.20, 0.21, 1}, kInk);
        c.drawText("ZENTOR", {440, 40, 266, 30}, text(24, kInk));
        // The left edge chooses the ink: the caption starting at 440, the cartridge slot's, gets
        // the softer grey and the others the dark ink. Moving that caption sideways therefore
        // changes its colour too, unless this test moves with it.
        for (const auto& k : backgroundCaptions)
            c.drawText(k.text, k.frame, text(8, k.frame.minX() == 440 ? kShellDark : kInk));
        // The master slider's track, from x 62 to 77. Its caption ends at x 44, which leaves the
        // knob room to overhang the track on that side.
        roundedBox(c, {62, 334, 15, 114}, 4, kShellDark, kInk);
    });
}

// The screen (a panel) and captions of a page window layer, for the layout check.
artwork::PageLayout pageLayerLayout(const std::vector<std::pair<std::string, cg::Rect>>& captions,
                                    cg::Rect screen = {}) {
    artwork::PageLayout layout;
    // A rectangle without width means the page has no screen. pageLayer() makes the same test, so
    // both must be given the same screen and captions for the layout to describe the picture.
    if (screen.width() > 0)
        layout.panels.push_back({"SCREEN", screen, {}});
    for (const auto& [caption, frame] : captions)
        layout.captions.push_back({caption, frame, 8});
    return layout;
}

// A page window layer with the captions of its controls (frames in the page's own points).
std::shared_ptr<ui::Image> pageLayer(const std::vector<std::pair<std::string, cg::Rect>>& captions,
                                     bool sliders, int sliderCount, cg::Rect screen = {}) {
    // The closure copies the captions and the screen, so drawing does not depend on the caller's
    // arguments staying alive.
    return picture(320, 168, [=](cg::Context& c) {
        c.setFillColor({0.23, 0.23, 0.24, 1});
        c.fillRect({0, 0, 320, 168});
        // The light screen the sample and effect names are written on.
        if (screen.width() > 0)
            roundedBox(c, screen, 3, kScreen, kInk);
        // With sliders false the loop ends before its first pass, whatever the count says.
        for (int i = 0; sliders && i < sliderCount; ++i) {
            // The tracks stand 48 points apart, the pitch of the caption columns. Track 0 is
            // centred on 37.25 and its caption, 48 wide from x 13, on 37; track 4 lies at 229.25
            // over a caption centred on 229. Changing the pitch means moving the captions in
            // drawZentor() as well.
            const double x = 37.25 + 48 * i;
            c.setFillColor({0.10, 0.10, 0.11, 1});
            c.fillRect({x - 2, 39, 4, 78});
        }
        for (const auto& [caption, frame] : captions)
            c.drawText(caption, frame, text(8, {0.85, 0.84, 0.80, 1}));
    });
}

// The body keeps one point clear of the picture's border. The grip line is centred by taking off
// half of its 1.5-point thickness: at height 12 it runs from 5.25 to 6.75, around the middle at 6.
std::shared_ptr<ui::Image> knob(double w, double h, const cg::Color& fill) {
    return picture(w, h, [=](cg::Context& c) {
        roundedBox(c, {1, 1, w - 2, h - 2}, 3, fill, kInk);
        c.setFillColor(kInk);
        c.fillRect({3, h / 2 - 0.75, w - 6, 1.5});
    });
}

// Both states share one geometry and differ in the fill alone, so a control that swaps the
// pictures does not appear to shift.
std::shared_ptr<ui::Image> pushSwitch(double w, double h, bool on) {
    return picture(w, h, [=](cg::Context& c) {
        roundedBox(c, {1, 1, w - 2, h - 2}, 4,
                   on ? cg::Color{0.90, 0.30, 0.22, 1} : cg::Color{0.45, 0.44, 0.42, 1}, kInk);
    });
}

std::shared_ptr<ui::Image> triggerPad(bool on) {
    // The 75 by 73 body leaves 3 points free at the sides and 5 above and below.
    return picture(81, 83, [=](cg::Context& c) {
        roundedBox(c, {3, 5, 75, 73}, 8, on ? cg::Color{0.95, 0.55, 0.25, 1} : cg::Color{0.36, 0.35, 0.36, 1},
                   kInk);
        // A translucent white band over the upper part of the body makes the highlight. It lets
        // the body colour through, so one shape serves both states, stronger when the pad is lit.
        c.setFillColor({1, 1, 1, on ? 0.35 : 0.12});
        c.addRoundedRect({8, 9, 65, 20}, 6);
        c.fillPath();
    });
}

// A program step button beside the cartridge slot.
std::shared_ptr<ui::Image> arrowButton(const std::string& arrow) {
    return picture(30, 22, [=](cg::Context& c) {
        roundedBox(c, {1, 1, 28, 20}, 4, {0.36, 0.35, 0.36, 1}, kInk);
        c.drawText(arrow, {1, 3, 28, 16}, text(12, cg::Color::white(0.92)));
    });
}

// The label of a cartridge in the panel's slot.
std::shared_ptr<ui::Image> cartridgeLabel(const std::string& title, const std::string& line,
                                          const cg::Color& color) {
    return picture(240, 54, [=](cg::Context& c) {
        roundedBox(c, {0, 0, 240, 54}, 4, color, kInk);
        // The paper field leaves 8 points of the title's colour showing all round, and at 85
        // percent white it takes on a slight tint of it.
        c.setFillColor({1, 1, 1, 0.85});
        c.fillRect({8, 8, 224, 38});
        c.drawText(title, {8, 12, 224, 16}, text(13, kInk));
        c.drawText(line, {8, 30, 224, 12}, text(8, kShellDark, cg::TextAlignment::Center, 400));
    });
}

// A boxed cartridge for the browser's grid.
std::shared_ptr<ui::Image> cartridge3d(const std::string& title, const std::string& line,
                                       const cg::Color& color) {
    return picture(150, 96, [=](cg::Context& c) {
        // This dark shape is the cartridge's side and must be painted before the body. The body
        // reaches from x 10 to 134 and hides nearly everything except the strip from 134 to 140,
        // which gives the box its depth.
        c.setFillColor({0.12, 0.12, 0.13, 1});
        c.beginPath();
        c.moveToPoint({18, 10});
        c.addLineToPoint({140, 10});
        c.addLineToPoint({140, 88});
        c.addLineToPoint({18, 88});
        c.closePath();
        c.fillPath();
        roundedBox(c, {10, 4, 124, 86}, 4, {0.32, 0.32, 0.34, 1}, kInk);
        roundedBox(c, {18, 12, 108, 56}, 3, color, kInk);
        c.drawText(title, {18, 24, 108, 14}, text(10, {1, 1, 1, 1}));
        c.drawText(line, {18, 44, 108, 12}, text(8, {1, 1, 1, 0.85}, cg::TextAlignment::Center, 400));
        // Six contacts at x 36, 48 and so on to 96, each 6 wide with a gap of 6. The 36.0 keeps
        // the sum a double, since an int variable would be a narrowing conversion inside the
        // braces.
        for (int i = 0; i < 6; ++i) {
            c.setFillColor({0.80, 0.70, 0.30, 1});
            c.fillRect({36.0 + 12 * i, 76, 6, 10});
        }
    });
}

std::shared_ptr<ui::Image> gameInfo(const std::string& title, const cg::Color& color) {
    return picture(121, 87, [=](cg::Context& c) {
        c.setFillColor(color);
        c.fillRect({0, 0, 121, 87});
        c.setFillColor({0, 0, 0, 0.25});
        // Dark lines at y 0, 4 and so on to 84, 22 in total. They come before the title so that
        // they do not cross its letters.
        for (int y = 0; y < 87; y += 4)
            c.fillRect({0, double(y), 121, 1});
        c.drawText(title, {4, 34, 113, 16}, text(10, {1, 1, 1, 1}));
    });
}

// Collects the pictures in memory first, then writes the page layouts and after them the images.
// The result is false if anything could not be written. The folder has to exist already; main()
// creates it before it runs the generators.
bool drawZentor(const std::string& folder) {
    using Library = SXZentorCartridgeLibrary;
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color light{0.85, 0.84, 0.80, 1};
    using Captions = std::vector<std::pair<std::string, cg::Rect>>;
    // The frames are 48 wide and follow each other without a gap, one under each slider track that
    // pageLayer() draws.
    const Captions page1 = {{"LEVEL", {13, 126, 48, 10}},
                            {"PAN", {61, 126, 48, 10}},
                            {"DECAY", {109, 126, 48, 10}},
                            {"PITCH", {157, 126, 48, 10}},
                            {"RATE", {205, 126, 48, 10}}};
    const Captions page2 = {{"START", {13, 126, 48, 10}},    {"HOLD", {61, 126, 48, 10}},
                            {"ONE SHOT", {104, 12, 64, 10}}, {"FX SEND", {104, 84, 64, 10}},
                            {"GROUP", {170, 34, 69, 10}},    {"OFF  A  B", {170, 46, 69, 10}},
                            {"REVERSE", {268, 102, 56, 10}}};
    const Captions pageFx = {
        {"EDIT 1", {13, 126, 48, 10}}, {"EDIT 2", {61, 126, 48, 10}}, {"EFFECT", {122, 82, 152, 10}}};
    const Captions pageInfo = {{"GAME", {153, 50, 123, 10}}};
    // These are shared by the picture and the layout of each page. Both screens start at the same
    // point, and the sample page's is 16 points higher to hold more text.
    const cg::Rect kPage2Screen{122, 96, 152, 38}, kPageFxScreen{122, 96, 152, 22};
    // A page's image and its layout must carry the same name, because the name is what pairs the
    // two files in the folder.
    std::vector<Named> images = {
        {"Zentor_Background", background()},
        {"Zentor_PageLayer_1", pageLayer(page1, true, 5)},
        {"Zentor_PageLayer_2", pageLayer(page2, true, 2, kPage2Screen)},
        {"Zentor_PageLayer_Fx", pageLayer(pageFx, true, 2, kPageFxScreen)},
        {"Zentor_PageLayer_Info", pageLayer(pageInfo, false, 0)},
        {"Zentor_SliderKnob", knob(26, 12, light)},
        {"Zentor_MasterSlider", knob(40, 16, {0.90, 0.30, 0.22, 1})},
        {"Zentor_SlideSwitch", knob(22, 16, light)},
        {"Zentor_PageSelectorSwitch", knob(18, 16, light)},
        {"Zentor_PushSwitch_Off", pushSwitch(36, 25, false)},
        {"Zentor_PushSwitch_On", pushSwitch(36, 25, true)},
        {"Zentor_ReverseButton_Off", pushSwitch(26, 16, false)},
        {"Zentor_ReverseButton_On", pushSwitch(26, 16, true)},
        {"Zentor_InfoButton_Off", pushSwitch(55, 22, false)},
        {"Zentor_InfoButton_On", pushSwitch(55, 22, true)},
        {"Zentor_Program_Dec", arrowButton("<")},
        {"Zentor_Program_Inc", arrowButton(">")},
        {"Zentor_TriggerPad_Off", triggerPad(false)},
        {"Zentor_TriggerPad_On", triggerPad(true)},
        {"Zentor_GameInfo_User", gameInfo("USER", titleColor(Library::kUserTitle))},
    };
    // The bound is inclusive, which gives one pass more than there are factory cartridges. The
    // index equal to kUserCartridge is handled apart and never reaches the preset lookup.
    for (unsigned long n = 0; n <= Library::kFactoryCartridges; ++n) {
        const bool user = n == Library::kUserCartridge;
        const unsigned long title =
            user ? Library::kUserTitle : Library::getCameTitleIdFromPresetProgram(Library::kPreset, n);
        const std::string name = user ? "USER" : Library::getGameTitleName(title);
        // Indices count from 0 and the printed numbers from 1, so n 0 reads "CARTRIDGE 1".
        const std::string line = user ? "YOUR PROGRAMS" : "CARTRIDGE " + std::to_string(n + 1);
        // The user cartridge in the panel's slot leaves its second line to the program's name.
        images.push_back(
            {Library::getTopImageName(n), cartridgeLabel(name, user ? "" : line, titleColor(title))});
        images.push_back({Library::get3dImageName(n), cartridge3d(name, line, titleColor(title))});
    }
    // One information picture for each factory title; the user bank's is already in the list
    // above.
    for (unsigned long t = 0; t < Library::kFactoryTitles; ++t)
        images.push_back(
            {Library::getInfoImageName(t), gameInfo(Library::getGameTitleName(t), titleColor(t))});
    // The chain stops at the first layout that fails, but the images below are still attempted.
    bool ok = artwork::writeLayout(backgroundLayout(), folder, "Zentor_Background") &&
              artwork::writeLayout(pageLayerLayout(page1), folder, "Zentor_PageLayer_1") &&
              artwork::writeLayout(pageLayerLayout(page2, kPage2Screen), folder, "Zentor_PageLayer_2") &&
              artwork::writeLayout(pageLayerLayout(pageFx, kPageFxScreen), folder, "Zentor_PageLayer_Fx") &&
              artwork::writeLayout(pageLayerLayout(pageInfo), folder, "Zentor_PageLayer_Info");
    // writeImage() stands before the && so that it runs even when ok is already false. One failure
    // then does not hold back the remaining pictures, and the result stays false.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// The rest of this file has internal linkage, so the generator is reached through this object
// alone, constructed at start-up. If the file were put in a static library, the linker could leave
// it out because nothing refers to it.
const artwork::Registration registration("zentor", drawZentor);

} // namespace
