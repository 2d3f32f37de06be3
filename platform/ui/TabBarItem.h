// A tab of a tab bar: title, image and selected image, and the look of the title in
// the normal and selected states.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"

namespace ui {

struct BarItemTextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
};

class TabBarItem {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage = nullptr);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    // Falls back to the image.
    std::shared_ptr<Image> selectedImage() const { return selectedImage_ ? selectedImage_ : image_; }
    void setSelectedImage(std::shared_ptr<Image> image);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }

    // Normal and Selected are kept; a state without its own attributes uses Normal's.
    void setTitleTextAttributes(const BarItemTextAttributes& attributes, ControlState state);
    BarItemTextAttributes titleTextAttributesForState(ControlState state) const;

    void setObserver_(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    void changed_();

    std::string title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> selectedImage_;
    bool enabled_ = true;
    int64_t tag_ = 0;
    std::map<uint32_t, BarItemTextAttributes> attributes_;
    std::function<void()> observer_;
};

} // namespace ui
