// The layout check every editor page passes: no two controls or captions overlap unless
// the layout allows it, every control lies inside the window and inside the panel it
// touches, and every caption's text fits its frame at its own size (measured through the
// graphics layer). What it checks comes from two places: the window's visible views, and
// the panels and captions the page artwork paints, which the artwork describes in a
// "<image>.layout.json" beside each picture that has any. Every control that moves a
// value (a knob, slider, switch or pad, not a plain button or the keyboard) has a caption
// with words in it inside or next to it, and no two controls of one panel read the same title.
// Text an editor paints into a picture at run time (a lane's sample name) is described with
// the picture, so the check measures it as it measures the artwork's captions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Context.h"
#include "graphics/Geometry.h"

namespace ui {
class Image;
class View;
} // namespace ui

class EditorLayoutCheck {
public:
    enum class Kind { Control, Caption, Panel };

    struct Item {
        Kind kind = Kind::Control;
        std::string name;
        cg::Rect frame; // window coordinates
        // Captions: the text, set in `attributes`, laid out in `frame`.
        std::string text;
        cg::TextAttributes attributes;
        // Panels: the header bar, which no control may cover.
        cg::Rect header;
        // Items in different layers (the editor, a popover over it) never collide.
        int layer = 0;
        // A knob: what collides with it is its circle, not the corners of its frame.
        bool round = false;
        // Controls: a control that moves a value needs a caption of its own.
        bool needsCaption = false;
        const ui::View* view = nullptr;
        // Captions a control's own picture paints: that control.
        const ui::View* on = nullptr;
        // Captions painted into a picture: the picture's frame, which cuts what crosses it.
        cg::Rect picture;
    };

    // A text painted into a picture: what it says, the box it is drawn in (picture
    // points, drawn from the box's top) and how.
    struct PaintedText {
        std::string text;
        cg::Rect frame;
        cg::TextAttributes attributes;
    };

    // Two items meant to sit on each other (a knob on its ring, a caption on its switch),
    // named as the check names them (a trailing '*' matches any ending) or given by their
    // views, with the reason.
    struct Allowance {
        std::string first;
        std::string second;
        std::string why;
        const ui::View* firstView = nullptr;
        const ui::View* secondView = nullptr;
    };

    struct Sheet {
        cg::Rect window;
        std::vector<Item> items;
        std::vector<Allowance> allowances;
        // Rows of a picker list over the editor (a small popover's) that the list's edge
        // cuts; `picture` is the visible part of the list.
        std::vector<Item> cutRows;
    };

    // The visible controls, labels and button titles of `window` and the panels and
    // captions described beside its page pictures.
    static Sheet collect(const ui::View& window);
    // Adds the panels and captions of an artwork description (JSON text) drawn from the
    // origin of `imageFrame` (window coordinates) at `scale` points per artwork point,
    // across and down (a picture stretched to fill its view scales each way on its own).
    static bool addArtwork(Sheet& sheet, const std::string& json, const cg::Rect& imageFrame, cg::Size scale,
                           int layer);

    // One line per fault; empty when the page passes.
    static std::vector<std::string> check(const Sheet& sheet);

    // The box the caption's text takes inside its frame, aligned as it is drawn.
    static cg::Rect inkFrame(const Item& caption);
    // The name a view goes by in reports and allowances: its class and tag.
    static std::string nameOf(const ui::View& view);

    // Records the texts an editor paints into `image` (main thread); the check reads them
    // wherever the picture is shown. Pictures no longer alive are forgotten.
    static void describePaintedTexts(const std::shared_ptr<ui::Image>& image, std::vector<PaintedText> texts);
    static std::vector<PaintedText> paintedTexts(const ui::Image& image);
};

// A view that draws its own text (a bitmap font) says what it reads and where, in its own
// coordinates, so the check measures it as a caption.
class EditorLayoutPaintedView {
public:
    virtual ~EditorLayoutPaintedView() = default;
    virtual std::vector<EditorLayoutCheck::PaintedText> layoutPaintedTexts() const = 0;
};

// A control that draws its content in a part of its frame (a row of blocks in the middle
// of a taller touch area) says which part, in its own coordinates.
class EditorLayoutDrawnPart {
public:
    virtual ~EditorLayoutDrawnPart() = default;
    virtual cg::Rect layoutDrawnPart() const = 0;
};

// An editor whose views are meant to sit on each other says which, and why.
class EditorLayoutAllowances {
public:
    virtual ~EditorLayoutAllowances() = default;
    virtual std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const = 0;
};
