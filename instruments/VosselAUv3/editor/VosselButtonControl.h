#pragma once

// An image button that tells a long press (held at least a third of a second) from a short
// one; it reports touch up inside and value changed wherever the touch ends.

#include <memory>

#include "VosselControl.h"
#include "graphics/Layer.h"
#include "ui/Image.h"

class VosselButtonControl : public VosselControl {
public:
    static constexpr double kLongPressSeconds = 0.3333333432674408;

    explicit VosselButtonControl(const cg::Rect& frame = {});

    void setImage(std::shared_ptr<ui::Image> image);
    void setTouchedImage(std::shared_ptr<ui::Image> image);
    const std::shared_ptr<ui::Image>& image() const { return image_; }
    const std::shared_ptr<ui::Image>& touchedImage() const { return touchedImage_; }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets);
    bool isLongPress() const { return isLongPress_; }
    bool touching() const { return touching_; }
    double startTime() const { return startTime_; }
    const std::shared_ptr<ca::Layer>& imageLayer() const { return imageLayer_; }

    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet&, const ui::Event*) override {}
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void updateLayerContents_();

    bool isLongPress_ = false;
    bool touching_ = false;
    std::shared_ptr<ui::Image> image_;
    std::shared_ptr<ui::Image> touchedImage_;
    double startTime_ = 0.0;
    std::shared_ptr<ca::Layer> imageLayer_;
    cg::EdgeInsets imageEdgeInsets_{};
};
