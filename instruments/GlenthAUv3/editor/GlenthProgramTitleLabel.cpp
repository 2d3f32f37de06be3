/*
 * Runs the edit menu and the name field of the program title and passes the choices on to the
 * delegate. becomeFirstResponder builds the menu; a button in it calls save, saveAs or rename,
 * which takes the menu down first and then tells the delegate. The text field and the Cancel
 * button are made once in the constructor, while the menu is built anew for each showing. The
 * button actions hold a raw pointer to the label, so they have to be removed before it goes.
 */
#include "GlenthProgramTitleLabel.h"

namespace {

constexpr double kMenuItemWidth = 72;
constexpr double kMenuHeight = 30;

} // namespace

GlenthProgramTitleLabel::GlenthProgramTitleLabel(const cg::Rect& frame) : GlenthGlowLabel(frame) {
    setUserInteractionEnabled(true);

    auto field = std::make_shared<ui::TextField>(cg::Rect{0, 0, frame.width(), frame.height()});
    // A disabled field leaves the touches to the label, whose press opens the menu.
    field->setEnabled(false);
    field->setUserInteractionEnabled(false);
    field->setReturnKeyType(ui::ReturnKeyType::Done);

    accessoryBar_ = std::make_shared<ui::View>(cg::Rect{0, 0, 200, 44});
    accessoryBar_->setBackgroundColor(ui::Color::colorWithWhite(0.8, 0.85));
    cancelButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{5, 5, 80, 34});
    cancelButton_->setTitle("Cancel", ui::ControlState::Normal);
    cancelButton_->setTitleColor(ui::Color::colorWithRed(0, 122 / 255.0, 1), ui::ControlState::Normal);
    cancelButton_->addTarget([this](ui::Control&) { cancelButtonPushed(); }, ui::ControlEvents::TouchUpInside);
    accessoryBar_->addSubview(cancelButton_);

    addSubview(field);
    // editor_ is weak: the view tree keeps the field alive, and editor() gives null once it is
    // gone.
    editor_ = field;
}

GlenthProgramTitleLabel::~GlenthProgramTitleLabel() {
    // Buttons can outlive the label through the shared pointers its getters hand out, so their
    // actions, which capture this, are taken off here.
    hideMenu_();
    titleDelegate_ = nullptr;
    if (cancelButton_)
        cancelButton_->removeAllTargets();
}

bool GlenthProgramTitleLabel::becomeFirstResponder() {
    firstResponder_ = true;
    // Without a delegate the menu is Save As alone. The question is put as the menu is built, so a
    // menu already up does not follow later changes.
    if (titleDelegate_ && titleDelegate_->programTitleLabelCheckSaveAvailable())
        showMenu_({"Save", "Save As", "Rename"});
    else
        showMenu_({"Save As"});
    return true;
}

bool GlenthProgramTitleLabel::resignFirstResponder() {
    firstResponder_ = false;
    hideMenu_();
    return true;
}

std::vector<std::string> GlenthProgramTitleLabel::menuItems() const {
    std::vector<std::string> titles;
    for (const auto& item : menuButtons_)
        titles.push_back(item.first);
    return titles;
}

bool GlenthProgramTitleLabel::performMenuItem(const std::string& title) {
    for (const auto& item : menuButtons_) {
        if (item.first != title)
            continue;
        // The action ends up in hideMenu_, which clears menuButtons_; this copy keeps the button
        // alive until its event has been sent.
        const std::shared_ptr<ui::Button> button = item.second;
        button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        return true;
    }
    return false;
}

void GlenthProgramTitleLabel::save() {
    resignFirstResponder();
    if (titleDelegate_)
        titleDelegate_->programTitleLabelTrySaving();
}

void GlenthProgramTitleLabel::saveAs() {
    resignFirstResponder();
    if (auto field = editor())
        field->setTag(0);
    if (titleDelegate_)
        titleDelegate_->programTitleLabelTrySavingAs();
}

void GlenthProgramTitleLabel::rename() {
    resignFirstResponder();
    if (titleDelegate_)
        titleDelegate_->programTitleLabelTryRenaming();
}

void GlenthProgramTitleLabel::cancelButtonPushed() {
    // mode_ and the field stay as they are here; ending the edit is left to the delegate.
    if (titleDelegate_)
        titleDelegate_->programTitleLabelCanceled();
}

void GlenthProgramTitleLabel::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    GlenthGlowLabel::touchesBegan(touches, event);
    if (longPress_)
        longPress_();
}

void GlenthProgramTitleLabel::layoutSubviews() {
    GlenthGlowLabel::layoutSubviews();
    if (auto field = editor())
        field->setFrame(bounds());
}

void GlenthProgramTitleLabel::showMenu_(const std::vector<std::string>& titles) {
    // Showing the menu twice replaces it instead of stacking a second one.
    hideMenu_();
    ui::View* host = superview();
    const double width = kMenuItemWidth * double(titles.size());
    const cg::Rect f = frame();
    // Centred on the label: three items are 216 wide, so with a midX of 384 the menu starts at x
    // 276. Its bottom edge lies at minY - 4.
    menuView_ = std::make_shared<ui::View>(
        cg::Rect{f.midX() - width / 2, f.minY() - kMenuHeight - 4, width, kMenuHeight});
    menuView_->setBackgroundColor(ui::Color::colorWithWhite(0.1, 0.92));
    menuView_->layer()->setCornerRadius(6);
    menuView_->layer()->setMasksToBounds(true);
    for (size_t i = 0; i < titles.size(); ++i) {
        auto button = std::make_shared<ui::Button>(
            ui::ButtonType::Custom, cg::Rect{kMenuItemWidth * double(i), 0, kMenuItemWidth, kMenuHeight});
        button->setTitle(titles[i], ui::ControlState::Normal);
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
        const std::string title = titles[i];
        button->addTarget(
            [this, title](ui::Control&) {
                // Any title but the first two ends in rename, so a new item needs its own branch.
                if (title == "Save")
                    save();
                else if (title == "Save As")
                    saveAs();
                else
                    rename();
            },
            ui::ControlEvents::TouchUpInside);
        menuView_->addSubview(button);
        menuButtons_.emplace_back(titles[i], std::move(button));
    }
    // Outside a view tree the menu can still be listed and performed, it is just not drawn.
    if (host)
        host->addSubview(menuView_);
}

void GlenthProgramTitleLabel::hideMenu_() {
    for (auto& item : menuButtons_)
        item.second->removeAllTargets();
    menuButtons_.clear();
    // The host holds the view too, so a reset alone would leave it in the view tree.
    if (menuView_)
        menuView_->removeFromSuperview();
    menuView_.reset();
}
