/*
 * Shows a button as a single image sublayer and turns touches into control events, telling a long
 * press from a tap. The image setters and touch handlers refresh the picture through
 * updateLayerContents_, which chooses it by touching_, while layoutSubviews places it.
 */
#include "VosselButtonControl.h"

#include "ui/Screen.h"

VosselButtonControl::VosselButtonControl(const cg::Rect& frame) : VosselControl(frame) {
    setBackgroundColor(ui::Color::clearColor());
    imageLayer_ = std::make_shared<ca::Layer>();
    imageLayer_->setContentsScale(ui::Screen::mainScreen().scale());
    layer()->addSublayer(imageLayer_);
}

void VosselButtonControl::setImage(std::shared_ptr<ui::Image> image) {
    if (image == image_)
        return;
    image_ = std::move(image);
    updateLayerContents_();
}

void VosselButtonControl::setTouchedImage(std::shared_ptr<ui::Image> image) {
    if (image == touchedImage_)
        return;
    touchedImage_ = std::move(image);
    updateLayerContents_();
}

void VosselButtonControl::setImageEdgeInsets(const cg::EdgeInsets& insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void VosselButtonControl::updateLayerContents_() {
    // There is no fallback to the other picture: with a null touched image the layer stays blank
    // while the finger is down.
    const auto& shown = touching_ ? touchedImage_ : image_;
    imageLayer_->setContents(shown ? shown->cgImage() : nullptr);
}

void VosselButtonControl::layoutSubviews() {
    VosselControl::layoutSubviews();
    imageLayer_->setFrame(imageRectForInsets(bounds(), imageEdgeInsets_));
}

void VosselButtonControl::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    if (touches.empty())
        return;
    isLongPress_ = false;
    touching_ = true;
    startTime_ = eventTime_(*touches.front(), event);
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    updateLayerContents_();
}

void VosselButtonControl::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    if (touches.empty())
        return;
    touching_ = false;
    updateLayerContents_();
    // Has to come before the two actions below, so that their targets can already read the flag.
    // It then stays set until the next touchesBegan.
    if (eventTime_(*touches.front(), event) - startTime_ >= kLongPressSeconds)
        isLongPress_ = true;
    sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

// Restores the resting picture but sends no action, so an interrupted press does not count as a
// release.
void VosselButtonControl::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    touching_ = false;
    updateLayerContents_();
}
