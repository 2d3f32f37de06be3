#include "graphics/Layer.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "graphics/Transaction.h"

namespace ca {

Layer::~Layer()
{
    for (auto& sub : sublayers_)
        sub->superlayer_ = nullptr;
}

void Layer::setBounds(const cg::Rect& bounds) { bounds_ = bounds; }
void Layer::setPosition(cg::Point position) { position_ = position; }
void Layer::setAffineTransform(const cg::AffineTransform& transform) { transform_ = transform; }
void Layer::setOpacity(double opacity) { opacity_ = std::clamp(opacity, 0.0, 1.0); }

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
    for (const Layer* l = this; l->superlayer_; l = l->superlayer_)
        t = t.concat(l->transformToSuperlayer());
    return t;
}

cg::Point Layer::convertPointToLayer(cg::Point p, const Layer* layer) const
{
    const cg::Point inRoot = transformToRoot().apply(p);
    return layer ? layer->transformToRoot().inverted().apply(inRoot) : inRoot;
}

cg::Point Layer::convertPointFromLayer(cg::Point p, const Layer* layer) const
{
    const cg::Point inRoot = layer ? layer->transformToRoot().apply(p) : p;
    return transformToRoot().inverted().apply(inRoot);
}

cg::Rect Layer::frame() const { return transformToSuperlayer().applyToRect(bounds_); }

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
        if (det != 0.0)
            size = {(d * f.size.width - c * f.size.height) / det, (a * f.size.height - b * f.size.width) / det};
    }
    bounds_.size = size;
    position_ = {f.midX(), f.midY()};
}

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
    auto keep = layer;
    if (layer->superlayer_ == this) {
        const size_t at = indexOf_(layer.get());
        sublayers_.erase(sublayers_.begin() + static_cast<std::ptrdiff_t>(at));
        if (at < index)
            --index;
    } else {
        layer->removeFromSuperlayer();
    }
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = this;
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling)
{
    const size_t at = indexOf_(sibling);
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
    auto keep = shared_from_this();
    const size_t at = parent->indexOf_(this);
    if (at < parent->sublayers_.size())
        parent->sublayers_.erase(parent->sublayers_.begin() + static_cast<std::ptrdiff_t>(at));
    superlayer_ = nullptr;
}

void Layer::addAnimation(const Animation& animation, const std::string& key)
{
    auto record = std::make_shared<Animation>(animation);
    record->beginTime = fnd::RunLoop::main().now() + std::max(0.0, animation.delay);
    removeAnimationForKey(key);
    animations_.emplace_back(key, record);
    const double total = record->totalTime();
    Transaction::noteAnimation_(total);
    if (std::isinf(total))
        return;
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
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const auto& entry) { return entry.second == animation; });
    if (it == animations_.end())
        return; // removed earlier; its completion already ran
    if (animation->removedOnCompletion)
        animations_.erase(it);
    if (animation->completion) {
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
    auto record = it->second;
    animations_.erase(it);
    if (record->completion) {
        auto completion = std::move(record->completion);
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
    needsDisplay_ = false;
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
    const double w = image.width() / contentsScale_, h = image.height() / contentsScale_;
    cg::Rect r = bounds_;
    switch (contentsGravity_) {
    case ContentsGravity::Resize: break;
    case ContentsGravity::ResizeAspect:
    case ContentsGravity::ResizeAspectFill: {
        if (w <= 0 || h <= 0)
            return;
        const double sx = bounds_.size.width / w, sy = bounds_.size.height / h;
        const double s = contentsGravity_ == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        r = {bounds_.midX() - w * s / 2, bounds_.midY() - h * s / 2, w * s, h * s};
        break;
    }
    case ContentsGravity::Center: r = {bounds_.midX() - w / 2, bounds_.midY() - h / 2, w, h}; break;
    case ContentsGravity::TopLeft: r = {bounds_.minX(), bounds_.minY(), w, h}; break;
    }
    context.drawImage(r, image);
}

void Layer::render(cg::Context& context)
{
    if (hidden_ || opacity_ <= 0.0)
        return;
    context.saveGState();
    context.concatCTM(transformToSuperlayer());
    renderInContext(context);
    context.restoreGState();
}

void Layer::renderInContext(cg::Context& context)
{
    if (hidden_ || opacity_ <= 0.0)
        return;
    context.saveGState();
    const bool group = opacity_ < 1.0;
    if (group)
        context.beginTransparencyLayer(opacity_);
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
    context.saveGState();
    drawInContext(context);
    context.restoreGState();
    needsDisplay_ = false;
    for (const auto& sub : std::vector<std::shared_ptr<Layer>>(sublayers_))
        sub->render(context);
    if (borderWidth_ > 0) {
        // The border lies inside the bounds, above the sublayers.
        context.setStrokeColor(borderColor_);
        context.setLineWidth(borderWidth_);
        context.beginPath();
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
    std::vector<const Layer*> path;
    for (const Layer* l = this; l; l = l->superlayer_)
        path.push_back(l);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        time = (time - (*it)->beginTime_) * (*it)->speed_ + (*it)->timeOffset_;
    return time;
}

double currentMediaTime() { return fnd::RunLoop::main().now(); }

} // namespace ca
