/*
 * Draws shapes, images, gradients and text onto an Image's cairo surface. Graphics state is split
 * in two: cairo holds the transform, clip, operator and line settings, while states_ holds the
 * colours, alpha and sampling choice, and saveGState and restoreGState move both together. Path
 * methods extend cairo's current path, which filling, stroking or clipping then consumes. Solid
 * colours go through setSource_, which multiplies in the current alpha; images and gradients apply
 * that alpha themselves. Drawing and measuring text share one Pango layout setup, so their sizes
 * follow the same rules.
 */
#include "graphics/Context.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <set>

// The leak checker suppressions for text drawing are in program/LeakCheckerTextOptions.cpp.

namespace cg {

namespace {

// One font map for the process, held here so it lives as long as the program, and one
// lock around pango, whose font maps are not safe to share between threads.
std::mutex& textMutex()
{
    static std::mutex m;
    return m;
}

// Call with textMutex held, as drawText, measureText and isFontFamilyAvailable do.
PangoFontMap* fontMap()
{
    static PangoFontMap* map = pango_cairo_font_map_new();
    return map;
}

// The caller owns the returned layout and must unref it. The layout keeps its own reference to the
// Pango context, so the local one can be dropped here.
PangoLayout* createLayout(cairo_t* cr)
{
    PangoContext* context = pango_font_map_create_context(fontMap());
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    g_object_unref(context);
    return layout;
}

void configureLayout(PangoLayout* layout, const std::string& text, const TextAttributes& a, double width)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With hinting of metrics off, advances are not rounded to whole pixels, so line widths do not
    // jump with the scale of the surface.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The options were changed on the context behind the layout's back; this makes the layout
    // discard anything computed from the earlier ones.
    pango_layout_context_changed(layout);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, a.family.c_str());
    // An absolute size is in device units rather than points, so no resolution factor is applied.
    // Pango counts in 1/PANGO_SCALE units, and the floor of 0.1 keeps a zero or negative size from
    // reaching it.
    pango_font_description_set_absolute_size(desc, std::max(a.size, 0.1) * PANGO_SCALE);
    // The cast passes the number through unchanged, so weight values must already be on Pango's
    // scale.
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(a.weight));
    pango_font_description_set_style(desc, a.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);

    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    if (a.kern != 0.0) {
        PangoAttrList* list = pango_attr_list_new();
        pango_attr_list_insert(list, pango_attr_letter_spacing_new(static_cast<int>(a.kern * PANGO_SCALE)));
        pango_layout_set_attributes(layout, list);
        pango_attr_list_unref(list);
    }
    switch (a.alignment) {
    case TextAlignment::Left: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    case TextAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case TextAlignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    }
    // Without a positive width the text is neither wrapped nor shortened, and alignment only
    // places lines relative to the longest one.
    if (width > 0) {
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        if (a.wraps && a.maximumLines != 1) {
            pango_layout_set_wrap(layout, a.wrapsCharacters ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
            if (a.maximumLines > 1) {
                // A negative height is a number of lines per paragraph, not a distance: -3 allows
                // three lines, and the ellipsis then replaces what does not fit. With maximumLines
                // at 0 or below no limit is set.
                pango_layout_set_height(layout, -a.maximumLines);
                pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            }
        } else {
            // Text that may not wrap, or is limited to one line, is cut with an ellipsis at the
            // width.
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        }
    }
}

// Uses the logical rectangle, which includes line height and spacing, rather than the inked
// pixels. Dividing by PANGO_SCALE turns Pango units back into user units.
Size layoutSize(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}

} // namespace

// Holding the shared pointer keeps the surface alive for as long as cr_ draws on it. A scale of 2
// lets callers work in points: a 10 by 10 rectangle then covers 20 by 20 pixels. Zero or a
// negative scale is ignored.
Context::Context(std::shared_ptr<Image> target, double scale) : target_(std::move(target))
{
    cr_ = cairo_create(target_->surface());
    if (scale > 0)
        cairo_scale(cr_, scale, scale);
}

Context::~Context()
{
    cairo_destroy(cr_);
    // Flushing finishes pending drawing, so the image's pixels can be read directly afterwards.
    cairo_surface_flush(target_->surface());
}

void Context::saveGState()
{
    cairo_save(cr_);
    // The new entry starts as a copy, so settings carry on until changed. Other methods call
    // states_.back() unchecked and rely on there being at least one entry.
    states_.push_back(states_.back());
}

void Context::restoreGState()
{
    if (states_.size() <= 1)
        return; // unbalanced restore: keep the base state
    cairo_restore(cr_);
    states_.pop_back();
}

void Context::translateCTM(double x, double y) { cairo_translate(cr_, x, y); }
void Context::scaleCTM(double sx, double sy) { cairo_scale(cr_, sx, sy); }
void Context::rotateCTM(double radians) { cairo_rotate(cr_, radians); }

// The given transform is applied to coordinates first, followed by the one already in force.
void Context::concatCTM(const AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

// Kept in states_ rather than in cairo, which has no global alpha; it takes effect when something
// is drawn, not on what is already there.
void Context::setAlpha(double alpha) { states_.back().alpha = std::clamp(alpha, 0.0, 1.0); }
double Context::alpha() const { return states_.back().alpha; }

void Context::setBlendMode(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Normal: cairo_set_operator(cr_, CAIRO_OPERATOR_OVER); break;
    case BlendMode::Clear: cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR); break;
    case BlendMode::Copy: cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE); break;
    case BlendMode::Multiply: cairo_set_operator(cr_, CAIRO_OPERATOR_MULTIPLY); break;
    }
}

// Redirects drawing into a temporary group until the matching end call. The alpha is remembered
// here because it applies to the finished group as a whole, so overlapping shapes inside do not
// show through one another.
void Context::beginTransparencyLayer(double alpha)
{
    cairo_push_group(cr_);
    groupAlphas_.push_back(std::clamp(alpha, 0.0, 1.0));
}

void Context::endTransparencyLayer()
{
    if (groupAlphas_.empty())
        return;
    // Popping the group also restores the cairo state from before it began, so the result is
    // composited with the operator, clip and transform of that time.
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, groupAlphas_.back());
    groupAlphas_.pop_back();
}

// Ends the layer like endTransparencyLayer, but also shapes it by the alpha of a mask stretched
// over rect. With an empty rect or mask the group is still popped, keeping the stacks balanced,
// and its content is dropped.
void Context::endTransparencyLayerWithMask(const Rect& rect, const Image& mask)
{
    if (groupAlphas_.empty())
        return;
    cairo_pop_group_to_source(cr_);
    const double alpha = groupAlphas_.back();
    groupAlphas_.pop_back();
    const Rect r = rect.standardized();
    if (r.isEmpty() || mask.width() <= 0 || mask.height() <= 0)
        return;
    // The group pattern stays in user space; only the mask is scaled into the rectangle.
    cairo_pattern_t* group = cairo_get_source(cr_);
    // cairo_get_source only lends the pattern, so a reference is needed to keep it once another
    // source is set.
    cairo_pattern_reference(group);
    cairo_save(cr_);
    // Masking offers no extra alpha argument, so the group is first painted at its alpha into a
    // second group, and that faded copy is what gets masked.
    cairo_push_group(cr_);
    cairo_set_source(cr_, group);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_pattern_t* faded = cairo_pop_group(cr_);
    // The source must be set before the transform changes, because cairo fixes a pattern to the
    // user space in force at that moment. Scaling first would stretch the group along with the
    // mask.
    cairo_set_source(cr_, faded);
    cairo_translate(cr_, r.origin.x, r.origin.y);
    cairo_scale(cr_, r.size.width / mask.width(), r.size.height / mask.height());
    cairo_mask_surface(cr_, mask.surface(), 0, 0);
    cairo_restore(cr_);
    cairo_pattern_destroy(faded);
    cairo_pattern_destroy(group);
}

void Context::setFillColor(const Color& c) { states_.back().fill = c; }
void Context::setStrokeColor(const Color& c) { states_.back().stroke = c; }
void Context::setLineWidth(double w) { cairo_set_line_width(cr_, w); }

void Context::setLineCap(LineCap cap)
{
    cairo_set_line_cap(cr_, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
}

void Context::setLineJoin(LineJoin join)
{
    cairo_set_line_join(cr_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
}

void Context::setSource_(const Color& c)
{
    // Colour alpha and state alpha multiply: 0.5 with 0.5 draws at 0.25.
    cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha * states_.back().alpha);
}

void Context::fillRect(const Rect& r)
{
    // Drops any path being built; the path is not part of the saved graphics state, so it cannot
    // be brought back.
    cairo_new_path(cr_);
    addRect(r);
    fillPath();
}

void Context::strokeRect(const Rect& r)
{
    cairo_new_path(cr_);
    addRect(r);
    strokePath();
}

void Context::clearRect(const Rect& r)
{
    cairo_save(cr_);
    // Makes the pixels fully transparent whatever the blend mode, colour or alpha; the save and
    // restore keep the operator change local.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    addRect(r);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Context::fillEllipseInRect(const Rect& r)
{
    cairo_new_path(cr_);
    addEllipseInRect(r);
    fillPath();
}

void Context::strokeEllipseInRect(const Rect& r)
{
    cairo_new_path(cr_);
    addEllipseInRect(r);
    strokePath();
}

void Context::beginPath() { cairo_new_path(cr_); }
void Context::moveToPoint(Point p) { cairo_move_to(cr_, p.x, p.y); }
void Context::addLineToPoint(Point p) { cairo_line_to(cr_, p.x, p.y); }

void Context::addRect(const Rect& r)
{
    const Rect s = r.standardized();
    cairo_rectangle(cr_, s.origin.x, s.origin.y, s.size.width, s.size.height);
}

void Context::addEllipseInRect(const Rect& r)
{
    const Rect s = r.standardized();
    if (s.isEmpty())
        return;
    // A unit circle is stretched to the rectangle. Points are transformed as they are added, so
    // restoring before any stroke keeps the ellipse while the line width stays even all round.
    cairo_save(cr_);
    cairo_translate(cr_, s.midX(), s.midY());
    cairo_scale(cr_, s.size.width / 2.0, s.size.height / 2.0);
    // Starts afresh, so no line is drawn from the previous point to the arc.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Context::addRoundedRect(const Rect& r, double radius)
{
    const Rect s = r.standardized();
    // Half the shorter side is the largest radius that fits: a 10 by 40 rectangle asked for 20
    // gets 5.
    const double rad = std::clamp(radius, 0.0, std::min(s.size.width, s.size.height) / 2.0);
    if (rad <= 0) {
        addRect(s);
        return;
    }
    cairo_new_sub_path(cr_);
    // The corners run top right, bottom right, bottom left, top left, and cairo joins each arc to
    // the next with a straight edge.
    cairo_arc(cr_, s.maxX() - rad, s.minY() + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr_, s.maxX() - rad, s.maxY() - rad, rad, 0, M_PI / 2);
    cairo_arc(cr_, s.minX() + rad, s.maxY() - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr_, s.minX() + rad, s.minY() + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Context::addArc(Point c, double radius, double startAngle, double endAngle, bool clockwise)
{
    // With y growing downwards, increasing angles turn clockwise on screen, which is the direction
    // of cairo_arc.
    if (clockwise)
        cairo_arc(cr_, c.x, c.y, radius, startAngle, endAngle);
    else
        cairo_arc_negative(cr_, c.x, c.y, radius, startAngle, endAngle);
}

void Context::closePath() { cairo_close_path(cr_); }

void Context::fillPath()
{
    setSource_(states_.back().fill);
    cairo_fill(cr_);
}

void Context::eoFillPath()
{
    setSource_(states_.back().fill);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
    // The winding rule is put back because fillPath and clip rely on it without setting it.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Context::strokePath()
{
    setSource_(states_.back().stroke);
    cairo_stroke(cr_);
}

// Clipping can only shrink the region; going back to a larger one takes restoreGState around the
// clip.
void Context::clip() { cairo_clip(cr_); }

void Context::clipToRect(const Rect& r)
{
    cairo_new_path(cr_);
    addRect(r);
    cairo_clip(cr_);
}

void Context::setShouldAntialias(bool antialias)
{
    cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Context::setInterpolationQuality(InterpolationQuality quality)
{
    // Read by drawImage only; drawImagePart takes its filter as an argument.
    states_.back().nearest = quality == InterpolationQuality::None;
}

void Context::drawImage(const Rect& rect, const Image& image)
{
    const Rect r = rect.standardized();
    if (r.isEmpty() || image.width() <= 0 || image.height() <= 0)
        return;
    cairo_save(cr_);
    cairo_translate(cr_, r.origin.x, r.origin.y);
    // From here one unit is one image pixel: a 50 pixel wide image drawn 100 wide gets a factor of
    // 2.
    cairo_scale(cr_, r.size.width / image.width(), r.size.height / image.height());
    cairo_set_source_surface(cr_, image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), states_.back().nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // Repeats the border pixels outwards, so smoothing at the edges does not blend with
    // transparency. The clip below then stops that padding from spreading over the surface.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr_, 0, 0, image.width(), image.height());
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, states_.back().alpha);
    cairo_restore(cr_);
}

void Context::drawImagePart(const Rect& rect, const Image& image, const Rect& source, ImageFilter filter)
{
    const Rect r = rect.standardized();
    const Rect from = source.standardized();
    if (r.isEmpty() || from.isEmpty() || image.width() <= 0 || image.height() <= 0)
        return;
    cairo_save(cr_);
    // The clip is set in the caller's coordinates, before the scaling, and confines the paint to
    // the target.
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cr_);
    cairo_translate(cr_, r.origin.x, r.origin.y);
    cairo_scale(cr_, r.size.width / from.size.width, r.size.height / from.size.height);
    // Shifting by the negated origin puts the wanted part at the target corner. A source at (10,
    // 20) sized 5 by 5 drawn at 50 by 50 is shifted by (-10, -20) and scaled by 10.
    cairo_set_source_surface(cr_, image.surface(), -from.origin.x, -from.origin.y);
    cairo_pattern_set_filter(cairo_get_source(cr_),
                             filter == ImageFilter::Nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr_, states_.back().alpha);
    cairo_restore(cr_);
}

void Context::drawImageAsMask(const Rect& rect, const Image& image, const Color& color)
{
    const Rect r = rect.standardized();
    if (r.isEmpty() || image.width() <= 0 || image.height() <= 0)
        return;
    cairo_save(cr_);
    // Only the image's alpha matters here; its own colours are replaced by the given one.
    setSource_(color);
    cairo_translate(cr_, r.origin.x, r.origin.y);
    cairo_scale(cr_, r.size.width / image.width(), r.size.height / image.height());
    cairo_rectangle(cr_, 0, 0, image.width(), image.height());
    cairo_clip(cr_);
    cairo_mask_surface(cr_, image.surface(), 0, 0);
    cairo_restore(cr_);
}

// Paints the whole current clip, so callers clip first to limit it.
void Context::drawLinearGradient(const std::vector<Color>& colors, const std::vector<double>& locations,
                                 Point start, Point end)
{
    if (colors.empty())
        return;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    const double alpha = states_.back().alpha;
    for (size_t i = 0; i < colors.size(); ++i) {
        // Without one location per colour the stops are spaced evenly: three colours land at 0,
        // 0.5 and 1. A single colour is handled apart to avoid dividing zero by zero.
        double at = colors.size() == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(colors.size() - 1);
        if (locations.size() == colors.size())
            at = locations[i];
        const Color& c = colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, at, c.red, c.green, c.blue, c.alpha * alpha);
    }
    cairo_set_source(cr_, pattern);
    cairo_paint(cr_);
    // The context holds its own reference as long as the pattern is its source.
    cairo_pattern_destroy(pattern);
}

// Places the text's top left corner at the rectangle's origin and returns the size it took. The
// rectangle's width steers wrapping and alignment; its height is not used, so longer text runs
// past the bottom.
Size Context::drawText(const std::string& text, const Rect& rect, const TextAttributes& attributes)
{
    if (text.empty())
        return {};
    std::lock_guard lock(textMutex());
    PangoLayout* layout = createLayout(cr_);
    configureLayout(layout, text, attributes, rect.width());
    const Size used = layoutSize(layout);
    cairo_save(cr_);
    setSource_(attributes.color);
    cairo_move_to(cr_, rect.minX(), rect.minY());
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
    return used;
}

Size Context::measureText(const std::string& text, const TextAttributes& attributes, double width)
{
    if (text.empty())
        return {0, 0};
    std::lock_guard lock(textMutex());
    // Layout needs a cairo context but no pixels, so a 1 by 1 surface is enough and no Context has
    // to exist.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    PangoLayout* layout = createLayout(cr);
    configureLayout(layout, text, attributes, width);
    const Size size = layoutSize(layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return size;
}

// Compares names without regard to ASCII case. The family list is read once and then kept, so
// fonts installed later are not noticed while the program runs.
bool Context::isFontFamilyAvailable(const std::string& family)
{
    static std::mutex mutex;
    static std::set<std::string> families;
    static bool loaded = false;
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    std::lock_guard textLock(textMutex());
    std::lock_guard lock(mutex);
    if (!loaded) {
        PangoFontMap* map = fontMap();
        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(map, &list, &count);
        for (int i = 0; i < count; ++i)
            families.insert(lower(pango_font_family_get_name(list[i])));
        // Only the array belongs to the caller; the families in it stay owned by the font map.
        g_free(list);
        loaded = true;
    }
    return families.count(lower(family)) > 0;
}

} // namespace cg
