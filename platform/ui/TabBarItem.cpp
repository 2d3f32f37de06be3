/*
 * Stores what a tab shows and runs one observer callback through changed_ after the setters here.
 * Nothing compares old and new values, so setting the same title again also reports a change.
 */
#include "ui/TabBarItem.h"

namespace ui {

TabBarItem::TabBarItem(std::string title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage)
    : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage))
{
}

void TabBarItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed_();
}

void TabBarItem::setImage(std::shared_ptr<Image> image)
{
    image_ = std::move(image);
    changed_();
}

void TabBarItem::setSelectedImage(std::shared_ptr<Image> image)
{
    selectedImage_ = std::move(image);
    changed_();
}

void TabBarItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
    changed_();
}

void TabBarItem::setTitleTextAttributes(const BarItemTextAttributes& attributes, ControlState state)
{
    attributes_[static_cast<uint32_t>(state)] = attributes;
    changed_();
}

BarItemTextAttributes TabBarItem::titleTextAttributesForState(ControlState state) const
{
    // Normal's attributes are the base and the fields set for the asked state go over them: Normal
    // with a font and a color, Selected with only a color, gives Normal's font in Selected's
    // color.
    BarItemTextAttributes result;
    if (auto it = attributes_.find(static_cast<uint32_t>(ControlState::Normal)); it != attributes_.end())
        result = it->second;
    if (auto it = attributes_.find(static_cast<uint32_t>(state)); it != attributes_.end()) {
        if (it->second.font)
            result.font = it->second.font;
        if (it->second.color)
            result.color = it->second.color;
    }
    return result;
}

void TabBarItem::changed_()
{
    if (observer_)
        observer_();
}

} // namespace ui
