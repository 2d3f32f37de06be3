/*
 * Draws a two-octave keyboard for transposes from -12 to 12 and marks the chosen key with a
 * checkered view. The constructor lays out lines, black keys and one rectangle per transpose;
 * setTranspose then only moves the marker to the matching rectangle. A colour change repaints the
 * lines and replaces the marker's pattern.
 */
#include "MedrinLoopTransposeView.h"

#include <algorithm>
#include <cmath>

#include "graphics/Context.h"
#include "ui/Image.h"

namespace {
constexpr int kBlackTransposes[] = {-11, -9, -6, -4, -2, 1, 3, 6, 8, 10};
constexpr double kBlackPositions[] = {0.05,       0.11666667, 0.25,       0.31666667, 0.38333333,
                                      0.51666667, 0.58333333, 0.71666667, 0.78333333, 0.85};
} // namespace

bool MedrinLoopTransposeView::isBlackKey(int t) {
    // Both end keys are white. The limit also keeps 13, whose remainder is 1, from passing as a
    // black key that has no view.
    if (t < -11 || t > 10)
        return false;
    // C++ keeps the sign in a remainder, so 12 is added: -11 becomes 1.
    const int m = ((t % 12) + 12) % 12;
    return m == 1 || m == 3 || m == 6 || m == 8 || m == 10;
}

MedrinLoopTransposeView::MedrinLoopTransposeView(const cg::Rect& frame) : ui::View(frame) {
    const double W = frame.width();
    const double H = frame.height();
    // 25 transposes less 10 black keys leave 15 white ones.
    const double w = W / 15;
    currentSelectedKey_ = std::make_shared<ui::View>(cg::Rect{W * 7 / 15, 0, w, H});
    currentSelectedKey_->setClipsToBounds(true);
    currentSelectedKey_->setUserInteractionEnabled(false);
    currentSelectedKey_->addSubview(createBackgroundImage());
    // Added first, so the lines and black keys lie above the marker.
    addSubview(currentSelectedKey_);
    auto line = [this](const cg::Rect& r) {
        auto view = std::make_shared<ui::View>(r);
        view->setBackgroundColor(keyboardColor_);
        view->setUserInteractionEnabled(false);
        addSubview(view);
        return view;
    };
    line({0, H - 1, W, 1});
    line({0, 0, W, 1});
    for (int j = 0; j <= 15; ++j) {
        // Full lines stand at the edges and between white neighbours with no black key between
        // them; the others start below the black keys.
        const bool full = j == 0 || j == 3 || j == 7 || j == 10 || j == 14 || j == 15;
        line(full ? cg::Rect{j * w, 0, 1, H} : cg::Rect{j * w, H * 4 / 7, 1, H * 3 / 7});
    }
    for (size_t k = 0; k < std::size(kBlackTransposes); ++k)
        blackKeys_[kBlackTransposes[k]] = line({W * kBlackPositions[k], 0, W / 30 + 1, H * 4 / 7});
    int blackBelow = 0;
    double lastWhiteX = 0;
    for (int t = -12; t <= 12; ++t) {
        if (isBlackKey(t)) {
            keyRects_.push_back({lastWhiteX + W * 0.05, 0, W / 30 + 1, H * 4 / 7});
            ++blackBelow;
        } else {
            // Counts only white keys: transpose 0 has 5 black keys below it, so it starts at 12 -
            // 5 = 7 widths.
            lastWhiteX = w * (t + 12 - blackBelow);
            keyRects_.push_back({lastWhiteX, 0, w, H});
        }
    }
    setTranspose(0);
}

void MedrinLoopTransposeView::setTranspose(int t) {
    // The clamp keeps the index transpose_ + 12 within the 25 rectangles, 0 to 24.
    transpose_ = std::clamp(t, -12, 12);
    updateCurrentSelectedKey();
}

void MedrinLoopTransposeView::updateCurrentSelectedKey() {
    currentSelectedKey_->layer()->setBorderWidth(0);
    for (const auto& [t, view] : blackKeys_)
        view->setHidden(false);
    if (isBlackKey(transpose_)) {
        // The filled black key would cover the marker beneath it, so it is hidden and a border
        // takes over its outline.
        blackKeys_[transpose_]->setHidden(true);
        currentSelectedKey_->layer()->setBorderWidth(1);
        currentSelectedKey_->layer()->setBorderColor(keyboardColor_);
    }
    currentSelectedKey_->setFrame(keyRects_[size_t(transpose_ + 12)]);
}

void MedrinLoopTransposeView::setKeyboardColor(const ui::Color& color) {
    keyboardColor_ = color;
    for (const auto& view : subviews())
        if (view != currentSelectedKey_)
            view->setBackgroundColor(color);
    // Loops over a copy, because each removal changes the subview list itself.
    for (const auto& view : std::vector(currentSelectedKey_->subviews()))
        view->removeFromSuperview();
    currentSelectedKey_->addSubview(createBackgroundImage());
    updateCurrentSelectedKey();
}

std::shared_ptr<ui::ImageView> MedrinLoopTransposeView::createBackgroundImage() const {
    const int width = int(std::trunc(frame().width() / 15));
    const int height = int(std::trunc(frame().height()));
    // A key 30 wide gives cells of 4. Below 8 the result is 0, and the early return then avoids a
    // division by zero.
    const int c = (width - 2) / 6;
    const ui::Color color = keyboardColor_;
    auto image = ui::Image::imageWithSize(cg::Size{double(width), double(height)}, 0, false, [&](cg::Context& context) {
        // No cells when they would be less than a point.
        if (c <= 0)
            return;
        context.setFillColor(color);
        for (int r = 0; r < height / c; ++r)
            for (int k = 0; k < width / c; ++k)
                if ((r + k) % 2 == 0)
                    context.fillRect({double(k * c), double(r * c), double(c), double(c)});
    });
    auto view = std::make_shared<ui::ImageView>(cg::Rect{0, 0, double(width), double(height)});
    view->setImage(image);
    return view;
}
