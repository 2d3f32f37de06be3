// Placeholder artwork of the Fornel editor as it stands before its own panel: the background
// with its screen frame and the program section's buttons and display.
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

const cg::Color kBody{0.08, 0.05, 0.16, 1};
const cg::Color kScreen{0.02, 0.02, 0.06, 1};
const cg::Color kInk{0.95, 0.85, 0.4, 1};
const cg::Rect kScreenFrame{30, 70, 708, 370};

std::shared_ptr<ui::Image> picture(double w, double h, const std::function<void(cg::Context&)>& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}

void text(cg::Context& c, const std::string& s, const cg::Rect& r, double size) {
    cg::TextAttributes a;
    a.size = size;
    a.weight = 700;
    a.color = kInk;
    a.alignment = cg::TextAlignment::Center;
    a.wraps = false;
    c.drawText(s, r, a);
}

std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(fill);
        c.addRoundedRect({0.5, 0.5, w - 1, h - 1}, 3);
        c.fillPath();
        if (!caption.empty())
            text(c, caption, {1, h / 2 - 8, w - 2, 16}, 10);
    });
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 470, [](cg::Context& c) {
        c.setFillColor(kBody);
        c.fillRect({0, 0, 768, 470});
        text(c, "FORNEL", {520, 26, 200, 26}, 22);
        c.setFillColor(kScreen);
        c.addRoundedRect(kScreenFrame, 6);
        c.fillPath();
        text(c, "SCREEN", {kScreenFrame.minX(), kScreenFrame.minY() + 4, kScreenFrame.width(), 12}, 8);
    });
}

bool drawFornel(const std::string& folder) {
    artwork::PageLayout layout;
    layout.panels.push_back({"SCREEN", kScreenFrame, {kScreenFrame.minX(), kScreenFrame.minY(), kScreenFrame.width(), 16}});
    layout.captions.push_back({"SCREEN", {kScreenFrame.minX(), kScreenFrame.minY() + 4, kScreenFrame.width(), 12}, 8});
    const cg::Color button = cg::Color::white(0.25);
    bool ok = artwork::writeLayout(layout, folder, "Fornel_background");
    ok = artwork::writeImage(background(), folder, "Fornel_background") && ok;
    ok = artwork::writeImage(face(27, 26, "<", button), folder, "Fornel_ProgramButton_Dec") && ok;
    ok = artwork::writeImage(face(27, 26, ">", button), folder, "Fornel_ProgramButton_Inc") && ok;
    ok = artwork::writeImage(face(100, 27, "", cg::Color{0.02, 0.02, 0.08, 1}), folder, "Fornel_ProgramDisplay") && ok;
    return ok;
}

const artwork::Registration registration("fornel", drawFornel);

} // namespace
