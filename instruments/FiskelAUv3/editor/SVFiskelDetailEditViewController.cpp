/*
 * Builds a grid of buttons over drawn plus and minus signs and passes each press on to the
 * delegate. The views are created once on load and get their frames, and the signs their images,
 * on every layout pass. Both steps read the step setting, so it has to be chosen before the view
 * loads and left alone afterwards: layout indexes button lists that loading fills only when steps
 * are on.
 */
#include "SVFiskelDetailEditViewController.h"

#include <cmath>

#include "graphics/Context.h"

// Draws strokes 18 units long, centred in the given size. The block captures copies and so doesn't
// depend on this object when it runs.
std::shared_ptr<ui::Image> SVFiskelDetailEditViewController::createSignImage(cg::Size size, bool plus) const {
    const ui::Color key = keyColor_;
    return ui::Image::imageWithSize(size, 0, false, [size, plus, key](cg::Context& c) {
        const double cx = size.width / 2, cy = size.height / 2;
        c.setLineWidth(2);
        c.setStrokeColor({key.red(), key.green(), key.blue(), key.alpha()});
        c.beginPath();
        c.moveToPoint({cx - 9, cy});
        c.addLineToPoint({cx + 9, cy});
        if (plus) {
            c.moveToPoint({cx, cy - 9});
            c.addLineToPoint({cx, cy + 9});
        }
        c.strokePath();
    });
}

std::shared_ptr<ui::Button> SVFiskelDetailEditViewController::makeButton(int part, int amount, bool) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTag(part);
    const ui::Color key = keyColor_;
    // The highlight colour is copied here, when the button is made. A later setKeyColor reaches
    // the signs at the next layout but not this image.
    button->setBackgroundImage(ui::Image::imageWithSize({4, 4}, 0, false,
                                                        [key](cg::Context& c) {
                                                            c.setFillColor({key.red(), key.green(), key.blue(), 0.35});
                                                            c.fillRect({0, 0, 4, 4});
                                                        }),
                               ui::ControlState::Highlighted);
    // The part travels in the button's tag and the amount in the closure. The delegate is looked
    // up at the time of the press, so it can be set or cleared after the buttons exist. The action
    // fires on touch down, without waiting for the release.
    button->addTarget(
        [this, amount](ui::Control& sender) {
            if (delegate_)
                delegate_->shiftMacroParameter(*this, int(sender.tag()), amount);
        },
        ui::ControlEvents::TouchDown);
    return button;
}

void SVFiskelDetailEditViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color(0, 0, 0, 0.75));
    baseView_ = std::make_shared<ui::View>(view()->bounds());
    baseView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(baseView_);
    // The sign images go in before any button, which keeps the buttons above them.
    for (int i = 0; i < kColumns; ++i) {
        incImages_.push_back(std::make_shared<ui::ImageView>(cg::Rect{}));
        decImages_.push_back(std::make_shared<ui::ImageView>(cg::Rect{}));
        baseView_->addSubview(incImages_.back());
        baseView_->addSubview(decImages_.back());
    }
    for (int i = 0; i < kColumns; ++i) {
        incButtons_.push_back(makeButton(i, +2, true));
        baseView_->addSubview(incButtons_.back());
        if (stepEnabled_) {
            incButtons2_.push_back(makeButton(i, +1, true));
            decButtons2_.push_back(makeButton(i, -1, false));
            baseView_->addSubview(incButtons2_.back());
            baseView_->addSubview(decButtons2_.back());
        }
        decButtons_.push_back(makeButton(i, -2, false));
        baseView_->addSubview(decButtons_.back());
    }
}

void SVFiskelDetailEditViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    if (!baseView_)
        return;
    baseView_->setFrame(view()->bounds());
    const cg::Rect b = baseView_->bounds();
    // Whole-unit columns leave the remainder free at the right: a width of 500 gives 31 per column
    // and 4 left over.
    const double c = std::trunc(b.width() / kColumns);
    const double half = b.height() / 2;
    // With steps and a height of 200, r is 50, and the rows from the top are +2, +1, -1 and -2.
    // Without steps two rows of 100 remain. The signs fill half the height either way.
    const double r = stepEnabled_ ? b.height() * 0.25 : b.height() * 0.5;
    for (int i = 0; i < kColumns; ++i) {
        const double x = b.minX() + c * i;
        incImages_[size_t(i)]->setFrame({x, b.minY(), c, half});
        incImages_[size_t(i)]->setImage(createSignImage({c, half}, true));
        decImages_[size_t(i)]->setFrame({x, b.maxY() - half, c, half});
        decImages_[size_t(i)]->setImage(createSignImage({c, half}, false));
        incButtons_[size_t(i)]->setFrame({x, b.minY(), c, r});
        decButtons_[size_t(i)]->setFrame({x, b.maxY() - r, c, r});
        if (stepEnabled_) {
            incButtons2_[size_t(i)]->setFrame({x, b.minY() + r, c, r});
            decButtons2_[size_t(i)]->setFrame({x, b.maxY() - 2 * r, c, r});
        }
    }
}
