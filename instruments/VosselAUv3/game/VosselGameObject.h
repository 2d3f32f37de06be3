#pragma once

// A sprite of the mini game: placed by its top left corner, drawn at scale 2 (one game
// pixel is two points) and, when it has a texture, with square pixels (no smoothing).

#include <memory>

#include "spritekit/SpriteNode.h"

class VosselGameObject : public sk::SpriteNode {
public:
    VosselGameObject(std::shared_ptr<sk::Texture> texture, const cg::Color& color, cg::Size size);

    static std::shared_ptr<VosselGameObject>
    spriteNodeWithTexture(const std::shared_ptr<sk::Texture>& texture, cg::Size size);
    static std::shared_ptr<VosselGameObject> spriteNodeWithColor(const cg::Color& color, cg::Size size);

    void setTexture(std::shared_ptr<sk::Texture> texture);
    // (x, y) in game pixels, y growing downward: the node goes to (x * xScale, -y * yScale).
    void setPosition(cg::Point gamePixels);
};
