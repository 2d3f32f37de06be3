/*
 * Turns a requested font name into a family that can be drawn and measured. fontWithName does the
 * resolving: it reads weight and slant from the name's suffix, then picks a family, and the system
 * font factories adjust the font it returns. textAttributes passes the resolved values to
 * cg::Context for measuring, while fontName_ keeps the name for callers.
 */
#include "ui/Font.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

std::string lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold in non-ASCII text.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool has(const std::string& haystack, const char* needle) { return haystack.find(needle) != std::string::npos; }

// Named faces the editors ask for that are not installed, with the free family, weight
// and slant drawn in their place.
struct Substitute {
    const char* name;
    const char* family;
    int weight;
};
constexpr Substitute kSubstitutes[] = {
    {"PF ARMA FIVE", "DejaVu Sans Mono", 700},
    {"New X Digital tfb", "DejaVu Sans Mono", 400},
    {"PixelArial11", "DejaVu Sans", 400},
    {"pixelmix", "DejaVu Sans Mono", 400},
};

// Matches the whole name, case included; returns null when the table has no entry.
const Substitute* substituteFor(const std::string& name)
{
    for (const Substitute& s : kSubstitutes)
        if (name == s.name)
            return &s;
    return nullptr;
}

} // namespace

Font Font::fontWithName(const std::string& name, double size)
{
    Font f;
    f.fontName_ = name;
    f.size_ = size > 0 ? size : 12.0;

    // "Family-Style": the style names weight and slant.
    const auto dash = name.rfind('-');
    // Splits at the last dash, so "Courier-New-Bold" gives family "Courier-New" and style "bold".
    const std::string family = dash == std::string::npos ? name : name.substr(0, dash);
    const std::string style = lower(dash == std::string::npos ? std::string() : name.substr(dash + 1));
    // Substring tests on the lowered style, heaviest first: "BoldItalic" gives 700 here and the
    // slant below. A style that matches none keeps the default 400.
    if (has(style, "black") || has(style, "heavy") || has(style, "bold") || has(style, "semibold") ||
        has(style, "demi"))
        f.weight_ = 700;
    else if (has(style, "medium"))
        f.weight_ = 500;
    else if (has(style, "light") || has(style, "thin"))
        f.weight_ = 300;
    f.italic_ = has(style, "italic") || has(style, "oblique");

    // The order matters: an installed face wins over its substitute, and a substitute that is
    // itself missing falls through to the ordinary lookup. The substitute's weight overrides the
    // one read from the suffix.
    if (const Substitute* substitute = substituteFor(name);
        substitute && !cg::Context::isFontFamilyAvailable(name) &&
        cg::Context::isFontFamilyAvailable(substitute->family)) {
        f.family_ = substitute->family;
        f.weight_ = substitute->weight;
        f.fallback_ = true;
    } else if (!family.empty() && cg::Context::isFontFamilyAvailable(family)) {
        f.family_ = family;
    } else if (!name.empty() && cg::Context::isFontFamilyAvailable(name)) {
        f.family_ = name;
    } else {
        const std::string l = lower(name);
        const bool mono = has(l, "mono") || has(l, "courier") || has(l, "menlo");
        f.family_ = mono ? "DejaVu Sans Mono" : kFallbackFamily;
        f.fallback_ = true;
    }
    return f;
}

Font Font::systemFontOfSize(double size) { return fontWithName(kFallbackFamily, size); }

Font Font::monospacedDigitSystemFontOfSize(double size, int weight)
{
    // Weights below 700 all give the regular font at 400; 700 and above give bold.
    Font f = weight >= 700 ? boldSystemFontOfSize(size) : systemFontOfSize(size);
    return f;
}

Font Font::boldSystemFontOfSize(double size)
{
    Font f = systemFontOfSize(size);
    f.weight_ = 700;
    f.fontName_ = "DejaVu Sans-Bold";
    return f;
}

Font Font::italicSystemFontOfSize(double size)
{
    Font f = systemFontOfSize(size);
    f.italic_ = true;
    f.fontName_ = "DejaVu Sans-Oblique";
    return f;
}

Font Font::fontWithSize(double size) const
{
    Font f = *this;
    // A size of zero or less keeps the current size, where fontWithName would use 12.
    f.size_ = size > 0 ? size : size_;
    return f;
}

// Measured from a sample with a capital and a descender, so it follows the resolved family and
// size.
double Font::lineHeight() const { return sizeOfString("Ag").height; }

cg::TextAttributes Font::textAttributes() const
{
    cg::TextAttributes a;
    a.family = family_;
    a.size = size_;
    a.weight = weight_;
    a.italic = italic_;
    return a;
}

cg::Size Font::sizeOfString(const std::string& text, double width) const
{
    return cg::Context::measureText(text, textAttributes(), width);
}

} // namespace ui
