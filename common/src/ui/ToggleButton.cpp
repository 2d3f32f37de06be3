/*
 * Changes the button's value at touch-down and keeps one picture view in step with it. A touch
 * computes the next value, changeValue clamps it, stores it through setValue and reports it, and
 * updateImage then picks a picture from the value, the range, the resolution and the pressed
 * state. Setting a value directly through setValue repaints without sending an event.
 */
#include "ui/ToggleButton.h"

#include <algorithm>

#include "plugin/CParameter.h"

namespace {

ToggleButton::ImagePtr entryOrFirst(const std::vector<ToggleButton::ImagePtr>& images, int index)
{
    if (images.empty())
        return nullptr;
    // An index without a picture falls back to the first one, so a short list still shows
    // something.
    if (index < 0 || index >= static_cast<int>(images.size()))
        index = 0;
    return images[static_cast<size_t>(index)];
}

} // namespace

ToggleButton::ToggleButton() { setUp_(); }

ToggleButton::ToggleButton(const cg::Rect& frame) : VIControl(frame) { setUp_(); }

void ToggleButton::setUp_()
{
    setBackgroundColor(ui::Color::clearColor());
    // The frame given to the base constructor does not pass through this class's setFrame, so the
    // picture view is sized here.
    buttonView_->setFrame(calcButtonRect());
    addSubview(buttonView_);
    setImageViewsAlpha();
}

void ToggleButton::setValue(float value)
{
    value_ = value;
    updateImage();
}

void ToggleButton::setMinimum(float minimum)
{
    minimum_ = minimum;
    updateImage();
}

void ToggleButton::setMaximum(float maximum)
{
    maximum_ = maximum;
    updateImage();
}

void ToggleButton::setSwitchResolution(int resolution)
{
    switchResolution_ = resolution;
    updateImage();
}

void ToggleButton::setOffImage(ImagePtr image)
{
    offImage_ = std::move(image);
    updateImage();
}

void ToggleButton::setOnImage(ImagePtr image)
{
    onImage_ = std::move(image);
    updateImage();
}

void ToggleButton::setHilitedImage(ImagePtr image)
{
    hilitedImage_ = std::move(image);
    // Without an off picture of its own, the pressed off state borrows this one; an off picture
    // already set is kept.
    if (!hilitedImage_off_)
        hilitedImage_off_ = hilitedImage_;
    updateImage();
}

void ToggleButton::setHilitedImage_off(ImagePtr image)
{
    hilitedImage_off_ = std::move(image);
    updateImage();
}

void ToggleButton::setImagesAr(std::vector<ImagePtr> images)
{
    imagesAr_ = std::move(images);
    updateImage();
}

void ToggleButton::setHilitedImagesAr(std::vector<ImagePtr> images)
{
    hilitedImagesAr_ = std::move(images);
    updateImage();
}

void ToggleButton::setImageEdgeInsets(const cg::EdgeInsets& insets)
{
    imageEdgeInsets_ = insets;
    updateImageFrame();
}

int ToggleButton::valueTranslation(int value) const
{
    // With a range of 0 to 1, a value of 5 becomes 1 and -2 becomes 0.
    if (static_cast<float>(value) < minimum_)
        return static_cast<int>(minimum_);
    return static_cast<int>(std::min(maximum_, static_cast<float>(value)));
}

void ToggleButton::changeValue(int value)
{
    const int t = valueTranslation(value);
    // Compared as whole numbers, so asking for the current state neither repaints nor sends an
    // event.
    if (t == static_cast<int>(value_))
        return;
    setValue(static_cast<float>(t));
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

void ToggleButton::updateImage()
{
    ImagePtr picture;
    if (switchResolution_ > 2) {
        // The value itself is the index, with minimum_ not subtracted: value 2 shows entry 2.
        const int i = static_cast<int>(value_);
        if (isTracking_)
            picture = entryOrFirst(hilitedImagesAr_, i);
        if (!picture)
            picture = entryOrFirst(imagesAr_, i);
    } else {
        bool on = false;
        // An empty range would divide by zero below, so here any value other than minimum_ counts
        // as on.
        if (minimum_ >= maximum_)
            on = value_ != minimum_;
        else
            on = CParameter::QuantizeToInt((value_ - minimum_) / (maximum_ - minimum_), 2, 0) == 1;
        if (isHighlighted() || isTracking_)
            picture = on ? hilitedImage_ : hilitedImage_off_;
        // Without a pressed picture, the normal one for the same state stays visible while held.
        if (!picture)
            picture = on ? onImage_ : offImage_;
    }
    buttonView_->setImage(picture);
}

void ToggleButton::updateImageFrame() { buttonView_->setFrame(calcButtonRect()); }

cg::Rect ToggleButton::calcButtonRect() const { return imageRectForInsets(bounds(), imageEdgeInsets_); }

void ToggleButton::setImageViewsAlpha() { buttonView_->setAlpha(isEnabled() ? 1.0 : 0.4); }

void ToggleButton::setEnabled(bool enabled)
{
    // The base call comes first because setImageViewsAlpha reads isEnabled().
    VIControl::setEnabled(enabled);
    setImageViewsAlpha();
}

void ToggleButton::setHighlighted(bool highlighted)
{
    VIControl::setHighlighted(highlighted);
    updateImage();
}

void ToggleButton::setFrame(const cg::Rect& frame)
{
    // The base call must come first, as the picture rectangle is computed from bounds().
    VIControl::setFrame(frame);
    updateImageFrame();
}

void ToggleButton::touchesBegan(const ui::TouchSet& touches, const ui::Event*)
{
    if (touches.empty() || !isEnabled())
        return;
    const cg::Point p = touches.front()->locationInView(this);
    touchPosition_ = p;
    if (!bounds().contains(p))
        return;
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    const int current = static_cast<int>(value_);
    if (switchResolution_ > 2)
        changeValue((current + 1) % switchResolution_);
    else
        changeValue(static_cast<int>(value_ == minimum_ ? maximum_ : minimum_));
    // Set after the change, so value-changed listeners still see isTracking() false; the repaint
    // then brings up the pressed picture.
    isTracking_ = true;
    updateImage();
}

void ToggleButton::touchesEnded(const ui::TouchSet&, const ui::Event*)
{
    // A touch refused at touch-down, because the button was disabled or the touch lay outside,
    // ends without an event.
    if (!isTracking_)
        return;
    sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    isTracking_ = false;
    setHighlighted(false);
    updateImage();
}

void ToggleButton::touchesCancelled(const ui::TouchSet&, const ui::Event*)
{
    // The value changed at touch-down is not taken back on cancel.
    sendActionsForControlEvents(ui::ControlEvents::TouchCancel);
    isTracking_ = false;
    updateImage();
}
