/*
 * Stores what a bar shows and reports changes through one observer. The setters here store the new
 * value before calling changed_, so an observer reading the item sees the new state; the animated
 * flags have no effect.
 */
#include "ui/NavigationItem.h"

namespace ui {

void NavigationItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed_();
}

void NavigationItem::setLeftBarButtonItems(Items items, bool)
{
    left_ = std::move(items);
    changed_();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    // A null item gives an empty list, not a list holding null.
    setLeftBarButtonItems(item ? Items{std::move(item)} : Items{}, animated);
}

void NavigationItem::setRightBarButtonItems(Items items, bool)
{
    right_ = std::move(items);
    changed_();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    setRightBarButtonItems(item ? Items{std::move(item)} : Items{}, animated);
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    back_ = std::move(item);
    changed_();
}

void NavigationItem::setHidesBackButton(bool hides, bool)
{
    hidesBack_ = hides;
    changed_();
}

void NavigationItem::changed_()
{
    if (observer_)
        observer_();
}

} // namespace ui
