// A pad's waveform as two pictures: the dim one whole, the bright one only inside the mask
// rectangle (the pad's played region). Zoom and scroll are kept for the editor's drawing.
#pragma once

#include <memory>

#include "ui/ImageView.h"

class TolvarWaveformView : public ui::View {
public:
    explicit TolvarWaveformView(const cg::Rect& frame);

    void setFrame(const cg::Rect& frame) override;
    void updateMask(const cg::Rect& rect);
    cg::Rect mask() const { return maskView_->frame(); }
    void setOnImage(std::shared_ptr<ui::Image> image) { activeImageView_->setImage(std::move(image)); }
    void setOffImage(std::shared_ptr<ui::Image> image) { inactiveImageView_->setImage(std::move(image)); }
    const std::shared_ptr<ui::Image>& getActiveImage() const { return activeImageView_->image(); }
    const std::shared_ptr<ui::Image>& getOffImage() const { return inactiveImageView_->image(); }
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale) { zoomScale_ = scale; }
    double scrollOffset() const { return scrollOffset_; }
    void setScrollOffset(double offset) { scrollOffset_ = offset; }

private:
    std::shared_ptr<ui::ImageView> inactiveImageView_;
    // The bright picture sits in a clipping view of the mask's frame, shifted back so it
    // lines up with the dim one.
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<ui::ImageView> activeImageView_;
    double zoomScale_ = 1;
    double scrollOffset_ = 1;
};
