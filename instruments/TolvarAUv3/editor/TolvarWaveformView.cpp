/*
 * Keeps the bright picture aligned with the dim one: updateMask moves the clipping view and shifts
 * its picture back by the same amount, and setFrame repeats this because that picture takes its
 * size from the bounds.
 */
#include "TolvarWaveformView.h"

TolvarWaveformView::TolvarWaveformView(const cg::Rect& frame) : ui::View(frame) {
    setUserInteractionEnabled(false);
    inactiveImageView_ = std::make_shared<ui::ImageView>(bounds());
    maskView_ = std::make_shared<ui::View>(bounds());
    maskView_->setClipsToBounds(true);
    activeImageView_ = std::make_shared<ui::ImageView>(bounds());
    maskView_->addSubview(activeImageView_);
    addSubview(inactiveImageView_);
    addSubview(maskView_);
}

void TolvarWaveformView::setFrame(const cg::Rect& frame) {
    ui::View::setFrame(frame);
    if (!inactiveImageView_)
        return;
    inactiveImageView_->setFrame(bounds());
    updateMask(maskView_->frame());
}

void TolvarWaveformView::updateMask(const cg::Rect& rect) {
    maskView_->setFrame(rect);
    // A mask at x 100 puts the picture at -100 inside it, which is 0 in this view.
    activeImageView_->setFrame({-rect.minX(), -rect.minY(), bounds().width(), bounds().height()});
}
