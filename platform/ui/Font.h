// A font by name and size. Names are resolved against the installed families; a name
// that is not installed falls back to DejaVu at the requested size, keeping the weight
// and slant its style suffix asks for ("Avenir-Heavy" becomes DejaVu Sans Bold).
#pragma once

#include <string>

#include "graphics/Context.h"
#include "graphics/Geometry.h"

namespace ui {

class Font {
public:
    Font() = default;

    static Font fontWithName(const std::string& name, double size);
    static Font systemFontOfSize(double size);
    static Font boldSystemFontOfSize(double size);
    // The system font with digits of one width (the fallback family's already are), of
    // `weight` (400 regular, 700 bold).
    static Font monospacedDigitSystemFontOfSize(double size, int weight = 400);
    static Font italicSystemFontOfSize(double size);

    Font fontWithSize(double size) const;

    const std::string& fontName() const { return fontName_; }
    // The installed family that draws this font.
    const std::string& familyName() const { return family_; }
    double pointSize() const { return size_; }
    int weight() const { return weight_; }
    bool isItalic() const { return italic_; }
    bool isFallback() const { return fallback_; }
    double lineHeight() const;

    cg::TextAttributes textAttributes() const;
    cg::Size sizeOfString(const std::string& text, double width = 0) const;

    bool operator==(const Font&) const = default;

    static constexpr const char* kFallbackFamily = "DejaVu Sans";

private:
    std::string fontName_ = kFallbackFamily;
    std::string family_ = kFallbackFamily;
    double size_ = 12.0;
    int weight_ = 400;
    bool italic_ = false;
    bool fallback_ = false;
};

} // namespace ui
