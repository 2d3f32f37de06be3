// A row of a table: a content view holding a text label and (except in the default
// style) a detail label, an accessory on the right, a look for the selected state, an
// editing control while the table edits, and the delete button a swipe reveals.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // Null in the default style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    // Shown under the content while selected; a plain grey fill when none is set.
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    bool showsDeleteConfirmation() const { return deleteButton_ != nullptr && !deleteButton_->isHidden(); }
    // The button a swipe reveals; null until first shown.
    const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }

    cg::EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const cg::EdgeInsets& inset);

    // Called before the table hands the cell out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

    // Kept by the table.
    void setEditingStyle_(TableViewCellEditingStyle style);
    void setSeparator_(bool visible, const Color& color);
    void showDeleteConfirmation_(const std::string& title, std::function<void()> action);
    void hideDeleteConfirmation_();

    static constexpr double kEditingIndent = 38.0;
    static constexpr double kAccessoryWidth = 28.0;
    static constexpr double kDeleteButtonWidth = 82.0;
    static constexpr double kMargin = 16.0;

private:
    void updateLabels_();

    TableViewCellStyle style_ = TableViewCellStyle::Default;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_ = std::make_shared<View>();
    std::shared_ptr<Label> textLabel_ = std::make_shared<Label>();
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<Button> deleteButton_;
    std::function<void()> deleteAction_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
    cg::EdgeInsets separatorInset_{0, 16, 0, 0};
    Color separatorColor_ = Color::colorWithWhite(0.78);
    bool separatorVisible_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
};

} // namespace ui
