// A rectangle of a given size drawn with a texture, or filled with its colour when it has
// none, placed by its anchor point (unit coordinates of the rectangle, (0.5, 0.5) the centre).
#pragma once

#include <memory>

#include "graphics/Color.h"
#include "spritekit/Node.h"
#include "spritekit/Texture.h"

namespace sk {

class SpriteNode : public Node {
public:
    SpriteNode(std::shared_ptr<Texture> texture, const cg::Color& color, cg::Size size);

    // Sized as the texture, coloured white.
    static std::shared_ptr<SpriteNode> spriteNodeWithTexture(const std::shared_ptr<Texture>& texture);
    static std::shared_ptr<SpriteNode> spriteNodeWithTexture(const std::shared_ptr<Texture>& texture,
                                                             cg::Size size);
    static std::shared_ptr<SpriteNode> spriteNodeWithColor(const cg::Color& color, cg::Size size);

    // Setting a texture keeps the size.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    cg::Color color() const { return color_; }
    void setColor(const cg::Color& color) { color_ = color; }
    // In the node's own coordinates, before its scale.
    cg::Size size() const { return size_; }
    void setSize(cg::Size size) { size_ = size; }
    cg::Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(cg::Point anchor) { anchorPoint_ = anchor; }

protected:
    void drawSelf(cg::Context& context) const override;

private:
    std::shared_ptr<Texture> texture_;
    cg::Color color_{1, 1, 1, 1};
    cg::Size size_;
    cg::Point anchorPoint_{0.5, 0.5};
};

} // namespace sk
