#include "ui/SVActionSheet.h"

#include "ui/Font.h"

namespace {

const ui::Color kRed{1.0, 0.23, 0.19, 1.0};

} // namespace

void SVActionSheet::showIn(ui::ViewController& presenter) {
    setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    build_();
    presenter.presentViewController(std::static_pointer_cast<ui::ViewController>(shared_from_this()), true);
}

void SVActionSheet::dismissSheet() {
    if (presentingViewController())
        dismissViewController(true);
}

void SVActionSheet::build_() {
    view()->setBackgroundColor(ui::Color(0, 0, 0, 0.2));
    containerView_ = std::make_shared<ui::View>(cg::Rect{});
    containerView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(containerView_);

    cancelButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    cancelButton_->setTitle(configuration_.cancelButtonTitle, ui::ControlState::Normal);
    cancelButton_->setTitleColor(configuration_.tintColor, ui::ControlState::Normal);
    cancelButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(20));
    cancelButton_->setBackgroundColor(ui::Color::whiteColor());
    cancelButton_->layer()->setCornerRadius(16);
    cancelButton_->setClipsToBounds(true);
    cancelButton_->addTarget([this](ui::Control&) { dismissSheet(); }, ui::ControlEvents::TouchUpInside);
    containerView_->addSubview(cancelButton_);

    box_ = std::make_shared<ui::View>(cg::Rect{});
    box_->setBackgroundColor(ui::Color::colorWithWhite(0.95));
    box_->layer()->setCornerRadius(16);
    box_->setClipsToBounds(true);
    containerView_->addSubview(box_);

    const bool hasTitle = alertTitle_ && !alertTitle_->empty();
    const bool hasMessage = message_ && !message_->empty();
    if (hasTitle || hasMessage) {
        titleLabel_ = std::make_shared<ui::Label>(cg::Rect{});
        titleLabel_->setText(alertTitle_.value_or(""));
        titleLabel_->setTextColor(configuration_.infoColor);
        titleLabel_->setFont(ui::Font::boldSystemFontOfSize(configuration_.titleFontSize));
        titleLabel_->setTextAlignment(cg::TextAlignment::Left);
        titleLabel_->setNumberOfLines(0);
        box_->addSubview(titleLabel_);
        if (hasMessage) {
            messageLabel_ = std::make_shared<ui::Label>(cg::Rect{});
            messageLabel_->setText(*message_);
            messageLabel_->setTextColor(configuration_.infoColor);
            messageLabel_->setFont(ui::Font::systemFontOfSize(configuration_.messageFontSize));
            messageLabel_->setTextAlignment(cg::TextAlignment::Left);
            messageLabel_->setNumberOfLines(0);
            box_->addSubview(messageLabel_);
        }
    }
    for (const auto& action : actions_) {
        if (!action->title())
            continue;
        auto separator = std::make_shared<ui::View>(cg::Rect{});
        separator->setBackgroundColor(ui::Color(0, 0, 0, 0.2));
        separators_.push_back(separator);
        box_->addSubview(separator);
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setTitle(*action->title(), ui::ControlState::Normal);
        button->setTitleColor(action->destructive() ? kRed : configuration_.tintColor, ui::ControlState::Normal);
        if (action->destructive())
            button->setTintColor(kRed);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(20));
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        button->setTitleEdgeInsets({0, configuration_.viewPadding, 0, 0});
        button->setImage(action->icon(), ui::ControlState::Normal);
        const std::function<void()> closure = action->action();
        button->addTarget(
            [closure](ui::Control&) {
                if (closure)
                    closure();
            },
            ui::ControlEvents::TouchUpInside);
        rowButtons_.push_back(button);
        box_->addSubview(button);
    }
}

void SVActionSheet::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    if (!containerView_)
        return;
    const auto& c = configuration_;
    const cg::Rect b = view()->bounds();
    const double width = b.width() - 2 * c.seperationPadding;
    // The box's content from its top: the title section, then a separator and a row per action.
    double y = 0;
    if (titleLabel_) {
        y += c.viewPadding;
        const double textWidth = width - 2 * c.viewPadding;
        const double titleHeight = titleLabel_->sizeThatFits({textWidth, 1000}).height;
        titleLabel_->setFrame({c.viewPadding, y, textWidth, titleHeight});
        y += titleHeight;
        if (messageLabel_) {
            y += c.viewPadding;
            const double messageHeight = messageLabel_->sizeThatFits({textWidth, 1000}).height;
            messageLabel_->setFrame({c.viewPadding, y, textWidth, messageHeight});
            y += messageHeight;
        }
        y += c.viewPadding;
    }
    for (size_t i = 0; i < rowButtons_.size(); ++i) {
        separators_[i]->setFrame({0, y, width, 1});
        y += 1;
        rowButtons_[i]->setFrame({c.viewPadding, y, width - 2 * c.viewPadding, c.elementHeight});
        y += c.elementHeight;
    }
    const double cancelHeight = c.elementHeight + 8;
    const double containerHeight = c.viewPadding + y + c.seperationPadding + cancelHeight + c.seperationPadding;
    containerView_->setFrame({b.minX(), b.maxY() - containerHeight, b.width(), containerHeight});
    box_->setFrame({c.seperationPadding, c.viewPadding, width, y});
    cancelButton_->setFrame(
        {c.seperationPadding, containerHeight - c.seperationPadding - cancelHeight, width, cancelHeight});
}
