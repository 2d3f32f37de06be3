// The row of tabs along the bottom of a tab bar controller: one equal-width slot per
// item, the selected one in the tint colour (images drawn as templates unless they
// ask for their own colours), a background image or colour behind them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/TabBarItem.h"
#include "ui/View.h"

namespace ui {

class TabBar : public View {
public:
    TabBar();

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool animated = false);
    TabBarItem* selectedItem() const { return selectedItem_; }
    void setSelectedItem(TabBarItem* item);

    std::optional<Color> unselectedItemTintColor() const { return unselectedTint_; }
    void setUnselectedItemTintColor(std::optional<Color> color);
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> color);
    // Stretched over the whole bar.
    const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image);

    cg::Rect rectForItemAtIndex(size_t index) const;
    // Told of a tap on an enabled item (the tab bar controller listens).
    void setTapHandler_(std::function<void(size_t index)> handler) { tapHandler_ = std::move(handler); }

    cg::Size sizeThatFits(cg::Size size) const override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

    static constexpr double kHeight = 49.0;

private:
    std::optional<size_t> itemAt_(cg::Point point) const;

    std::vector<std::shared_ptr<TabBarItem>> items_;
    TabBarItem* selectedItem_ = nullptr;
    std::optional<Color> unselectedTint_;
    std::optional<Color> barTint_;
    std::shared_ptr<Image> backgroundImage_;
    std::function<void(size_t)> tapHandler_;
    std::optional<size_t> touchedItem_;
};

} // namespace ui
