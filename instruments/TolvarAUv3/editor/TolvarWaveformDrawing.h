// The two pictures behind a pad's region: the waveform reduced to one bar per point column
// (bright inside the region, dim outside) and the grid of 16 divisions per view width.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Image.h"

namespace tolvar_drawing {

// `count` values drawn across `size`, the view `width` wide showing `offset` onwards of a
// total of zoom x width; null for an empty size.
std::shared_ptr<ui::Image> waveformImage(uint32_t offset, uint32_t width, cg::Size size, uint32_t count,
                                         const float* values, bool active, double totalWidth, double zoom);
std::shared_ptr<ui::Image> createGridImage(cg::Size size, double offset, double zoom);
// Where the grid's vertical lines stand: the spacing and the first line's x.
struct GridLines {
    double spacing = 0;
    double first = 0;
};
GridLines gridLines(double width, double offset, double zoom);

} // namespace tolvar_drawing
