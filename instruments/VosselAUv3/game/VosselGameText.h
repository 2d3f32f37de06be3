#pragma once

// One line of the game's messages in the 8 x 8 bitmap font: a black box one glyph high with
// a glyph sprite per character, cut from the font texture in the chosen colour band.

#include <cstdint>
#include <memory>
#include <string>

#include "VosselGameObject.h"

class VosselGameText : public VosselGameObject {
public:
    explicit VosselGameText(std::shared_ptr<sk::Texture> fontTexture);

    // The texture becomes the font; the box itself is drawn black, without a texture.
    static std::shared_ptr<VosselGameText>
    spriteNodeWithTexture(const std::shared_ptr<sk::Texture>& fontTexture);

    // The part of a font texture holding the glyph of `code` in colour band `band`, in unit
    // coordinates: 32 x 32 cells, eight bands of four rows, band 0 at the top.
    static cg::Rect glyphRect(uint32_t code, uint32_t band);

    const std::shared_ptr<sk::Texture>& fontTexture() const { return fontTexture_; }
    void setFontTexture(std::shared_ptr<sk::Texture> texture) { fontTexture_ = std::move(texture); }
    const std::string& text() const { return text_; }
    // Replaces the glyphs: codes of 128 or more (modulo 256) leave their cell empty.
    void setText(const std::string& text);
    uint32_t textColor() const { return textColor_; }
    void setTextColor(uint32_t band) { textColor_ = band; }

private:
    std::shared_ptr<sk::Texture> fontTexture_;
    std::string text_;
    uint32_t textColor_ = 7;
};
