// Placeholder artwork of the Fiskel editor: the background with its display frame, the
// reflection over the display, the pads (off, eight colour pairs on and glowing), the
// program arrows, the region marker handle, the XY pad and the effect page background.
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;

// Width and height are in the same units the draw callbacks use for coordinates: background() asks
// for 768 by 468 and fills exactly that rectangle.
std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}

// Channels run from 0 to 255. The row index is the pair number, and drawFiskel turns row 0 into
// the A pad and row 7 into the H pad, so reordering rows recolours the named images.
const int kPairs[8][3] = {{106, 236, 235}, {247, 200, 104}, {84, 193, 228},  {185, 111, 204},
                          {224, 224, 224}, {246, 235, 112}, {216, 236, 129}, {236, 85, 86}};

// Dividing by 255.0 keeps the fraction: 106 becomes about 0.416, where integer division would give
// 0. There is no range check, so pair must be 0 to 7.
cg::Color pairColor(int pair, double alpha = 1.0) {
    return {kPairs[pair][0] / 255.0, kPairs[pair][1] / 255.0, kPairs[pair][2] / 255.0, alpha};
}

// Shared by the outline in background() and the DISPLAY panel written by drawFiskel, so the drawn
// frame and the checked one move together.
const cg::Rect kDisplayFrame{37, 51, 694, 272};
// Sizes the effect page's image, its fill and its layout panel alike.
const cg::Size kEffectPage{692, 220};

// A layout of one panel without a title bar, for the layout check.
artwork::PageLayout onePanel(const char* name, const cg::Rect& frame) {
    artwork::PageLayout layout;
    layout.panels.push_back({name, frame, {}});
    return layout;
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor({0.09, 0.10, 0.11, 1});
        c.fillRect({0, 0, 768, 468});
        c.setFillColor({0.02, 0.07, 0.08, 1});
        // This literal is kDisplayFrame drawn in by one on each side (37 + 1 = 38, 694 - 2 = 692)
        // and has to be changed by hand along with it.
        c.addRoundedRect({38, 52, 692, 270}, 10);
        c.fillPath();
        c.setStrokeColor({0.18, 0.45, 0.40, 1});
        c.setLineWidth(2);
        c.addRoundedRect(kDisplayFrame, 10);
        c.strokePath();
    });
}

std::shared_ptr<ui::Image> reflection() {
    return picture(693, 270, [](cg::Context& c) {
        // The white fades from 0.10 at the top to nothing at y = 120, passing 0.05 at y = 60. As
        // the end colour is fully transparent, the lower 150 of the 270 units get no tint.
        c.drawLinearGradient({{1, 1, 1, 0.10}, {1, 1, 1, 0.0}}, {0, 1}, {0, 0}, {0, 120});
    });
}

// A pad face reading PAD over the number label the editor lays on it.
std::shared_ptr<ui::Image> pad(const cg::Color& fill, const cg::Color& edge, const cg::Color& ink) {
    // One record feeds both the drawing and the caption description, so the two cannot disagree
    // about wording, place or size.
    const artwork::PageCaption word{"PAD", {4, 16, 82, 11}, 8};
    auto image = picture(90, 60, [=](cg::Context& c) {
        c.setFillColor(fill);
        c.addRoundedRect({4, 4, 82, 52}, 6);
        c.fillPath();
        c.setStrokeColor(edge);
        c.setLineWidth(1.5);
        c.addRoundedRect({4.5, 4.5, 81, 51}, 6);
        c.strokePath();
        artwork::text(c, word.text, word.frame, word.size, ink);
    });
    // The captions are attached before the image is returned, so they are in place by the time
    // drawFiskel passes it to writeImage.
    artwork::describeCaptions(image, {word});
    return image;
}

// Builds a soft halo from six outlines that fade as they grow: i = 0 has alpha 0.12, i = 5 has
// 0.02. The lines are 3 wide but only 1.5 apart, so neighbours overlap and blend.
std::shared_ptr<ui::Image> glow(int pair) {
    return picture(111, 82, [=](cg::Context& c) {
        for (int i = 0; i < 6; ++i) {
            // The product is evaluated from the left in double, so the division by 6 does not
            // truncate.
            c.setStrokeColor(pairColor(pair, 0.12 * (6 - i) / 6));
            c.setLineWidth(3);
            // Moving the origin by 1.5 and growing the size by 3 keeps every ring centred. The
            // last one is {4.5, 4.5, 102, 73}, which still leaves room for its line inside 111 by
            // 82.
            c.addRoundedRect({12.0 - i * 1.5, 12.0 - i * 1.5, 87 + i * 3.0, 58 + i * 3.0}, 8);
            c.strokePath();
        }
    });
}

// The left arrow mirrors the right one about x = 17, the middle of the image: 13 becomes 21 and 23
// becomes 11. Change both branches together.
std::shared_ptr<ui::Image> arrow(bool right) {
    return picture(34, 34, [=](cg::Context& c) {
        c.setFillColor({94 / 255.0, 247 / 255.0, 241 / 255.0, 1});
        c.beginPath();
        if (right) {
            c.moveToPoint({13, 10});
            c.addLineToPoint({23, 17});
            c.addLineToPoint({13, 24});
        } else {
            c.moveToPoint({21, 10});
            c.addLineToPoint({11, 17});
            c.addLineToPoint({21, 24});
        }
        c.closePath();
        c.fillPath();
    });
}

bool drawFiskel(const std::string& folder) {
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    std::vector<Named> images = {
        {"Fiskel_background", background()},
        {"Fiskel_reflection", reflection()},
        {"Fiskel_fx_background", picture(kEffectPage.width, kEffectPage.height,
                                         [](cg::Context& c) {
                                             c.setFillColor({0.03, 0.09, 0.10, 1});
                                             c.fillRect({{0, 0}, kEffectPage});
                                         })},
        {"Fiskel_pad_off", pad({0.42, 0.47, 0.48, 1}, {0.56, 0.61, 0.63, 1}, {0, 0, 0, 0.75})},
        {"Fiskel_progButton_inc", arrow(true)},
        {"Fiskel_progButton_dec", arrow(false)},
        {"Fiskel_ProgramButton", picture(188, 34,
                                         [](cg::Context& c) {
                                             c.setFillColor({22 / 255.0, 96 / 255.0, 85 / 255.0, 1});
                                             c.fillRect({0, 0, 188, 34});
                                         })},
        {"Fiskel_marker", picture(14, 19,
                                  [](cg::Context& c) {
                                      c.setFillColor({99 / 255.0, 213 / 255.0, 188 / 255.0, 1});
                                      c.beginPath();
                                      // The tip is at the top centre; from the shoulders at y = 8
                                      // down, the handle takes the full width of the image.
                                      c.moveToPoint({7, 0});
                                      c.addLineToPoint({14, 8});
                                      c.addLineToPoint({14, 19});
                                      c.addLineToPoint({0, 19});
                                      c.addLineToPoint({0, 8});
                                      c.closePath();
                                      c.fillPath();
                                  })},
        {"Fiskel_xypad", picture(200, 200,
                                 [](cg::Context& c) {
                                     c.setStrokeColor({47 / 255.0, 215 / 255.0, 189 / 255.0, 1});
                                     c.setLineWidth(1);
                                     // The half-unit inset keeps the one-unit line inside the
                                     // image instead of losing half of it at the border.
                                     c.addRoundedRect({0.5, 0.5, 199, 199}, 4);
                                     c.strokePath();
                                 })},
        {"Fiskel_xypad_point", picture(24, 24,
                                       [](cg::Context& c) {
                                           c.setFillColor({0, 252 / 255.0, 242 / 255.0, 1});
                                           c.fillEllipseInRect({4, 4, 16, 16});
                                       })},
    };
    // Indexed by pair, so it needs one letter for each row of kPairs.
    const char letters[] = "ABCDEFGH";
    for (int pair = 0; pair < 8; ++pair) {
        images.push_back({std::string("Fiskel_pad") + letters[pair] + "_on",
                          pad(pairColor(pair), {1, 1, 1, 0.8}, {0, 0, 0, 0.75})});
        images.push_back({std::string("Fiskel_pad") + letters[pair] + "_glow", glow(pair)});
    }
    // The display's frame on the background, and the effect page's field.
    bool ok = artwork::writeLayout(onePanel("DISPLAY", kDisplayFrame), folder, "Fiskel_background") &&
              artwork::writeLayout(onePanel("EFFECT", {{0, 0}, kEffectPage}), folder, "Fiskel_fx_background");
    // writeImage stands left of the &&, so a failed write is remembered in ok but the remaining
    // images are still attempted.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Nothing in this file calls drawFiskel directly; it is handed over when this object is
// constructed during static initialisation.
const artwork::Registration registration("fiskel", drawFiskel);

} // namespace
