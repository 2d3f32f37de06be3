/*
 * Turns a touch into a ring view that grows and fades over the target view. The shorter touchDown
 * checks the shared on/off flag, builds the default image on first use and passes it to the longer
 * one, which takes a ring view from the pool and animates it. A view's hidden state marks it as
 * free: it is shown when a touch claims it and hidden again when its animation completes.
 */
#include "ui/AUv3RippleAnimationController.h"

namespace {

// Main thread only, like every view.
bool& enabledFlag() {
    static bool enabled = true;
    return enabled;
}

} // namespace

AUv3RippleAnimationController::AUv3RippleAnimationController(const std::shared_ptr<ui::View>& targetView)
    : targetView_(targetView) {}

AUv3RippleAnimationController::~AUv3RippleAnimationController() {
    removeRippleViews_();
}

void AUv3RippleAnimationController::setEnabled(bool enabled) {
    enabledFlag() = enabled;
}

bool AUv3RippleAnimationController::isEnabled() {
    return enabledFlag();
}

std::shared_ptr<ui::Image> AUv3RippleAnimationController::createRippleImage() {
    auto image = ui::Image::imageWithSize({160, 160}, 0, false, [](cg::Context& context) {
        context.setStrokeColor(cg::Color{1, 1, 1, 1});
        context.setLineWidth(8);
        // Insetting by half the 8-point line keeps the stroke inside the image: 4 - 4 = 0 and 156
        // + 4 = 160.
        context.strokeEllipseInRect(cg::Rect(4, 4, 152, 152));
    });
    return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

void AUv3RippleAnimationController::touchDown(const ui::View& view, cg::Point point, cg::Size size,
                                              const ui::Color& color) {
    if (!enabledFlag())
        return;
    if (!defaultImage_)
        defaultImage_ = createRippleImage();
    touchDown(view, point, size, color, defaultImage_);
}

void AUv3RippleAnimationController::touchDown(const ui::View& view, cg::Point point, cg::Size size,
                                              const ui::Color& color,
                                              const std::shared_ptr<ui::Image>& templateImage) {
    auto target = targetView_.lock();
    if (!target)
        return;

    std::shared_ptr<ui::ImageView> ripple;
    for (const auto& candidate : rippleViews_) {
        if (candidate->isHidden()) {
            ripple = candidate;
            break;
        }
    }
    // No pooled view is free, so the pool grows by one; it shrinks only in removeRippleViews_().
    if (!ripple) {
        ripple = std::make_shared<ui::ImageView>();
        ripple->setHidden(true);
        target->addSubview(ripple);
        rippleViews_.push_back(ripple);
    }

    // Both frames are centred on the touch: a 60 x 60 size at (30, 30) starts as 20 x 20 at (20,
    // 20) and ends as 120 x 120 at (-30, -30), before conversion to the target's coordinates.
    const cg::Rect start = view.convertRectToView(
        cg::Rect(point.x - size.width / 6, point.y - size.height / 6, size.width / 3, size.height / 3),
        target.get());
    const cg::Rect end = view.convertRectToView(
        cg::Rect(point.x - size.width, point.y - size.height, 2 * size.width, 2 * size.height), target.get());

    ripple->setTintColor(color);
    ripple->setImage(templateImage);
    ripple->setFrame(start);
    ripple->setAlpha(1);
    ripple->setHidden(false);

    // Held weakly because removeRippleViews_() can drop the view mid-animation; the completion
    // then finds nothing to hide.
    std::weak_ptr<ui::ImageView> weak = ripple;
    ui::View::animateWithDuration(
        kDuration, 0.0, ui::AnimationOptions::CurveLinear,
        [&] {
            ripple->setFrame(end);
            ripple->setAlpha(0);
        },
        [weak](bool) {
            if (auto done = weak.lock()) {
                done->setHidden(true);
                done->setImage(nullptr);
            }
        });
}

void AUv3RippleAnimationController::didReceiveMemoryWarning() {
    removeRippleViews_();
}

void AUv3RippleAnimationController::removeRippleViews_() {
    for (const auto& ripple : rippleViews_)
        ripple->removeFromSuperview();
    rippleViews_.clear();
}
