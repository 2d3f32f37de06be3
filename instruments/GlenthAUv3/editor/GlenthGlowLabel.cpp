/*
 * Builds a halo out of repeated faint text draws around one line of text. The setters store a
 * value and ask for a redraw; drawRect then centres the line vertically, scales the glow's alpha
 * by the opacity and hands over to GlenthDrawGlowingText, which needs no label and can be called
 * on its own. Without opacity or radius, ui::Label does the drawing.
 */
#include "GlenthGlowLabel.h"

#include <algorithm>
#include <cmath>

void GlenthDrawGlowingText(cg::Context& context, const std::string& text, const cg::Rect& rect,
                           const cg::TextAttributes& attributes, const cg::Color& glow, double radius) {
    if (text.empty())
        return;
    if (radius > 0 && glow.alpha > 0) {
        // Rings of faint copies around the letters stand for the blur.
        cg::TextAttributes halo = attributes;
        // A radius of 4 gives lround(2.67) = 3 rings at distances 4, 2.67 and 1.33, with 0.132,
        // 0.176 and 0.22 of the glow's alpha. At eight copies a ring that is 24 extra text draws.
        const int rings = std::max(1, int(std::lround(radius / 1.5)));
        for (int ring = rings; ring >= 1; --ring) {
            const double distance = radius * ring / rings;
            halo.color = glow;
            halo.color.alpha = glow.alpha * 0.22 * (1.0 - 0.6 * (ring - 1) / rings);
            for (int k = 0; k < 8; ++k) {
                const double angle = k * M_PI / 4;
                const cg::Rect moved{rect.minX() + distance * std::cos(angle), rect.minY() + distance * std::sin(angle),
                                     rect.width(), rect.height()};
                context.drawText(text, moved, halo);
            }
        }
    }
    context.drawText(text, rect, attributes);
}

void GlenthGlowLabel::setShadowColor(const ui::Color& color) {
    shadowColor_ = color;
    setNeedsDisplay();
}

void GlenthGlowLabel::setShadowRadius(double radius) {
    shadowRadius_ = radius;
    setNeedsDisplay();
}

void GlenthGlowLabel::setShadowOpacity(double opacity) {
    shadowOpacity_ = std::clamp(opacity, 0.0, 1.0);
    setNeedsDisplay();
}

void GlenthGlowLabel::drawRect(cg::Context& context, const cg::Rect& rect) {
    if (text().empty())
        return;
    if (shadowOpacity_ <= 0.0 || shadowRadius_ <= 0.0) {
        ui::Label::drawRect(context, rect);
        return;
    }
    const cg::Rect b = bounds();
    cg::TextAttributes a = font().textAttributes();
    a.alignment = textAlignment();
    a.wraps = false;
    a.maximumLines = 1;
    a.color = textColor().cgColor();
    const cg::Size used = cg::Context::measureText(text(), a, b.width());
    // Text taller than the label starts at its top edge instead of above it.
    const double top = b.minY() + std::max(0.0, (b.height() - used.height) / 2.0);
    cg::Color glow = shadowColor_.cgColor();
    glow.alpha *= shadowOpacity_;
    context.saveGState();
    // The text rect starts at top but keeps the full height, so it can reach below the label; the
    // clip cuts that and the halo at the edges.
    context.clipToRect(b);
    GlenthDrawGlowingText(context, text(), {b.minX(), top, b.width(), b.height()}, a, glow, shadowRadius_);
    context.restoreGState();
}
