#include "VosselGameText.h"

namespace {
constexpr double kCell = 1.0 / 32.0;
constexpr double kGlyphPixels = 8.0; // game pixels per character
} // namespace

VosselGameText::VosselGameText(std::shared_ptr<sk::Texture> fontTexture)
    : VosselGameObject(nullptr, cg::Color{0, 0, 0, 1}, {0, 0}), fontTexture_(std::move(fontTexture)) {}

std::shared_ptr<VosselGameText>
VosselGameText::spriteNodeWithTexture(const std::shared_ptr<sk::Texture>& fontTexture) {
    return std::make_shared<VosselGameText>(fontTexture);
}

cg::Rect VosselGameText::glyphRect(uint32_t code, uint32_t band) {
    return {(code % 32) * kCell, 0.96875 - ((code / 32) % 8) * kCell - band * 0.125, kCell, kCell};
}

void VosselGameText::setText(const std::string& text) {
    text_ = text;
    removeAllChildren();
    // A band past the eighth would read outside the font: such text shows its box only.
    if (fontTexture_ && textColor_ < 8) {
        for (size_t i = 0; i < text.size(); ++i) {
            const uint32_t code = static_cast<unsigned char>(text[i]);
            if (code >= 128)
                continue;
            auto glyph = VosselGameObject::spriteNodeWithTexture(
                sk::Texture::textureWithRect(glyphRect(code, textColor_), fontTexture_),
                {kGlyphPixels, kGlyphPixels});
            // The box already draws game pixels at two points: its glyphs are placed and
            // sized in its own units.
            glyph->setScale(1);
            glyph->setPosition({kGlyphPixels * static_cast<double>(i), 0});
            addChild(glyph);
        }
    }
    setSize({kGlyphPixels * static_cast<double>(text.size()), kGlyphPixels});
}
