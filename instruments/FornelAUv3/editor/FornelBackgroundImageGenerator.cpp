/*
 * Scrolls three strips of randomly chosen tiles by one step per call and composes them into a
 * single offscreen image. Each strip is rebuilt from its own previous image, shifted left, plus
 * the tiles needed at the right edge. A cursor per strip remembers the last tile between calls, so
 * strip image and cursor must change together.
 */
#include "FornelBackgroundImageGenerator.h"

#include "ui/Screen.h"

FornelBackgroundImageGenerator::FornelBackgroundImageGenerator(float width, float height)
    : width_(width), height_(height) {}

FornelBackgroundImageGenerator::~FornelBackgroundImageGenerator() = default;

std::shared_ptr<ui::Image>
FornelBackgroundImageGenerator::advanceStrip_(const Tiles& tiles, float step, float height, MapInfo& cursor,
                                              const std::shared_ptr<ui::Image>& previous) {
    const double scale = ui::Screen::mainScreen().scale();
    return ui::Image::imageWithSize({width_, height}, scale, false, [&](cg::Context& context) {
        if (previous) {
            // The old strip moves left; only the newly exposed tiles are drawn after it.
            cursor.x -= step;
            previous->drawInRect(context, {-step, 0, previous->size().width, previous->size().height});
        }
        if (tiles.empty())
            return;
        // A tile without width could never fill the strip: it ends the strip's drawing.
        while (cursor.x < width_) {
            if (cursor.index < 0 || size_t(cursor.index) >= tiles.size())
                cursor.index = 0;
            const auto& tile = tiles[size_t(cursor.index)];
            cursor.width = tile ? float(tile->size().width) : 0.0f;
            if (!(cursor.width > 0.0f))
                return;
            tile->drawInRect(context, {cursor.x, 0, cursor.width, tile->size().height});
            // The cursor stays on this tile because its right part may be cut off. With width 100,
            // step 2 and a 30 wide tile at 80, the next call redraws it at 78 and stops again,
            // since 108 still covers the edge.
            if (cursor.x + cursor.width >= width_)
                return;
            // Both bounds are inclusive; the empty check above keeps size minus one from wrapping.
            cursor.index = int32_t(std::uniform_int_distribution<size_t>(0, tiles.size() - 1)(random_));
            cursor.x += cursor.width;
        }
    });
}

void FornelBackgroundImageGenerator::drawScreenImages() {
    backStripImage_ = advanceStrip_(backTiles_, kBackStep, height_, backInfo_, backStripImage_);
    lowerStripImage_ = advanceStrip_(lowerTiles_, kFrontStep, kFrontHeight, lowerInfo_, lowerStripImage_);
    upperStripImage_ = advanceStrip_(upperTiles_, kFrontStep, kFrontHeight, upperInfo_, upperStripImage_);
    const double scale = ui::Screen::mainScreen().scale();
    // The back strip must be drawn first, or it would paint over the two front strips.
    offscreenImage_ = ui::Image::imageWithSize({width_, height_}, scale, true, [&](cg::Context& context) {
        if (backStripImage_)
            backStripImage_->drawInRect(context, {0, 0, width_, height_});
        if (upperStripImage_)
            upperStripImage_->drawInRect(context, {0, 0, width_, kFrontHeight});
        if (lowerStripImage_)
            lowerStripImage_->drawInRect(context, {0, height_ - kFrontHeight, width_, kFrontHeight});
    });
}
