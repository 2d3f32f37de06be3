// Images of the editor container: the learn button's icon, a MIDI socket with "CC"
// below it, drawn white on clear so the button can tint it.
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

bool drawEditorImages(const std::string& folder)
{
    return artwork::writeImage(learnIcon(), folder, "cc_learn_icon");
}

const artwork::Registration registration("editor", drawEditorImages, artwork::kDrawnForEveryExtension);

} // namespace
