// The root of a node tree shown by a view: its size in points, the anchor point that places
// its origin (unit coordinates, (0, 0) the bottom left, (0, 1) the top left), a background
// colour and how it is scaled into the view. The view calls `update` once a frame.
#pragma once

#include <memory>

#include "graphics/Color.h"
#include "graphics/Context.h"
#include "spritekit/Node.h"
#include "ui/Touch.h"

namespace sk {

class View;

// The values are those the editors pass as numbers.
enum class SceneScaleMode { Fill = 0, AspectFill = 1, AspectFit = 2 };

class Scene : public Node {
public:
    explicit Scene(cg::Size size) : size_(size) {}

    static std::shared_ptr<Scene> sceneWithSize(cg::Size size) { return std::make_shared<Scene>(size); }

    cg::Size size() const { return size_; }
    void setSize(cg::Size size) { size_ = size; }
    cg::Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(cg::Point anchor) { anchorPoint_ = anchor; }
    cg::Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const cg::Color& color) { backgroundColor_ = color; }
    SceneScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(SceneScaleMode mode) { scaleMode_ = mode; }
    // The scene's rectangle in its own coordinates.
    cg::Rect frame() const;
    // The view presenting this scene, if any.
    View* view() const { return view_; }

    // One frame, with the time of the main run loop's clock in seconds.
    virtual void update(double currentTime);
    virtual void didMoveToView(View* view);
    virtual void willMoveFromView(View* view);
    // Touches the view received; by default nothing happens.
    virtual void touchesBegan(const ui::TouchSet& touches, const ui::Event* event);
    virtual void touchesMoved(const ui::TouchSet& touches, const ui::Event* event);
    virtual void touchesEnded(const ui::TouchSet& touches, const ui::Event* event);
    virtual void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event);

    // Where the scene's rectangle lands in a view of `viewSize` under the scale mode.
    cg::Rect rectInView(cg::Size viewSize) const;
    // Draws the background and the node tree into a view of `viewSize` (the context in the
    // view's coordinates, y growing downward).
    void renderInView(cg::Context& context, cg::Size viewSize) const;

    // Kept by the presenting view.
    void setView_(View* view) { view_ = view; }

protected:
    Scene* asScene_() override { return this; }

private:
    cg::Size size_;
    cg::Point anchorPoint_{0, 0};
    cg::Color backgroundColor_{0.15, 0.15, 0.15, 1};
    SceneScaleMode scaleMode_ = SceneScaleMode::Fill;
    View* view_ = nullptr;
};

} // namespace sk
