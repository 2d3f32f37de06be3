// A push switch: at `maximum` exactly while a tracked finger is on it, at `minimum`
// otherwise. Sliding off releases it and sliding back presses it again.
#pragma once

#include <memory>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/VIControl.h"

// The image view exists from construction on, so images can be set before the switch has a frame.
class MomentarySwitch : public VIControl {
public:
    MomentarySwitch();
    explicit MomentarySwitch(const cg::Rect& frame);

    // Both pictures are kept in the image view, as its normal and its highlighted image;
    // updateImage() merely flips between them.
    std::shared_ptr<ui::Image> offImage() const { return imageView_->image(); }
    void setOffImage(std::shared_ptr<ui::Image> image) { imageView_->setImage(std::move(image)); }
    std::shared_ptr<ui::Image> onImage() const { return imageView_->highlightedImage(); }
    void setOnImage(std::shared_ptr<ui::Image> image) { imageView_->setHighlightedImage(std::move(image)); }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    cg::EdgeInsets edge() const { return edge_; }
    cg::EdgeInsets imageEdgeInsets() const { return edge_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets);
    // Where the latest touch-down happened, even one outside hitRect(); moves do not update it.
    cg::Point touchPosition() const { return touchPosition_; }

    // Stores the value as given, without clamping it or sending an event.
    void setValue(float value) override;
    // Tells what setHighlighted() was last given, not whether the switch looks lit: a press alone
    // leaves it false.
    bool isHighlighted() const override { return highlightedFlag_; }
    void setHighlighted(bool highlighted) override;
    void updateImage();
    // Sets the value and reports a change with value-changed.
    void changeValue(float value);
    // The whole bounds, so image insets shrink the picture but not the touch area.
    cg::Rect hitRect() const { return bounds(); }
    cg::Rect calcImageRect() const { return imageRectForInsets(bounds(), edge_); }

    void setFrame(const cg::Rect& frame) override;
    bool isTracking() const override { return isTracking_; }
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void setUp_();

    std::shared_ptr<ui::ImageView> imageView_ = std::make_shared<ui::ImageView>();
    cg::EdgeInsets edge_;
    // Stays true while the finger has slid off, when the value is already minimum_.
    bool isTracking_ = false;
    bool highlightedFlag_ = false;
    cg::Point touchPosition_;
};
