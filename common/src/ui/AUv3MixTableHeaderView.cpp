/*
 * Builds one button per column, paints the target's and passes taps to a weakly held delegate. The
 * button's tag carries its column number from creation to the tap. Frames are worked out from the
 * view's width and the title section's width, again whenever the size changes.
 */
#include "ui/AUv3MixTableHeaderView.h"

#include <cmath>

AUv3MixTableHeaderView::AUv3MixTableHeaderView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color(105.0 / 255.0, 155.0 / 255.0, 191.0 / 255.0));
    setOpaque(true);
}

// Titles are fetched only here, and only for buttons being added; a repeated count returns early,
// so later name changes do not reach existing buttons.
void AUv3MixTableHeaderView::setNumberOfColumns(long columns) {
    if (columns == numberOfColumns_)
        return;
    numberOfColumns_ = columns;
    std::vector<std::string> names;
    if (const auto delegate = delegate_.lock())
        names = delegate->mixTableHeaderColumnNames();
    for (long i = long(buttons_.size()); i < columns; ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundColor(ui::Color::clearColor());
        if (size_t(i) < names.size())
            button->setTitle(names[size_t(i)], ui::ControlState::Normal);
        button->setBackgroundImage(transparentImage(), ui::ControlState::Normal);
        button->setTag(i);
        button->addTarget([this](ui::Control& sender) { partButtonPushed(sender); },
                          ui::ControlEvents::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    updateButtons();
    layoutSubviews();
}

void AUv3MixTableHeaderView::setTitleSectionWidth(double width) {
    titleSectionWidth_ = width;
    setNeedsLayout();
}

void AUv3MixTableHeaderView::updateButtons() {
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setBackgroundColor(long(i) == targetColumn_ ? targetColumnColor()
                                                                 : ui::Color::clearColor());
}

// Only records the new target; the delegate is expected to call updateButtons() to repaint, as the
// mix browser does. Without a delegate the target stays as it was.
void AUv3MixTableHeaderView::partButtonPushed(ui::Control& button) {
    const auto delegate = delegate_.lock();
    if (!delegate)
        return;
    targetColumn_ = long(button.tag());
    delegate->mixTableHeaderColumnPushed(*this, long(button.tag()));
}

std::shared_ptr<ui::Image> AUv3MixTableHeaderView::transparentImage() {
    return ui::Image::imageWithSize({1, 1}, 1.0, false, [](cg::Context&) {});
}

ui::Color AUv3MixTableHeaderView::targetColumnColor() {
    return ui::Color(29.0 / 255.0, 73.0 / 255.0, 133.0 / 255.0);
}

void AUv3MixTableHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    const long columns = numberOfColumns_;
    if (columns <= 0)
        return;
    // Whole-point columns, right-aligned; the leftover points go to the title area.
    const double width = bounds().width();
    // With a width of 500, a title section of 110 and 4 columns, 97.5 is cut to 97 and the first
    // button starts at 500 - 388 = 112. A view narrower than the title section gives a negative
    // width, which is clamped to 0 below.
    const double column = (width - std::trunc(titleSectionWidth_)) / double(columns);
    const double columnWidth = std::trunc(column);
    const double x0 = std::trunc(width - double(columns) * columnWidth);
    for (long k = 0; k < columns && size_t(k) < buttons_.size(); ++k)
        buttons_[size_t(k)]->setFrame(
            {x0 + double(k) * columnWidth, 0, std::max(0.0, columnWidth), bounds().height()});
}

void AUv3MixTableHeaderView::setFrame(const cg::Rect& frame) {
    const cg::Size old = bounds().size;
    ui::View::setFrame(frame);
    // A mere move keeps the buttons' frames, which are relative to this view; a new size lays them
    // out at once.
    if (bounds().size != old)
        layoutSubviews();
}
