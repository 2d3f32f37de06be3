// The sample list's play button: "dbplay" (idle, an outlined play triangle) and
// "dbplay_on" (playing, the triangle filled inside a ring). The list draws both as
// template images in its tint colour, so only their shapes matter.
#include "ArtworkRegistry.h"

namespace {

using artwork::writeImage;

std::shared_ptr<ui::Image> playImage(bool playing)
{
    return ui::Image::imageWithSize({30, 30}, 2.0, false, [playing](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.0));
        c.setStrokeColor(cg::Color::white(0.0));
        c.setLineWidth(2);
        c.beginPath();
        c.moveToPoint({11, 8});
        c.addLineToPoint({23, 15});
        c.addLineToPoint({11, 22});
        c.closePath();
        if (playing) {
            c.fillPath();
            c.strokeEllipseInRect(cg::Rect(2, 2, 26, 26));
        } else {
            c.strokePath();
        }
    });
}

bool drawSampleImport(const std::string& folder)
{
    return writeImage(playImage(false), folder, "dbplay") && writeImage(playImage(true), folder, "dbplay_on");
}

const artwork::Registration registration("sampleimport", drawSampleImport, artwork::kDrawnForEveryExtension);

} // namespace
