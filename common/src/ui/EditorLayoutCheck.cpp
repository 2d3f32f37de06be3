#include "ui/EditorLayoutCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/SVBarSlider.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVRotaryKnob.h"
#include "ui/SVScaledPad.h"
#include "ui/SVStepKnob.h"
#include "ui/SVToggleSwitch.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/ToggleButton.h"
#include "ui/View.h"

namespace {

using Item = EditorLayoutCheck::Item;
using Kind = EditorLayoutCheck::Kind;

// Frames that share less than this (points, either way) only touch at an anti-aliased edge.
constexpr double kEdge = 0.5;
// Rectangles sharing a one-point border line (cells of a grid) only touch.
constexpr double kTouch = 1.0;
// A caption names the control it lies in or the nearest one at most this far (points) from it.
constexpr double kCaptionReach = 14.0;

std::string describe(const cg::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g,%g %gx%g)", r.minX(), r.minY(), r.width(), r.height());
    return text;
}

bool overlaps(const cg::Rect& a, const cg::Rect& b, double touch = kEdge) {
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > touch && h > touch;
}

bool inside(const cg::Rect& inner, const cg::Rect& outer) {
    return inner.minX() >= outer.minX() - kEdge && inner.minY() >= outer.minY() - kEdge &&
           inner.maxX() <= outer.maxX() + kEdge && inner.maxY() <= outer.maxY() + kEdge;
}

bool matches(const std::string& pattern, const std::string& name) {
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == name;
}

bool names(const EditorLayoutCheck::Allowance& allowance, bool first, const Item& item) {
    const ui::View* view = first ? allowance.firstView : allowance.secondView;
    // A caption a control's picture paints may lie where its control may.
    if (view)
        return view == item.view || (item.on && view == item.on);
    return matches(first ? allowance.first : allowance.second, item.name);
}

bool allowed(const EditorLayoutCheck::Sheet& sheet, const Item& a, const Item& b) {
    return std::any_of(sheet.allowances.begin(), sheet.allowances.end(), [&](const auto& allowance) {
        return (names(allowance, true, a) && names(allowance, false, b)) ||
               (names(allowance, true, b) && names(allowance, false, a));
    });
}

// Whether a circle inscribed in `round` and the rectangle `r` share more than an edge.
bool circleMeets(const cg::Rect& round, const cg::Rect& r) {
    const double radius = std::min(round.width(), round.height()) / 2 - kEdge;
    const double cx = round.midX(), cy = round.midY();
    const double nx = std::clamp(cx, r.minX(), r.maxX()), ny = std::clamp(cy, r.minY(), r.maxY());
    return (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) < radius * radius;
}

bool collide(const Item& a, const cg::Rect& bodyA, const Item& b, const cg::Rect& bodyB) {
    if (!overlaps(bodyA, bodyB))
        return false;
    if (!a.round && !b.round)
        return overlaps(bodyA, bodyB, kTouch);
    if (a.round && b.round) {
        const double dx = bodyA.midX() - bodyB.midX(), dy = bodyA.midY() - bodyB.midY();
        const double reach = (bodyA.width() + bodyB.width()) / 2 - kEdge;
        return dx * dx + dy * dy < reach * reach;
    }
    if (a.round)
        return circleMeets(bodyA, bodyB);
    if (b.round)
        return circleMeets(bodyB, bodyA);
    return true;
}

// The gap between two frames (0 when they meet).
double distance(const cg::Rect& a, const cg::Rect& b) {
    const double dx = std::max({0.0, a.minX() - b.maxX(), b.minX() - a.maxX()});
    const double dy = std::max({0.0, a.minY() - b.maxY(), b.minY() - a.maxY()});
    return std::hypot(dx, dy);
}

// A caption names something when it holds a letter ("A" of an envelope) and, beside any
// digit, a word of two letters ("FX1"): "1", "10" or "2.0x" are values, not names.
bool hasWord(const std::string& text) {
    int run = 0, longest = 0;
    bool digit = false;
    for (const unsigned char c : text) {
        run = std::isalpha(c) || c >= 0x80 ? run + 1 : 0;
        longest = std::max(longest, run);
        digit = digit || std::isdigit(c);
    }
    return longest >= (digit ? 2 : 1);
}

// The smallest panel of the item's layer that holds it, if any.
const Item* panelOf(const std::vector<const Item*>& panels, const Item& item) {
    const Item* best = nullptr;
    for (const Item* panel : panels)
        if (panel->layer == item.layer && inside(item.frame, panel->frame) &&
            (!best ||
             panel->frame.width() * panel->frame.height() < best->frame.width() * best->frame.height()))
            best = panel;
    return best;
}

std::string label(const Item& item) {
    const char* kind = item.kind == Kind::Control   ? "control"
                       : item.kind == Kind::Caption ? "caption"
                                                    : "panel";
    return std::string(kind) + " '" + item.name + "' " + describe(item.frame);
}

// The frame an item collides with: a caption's text, anything else's frame.
cg::Rect body(const Item& item) {
    return item.kind == Kind::Caption ? EditorLayoutCheck::inkFrame(item) : item.frame;
}

cg::Rect rectFrom(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 4)
        return {};
    return {value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), value[3].get<double>()};
}

// The part of `frame` a picture drawn to fill it covers with paint (transparent margins
// take no room).
cg::Rect paintedPart(const ui::Image& image, const cg::Rect& frame) {
    const auto& bitmap = image.cgImage();
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0)
        return frame;
    int minX = bitmap->width(), minY = bitmap->height(), maxX = -1, maxY = -1;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x)
            if ((bitmap->pixel(x, y) >> 24) > 25) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return {frame.origin, {0, 0}};
    const double sx = frame.width() / bitmap->width(), sy = frame.height() / bitmap->height();
    return {frame.minX() + minX * sx, frame.minY() + minY * sy, (maxX - minX + 1) * sx,
            (maxY - minY + 1) * sy};
}

// Views at a tenth of full opacity or less (the after-glow of a screen that is off) are
// not there for the musician.
bool isVisible(const ui::View& view) {
    return !view.isHidden() && view.alpha() > 0.1;
}

// The texts editors painted into pictures at run time, by picture; each entry keeps a weak
// reference, so a later picture at a freed one's address does not take its texts.
struct PaintedEntry {
    std::weak_ptr<ui::Image> image;
    std::vector<EditorLayoutCheck::PaintedText> texts;
};
std::mutex& paintedMutex() {
    static std::mutex m;
    return m;
}
std::map<const ui::Image*, PaintedEntry>& paintedTable() {
    static std::map<const ui::Image*, PaintedEntry> table;
    return table;
}

// Where a button lays its picture out: inside the content insets, filling them or at its
// own size in the middle, then inside the image insets.
cg::Rect buttonImageRect(const ui::Button& button, const ui::Image& image, const cg::Rect& frame) {
    const auto inset = [](const cg::Rect& f, const cg::EdgeInsets& i) {
        return cg::Rect{f.minX() + i.left, f.minY() + i.top, f.width() - i.left - i.right,
                        f.height() - i.top - i.bottom};
    };
    cg::Rect r = inset(frame, button.contentEdgeInsets());
    if (button.contentHorizontalAlignment() != ui::ContentHorizontalAlignment::Fill ||
        button.contentVerticalAlignment() != ui::ContentVerticalAlignment::Fill) {
        const cg::Size size = image.size();
        r = {r.midX() - size.width / 2, r.midY() - size.height / 2, size.width, size.height};
    }
    return inset(r, button.imageEdgeInsets());
}

// The artwork description beside the file a picture was read from, if any.
std::string artworkFor(const ui::Image& image) {
    std::string path = image.path();
    if (path.empty())
        return {};
    const auto dot = path.rfind(".png");
    if (dot == std::string::npos)
        return {};
    path.erase(dot);
    for (const char* scale : {"@2x", "@3x"})
        if (path.size() > 3 && path.compare(path.size() - 3, 3, scale) == 0)
            path.erase(path.size() - 3);
    std::ifstream in(path + ".layout.json");
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Walk {
    EditorLayoutCheck::Sheet& sheet;
    const ui::View& window;

    void addCaption(const ui::Label& text, const ui::View& owner, int layer) {
        if (text.text().empty() || !isVisible(text))
            return;
        Item caption;
        caption.kind = Kind::Caption;
        caption.name = text.text();
        caption.frame = text.convertRectToView(text.bounds(), &window);
        caption.text = text.text();
        caption.attributes = text.font().textAttributes();
        caption.attributes.alignment = text.textAlignment();
        caption.attributes.wraps = text.numberOfLines() != 1;
        caption.attributes.kern = text.kern();
        // A one-line label that shrinks its font to fit the width fits once its smallest size does.
        if (text.adjustsFontSizeToFitWidth() && text.numberOfLines() == 1)
            caption.attributes.size = std::max(1.0, text.font().pointSize() * text.minimumScaleFactor());
        caption.layer = layer;
        caption.view = &owner;
        sheet.items.push_back(std::move(caption));
    }

    // `clip`: the visible part of the nearest scrolling ancestor `list`, if any.
    void visit(const ui::View& view, int layer, const cg::Rect* clip, const ui::ScrollView* list) {
        if (!isVisible(view))
            return;
        const cg::Rect frame = view.convertRectToView(view.bounds(), &window);
        if (clip && !inside(frame, *clip)) {
            // A picker list over the editor (a popover's list of one section, less than a
            // fifth of the window) shows whole rows: a row its edge cuts reads as a broken
            // list. (A browser of titled sections scrolls by its headers.)
            const double area = window.bounds().width() * window.bounds().height();
            const auto* table = dynamic_cast<const ui::TableView*>(list);
            const bool picker = layer > 0 && list && clip->width() * clip->height() < area / 5 &&
                                (!table || table->numberOfSections() <= 1);
            if (picker && dynamic_cast<const ui::TableViewCell*>(&view) && overlaps(frame, *clip)) {
                const auto* cell = static_cast<const ui::TableViewCell*>(&view);
                Item row;
                row.name = cell->textLabel() && !cell->textLabel()->text().empty()
                               ? cell->textLabel()->text()
                               : EditorLayoutCheck::nameOf(view);
                row.frame = frame;
                row.picture = *clip;
                row.layer = layer;
                row.view = &view;
                sheet.cutRows.push_back(std::move(row));
            }
            return; // scrolled (partly) out of sight
        }
        if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
            add(view, frame, layer);
            addOwnCaptions(view, layer);
            // A hidden title label draws nothing: the title is then only the button's data.
            if (button->titleLabel() && !button->titleLabel()->isHidden() && button->currentTitle() &&
                !button->currentTitle()->empty())
                addCaption(*button->titleLabel(), view, layer);
            return;
        }
        if (dynamic_cast<const ui::Control*>(&view)) {
            add(view, frame, layer);
            addOwnCaptions(view, layer);
            return;
        }
        if (const auto* text = dynamic_cast<const ui::Label*>(&view)) {
            addCaption(*text, view, layer);
            return;
        }
        if (const auto* painted = dynamic_cast<const EditorLayoutPaintedView*>(&view))
            for (const auto& text : painted->layoutPaintedTexts()) {
                if (text.text.empty())
                    continue;
                Item caption;
                caption.kind = Kind::Caption;
                caption.name = text.text;
                caption.text = text.text;
                caption.frame = view.convertRectToView(text.frame, &window);
                caption.attributes = text.attributes;
                // A view drawn scaled draws its letters scaled with it.
                if (text.frame.width() > 0)
                    caption.attributes.size *= caption.frame.width() / text.frame.width();
                caption.layer = layer;
                // Allowances name the view that draws the words.
                caption.on = &view;
                sheet.items.push_back(std::move(caption));
            }
        if (const auto* picture = dynamic_cast<const ui::ImageView*>(&view); picture && picture->image()) {
            addPaintedTexts(*picture->image(), frame, view.contentMode() == ui::ContentMode::ScaleToFill,
                            layer, nullptr);
            const std::string json = artworkFor(*picture->image());
            if (!json.empty()) {
                const cg::Size size = picture->image()->size();
                const bool scaled =
                    view.contentMode() == ui::ContentMode::ScaleToFill && size.width > 0 && size.height > 0;
                const cg::Size scale =
                    scaled ? cg::Size{frame.width() / size.width, frame.height() / size.height}
                           : cg::Size{1.0, 1.0};
                EditorLayoutCheck::addArtwork(sheet, json, {frame.origin, size}, scale, layer);
            } else if (view.subviews().empty() &&
                       frame.width() * frame.height() <
                           window.bounds().width() * window.bounds().height() / 8) {
                // A picture of its own on the panel (a ring, a lamp) takes room as a control does.
                addPicture(*picture, frame, layer);
            }
        }
        cg::Rect inner;
        const cg::Rect* innerClip = clip;
        const ui::ScrollView* innerList = list;
        if (const auto* scroller = dynamic_cast<const ui::ScrollView*>(&view)) {
            inner = clip ? frame.intersection(*clip) : frame;
            innerClip = &inner;
            innerList = scroller;
        }
        for (const auto& sub : view.subviews())
            visit(*sub, layer, innerClip, innerList);
    }

    // The captions a control's own pictures paint (a switch reading "PUNCH"), as the
    // artwork describes them beside each picture.
    void addArtworkOf(const ui::Image& image, const cg::Rect& frame, bool scaled, int layer,
                      const ui::View* owner) {
        addPaintedTexts(image, frame, scaled, layer, owner);
        const std::string json = artworkFor(image);
        if (json.empty())
            return;
        const cg::Size size = image.size();
        const cg::Size scale = scaled && size.width > 0 && size.height > 0
                                   ? cg::Size{frame.width() / size.width, frame.height() / size.height}
                                   : cg::Size{1.0, 1.0};
        EditorLayoutCheck::Sheet own;
        EditorLayoutCheck::addArtwork(own, json, {frame.origin, scaled ? frame.size : size}, scale, layer);
        for (auto& item : own.items)
            if (item.kind == Kind::Caption) {
                item.on = owner;
                sheet.items.push_back(std::move(item));
            }
    }

    // The texts an editor painted into a picture drawn in `frame` (stretched to it when
    // `scaled`), each cut by the picture's edge.
    void addPaintedTexts(const ui::Image& image, const cg::Rect& frame, bool scaled, int layer,
                         const ui::View* owner) {
        const auto texts = EditorLayoutCheck::paintedTexts(image);
        if (texts.empty())
            return;
        const cg::Size size = image.size();
        const cg::Size scale = scaled && size.width > 0 && size.height > 0
                                   ? cg::Size{frame.width() / size.width, frame.height() / size.height}
                                   : cg::Size{1.0, 1.0};
        const cg::Rect picture{frame.origin, scaled ? frame.size : size};
        for (const auto& painted : texts) {
            if (painted.text.empty())
                continue;
            Item caption;
            caption.kind = Kind::Caption;
            caption.name = painted.text;
            caption.text = painted.text;
            caption.frame = {picture.minX() + painted.frame.minX() * scale.width,
                             picture.minY() + painted.frame.minY() * scale.height,
                             painted.frame.width() * scale.width, painted.frame.height() * scale.height};
            caption.attributes = painted.attributes;
            caption.attributes.size *= std::min(scale.width, scale.height);
            caption.layer = layer;
            caption.on = owner;
            caption.picture = picture;
            sheet.items.push_back(std::move(caption));
        }
    }

    void addOwnCaptions(const ui::View& control, int layer) {
        if (const auto* button = dynamic_cast<const ui::Button*>(&control)) {
            const cg::Rect frame = control.convertRectToView(control.bounds(), &window);
            if (const auto background = button->currentBackgroundImage())
                addArtworkOf(*background, frame, true, layer, &control);
        }
        // A text field's placeholder ("Search") says what it takes; it shows while the field is empty.
        if (const auto* field = dynamic_cast<const ui::TextField*>(&control))
            addFieldText(*field, layer);
        for (const auto& sub : control.subviews()) {
            // A label a control holds (a pad's name on its face) is the control's own caption.
            if (const auto* text = dynamic_cast<const ui::Label*>(sub.get());
                text && !dynamic_cast<const ui::Button*>(&control)) {
                const size_t before = sheet.items.size();
                addCaption(*text, *text, layer);
                for (size_t i = before; i < sheet.items.size(); ++i)
                    sheet.items[i].on = &control;
                continue;
            }
            const auto* picture = dynamic_cast<const ui::ImageView*>(sub.get());
            if (!picture || !picture->image() || !isVisible(*picture))
                continue;
            addArtworkOf(*picture->image(), picture->convertRectToView(picture->bounds(), &window),
                         picture->contentMode() == ui::ContentMode::ScaleToFill, layer, &control);
        }
    }

    void addFieldText(const ui::TextField& field, int layer) {
        if (field.placeholder().empty())
            return;
        Item caption;
        caption.kind = Kind::Caption;
        caption.name = field.placeholder();
        caption.text = field.placeholder();
        caption.frame =
            field.convertRectToView(field.bounds(), &window).insetBy(ui::TextField::kTextInset, 0);
        caption.attributes = field.font().textAttributes();
        caption.attributes.alignment = field.textAlignment();
        caption.attributes.wraps = false;
        caption.layer = layer;
        caption.view = &field;
        caption.on = &field;
        sheet.items.push_back(std::move(caption));
    }

    void addPicture(const ui::ImageView& picture, const cg::Rect& frame, int layer) {
        std::string name = std::filesystem::path(picture.image()->path()).stem().string();
        if (const auto at = name.rfind('@'); at != std::string::npos)
            name.erase(at);
        Item item;
        item.kind = Kind::Control;
        item.name = name.empty() ? EditorLayoutCheck::nameOf(picture) : name;
        item.frame = picture.contentMode() == ui::ContentMode::ScaleToFill
                         ? paintedPart(*picture.image(), frame)
                         : frame;
        if (item.frame.isEmpty())
            return;
        item.round = std::abs(frame.width() - frame.height()) <= 1;
        item.layer = layer;
        item.view = &picture;
        sheet.items.push_back(std::move(item));
    }

    void add(const ui::View& view, cg::Rect frame, int layer) {
        Item control;
        control.kind = Kind::Control;
        control.name = EditorLayoutCheck::nameOf(view);
        // A picture button shows its picture inside the insets that widen its touch area.
        // A picture button takes the room its pictures paint, not the wider touch area
        // around them.
        if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
            std::optional<cg::Rect> painted;
            if (const auto background = button->currentBackgroundImage())
                painted = paintedPart(*background, frame);
            if (const auto image = button->currentImage()) {
                const cg::Rect r = paintedPart(*image, buttonImageRect(*button, *image, frame));
                if (!r.isEmpty())
                    painted = painted && !painted->isEmpty() ? painted->unionWith(r) : r;
            }
            if (painted && !painted->isEmpty())
                frame = *painted;
        }
        // A switch, a bar or a filmstrip knob draws inside the insets that widen its touch area.
        std::optional<cg::EdgeInsets> drawnInside;
        if (const auto* toggle = dynamic_cast<const SVToggleSwitch*>(&view))
            drawnInside = toggle->imageEdgeInsets();
        else if (const auto* bar = dynamic_cast<const SVBarSlider*>(&view))
            drawnInside = bar->imageEdgeInsets();
        else if (const auto* knob = dynamic_cast<const SVOptSliderButton*>(&view))
            drawnInside = knob->imageEdgeInsets();
        else if (const auto* toggle = dynamic_cast<const ToggleButton*>(&view))
            drawnInside = toggle->imageEdgeInsets();
        if (drawnInside) {
            const cg::EdgeInsets i = *drawnInside;
            frame = {frame.minX() + i.left, frame.minY() + i.top, frame.width() - i.left - i.right,
                     frame.height() - i.top - i.bottom};
        }
        // A control that says which part of its frame it draws in takes that part.
        if (const auto* drawn = dynamic_cast<const EditorLayoutDrawnPart*>(&view))
            frame = view.convertRectToView(drawn->layoutDrawnPart(), &window);
        control.frame = frame;
        control.round =
            (dynamic_cast<const SVStepKnob*>(&view) || dynamic_cast<const SVRotaryKnob*>(&view)) &&
            std::abs(frame.width() - frame.height()) <= 1;
        // Plain buttons act (load, page, step a program), a lamp takes no touch, and the
        // keyboard is its own caption.
        control.needsCaption = !dynamic_cast<const ui::Button*>(&view) &&
                               !dynamic_cast<const SVScaledPad*>(&view) && view.isUserInteractionEnabled();
        control.layer = layer;
        control.view = &view;
        sheet.items.push_back(std::move(control));
    }
};

} // namespace

std::string EditorLayoutCheck::nameOf(const ui::View& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    if (const auto colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name + "#" + std::to_string(view.tag());
}

void EditorLayoutCheck::describePaintedTexts(const std::shared_ptr<ui::Image>& image,
                                             std::vector<PaintedText> texts) {
    if (!image)
        return;
    const std::lock_guard lock(paintedMutex());
    auto& table = paintedTable();
    std::erase_if(table, [](const auto& entry) { return entry.second.image.expired(); });
    table[image.get()] = {image, std::move(texts)};
}

std::vector<EditorLayoutCheck::PaintedText> EditorLayoutCheck::paintedTexts(const ui::Image& image) {
    const std::lock_guard lock(paintedMutex());
    const auto& table = paintedTable();
    const auto it = table.find(&image);
    if (it == table.end() || it->second.image.lock().get() != &image)
        return {};
    return it->second.texts;
}

EditorLayoutCheck::Sheet EditorLayoutCheck::collect(const ui::View& window) {
    Sheet sheet;
    sheet.window = window.bounds();
    Walk walk{sheet, window};
    // Each view the window holds directly (the editor, a popover) is a layer of its own.
    int layer = 0;
    for (const auto& top : window.subviews())
        walk.visit(*top, layer++, nullptr, nullptr);
    return sheet;
}

bool EditorLayoutCheck::addArtwork(Sheet& sheet, const std::string& json, const cg::Rect& imageFrame,
                                   cg::Size scale, int layer) {
    const nlohmann::json description = nlohmann::json::parse(json, nullptr, false);
    if (!description.is_object())
        return false;
    auto place = [&](const cg::Rect& r) {
        return cg::Rect{imageFrame.minX() + r.minX() * scale.width,
                        imageFrame.minY() + r.minY() * scale.height, r.width() * scale.width,
                        r.height() * scale.height};
    };
    for (const auto& panel : description.value("panels", nlohmann::json::array())) {
        Item item;
        item.kind = Kind::Panel;
        item.name = panel.value("name", "");
        item.frame = place(rectFrom(panel.value("frame", nlohmann::json())));
        if (panel.contains("header"))
            item.header = place(rectFrom(panel["header"]));
        item.layer = layer;
        sheet.items.push_back(std::move(item));
    }
    for (const auto& caption : description.value("captions", nlohmann::json::array())) {
        Item item;
        item.kind = Kind::Caption;
        item.text = caption.value("text", "");
        item.name = item.text;
        item.frame = place(rectFrom(caption.value("frame", nlohmann::json())));
        // A caption stretched unevenly is measured at the narrower of its two scales.
        item.attributes.size = caption.value("size", 12.0) * std::min(scale.width, scale.height);
        item.attributes.weight = caption.value("weight", 400);
        item.attributes.wraps = false;
        const std::string align = caption.value("align", "center");
        item.attributes.alignment = align == "left"    ? cg::TextAlignment::Left
                                    : align == "right" ? cg::TextAlignment::Right
                                                       : cg::TextAlignment::Center;
        item.layer = layer;
        sheet.items.push_back(std::move(item));
    }
    for (const auto& allowance : description.value("allowances", nlohmann::json::array()))
        sheet.allowances.push_back(
            {allowance.value("first", ""), allowance.value("second", ""), allowance.value("why", "")});
    return true;
}

cg::Rect EditorLayoutCheck::inkFrame(const Item& caption) {
    if (caption.text.empty())
        return {caption.frame.origin, {0, 0}};
    const double width = caption.attributes.wraps ? caption.frame.width() : 0;
    const cg::Size used = cg::Context::measureText(caption.text, caption.attributes, width);
    const double w = std::min(used.width, caption.frame.width());
    const double x = caption.attributes.alignment == cg::TextAlignment::Left ? caption.frame.minX()
                     : caption.attributes.alignment == cg::TextAlignment::Right
                         ? caption.frame.maxX() - w
                         : caption.frame.midX() - w / 2;
    // Text sits in the middle of its frame's height (a label) or from its top (artwork);
    // the middle third of the line is where the letters' bodies are either way.
    const double h = std::min(used.height, caption.frame.height());
    const double y = caption.view ? caption.frame.midY() - h / 2 : caption.frame.minY();
    return {x, y + h / 3, w, h / 3};
}

std::vector<std::string> EditorLayoutCheck::check(const Sheet& sheet) {
    std::vector<std::string> faults;
    std::vector<const Item*> panels, placed;
    for (const auto& item : sheet.items)
        (item.kind == Kind::Panel ? panels : placed).push_back(&item);

    for (const Item* item : placed) {
        if (!inside(body(*item), sheet.window))
            faults.push_back(label(*item) + " lies outside the window");
        // Whatever touches a panel lies wholly inside it and off its header.
        for (const Item* panel : panels) {
            if (panel->layer != item->layer || !overlaps(body(*item), panel->frame))
                continue;
            if (!inside(body(*item), panel->frame))
                faults.push_back(label(*item) + " crosses the border of " + label(*panel));
            else if (item->kind == Kind::Control && !panel->header.isEmpty() &&
                     overlaps(item->frame, panel->header))
                faults.push_back(label(*item) + " covers the header of " + label(*panel));
        }
        if (item->kind == Kind::Caption) {
            cg::TextAttributes unwrapped = item->attributes;
            unwrapped.maximumLines = 0;
            const double width = item->attributes.wraps ? item->frame.width() : 0;
            const cg::Size used = cg::Context::measureText(item->text, unwrapped, width);
            // A one-line caption in a frame far taller than wide is turned a quarter turn:
            // its text runs along the height.
            const bool upright = width == 0 && item->frame.height() > 2 * item->frame.width();
            const double room = upright ? item->frame.height() : item->frame.width();
            if (used.width > room + kEdge || (width > 0 && used.height > item->frame.height() + kEdge))
                faults.push_back(label(*item) + " does not fit its frame: the text takes " +
                                 describe({item->frame.origin, used}));
            // Text painted into a picture is drawn from the top of its box; the line it
            // takes lies inside the picture, or the picture's edge cuts its letters.
            if (!item->picture.isEmpty()) {
                const double w = std::min(used.width, item->frame.width());
                const double x = item->attributes.alignment == cg::TextAlignment::Left ? item->frame.minX()
                                 : item->attributes.alignment == cg::TextAlignment::Right
                                     ? item->frame.maxX() - w
                                     : item->frame.midX() - w / 2;
                const cg::Rect line{x, item->frame.minY(), w, used.height};
                if (!inside(line, item->picture))
                    faults.push_back(label(*item) + " is cut by the edge of its picture " +
                                     describe(item->picture) + ": its line takes " + describe(line));
            }
        }
    }
    for (const Item& row : sheet.cutRows)
        faults.push_back("row '" + row.name + "' " + describe(row.frame) +
                         " is cut by the edge of its list " + describe(row.picture));
    // Each caption with a word names the controls that need one nearest to it (all of
    // them at the same distance); a control no caption names has none a musician can read.
    // Captions a control's own picture paints name it wherever they lie, once one of them
    // has a word; its numbers ("PAD" over "01") still tell it from its neighbours.
    std::map<const Item*, std::set<std::string>> named, painted;
    std::set<const Item*> paintedWord;
    std::map<const Item*, std::set<const Item*>> namedBy;
    std::map<const ui::View*, const Item*> controlOf;
    for (const Item* control : placed)
        if (control->kind == Kind::Control && control->needsCaption && control->view)
            controlOf.emplace(control->view, control);
    for (const Item* caption : placed) {
        if (caption->kind != Kind::Caption)
            continue;
        if (const auto it = controlOf.find(caption->on); caption->on && it != controlOf.end()) {
            painted[it->second].insert(caption->text);
            if (hasWord(caption->text))
                paintedWord.insert(it->second);
            continue;
        }
        if (!hasWord(caption->text))
            continue;
        const cg::Rect ink = body(*caption);
        double nearest = kCaptionReach;
        std::vector<const Item*> closest;
        for (const Item* control : placed) {
            if (control->kind != Kind::Control || !control->needsCaption || control->layer != caption->layer)
                continue;
            const double gap = distance(ink, control->frame);
            if (gap > kCaptionReach)
                continue;
            if (gap < nearest - kEdge) {
                nearest = gap;
                closest.clear();
            }
            if (gap <= nearest + kEdge)
                closest.push_back(control);
        }
        for (const Item* control : closest) {
            named[control].insert(caption->text);
            namedBy[caption].insert(control);
        }
    }
    // Captions of different controls stacked less than a line apart read as one block: a
    // musician cannot tell which control each names.
    const auto lineOf = [](const Item& caption) {
        cg::TextAttributes unwrapped = caption.attributes;
        unwrapped.maximumLines = 0;
        const double h =
            std::min(cg::Context::measureText(caption.text, unwrapped, 0).height, caption.frame.height());
        const cg::Rect ink = EditorLayoutCheck::inkFrame(caption);
        const double y = caption.view ? caption.frame.midY() - h / 2 : caption.frame.minY();
        return cg::Rect{ink.minX(), y, ink.width(), h};
    };
    for (auto i = namedBy.begin(); i != namedBy.end(); ++i)
        for (auto j = std::next(i); j != namedBy.end(); ++j) {
            const Item& a = *i->first;
            const Item& b = *j->first;
            if (a.layer != b.layer || std::any_of(i->second.begin(), i->second.end(),
                                                  [&](const Item* c) { return j->second.count(c) > 0; }))
                continue;
            // A text on a control (a display's value) is that control's own.
            const auto onControl = [&](const Item& caption) {
                return std::any_of(placed.begin(), placed.end(), [&](const Item* c) {
                    return c->kind == Kind::Control && c->layer == caption.layer &&
                           overlaps(body(caption), c->frame);
                });
            };
            if (onControl(a) || onControl(b))
                continue;
            const cg::Rect la = lineOf(a), lb = lineOf(b);
            const double across = std::min(la.maxX(), lb.maxX()) - std::max(la.minX(), lb.minX());
            const double gap = std::max(la.minY(), lb.minY()) - std::min(la.maxY(), lb.maxY());
            if (across > kTouch && gap < std::min(la.height(), lb.height()) && !allowed(sheet, a, b))
                faults.push_back("captions '" + a.text + "' " + describe(a.frame) + " and '" + b.text + "' " +
                                 describe(b.frame) + " of two controls crowd each other");
        }
    for (const Item* control : placed)
        if (control->kind == Kind::Control && control->needsCaption && !named.count(control) &&
            !paintedWord.count(control))
            faults.push_back(label(*control) + " has no caption inside or next to it");
    // Controls of one panel named only by the same words their pictures paint (four
    // switches reading "FX") cannot be told apart.
    for (auto i = painted.begin(); i != painted.end(); ++i)
        for (auto j = std::next(i); j != painted.end(); ++j) {
            const Item& a = *i->first;
            const Item& b = *j->first;
            if (named.count(&a) || named.count(&b) || !paintedWord.count(&a) || !paintedWord.count(&b) ||
                a.layer != b.layer || i->second != j->second || panelOf(panels, a) != panelOf(panels, b) ||
                allowed(sheet, a, b))
                continue;
            std::string text;
            for (const auto& name : i->second)
                text += (text.empty() ? "" : "', '") + name;
            faults.push_back("controls '" + a.name + "' and '" + b.name + "' both read '" + text + "'");
        }
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Item& a = *placed[i];
            const Item& b = *placed[j];
            // A button's own title sits on it by construction.
            if (a.layer != b.layer || (a.view && a.view == b.view) || (a.on && a.on == b.view) ||
                (b.on && b.on == a.view))
                continue;
            if (collide(a, body(a), b, body(b)) && !allowed(sheet, a, b))
                faults.push_back(label(a) + " overlaps " + label(b));
        }
    }
    return faults;
}
