// The expanding-ring feedback that pad instruments draw where a pad is touched: a ring
// grows from a third to twice the touched size while it fades out. Ring views are pooled
// and reused once their animation has ended.
#pragma once

#include <memory>
#include <vector>

#include "graphics/Geometry.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class AUv3RippleAnimationController {
public:
    explicit AUv3RippleAnimationController(const std::shared_ptr<ui::View>& targetView);
    ~AUv3RippleAnimationController();
    AUv3RippleAnimationController(const AUv3RippleAnimationController&) = delete;
    AUv3RippleAnimationController& operator=(const AUv3RippleAnimationController&) = delete;

    // `point` and `size` are in `view`'s coordinates.
    void touchDown(const ui::View& view, cg::Point point, cg::Size size, const ui::Color& color);
    void touchDown(const ui::View& view, cg::Point point, cg::Size size, const ui::Color& color,
                   const std::shared_ptr<ui::Image>& templateImage);
    // A white ring of 160 x 160 points as a template image, drawn in the view's tint.
    static std::shared_ptr<ui::Image> createRippleImage();
    void didReceiveMemoryWarning();

    // Switches the ripples of every controller on or off.
    static void setEnabled(bool enabled);
    static bool isEnabled();

    std::shared_ptr<ui::View> targetView() const { return targetView_.lock(); }
    void setTargetView(const std::shared_ptr<ui::View>& view) { targetView_ = view; }
    const std::shared_ptr<ui::Image>& defaultImage() const { return defaultImage_; }
    void setDefaultImage(std::shared_ptr<ui::Image> image) { defaultImage_ = std::move(image); }
    const std::vector<std::shared_ptr<ui::ImageView>>& rippleViews() const { return rippleViews_; }

    static constexpr double kDuration = 0.5;

private:
    void removeRippleViews_();

    std::weak_ptr<ui::View> targetView_;
    std::shared_ptr<ui::Image> defaultImage_;
    std::vector<std::shared_ptr<ui::ImageView>> rippleViews_;
};
