/*
 * Builds a list row from a bordered plate with a glow label inside it. The view tree owns both
 * views and the cell keeps weak pointers, so the methods that use them lock and test them first.
 * setSelected swaps the two colours and switches the glow, and layoutSubviews places the plate
 * before the label, whose frame depends on it.
 */
#include "SVGlenthProgramCell.h"

#include <algorithm>

namespace {

const ui::Color kPlate = ui::Color::colorWithRed(0, 55 / 255.0, 83 / 255.0);
const ui::Color kBorder = ui::Color::colorWithRed(0, 135 / 255.0, 137 / 255.0);
const ui::Color kLit = ui::Color::colorWithRed(0, 213 / 255.0, 247 / 255.0);

} // namespace

SVGlenthProgramCell::SVGlenthProgramCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    textLabel()->setHidden(true);

    auto plate = std::make_shared<ui::View>();
    plate->layer()->setBorderColor(kBorder.cgColor());
    plate->layer()->setBorderWidth(1);
    plate->layer()->setMasksToBounds(true);
    auto label = std::make_shared<GlenthGlowLabel>();
    label->setFont(ui::Font::fontWithName("Pixel LCD7", fontSize_));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setShadowColor(kLit);
    label->setShadowRadius(4);
    plate->addSubview(label);
    contentView()->addSubview(plate);
    inView_ = plate;
    inViewLabel_ = label;
    // Comes after the weak pointers are set: without them setSelected returns early and the plate
    // would stay unpainted.
    setSelected(false);
}

void SVGlenthProgramCell::setFontSize(double size) {
    // The constructor already made the font at the initial size, so setting 12 on a new cell does
    // nothing.
    if (size == fontSize_)
        return;
    fontSize_ = size;
    if (auto label = inViewLabel())
        label->setFont(ui::Font::fontWithName("Pixel LCD7", size));
}

std::string SVGlenthProgramCell::title() const {
    auto label = inViewLabel();
    return label ? label->text() : std::string();
}

void SVGlenthProgramCell::setTitle(std::string title) {
    if (auto label = inViewLabel())
        label->setText(std::move(title));
}

void SVGlenthProgramCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    auto plate = inView();
    auto label = inViewLabel();
    if (!plate || !label)
        return;
    plate->setBackgroundColor(selected ? kLit : kPlate);
    label->setTextColor(selected ? kPlate : kLit);
    // Opacity 0 sends the label down its plain drawing path, with no halo copies.
    label->setShadowOpacity(selected ? 0.0 : 0.9);
}

void SVGlenthProgramCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto plate = inView();
    auto label = inViewLabel();
    if (!plate || !label)
        return;
    const cg::Rect b = contentView()->bounds();
    // A content view of 200 x 30 gives a plate of 200 x 26 at y 2. A content view less than 4 high
    // gives height 0, not a negative one.
    plate->setFrame({b.minX(), b.minY() + 2, b.width(), std::max(0.0, b.height() - 4)});
    const cg::Rect inner = plate->bounds();
    // The label is moved in but not narrowed, so it overhangs the plate by 10 to the right and 2
    // below, where the plate's mask cuts it.
    label->setFrame({inner.minX() + 10, inner.minY() + 2, inner.width(), inner.height()});
}
