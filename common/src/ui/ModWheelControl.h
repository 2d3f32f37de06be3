// The wheel beside an editor's keyboard, drawn from a filmstrip. Its value is a whole
// number between `minimum` and `maximum` that follows the finger's vertical travel from
// the touch-down point; a pitch wheel springs back to `centerValue` when released.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Layer.h"
#include "ui/Image.h"
#include "ui/VIControl.h"

class ModWheelControl : public VIControl {
public:
    explicit ModWheelControl(const cg::Rect& frame);

    int imageResolution() const { return imageResolution_; }
    void setImageResolution(int frames) { imageResolution_ = frames; }
    const std::shared_ptr<ui::Image>& wheelImage() const { return wheelImage_; }
    void setWheelImage(std::shared_ptr<ui::Image> image) { wheelImage_ = std::move(image); }
    // 1: frames side by side from left to right; otherwise stacked from top to bottom.
    int64_t imageSorting() const { return imageSorting_; }
    void setImageSorting(int64_t sorting) { imageSorting_ = sorting; }
    bool reverseImageOrder() const { return reverseImageOrder_; }
    void setReverseImageOrder(bool reverse) { reverseImageOrder_ = reverse; }
    bool revertValueWhenTouchEnded() const { return revertValueWhenTouchEnded_; }
    void setRevertValueWhenTouchEnded(bool revert) { revertValueWhenTouchEnded_ = revert; }
    int centerValue() const { return centerValue_; }
    void setCenterValue(int value) { centerValue_ = value; }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    // Takes effect at the next layout.
    void setImageEdgeInsets(const cg::EdgeInsets& insets) { imageEdgeInsets_ = insets; }
    const std::shared_ptr<ca::Layer>& imageLayer() const { return imageLayer_; }
    int64_t imageIndex() const { return imageIndex_; }
    cg::Point initialPosition() const { return initialPosition_; }
    int initialValue() const { return initialValue_; }

    // Clamps to the range and reports a change of the whole number with value-changed.
    void changeValue(int value);
    cg::Rect imageRect() const { return imageRectForInsets(bounds(), imageEdgeInsets_); }
    // The frame for the value: the highest value shows frame 0, the lowest the last.
    int64_t calcImageValue() const;
    std::shared_ptr<ui::Image> cropImage(int64_t index) const;
    void updateCroppedImage();

    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    bool isTracking() const override { return trackingFlag_; }
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void endTracking_(ui::ControlEvents event);

    int imageResolution_ = 128;
    std::shared_ptr<ui::Image> wheelImage_;
    int64_t imageSorting_ = 0;
    bool reverseImageOrder_ = false;
    bool revertValueWhenTouchEnded_ = false;
    int centerValue_ = 0;
    cg::EdgeInsets imageEdgeInsets_;
    std::shared_ptr<ca::Layer> imageLayer_ = ca::Layer::layer();
    int64_t imageIndex_ = -1;
    bool trackingFlag_ = false;
    cg::Point initialPosition_;
    int initialValue_ = 0;
};
