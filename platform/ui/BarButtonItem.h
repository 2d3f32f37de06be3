// A button of a navigation bar: a title or a system item, a style and an action that
// runs when the item is tapped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/Image.h"

namespace ui {

enum class BarButtonItemStyle { Plain, Done };
enum class BarButtonSystemItem { Done, Cancel, Edit, Save, Add, Close, Trash, FlexibleSpace, FixedSpace };

class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem& sender)>;

    BarButtonItem(std::string title, BarButtonItemStyle style, Action action = {});
    explicit BarButtonItem(BarButtonSystemItem systemItem, Action action = {});
    static std::shared_ptr<BarButtonItem> itemWithTitle(std::string title, BarButtonItemStyle style, Action action = {});
    static std::shared_ptr<BarButtonItem> itemWithSystemItem(BarButtonSystemItem systemItem, Action action = {});

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    std::optional<Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> color);
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    // Spaces take no touches and show nothing.
    bool isSpace() const;

    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    // What a tap does: runs the action; false when the item is disabled or has none.
    bool performAction();

    // The bar showing the item is told of every change.
    void setObserver_(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    void changed_();

    std::string title_;
    std::shared_ptr<Image> image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::optional<BarButtonSystemItem> systemItem_;
    bool enabled_ = true;
    std::optional<Color> tintColor_;
    int64_t tag_ = 0;
    Action action_;
    std::function<void()> observer_;
};

} // namespace ui
