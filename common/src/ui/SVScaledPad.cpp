/*
 * Lays out the window of keys that both surfaces share. A change of size, host or images leads to
 * setupViews, where the keyboard, for one, rebuilds its table and calls layoutKeys_; that places
 * the base view first and then each key, asking the surface back through keyCount_ and
 * updateKeyView_. An animated octave change slides the base view, an animated reload fades the
 * whole pad, and both run setupViews again.
 */
#include "ui/SVScaledPad.h"

#include <algorithm>

SVScaledPad::SVScaledPad() : SVScaledPad(cg::Rect()) {}

SVScaledPad::SVScaledPad(const cg::Rect& frame)
    : ui::Control(frame), rootView_(std::make_shared<ui::View>(bounds())),
      baseView_(std::make_shared<ui::View>()) {
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
    setMultipleTouchEnabled(true);
    rootView_->setMultipleTouchEnabled(true);
    rootView_->setClipsToBounds(true);
    rootView_->setBackgroundColor(ui::Color::clearColor());
    rootView_->setOpaque(false);
    baseView_->setMultipleTouchEnabled(true);
    baseView_->setBackgroundColor(ui::Color::clearColor());
    baseView_->setOpaque(false);
    addSubview(rootView_);
    rootView_->addSubview(baseView_);
}

void SVScaledPad::setScale(scale::ScaleHost* scale) {
    scale_ = scale;
    setupViews();
}

void SVScaledPad::setKeyImages(KeyImages images) {
    keyImages_ = std::move(images);
    setNeedsLayout();
}

bool SVScaledPad::isBlackNote(int64_t note) {
    const int64_t pitchClass = ((note % 128 + 128) % 128) % 12;
    // Bits 0, 2, 4, 5, 7, 9 and 11 of 0xAB5 mark the white pitch classes; note 61 gives class 1,
    // whose bit is clear, so it is black.
    return ((0xAB5 >> pitchClass) & 1) == 0;
}

void SVScaledPad::layoutSubviews() {
    ui::Control::layoutSubviews();
    // The window follows the surface's size.
    rootView_->setFrame(bounds());
    setupViews();
}

double SVScaledPad::oneKeyWidth() const {
    if (!scale_)
        return 0.0;
    // 7 steps over 2 octaves show 15 keys, the extra one closing the top octave; a window 750 wide
    // then gives keys of 50.
    const double keys = double(scale_->scaleSteps) * double(scale_->octaveRange) + 1.0;
    return rootView_->bounds().width() / keys;
}

cg::Rect SVScaledPad::calcOneKeyRect(size_t index) const {
    const double w = oneKeyWidth();
    return {w * double(index), 0.0, w, rootView_->bounds().height()};
}

cg::Rect SVScaledPad::calcBaseFrame(double octavePosition) const {
    const cg::Rect r = rootView_->bounds();
    const double w = oneKeyWidth();
    const double steps = scale_ ? double(scale_->scaleSteps) : 0.0;
    const double total = w * double(keyCount_());
    // The smaller offset wins, so the window stops at the last key. With keys of 50, 7 steps, 40
    // keys and a 750 window, position 3 gives x -1050, while position 4 asks for 1400 and is held
    // at 1250.
    const double x = -std::min(w * octavePosition * steps, total - r.width());
    return {x, r.minY(), total, r.height()};
}

void SVScaledPad::applyKeyLook_(SVScaledKeyView& view, int64_t note) const {
    const bool black = isBlackNote(note);
    const size_t first = black ? 2 : 0;
    // A list shorter than four entries leaves null images instead of reading past its end.
    view.setKeyImage(first < keyImages_.size() ? keyImages_[first] : nullptr);
    view.setKeyOnImage(first + 1 < keyImages_.size() ? keyImages_[first + 1] : nullptr);
    view.setBlack(black);
    const int64_t key = scale_ ? (int64_t(scale_->keyType) + 12) % 12 : 0;
    view.setIsKey(scale_ != nullptr && ((note % 12 + 12) % 12) == key);
}

void SVScaledPad::placeKey_(size_t index, bool createAlways) {
    auto& view = keyViews_[index];
    if (index < keyCount_()) {
        const cg::Rect rect = calcOneKeyRect(index);
        if (!view) {
            // The test depends on where the base view stands, so its frame must be set before keys
            // are placed.
            const bool inWindow =
                baseView_->convertRectToView(rect, rootView_.get()).intersects(rootView_->bounds());
            if (createAlways || inWindow) {
                view = std::make_shared<SVScaledKeyView>(rect);
                baseView_->addSubview(view);
            }
        }
        if (view) {
            view->setFrame(rect);
            view->setHidden(false);
            updateKeyView_(*view, index);
        }
    } else if (view) {
        // Kept rather than removed, so a longer table can reuse the view later.
        view->setHidden(true);
    }
}

void SVScaledPad::layoutKeys_() {
    if (scale_) {
        octPosition_ = scale_->octavePosition;
        baseView_->setFrame(calcBaseFrame(double(octPosition_)));
    }
    for (size_t i = 0; i < kMaxKeys; ++i)
        placeKey_(i, false);
}

void SVScaledPad::prepareAllViews() {
    for (size_t i = 0; i < kMaxKeys; ++i)
        placeKey_(i, true);
}

void SVScaledPad::slideToOctavePosition_(bool animated) {
    if (!scale_) {
        setupViews();
        return;
    }
    const int64_t position = scale_->octavePosition;
    const int64_t old = octPosition_;
    octPosition_ = position;
    if (position == old || !animated) {
        setupViews();
        return;
    }
    // Keys between the old and new positions may not exist yet; they are made now so the slide
    // does not pass over gaps.
    prepareAllViews();
    std::weak_ptr<ui::View> weak = weak_from_this();
    const cg::Rect target = calcBaseFrame(double(position));
    ui::View::animateWithDuration(
        0.5, [this, target] { baseView_->setFrame(target); },
        [weak](bool) {
            // The pad may be gone when the animation ends, hence the weak pointer.
            if (auto self = weak.lock())
                static_cast<SVScaledPad&>(*self).setupViews();
        });
}

void SVScaledPad::fadeAndReload_(bool animated) {
    if (!animated) {
        setAlpha(0.0);
        setupViews();
        setAlpha(1.0);
        return;
    }
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animateWithDuration(
        0.25, [this] { setAlpha(0.0); },
        [weak](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            auto& pad = static_cast<SVScaledPad&>(*self);
            // Rebuilt between the two fades, while the alpha is 0, so the keys are not seen
            // changing.
            pad.setupViews();
            ui::View::animateWithDuration(0.25, [&pad] { pad.setAlpha(1.0); });
        });
}

void SVScaledPad::releaseAllKeyViews_() {
    for (auto& view : keyViews_)
        if (view)
            view->setKeyDown(false);
}
