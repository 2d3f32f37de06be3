/*
 * Draws the tabs and turns touches into taps. rectForItemAtIndex gives the slots for both drawing
 * and hit testing, so a tap lands on the tab seen there. A tap goes to the handler as an index and
 * does not change the selection here; that happens through setSelectedItem, which asks for a
 * redraw, as the other setters do.
 */
#include "ui/TabBar.h"

#include <algorithm>

namespace ui {

TabBar::TabBar() { setOpaque(false); }

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool)
{
    // Old items are released before the new ones are observed, so an item in both lists ends up
    // with its observer set.
    for (auto& item : items_)
        item->setObserver_(nullptr);
    items_ = std::move(items);
    for (auto& item : items_)
        item->setObserver_([this] { setNeedsDisplay(); });
    // The selection is a plain pointer, not an owner, so it is dropped unless its item is in the
    // new list.
    const bool kept = std::any_of(items_.begin(), items_.end(), [this](const auto& i) { return i.get() == selectedItem_; });
    if (!kept)
        selectedItem_ = nullptr;
    setNeedsDisplay();
}

void TabBar::setSelectedItem(TabBarItem* item)
{
    selectedItem_ = item;
    setNeedsDisplay();
}

void TabBar::setUnselectedItemTintColor(std::optional<Color> color)
{
    unselectedTint_ = color;
    setNeedsDisplay();
}

void TabBar::setBarTintColor(std::optional<Color> color)
{
    barTint_ = color;
    setNeedsDisplay();
}

void TabBar::setBackgroundImage(std::shared_ptr<Image> image)
{
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}

cg::Rect TabBar::rectForItemAtIndex(size_t index) const
{
    const cg::Rect b = bounds();
    // Also keeps an empty bar from dividing by zero. A bar 320 wide with four items has slots of
    // 80, and index 2 starts at 160.
    if (index >= items_.size())
        return {};
    const double w = b.width() / static_cast<double>(items_.size());
    return {b.minX() + w * static_cast<double>(index), b.minY(), w, b.height()};
}

std::optional<size_t> TabBar::itemAt_(cg::Point point) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (rectForItemAtIndex(i).contains(point))
            return i;
    return std::nullopt;
}

cg::Size TabBar::sizeThatFits(cg::Size size) const { return {size.width, kHeight}; }

void TabBar::drawRect(cg::Context& context, const cg::Rect&)
{
    const cg::Rect b = bounds();
    if (backgroundImage_) {
        backgroundImage_->drawInRect(context, b);
    } else {
        context.setFillColor(barTint_.value_or(Color::colorWithWhite(0.97)));
        context.fillRect(b);
        context.setFillColor(Color::colorWithWhite(0.7));
        context.fillRect({b.minX(), b.minY(), b.width(), 0.5});
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const TabBarItem& item = *items_[i];
        const bool selected = &item == selectedItem_;
        const cg::Rect slot = rectForItemAtIndex(i);
        // A disabled item keeps 40% of its tint's alpha. A colour in the title attributes replaces
        // the tint for the title, dimming included, but not for the image.
        Color tint = selected ? tintColor() : unselectedTint_.value_or(Color::colorWithWhite(0.56));
        if (!item.isEnabled())
            tint = tint.colorWithAlphaComponent(tint.alpha() * 0.4);
        const auto attributes = item.titleTextAttributesForState(selected ? ControlState::Selected : ControlState::Normal);
        cg::TextAttributes text = attributes.font.value_or(Font::systemFontOfSize(10)).textAttributes();
        text.color = attributes.color.value_or(tint);
        text.alignment = cg::TextAlignment::Center;
        text.maximumLines = 1;
        text.wraps = false;
        const double textHeight = item.title().empty() ? 0.0 : cg::Context::measureText(item.title(), text).height;

        const auto image = selected ? item.selectedImage() : item.image();
        if (image) {
            const cg::Size s = image->size();
            // Centres the image in the space above the title, at least 2 points from the top: in a
            // slot 49 high, a title of 12 and an image of 25 leave (49 - 12 - 25) / 2 = 6.
            const double top = slot.minY() + std::max(2.0, (slot.height() - textHeight - s.height) / 2);
            const cg::Rect r{slot.midX() - s.width / 2, top, s.width, s.height};
            // Images that ask for their own colours keep them; the others take the tint.
            if (image->renderingMode() == ImageRenderingMode::AlwaysOriginal)
                image->drawInRect(context, r);
            else
                image->imageWithRenderingMode(ImageRenderingMode::AlwaysTemplate)->drawInRect(context, r, tint);
        }
        if (textHeight > 0) {
            // Under an image the title sits 2 points above the bottom edge; alone, it is centred.
            const double top = image ? slot.maxY() - textHeight - 2 : slot.midY() - textHeight / 2;
            context.drawText(item.title(), {slot.minX(), top, slot.width(), textHeight}, text);
        }
    }
}

void TabBar::touchesBegan(const TouchSet& touches, const Event*)
{
    touchedItem_.reset();
    if (!touches.empty())
        touchedItem_ = itemAt_(touches.front()->locationInView(this));
}

void TabBar::touchesMoved(const TouchSet&, const Event*) {}

void TabBar::touchesEnded(const TouchSet& touches, const Event*)
{
    const auto began = touchedItem_;
    // Cleared before the handler runs, so no touch is left pending whatever the handler does.
    touchedItem_.reset();
    // The finger must lift over the slot it went down on. A match also proves that the index is
    // within the current items, even if they were replaced during the touch.
    if (!began || touches.empty() || itemAt_(touches.front()->locationInView(this)) != began)
        return;
    if (items_[*began]->isEnabled() && tapHandler_)
        tapHandler_(*began);
}

void TabBar::touchesCancelled(const TouchSet&, const Event*) { touchedItem_.reset(); }

} // namespace ui
