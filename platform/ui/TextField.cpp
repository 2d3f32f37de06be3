/*
 * Keeps the text, the editing state and the drawing of a one-line field. A file-wide pointer names
 * the field being edited, and becomeFirstResponder and resignFirstResponder keep it in step with
 * each field's editing_ flag. Keyboard calls change the text only while that flag is set, then
 * send EditingChanged.
 */
#include "ui/TextField.h"

#include <algorithm>

namespace ui {

namespace {

// Returns a reference, so callers assign through it as well as read it.
TextField*& firstResponder()
{
    static TextField* current = nullptr;
    return current;
}

} // namespace

TextField::TextField() { setOpaque(false); }

TextField::TextField(const cg::Rect& frame) : Control(frame) { setOpaque(false); }

// Clears the shared pointer so it cannot dangle; the delegate hears nothing.
TextField::~TextField()
{
    if (firstResponder() == this)
        firstResponder() = nullptr;
}

// Works whether or not the field is editing and sends no EditingChanged, unlike insertText.
void TextField::setText(std::string text)
{
    text_ = std::move(text);
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder)
{
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(const Font& font)
{
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    borderStyle_ = style;
    setNeedsDisplay();
}

TextField* TextField::currentFirstResponder() { return firstResponder(); }

// Asks this field's delegate first, then makes the field being edited resign. A refusal from
// either returns false and leaves this field not editing.
bool TextField::becomeFirstResponder()
{
    if (editing_)
        return true;
    if (!isEnabled() || (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)))
        return false;
    if (TextField* other = firstResponder(); other && other != this && !other->resignFirstResponder())
        return false;
    // The state is set before the delegate and targets are told, so they already see this field as
    // the one editing.
    editing_ = true;
    firstResponder() = this;
    setNeedsDisplay();
    if (delegate_)
        delegate_->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidBegin);
    return true;
}

// Returns true when the field is not editing. A delegate's refusal keeps it editing, which also
// stops another field from taking over.
bool TextField::resignFirstResponder()
{
    if (!editing_)
        return true;
    if (delegate_ && !delegate_->textFieldShouldEndEditing(*this))
        return false;
    editing_ = false;
    if (firstResponder() == this)
        firstResponder() = nullptr;
    setNeedsDisplay();
    if (delegate_)
        delegate_->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidEnd);
    return true;
}

// Text goes in at the end, as there is no insertion point.
void TextField::insertText(const std::string& text)
{
    if (!editing_ || text.empty())
        return;
    text_ += text;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvents::EditingChanged);
}

void TextField::deleteBackward()
{
    if (!editing_ || text_.empty())
        return;
    // Remove one whole UTF-8 character: its continuation bytes and its lead byte.
    size_t end = text_.size() - 1;
    // For "aé", three bytes, end starts at 2 on a continuation byte and steps back to the lead
    // byte at 1; erasing from there leaves "a".
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
        --end;
    text_.erase(end);
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvents::EditingChanged);
}

bool TextField::pressReturnKey()
{
    if (!editing_)
        return false;
    const bool agreed = !delegate_ || delegate_->textFieldShouldReturn(*this);
    if (!agreed)
        return false;
    // Read before sending, so handlers that change the targets do not affect the choice below.
    const bool listened = any(allControlEvents() & ControlEvents::EditingDidEndOnExit);
    sendActionsForControlEvents(ControlEvents::EditingDidEndOnExit);
    if (listened)
        resignFirstResponder();
    return true;
}

void TextField::touchesEnded(const TouchSet& touches, const Event* event)
{
    // Worked out before the base class handles the lift, whose handlers therefore run before
    // editing starts.
    const bool inside = !touches.empty() && isInsideForTracking_(touches.front()->locationInView(this));
    Control::touchesEnded(touches, event);
    if (inside)
        becomeFirstResponder();
}

void TextField::drawRect(cg::Context& context, const cg::Rect&)
{
    const cg::Rect b = bounds();
    switch (borderStyle_) {
    case TextBorderStyle::None: break;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
        context.setStrokeColor(Color::colorWithWhite(borderStyle_ == TextBorderStyle::Line ? 0.0 : 0.6));
        context.setLineWidth(1);
        // Half a point in, the one-point stroke lies wholly within the bounds.
        context.strokeRect(b.insetBy(0.5, 0.5));
        break;
    case TextBorderStyle::RoundedRect:
        context.setFillColor(Color::whiteColor());
        context.beginPath();
        context.addRoundedRect(b.insetBy(0.5, 0.5), 5);
        context.fillPath();
        context.setStrokeColor(Color::colorWithWhite(0.8));
        context.setLineWidth(1);
        context.beginPath();
        context.addRoundedRect(b.insetBy(0.5, 0.5), 5);
        context.strokePath();
        break;
    }
    const bool showPlaceholder = text_.empty();
    const std::string& shown = showPlaceholder ? placeholder_ : text_;
    if (shown.empty())
        return;
    cg::TextAttributes a = font_.textAttributes();
    a.color = showPlaceholder ? Color::colorWithWhite(0.7).cgColor() : textColor_.cgColor();
    a.alignment = alignment_;
    a.maximumLines = 1;
    a.wraps = false;
    // Leaves 7 points free on each side: a field 200 wide has 186 for text.
    const cg::Rect area = b.insetBy(kTextInset, 0);
    const cg::Size used = cg::Context::measureText(shown, a, area.width());
    context.saveGState();
    // Text does not wrap, so a long line is cut off here instead of running over the border.
    context.clipToRect(area);
    // Centres the line by its measured height: 20 high in a 30-point field starts at 5.
    context.drawText(shown, {area.minX(), area.midY() - used.height / 2, area.width(), used.height}, a);
    context.restoreGState();
}

} // namespace ui
