/*
 * Keeps one key's look in step with its state: the pressed state drives the image view's
 * highlight, which chooses between the two key images, and the tonic mark is a subview laid over
 * them. Setters return early when nothing changes, so a surface can reapply a key's whole state at
 * every layout. User interaction is off, which leaves touches to the surface.
 */
#include "ui/SVScaledKeyView.h"

#include <cmath>

SVScaledKeyView::SVScaledKeyView() : SVScaledKeyView(cg::Rect()) {}

SVScaledKeyView::SVScaledKeyView(const cg::Rect& frame) : ui::ImageView(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
    setUserInteractionEnabled(false);
    setClipsToBounds(true);
}

SVScaledKeyView::~SVScaledKeyView() {
    if (keymarkView_)
        keymarkView_->removeFromSuperview();
}

void SVScaledKeyView::setBlack(bool black) {
    if (black == black_)
        return;
    black_ = black;
    if (keymarkView_)
        keymarkView_->setBlack(black);
}

void SVScaledKeyView::setKeyDown(bool down) {
    if (down == keyDown_)
        return;
    keyDown_ = down;
    setHighlighted(down);
}

void SVScaledKeyView::setIsKey(bool isKey) {
    if (isKey == isKey_)
        return;
    isKey_ = isKey;
    if (!isKey) {
        if (keymarkView_)
            keymarkView_->setHidden(true);
        return;
    }
    if (!keymarkView_) {
        keymarkView_ = std::make_shared<SVScaleKeyMarkView>(calcKeyMarkFrame());
        // setBlack may have run while there was no mark, so the stored colour is handed over here.
        keymarkView_->setBlack(black_);
        addSubview(keymarkView_);
    }
    keymarkView_->setHidden(false);
}

void SVScaledKeyView::setKeyImage(std::shared_ptr<ui::Image> image) {
    if (image == keyImage_)
        return;
    keyImage_ = image;
    setImage(std::move(image));
}

void SVScaledKeyView::setKeyOnImage(std::shared_ptr<ui::Image> image) {
    if (image == keyOnImage_)
        return;
    keyOnImage_ = image;
    setHighlightedImage(std::move(image));
}

cg::Rect SVScaledKeyView::calcKeyMarkFrame() const {
    const cg::Rect b = bounds();
    // Truncation puts the mark on whole points: bounds 45.5 wide and 200 high give x 19 and y 178.
    return {std::trunc(b.midX() - 3.0), std::trunc(b.maxY() - 22.0), 6.0, 6.0};
}

void SVScaledKeyView::layoutSubviews() {
    ui::ImageView::layoutSubviews();
    if (keymarkView_)
        keymarkView_->setFrame(calcKeyMarkFrame());
}
