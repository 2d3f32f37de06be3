/*
 * Draws the cell from three pieces of state: lit, column selected and editing. The setters skip
 * unchanged values and otherwise request a redraw, which runs from drawRect through drawButton to
 * the faint background and, when lit, the solid fill over it. Opacity is held apart from this:
 * buttonAlpha_ is the lasting value, and the button's actual alpha may differ from it for a while.
 */
#include "ui/MixTableCellButton.h"

#include <algorithm>

MixTableCellButton::MixTableCellButton() : ui::Button(ui::ButtonType::Custom) {
    initializeParams_();
}

MixTableCellButton::MixTableCellButton(const cg::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {
    initializeParams_();
}

void MixTableCellButton::initializeParams_() {
    editing_ = false;
    columnSelected_ = false;
    buttonState_ = 0;
    buttonAlpha_ = 1.0;
    // The appearance is not reset here; it starts light from its member initializer.
    ui::Button::setAlpha(1.0);
}

void MixTableCellButton::setButtonState(int32_t state) {
    if (state == buttonState_)
        return;
    buttonState_ = state;
    // Ends any temporary alpha: with 1.0 kept and 0.5 applied through setBackgroundAlpha, a state
    // change returns to 1.0. Setting the same state leaves the 0.5 in place.
    setBackgroundAlpha(buttonAlpha_);
    setNeedsDisplay();
}

void MixTableCellButton::setColumnSelected(bool selected) {
    if (selected == columnSelected_)
        return;
    columnSelected_ = selected;
    setNeedsDisplay();
}

void MixTableCellButton::setEditing(bool editing) {
    if (editing == editing_)
        return;
    editing_ = editing;
    setNeedsDisplay();
}

void MixTableCellButton::setAlpha(double alpha) {
    buttonAlpha_ = alpha;
    ui::Button::setAlpha(alpha);
}

void MixTableCellButton::setBackgroundAlpha(double alpha) {
    // Calls the base directly, because this class's setAlpha would overwrite the kept value.
    ui::Button::setAlpha(alpha);
}

void MixTableCellButton::setAppearanceLight(bool light) {
    if (light == appearanceLight_)
        return;
    appearanceLight_ = light;
    traitCollectionDidChange();
}

void MixTableCellButton::traitCollectionDidChange() {
    setNeedsDisplay();
}

ui::Color MixTableCellButton::retrieveCellColor() const {
    return appearanceLight_ ? ui::Color(209.0 / 255.0, 208.0 / 255.0, 214.0 / 255.0)
                            : ui::Color(51.0 / 255.0, 51.0 / 255.0, 53.0 / 255.0);
}

ui::Color MixTableCellButton::retrieveHighlightedCellColor() const {
    // Brightness (the largest component) scaled with hue and saturation kept: every
    // component moves by the same ratio.
    const ui::Color cell = retrieveCellColor();
    const double brightness = std::max({cell.red(), cell.green(), cell.blue()});
    // Black has no ratio to scale by, and dividing by its brightness would be a division by zero.
    if (brightness <= 0.0)
        return cell;
    // Light: the largest component, 214/255, halves to 107/255, so the ratio is 0.5. Dark: 53/255
    // doubles to 106/255, ratio 2.
    const double target = std::clamp(brightness * (appearanceLight_ ? 0.5 : 2.0), 0.0, 1.0);
    const double ratio = target / brightness;
    return {cell.red() * ratio, cell.green() * ratio, cell.blue() * ratio, cell.alpha()};
}

ui::Color MixTableCellButton::retrieveButtonFillColor() const {
    return retrieveCellColor().colorWithAlphaComponent(0.2);
}

void MixTableCellButton::drawRect(cg::Context& context, const cg::Rect& rect) {
    // The background fill is translucent, so without clearing, repeated redraws would build up on
    // each other.
    context.clearRect(rect);
    drawButton(context, bounds());
}

void MixTableCellButton::drawButton(cg::Context& context, const cg::Rect& rect) {
    // A one-point gap above and to the right separates neighbouring cells.
    const cg::Rect r{rect.minX(), rect.minY() + 1, rect.width() - 1, rect.height() - 1};
    // A cell one point wide or high has nothing left after the gap.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    context.saveGState();
    context.clipToRect(r);
    drawButtonBackground(context, r);
    // Editing hides the lit fill without touching buttonState_, so it comes back when editing
    // ends. States other than 1 draw as unlit.
    if (!editing_ && buttonState_ == 1)
        drawButtonSelected(context, r);
    context.restoreGState();
}

void MixTableCellButton::drawButtonBackground(cg::Context& context, const cg::Rect& rect) {
    context.setFillColor(retrieveButtonFillColor());
    context.fillRect(rect);
}

void MixTableCellButton::drawButtonSelected(cg::Context& context, const cg::Rect& rect) {
    context.setFillColor(columnSelected_ ? retrieveHighlightedCellColor() : retrieveCellColor());
    context.fillRect(rect);
}
