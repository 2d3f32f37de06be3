// Draws a view tree into a bitmap or a PNG file, laying it out first. The view is drawn
// in its own coordinates (its bounds), whatever its position on screen; the result
// depends only on the tree, so drawing it twice gives the same pixels.
#pragma once

#include <memory>
#include <string>

#include "ui/Image.h"
#include "ui/View.h"

namespace ui {

// Null when the view has an empty size.
std::shared_ptr<Image> renderToImage(View& view, double scale = 1.0);
bool renderToPNG(View& view, const std::string& path, double scale = 1.0);

} // namespace ui
