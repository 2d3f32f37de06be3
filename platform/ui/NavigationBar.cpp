/*
 * Shows the last of a list of navigation items: its buttons are subviews placed by layoutSubviews,
 * its title is painted by drawRect. Observers on the top item and on the bar button items shown
 * lead to changed_, which asks for both a layout and a redraw. A layout throws the item buttons
 * away and makes new ones, while the back button is made once and then hidden or shown.
 */
#include "ui/NavigationBar.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kEdge = 8.0;
constexpr double kGap = 6.0;

} // namespace

NavigationBar::NavigationBar() { setOpaque(false); }

NavigationBar::~NavigationBar()
{
    // The observers capture this bar, and the items are shared and may outlive it.
    for (auto& item : items_)
        item->setObserver_(nullptr);
    for (auto& [item, button] : buttons_)
        const_cast<BarButtonItem*>(item)->setObserver_(nullptr);
}

void NavigationBar::setItems_(std::vector<std::shared_ptr<NavigationItem>> items)
{
    // The old observers go before the new one is set: an item can be in both lists, and clearing
    // afterwards would silence the new top item.
    for (auto& item : items_)
        item->setObserver_(nullptr);
    items_ = std::move(items);
    if (!items_.empty())
        items_.back()->setObserver_([this] { changed_(); });
    changed_();
}

void NavigationBar::setBarStyle(BarStyle style)
{
    barStyle_ = style;
    changed_();
}

void NavigationBar::setBarTintColor(std::optional<Color> color)
{
    barTint_ = color;
    setNeedsDisplay();
}

void NavigationBar::changed_()
{
    setNeedsLayout();
    setNeedsDisplay();
}

Color NavigationBar::titleColor_() const
{
    return barStyle_ == BarStyle::Black ? Color::whiteColor() : Color::blackColor();
}

std::shared_ptr<Button> NavigationBar::buttonForItem(const BarButtonItem* item) const
{
    auto it = buttons_.find(item);
    return it == buttons_.end() ? nullptr : it->second;
}

// Once made, back_ is kept and merely hidden, so a hidden button counts as none.
std::shared_ptr<Button> NavigationBar::backButton() const { return back_ && !back_->isHidden() ? back_ : nullptr; }

std::shared_ptr<Button> NavigationBar::makeButton_(const std::shared_ptr<BarButtonItem>& item)
{
    auto button = Button::buttonWithType(ButtonType::System);
    const bool done = item->style() == BarButtonItemStyle::Done;
    button->titleLabel()->setFont(done ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17));
    button->setTitle(item->title(), ControlState::Normal);
    button->setImage(item->image(), ControlState::Normal);
    button->setEnabled(item->isEnabled());
    button->setTintColor(item->tintColor());
    // The button's action holds the item weakly, so it does not keep the item alive, and a tap
    // after the item has gone does nothing.
    std::weak_ptr<BarButtonItem> weak = item;
    button->addTarget(
        [weak](Control&) {
            if (auto strong = weak.lock())
                strong->performAction();
        },
        ControlEvents::TouchUpInside);
    // A change to the item leads to a new layout, which replaces this very button.
    item->setObserver_([this] { changed_(); });
    return button;
}

void NavigationBar::layoutSubviews()
{
    // Buttons are made afresh for the items shown now, so a changed item shows its change.
    for (auto& [item, button] : buttons_) {
        // Items that are no longer shown must stop calling this bar; makeButton_ sets the observer
        // again for those that still are.
        const_cast<BarButtonItem*>(item)->setObserver_(nullptr);
        button->removeFromSuperview();
    }
    buttons_.clear();
    if (back_)
        back_->setHidden(true);

    const cg::Rect b = bounds();
    NavigationItem* top = topItem();
    if (!top)
        return;
    // Sets the button's frame and returns the edge for the next one. A button 60 wide becomes 68:
    // from the left at 8 it ends at 76 and the next starts at 82; from the right at 312 it starts
    // at 244 and the next ends at 238. No button takes more than half the bar.
    auto place = [&](const std::shared_ptr<Button>& button, double x, bool fromRight) {
        cg::Size s = button->sizeThatFits(b.size);
        s.width = std::min(s.width + 8, b.width() / 2);
        const double left = fromRight ? x - s.width : x;
        button->setFrame({left, b.minY(), s.width, b.height()});
        return fromRight ? left - kGap : left + s.width + kGap;
    };

    double x = b.minX() + kEdge;
    // The list itself must be empty: a left item that is only a space draws nothing but still
    // keeps the back button away.
    if (top->leftBarButtonItems().empty() && backItem() && !top->hidesBackButton()) {
        if (!back_) {
            back_ = Button::buttonWithType(ButtonType::System);
            back_->titleLabel()->setFont(Font::systemFontOfSize(17));
            back_->addTarget(
                [this](Control&) {
                    // Calling a copy keeps the function alive even if backHandler_ is replaced or
                    // cleared while it runs.
                    auto handler = backHandler_;
                    if (handler)
                        handler();
                },
                ControlEvents::TouchUpInside);
        }
        NavigationItem* below = backItem();
        // The lower item's own back item wins even with an empty title, which leaves just the
        // arrow; "Back" stands in only when there is no such item and the title is empty.
        std::string title = below->backBarButtonItem() ? below->backBarButtonItem()->title() : below->title();
        if (!below->backBarButtonItem() && title.empty())
            title = "Back";
        back_->setTitle(title.empty() ? "\u2039" : "\u2039 " + title, ControlState::Normal);
        back_->setHidden(false);
        addSubview(back_);
        x = place(back_, x, false);
    }
    for (const auto& item : top->leftBarButtonItems()) {
        if (!item || item->isSpace())
            continue;
        auto button = makeButton_(item);
        buttons_[item.get()] = button;
        addSubview(button);
        x = place(button, x, false);
    }
    double right = b.maxX() - kEdge;
    for (const auto& item : top->rightBarButtonItems()) {
        if (!item || item->isSpace())
            continue;
        auto button = makeButton_(item);
        buttons_[item.get()] = button;
        addSubview(button);
        right = place(button, right, true);
    }
}

cg::Size NavigationBar::sizeThatFits(cg::Size size) const { return {size.width, kHeight}; }

void NavigationBar::setStandardAppearance(const NavigationBarAppearance& appearance)
{
    standard_ = appearance;
    setNeedsDisplay();
}

void NavigationBar::drawRect(cg::Context& context, const cg::Rect&)
{
    const cg::Rect b = bounds();
    Color fill = barTint_.value_or(barStyle_ == BarStyle::Black ? Color::colorWithWhite(0.1) : Color::colorWithWhite(0.97));
    if (standard_) {
        // An appearance without a background colour keeps the tint or style colour. Its opaque
        // flag alone decides the fading here; translucent_ is not consulted.
        fill = standard_->backgroundColor.value_or(fill);
        if (!standard_->opaque)
            fill = fill.colorWithAlphaComponent(fill.alpha() * 0.94);
    } else if (translucent_) {
        fill = fill.colorWithAlphaComponent(fill.alpha() * 0.94);
    }
    context.setFillColor(fill);
    context.fillRect(b);
    context.setFillColor(Color::colorWithWhite(0.7));
    context.fillRect({b.minX(), b.maxY() - 0.5, b.width(), 0.5});
    NavigationItem* top = topItem();
    if (!top || top->title().empty())
        return;
    cg::TextAttributes a = Font::boldSystemFontOfSize(17).textAttributes();
    a.color = titleColor_();
    a.alignment = TextAlignment::Center;
    a.maximumLines = 1;
    a.wraps = false;
    // The title keeps clear of the bar's buttons; a bar without any gives it nearly all its width.
    const double margin = top->leftBarButtonItems().empty() && top->rightBarButtonItems().empty() && !backItem() ? 8.0
                                                                                                                  : 90.0;
    // The margin is taken on both sides, so the title stays centred on the bar: 320 points leave
    // 304 with the small margin and 140 with the large one.
    const double width = std::max(0.0, b.width() - 2 * margin);
    const cg::Size used = cg::Context::measureText(top->title(), a, width);
    context.drawText(top->title(), {b.minX() + margin, b.midY() - used.height / 2, width, used.height}, a);
}

} // namespace ui
