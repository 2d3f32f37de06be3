/*
 * Keeps a title, title colour, image and background image per control state and shows those that
 * fit the current state. Content setters and state changes end in updateContent_, which resolves
 * values through lookup_, pushes them into the label and the image view and asks for layout and
 * drawing. layoutSubviews and sizeThatFits read the content back from those two subviews, so the
 * label's hidden flag decides whether a title counts. The background image is no subview: drawRect
 * looks it up again and paints it.
 */
#include "ui/Button.h"

#include <algorithm>

namespace ui {

namespace {

// The whole bit value is the key, so a combination such as Selected with Highlighted has an entry
// apart from those of its parts.
uint32_t key(ControlState s) { return static_cast<uint32_t>(s); }

// The size is not clipped to the area. With an area from x 0 to 100, a width of 40 lands at 30
// centred and at 60 on the right, while a width of 120 centred starts at -10 and sticks out on
// both sides. Fill replaces the size along its axis by the area's.
cg::Rect placeAligned(const cg::Rect& area, cg::Size size, ContentHorizontalAlignment h, ContentVerticalAlignment v)
{
    cg::Rect r{area.origin, size};
    switch (h) {
    case ContentHorizontalAlignment::Center: r.origin.x = area.midX() - size.width / 2; break;
    case ContentHorizontalAlignment::Left: r.origin.x = area.minX(); break;
    case ContentHorizontalAlignment::Right: r.origin.x = area.maxX() - size.width; break;
    case ContentHorizontalAlignment::Fill:
        r.origin.x = area.minX();
        r.size.width = area.width();
        break;
    }
    switch (v) {
    case ContentVerticalAlignment::Center: r.origin.y = area.midY() - size.height / 2; break;
    case ContentVerticalAlignment::Top: r.origin.y = area.minY(); break;
    case ContentVerticalAlignment::Bottom: r.origin.y = area.maxY() - size.height; break;
    case ContentVerticalAlignment::Fill:
        r.origin.y = area.minY();
        r.size.height = area.height();
        break;
    }
    return r;
}

} // namespace

Button::Button(ButtonType type) : type_(type)
{
    setOpaque(false);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setFont(Font::systemFontOfSize(15));
    imageView_->setContentMode(ContentMode::ScaleToFill);
    addSubview(imageView_);
    addSubview(titleLabel_);
    updateContent_();
}

Button::Button(ButtonType type, const cg::Rect& frame) : Button(type) { setFrame(frame); }

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }

template <typename T> std::optional<T> Button::lookup_(const std::map<uint32_t, T>& table, ControlState state)
{
    // The exact state first, then its parts in order of precedence, then normal.
    for (ControlState s : {state, ControlState::Disabled, ControlState::Highlighted, ControlState::Selected}) {
        // For Disabled with Selected, where the table holds Selected and Normal: the exact pair
        // misses, Disabled misses, Highlighted is skipped as no part of the state, and Selected is
        // returned before Normal is tried.
        if (s != state && !contains(state, s))
            continue;
        if (auto it = table.find(key(s)); it != table.end())
            return it->second;
    }
    if (auto it = table.find(key(ControlState::Normal)); it != table.end())
        return it->second;
    return std::nullopt;
}

// No title removes the entry, so the state falls back through lookup_ again. An empty string is
// stored as a value of its own: it wins over the normal title and hides the label.
void Button::setTitle(std::optional<std::string> title, ControlState state)
{
    if (title)
        titles_[key(state)] = *title;
    else
        titles_.erase(key(state));
    updateContent_();
}

std::optional<std::string> Button::titleForState(ControlState state) const { return lookup_(titles_, state); }

void Button::setTitleColor(std::optional<Color> color, ControlState state)
{
    if (color)
        titleColors_[key(state)] = *color;
    else
        titleColors_.erase(key(state));
    updateContent_();
}

// An entry found by lookup_ wins over the type's defaults, so a colour set for Normal also
// replaces the grey of a disabled system button.
Color Button::titleColorForState(ControlState state) const
{
    if (auto c = lookup_(titleColors_, state))
        return *c;
    if (type_ == ButtonType::System)
        return contains(state, ControlState::Disabled) ? Color::colorWithWhite(0.5, 0.5) : tintColor();
    return Color::whiteColor();
}

void Button::setImage(std::shared_ptr<Image> image, ControlState state)
{
    if (image)
        images_[key(state)] = std::move(image);
    else
        images_.erase(key(state));
    updateContent_();
}

std::shared_ptr<Image> Button::imageForState(ControlState state) const
{
    return lookup_(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, ControlState state)
{
    if (image)
        backgroundImages_[key(state)] = std::move(image);
    else
        backgroundImages_.erase(key(state));
    updateContent_();
}

std::shared_ptr<Image> Button::backgroundImageForState(ControlState state) const
{
    return lookup_(backgroundImages_, state).value_or(nullptr);
}

void Button::setContentEdgeInsets(const cg::EdgeInsets& insets)
{
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const cg::EdgeInsets& insets)
{
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const cg::EdgeInsets& insets)
{
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::setEnabled(bool enabled)
{
    // The base class goes first because updateContent_ reads the new state through state().
    Control::setEnabled(enabled);
    updateContent_();
}

void Button::setSelected(bool selected)
{
    Control::setSelected(selected);
    updateContent_();
}

void Button::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    updateContent_();
}

void Button::tintColorDidChange()
{
    Control::tintColorDidChange();
    updateContent_();
}

void Button::setTitleHidden(bool hidden)
{
    titleHidden_ = hidden;
    updateContent_();
}

void Button::updateContent_()
{
    const ControlState s = state();
    const auto title = titleForState(s);
    titleLabel_->setText(title.value_or(""));
    titleLabel_->setHidden(titleHidden_ || !title || title->empty());
    titleLabel_->setTextColor(titleColorForState(s));
    auto image = imageForState(s);
    if (image && type_ == ButtonType::System)
        image = image->imageWithRenderingMode(ImageRenderingMode::AlwaysTemplate);
    imageView_->setImage(image);
    imageView_->setHidden(!image);
    imageView_->setTintColor(type_ == ButtonType::System && !isEnabled() ? std::optional<Color>(Color::colorWithWhite(0.5, 0.5))
                                                                        : std::nullopt);
    // System buttons fade their content while pressed.
    const double contentAlpha = type_ == ButtonType::System && isHighlighted() ? 0.2 : 1.0;
    imageView_->setAlpha(contentAlpha);
    titleLabel_->setAlpha(contentAlpha);
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::layoutSubviews()
{
    const cg::Rect area = bounds().inset(contentInsets_);
    const auto h = contentHorizontalAlignment();
    const auto v = contentVerticalAlignment();
    const auto image = imageView_->image();
    const bool hasTitle = !titleLabel_->isHidden();
    cg::Size imageSize = image ? image->size() : cg::Size{};
    cg::Size titleSize = hasTitle ? titleLabel_->sizeThatFits(area.size) : cg::Size{};
    if (image && !hasTitle) {
        // Insets act after placement, on the finished frame: 8 on the left and -8 on the right
        // move it 8 to the right at the same width.
        imageView_->setFrame(placeAligned(area, imageSize, h, v).inset(imageInsets_));
    } else if (hasTitle && !image) {
        titleSize.width = std::min(titleSize.width, area.width());
        titleLabel_->setFrame(placeAligned(area, titleSize, h, v).inset(titleInsets_));
    } else if (image && hasTitle) {
        // Image on the left, title on its right, placed together.
        titleSize.width = std::min(titleSize.width, std::max(0.0, area.width() - imageSize.width));
        // In an area 100 wide with an image of 30, a title of 40 makes a group of 70 that starts
        // at 15 when centred, with the title at 45. A title of 90 was cut to 70 above, which makes
        // the group exactly 100.
        const cg::Size both{imageSize.width + titleSize.width, std::max(imageSize.height, titleSize.height)};
        // Fill would merely push the pair to the left edge, since just the group's origin is used
        // horizontally; it is centred instead.
        const cg::Rect group = placeAligned(area, both, h == ContentHorizontalAlignment::Fill ? ContentHorizontalAlignment::Center : h, v);
        cg::Rect imageRect{group.minX(), group.midY() - imageSize.height / 2, imageSize.width, imageSize.height};
        cg::Rect titleRect{group.minX() + imageSize.width, group.midY() - titleSize.height / 2, titleSize.width,
                           titleSize.height};
        // The rects above use the natural heights, so a vertical fill has to overwrite both.
        if (v == ContentVerticalAlignment::Fill) {
            imageRect.origin.y = titleRect.origin.y = area.minY();
            imageRect.size.height = titleRect.size.height = area.height();
        }
        imageView_->setFrame(imageRect.inset(imageInsets_));
        titleLabel_->setFrame(titleRect.inset(titleInsets_));
    }
}

// An image of 20 by 20, a title of 50 by 18 and content insets of 10 left and right give 80 by 20.
// A background 100 wide raises the width to 120, because the insets are added after the maximum.
// Title and image insets do not count.
cg::Size Button::sizeThatFits(cg::Size size) const
{
    cg::Size content;
    if (auto image = imageView_->image())
        content = image->size();
    if (!titleLabel_->isHidden()) {
        const cg::Size t = titleLabel_->sizeThatFits(size);
        content.width += t.width;
        content.height = std::max(content.height, t.height);
    }
    if (auto bg = currentBackgroundImage()) {
        content.width = std::max(content.width, bg->size().width);
        content.height = std::max(content.height, bg->size().height);
    }
    return {content.width + contentInsets_.left + contentInsets_.right,
            content.height + contentInsets_.top + contentInsets_.bottom};
}

void Button::drawRect(cg::Context& context, const cg::Rect&)
{
    if (auto bg = currentBackgroundImage())
        bg->drawInRect(context, bounds(), tintColor());
}

} // namespace ui
