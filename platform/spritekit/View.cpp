/*
 * Keeps the scene, the scene's pointer back to its view and a repeating timer in step.
 * presentScene and setHidden both end in updateFrameTimer_, which starts or stops the timer as the
 * two conditions change; each tick updates the scene and marks the view for redrawing.
 */
#include "spritekit/View.h"

#include "foundation/RunLoop.h"

namespace sk {

View::View() = default;

View::View(const cg::Rect& frame) : ui::View(frame) {}

View::~View() {
    if (frameTimer_)
        frameTimer_->invalidate();
    // Clears the back pointer without calling willMoveFromView, unlike presentScene.
    if (scene_)
        scene_->setView_(nullptr);
}

void View::presentScene(std::shared_ptr<Scene> scene) {
    if (scene == scene_)
        return;
    if (auto old = scene_) {
        old->willMoveFromView(this);
        old->setView_(nullptr);
    }
    scene_ = std::move(scene);
    if (auto now = scene_) {
        // A scene has one view at a time. The other view lets go first, and since that clears the
        // scene's back pointer, setView_(this) has to come after it.
        if (View* other = now->view())
            other->presentScene(nullptr);
        now->setView_(this);
        now->didMoveToView(this);
    }
    updateFrameTimer_();
    setNeedsDisplay();
}

void View::setHidden(bool hidden) {
    ui::View::setHidden(hidden);
    updateFrameTimer_();
}

void View::updateFrameTimer_() {
    const bool running = scene_ && !isHidden();
    if (running && !frameTimer_) {
        // The view outlives its timer: the destructor invalidates it.
        frameTimer_ =
            fnd::RunLoop::main().scheduleTimer(kFrameInterval, true, [this](fnd::Timer&) { frame_(); });
    } else if (!running && frameTimer_) {
        frameTimer_->invalidate();
        frameTimer_.reset();
    }
}

void View::frame_() {
    // The scene may replace itself or hide the view during its frame.
    auto keep = scene_;
    if (keep)
        keep->update(fnd::RunLoop::main().now());
    setNeedsDisplay();
}

void View::drawRect(cg::Context& context, const cg::Rect& rect) {
    if (!scene_)
        return;
    context.saveGState();
    // The scene draws from (0, 0), so the origin moves to the corner of `rect` first.
    context.translateCTM(rect.minX(), rect.minY());
    scene_->renderInView(context, rect.size);
    context.restoreGState();
}

void View::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    // The local reference keeps the scene alive if its handler presents another one.
    if (auto keep = scene_)
        keep->touchesBegan(touches, event);
}

void View::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    if (auto keep = scene_)
        keep->touchesMoved(touches, event);
}

void View::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    if (auto keep = scene_)
        keep->touchesEnded(touches, event);
}

void View::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
    if (auto keep = scene_)
        keep->touchesCancelled(touches, event);
}

} // namespace sk
