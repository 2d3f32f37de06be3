// Placeholder artwork generators. Each source file registers the images it draws. An
// instrument's generator draws for its own extension only: the artwork program runs it when
// its name is asked for (every extension asks for its own lower-case name, see
// sorvik_add_extension). The generators of the toolkit's shared images run for every
// extension.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphics/Context.h"
#include "ui/Image.h"

namespace artwork {

// Draws into `folder`; returns false when an image could not be written.
using Generator = std::function<bool(const std::string& folder)>;

struct Entry {
    std::string name;
    Generator generate;
    bool ownExtensionOnly = true;
};

// The last argument of a Registration whose images every extension draws.
inline constexpr bool kDrawnForEveryExtension = false;

std::vector<Entry>& generators();

struct Registration {
    Registration(std::string name, Generator generate, bool ownExtensionOnly = true) {
        generators().push_back({std::move(name), std::move(generate), ownExtensionOnly});
    }
};

// Writes `image` as "<folder>/<name>[@2x].png"; false when it is null or cannot be written.
bool writeImage(const std::shared_ptr<ui::Image>& image, const std::string& folder, const std::string& name);

// What a page picture paints that the editor layout check must see, in the picture's
// points: its panels (with the header bar no control may cover) and its captions.
struct PagePanel {
    std::string name;
    cg::Rect frame;
    cg::Rect header;
};
struct PageCaption {
    std::string text;
    cg::Rect frame;
    double size = 8;
    int weight = 700;
    cg::TextAlignment alignment = cg::TextAlignment::Center;
};
struct PageLayout {
    std::vector<PagePanel> panels;
    std::vector<PageCaption> captions;
};

// The drawing steps most generators share: a picture of w x h points at scale 2, bold
// centred one-line text, and a rounded box filled and edged with a 1-point line.
inline std::shared_ptr<ui::Image> picture(double w, double h, const std::function<void(cg::Context&)>& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}
inline cg::TextAttributes boldText(double size, const cg::Color& color) {
    cg::TextAttributes attributes;
    attributes.size = size;
    attributes.weight = 700;
    attributes.color = color;
    attributes.alignment = cg::TextAlignment::Center;
    attributes.wraps = false;
    return attributes;
}
// Bold one-line text in r, centred unless told otherwise.
inline void text(cg::Context& c, const std::string& s, const cg::Rect& r, double size, const cg::Color& color,
                 cg::TextAlignment alignment = cg::TextAlignment::Center) {
    cg::TextAttributes attributes = boldText(size, color);
    attributes.alignment = alignment;
    c.drawText(s, r, attributes);
}
inline void roundedBox(cg::Context& c, const cg::Rect& r, double corner, const cg::Color& fill,
                       const cg::Color& edge) {
    c.setFillColor(fill);
    c.addRoundedRect(r, corner);
    c.fillPath();
    c.setStrokeColor(edge);
    c.setLineWidth(1);
    c.addRoundedRect({r.minX() + 0.5, r.minY() + 0.5, r.width() - 1, r.height() - 1}, corner);
    c.strokePath();
}

// Writes `layout` as "<folder>/<name>.layout.json", beside the picture of that name.
bool writeLayout(const PageLayout& layout, const std::string& folder, const std::string& name);

// Records the captions a control's picture paints; writeImage writes them beside it, so
// the layout check reads a switch's painted title as its caption.
void describeCaptions(const std::shared_ptr<ui::Image>& image, std::vector<PageCaption> captions);

// A filled rounded face of w x h with an optional caption across its middle (described
// beside the picture).
inline std::shared_ptr<ui::Image> captionedFace(double w, double h, const std::string& caption,
                                                const cg::Color& fill, const cg::Color& ink, double fontSize,
                                                double corner) {
    const cg::Rect line{1, h / 2 - fontSize * 0.75, w - 2, fontSize * 1.6};
    auto image = picture(w, h, [=](cg::Context& c) {
        c.setFillColor(fill);
        c.addRoundedRect({0.5, 0.5, w - 1, h - 1}, corner);
        c.fillPath();
        if (!caption.empty())
            text(c, caption, line, fontSize, ink);
    });
    if (!caption.empty())
        describeCaptions(image, {{caption, line, fontSize}});
    return image;
}

} // namespace artwork
