/*
 * Setters store state and ask for a layout or a redraw, and the two overrides turn that state into
 * a picture. layoutSubviews places the content view, labels and delete button, while drawRect
 * paints the fill, separator, editing control and accessory on the cell itself, beneath its
 * subviews. Both test the same editing and accessory state, so the space one reserves is where the
 * other draws. Selected and highlighted count as a single lit state, which updateLabels_ passes on
 * to the subviews.
 */
#include "ui/TableViewCell.h"

#include <algorithm>

namespace ui {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier))
{
    setBackgroundColor(Color::whiteColor());
    // Not opaque, because drawRect paints the selection fill on the cell underneath this view.
    contentView_->setOpaque(false);
    addSubview(contentView_);
    contentView_->addSubview(textLabel_);
    // layoutSubviews uses the detail label unchecked in these three styles, so each of them must
    // get one here.
    if (style_ != TableViewCellStyle::Default) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setTextColor(Color::colorWithWhite(0.5));
        if (style_ == TableViewCellStyle::Subtitle)
            detailTextLabel_->setFont(Font::systemFontOfSize(12));
        if (style_ == TableViewCellStyle::Value1)
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        contentView_->addSubview(detailTextLabel_);
    }
    if (style_ == TableViewCellStyle::Value2) {
        textLabel_->setFont(Font::boldSystemFontOfSize(12));
        textLabel_->setTextAlignment(TextAlignment::Right);
        textLabel_->setTextColor(Color::systemBlueColor());
    }
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    accessoryType_ = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    selectionStyle_ = style;
    updateLabels_();
}

// Null takes the old view away and brings back the fill painted by drawRect.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        // Index 0 puts the view beneath the content view, so the labels stay readable on top of
        // it.
        insertSubview(selectedBackgroundView_, 0);
        selectedBackgroundView_->setFrame(bounds());
    }
    // Hides the new view at once unless the cell is already lit.
    updateLabels_();
}

void TableViewCell::setSelected(bool selected, bool)
{
    selected_ = selected;
    updateLabels_();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    highlighted_ = highlighted;
    updateLabels_();
}

// Setting the current value again changes nothing, so a delete button already showing stays.
// Leaving editing hides that button and drops its action.
void TableViewCell::setEditing(bool editing, bool)
{
    if (editing_ == editing)
        return;
    editing_ = editing;
    if (!editing_)
        hideDeleteConfirmation_();
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setSeparatorInset(const cg::EdgeInsets& inset)
{
    separatorInset_ = inset;
    setNeedsDisplay();
}

// Clears only the selection, highlight and delete button. Text, accessory and editing state stay
// as the previous row left them, so whoever fills the cell for a new row must set them.
void TableViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
    hideDeleteConfirmation_();
}

void TableViewCell::setEditingStyle_(TableViewCellEditingStyle style)
{
    editingStyle_ = style;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setSeparator_(bool visible, const Color& color)
{
    separatorVisible_ = visible;
    separatorColor_ = color;
    setNeedsDisplay();
}

// The button is built once and kept, while its title and action are replaced on each call. Its
// single target looks up deleteAction_ when tapped, so a reused cell runs the action of its
// present row.
void TableViewCell::showDeleteConfirmation_(const std::string& title, std::function<void()> action)
{
    deleteAction_ = std::move(action);
    if (!deleteButton_) {
        deleteButton_ = Button::buttonWithType(ButtonType::Custom);
        deleteButton_->setBackgroundColor(Color(1.0, 0.23, 0.19));
        deleteButton_->setTitleColor(Color::whiteColor(), ControlState::Normal);
        deleteButton_->addTarget(
            [this](Control&) {
                // A copy: the action usually deletes this row and so recycles the cell.
                auto action = deleteAction_;
                if (action)
                    action();
            },
            ControlEvents::TouchUpInside);
        addSubview(deleteButton_);
    }
    deleteButton_->setTitle(title, ControlState::Normal);
    deleteButton_->setHidden(false);
    // Subviews added since the button was made would otherwise cover it.
    bringSubviewToFront(deleteButton_.get());
    setNeedsLayout();
}

void TableViewCell::hideDeleteConfirmation_()
{
    if (deleteButton_ && !deleteButton_->isHidden()) {
        deleteButton_->setHidden(true);
        setNeedsLayout();
    }
    // Dropped even when no button shows, which also releases whatever the action captured.
    deleteAction_ = nullptr;
}

// Must run after each change to the selected, highlighted, selection style or background view
// state. With selection style None the cell never looks lit, though isSelected still answers true.
void TableViewCell::updateLabels_()
{
    const bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    textLabel_->setHighlighted(lit);
    if (detailTextLabel_)
        detailTextLabel_->setHighlighted(lit);
    if (selectedBackgroundView_)
        selectedBackgroundView_->setHidden(!lit);
    setNeedsDisplay();
}

// Narrows the content from both sides, then lays out the labels inside it. A 320-point cell
// editing in the delete style with its button showing has content from 38 to 238, 200 wide, which
// leaves 168 for the labels between the margins.
void TableViewCell::layoutSubviews()
{
    const cg::Rect b = bounds();
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(b);
    double left = b.minX();
    double right = b.maxX();
    if (editing_ && editingStyle_ != TableViewCellEditingStyle::None)
        left += kEditingIndent;
    if (accessoryType_ != TableViewCellAccessoryType::None && !editing_)
        right -= kAccessoryWidth;
    if (showsDeleteConfirmation()) {
        deleteButton_->setFrame({b.maxX() - kDeleteButtonWidth, b.minY(), kDeleteButtonWidth, b.height()});
        // Takes the smaller edge instead of subtracting, since the button covers the accessory's
        // strip: at 320 points an accessory gives 292 and the button then gives 238, not 210.
        right = std::min(right, b.maxX() - kDeleteButtonWidth);
    }
    contentView_->setFrame({left, b.minY(), std::max(0.0, right - left), b.height()});

    // Read after setFrame above, so the labels fit the new width.
    const cg::Rect c = contentView_->bounds();
    const double inner = std::max(0.0, c.width() - 2 * kMargin);
    switch (style_) {
    case TableViewCellStyle::Default:
        textLabel_->setFrame({kMargin, 0, inner, c.height()});
        break;
    // The detail takes the width it asks for, up to half the room, and the text label gets the
    // rest less a gap of 8. With 288 inside and a detail 60 wide, the detail starts at 244 and the
    // label runs from 16 to 236.
    case TableViewCellStyle::Value1: {
        const double detailWidth = std::min(inner / 2, detailTextLabel_->sizeThatFits(c.size).width);
        detailTextLabel_->setFrame({kMargin + inner - detailWidth, 0, detailWidth, c.height()});
        textLabel_->setFrame({kMargin, 0, std::max(0.0, inner - detailWidth - 8), c.height()});
        break;
    }
    // The label column is 80 wide, or less in a narrow cell. With 288 inside, it runs from 16 to
    // 96 and the detail from 102 to 304.
    case TableViewCellStyle::Value2: {
        const double labelWidth = std::min(inner, 80.0);
        textLabel_->setFrame({kMargin, 0, labelWidth, c.height()});
        detailTextLabel_->setFrame({kMargin + labelWidth + 6, 0, std::max(0.0, inner - labelWidth - 6), c.height()});
        break;
    }
    // At a height of 44 the text spans 4 to 22 and the detail 22 to 40.
    case TableViewCellStyle::Subtitle: {
        const double half = c.height() / 2;
        textLabel_->setFrame({kMargin, 4, inner, half - 4});
        detailTextLabel_->setFrame({kMargin, half, inner, half - 4});
        break;
    }
    }
}

void TableViewCell::drawRect(cg::Context& context, const cg::Rect&)
{
    const cg::Rect b = bounds();
    const bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (lit && !selectedBackgroundView_) {
        // Gray and Default share the grey fill.
        context.setFillColor(selectionStyle_ == TableViewCellSelectionStyle::Blue ? Color(0.0, 0.48, 1.0).cgColor()
                                                                                 : Color::colorWithWhite(0.82).cgColor());
        context.fillRect(b);
    }
    if (separatorVisible_) {
        context.setFillColor(separatorColor_);
        // A half-point line along the bottom edge; insets wider than the cell give zero width, not
        // a negative one.
        context.fillRect({b.minX() + separatorInset_.left, b.maxY() - 0.5,
                          std::max(0.0, b.width() - separatorInset_.left - separatorInset_.right), 0.5});
    }
    if (editing_ && editingStyle_ != TableViewCellEditingStyle::None) {
        // A red minus or a green plus in a circle, left of the content.
        const cg::Rect circle{b.minX() + 10, b.midY() - 10, 20, 20};
        const bool remove = editingStyle_ == TableViewCellEditingStyle::Delete;
        context.setFillColor(remove ? cg::Color{1.0, 0.23, 0.19, 1} : cg::Color{0.2, 0.78, 0.35, 1});
        context.fillEllipseInRect(circle);
        context.setFillColor({1, 1, 1, 1});
        // The horizontal bar serves both signs; the upright below turns the minus into a plus.
        context.fillRect({circle.minX() + 5, circle.midY() - 1, 10, 2});
        if (!remove)
            context.fillRect({circle.midX() - 1, circle.minY() + 5, 2, 10});
    }
    // Matches layoutSubviews, which reserves no accessory strip while editing.
    if (accessoryType_ == TableViewCellAccessoryType::None || editing_)
        return;
    // The centre of the accessory, 18 points in from the right edge: 302 in a 320-point cell,
    // whose strip starts at 292.
    const double x = b.maxX() - kAccessoryWidth / 2 - 4;
    const double y = b.midY();
    context.setLineWidth(2);
    switch (accessoryType_) {
    case TableViewCellAccessoryType::DisclosureIndicator:
        context.setStrokeColor(Color::colorWithWhite(0.7));
        context.beginPath();
        context.moveToPoint({x - 3, y - 6});
        context.addLineToPoint({x + 3, y});
        context.addLineToPoint({x - 3, y + 6});
        context.strokePath();
        break;
    case TableViewCellAccessoryType::Checkmark:
        context.setStrokeColor(tintColor());
        context.beginPath();
        context.moveToPoint({x - 6, y});
        context.addLineToPoint({x - 2, y + 5});
        context.addLineToPoint({x + 6, y - 6});
        context.strokePath();
        break;
    // Both detail types draw the same ringed "i", without a chevron.
    case TableViewCellAccessoryType::DetailButton:
    case TableViewCellAccessoryType::DetailDisclosureButton:
        context.setStrokeColor(tintColor());
        context.setLineWidth(1.5);
        context.strokeEllipseInRect({x - 8, y - 8, 16, 16});
        context.setFillColor(tintColor());
        context.fillRect({x - 0.75, y - 3, 1.5, 7});
        context.fillRect({x - 0.75, y - 5.5, 1.5, 1.5});
        break;
    case TableViewCellAccessoryType::None: break;
    }
}

} // namespace ui
