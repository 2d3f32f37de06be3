// A row of the sample list screen: a play button at the left edge and the entry's title.
// The button shows "dbplay" while the row is idle and "dbplay_on" while its preview
// plays, and reports taps to the delegate.
#pragma once

#include <memory>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class SVSampleImportViewCell;

class SVSampleImportViewDelegate {
public:
    virtual ~SVSampleImportViewDelegate() = default;
    virtual void sampleImportCellPlayButtonPushed(SVSampleImportViewCell& cell) = 0;
};

class SVSampleImportViewCell : public ui::TableViewCell {
public:
    static constexpr int kStateIdle = 6;
    static constexpr int kStatePlaying = 7;
    static constexpr double kPhoneButtonWidth = 70.0;
    static constexpr double kButtonWidth = 120.0;

    SVSampleImportViewCell(std::string reuseIdentifier, bool isiPhone = false);

    int state() const { return state_; }
    // Idle or playing; setting the state the cell has does nothing.
    void setState(int state);
    bool isiPhone() const { return isiPhone_; }
    std::shared_ptr<ui::Button> left() const { return left_.lock(); }
    std::shared_ptr<ui::Label> main() const { return main_.lock(); }
    std::shared_ptr<ui::Label> sub() const { return sub_.lock(); }
    SVSampleImportViewDelegate* delegate() const { return delegate_; }
    void setDelegate(SVSampleImportViewDelegate* delegate) { delegate_ = delegate; }

    void playButtonPushed();
    void layoutSubviews() override;

private:
    int state_ = -1;
    bool isiPhone_ = false;
    // Owned by the content view.
    std::weak_ptr<ui::Button> left_;
    std::weak_ptr<ui::Label> main_;
    std::weak_ptr<ui::Label> sub_;
    SVSampleImportViewDelegate* delegate_ = nullptr; // the screen, which outlives its table
};
