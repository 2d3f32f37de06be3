/*
 * Keeps a tree of views and a parallel tree of layers in step: geometry and look are written
 * straight to the layer, while order, window and tint live in the views. Setters read the old
 * value, change the layer, then hand both values to recordAnimation_, which adds an animation only
 * inside an animateWithDuration block. Changes to the tree pass through insertSubview and
 * removeFromSuperview, which also carry the window down and tell view controllers that they appear
 * or disappear. Layout and display are only marked by the setters and done later by layoutIfNeeded
 * and displayIfNeeded, parents first. Callbacks may change the tree at nearly every step, hence
 * the copied lists and held pointers.
 */
#include "ui/View.h"

#include <algorithm>

#include "foundation/RunLoop.h"
#include "graphics/Transaction.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {

// The settings of one running animateWithDuration call; it stays on the stack only while the
// caller's changes are being made.
struct AnimationBlock {
    double duration = 0.0;
    double delay = 0.0;
    ca::TimingFunction timing = ca::TimingFunction::EaseInEaseOut;
    bool repeats = false;
};

// Animation blocks nest; only the main thread changes views.
std::vector<AnimationBlock>& animationBlocks()
{
    static std::vector<AnimationBlock> blocks;
    return blocks;
}

bool& animationsEnabled()
{
    static bool enabled = true;
    return enabled;
}

ca::TimingFunction timingOf(AnimationOptions options)
{
    // Bits 16 and 17 hold the curve as a number from 0 to 3, not as separate flags. Repeat with
    // CurveEaseOut is 8 + (2 << 16); the mask drops the 8 and leaves EaseOut, while EaseIn
    // combined with EaseOut reads as Linear.
    switch (static_cast<uint32_t>(options) & (3u << 16)) {
    case 1u << 16: return ca::TimingFunction::EaseIn;
    case 2u << 16: return ca::TimingFunction::EaseOut;
    case 3u << 16: return ca::TimingFunction::Linear;
    default: return ca::TimingFunction::EaseInEaseOut;
    }
}

ca::AnimationValue colorValue(const std::optional<Color>& c)
{
    // No colour counts as transparent black, so a background set for the first time has a start
    // value to fade in from.
    return c ? ca::AnimationValue(c->cgColor()) : ca::AnimationValue(cg::Color{0, 0, 0, 0});
}

} // namespace

View::View() { layer_->setDelegate(this); }

View::View(const cg::Rect& frame) : View() { layer_->setFrame(frame); }

View::~View()
{
    // The layer is shared and may outlive the view, so its plain pointer back to the view is
    // cleared first.
    layer_->setDelegate(nullptr);
    for (auto& sub : subviews_) {
        // Subviews held elsewhere survive their parent. The back pointer goes before the window,
        // so that callbacks run by setWindow_ cannot reach the view being destroyed.
        sub->superview_ = nullptr;
        sub->setWindow_(nullptr);
    }
}

// Geometry -----------------------------------------------------------------------------

void View::sizeChanged_(cg::Size old)
{
    // A change of origin alone marks nothing: bounds going from (0, 0, 100, 50) to (0, 20, 100,
    // 50) only shift the content and need no new layout.
    if (bounds().size != old) {
        setNeedsLayout();
        if (contentMode_ == ContentMode::Redraw)
            setNeedsDisplay();
    }
}

void View::setFrame(const cg::Rect& frame)
{
    // A frame is stored as position and bounds, so both are read before the change and recorded
    // separately afterwards; a plain move records only the position, since equal values are
    // skipped.
    const cg::Rect oldBounds = bounds();
    const cg::Point oldCenter = center();
    layer_->setFrame(frame);
    recordAnimation_("position", oldCenter, center());
    recordAnimation_("bounds", oldBounds, bounds());
    sizeChanged_(oldBounds.size);
}

void View::setBounds(const cg::Rect& bounds)
{
    const cg::Rect old = this->bounds();
    layer_->setBounds(bounds);
    recordAnimation_("bounds", old, bounds);
    sizeChanged_(old.size);
}

void View::setCenter(cg::Point center)
{
    const cg::Point old = this->center();
    layer_->setPosition(center);
    recordAnimation_("position", old, center);
}

void View::setTransform(const cg::AffineTransform& transform)
{
    const cg::AffineTransform old = this->transform();
    layer_->setAffineTransform(transform);
    recordAnimation_("transform", old, transform);
}

// Hierarchy ----------------------------------------------------------------------------

size_t View::indexOf_(const View* view) const
{
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == view)
            return i;
    // Not found is reported as the size of the list, which callers must test before using the
    // result as an index.
    return subviews_.size();
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& newView, size_t index)
{
    // A copy: the argument may be an element of subviews_, which changes below.
    const std::shared_ptr<View> view = newView;
    // Refuses null, the view itself and any ancestor of this view, since each of the latter two
    // would close a loop in the tree.
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    if (view->superview_ == this) {
        // Reordering only.
        const size_t at = indexOf_(view.get());
        subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(at));
        // The index counts positions before the removal, so it drops by one when the view stood in
        // front of it in the list. In A, B, C, inserting A at 2 erases it, turns 2 into 1 and
        // gives B, A, C.
        if (at < index)
            --index;
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    } else {
        view->removeFromSuperview();
        view->willMoveToSuperview(this);
        // The index is limited only now because leaving the old superview and the callback above
        // may have changed this list.
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        view->superview_ = this;
        // Runs after the view is in the list and has its superview, so controllers told about the
        // window find their views already in place.
        view->setWindow_(window_);
    }
    // Layers follow the order of the views: put the layer just above the previous
    // subview's layer, or below the next one's, or first when alone.
    const size_t at = indexOf_(view.get());
    if (at > 0)
        layer_->insertSublayerAbove(view->layer_, subviews_[at - 1]->layer_.get());
    else if (subviews_.size() > 1)
        layer_->insertSublayerBelow(view->layer_, subviews_[1]->layer_.get());
    else
        layer_->addSublayer(view->layer_);
    view->didMoveToSuperview();
    didAddSubview(view.get());
    view->setNeedsLayout();
    setNeedsLayout();
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling)
{
    const size_t at = indexOf_(sibling);
    // An unknown sibling puts the view at the very back here, and at the very front in
    // insertSubviewAbove.
    insertSubview(view, at == subviews_.size() ? 0 : at);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling)
{
    const size_t at = indexOf_(sibling);
    insertSubview(view, at == subviews_.size() ? subviews_.size() : at + 1);
}

void View::removeFromSuperview()
{
    View* parent = superview_;
    if (!parent)
        return;
    // The parent's list may hold the last reference, and erasing it below would destroy this view
    // halfway through. The view must therefore be owned by a shared_ptr, or this call throws.
    auto keep = shared_from_this();
    parent->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    // Looked up after the two callbacks, which may have moved the view within the list or taken it
    // out.
    const size_t at = parent->indexOf_(this);
    if (at < parent->subviews_.size())
        parent->subviews_.erase(parent->subviews_.begin() + static_cast<std::ptrdiff_t>(at));
    layer_->removeFromSuperlayer();
    superview_ = nullptr;
    setWindow_(nullptr);
    didMoveToSuperview();
    parent->setNeedsLayout();
}

void View::bringSubviewToFront(const View* view)
{
    const size_t at = indexOf_(view);
    // The size is one past the end, and insertSubview corrects it for the removal: in A, B, C,
    // bringing A forward uses 3, then 2, and gives B, C, A.
    if (at < subviews_.size())
        insertSubview(subviews_[at], subviews_.size());
}

void View::sendSubviewToBack(const View* view)
{
    const size_t at = indexOf_(view);
    if (at < subviews_.size())
        insertSubview(subviews_[at], 0);
}

bool View::isDescendantOfView(const View* view) const
{
    // The walk starts at this view, so a view counts as its own descendant; insertSubview and
    // setWindow_ rely on that.
    for (const View* v = this; v; v = v->superview_)
        if (v == view)
            return true;
    return false;
}

std::shared_ptr<View> View::viewWithTag(int64_t tag)
{
    // Depth first, with the view before its subviews. Tags start at 0, so a search for 0 usually
    // stops at the first view asked.
    if (tag_ == tag)
        return shared_from_this();
    for (auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag))
            return found;
    return nullptr;
}

void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

void View::collectControllers_(std::vector<ViewController*>& out)
{
    // A controller is listed before those deeper in the tree, which sets the order of the
    // appearance callbacks.
    if (viewController_)
        out.push_back(viewController_);
    for (auto& sub : subviews_)
        sub->collectControllers_(out);
}

void View::setWindowRecursive_(Window* window)
{
    if (window_ == window)
        return;
    window_ = window;
    didMoveToWindow();
    // The list is copied after didMoveToWindow, so subviews added by that callback are included;
    // those that already have the window return at once.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_))
        sub->setWindowRecursive_(window);
}

void View::setWindow_(Window* window)
{
    if (window_ == window)
        return;
    const bool appearing = window != nullptr && window_ == nullptr;
    const bool disappearing = window == nullptr && window_ != nullptr;
    // A direct move from one window to another is neither appearing nor disappearing, so the views
    // learn of it but the controllers get no transition.
    if (!appearing && !disappearing) {
        setWindowRecursive_(window);
        return;
    }
    // Controllers whose views enter or leave a window appear or disappear with them.
    // Their callbacks may change the tree while the window is not yet (or still) set,
    // for example a tab chosen in viewWillAppear, so the tree is looked at again
    // afterwards: controllers added meanwhile go through the same transition, those
    // taken away end up disappeared. The controllers are kept alive meanwhile.
    std::vector<ViewController*> told;
    collectControllers_(told);
    std::vector<std::shared_ptr<ViewController>> keep;
    for (auto* c : told)
        if (auto held = c->weak_from_this().lock())
            keep.push_back(std::move(held));
    // Checked anew for each controller, because the callback of an earlier one may have taken this
    // one's view out of the subtree.
    for (auto* c : told)
        if (c->isViewLoaded() && c->view()->isDescendantOfView(this))
            c->beginAppearanceTransition(appearing, false);
    setWindowRecursive_(window);
    std::vector<ViewController*> now;
    collectControllers_(now);
    // A repeated transition is ignored, so only the controllers added meanwhile begin here.
    for (auto* c : now)
        c->beginAppearanceTransition(appearing, false);
    for (auto* c : told)
        if (std::find(now.begin(), now.end(), c) == now.end()) {
            c->beginAppearanceTransition(false, false);
            c->endAppearanceTransition();
        }
    // Ends come only after the whole subtree has its new window, so the closing callbacks see the
    // final state.
    for (auto* c : now)
        c->endAppearanceTransition();
}

// Look ---------------------------------------------------------------------------------

void View::setHidden(bool hidden) { layer_->setHidden(hidden); }

void View::setAlpha(double alpha)
{
    const double old = this->alpha();
    layer_->setOpacity(alpha);
    // The end value is read back from the layer, so the record matches what the layer holds rather
    // than what was passed in.
    recordAnimation_("opacity", old, this->alpha());
}

std::optional<Color> View::backgroundColor() const
{
    if (auto c = layer_->backgroundColor())
        return Color(*c);
    return std::nullopt;
}

void View::setBackgroundColor(std::optional<Color> color)
{
    const auto old = backgroundColor();
    if (color)
        layer_->setBackgroundColor(color->cgColor());
    else
        layer_->setBackgroundColor(std::nullopt);
    recordAnimation_("backgroundColor", colorValue(old), colorValue(color));
}

Color View::tintColor() const
{
    // Inheritance is worked out on each call and nothing is cached, so a view moved under another
    // superview takes on its tint without further work.
    for (const View* v = this; v; v = v->superview_)
        if (v->tintColor_)
            return *v->tintColor_;
    return Color::systemBlueColor();
}

void View::setTintColor(std::optional<Color> color)
{
    tintColor_ = color;
    // The views below that inherit the tint see it change too.
    std::vector<View*> pending{this};
    while (!pending.empty()) {
        View* v = pending.back();
        pending.pop_back();
        v->tintColorDidChange();
        // A subview with its own tint cuts off its whole branch, because everything below it
        // inherits from there instead.
        for (auto& sub : v->subviews_)
            if (!sub->tintColor_)
                pending.push_back(sub.get());
    }
}

void View::tintColorDidChange() { setNeedsDisplay(); }

void View::setContentMode(ContentMode mode) { contentMode_ = mode; }

// Layout and drawing --------------------------------------------------------------------

void View::layoutIfNeeded()
{
    auto keep = weak_from_this().lock(); // null for a view not held by a shared_ptr
    if (needsLayout_) {
        // Cleared before the callbacks, so a setNeedsLayout made during layout survives and asks
        // for another pass.
        needsLayout_ = false;
        if (viewController_)
            viewController_->viewWillLayoutSubviews();
        layoutSubviews();
        if (viewController_)
            viewController_->viewDidLayoutSubviews();
    }
    // Subviews are visited even when this view was not marked. Coming after the parent's layout,
    // they handle in the same pass any size it has just given them.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_))
        sub->layoutIfNeeded();
}

void View::layoutSubviews() {}

// The default answer is the present size, so sizeToFit changes nothing until a subclass overrides
// this.
cg::Size View::sizeThatFits(cg::Size) const { return bounds().size; }

void View::sizeToFit()
{
    const cg::Size s = sizeThatFits(bounds().size);
    const cg::Rect f = frame();
    setFrame({f.origin, s});
}

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }

void View::displayIfNeeded()
{
    // drawRect may drop the last outside reference to this view, so it is held until the walk
    // ends; a view without a shared_ptr just gets null here.
    auto keep = weak_from_this().lock();
    layer_->displayIfNeeded();
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_))
        sub->displayIfNeeded();
}

void View::drawRect(cg::Context&, const cg::Rect&) {}

void View::drawLayer(ca::Layer&, cg::Context& context)
{
    // The drawing goes to a backing store of the view's own, its bounds, composited over
    // what lies beneath: clearing in drawRect clears only what this view drew.
    const cg::Rect b = bounds();
    context.saveGState();
    // Starts an empty path, so that nothing left over from earlier drawing joins the clip area.
    context.beginPath();
    context.addRect(b);
    context.clip();
    context.beginTransparencyLayer(1.0);
    drawRect(context, b);
    context.endTransparencyLayer();
    context.restoreGState();
}

// Hit testing and conversion ----------------------------------------------------------------

std::shared_ptr<View> View::hitTest(cg::Point point, const Event* event)
{
    // A failure here rules out the whole branch, so a subview reaching outside this view's bounds
    // gets no touches on the part that sticks out.
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01 || !pointInside(point, event))
        return nullptr;
    // Later subviews lie in front, so the search runs backwards and the topmost hit wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto& sub = *it;
        // The layer takes account of position, bounds origin and transform: for an untransformed
        // subview framed at (20, 30) with zero bounds origin, (25, 35) becomes (5, 5).
        const cg::Point local = sub->layer_->pointFromSuperlayer(point);
        if (auto hit = sub->hitTest(local, event))
            return hit;
    }
    return shared_from_this();
}

bool View::pointInside(cg::Point point, const Event*) const { return bounds().contains(point); }

cg::Point View::convertPointToView(cg::Point point, const View* view) const
{
    // A null view is passed on as a null layer, which stands for the root of the tree.
    return layer_->convertPointToLayer(point, view ? view->layer_.get() : nullptr);
}

cg::Point View::convertPointFromView(cg::Point point, const View* view) const
{
    return layer_->convertPointFromLayer(point, view ? view->layer_.get() : nullptr);
}

cg::Rect View::convertRectToView(const cg::Rect& rect, const View* view) const
{
    return layer_->convertRectToLayer(rect, view ? view->layer_.get() : nullptr);
}

cg::Rect View::convertRectFromView(const cg::Rect& rect, const View* view) const
{
    return layer_->convertRectFromLayer(rect, view ? view->layer_.get() : nullptr);
}

// Touches --------------------------------------------------------------------------------

void View::touchesBegan(const TouchSet& touches, const Event* event)
{
    // Touches climb until an override keeps them by not calling the base method; at the root they
    // are dropped.
    if (superview_)
        superview_->touchesBegan(touches, event);
}

void View::touchesMoved(const TouchSet& touches, const Event* event)
{
    if (superview_)
        superview_->touchesMoved(touches, event);
}

void View::touchesEnded(const TouchSet& touches, const Event* event)
{
    if (superview_)
        superview_->touchesEnded(touches, event);
}

void View::touchesCancelled(const TouchSet& touches, const Event* event)
{
    if (superview_)
        superview_->touchesCancelled(touches, event);
}

// Animations -----------------------------------------------------------------------------

void View::animateWithDuration(double duration, double delay, AnimationOptions options,
                               const std::function<void()>& animations, std::function<void(bool)> completion)
{
    AnimationBlock block;
    // Negative times count as zero. A zero duration records no animation, yet the completion still
    // waits for the delay.
    block.duration = std::max(0.0, duration);
    block.delay = std::max(0.0, delay);
    block.timing = timingOf(options);
    block.repeats = hasOption(options, AnimationOptions::Repeat);
    // Must be in place before the changes are made, as recordAnimation_ reads the last block; in
    // nested calls the inner settings apply until the pop below.
    animationBlocks().push_back(block);
    ca::Transaction::begin();
    if (animations)
        animations();
    ca::Transaction::commit();
    animationBlocks().pop_back();
    if (completion && !block.repeats) {
        auto run = [completion = std::move(completion)] { completion(true); };
        // An instant animation still completes on the next pump, never synchronously.
        const double total = block.delay + block.duration;
        // With a delay of 0.2 and a duration of 0.3 the completion is due after 0.5 seconds. It
        // rests on the timer alone and always receives true.
        if (total > 0)
            fnd::RunLoop::main().performAfter(total, std::move(run));
        else
            fnd::RunLoop::main().perform(std::move(run));
    }
}

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               std::function<void(bool)> completion)
{
    animateWithDuration(duration, 0.0, AnimationOptions::None, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& actions)
{
    // The former setting is put back rather than true, so a nested call does not switch animations
    // on again for the outer one.
    const bool was = animationsEnabled();
    animationsEnabled() = false;
    if (actions)
        actions();
    animationsEnabled() = was;
}

bool View::areAnimationsEnabled() { return animationsEnabled(); }
void View::setAnimationsEnabled(bool enabled) { animationsEnabled() = enabled; }

void View::recordAnimation_(const char* keyPath, const ca::AnimationValue& from, const ca::AnimationValue& to)
{
    // Called after the layer already has its new value, so returning here means the change simply
    // shows at once.
    if (animationBlocks().empty() || !animationsEnabled() || from == to)
        return;
    // Only the innermost block counts: one with zero duration inside a block of 0.3 seconds makes
    // its changes without animation.
    const AnimationBlock& block = animationBlocks().back();
    if (block.duration <= 0.0)
        return;
    ca::Animation animation;
    animation.keyPath = keyPath;
    animation.fromValue = from;
    animation.toValue = to;
    animation.duration = block.duration;
    animation.delay = block.delay;
    animation.timingFunction = block.timing;
    animation.repeatCount = block.repeats ? ca::Animation::kForever : 0.0;
    layer_->addAnimation(animation, keyPath);
}

} // namespace ui
