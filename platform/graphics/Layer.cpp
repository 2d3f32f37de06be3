/*
 * Keeps a tree of layers, converts points, rectangles and times between them, tracks their
 * animations and draws them through cairo. Drawing starts at render, which places a layer in its
 * superlayer; renderInContext then applies the mask, renderUnmasked_ adds the shadow, and
 * renderLayer_ draws the content and calls render on the sublayers. A layer with perspective is
 * first drawn flat and then warped pixel by pixel. Superlayers own their sublayers while the
 * pointer back is raw, so both sides must change together. Animations end through the main run
 * loop.
 */
#include "graphics/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <cairo.h>

#include "foundation/RunLoop.h"
#include "graphics/Transaction.h"

namespace ca {

Layer::~Layer()
{
    // Sublayers held elsewhere can outlive this layer, and their raw back pointers would dangle.
    for (auto& sub : sublayers_)
        sub->superlayer_ = nullptr;
}

void Layer::setBounds(const cg::Rect& bounds) { bounds_ = bounds; }
void Layer::setPosition(cg::Point position) { position_ = position; }
void Layer::setAffineTransform(const cg::AffineTransform& transform)
{
    transform_ = transform;
    // At most one kind of transform is in force: perspective_ wins where it is set, so an affine
    // transform has to clear it.
    perspective_.reset();
}

Transform3D Layer::transform() const { return perspective_ ? *perspective_ : Transform3D::makeAffine(transform_); }

void Layer::setTransform(const Transform3D& transform)
{
    if (transform.hasPerspective()) {
        perspective_ = transform;
        // The affine part goes back to identity, so setFrame does not solve for a transform that
        // is no longer used.
        transform_ = {};
    } else {
        setAffineTransform(transform.affine());
    }
}
void Layer::setOpacity(double opacity) { opacity_ = std::clamp(opacity, 0.0, 1.0); }

// Moves the centre of the bounds to the origin, applies the transform there, then moves the result
// to position_. With bounds (0, 0, 100, 50), position (200, 100) and no transform, the local point
// (0, 0) lands on (150, 75).
cg::AffineTransform Layer::transformToSuperlayer() const
{
    const double ax = bounds_.origin.x + bounds_.size.width / 2.0;
    const double ay = bounds_.origin.y + bounds_.size.height / 2.0;
    return cg::AffineTransform::makeTranslation(-ax, -ay)
        .concat(transform_)
        .concat(cg::AffineTransform::makeTranslation(position_.x, position_.y));
}

cg::AffineTransform Layer::transformToRoot() const
{
    cg::AffineTransform t;
    // Stops at the layer without a superlayer, so the result is in the root's own coordinates and
    // the root's position and transform play no part.
    for (const Layer* l = this; l->superlayer_; l = l->superlayer_)
        t = t.concat(l->transformToSuperlayer());
    return t;
}

cg::Point Layer::pointToSuperlayer(cg::Point p) const
{
    if (!perspective_)
        return transformToSuperlayer().apply(p);
    cg::Point q;
    // A point that cannot be projected is reported as infinity, which boxOfCorners later turns
    // into a null rectangle.
    if (!perspective_->project({p.x - bounds_.midX(), p.y - bounds_.midY()}, q))
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return {q.x + position_.x, q.y + position_.y};
}

// Undoes pointToSuperlayer: position_ is taken off first and the centre of the bounds added last.
cg::Point Layer::pointFromSuperlayer(cg::Point p) const
{
    if (!perspective_)
        return transformToSuperlayer().inverted().apply(p);
    cg::Point q;
    if (!perspective_->unproject({p.x - position_.x, p.y - position_.y}, q))
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return {q.x + bounds_.midX(), q.y + bounds_.midY()};
}

bool Layer::perspectiveOnPathToRoot_() const
{
    for (const Layer* l = this; l; l = l->superlayer_)
        if (l->perspective_ && l->superlayer_)
            return true;
    return false;
}

cg::Point Layer::convertPointToLayer(cg::Point p, const Layer* layer) const
{
    // Without perspective on either path, each path collapses into one affine matrix. Otherwise
    // the point has to be carried through the layers one at a time. A null `layer` means the
    // root's coordinates.
    if (!perspectiveOnPathToRoot_() && !(layer && layer->perspectiveOnPathToRoot_())) {
        const cg::Point inRoot = transformToRoot().apply(p);
        return layer ? layer->transformToRoot().inverted().apply(inRoot) : inRoot;
    }
    for (const Layer* l = this; l->superlayer_; l = l->superlayer_)
        p = l->pointToSuperlayer(p);
    if (!layer)
        return p;
    std::vector<const Layer*> down;
    for (const Layer* l = layer; l->superlayer_; l = l->superlayer_)
        down.push_back(l);
    // The path was collected from `layer` upwards, so it is walked in reverse to go from the root
    // down.
    for (auto it = down.rbegin(); it != down.rend(); ++it)
        p = (*it)->pointFromSuperlayer(p);
    return p;
}

cg::Point Layer::convertPointFromLayer(cg::Point p, const Layer* layer) const
{
    if (layer)
        return layer->convertPointToLayer(p, this);
    if (!perspectiveOnPathToRoot_())
        return transformToRoot().inverted().apply(p);
    std::vector<const Layer*> down;
    for (const Layer* l = this; l->superlayer_; l = l->superlayer_)
        down.push_back(l);
    for (auto it = down.rbegin(); it != down.rend(); ++it)
        p = (*it)->pointFromSuperlayer(p);
    return p;
}

namespace {

// The bounding box of a rectangle's corners under `map`; null when one has no image.
template <typename Map>
cg::Rect boxOfCorners(const cg::Rect& r, const Map& map)
{
    const cg::Point corners[] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    // The box starts inside out, so the first corner sets all four limits.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const cg::Point& c : corners) {
        const cg::Point q = map(c);
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // One corner at infinity is enough to give up the whole box, as the remaining corners would
    // describe only part of the shape.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return cg::Rect::null();
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

cg::Rect Layer::convertRectToLayer(const cg::Rect& r, const Layer* layer) const
{
    if (!perspectiveOnPathToRoot_() && !(layer && layer->perspectiveOnPathToRoot_())) {
        const cg::AffineTransform fromRoot = layer ? layer->transformToRoot().inverted() : cg::AffineTransform{};
        return transformToRoot().concat(fromRoot).applyToRect(r);
    }
    // Perspective has no single affine matrix, so the four corners are converted separately and
    // boxed.
    return boxOfCorners(r, [&](cg::Point p) { return convertPointToLayer(p, layer); });
}

cg::Rect Layer::convertRectFromLayer(const cg::Rect& r, const Layer* layer) const
{
    if (layer)
        return layer->convertRectToLayer(r, this);
    if (!perspectiveOnPathToRoot_())
        return transformToRoot().inverted().applyToRect(r);
    return boxOfCorners(r, [&](cg::Point p) { return convertPointFromLayer(p, nullptr); });
}

cg::Rect Layer::frame() const
{
    if (!perspective_)
        return transformToSuperlayer().applyToRect(bounds_);
    return boxOfCorners(bounds_, [&](cg::Point p) { return pointToSuperlayer(p); });
}

void Layer::setFrame(const cg::Rect& frame)
{
    const cg::Rect f = frame.standardized();
    cg::Size size = f.size;
    if (!transform_.isIdentity()) {
        // The box of a w x h rectangle under the linear part is (|a|w + |c|h, |b|w + |d|h);
        // solve for w and h so the box is the frame's size.
        const double a = std::fabs(transform_.a), b = std::fabs(transform_.b);
        const double c = std::fabs(transform_.c), d = std::fabs(transform_.d);
        const double det = a * d - b * c;
        // For a quarter turn a = d = 0 and b = c = 1, so det is -1 and a 40 x 20 frame gives
        // bounds of 20 x 40. With det at zero there is no unique answer and the frame's size is
        // kept.
        if (det != 0.0)
            size = {(d * f.size.width - c * f.size.height) / det, (a * f.size.height - b * f.size.width) / det};
    }
    bounds_.size = size;
    // The transform turns about the centre of the bounds, so the frame's centre is the position.
    // The origin of the bounds is left alone.
    position_ = {f.midX(), f.midY()};
}

// Returns the number of sublayers when `layer` is not among them; callers compare against that.
size_t Layer::indexOf_(const Layer* layer) const
{
    for (size_t i = 0; i < sublayers_.size(); ++i)
        if (sublayers_[i].get() == layer)
            return i;
    return sublayers_.size();
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayer(layer, sublayers_.size()); }

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index)
{
    if (!layer || layer.get() == this)
        return;
    // A layer that contains this one cannot become its sublayer.
    for (const Layer* l = this; l; l = l->superlayer_)
        if (l == layer.get())
            return;
    // `layer` may refer to an entry of sublayers_ itself, which the erase below would overwrite or
    // destroy. The copy keeps both the pointer and the layer valid.
    auto keep = layer;
    if (layer->superlayer_ == this) {
        const size_t at = indexOf_(layer.get());
        sublayers_.erase(sublayers_.begin() + static_cast<std::ptrdiff_t>(at));
        // Removing an earlier entry shifts the rest down. Moving A to index 2 in A, B, C erases it
        // first, so it goes in at 1 and gives B, A, C.
        if (at < index)
            --index;
    } else {
        layer->removeFromSuperlayer();
    }
    // An index past the end means the front of the list order, that is, last.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = this;
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling)
{
    const size_t at = indexOf_(sibling);
    // With an unknown sibling the layer goes to the very back; insertSublayerAbove puts it at the
    // end instead.
    insertSublayer(layer, at == sublayers_.size() ? 0 : at);
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling)
{
    const size_t at = indexOf_(sibling);
    insertSublayer(layer, at == sublayers_.size() ? sublayers_.size() : at + 1);
}

void Layer::removeFromSuperlayer()
{
    Layer* parent = superlayer_;
    if (!parent)
        return;
    // The superlayer's list may hold the last reference, and the erase would then destroy this
    // layer before superlayer_ is cleared. This needs the layer to be owned by a shared_ptr.
    auto keep = shared_from_this();
    const size_t at = parent->indexOf_(this);
    if (at < parent->sublayers_.size())
        parent->sublayers_.erase(parent->sublayers_.begin() + static_cast<std::ptrdiff_t>(at));
    superlayer_ = nullptr;
}

void Layer::addAnimation(const Animation& animation, const std::string& key)
{
    auto record = std::make_shared<Animation>(animation);
    // Works on a copy of the caller's animation. The delay moves the start, and a negative one
    // counts as zero.
    record->beginTime = fnd::RunLoop::main().now() + std::max(0.0, animation.delay);
    // A key holds one animation at a time; the one it replaces gets its completion with false.
    removeAnimationForKey(key);
    animations_.emplace_back(key, record);
    const double total = record->totalTime();
    Transaction::noteAnimation_(total);
    // An endless animation gets no finish call, so it stays until it is removed.
    if (std::isinf(total))
        return;
    // The run loop must not keep the layer alive. If the layer is gone by then, a completion still
    // pending in the record is run directly.
    std::weak_ptr<Layer> weak = weak_from_this();
    auto finish = [weak, record] {
        if (auto self = weak.lock())
            self->finishAnimation_(record);
        else if (record->completion)
            record->completion(true);
    };
    if (total > 0)
        fnd::RunLoop::main().performAfter(total, finish);
    else
        fnd::RunLoop::main().perform(finish);
}

void Layer::finishAnimation_(const std::shared_ptr<Animation>& animation)
{
    // Looks for the record and not the key, so the finish call of a replaced animation cannot end
    // its successor under the same key.
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const auto& entry) { return entry.second == animation; });
    if (it == animations_.end())
        return; // removed earlier; its completion already ran
    // Otherwise the finished animation stays listed under its key until it is removed or replaced.
    if (animation->removedOnCompletion)
        animations_.erase(it);
    if (animation->completion) {
        // The callback is taken out of the record before it runs, so it cannot run twice, even if
        // it removes animations from this layer itself. A moved-from function has no defined
        // content, hence the explicit reset.
        auto completion = std::move(animation->completion);
        animation->completion = nullptr;
        completion(true);
    }
}

std::shared_ptr<const Animation> Layer::animationForKey(const std::string& key) const
{
    for (const auto& [k, a] : animations_)
        if (k == key)
            return a;
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : animations_)
        keys.push_back(entry.first);
    return keys;
}

void Layer::removeAnimationForKey(const std::string& key)
{
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const auto& e) { return e.first == key; });
    if (it == animations_.end())
        return;
    // Keeps the record alive past the erase, because its completion is still needed.
    auto record = it->second;
    animations_.erase(it);
    if (record->completion) {
        auto completion = std::move(record->completion);
        // Clearing the completion also silences the finish call that may still be waiting in the
        // run loop.
        record->completion = nullptr;
        fnd::RunLoop::main().perform([completion] { completion(false); });
    }
}

void Layer::removeAllAnimations()
{
    while (!animations_.empty())
        removeAnimationForKey(animations_.front().first);
}

void Layer::displayIfNeeded()
{
    if (!needsDisplay_)
        return;
    // Cleared before drawing, so a request made while drawing is not lost.
    needsDisplay_ = false;
    // Runs the drawing code for its effects only: the single-pixel bitmap is shared by all layers
    // and its content is not used here.
    static const auto scratch = cg::Image::create(1, 1);
    cg::Context context(scratch, 1.0);
    drawInContext(context);
}

void Layer::drawInContext(cg::Context& context)
{
    if (delegate_)
        delegate_->drawLayer(*this, context);
}

void Layer::drawContents_(cg::Context& context)
{
    const cg::Image& image = *contents_;
    // The size in points: 200 pixels at a contents scale of 2 take 100 points.
    const double w = image.width() / contentsScale_, h = image.height() / contentsScale_;
    cg::Rect r = bounds_;
    switch (contentsGravity_) {
    case ContentsGravity::Resize: break;
    case ContentsGravity::ResizeAspect:
    case ContentsGravity::ResizeAspectFill: {
        if (w <= 0 || h <= 0)
            return;
        const double sx = bounds_.size.width / w, sy = bounds_.size.height / h;
        // An image of 100 x 50 in bounds of 200 x 200 has ratios 2 and 4. ResizeAspect takes 2 and
        // draws 200 x 100; ResizeAspectFill takes 4 and draws 400 x 200, past the bounds.
        const double s = contentsGravity_ == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        r = {bounds_.midX() - w * s / 2, bounds_.midY() - h * s / 2, w * s, h * s};
        break;
    }
    case ContentsGravity::Center: r = {bounds_.midX() - w / 2, bounds_.midY() - h / 2, w, h}; break;
    case ContentsGravity::TopLeft: r = {bounds_.minX(), bounds_.minY(), w, h}; break;
    }
    // The whole image with linear filters needs no source rectangle or filter choice, so it takes
    // the simpler call.
    if (contentsRect_ == cg::Rect{0, 0, 1, 1} && minificationFilter_ == Filter::Linear &&
        magnificationFilter_ == Filter::Linear)
        context.drawImage(r, image);
    else
        drawContentsPart_(context, r);
}

void Layer::drawContentsPart_(cg::Context& context, const cg::Rect& r)
{
    // The contents rectangle picks the part of the bitmap that fills the layer's area.
    const cg::Image& image = *contents_;
    const cg::Rect source{contentsRect_.minX() * image.width(), contentsRect_.minY() * image.height(),
                          contentsRect_.width() * image.width(), contentsRect_.height() * image.height()};
    double dx = 1.0, dy = 0.0;
    // Measures one point along the layer's x axis in device pixels, so rotation and outer scaling
    // are included.
    cairo_user_to_device_distance(context.cairo(), &dx, &dy);
    const double shown = r.width() * std::hypot(dx, dy);
    // The filter depends on device pixels, not points: 64 source pixels over 50 points at scale 2
    // cover 100 pixels, which is magnification.
    const Filter filter = shown < source.width() ? minificationFilter_ : magnificationFilter_;
    context.drawImagePart(r, image, source,
                          filter == Filter::Nearest ? cg::Context::ImageFilter::Nearest
                                                    : cg::Context::ImageFilter::Linear);
}

void Layer::render(cg::Context& context)
{
    // Skips the sublayers too, since they are drawn from within this layer.
    if (hidden_ || opacity_ <= 0.0)
        return;
    // Cairo's matrix is affine and cannot hold a perspective, so this case bypasses concatCTM.
    if (perspective_) {
        renderWarped_(context);
        return;
    }
    context.saveGState();
    context.concatCTM(transformToSuperlayer());
    renderInContext(context);
    context.restoreGState();
}

// Draws in the layer's own coordinates, without its position or transform. The visibility test is
// repeated because this is also an entry point of its own.
void Layer::renderInContext(cg::Context& context)
{
    if (hidden_ || opacity_ <= 0.0)
        return;
    if (!mask_) {
        renderUnmasked_(context);
        return;
    }
    // The layer is drawn as a group, then composited through the mask's coverage, drawn
    // apart over the bounds at the device's scale.
    cairo_matrix_t ctm;
    cairo_get_matrix(context.cairo(), &ctm);
    // The square root of the determinant is the mean scale, unaffected by rotation: a context
    // scaled by 2 and turned gives 2.
    const double scale = std::sqrt(std::fabs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
    const int w = int(std::ceil(bounds_.size.width * scale)), h = int(std::ceil(bounds_.size.height * scale));
    const auto coverage = w > 0 && h > 0 ? cg::Image::create(w, h) : nullptr;
    // No coverage bitmap means nothing shows, sublayers included.
    if (!coverage)
        return;
    {
        cg::Context into(coverage, scale);
        into.translateCTM(-bounds_.minX(), -bounds_.minY());
        // The mask is placed like a sublayer, by its own position and transform, in coordinates
        // shifted so the corner of the bounds falls on pixel (0, 0).
        mask_->render(into);
    }
    context.beginTransparencyLayer(1.0);
    renderUnmasked_(context);
    context.endTransparencyLayerWithMask(bounds_, *coverage);
}

void Layer::renderUnmasked_(cg::Context& context)
{
    // The shadow comes first so that the layer covers it.
    if (shadowOpacity_ > 0.0 && shadowColor_.alpha > 0.0)
        renderShadow_(context);
    if (shouldRasterize_)
        renderRasterized_(context);
    else
        renderLayer_(context);
}

void Layer::renderRasterized_(cg::Context& context)
{
    const int w = static_cast<int>(std::ceil(bounds_.size.width * rasterizationScale_));
    const int h = static_cast<int>(std::ceil(bounds_.size.height * rasterizationScale_));
    auto raster = cg::Image::create(w, h);
    // Empty bounds or an oversized raster end here, with nothing drawn.
    if (!raster)
        return;
    {
        cg::Context into(raster, rasterizationScale_);
        // The bitmap covers just the bounds, so sublayers reaching beyond them are cut off when
        // rasterizing.
        into.translateCTM(-bounds_.minX(), -bounds_.minY());
        renderLayer_(into);
    }
    // The raster is shown larger than it was drawn when the target has more pixels per point.
    double dx = 1.0, dy = 0.0;
    cairo_user_to_device_distance(context.cairo(), &dx, &dy);
    const double deviceScale = std::hypot(dx, dy);
    const Filter filter = rasterizationScale_ < deviceScale ? magnificationFilter_ : minificationFilter_;
    context.drawImagePart(bounds_, *raster, {0, 0, double(w), double(h)},
                          filter == Filter::Nearest ? cg::Context::ImageFilter::Nearest
                                                    : cg::Context::ImageFilter::Linear);
}

namespace {

// Three passes of a running box average along rows, then along columns, of the alpha of
// an image's pixels: close to a Gaussian of the given standard deviation in pixels.
void blurAlpha(cg::Image& image, double sigma)
{
    cairo_surface_t* surface = image.surface();
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || w <= 0 || h <= 0)
        return;
    // Half the box width in pixels: a sigma of 2 gives 2, a window of five. It is at least 1, so
    // even a tiny sigma blurs a little.
    const int half = std::max(1, int(std::lround(sigma * 0.9)));
    std::vector<float> alpha(size_t(w) * size_t(h)), line;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = float((reinterpret_cast<uint32_t*>(data + y * stride)[x]) >> 24);
    // Blurs `count` lines of `length` samples; `step` separates samples within a line and `next`
    // the starts of lines. Swapping them lets the same code serve rows and columns.
    auto pass = [&](int count, int length, size_t step, size_t next) {
        line.resize(size_t(length));
        for (int n = 0; n < count; ++n) {
            float* at = alpha.data() + size_t(n) * next;
            for (int repeat = 0; repeat < 3; ++repeat) {
                double sum = 0;
                // Fills the window around sample 0. Positions outside the image count as zero, so
                // coverage fades towards the borders.
                for (int i = -half; i <= half; ++i)
                    sum += i >= 0 && i < length ? at[size_t(i) * step] : 0.0f;
                for (int i = 0; i < length; ++i) {
                    // Results go to a separate line because the original samples are still needed
                    // when they leave the window.
                    line[size_t(i)] = float(sum / (2 * half + 1));
                    const int out = i - half, in = i + half + 1;
                    // Slides the window by one sample, adding the one that enters and taking off
                    // the one that leaves, so the cost does not grow with the radius.
                    sum += (in < length ? at[size_t(in) * step] : 0.0f) - (out >= 0 ? at[size_t(out) * step] : 0.0f);
                }
                for (int i = 0; i < length; ++i)
                    at[size_t(i) * step] = line[size_t(i)];
            }
        }
    };
    pass(h, w, 1, size_t(w));
    pass(w, h, size_t(w), 1);
    // Only the alpha matters to a mask: the pixels become white of the blurred alpha.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Adding 0.5 rounds to nearest. In premultiplied form, white has each colour channel
            // equal to alpha.
            const uint32_t a = uint32_t(std::clamp(alpha[size_t(y) * size_t(w) + size_t(x)], 0.0f, 255.0f) + 0.5f);
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = a << 24 | a << 16 | a << 8 | a;
        }
    // Tells cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(surface);
}

} // namespace

void Layer::renderShadow_(cg::Context& context)
{
    // The layer is drawn apart at the device's scale, with room for the blur around it;
    // its blurred coverage is then painted in the shadow colour, moved by the offset.
    cairo_matrix_t ctm;
    cairo_get_matrix(context.cairo(), &ctm);
    const double scale = std::sqrt(std::fabs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
    // Written as a negated comparison so that a NaN scale is turned away as well.
    if (!(scale > 0.0) || bounds_.size.width <= 0 || bounds_.size.height <= 0)
        return;
    // A radius of 4 leaves 7 points. At scale 2 the blur below has a sigma of 4 pixels and a half
    // width of 4, so its three passes reach 12 pixels, or 6 points, and stay inside the margin.
    const double margin = std::ceil(shadowRadius_ * 1.5) + 1;
    const cg::Rect area = bounds_.insetBy(-margin, -margin);
    const auto shape = cg::Image::create(int(std::ceil(area.size.width * scale)), int(std::ceil(area.size.height * scale)));
    if (!shape)
        return;
    {
        cg::Context into(shape, scale);
        into.translateCTM(-area.minX(), -area.minY());
        // Takes the same route as renderUnmasked_, so the shadow has the outline of what is shown.
        // The layer's opacity is already in this coverage and weakens the shadow too.
        if (shouldRasterize_)
            renderRasterized_(into);
        else
            renderLayer_(into);
    }
    if (shadowRadius_ > 0.0)
        blurAlpha(*shape, shadowRadius_ * scale / 2.0);
    cg::Color color = shadowColor_;
    color.alpha *= shadowOpacity_;
    // The offset is applied in the layer's coordinates, so it turns and scales with the layer.
    context.drawImageAsMask(area.offsetBy(shadowOffset_.width, shadowOffset_.height), *shape, color);
}

void Layer::renderLayer_(cg::Context& context)
{
    context.saveGState();
    const bool group = opacity_ < 1.0;
    // Everything below is composited as one group; fading the parts separately would let the
    // background show through overlapping sublayers.
    if (group)
        context.beginTransparencyLayer(opacity_);
    // Clipping comes before any drawing, so it holds for the background, contents, sublayers and
    // border alike.
    if (masksToBounds_) {
        context.beginPath();
        context.addRoundedRect(bounds_, cornerRadius_);
        context.clip();
    }
    if (backgroundColor_) {
        context.setFillColor(*backgroundColor_);
        context.beginPath();
        context.addRoundedRect(bounds_, cornerRadius_);
        context.fillPath();
    }
    if (contents_)
        drawContents_(context);
    // A state of its own keeps changes made by the delegate or a subclass away from the sublayers
    // and the border.
    context.saveGState();
    drawInContext(context);
    context.restoreGState();
    needsDisplay_ = false;
    // Sorting a copy leaves the list order intact and keeps the sublayers alive while they draw.
    // The sort is stable, so equal z positions keep their list order.
    std::vector<std::shared_ptr<Layer>> order(sublayers_);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a->zPosition_ < b->zPosition_; });
    for (const auto& sub : order)
        sub->render(context);
    if (borderWidth_ > 0) {
        // The border lies inside the bounds, above the sublayers.
        context.setStrokeColor(borderColor_);
        context.setLineWidth(borderWidth_);
        context.beginPath();
        // A stroke is centred on its path. In bounds 100 wide, a border of 4 follows a path from 2
        // to 98 and covers 0 to 4 at the left; the radius shrinks by the same 2 so the outer
        // corner still matches.
        context.addRoundedRect(bounds_.insetBy(borderWidth_ / 2, borderWidth_ / 2),
                               std::max(0.0, cornerRadius_ - borderWidth_ / 2));
        context.strokePath();
    }
    if (group)
        context.endTransparencyLayer();
    context.restoreGState();
}

// ---- timing

double Layer::convertTimeFromLayer(double time, const Layer* layer) const
{
    // Up from `layer` to the media time, then down to this layer.
    for (const Layer* l = layer; l; l = l->superlayer_)
        time = l->speed_ != 0.0 ? (time - l->timeOffset_) / l->speed_ + l->beginTime_ : l->beginTime_;
    // A null `layer` skips the climb, so `time` is then taken as media time. On the way up, a
    // speed of zero cannot be divided out and the layer's begin time stands in.
    std::vector<const Layer*> path;
    for (const Layer* l = this; l; l = l->superlayer_)
        path.push_back(l);
    // Goes from the root down. With begin time 10, speed 2 and offset 1, an outer time of 13
    // becomes (13 - 10) * 2 + 1 = 7; the climb turns 7 back into 13.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        time = (time - (*it)->beginTime_) * (*it)->speed_ + (*it)->timeOffset_;
    return time;
}

// The same clock addAnimation uses for begin times, so the two can be compared.
double currentMediaTime() { return fnd::RunLoop::main().now(); }

void Layer::renderWarped_(cg::Context& context)
{
    // The layer and its sublayers are drawn flat at the device's scale, then every device
    // pixel the projected layer covers takes the bilinear sample of the point it shows.
    cairo_t* cr = context.cairo();
    cairo_matrix_t ctm;
    // render has not added this layer's transform, so the matrix maps the superlayer's coordinates
    // to device pixels.
    cairo_get_matrix(cr, &ctm);
    const double scale = std::sqrt(std::fabs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
    if (!(scale > 0.0) || bounds_.size.width <= 0 || bounds_.size.height <= 0)
        return;
    const auto flat = cg::Image::create(int(std::ceil(bounds_.size.width * scale)),
                                        int(std::ceil(bounds_.size.height * scale)));
    const std::shared_ptr<cg::Image> target = context.target();
    if (!flat || !target)
        return;
    {
        cg::Context flatContext(flat, scale);
        flatContext.translateCTM(-bounds_.origin.x, -bounds_.origin.y);
        // Calling render here would see the perspective again and recurse without end.
        renderInContext(flatContext);
    }
    cairo_surface_flush(flat->surface());

    const cg::Rect box = boxOfCorners(bounds_, [&](cg::Point p) {
        const cg::Point q = pointToSuperlayer(p);
        double x = q.x, y = q.y;
        cairo_matrix_transform_point(&ctm, &x, &y);
        return cg::Point{x, y};
    });
    // If any corner cannot be projected, the layer is not drawn at all.
    if (box.isNull())
        return;
    const double x0 = box.minX(), y0 = box.minY(), x1 = box.maxX(), y1 = box.maxY();
    // Only the part of the box inside the target is computed, which bounds the work when the
    // projection is huge.
    const int left = std::max(0, int(std::floor(x0))), top = std::max(0, int(std::floor(y0)));
    const int right = std::min(target->width(), int(std::ceil(x1)));
    const int bottom = std::min(target->height(), int(std::ceil(y1)));
    if (right <= left || bottom <= top)
        return;

    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top);
    cairo_surface_flush(out);
    const unsigned char* src = cairo_image_surface_get_data(flat->surface());
    const int srcStride = cairo_image_surface_get_stride(flat->surface());
    const int srcW = flat->width(), srcH = flat->height();
    unsigned char* dst = cairo_image_surface_get_data(out);
    const int dstStride = cairo_image_surface_get_stride(out);
    cairo_matrix_t inverse = ctm;
    if (!src || !dst || cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return;
    }
    auto texel = [&](int x, int y) -> uint32_t {
        // Samples outside the flat bitmap are transparent, which softens the layer's edges when
        // they are blended in.
        if (x < 0 || y < 0 || x >= srcW || y >= srcH)
            return 0;
        return reinterpret_cast<const uint32_t*>(src + size_t(y) * size_t(srcStride))[x];
    };
    for (int v = top; v < bottom; ++v) {
        auto* row = reinterpret_cast<uint32_t*>(dst + size_t(v - top) * size_t(dstStride));
        for (int u = left; u < right; ++u) {
            // Works backwards from the centre of each device pixel to the point of the layer it
            // shows, so the result has no holes.
            double x = u + 0.5, y = v + 0.5;
            cairo_matrix_transform_point(&inverse, &x, &y);
            const cg::Point local = pointFromSuperlayer({x, y});
            // Sample centres lie at half pixels: 3.25 points from the origin at scale 2 is 6.5,
            // which is exactly sample 6.
            const double sx = (local.x - bounds_.origin.x) * scale - 0.5;
            const double sy = (local.y - bounds_.origin.y) * scale - 0.5;
            // Must come before the conversion to int, which is undefined for infinity. The slack
            // of one sample keeps the soft edge.
            if (!std::isfinite(sx) || !std::isfinite(sy) || sx < -1 || sy < -1 || sx > srcW || sy > srcH) {
                row[u - left] = 0;
                continue;
            }
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            const double fx = sx - ix, fy = sy - iy;
            const uint32_t p00 = texel(ix, iy), p10 = texel(ix + 1, iy);
            const uint32_t p01 = texel(ix, iy + 1), p11 = texel(ix + 1, iy + 1);
            uint32_t pixel = 0;
            // Each byte is blended on its own, first along x, then along y: 100 and 200 at fx =
            // 0.25 give 125. Premultiplied values make this correct for colours next to
            // transparent pixels.
            for (int shift = 0; shift < 32; shift += 8) {
                auto channel = [shift](uint32_t p) { return double((p >> shift) & 0xFF); };
                const double upper = channel(p00) + (channel(p10) - channel(p00)) * fx;
                const double lower = channel(p01) + (channel(p11) - channel(p01)) * fx;
                const double value = upper + (lower - upper) * fy;
                pixel |= uint32_t(std::clamp(std::lround(value), 0L, 255L)) << shift;
            }
            row[u - left] = pixel;
        }
    }
    cairo_surface_mark_dirty(out);
    cairo_save(cr);
    // The warped bitmap is already in device pixels, so the matrix must not apply again; the clip
    // in force still does.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, out, left, top);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(out);
}

} // namespace ca
