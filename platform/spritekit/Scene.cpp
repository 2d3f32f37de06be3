/*
 * Fits a scene into a view and draws it there, with rectInView giving the rectangle that
 * renderInView fills and maps the scene onto. The event methods are empty hooks for subclasses.
 */
#include "spritekit/Scene.h"

#include <algorithm>

namespace sk {

// A 320 x 480 scene anchored at (0.5, 0.5) starts at (-160, -240).
cg::Rect Scene::frame() const {
    return {-anchorPoint_.x * size_.width, -anchorPoint_.y * size_.height, size_.width, size_.height};
}

void Scene::update(double) {}
void Scene::didMoveToView(View*) {}
void Scene::willMoveFromView(View*) {}
void Scene::touchesBegan(const ui::TouchSet&, const ui::Event*) {}
void Scene::touchesMoved(const ui::TouchSet&, const ui::Event*) {}
void Scene::touchesEnded(const ui::TouchSet&, const ui::Event*) {}
void Scene::touchesCancelled(const ui::TouchSet&, const ui::Event*) {}

cg::Rect Scene::rectInView(cg::Size viewSize) const {
    if (!(size_.width > 0 && size_.height > 0))
        return {};
    // A 100 x 100 scene in a 200 x 300 view has factors 2 and 3: AspectFit gives 200 x 200 at (0,
    // 50), AspectFill 300 x 300 at (-50, 0).
    double sx = viewSize.width / size_.width, sy = viewSize.height / size_.height;
    if (scaleMode_ == SceneScaleMode::AspectFit)
        sx = sy = std::min(sx, sy);
    else if (scaleMode_ == SceneScaleMode::AspectFill)
        sx = sy = std::max(sx, sy);
    const double w = size_.width * sx, h = size_.height * sy;
    return {(viewSize.width - w) / 2, (viewSize.height - h) / 2, w, h};
}

void Scene::renderInView(cg::Context& context, cg::Size viewSize) const {
    const cg::Rect r = rectInView(viewSize);
    if (r.isEmpty())
        return;
    context.saveGState();
    context.setFillColor(backgroundColor_);
    context.fillRect(r);
    // Scene coordinates: origin at the anchor point, y growing upward.
    context.translateCTM(r.minX(), r.minY());
    context.scaleCTM(r.width() / size_.width, r.height() / size_.height);
    context.translateCTM(anchorPoint_.x * size_.width, (1.0 - anchorPoint_.y) * size_.height);
    context.scaleCTM(1, -1);
    // Calling this instead of render() leaves out the scene's own position, scale and hidden flag.
    renderChildren_(context);
    context.restoreGState();
}

} // namespace sk
