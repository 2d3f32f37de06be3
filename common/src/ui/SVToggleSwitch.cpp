#include "ui/SVToggleSwitch.h"

#include <algorithm>

#include "plugin/CParameter.h"
#include "ui/UIFontSorvik.h"

SVToggleSwitch::SVToggleSwitch() { setUp_(); }

SVToggleSwitch::SVToggleSwitch(const cg::Rect& frame) : VIControl(frame) { setUp_(); }

void SVToggleSwitch::setUp_()
{
    minimum_ = 0.0f;
    maximum_ = 1.0f;
    value_ = 0.0f;
    setBackgroundColor(ui::Color::clearColor());
    imageView_->setFrame(bounds());
    addSubview(imageView_);
    sliderRange_ = bounds().insetBy(2, 2);
}

void SVToggleSwitch::setValue(float value)
{
    if (value == value_)
        return;
    value_ = value;
    updateSwitchStatus();
}

void SVToggleSwitch::setToggleImages(std::vector<ImagePtr> images)
{
    if (images == toggleImages_)
        return;
    toggleImages_ = std::move(images);
    updateSwitchStatus();
}

void SVToggleSwitch::setToggleStrings(const std::vector<std::string>& titles)
{
    std::vector<ImagePtr> images;
    for (const auto& title : titles)
        images.push_back(createButtonImage(bounds().size, title, true));
    toggleImages_ = std::move(images);
    updateSwitchStatus();
}

void SVToggleSwitch::setStyle(int64_t style)
{
    if (style == style_)
        return;
    style_ = style;
    setNeedsDisplay();
}

void SVToggleSwitch::setImageEdgeInsets(const cg::EdgeInsets& insets)
{
    imageEdgeInsets_ = insets;
    imageView_->setFrame(imageRectForInsets(bounds(), insets));
}

int64_t SVToggleSwitch::currentState() const
{
    const int64_t n = numberOfStates();
    if (n == 0)
        return -1;
    const auto k = static_cast<int64_t>(value_ * static_cast<float>(n));
    return std::clamp<int64_t>(k, 0, n - 1);
}

void SVToggleSwitch::updateValue()
{
    const int64_t n = numberOfStates();
    const auto k = static_cast<int64_t>(value_ * static_cast<float>(n));
    const int64_t next = k < n - 1 ? k + 1 : 0;
    setValue(CParameter::Regulate(CParameter::RegulateFromInt(static_cast<int>(next), static_cast<int>(n), 0),
                                  minimum_, maximum_));
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

void SVToggleSwitch::updateSwitchStatus()
{
    if (toggleImages_.empty())
        return;
    imageView_->setImage(toggleImages_[static_cast<size_t>(currentState())]);
}

SVToggleSwitch::ImagePtr SVToggleSwitch::createButtonImage(cg::Size size, const std::string& title, bool) const
{
    const ui::Font font = font_ ? *font_ : UIFontSorvik::defaultBoldFontOfSize(16);
    const int64_t style = style_;
    return ui::Image::imageWithSize(size, 0.0, false, [&](cg::Context& context) {
        const cg::Rect r = cg::Rect({0, 0}, size).insetBy(4, 4);
        context.setFillColor(cg::Color::white(0.4));
        context.setLineWidth(4);
        if (style == 1)
            context.fillRect(r);
        else if (style == 0)
            context.fillEllipseInRect(r);
        // The title's baseline sits at (14, mid-y + 6); text is laid out from its top.
        cg::TextAttributes attributes = font.textAttributes();
        attributes.color = cg::Color::white(0.94);
        attributes.wraps = false;
        const double top = r.midY() + 6 - font.pointSize();
        context.drawText(title, cg::Rect(14, top, std::max(0.0, size.width - 14), font.lineHeight()), attributes);
    });
}

void SVToggleSwitch::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!isEnabled())
        return;
    updateValue();
    VIControl::touchesBegan(touches, event);
}
