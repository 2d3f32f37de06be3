#pragma once

// Composes the frames of the Fornel screen's endless landscape: a back layer scrolling 2
// points a frame and two 14-point foreground strips along the top and bottom edges
// scrolling 4 points a frame, each strip continued with tiles chosen at random from its set
// as its right end comes into view. Main thread only.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "ui/Image.h"

class FornelBackgroundImageGenerator {
public:
    using Tiles = std::vector<std::shared_ptr<ui::Image>>;

    // The tile now at the right end of a strip: its index in the set, left edge and width.
    struct MapInfo {
        int32_t index = 0;
        float x = 0.0f;
        float width = 0.0f;
    };

    static constexpr float kBackStep = 2.0f;
    static constexpr float kFrontStep = 4.0f;
    static constexpr float kFrontHeight = 14.0f;

    FornelBackgroundImageGenerator(float width, float height);
    virtual ~FornelBackgroundImageGenerator();

    // The tile sets; every tile must have a positive width (others are skipped).
    void setUpperTiles(Tiles tiles) { upperTiles_ = std::move(tiles); }
    void setLowerTiles(Tiles tiles) { lowerTiles_ = std::move(tiles); }
    void setBackTiles(Tiles tiles) { backTiles_ = std::move(tiles); }
    // The random tile choice draws from this engine.
    void setSeed(uint32_t seed) { random_.seed(seed); }

    // Renders the next frame.
    void generate() { drawScreenImages(); }
    void drawScreenImages();
    // The last frame; null before the first generate().
    const std::shared_ptr<ui::Image>& getOffscreenImage() const { return offscreenImage_; }

    float width() const { return width_; }
    float height() const { return height_; }
    const MapInfo& upperInfo() const { return upperInfo_; }
    const MapInfo& lowerInfo() const { return lowerInfo_; }
    const MapInfo& backInfo() const { return backInfo_; }

private:
    std::shared_ptr<ui::Image> advanceStrip_(const Tiles& tiles, float step, float height, MapInfo& cursor,
                                             const std::shared_ptr<ui::Image>& previous);

    float width_ = 0.0f;
    float height_ = 0.0f;
    std::shared_ptr<ui::Image> offscreenImage_;
    std::shared_ptr<ui::Image> upperStripImage_;
    std::shared_ptr<ui::Image> lowerStripImage_;
    std::shared_ptr<ui::Image> backStripImage_;
    Tiles upperTiles_;
    Tiles lowerTiles_;
    Tiles backTiles_;
    MapInfo upperInfo_;
    MapInfo lowerInfo_;
    MapInfo backInfo_;
    std::mt19937 random_;
};
