// Placeholder artwork of the Tolvar editor, drawn for the Tolvar extension only: the Main
// and Mixer backgrounds with their panels, the 128 frames of the rotary knob, the page and
// program buttons, the pads in their six states and the Mixer's effect switches.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using artwork::picture;
using artwork::roundedBox;

const cg::Color kBase{0.06, 0.09, 0.10, 1};
const cg::Color kPanel{0.09, 0.14, 0.15, 1};
const cg::Color kEdge{20 / 255.0, 160 / 255.0, 160 / 255.0, 1};
const cg::Color kCyan{121 / 255.0, 254 / 255.0, 254 / 255.0, 1};
const cg::Color kYellow{252 / 255.0, 234 / 255.0, 3 / 255.0, 1};

cg::TextAttributes text(double size, const cg::Color& color) { return artwork::boldText(size, color); }

void box(cg::Context& c, const cg::Rect& r, double corner, const cg::Color& fill, const cg::Color& edge) {
    roundedBox(c, r, corner, fill, edge);
}

// Panels shared by both pages: the top bar and the pad bed.
const cg::Rect kTopBar{8, 8, 752, 72}, kPadBed{8, 335, 752, 124};
// Main: the part panel and the effect panel.
const cg::Rect kPartPanel{8, 86, 622, 243}, kEffectPanel{634, 86, 126, 243};
// Mixer: one strip per pad.
cg::Rect mixerStrip(int p) { return {122.5 * p + 16, 86, 122, 243}; }

const char* const kRegionCaption = "SAMPLE REGION";
const cg::Rect kRegionCaptionFrame{14, 150, 14, 110};

artwork::PageLayout layoutOf(bool mixer) {
    artwork::PageLayout layout;
    layout.panels = {{"TOP", kTopBar, {}}, {"PADS", kPadBed, {}}};
    // Captions of the controls the editor labels with none of its own.
    auto caption = [&](const std::string& text, const cg::Rect& frame) {
        layout.captions.push_back({text, frame, 7, 700, cg::TextAlignment::Center});
    };
    // Shared by both pages: the output knob's caption under it in the top bar and each
    // pad's name under it in the pad bed.
    caption("OUTPUT", {665.5, 62, 50, 10});
    for (int p = 0; p < 6; ++p)
        caption("PAD " + std::to_string(p + 1), {27.5 + 122.5 * p, 448, 100, 9});
    if (mixer) {
        for (int p = 0; p < 6; ++p) {
            const double x = 122.5 * p;
            layout.panels.push_back({"PART " + std::to_string(p + 1), mixerStrip(p), {}});
            caption("LEVEL", {x + 54, 204, 50, 10});
            caption("TUNE", {x + 23.5, 263, 50, 10});
            caption("PAN", {x + 85, 263, 50, 10});
        }
    } else {
        layout.panels.push_back({"PART", kPartPanel, {}});
        layout.panels.push_back({"EFFECT", kEffectPanel, {}});
        caption("LEVEL", {563, 142, 50, 10});
        caption("PAN", {563, 225.5, 50, 10});
        caption("TUNE", {563, 306, 50, 10});
        caption("ROUTING", {642, 103, 92, 10});
        caption("EFFECT", {642, 158, 92, 10});
        caption("EDIT 1", {634, 241, 50, 10});
        caption("EDIT 2", {693, 241, 50, 10});
        caption("LO-FI", {642, 283, 92, 10});
        // Up the left edge of the waveform window, read with the head turned left.
        caption(kRegionCaption, kRegionCaptionFrame);
    }
    return layout;
}

std::shared_ptr<ui::Image> background(bool mixer) {
    return picture(768, 468, [mixer](cg::Context& c) {
        c.setFillColor(kBase);
        c.fillRect({0, 0, 768, 468});
        const auto layout = layoutOf(mixer);
        for (const auto& panel : layout.panels)
            box(c, panel.frame, 6, kPanel, kEdge);
        for (const auto& caption : layout.captions) {
            if (caption.text == kRegionCaption) {
                // Turned a quarter turn: the line runs up the frame's height.
                const cg::Rect& f = caption.frame;
                c.saveGState();
                c.translateCTM(f.midX(), f.midY());
                c.rotateCTM(-M_PI / 2);
                c.drawText(caption.text,
                           {-f.height() / 2, -caption.size * 0.7, f.height(), caption.size * 1.5},
                           text(caption.size, kCyan));
                c.restoreGState();
                continue;
            }
            c.drawText(caption.text, caption.frame, text(caption.size, kCyan));
        }
        if (mixer) {
            // A pad number at the foot of each strip.
            for (int p = 0; p < 6; ++p) {
                const cg::Rect strip = mixerStrip(p);
                c.drawText(std::to_string(p + 1), {strip.minX(), strip.maxY() - 12, strip.width(), 10}, text(8, kCyan));
            }
        } else {
            // The waveform window of the part panel.
            box(c, {30, 133, 495, 144}, 3, {0.03, 0.05, 0.05, 1}, {0.10, 0.35, 0.35, 1});
        }
    });
}

std::shared_ptr<ui::Image> knobFrame(int frame) {
    return picture(42, 42, [frame](cg::Context& c) {
        const double cx = 21, cy = 21, r = 17;
        c.setFillColor({0.12, 0.18, 0.19, 1});
        c.addEllipseInRect({cx - r, cy - r, 2 * r, 2 * r});
        c.fillPath();
        c.setStrokeColor(kEdge);
        c.setLineWidth(1.5);
        c.addEllipseInRect({cx - r, cy - r, 2 * r, 2 * r});
        c.strokePath();
        // The pointer turns 300 degrees from bottom left to bottom right.
        const double angle = (-150.0 + 300.0 * frame / 127.0) * M_PI / 180.0;
        c.setStrokeColor(kCyan);
        c.setLineWidth(2.5);
        c.moveToPoint({cx + 5 * std::sin(angle), cy - 5 * std::cos(angle)});
        c.addLineToPoint({cx + (r - 3) * std::sin(angle), cy - (r - 3) * std::cos(angle)});
        c.strokePath();
    });
}

// A button reading its title across its middle (described beside its picture).
std::shared_ptr<ui::Image> button(double w, double h, const std::string& title, bool on) {
    const double size = h > 30 ? 10 : 8;
    const double th = cg::Context::measureText(title, text(size, kCyan)).height;
    const cg::Rect line{0, (h - th) / 2, w, th};
    auto image = picture(w, h, [=](cg::Context& c) {
        box(c, {0, 0, w, h}, 4, on ? cg::Color{0.10, 0.45, 0.45, 1} : kPanel, on ? kCyan : kEdge);
        c.drawText(title, line, text(size, on ? kYellow : kCyan));
    });
    artwork::describeCaptions(image, {{title, line, size}});
    return image;
}

// A pad: dark when empty, teal when it holds a sample, yellow-rimmed when it is current;
// each brighter when held.
std::shared_ptr<ui::Image> padImage(int kind, bool on) {
    return picture(100, 100, [=](cg::Context& c) {
        const cg::Color fills[3] = {{0.14, 0.17, 0.18, 1}, {0.08, 0.30, 0.30, 1}, {0.10, 0.36, 0.36, 1}};
        cg::Color fill = fills[kind];
        if (on)
            fill = {std::min(1.0, fill.red + 0.25), std::min(1.0, fill.green + 0.25), std::min(1.0, fill.blue + 0.25), 1};
        box(c, {4, 4, 92, 92}, 8, fill, kind == 2 ? kYellow : kEdge);
    });
}

bool drawTolvar(const std::string& folder) {
    struct Named {
        std::string name;
        std::shared_ptr<ui::Image> image;
    };
    std::vector<Named> images = {
        {"Tolvar_BG_Main_iPad", background(false)},
        {"Tolvar_BG_Mixer_iPad", background(true)},
        {"Tolvar_TopButtons_Main_on", button(55, 22, "MAIN", true)},
        {"Tolvar_TopButtons_Main_off", button(55, 22, "MAIN", false)},
        {"Tolvar_TopButtons_Mixer_on", button(55, 22, "MIXER", true)},
        {"Tolvar_TopButtons_Mixer_off", button(55, 22, "MIXER", false)},
        {"Tolvar_TopButtons_Prev_off", button(55, 22, "PREV", false)},
        {"Tolvar_TopButtons_Prev_on_pressed", button(55, 22, "PREV", true)},
        {"Tolvar_TopButtons_Next_off", button(55, 22, "NEXT", false)},
        {"Tolvar_TopButtons_Next_on_pressed", button(55, 22, "NEXT", true)},
        {"Tolvar_BottomPads_off", padImage(0, false)},
        {"Tolvar_BottomPads_on", padImage(0, true)},
        {"Tolvar_BottomPads_off_loaded", padImage(1, false)},
        {"Tolvar_BottomPads_on_loaded", padImage(1, true)},
        {"Tolvar_BottomPads_off_selected", padImage(2, false)},
        {"Tolvar_BottomPads_on_selected", padImage(2, true)},
    };
    for (int i = 0; i < 128; ++i)
        images.push_back({"Tolvar_iPad_Knob" + std::to_string(i), knobFrame(i)});
    for (int p = 1; p <= 6; ++p) {
        const std::string title = "EFFECT " + std::to_string(p);
        images.push_back({"Tolvar_MixerButtons_Effect_" + std::to_string(p) + "_off", button(105, 32.5, title, false)});
        images.push_back({"Tolvar_MixerButtons_Effect_" + std::to_string(p) + "_on", button(105, 32.5, title, true)});
    }
    bool ok = artwork::writeLayout(layoutOf(false), folder, "Tolvar_BG_Main_iPad") &&
              artwork::writeLayout(layoutOf(true), folder, "Tolvar_BG_Mixer_iPad");
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

const artwork::Registration registration("tolvar", drawTolvar);

} // namespace
