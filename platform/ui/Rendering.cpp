/*
 * Lays out a view, draws its layer tree into a new bitmap and wraps that as an image or writes it
 * to a PNG file.
 */
#include "ui/Rendering.h"

#include <cmath>

namespace ui {

std::shared_ptr<Image> renderToImage(View& view, double scale)
{
    // Written negated so that NaN also falls back to 1.
    if (!(scale > 0))
        scale = 1.0;
    view.layoutIfNeeded();
    const cg::Rect b = view.bounds().standardized();
    // Rounding up keeps a partly covered last pixel: 10.2 points at scale 2 give 21 pixels.
    auto bitmap = cg::Image::create(static_cast<int>(std::ceil(b.width() * scale)),
                                    static_cast<int>(std::ceil(b.height() * scale)));
    if (!bitmap)
        return nullptr;
    {
        cg::Context context(bitmap, scale);
        // The bounds' origin goes to the top left of the bitmap.
        context.translateCTM(-b.minX(), -b.minY());
        view.layer()->renderInContext(context);
    }
    return std::make_shared<Image>(std::move(bitmap), scale);
}

bool renderToPNG(View& view, const std::string& path, double scale)
{
    auto image = renderToImage(view, scale);
    return image && image->writePNG(path);
}

} // namespace ui
