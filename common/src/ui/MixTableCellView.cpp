/*
 * Builds a table row with a name label and a strip of equally wide buttons ending at the right
 * edge. The constructor fixes the number of buttons and creates the subviews; later calls change
 * state, which layout() turns into frames and updateTargetColumn() into the selected mark. A
 * button's tag is its column index, so a push travels through partButtonPushed() to the delegate
 * as that column plus patternNumber_.
 */
#include "ui/MixTableCellView.h"

#include <cmath>

MixTableCellView::MixTableCellView(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                   long numberOfButtons, long uiIdiom)
    : ui::TableViewCell(style, reuseIdentifier), uiIdiom_(uiIdiom),
      numberOfColumns_(numberOfButtons > 0 ? numberOfButtons : 0) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    setupSubViews();
}

void MixTableCellView::setupSubViews() {
    for (long column = 0; column < numberOfColumns_; ++column) {
        auto button = std::make_shared<MixTableCellButton>(cg::Rect{});
        button->setTag(column);
        // Captures a plain this, so the button does not keep the cell alive; the handler may run
        // only during the cell's lifetime.
        button->addTarget([this](ui::Control& sender) { partButtonPushed(sender); },
                          ui::ControlEvents::TouchUpInside);
        contentView()->addSubview(button);
        partButtons_.push_back(button);
    }
    nameLabel_ = std::make_shared<ui::Label>();
    nameLabel_->setTextColor(retrieveNameLabelColor());
    nameLabel_->setFont(ui::Font::systemFontOfSize(14));
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    contentView()->addSubview(nameLabel_);
    // setTargetColumn(0) returns early because targetColumn_ starts at 0, so the first button has
    // to be marked here.
    updateTargetColumn();
}

void MixTableCellView::setTitleSectionWidth(double width) {
    titleSectionWidth_ = width;
    setNeedsLayout();
}

cg::Rect MixTableCellView::calcLabelRect() const {
    const cg::Rect content = contentView()->bounds();
    const double margin = uiIdiom_ == kIdiomPad ? 16.0 : 8.0;
    double width = content.width() - 2 * margin;
    // Editing takes 70 points off the right end: a 320 point row on the pad gives a label 288
    // wide, or 218 while editing.
    if (isEditing())
        width -= 70.0;
    return {content.minX() + margin, content.minY(), std::max(0.0, width), content.height()};
}

void MixTableCellView::layout() {
    // Placed before the column check, so a row without buttons still gets its label laid out.
    nameLabel_->setFrame(calcLabelRect());
    const long columns = numberOfColumns_;
    if (columns <= 0)
        return;
    const cg::Rect content = contentView()->bounds();
    const double right = content.maxX();
    const double areaWidth = right - (content.minX() + titleSectionWidth_);
    // Whole-point widths, with the remainder left beside the title: a row from 0 to 320 with a
    // title of 100 and 3 columns gives width 73 and x0 101, so the last button ends exactly at
    // 320.
    const double width = std::trunc(areaWidth / double(columns));
    const double x0 = std::trunc(right - width * double(columns));
    for (long k = 0; k < columns && size_t(k) < partButtons_.size(); ++k)
        partButtons_[size_t(k)]->setFrame(
            {x0 + double(k) * width, content.minY(), std::max(0.0, width), content.height()});
}

void MixTableCellView::setTargetColumn(long column) {
    if (column == targetColumn_)
        return;
    targetColumn_ = column;
    updateTargetColumn();
}

void MixTableCellView::updateTargetColumn() {
    for (size_t i = 0; i < partButtons_.size(); ++i)
        partButtons_[i]->setColumnSelected(long(i) == targetColumn_);
}

void MixTableCellView::updatePartButtons() {
    for (const auto& button : partButtons_) {
        button->setEditing(isEditing());
        button->setUserInteractionEnabled(!isEditing());
    }
}

void MixTableCellView::setPatternName(const std::string& name) {
    nameLabel_->setText(name);
}

void MixTableCellView::setPartButtonState(int32_t state, long part) {
    if (part < 0 || part >= numberOfColumns_ || size_t(part) >= partButtons_.size())
        return;
    partButtons_[size_t(part)]->setButtonState(state);
}

void MixTableCellView::partButtonPushed(ui::Control& button) {
    if (const auto delegate = delegate_.lock())
        delegate->mixTableCellPartButtonPushed(long(button.tag()), patternNumber_);
}

ui::Color MixTableCellView::retrieveNameLabelColor() {
    return ui::Color::blackColor();
}

void MixTableCellView::setEditing(bool editing, bool animated) {
    // The base goes first, because the label frame and the buttons are then derived from
    // isEditing().
    ui::TableViewCell::setEditing(editing, animated);
    nameLabel_->setFrame(calcLabelRect());
    updatePartButtons();
}

void MixTableCellView::setFrame(const cg::Rect& frame) {
    const cg::Size old = bounds().size;
    ui::TableViewCell::setFrame(frame);
    // Lays out at once when the size changed; a mere move keeps the subviews as they are.
    if (bounds().size != old)
        layoutSubviews();
}

void MixTableCellView::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    layout();
}
