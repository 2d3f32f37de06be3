#include "ui/SVToggleButton.h"

#include "ui/UIFontSorvik.h"
#include "ui/VIControl.h"

SVToggleButton::SVToggleButton() { setUp_(); }

SVToggleButton::SVToggleButton(const cg::Rect& frame) : ui::Control(frame) { setUp_(); }

SVToggleButton::SVToggleButton(std::shared_ptr<ui::Image> offImage, std::shared_ptr<ui::Image> onImage)
    : ui::Control(cg::Rect(0, 0, 0, 0)), defaultOnImage_(false), defaultOffImage_(false)
{
    imageView_->setImage(std::move(offImage));
    imageView_->setHighlightedImage(std::move(onImage));
    setUp_();
}

void SVToggleButton::setUp_()
{
    setMultipleTouchEnabled(false);
    imageView_->setFrame(imageRect_());
    addSubview(imageView_);
    imageView_->setAlpha(isEnabled() ? 1.0 : 0.4);
    rebuildDefaultImages();
}

cg::Rect SVToggleButton::imageRect_() const { return imageRectForInsets(bounds(), imageEdgeInsets_); }

void SVToggleButton::relayout_(const cg::Rect& oldImageRect)
{
    const cg::Rect r = imageRect_();
    imageView_->setFrame(r);
    if (textLabel_)
        textLabel_->setFrame(r);
    if (r.size != oldImageRect.size)
        rebuildDefaultImages();
}

void SVToggleButton::setFrame(const cg::Rect& frame)
{
    const cg::Rect old = imageRect_();
    ui::Control::setFrame(frame);
    relayout_(old);
}

void SVToggleButton::setImageEdgeInsets(const cg::EdgeInsets& insets)
{
    const cg::Rect old = imageRect_();
    imageEdgeInsets_ = insets;
    relayout_(old);
}

void SVToggleButton::rebuildDefaultImages()
{
    const cg::Size size = imageView_->bounds().size;
    if (defaultOnImage_)
        imageView_->setHighlightedImage(createButtonImage(size, true));
    if (defaultOffImage_)
        imageView_->setImage(createButtonImage(size, false));
}

void SVToggleButton::setOnImage(std::shared_ptr<ui::Image> image)
{
    imageView_->setHighlightedImage(std::move(image));
    defaultOnImage_ = false;
}

void SVToggleButton::setOffImage(std::shared_ptr<ui::Image> image)
{
    imageView_->setImage(std::move(image));
    defaultOffImage_ = false;
}

void SVToggleButton::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    imageView_->setHighlighted(on);
    if (textLabel_)
        textLabel_->setHighlighted(on);
}

void SVToggleButton::setEnabled(bool enabled)
{
    ui::Control::setEnabled(enabled);
    if (textLabel_)
        textLabel_->setEnabled(enabled);
    imageView_->setAlpha(enabled ? 1.0 : 0.4);
}

const std::shared_ptr<ui::Label>& SVToggleButton::label()
{
    if (!textLabel_)
        prepareLabel();
    return textLabel_;
}

void SVToggleButton::prepareLabel()
{
    textLabel_ = std::make_shared<ui::Label>(imageRect_());
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    textLabel_->setFont(UIFontSorvik::defaultBoldFontOfSize(12));
    textLabel_->setTextColor(ui::Color::colorWithWhite(1.0));
    textLabel_->setHighlightedTextColor(ui::Color::colorWithWhite(0.6));
    textLabel_->setText("");
    textLabel_->setHighlighted(on_);
    textLabel_->setEnabled(isEnabled());
    addSubview(textLabel_);
}

std::shared_ptr<ui::Image> SVToggleButton::createButtonImage(cg::Size size, bool isOn)
{
    if (!(size.width > 0) || !(size.height > 0))
        return nullptr;
    const double g = isOn ? 0.09725490196078432 : 0.24313725490196078;
    return ui::Image::imageWithSize(size, 0.0, false, [&](cg::Context& context) {
        const cg::Rect r({0, 0}, size);
        context.saveGState();
        context.clipToRect(r);
        context.drawLinearGradient({cg::Color::white(g * 0.957), cg::Color::white(g * 0.902)}, {0.0, 1.0},
                                   {size.width * 0.5, 0}, {size.width * 0.5, size.height});
        context.restoreGState();
        context.setStrokeColor(cg::Color::white(0.37254901960784315));
        context.strokeRect(r);
    });
}

void SVToggleButton::touchesBegan(const ui::TouchSet& touches, const ui::Event*)
{
    if (!isEnabled() || touches.empty() || !bounds().contains(touches.front()->locationInView(this)))
        return;
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    if (ignoreButtonUp_ && on_)
        return;
    setOn(ignoreButtonUp_ ? true : !on_);
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

void SVToggleButton::touchesEnded(const ui::TouchSet&, const ui::Event*)
{
    if (!isEnabled())
        return;
    if (on_ && momentary_) {
        setOn(false);
        sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
    sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
}

void SVToggleButton::touchesCancelled(const ui::TouchSet&, const ui::Event*)
{
    // A momentary button must not stay held when the system takes its touch away.
    if (on_ && momentary_) {
        setOn(false);
        sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
    sendActionsForControlEvents(ui::ControlEvents::TouchCancel);
}
