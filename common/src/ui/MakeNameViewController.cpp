/*
 * Builds the field and bar buttons once the view loads, sets title and focus at each appearance,
 * and sizes the views at each layout pass. The Save button and the Return key both end in doSave,
 * while Cancel goes straight to the delegate. Typing changes the field alone: name_ keeps the
 * initial text.
 */
#include "ui/MakeNameViewController.h"

#include "plugin/SorvikPath.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

MakeNameViewController::MakeNameViewController(std::string initialName) : name_(std::move(initialName)) {}

MakeNameViewController::~MakeNameViewController() {
    // The field is shared through nameField() and may outlive this screen, so it must not keep
    // pointing here. It is null if the view never loaded.
    if (nameField_)
        nameField_->setDelegate(nullptr);
}

void MakeNameViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(retrieveBackgroundColor());

    scrollView_ = std::make_shared<ui::ScrollView>();
    scrollView_->setBackgroundColor(ui::Color::clearColor());
    scrollView_->setPagingEnabled(false);
    view()->addSubview(scrollView_);

    nameField_ = std::make_shared<ui::TextField>();
    nameField_->setBackgroundColor(ui::Color::clearColor());
    nameField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    nameField_->setText(name_);
    nameField_->setDelegate(this);
    nameField_->setReturnKeyType(ui::ReturnKeyType::Done);
    scrollView_->addSubview(nameField_);

    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::itemWithSystemItem(
        ui::BarButtonSystemItem::Cancel, [this](ui::BarButtonItem&) { cancelButtonPushed(); }));
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::itemWithTitle(
        "Save", ui::BarButtonItemStyle::Done, [this](ui::BarButtonItem&) { saveButtonPushed(); }));
}

void MakeNameViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The title is read here, so one set while the screen is showing appears only the next time
    // this runs.
    navigationItem().setTitle(titleString_ ? *titleString_ : "Save As");
    nameField_->becomeFirstResponder();
}

void MakeNameViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const cg::Rect r = retrieveSafeArea();
    scrollView_->setFrame(r);
    // Frames are relative to the scroll view: a 320-point width gives a 280-point field, and the
    // content height of 70 is 20 above, 30 of field and 20 below.
    nameField_->setFrame(cg::Rect(20, 20, r.width() - 40, 30));
    scrollView_->setContentSize(cg::Size{r.width(), 70});
}

void MakeNameViewController::saveButtonPushed() {
    doSave();
}

void MakeNameViewController::cancelButtonPushed() {
    if (delegate_)
        delegate_->makeNameViewCancelButtonPushed(this);
}

void MakeNameViewController::doSave() {
    // Guards against a second notification, for instance Return followed by Save.
    if (done_)
        return;
    // Before viewDidLoad there is no field, so the initial name stands in for the typed text.
    std::string text = nameField_ ? nameField_->text() : name_;
    if (ignorePathExtension_)
        text = SorvikPath::Utility::RemovePathExtension(text);
    if (delegate_)
        delegate_->makeNameViewNamedAs(this, text);
    done_ = true;
}

bool MakeNameViewController::textFieldShouldReturn(ui::TextField&) {
    doSave();
    return false;
}

ui::Color MakeNameViewController::retrieveBackgroundColor() const {
    return ui::Color::whiteColor(); // the system background of the light appearance
}

cg::Rect MakeNameViewController::retrieveSafeArea() {
    return view()->bounds(); // views here have no safe-area insets
}
