// Shows text in a font and colour, centred vertically in its bounds.
#pragma once

#include <optional>
#include <string>

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/View.h"

namespace ui {

using TextAlignment = cg::TextAlignment;

class Label : public View {
public:
    Label();
    explicit Label(const cg::Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs; 1 (the default): one line, ended by an ellipsis.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    // Shrinks the font (down to minimumScaleFactor) until one line fits the width.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    // Letter spacing in points between characters (an attributed text's kern); 0 by default.
    double kern() const { return kern_; }
    void setKern(double kern);
    // The text with its kern; setting one sets both.
    AttributedString attributedText() const { return {text_, kern_}; }
    void setAttributedText(const AttributedString& text);

    cg::Size sizeThatFits(cg::Size size) const override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

private:
    cg::TextAttributes attributes_(double width) const;

    std::string text_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::blackColor();
    std::optional<Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0.0;
    double kern_ = 0.0;
};

} // namespace ui
