#pragma once

// The Glenth program title: the LCD line that shows the current program and, held,
// offers its edit menu ("Save", "Save As", and "Rename" for a user program). Saving as
// and renaming type the name into the text field embedded in the label, whose keyboard
// bar carries a "Cancel" button. What the menu items do is the delegate's.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlenthGlowLabel.h"
#include "ui/Button.h"
#include "ui/TextField.h"

class GlenthProgramTitleLabelDelegate {
public:
    virtual ~GlenthProgramTitleLabelDelegate() = default;
    virtual bool programTitleLabelCheckSaveAvailable() = 0;
    virtual void programTitleLabelTrySaving() = 0;
    virtual void programTitleLabelTrySavingAs() = 0;
    virtual void programTitleLabelTryRenaming() = 0;
    virtual void programTitleLabelCanceled() = 0;
};

class GlenthProgramTitleLabel : public GlenthGlowLabel {
public:
    enum Mode : int { kIdle = 0, kRenaming = 1, kSavingAs = 2 };

    explicit GlenthProgramTitleLabel(const cg::Rect& frame);
    ~GlenthProgramTitleLabel() override;

    int mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    GlenthProgramTitleLabelDelegate* titleDelegate() const { return titleDelegate_; }
    // Not owned: the editor clears it before it goes.
    void setTitleDelegate(GlenthProgramTitleLabelDelegate* delegate) { titleDelegate_ = delegate; }
    std::shared_ptr<ui::TextField> editor() const { return editor_.lock(); }
    // The bar shown above the keyboard while the name is typed, with its "Cancel" button.
    const std::shared_ptr<ui::View>& inputAccessoryView() const { return accessoryBar_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

    // A press on the label; the recogniser fires at once (no minimum duration).
    void setLongPressAction(std::function<void()> action) { longPress_ = std::move(action); }

    bool canBecomeFirstResponder() const { return true; }
    bool isFirstResponder() const { return firstResponder_; }
    // Shows the edit menu below the label: "Save", "Save As" and "Rename" when saving is
    // available (a user program is current), "Save As" alone otherwise.
    bool becomeFirstResponder();
    // Hides the menu.
    bool resignFirstResponder();

    // The edit menu while shown: its item titles in order, and the view drawn for it
    // (placed in the label's superview); empty and null while hidden.
    std::vector<std::string> menuItems() const;
    const std::shared_ptr<ui::View>& menuView() const { return menuView_; }
    // Acts as a tap on the item titled `title`; false when the menu shows no such item.
    bool performMenuItem(const std::string& title);

    void save();
    void saveAs();
    void rename();
    void cancelButtonPushed();

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    // The text field fills the label.
    void layoutSubviews() override;

private:
    void showMenu_(const std::vector<std::string>& titles);
    void hideMenu_();

    int mode_ = kIdle;
    GlenthProgramTitleLabelDelegate* titleDelegate_ = nullptr;
    std::weak_ptr<ui::TextField> editor_;
    std::shared_ptr<ui::View> accessoryBar_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::View> menuView_;
    std::vector<std::pair<std::string, std::shared_ptr<ui::Button>>> menuButtons_;
    std::function<void()> longPress_;
    bool firstResponder_ = false;
};
