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

// How a bar looks in one of its situations (standard, scrolled to the edge, compact and
// compact at the edge): its background and whether it is see-through.
struct NavigationBarAppearance {
    std::optional<Color> backgroundColor;
    bool opaque = false;
    // An opaque bar in the system background colour.
    void configureWithOpaqueBackground() {
        opaque = true;
        backgroundColor = Color::systemBackgroundColor();
    }
    void configureWithDefaultBackground() {
        opaque = false;
        backgroundColor.reset();
    }
};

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

    // The appearances; a bar that is neither compact nor scrolled draws the standard one,
    // which replaces the tint and translucency when set.
    const std::optional<NavigationBarAppearance>& standardAppearance() const { return standard_; }
    void setStandardAppearance(const NavigationBarAppearance& appearance);
    const std::optional<NavigationBarAppearance>& scrollEdgeAppearance() const { return scrollEdge_; }
    void setScrollEdgeAppearance(const NavigationBarAppearance& appearance) { scrollEdge_ = appearance; }
    const std::optional<NavigationBarAppearance>& compactAppearance() const { return compact_; }
    void setCompactAppearance(const NavigationBarAppearance& appearance) { compact_ = appearance; }
    const std::optional<NavigationBarAppearance>& compactScrollEdgeAppearance() const { return compactScrollEdge_; }
    void setCompactScrollEdgeAppearance(const NavigationBarAppearance& appearance) { compactScrollEdge_ = appearance; }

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
    std::optional<NavigationBarAppearance> standard_;
    std::optional<NavigationBarAppearance> scrollEdge_;
    std::optional<NavigationBarAppearance> compact_;
    std::optional<NavigationBarAppearance> compactScrollEdge_;
    std::map<const BarButtonItem*, std::shared_ptr<Button>> buttons_;
    std::shared_ptr<Button> back_;
    std::function<void()> backHandler_;
};

} // namespace ui
