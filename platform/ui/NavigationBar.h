// The bar along the top of a navigation controller: the top item's title in the
// middle, its left items (or a back button to the item below) on the left and its
// right items on the right, the first right item outermost.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ui/Button.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

namespace ui {

enum class BarStyle { Default, Black };

class NavigationBar : public View {
public:
    NavigationBar();
    ~NavigationBar() override;

    // The items of the stack, bottom first; the bar shows the last one.
    void setItems_(std::vector<std::shared_ptr<NavigationItem>> items);
    NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back().get(); }
    NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get(); }

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> color);

    // The button showing a bar button item of the top item, or null.
    std::shared_ptr<Button> buttonForItem(const BarButtonItem* item) const;
    // Null while no back button shows.
    std::shared_ptr<Button> backButton() const;
    // Told of a tap on the back button (the navigation controller pops).
    void setBackHandler_(std::function<void()> handler) { backHandler_ = std::move(handler); }

    cg::Size sizeThatFits(cg::Size size) const override;
    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

    static constexpr double kHeight = 44.0;

private:
    void changed_();
    std::shared_ptr<Button> makeButton_(const std::shared_ptr<BarButtonItem>& item);
    Color titleColor_() const;

    std::vector<std::shared_ptr<NavigationItem>> items_;
    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    std::optional<Color> barTint_;
    std::map<const BarButtonItem*, std::shared_ptr<Button>> buttons_;
    std::shared_ptr<Button> back_;
    std::function<void()> backHandler_;
};

} // namespace ui
