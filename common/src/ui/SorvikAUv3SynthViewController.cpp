/*
 * Hosts the instrument's editor beside a button that toggles the control-change list. Loading the
 * view builds the editor and the button, and each layout pass places whatever exists by then.
 * Kernel, component and processor are looked up afresh from the weakly held audio unit on each
 * call, so a unit that has gone shows up as null. The editor and the list are attached as child
 * controllers and leave through the same detach step.
 */
#include "ui/SorvikAUv3SynthViewController.h"

#include "plugin/SorvikAUv3.h"
#include "ui/AUv3CCMapViewController.h"
#include "ui/Image.h"

SorvikAUv3SynthViewController::SorvikAUv3SynthViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : audioUnit_(audioUnit) {}

// Detaches the children while the members they were built from still exist.
SorvikAUv3SynthViewController::~SorvikAUv3SynthViewController() {
    disposeEditor();
    disposeCCList();
}

void SorvikAUv3SynthViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupEditor();
}

void SorvikAUv3SynthViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    layoutOutlets();
}

// The lock ends on return, so the plain pointer is good only while another owner keeps the audio
// unit alive. A unit of another type gives null.
SorvikAUv3DSPKernel* SorvikAUv3SynthViewController::getKernel() const {
    const auto unit = audioUnit_.lock();
    auto* sorvik = dynamic_cast<SorvikAUv3*>(unit.get());
    return sorvik ? sorvik->getKernel() : nullptr;
}

SorvikAUv3DSPKernel::Component* SorvikAUv3SynthViewController::getPlugin() const {
    SorvikAUv3DSPKernel* kernel = getKernel();
    return kernel ? kernel->getPlugin().get() : nullptr;
}

SorvikAUv3DSPKernel::Processor* SorvikAUv3SynthViewController::getProcessor() const {
    SorvikAUv3DSPKernel::Component* plugin = getPlugin();
    return plugin ? plugin->getProcessor() : nullptr;
}

std::shared_ptr<ui::ViewController> SorvikAUv3SynthViewController::createEditor() const {
    SorvikAUv3DSPKernel* kernel = getKernel();
    if (!kernel || !kernel->getDescriptor().createEditor)
        return nullptr;
    // A cast from a void pointer cannot adjust the address, so the factory must convert its editor
    // to ui::ViewController before it erases the type.
    return std::static_pointer_cast<ui::ViewController>(kernel->getDescriptor().createEditor(audioUnit()));
}

void SorvikAUv3SynthViewController::setupEditor() {
    view()->setBackgroundColor(ui::Color::blackColor());
    editor_ = createEditor();
    // Without an editor there is no learn button either, and the view stays plain black.
    if (!editor_)
        return;
    addChildViewController(editor_);
    view()->addSubview(editor_->view());
    editor_->didMoveToParentViewController(this);

    ccButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
    ccButton_->setImage(ui::Image::imageNamed("cc_learn_icon"), ui::ControlState::Normal);
    ccButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
    ccButton_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
    ccButton_->addTarget([this](ui::Control& sender) { ccButtonPushed(sender); }, ui::ControlEvents::TouchDown);
    // Added after the editor's view, so the button lies above it.
    view()->addSubview(ccButton_);
    updateCCButton();
}

void SorvikAUv3SynthViewController::detach_(const std::shared_ptr<ui::ViewController>& child) {
    if (!child)
        return;
    child->willMoveToParentViewController(nullptr);
    // Asking for the view of a child that has not loaded it would build it just to remove it.
    if (child->isViewLoaded())
        child->view()->removeFromSuperview();
    child->removeFromParentViewController();
}

void SorvikAUv3SynthViewController::disposeEditor() {
    // The member is emptied before detaching, so code that runs meanwhile finds no editor; the
    // local keeps it alive until the end.
    const auto editor = std::move(editor_);
    editor_.reset();
    detach_(editor);
}

void SorvikAUv3SynthViewController::layoutOutlets() {
    const cg::Rect b = view()->bounds();
    const cg::EdgeInsets inverted = invertInsets(editorViewInsets());
    // In 802 x 468 bounds the left inset of -34 inverts to 34, which puts the editor at x = 34
    // with a size of 768 x 468.
    const cg::Rect e(b.minX() + inverted.left, b.minY() + inverted.top, b.width() - inverted.left - inverted.right,
                     b.height() - inverted.top - inverted.bottom);
    if (editor_ && editor_->isViewLoaded())
        editor_->view()->setFrame(e);
    if (ccList_ && ccList_->isViewLoaded()) {
        // With that editor frame the area is x 46 to 790 and y 8 to 460, so the list gets x = 470,
        // y = 8, width 320 and height 452.
        const cg::Rect area = e.insetBy(12, 8);
        ccList_->view()->setFrame({area.maxX() - kCCListWidth, area.minY(), kCCListWidth, area.height()});
    }
    if (ccButton_)
        ccButton_->setFrame({2, 2, kLearnButtonSide, kLearnButtonSide});
}

cg::Size SorvikAUv3SynthViewController::preferredContentSize() const {
    const cg::Size size = editorViewSize();
    const cg::EdgeInsets insets = editorViewInsets();
    // Subtracting the negative inset widens the result: 768 + 34 = 802.
    return {size.width - insets.left - insets.right, size.height - insets.top - insets.bottom};
}

void SorvikAUv3SynthViewController::ccButtonPushed(ui::Control&) {
    // The flag flips first because the tint and the branch below both read it. Creating or
    // disposing the list does not change the flag.
    showCCList_ = !showCCList_;
    updateCCButton();
    if (showCCList_)
        createCCList();
    else
        disposeCCList();
}

void SorvikAUv3SynthViewController::updateCCButton() {
    if (ccButton_)
        ccButton_->setTintColor(showCCList_ ? ui::Color::grayColor() : ui::Color::whiteColor());
}

void SorvikAUv3SynthViewController::createCCList() {
    if (ccList_)
        return;
    ccList_ = std::make_shared<AUv3CCMapViewController>();
    // Set before the list's view is first asked for; it can be null when the audio unit is gone.
    ccList_->setPlugin(getPlugin());
    addChildViewController(ccList_);
    view()->addSubview(ccList_->view());
    ccList_->didMoveToParentViewController(this);
    // The list has no frame until layoutOutlets runs again.
    view()->setNeedsLayout();
}

void SorvikAUv3SynthViewController::disposeCCList() {
    const std::shared_ptr<ui::ViewController> list = std::move(ccList_);
    ccList_.reset();
    detach_(list);
}
