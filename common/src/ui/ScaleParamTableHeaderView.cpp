/*
 * Keeps one label stretched over the whole header, both at construction and on every layout pass.
 */
#include "ui/ScaleParamTableHeaderView.h"

// Starts with an empty frame, so the title has no size until a later layout.
ScaleParamTableHeaderView::ScaleParamTableHeaderView() : ScaleParamTableHeaderView(cg::Rect()) {}

ScaleParamTableHeaderView::ScaleParamTableHeaderView(const cg::Rect& frame) : ui::View(frame) {
    title_->setFrame(bounds());
    title_->setTextAlignment(ui::TextAlignment::Center);
    title_->setAdjustsFontSizeToFitWidth(true);
    title_->setBackgroundColor(ui::Color::whiteColor());
    addSubview(title_);
}

void ScaleParamTableHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The title fills the header as it resizes.
    title_->setFrame(bounds());
}
