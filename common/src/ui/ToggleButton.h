// An image button that flips between `minimum` and `maximum` (two states) or steps
// through `switchResolution` states at touch-down, showing a picture per state and
// pressed pictures while held.
#pragma once

#include <memory>
#include <vector>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/VIControl.h"

// A single image view shows whichever picture applies. The setters for value, range, resolution
// and pictures all repaint, so a panel may configure the button in any order and has no final
// refresh to call.
class ToggleButton : public VIControl {
public:
    using ImagePtr = std::shared_ptr<ui::Image>;

    ToggleButton();
    explicit ToggleButton(const cg::Rect& frame);

    void setValue(float value) override;
    void setMinimum(float minimum) override;
    void setMaximum(float maximum) override;

    int switchResolution() const { return switchResolution_; }
    // Above 2, the picture lists are used and the value steps through 0 to resolution - 1, so the
    // range should cover those numbers; otherwise the single on and off pictures are used.
    void setSwitchResolution(int resolution);
    const ImagePtr& offImage() const { return offImage_; }
    void setOffImage(ImagePtr image);
    const ImagePtr& onImage() const { return onImage_; }
    void setOnImage(ImagePtr image);
    const ImagePtr& hilitedImage() const { return hilitedImage_; }
    void setHilitedImage(ImagePtr image);
    const ImagePtr& hilitedImage_off() const { return hilitedImage_off_; }
    // May be called before or after setHilitedImage; the picture given here wins either way.
    void setHilitedImage_off(ImagePtr image);
    const std::vector<ImagePtr>& imagesAr() const { return imagesAr_; }
    void setImagesAr(std::vector<ImagePtr> images);
    const std::vector<ImagePtr>& hilitedImagesAr() const { return hilitedImagesAr_; }
    void setHilitedImagesAr(std::vector<ImagePtr> images);
    const std::shared_ptr<ui::ImageView>& buttonView() const { return buttonView_; }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets);
    // Where the last touch began, in the button's own coordinates; recorded even if that lies
    // outside the bounds, but not while disabled.
    cg::Point touchPosition() const { return touchPosition_; }

    int valueTranslation(int value) const;
    // Sets a new whole-number value and reports it with value-changed.
    void changeValue(int value);
    void updateImage();
    void updateImageFrame();
    cg::Rect calcButtonRect() const;
    // Dims only the picture view when disabled, leaving the control's own alpha alone.
    void setImageViewsAlpha();

    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;
    void setFrame(const cg::Rect& frame) override;
    bool isTracking() const override { return isTracking_; }
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void setUp_();

    int switchResolution_ = 2;
    ImagePtr offImage_;
    ImagePtr onImage_;
    ImagePtr hilitedImage_;
    ImagePtr hilitedImage_off_;
    std::vector<ImagePtr> imagesAr_;
    std::vector<ImagePtr> hilitedImagesAr_;
    // Created with the object, so it already exists when the constructors call setUp_.
    std::shared_ptr<ui::ImageView> buttonView_ = std::make_shared<ui::ImageView>();
    cg::EdgeInsets imageEdgeInsets_;
    cg::Point touchPosition_;
    // True from an accepted touch-down until the touch ends or is cancelled.
    bool isTracking_ = false;
};
