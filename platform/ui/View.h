// A rectangle of the screen: geometry (kept in its backing layer), hierarchy, look,
// layout, drawing, hit testing and touch handling. Views are held by std::shared_ptr;
// a view's superview is a plain back pointer that its superview clears.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/AffineTransform.h"
#include "graphics/Context.h"
#include "graphics/Geometry.h"
#include "graphics/Layer.h"
#include "ui/Color.h"
#include "ui/Touch.h"

namespace ui {

class ViewController;
class Window;

// Top keeps the natural size, centred across the top edge.
enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, TopLeft, Top };

enum class AnimationOptions : uint32_t {
    None = 0,
    AllowUserInteraction = 1u << 1,
    BeginFromCurrentState = 1u << 2,
    Repeat = 1u << 3,
    Autoreverse = 1u << 4,
    CurveEaseInOut = 0,
    CurveEaseIn = 1u << 16,
    CurveEaseOut = 2u << 16,
    CurveLinear = 3u << 16,
};
constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b)
{
    return static_cast<AnimationOptions>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool hasOption(AnimationOptions set, AnimationOptions option)
{
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(option)) == static_cast<uint32_t>(option);
}

class View : public std::enable_shared_from_this<View>, protected ca::LayerDelegate {
public:
    View();
    explicit View(const cg::Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const std::shared_ptr<ca::Layer>& layer() const { return layer_; }

    // Geometry. The frame is in the superview's coordinates; bounds and transform
    // work as a layer's (the transform turns and scales around the centre).
    cg::Rect frame() const { return layer_->frame(); }
    virtual void setFrame(const cg::Rect& frame);
    cg::Rect bounds() const { return layer_->bounds(); }
    virtual void setBounds(const cg::Rect& bounds);
    cg::Point center() const { return layer_->position(); }
    void setCenter(cg::Point center);
    cg::AffineTransform transform() const { return layer_->affineTransform(); }
    void setTransform(const cg::AffineTransform& transform);

    // Hierarchy.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& newView, size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOfView(const View* view) const;
    std::shared_ptr<View> viewWithTag(int64_t tag);
    Window* window() const { return window_; }
    // The controller whose view this is, if any.
    ViewController* viewController() const { return viewController_; }

    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // Look.
    bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden);
    double alpha() const { return layer_->opacity(); }
    virtual void setAlpha(double alpha);
    std::optional<Color> backgroundColor() const;
    virtual void setBackgroundColor(std::optional<Color> color);
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // The nearest tint set on this view or a superview; blue when none is.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    virtual void tintColorDidChange();
    ContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(ContentMode mode);
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    virtual void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

    // Accessibility: whether a screen reader reads the view as one element, what it says
    // for it, and the language it says it in ("en-US"; empty: the user's own).
    bool isAccessibilityElement() const { return accessibilityElement_; }
    void setIsAccessibilityElement(bool element) { accessibilityElement_ = element; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    const std::string& accessibilityLanguage() const { return accessibilityLanguage_; }
    void setAccessibilityLanguage(std::string language) { accessibilityLanguage_ = std::move(language); }

    // Layout: setNeedsLayout marks the view; layoutIfNeeded lays out the marked views of
    // this subtree, parents first. Rendering and touch delivery lay out first.
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews();
    virtual cg::Size sizeThatFits(cg::Size size) const;
    void sizeToFit();

    // Drawing: drawRect runs whenever the view is rendered; setNeedsDisplay marks it.
    virtual void setNeedsDisplay();
    void setNeedsDisplayInRect(const cg::Rect&) { setNeedsDisplay(); }
    bool needsDisplay() const { return layer_->needsDisplay(); }
    // Runs drawRect for the marked views of this subtree (without producing pixels).
    void displayIfNeeded();
    virtual void drawRect(cg::Context& context, const cg::Rect& rect);

    // Hit testing, in this view's coordinates.
    virtual std::shared_ptr<View> hitTest(cg::Point point, const Event* event);
    virtual bool pointInside(cg::Point point, const Event* event) const;
    // Between this view and `view` (nullptr: the window or the root of this tree).
    cg::Point convertPointToView(cg::Point point, const View* view) const;
    cg::Point convertPointFromView(cg::Point point, const View* view) const;
    cg::Rect convertRectToView(const cg::Rect& rect, const View* view) const;
    cg::Rect convertRectFromView(const cg::Rect& rect, const View* view) const;

    // Touches. The defaults pass the touches on to the superview, as a responder
    // passes what it does not handle to the next one.
    virtual void touchesBegan(const TouchSet& touches, const Event* event);
    virtual void touchesMoved(const TouchSet& touches, const Event* event);
    virtual void touchesEnded(const TouchSet& touches, const Event* event);
    virtual void touchesCancelled(const TouchSet& touches, const Event* event);

    // Animations: the block's changes apply at once; each changed property of a view
    // gets an animation record on its layer for the duration, and the completion runs
    // on the main run loop when delay + duration have passed (never for Repeat).
    static void animateWithDuration(double duration, double delay, AnimationOptions options,
                                    const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& actions);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);

    // Internal links kept by the window and view controllers.
    void setViewController_(ViewController* controller) { viewController_ = controller; }
    void setWindow_(Window* window);

protected:
    void drawLayer(ca::Layer& layer, cg::Context& context) override;
    // Records an animation of `keyPath` when inside an animation block.
    void recordAnimation_(const char* keyPath, const ca::AnimationValue& from, const ca::AnimationValue& to);

private:
    void collectControllers_(std::vector<ViewController*>& out);
    void setWindowRecursive_(Window* window);
    size_t indexOf_(const View* view) const;
    void sizeChanged_(cg::Size old);

    std::shared_ptr<ca::Layer> layer_ = std::make_shared<ca::Layer>();
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    Window* window_ = nullptr;
    ViewController* viewController_ = nullptr;
    bool opaque_ = true;
    std::optional<Color> tintColor_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    int64_t tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool accessibilityElement_ = false;
    std::string accessibilityLabel_;
    std::string accessibilityLanguage_;
    bool needsLayout_ = true;
};

} // namespace ui
