/*
 * Holds what a bar button shows and does. The setters store their value and then call the
 * observer, if there is one, so that whoever set it can react to the change. A system item is
 * turned into a title at construction, while performAction runs the action and reports whether it
 * did.
 */
#include "ui/BarButtonItem.h"

namespace ui {

namespace {

const char* systemTitle(BarButtonSystemItem item)
{
    switch (item) {
    case BarButtonSystemItem::Done: return "Done";
    case BarButtonSystemItem::Cancel: return "Cancel";
    case BarButtonSystemItem::Edit: return "Edit";
    case BarButtonSystemItem::Save: return "Save";
    case BarButtonSystemItem::Add: return "+";
    case BarButtonSystemItem::Close: return "Close";
    case BarButtonSystemItem::Trash: return "Delete";
    case BarButtonSystemItem::FlexibleSpace:
    case BarButtonSystemItem::FixedSpace: return "";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new enumerator is left out.
    return "";
}

} // namespace

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action))
{
}

// The style is written straight to the field, as no observer can be set yet.
BarButtonItem::BarButtonItem(BarButtonSystemItem systemItem, Action action)
    : title_(systemTitle(systemItem)), systemItem_(systemItem), action_(std::move(action))
{
    // The confirming system items read in the bold done style.
    if (systemItem == BarButtonSystemItem::Done || systemItem == BarButtonSystemItem::Save)
        style_ = BarButtonItemStyle::Done;
}

std::shared_ptr<BarButtonItem> BarButtonItem::itemWithTitle(std::string title, BarButtonItemStyle style, Action action)
{
    return std::make_shared<BarButtonItem>(std::move(title), style, std::move(action));
}

std::shared_ptr<BarButtonItem> BarButtonItem::itemWithSystemItem(BarButtonSystemItem systemItem, Action action)
{
    return std::make_shared<BarButtonItem>(systemItem, std::move(action));
}

void BarButtonItem::setTitle(std::string title)
{
    title_ = std::move(title);
    // The observer is called even when the new value equals the old one.
    changed_();
}

void BarButtonItem::setImage(std::shared_ptr<Image> image)
{
    image_ = std::move(image);
    changed_();
}

void BarButtonItem::setStyle(BarButtonItemStyle style)
{
    style_ = style;
    changed_();
}

void BarButtonItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
    changed_();
}

void BarButtonItem::setTintColor(std::optional<Color> color)
{
    tintColor_ = color;
    changed_();
}

bool BarButtonItem::isSpace() const
{
    // Judged by the system item and not by the empty title, so setTitle cannot turn a space into a
    // button.
    return systemItem_ == BarButtonSystemItem::FlexibleSpace || systemItem_ == BarButtonSystemItem::FixedSpace;
}

bool BarButtonItem::performAction()
{
    // A space never acts, even when it was given an action.
    if (!enabled_ || !action_ || isSpace())
        return false;
    // A copy: the action may replace itself or drop the last reference to the item.
    Action action = action_;
    // The item may be gone once this returns, so no member is touched afterwards.
    action(*this);
    return true;
}

void BarButtonItem::changed_()
{
    if (observer_)
        observer_();
}

} // namespace ui
