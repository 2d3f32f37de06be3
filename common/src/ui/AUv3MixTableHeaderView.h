// The column titles above the mix browser: one button per column, right-aligned
// over the rows' buttons, the target column's on a dark blue ground. Tapping a
// title tells the delegate, which makes that column the target.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/View.h"

class AUv3MixTableHeaderView;

class AUv3MixTableHeaderDelegate {
public:
    virtual ~AUv3MixTableHeaderDelegate() = default;
    virtual std::vector<std::string> mixTableHeaderColumnNames() = 0;
    virtual void mixTableHeaderColumnPushed(AUv3MixTableHeaderView& header, long column) {
        (void)header;
        (void)column;
    }
};

class AUv3MixTableHeaderView : public ui::View {
public:
    explicit AUv3MixTableHeaderView(const cg::Rect& frame = {});

    long numberOfColumns() const { return numberOfColumns_; }
    // Makes the buttons still missing, titled by the delegate; set the delegate first.
    void setNumberOfColumns(long columns);
    std::weak_ptr<AUv3MixTableHeaderDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<AUv3MixTableHeaderDelegate> delegate) { delegate_ = std::move(delegate); }
    long targetColumn() const { return targetColumn_; }
    void setTargetColumn(long column) { targetColumn_ = column; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    double titleSectionWidth() const { return titleSectionWidth_; }
    void setTitleSectionWidth(double width);

    void updateButtons();
    void partButtonPushed(ui::Control& button);
    static std::shared_ptr<ui::Image> transparentImage();
    static ui::Color targetColumnColor();

    void layoutSubviews() override;
    void setFrame(const cg::Rect& frame) override;

private:
    long numberOfColumns_ = 0;
    std::weak_ptr<AUv3MixTableHeaderDelegate> delegate_;
    long targetColumn_ = 0;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    double titleSectionWidth_ = 0.0;
};
