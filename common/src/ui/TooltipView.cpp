/*
 * Keeps a pool of value bubbles inside one target view and gives them one shared style. setFrame
 * picks or builds the bubble for a place and remembers it as current; setValueDisplay then writes
 * to that bubble, so setFrame has to come first. Each style setter stores its setting and also
 * pushes it to the pooled bubbles, while a new bubble is filled from the stored settings, so old
 * and new bubbles look alike. Colours pass through the retrieve methods, which apply the
 * inversion.
 */
#include "ui/TooltipView.h"

#include <algorithm>

#include "ui/UIFontSorvik.h"

// The target is held weakly, so this object does not keep it alive. The reserve only saves
// reallocations for the first two bubbles; the pool can grow past it.
TooltipView::TooltipView(const std::shared_ptr<ui::View>& targetView)
    : textFont_(UIFontSorvik::defaultFontOfSize(19)), descriptionFont_(UIFontSorvik::defaultFontOfSize(13)),
      targetView_(targetView) {
    views_.reserve(2);
}

TooltipView::~TooltipView() {
    // The bubbles are also subviews of the target, so each one is detached as well as dropped from
    // the pool, with its timer stopped first.
    for (const auto& view : views_) {
        view->invalidateTimer();
        view->removeFromSuperview();
    }
    views_.clear();
}

void TooltipView::makeCurrent_(const std::shared_ptr<TooltipSubView>& view, const cg::Rect& frame) {
    currentView_ = view;
    view->setFrame(frame);
    // A hidden bubble gets an empty background box, so the box of its last use does not carry over
    // to the new place. A visible one keeps its box.
    if (view->hiddenFlag())
        view->backgroundView()->setFrame(cg::Rect());
    // There is no parent if the target was already gone when the bubble was made.
    if (ui::View* parent = view->superview())
        parent->bringSubviewToFront(view.get());
}

void TooltipView::setFrame(const cg::Rect& rect) {
    // Matching works on the rounded frame, so the bubbles have to be stored with rounded frames
    // too.
    const cg::Rect frame = rect.integral();
    // The search for an equal frame must finish before a hidden bubble is taken. With A hidden
    // elsewhere and B already at this frame, a single combined loop would take A and leave two
    // bubbles in one place.
    for (const auto& view : views_) {
        if (view->frame() == frame) {
            makeCurrent_(view, frame);
            return;
        }
    }
    // Only a hidden bubble may be moved, since a visible one still belongs to another place. When
    // all are visible the pool grows, and it shrinks only in the destructor.
    for (const auto& view : views_) {
        if (view->hiddenFlag()) {
            makeCurrent_(view, frame);
            return;
        }
    }

    auto view = std::make_shared<TooltipSubView>(frame);
    view->setHoldTime(holdTime_);
    view->setTextEdgeInsets(textEdgeInsets_);
    view->setTextHeightMargin(textHeightMargin_);
    view->setTextColor(retrieveTextColor());
    view->setTextBackgroundColor(retrieveBackgroundColor());
    view->setBorderColor(retrieveBorderColor());
    view->setDescriptionFont(descriptionFont_);
    view->setTextFont(textFont_);
    // Without a target the bubble still joins the pool and becomes current, but it has no
    // superview.
    if (auto target = targetView_.lock())
        target->addSubview(view);
    views_.push_back(view);
    currentView_ = view;
}

cg::Rect TooltipView::convertFrame(const ui::View& view) const {
    // The conversion starts from bounds because those are in the view's own coordinates, whereas
    // its frame is in its parent's.
    return view.convertRectToView(view.bounds(), targetView_.lock().get());
}

void TooltipView::setValueDisplay(const std::string& value, const std::string& description,
                                  const std::shared_ptr<ui::View>& sender) {
    // Before the first setFrame there is no current bubble, and the text is dropped.
    if (auto view = currentView_.lock())
        view->setValueDisplay(value, description, sender);
}

void TooltipView::setValueDisplay(const std::string& value, const std::shared_ptr<ui::View>& sender) {
    setValueDisplay(value, std::string(), sender);
}

void TooltipView::hide() {
    // Several bubbles can be showing at once, so all are told to hide, not just the current one.
    // They stay in the pool for reuse.
    for (const auto& view : views_)
        view->hideForce();
}

void TooltipView::setColorInverted(bool inverted) {
    if (inverted == colorInverted_)
        return;
    // Only the flag changes; the stored colours stay as they were set, so switching back restores
    // them exactly.
    colorInverted_ = inverted;
    refreshTextColor();
    refreshTextBackgroundColor();
    refreshBorderColor();
}

void TooltipView::setTextColor(const ui::Color& color) {
    textColor_ = color;
    refreshTextColor();
}

void TooltipView::setTextBackgroundColor(const ui::Color& color) {
    textBackgroundColor_ = color;
    refreshTextBackgroundColor();
}

void TooltipView::setBorderColor(const ui::Color& color) {
    borderColor_ = color;
    refreshBorderColor();
}

void TooltipView::setTextFont(const ui::Font& font) {
    textFont_ = font;
    for (const auto& view : views_)
        view->setTextFont(font);
}

void TooltipView::setDescriptionFont(const ui::Font& font) {
    descriptionFont_ = font;
    for (const auto& view : views_)
        view->setDescriptionFont(font);
}

void TooltipView::setHoldTime(double seconds) {
    holdTime_ = seconds;
    for (const auto& view : views_)
        view->setHoldTime(seconds);
}

void TooltipView::setTextEdgeInsets(const cg::EdgeInsets& insets) {
    textEdgeInsets_ = insets;
    for (const auto& view : views_)
        view->setTextEdgeInsets(insets);
}

void TooltipView::setTextHeightMargin(double margin) {
    textHeightMargin_ = margin;
    for (const auto& view : views_)
        view->setTextHeightMargin(margin);
}

void TooltipView::refreshTextColor() {
    const ui::Color color = retrieveTextColor();
    for (const auto& view : views_)
        view->setTextColor(color);
}

void TooltipView::refreshTextBackgroundColor() {
    const ui::Color color = retrieveBackgroundColor();
    for (const auto& view : views_)
        view->setTextBackgroundColor(color);
}

void TooltipView::refreshBorderColor() {
    const ui::Color color = retrieveBorderColor();
    for (const auto& view : views_)
        view->setBorderColor(color);
}

ui::Color TooltipView::retrieveTextColor() const {
    return colorInverted_ ? calcComplementaryColor(textColor_) : textColor_;
}

ui::Color TooltipView::retrieveBackgroundColor() const {
    return colorInverted_ ? calcComplementaryColor(textBackgroundColor_) : textBackgroundColor_;
}

ui::Color TooltipView::retrieveBorderColor() const {
    return colorInverted_ ? calcComplementaryColor(borderColor_) : borderColor_;
}

// For (0.2, 0.4, 0.9) the sum s is 1.1 and the result is (0.9, 0.7, 0.2). Each result lies between
// the smallest and largest input component, so no clamping is needed. Black and white, being
// greys, come back unchanged.
ui::Color TooltipView::calcComplementaryColor(const ui::Color& color) {
    const double r = color.red(), g = color.green(), b = color.blue();
    const double s = std::max({r, g, b}) + std::min({r, g, b});
    return ui::Color(s - r, s - g, s - b, color.alpha());
}
