#pragma once

// The step panel over the Fiskel waveform: sixteen columns, one per part, with coarse
// and fine up and down buttons (or one up and one down without coarse steps). A press
// reports the part and a signed amount (+2 coarse up, +1 fine up, -1, -2) to the delegate.

#include <memory>
#include <vector>

#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"

class SVFiskelDetailEditViewController;

class SVFiskelDetailEditViewControllerDelegate {
public:
    virtual ~SVFiskelDetailEditViewControllerDelegate() = default;
    virtual void shiftMacroParameter(SVFiskelDetailEditViewController& sender, int part, int amount) = 0;
};

class SVFiskelDetailEditViewController : public ui::ViewController {
public:
    static constexpr int kColumns = 16;

    void setDelegate(SVFiskelDetailEditViewControllerDelegate* delegate) { delegate_ = delegate; }
    bool stepEnabled() const { return stepEnabled_; }
    void setStepEnabled(bool enabled) { stepEnabled_ = enabled; }
    const ui::Color& keyColor() const { return keyColor_; }
    void setKeyColor(const ui::Color& color) { keyColor_ = color; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    const std::vector<std::shared_ptr<ui::Button>>& incButtons() const { return incButtons_; }
    const std::vector<std::shared_ptr<ui::Button>>& incButtons2() const { return incButtons2_; }
    const std::vector<std::shared_ptr<ui::Button>>& decButtons() const { return decButtons_; }
    const std::vector<std::shared_ptr<ui::Button>>& decButtons2() const { return decButtons2_; }

private:
    std::shared_ptr<ui::Image> createSignImage(cg::Size size, bool plus) const;
    std::shared_ptr<ui::Button> makeButton(int part, int amount, bool on);

    SVFiskelDetailEditViewControllerDelegate* delegate_ = nullptr;
    bool stepEnabled_ = true;
    ui::Color keyColor_{99 / 255.0, 213 / 255.0, 188 / 255.0, 1};
    std::shared_ptr<ui::View> baseView_;
    std::vector<std::shared_ptr<ui::ImageView>> incImages_, decImages_;
    std::vector<std::shared_ptr<ui::Button>> incButtons_, incButtons2_, decButtons_, decButtons2_;
};
