// A row of the file browser: the item's symbol at the left in a square of the row's
// height, name and detail beside it, and an accessory view in a square at the right.
// Touching the symbol starts a press at once (no minimum duration); lifting the finger
// ends it. Symbols are small drawn images looked up by their system symbol name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/TableViewCell.h"

namespace finderui {

// The image of a system symbol name ("folder", "play", "ellipsis", "square.fill", ...),
// one shared image per name (drawn in the tint, or in its own colours), and the name
// back from such an image ("" for others).
std::shared_ptr<ui::Image> symbolImage(const std::string& name, bool originalColours = false);
std::string symbolName(const ui::Image* image);

} // namespace finderui

enum class SVFinderPressState { Possible, Began, Ended, Cancelled };

// A press on a row's symbol: its state and the view it is attached to.
class SVFinderPressRecognizer {
public:
    using Target = std::function<void(SVFinderPressRecognizer&)>;
    SVFinderPressRecognizer() = default;
    SVFinderPressState state() const { return state_; }
    ui::View* view() const { return view_; }
    double minimumPressDuration() const { return 0.0; }
    // A recogniser has one target; setting one replaces the earlier.
    void setTarget(Target target) { target_ = std::move(target); }
    void removeTarget() { target_ = nullptr; }
    // Attached views report their touches here.
    void setView_(ui::View* view) { view_ = view; }
    void transition_(SVFinderPressState state);

private:
    SVFinderPressState state_ = SVFinderPressState::Possible;
    ui::View* view_ = nullptr;
    Target target_;
};

class SVFinderCellView : public ui::TableViewCell {
public:
    explicit SVFinderCellView(std::string reuseIdentifier);

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    SVFinderPressRecognizer& longTapGesture() { return *press_; }
    const std::shared_ptr<ui::View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<ui::View> view);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<SVFinderPressRecognizer> press_ = std::make_shared<SVFinderPressRecognizer>();
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::View> accessoryView_;
};
