// Images of the editor container, drawn white on clear so the buttons can tint them: the
// learn button's icon, a MIDI socket with "CC" below it, and the program browser's bank
// icons (a box for the factory banks, a figure for the user bank).
#include <cmath>

#include "ArtworkRegistry.h"

namespace {

std::shared_ptr<ui::Image> learnIcon()
{
    return ui::Image::imageWithSize({30, 30}, 2.0, false, [](cg::Context& c) {
        const cg::Color white = cg::Color::white(1.0);
        c.setStrokeColor(white);
        c.setFillColor(white);
        c.setLineWidth(2);
        c.strokeEllipseInRect(cg::Rect(6, 2, 18, 18));
        // Five pins on the upper arc of the socket, as on a MIDI connector.
        for (int i = 0; i < 5; ++i) {
            const double a = (180.0 + 45.0 * i) * M_PI / 180.0;
            c.fillEllipseInRect(cg::Rect(15 + 5.5 * std::cos(a) - 1.25, 11 + 5.5 * std::sin(a) - 1.25, 2.5, 2.5));
        }
        c.fillRect(cg::Rect(13.5, 14.5, 3, 2));
        cg::TextAttributes text;
        text.size = 8;
        text.weight = 700;
        text.color = white;
        text.alignment = cg::TextAlignment::Center;
        c.drawText("CC", cg::Rect(0, 21, 30, 9), text);
    });
}

std::shared_ptr<ui::Image> bankIcon(bool user) {
    return artwork::picture(30, 30, [=](cg::Context& c) {
        c.setFillColor({1, 1, 1, 1});
        if (user) {
            c.fillEllipseInRect({10, 4, 10, 10});
            c.addRoundedRect({6, 16, 18, 10}, 5);
            c.fillPath();
        } else {
            c.addRoundedRect({5, 6, 20, 18}, 2);
            c.fillPath();
        }
    });
}

bool drawEditorImages(const std::string& folder)
{
    bool ok = artwork::writeImage(learnIcon(), folder, "cc_learn_icon");
    ok = artwork::writeImage(bankIcon(false), folder, "auv3_program_bank_icon_factory") && ok;
    return artwork::writeImage(bankIcon(true), folder, "auv3_program_bank_icon_user") && ok;
}

const artwork::Registration registration("editor", drawEditorImages, artwork::kDrawnForEveryExtension);

} // namespace
