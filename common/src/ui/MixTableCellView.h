// A row of the mix browser: the sample's name across the row and, over its right
// part, one button per target column; a lit button means that column plays this
// row's sample. Pushing a button asks the delegate to assign the sample.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Label.h"
#include "ui/MixTableCellButton.h"
#include "ui/TableViewCell.h"

class MixTableCellViewDelegate {
public:
    virtual ~MixTableCellViewDelegate() = default;
    virtual void mixTableCellPartButtonPushed(long column, long pattern) = 0;
};

class MixTableCellView : public ui::TableViewCell {
public:
    // The user-interface idioms whose margins differ.
    static constexpr long kIdiomPhone = 0;
    static constexpr long kIdiomPad = 1;

    MixTableCellView(ui::TableViewCellStyle style, const std::string& reuseIdentifier, long numberOfButtons,
                     long uiIdiom = kIdiomPad);

    std::weak_ptr<MixTableCellViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<MixTableCellViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The sample index of the row.
    long patternNumber() const { return patternNumber_; }
    void setPatternNumber(long pattern) { patternNumber_ = pattern; }
    double titleSectionWidth() const { return titleSectionWidth_; }
    void setTitleSectionWidth(double width);
    long targetColumn() const { return targetColumn_; }
    void setTargetColumn(long column);
    long uiIdiom() const { return uiIdiom_; }
    long numberOfColumns() const { return numberOfColumns_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::vector<std::shared_ptr<MixTableCellButton>>& partButtons() const { return partButtons_; }

    void setPatternName(const std::string& name);
    // A column outside the buttons is ignored.
    void setPartButtonState(int32_t state, long part);
    void partButtonPushed(ui::Control& button);

    void setupSubViews();
    void layout();
    cg::Rect calcLabelRect() const;
    void updateTargetColumn();
    void updatePartButtons();
    static ui::Color retrieveNameLabelColor();

    void setEditing(bool editing, bool animated = false) override;
    void setFrame(const cg::Rect& frame) override;
    void layoutSubviews() override;

private:
    std::weak_ptr<MixTableCellViewDelegate> delegate_;
    long patternNumber_ = 0;
    double titleSectionWidth_ = 0.0;
    long targetColumn_ = 0;
    long uiIdiom_ = kIdiomPad;
    long numberOfColumns_ = 0;
    std::shared_ptr<ui::Label> nameLabel_;
    std::vector<std::shared_ptr<MixTableCellButton>> partButtons_;
};
