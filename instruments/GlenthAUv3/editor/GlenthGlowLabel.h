#pragma once

// A label of the Glenth LCD: its text drawn over a soft glow of the shadow colour, as
// the display's lit segments look. A shadow opacity of 0 draws the plain text.

#include <string>

#include "graphics/Context.h"
#include "ui/Label.h"

class GlenthGlowLabel : public ui::Label {
public:
    GlenthGlowLabel() = default;
    explicit GlenthGlowLabel(const cg::Rect& frame) : ui::Label(frame) {}

    ui::Color shadowColor() const { return shadowColor_; }
    void setShadowColor(const ui::Color& color);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);

    void drawRect(cg::Context& context, const cg::Rect& rect) override;

private:
    ui::Color shadowColor_ = ui::Color::clearColor();
    double shadowRadius_ = 0.0;
    double shadowOpacity_ = 0.0;
};

// Draws `text` in `rect` with a glow of `glow` (its alpha the glow's strength) spread over
// `radius` points around the letters, then the letters themselves.
void GlenthDrawGlowingText(cg::Context& context, const std::string& text, const cg::Rect& rect,
                           const cg::TextAttributes& attributes, const cg::Color& glow, double radius);
