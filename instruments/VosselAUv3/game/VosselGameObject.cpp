/*
 * Maps game pixels, with y downward from the top left, to scene points with y upward, and gives
 * textures nearest-neighbour sampling.
 */
#include "VosselGameObject.h"

VosselGameObject::VosselGameObject(std::shared_ptr<sk::Texture> texture, const cg::Color& color,
                                   cg::Size size)
    : sk::SpriteNode(nullptr, color, size) {
    setAnchorPoint({0, 1});
    setScale(2);
    // Goes through this class's setTexture, not the base constructor, so that the filter is set.
    setTexture(std::move(texture));
}

std::shared_ptr<VosselGameObject>
VosselGameObject::spriteNodeWithTexture(const std::shared_ptr<sk::Texture>& texture, cg::Size size) {
    return std::make_shared<VosselGameObject>(texture, cg::Color{1, 1, 1, 1}, size);
}

std::shared_ptr<VosselGameObject> VosselGameObject::spriteNodeWithColor(const cg::Color& color,
                                                                        cg::Size size) {
    return std::make_shared<VosselGameObject>(nullptr, color, size);
}

void VosselGameObject::setTexture(std::shared_ptr<sk::Texture> texture) {
    if (texture)
        texture->setFilteringMode(sk::TextureFilteringMode::Nearest);
    sk::SpriteNode::setTexture(std::move(texture));
}

void VosselGameObject::setPosition(cg::Point gamePixels) {
    // Uses the scale at the time of the call, so the scale must be set first: at scale 2, (116,
    // 120) becomes (232, -240).
    sk::SpriteNode::setPosition({gamePixels.x * xScale(), -gamePixels.y * yScale()});
}
