// The screen on which the user types a name: a text field under a navigation bar with
// Cancel on the left and "Save" on the right. It hands the typed text to its delegate
// once and leaves storing and closing to the delegate; it puts no rule on the text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

class MakeNameViewController;

class MakeNameViewControllerDelegate {
public:
    virtual ~MakeNameViewControllerDelegate() = default;
    virtual void makeNameViewNamedAs(MakeNameViewController* controller, const std::string& name) = 0;
    virtual void makeNameViewCancelButtonPushed(MakeNameViewController* controller) = 0;
};

class MakeNameViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    // Cuts the path extension off the typed text unless told otherwise.
    explicit MakeNameViewController(std::string initialName);
    ~MakeNameViewController() override;

    const std::string& name() const { return name_; }
    const std::optional<std::string>& titleString() const { return titleString_; }
    // Nothing shows "Save As".
    void setTitleString(std::optional<std::string> title) { titleString_ = std::move(title); }
    const std::shared_ptr<ui::TextField>& nameField() const { return nameField_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    MakeNameViewControllerDelegate* delegate() const { return delegate_; }
    // Not owned: the delegate outlives this screen.
    void setDelegate(MakeNameViewControllerDelegate* delegate) { delegate_ = delegate; }
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    bool ignorePathExtension() const { return ignorePathExtension_; }
    void setIgnorePathExtension(bool ignore) { ignorePathExtension_ = ignore; }
    bool done() const { return done_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void saveButtonPushed();
    void cancelButtonPushed();
    // Hands the text on, the first time only.
    void doSave();

    bool textFieldShouldReturn(ui::TextField& field) override;

    ui::Color retrieveBackgroundColor() const;
    cg::Rect retrieveSafeArea();

private:
    std::string name_;
    std::optional<std::string> titleString_;
    std::shared_ptr<ui::TextField> nameField_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    MakeNameViewControllerDelegate* delegate_ = nullptr;
    int64_t tag_ = 0;
    bool ignorePathExtension_ = true;
    bool done_ = false;
};
