#include "FornelAUv3ViewController.h"

#include "FornelTooltipProvider.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

FornelAUv3ViewController::FornelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<FornelTooltipProvider>(), &fnd::Bundle::main()) {
    stackNotes_.fill(0);
}

FornelAUv3ViewController::~FornelAUv3ViewController() {
    removeObserver();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

void FornelAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();
    uiControls_.assign(size_t(getNumberOfMacroParameters()), nullptr);

    baseView_ = std::make_shared<ui::ImageView>(view()->bounds());
    baseView_->setUserInteractionEnabled(true);
    baseView_->setImage(loadImage("Fornel_background"));
    baseView_->setContentMode(ui::ContentMode::TopLeft);
    view()->addSubview(baseView_);

    auto button = [this](const char* image, const cg::Rect& frame, ui::Control::Action action) {
        auto b = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        b->setImage(loadImage(image), ui::ControlState::Normal);
        b->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        b->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        b->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
        baseView_->addSubview(b);
        return b;
    };
    progDecButton_ = button("Fornel_ProgramButton_Dec", progDecFrame(), [this](ui::Control& s) { programDecControlPushed(s); });
    progIncButton_ = button("Fornel_ProgramButton_Inc", progIncFrame(), [this](ui::Control& s) { programIncControlPushed(s); });
    progButton_ = button("Fornel_ProgramDisplay", progButtonFrame(), [this](ui::Control& s) { programControlPushed(s); });
    programDisplay_ = std::make_shared<ui::Label>(progDisplayFrame());
    programDisplay_->setTextAlignment(ui::TextAlignment::Left);
    programDisplay_->setBackgroundColor(ui::Color::clearColor());
    programDisplay_->setTextColor(ui::Color::colorWithWhite(1.0, 0.85));
    programDisplay_->setFont(ui::Font::systemFontOfSize(10));
    baseView_->addSubview(programDisplay_);
}

void FornelAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
}
