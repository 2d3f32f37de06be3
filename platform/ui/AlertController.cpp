/*
 * Builds an alert as a dimmed view holding a panel of title, message and buttons, and lets one
 * action be chosen. loadView makes a button for each action at the same index as in actions_, and
 * viewWillLayoutSubviews relies on that match to place them, which is why an action added after
 * loading discards the view. Button taps and direct calls both go through triggerAction.
 */
#include "ui/AlertController.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kPanelWidth = 270.0;
constexpr double kButtonHeight = 44.0;
constexpr double kPadding = 16.0;

} // namespace

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 AlertControllerStyle style)
    : titleText_(std::move(title)), message_(std::move(message)), style_(style)
{
    if (titleText_)
        setTitle(*titleText_);
    // The presenting screen stays in place underneath and shows through the dimmed background.
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

std::shared_ptr<AlertController> AlertController::alertControllerWithTitle(std::optional<std::string> title,
                                                                           std::optional<std::string> message,
                                                                           AlertControllerStyle style)
{
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action)
{
    if (!action)
        return;
    actions_.push_back(std::move(action));
    if (isViewLoaded()) {
        // The view shows the actions it was built with; build it again.
        setView(nullptr);
    }
}

bool AlertController::triggerAction(size_t index)
{
    // A refused call leaves triggered_ unset, so a later tap on an enabled action still counts.
    // The range check has to come before the element is read.
    if (triggered_ || index >= actions_.size() || !actions_[index]->isEnabled())
        return false;
    // Set before the dismissal starts, so a second tap while the alert is still leaving is
    // refused.
    triggered_ = true;
    // The closure holds the action and not the controller, so the handler can run even if the
    // alert has been released by then.
    auto action = actions_[index];
    auto run = [action] {
        if (action->handler())
            action->handler()(*action);
    };
    // The handler runs once the alert is gone, as after its dismissal.
    if (presentingViewController())
        dismissViewController(true, run);
    else
        run();
    return true;
}

std::shared_ptr<Button> AlertController::buttonForAction(size_t index) const
{
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

void AlertController::loadView()
{
    auto dim = std::make_shared<View>();
    dim->setBackgroundColor(Color::colorWithWhite(0.0, 0.4));
    panel_ = std::make_shared<View>();
    panel_->setBackgroundColor(Color::colorWithWhite(0.97));
    panel_->layer()->setCornerRadius(13);
    panel_->setClipsToBounds(true);
    dim->addSubview(panel_);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    // Zero means no line limit: long text wraps, and the layout asks the label for its height.
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setText(titleText_.value_or(""));
    panel_->addSubview(titleLabel_);
    messageLabel_ = std::make_shared<Label>();
    messageLabel_->setFont(Font::systemFontOfSize(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setText(message_.value_or(""));
    panel_->addSubview(messageLabel_);
    // loadView runs again after addAction has dropped the view; buttons left from the earlier run
    // would shift the indices.
    buttons_.clear();
    for (size_t i = 0; i < actions_.size(); ++i) {
        const auto& action = actions_[i];
        auto button = Button::buttonWithType(ButtonType::System);
        const bool bold = action->style() == AlertActionStyle::Cancel || action == preferred_;
        button->titleLabel()->setFont(bold ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17));
        button->setTitle(action->title(), ControlState::Normal);
        if (action->style() == AlertActionStyle::Destructive)
            button->setTitleColor(Color(1.0, 0.23, 0.19), ControlState::Normal);
        // The enabled state is read once, when the button is built; triggerAction checks the
        // action again at the tap.
        button->setEnabled(action->isEnabled());
        // The captured index stays right because actions are only ever appended.
        button->addTarget([this, i](Control&) { triggerAction(i); }, ControlEvents::TouchUpInside);
        panel_->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    setView(dim);
}

void AlertController::viewWillLayoutSubviews()
{
    const cg::Rect b = view()->bounds();
    // At most 270 wide, with 16 free on both sides: bounds of 320 give min(270, 288) = 270, bounds
    // of 280 give 248.
    const double width = std::min(kPanelWidth, std::max(0.0, b.width() - 2 * kPadding));
    const double inner = std::max(0.0, width - 2 * kPadding);
    double y = kPadding;
    for (const auto& label : {titleLabel_, messageLabel_}) {
        if (label->text().empty()) {
            label->setFrame({});
            continue;
        }
        const double h = label->sizeThatFits({inner, 0}).height;
        label->setFrame({kPadding, y, inner, h});
        y += h + 4;
    }
    // Turns the 4 point gap left after the last label into the full padding of 16. With both
    // labels empty, y goes from 16 to 28.
    y += kPadding - 4;
    // Cancel actions go last, as the platform places them.
    std::vector<size_t> order(actions_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Orders indices and leaves actions_ and buttons_ alone, so the taps keep their meaning.
    // Cancel, OK, Delete becomes 1, 2, 0, with the others in the order they were added.
    std::stable_partition(order.begin(), order.end(),
                          [this](size_t i) { return actions_[i]->style() != AlertActionStyle::Cancel; });
    for (size_t i : order) {
        buttons_[i]->setFrame({0, y, width, kButtonHeight});
        y += kButtonHeight;
    }
    const double x = b.midX() - width / 2;
    // By now y is the panel's height. In bounds 800 high, a panel of 200 starts at 800 - 200 - 8 =
    // 592 as a sheet and at 400 - 100 = 300 as an alert.
    const double top = style_ == AlertControllerStyle::ActionSheet ? b.maxY() - y - 8 : b.midY() - y / 2;
    // A panel taller than the bounds is held at their top and runs over at the bottom.
    panel_->setFrame({x, std::max(b.minY(), top), width, y});
}

} // namespace ui
