/*
 * Builds the editor's pads, control pages, info page and program slot, and keeps them in step with
 * the audio unit. viewDidLoad creates the views and stores them in layout_, where the update
 * functions find them. One set of part controls serves all pads: a control's tag is its parameter
 * number, and choosing a pad moves the tags into that pad's block before the values are read
 * again. Parameter changes arrive in parameterUpdated and notes in noteEventProceeded, while a
 * layout pass refreshes pages, labels and values together. Sample, effect and program choosers
 * open as popovers.
 */
#include "ZentorAUv3ViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "AUv3ZentorProgramTabViewController.h"
#include "PadPanelTexts.h"
#include "SXZentorCartridgeLibrary.h"
#include "ZentorTooltipProvider.h"
#include "foundation/DispatchQueue.h"
#include "foundation/HostClock.h"
#include "plugin/CParameter.h"
#include "plugin/SorvikAUv3.h"
#include "sampleimport/SVSampleNames.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/SVToggleSwitch.h"

namespace {

using namespace velmar::sorvik::padtexts;

const ui::Color kLabelColor(38 / 255.0, 38 / 255.0, 39 / 255.0, 0.72);
// The top left corner of the page area in editor coordinates. Control frames are written in editor
// coordinates too, and addToPage subtracts this point.
const cg::Point kPageOrigin{177, 294};
constexpr double kPageWidth = 320, kPageHeight = 168;
constexpr double kSampleRefreshDelay = 0.1;

// A label that reports a single tap.
class TapLabel : public ui::Label {
public:
    TapLabel(const cg::Rect& frame, std::function<void(ui::View&)> onTap) : ui::Label(frame), onTap_(std::move(onTap)) {
        setUserInteractionEnabled(true);
    }
    // Left empty so that the start of a touch does nothing; the tap is decided when the finger
    // lifts.
    void touchesBegan(const ui::TouchSet&, const ui::Event*) override {}
    void touchesEnded(const ui::TouchSet& touches, const ui::Event*) override {
        // A finger that slides off the label before lifting cancels the tap. The label passes
        // itself on, so the handler can anchor a popover to it.
        if (!touches.empty() && bounds().contains(touches.front()->locationInView(this)) && onTap_)
            onTap_(*this);
    }

private:
    std::function<void(ui::View&)> onTap_;
};

std::string upper(std::string text) {
    // The cast matters: toupper is undefined for negative values, which a plain char can hold for
    // bytes outside ASCII.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string partTitle(int part) {
    // Parts count from 0 in the code and from 1 on screen, so part 0 reads "Part 1".
    return "Part " + std::to_string(part + 1);
}

// The sliders of the part pages and the effect page: (page, parameter slot or number, x).
struct SliderPlace {
    int page;
    int tag;
    double x;
};
// x is the left edge of the slider while it still lies flat, 90 by 33. The first one has its
// centre at (214.25, 372.25), so upright it covers x 197.75 to 230.75. That is why a spacing of 48
// is enough for sliders 90 long.
constexpr SliderPlace kSliders[] = {{0, 5, 169.25}, {0, 6, 217.25}, {0, 3, 265.25}, {0, 4, 313.25},
                                    {0, 9, 361.25}, {1, 1, 169.25}, {1, 2, 217.25}, {2, 145, 169.25},
                                    {2, 146, 217.25}};
constexpr double kSliderY = 355.75;

} // namespace

// ---- image source

SVZentorImageDistributor::SVZentorImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {"Zentor_Background"}) {}

// ---- life cycle

ZentorAUv3ViewController::ZentorAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<ZentorTooltipProvider>(),
                                       ZentorImageLocator::bundle()),
      imageManager_(ZentorImageLocator::bundle()) {
    rippleFx_ = std::make_unique<AUv3RippleAnimationController>(nullptr);
}

ZentorAUv3ViewController::~ZentorAUv3ViewController() {
    releaseOutlets();
}

void ZentorAUv3ViewController::releaseOutlets() {
    // The controls are detached before layout_ is replaced, because the lists being walked belong
    // to it. The destructor runs this too.
    for (auto* list : {&layout_.partControls, &layout_.commonControls})
        for (const auto& control : *list)
            control->removeFromSuperview();
    layout_ = ZentorUILayout{};
    importViewController_.reset();
}

void ZentorAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    // The base view must exist before the macro controls are added to it. The program buttons come
    // last so that they lie above the page view, which covers the editor and would otherwise take
    // their touches.
    setupOutlets();
    setupTooltipColor();
    if (tooltip_) {
        tooltip_->setTextColor(ui::Color::whiteColor());
        tooltip_->setTextBackgroundColor({40 / 255.0, 39 / 255.0, 38 / 255.0, 0.9});
        tooltip_->setBorderColor({153 / 255.0, 155 / 255.0, 162 / 255.0, 0.95});
    }
    // Without a processor no page view or control is created, which is why the update functions
    // test the layout's pointers before using them.
    if (getProcessor())
        setupMacroControls();
    setupProgramLCD();
}

// Each layout pass reads the state again from the audio unit, so it also catches changes made
// while the editor was not showing. The frames of the pages' controls stay as they were built.
void ZentorAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    if (layout_.pageView)
        layout_.pageView->setHidden(layout_.hidden);
    if (programBrowseButton_) {
        programBrowseButton_->setFrame({458, 122, 229, 34});
        // Keeps the button above the cartridge picture in the page view, so that a tap on the
        // picture reaches it.
        baseView_->bringSubviewToFront(programBrowseButton_.get());
    }
    updatePage();
    updateFxTypeLabel();
    updateAllControls();
    updateWaveform();
    refreshPadButtons();
}

// ---- building

void ZentorAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupBaseView(imageManager_.image(0));
}

std::shared_ptr<ui::Label> ZentorAUv3ViewController::makeLabel(const cg::Rect& frame, const std::string& text,
                                                               std::function<void(ui::View&)> onTap) {
    // A TapLabel rather than a plain label, since these texts also act as buttons. Callers may
    // pass an empty frame, because addToPage sets the real one.
    auto label = std::make_shared<TapLabel>(frame, std::move(onTap));
    label->setFont(ui::Font::fontWithName("PressStart2P", 10));
    label->setTextColor(kLabelColor);
    label->setTextAlignment(cg::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(text);
    return label;
}

// Takes a frame in editor coordinates and shifts it into the page: (305, 384) becomes (128, 90).
// The pages must have been created by setupPages; at() throws for a page number out of range.
void ZentorAUv3ViewController::addToPage(int page, const std::shared_ptr<ui::View>& view, cg::Rect frame) {
    frame.origin = {frame.minX() - kPageOrigin.x, frame.minY() - kPageOrigin.y};
    view->setFrame(frame);
    layout_.pages.at(size_t(page))->addSubview(view);
}

std::shared_ptr<SVSlider> ZentorAUv3ViewController::makeSlider(int tag, const cg::Rect& frame, const std::string& knob) {
    auto slider = std::make_shared<SVSlider>(frame, loadImage(knob));
    slider->setStyle(1);
    slider->setGearRatio(0.8);
    // The step count comes from the parameter itself, so the slider stops only at values the
    // parameter distinguishes. The tag has to be a valid parameter number already at this point.
    slider->setResolution(int64_t(getMacroParameterResolution(tag)));
    slider->setMinimum(0);
    slider->setMaximum(1);
    // The knob's travel is inset by 8 at each end and 6 at each side: a frame of 90 by 33 leaves
    // 74 by 21.
    slider->setSliderRange({8, 6, frame.width() - 16, frame.height() - 12});
    slider->setTag(tag);
    addContinuousTargets(*slider);
    return slider;
}

void ZentorAUv3ViewController::setupTab() {
    auto& page = layout_.pageView;
    // Each view in this function is created only if the layout has none yet, so calling it again
    // adds no duplicates.
    if (!layout_.tabSlider) {
        auto selector = std::make_shared<SVSlider>(cg::Rect{94, 328, 54, 23}, loadImage("Zentor_PageSelectorSwitch"));
        selector->setMinimum(0);
        selector->setMaximum(2);
        // Three steps give the normalised values 0, 0.5 and 1 for pages 0, 1 and 2. The info page
        // has no position here; it is reached by its button only.
        selector->setResolution(3);
        selector->setGearRatio(0.6);
        selector->setStyle(0);
        selector->setSliderRange({8, 6, 54 - 16, 23 - 12});
        selector->setValue(0);
        // The three handlers work together: touch down arms the tap, a slide to another page
        // disarms it, and lifting the finger moves on one page if it is still armed.
        selector->addTarget([this](ui::Control& s) { tabButtonPushed(s); }, ui::ControlEvents::ValueChanged);
        selector->addTarget([this](ui::Control& s) { tabButtonTouchDown(s); }, ui::ControlEvents::TouchDown);
        // A touch that ends without having slid to another page is a tap.
        selector->addTarget([this](ui::Control& s) { pageSelectorPushed(s); }, ui::ControlEvents::TouchUpInside);
        page->addSubview(selector);
        layout_.tabSlider = selector;
    }
    if (!layout_.infoButton) {
        auto info = ui::Button::buttonWithType(ui::ButtonType::Custom);
        info->setFrame({95, 393, 55, 22});
        info->setBackgroundImage(loadImage("Zentor_InfoButton_Off"), ui::ControlState::Normal);
        info->setBackgroundImage(loadImage("Zentor_InfoButton_On"), ui::ControlState::Selected);
        info->addTarget([this](ui::Control& s) { infoButtonPushed(s); }, ui::ControlEvents::TouchDown);
        page->addSubview(info);
        layout_.infoButton = info;
    }
    if (!layout_.programCartridge) {
        layout_.programCartridge = std::make_shared<ui::ImageView>(cg::Rect{453, 108, 240, 54});
        page->addSubview(layout_.programCartridge);
    }
    if (!layout_.userProgramNameLabel) {
        // On the cartridge label's second line, under "USER".
        auto name = std::make_shared<ui::Label>(cg::Rect{461, 137, 224, 14});
        name->setFont(ui::Font::fontWithName("ArialRoundedMTBold", 9));
        name->setTextColor({0, 0, 0, 0.7});
        name->setTextAlignment(cg::TextAlignment::Center);
        name->setBackgroundColor(ui::Color::clearColor());
        name->setText("User Preset");
        name->setHidden(true);
        // Lets touches on the name go through, so it doesn't block the cartridge that opens the
        // browser.
        name->setUserInteractionEnabled(false);
        page->addSubview(name);
        layout_.userProgramNameLabel = name;
    }
}

void ZentorAUv3ViewController::setupPages() {
    // All pages share one place and start hidden; updatePage shows the one whose tag equals the
    // current page number. The tag must therefore stay the index in layout_.pages. The page
    // pictures are loaded later, when a page is first shown.
    for (int i = 0; i < layout_.numberOfPages; ++i) {
        auto page = std::make_shared<ui::ImageView>(cg::Rect{kPageOrigin.x, kPageOrigin.y, kPageWidth, kPageHeight});
        page->setTag(i);
        page->setHidden(true);
        page->setUserInteractionEnabled(true);
        page->setMultipleTouchEnabled(true);
        layout_.pageView->addSubview(page);
        layout_.pages.push_back(page);
    }
}

void ZentorAUv3ViewController::setupInfoPage() {
    auto picture = std::make_shared<ui::ImageView>(cg::Rect{});
    // A soft dark edge stands for the picture's shadow.
    auto shadow = std::make_shared<ui::View>();
    shadow->setBackgroundColor(ui::Color(0, 0, 0, 0.2));
    shadow->layer()->setCornerRadius(1);
    // Added before the picture so that it lies behind, 2 points left and 2 down, leaving an edge
    // visible on those sides.
    addToPage(kInfoPage, shadow, {196 - 2, 330 + 2, 121, 87});
    addToPage(kInfoPage, picture, {196, 330, 121, 87});
    layout_.gameInfoImage = picture;
    const auto infoLabel = [&](const cg::Rect& frame) {
        auto label = std::make_shared<ui::Label>(frame);
        label->setFont(ui::Font::fontWithName("HelveticaNeue", 11));
        label->setTextColor(ui::Color::whiteColor());
        label->setTextAlignment(cg::TextAlignment::Left);
        label->setBackgroundColor(ui::Color::clearColor());
        addToPage(kInfoPage, label, frame);
        return label;
    };
    layout_.gameInfoReleaseYearLabel = infoLabel({330, 359, 123, 13});
    layout_.gameInfoTitleLabel = infoLabel({330, 373, 123, 13});
    layout_.gameInfoNoticeLabel = infoLabel({330, 406, 123, 13});
    layout_.gameInfoNoticeLabel->setText("Original sounds");
}

void ZentorAUv3ViewController::setupMacroControls() {
    // The page view covers the whole editor and holds the pages as well as the parts shown with
    // every page, such as the pads and the master slider.
    if (!layout_.pageView) {
        layout_.pageView = std::make_shared<ui::View>(cg::Rect{0, 0, 768, 468});
        layout_.pageView->setMultipleTouchEnabled(true);
        layout_.pageView->setBackgroundColor(ui::Color::clearColor());
        baseView_->addSubview(layout_.pageView);
    }
    setupTab();
    setupPages();
    layout_.partControls.clear();
    layout_.commonControls.clear();
    // Without parameters there is nothing to bind, so the setup ends here. The tab and the empty
    // pages exist, but there are no sliders, pads or info labels, and the code that uses them has
    // to allow for that.
    if (getNumberOfMacroParameters() == 0)
        return;

    // Tags below kFxType are slot numbers inside a pad's block and go to partControls, which are
    // moved when the pad changes. The others are fixed parameter numbers and go to commonControls.
    // A control in the wrong list would show or edit the wrong parameter after a pad change.
    for (const SliderPlace& place : kSliders) {
        const cg::Rect frame{place.x, kSliderY, 90, 33};
        auto slider = makeSlider(place.tag, frame, "Zentor_SliderKnob");
        // Turned upright around its centre: its frame on the page is the turned box.
        const cg::Rect turned = slider->frame();
        addToPage(place.page, slider, turned);
        (place.tag < kFxType ? layout_.partControls : layout_.commonControls).push_back(slider);
    }
    // Every switch made here sits on page 1 and belongs to the selected pad. Its tag starts as the
    // bare slot number, which is pad 0's parameter, until rebase moves it.
    const auto pushSwitch = [&](int tag, const cg::Rect& frame, const char* off, const char* on) {
        auto toggle = std::make_shared<SVToggleSwitch>(frame);
        toggle->setToggleImages({loadImage(off), loadImage(on)});
        toggle->setTag(tag);
        toggle->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
        addToPage(1, toggle, frame);
        layout_.partControls.push_back(toggle);
    };
    // Slots 10 and 11 are the ones getTooltipText words through oneShot2NSString and
    // send2NSString; both the tag here and the case there must change together.
    pushSwitch(10, {295, 318, 36, 25}, "Zentor_PushSwitch_Off", "Zentor_PushSwitch_On");
    pushSwitch(11, {295, 352, 36, 25}, "Zentor_PushSwitch_Off", "Zentor_PushSwitch_On");
    // A three-step slider for a parameter with three choices. It is a part control like the
    // switches, so it moves with the pad too.
    auto group = std::make_shared<SVSlider>(cg::Rect{347, 352, 69, 22}, loadImage("Zentor_SlideSwitch"));
    group->setMinimum(0);
    group->setMaximum(2);
    group->setResolution(3);
    group->setGearRatio(0.6);
    group->setStyle(0);
    group->setSliderRange({8, 6, 69 - 16, 22 - 12});
    group->setTag(kSlotGroup);
    addContinuousTargets(*group);
    addToPage(1, group, {347, 352, 69, 22});
    layout_.partControls.push_back(group);
    pushSwitch(8, {460, 409, 26, 16}, "Zentor_ReverseButton_Off", "Zentor_ReverseButton_On");

    // Both sample labels open the same browser, and each is passed as the sender, so the popover
    // points at the one that was tapped. The texts given here are placeholders until
    // updateWaveform fills them in.
    const auto openBrowser = [this](ui::View& label) { sampleNamePushed(label); };
    layout_.sampleCategoryLabel = makeLabel({}, "SOUND SET", openBrowser);
    addToPage(1, layout_.sampleCategoryLabel, {305, 384, 150, 34});
    layout_.sampleNameLabel = makeLabel({}, "SAMPLE", openBrowser);
    addToPage(1, layout_.sampleNameLabel, {305, 400, 150, 34});
    layout_.effectTypeLabel = makeLabel({}, "BPM DELAY", [this](ui::View& label) { effectTypePushed(label); });
    addToPage(2, layout_.effectTypeLabel, {305, 384, 150, 34});

    // Added to the page view itself, so it stays visible on every page and its frame needs no
    // shift by the page origin. Being a common control, it keeps its tag when the pad changes.
    auto master = makeSlider(147, {18.5, 340.5, 102, 50}, "Zentor_MasterSlider");
    layout_.pageView->addSubview(master);
    layout_.commonControls.push_back(master);

    layout_.padView = std::make_shared<ui::View>(cg::Rect{0, 0, 377, 289});
    setDrumPadView(layout_.padView);
    layout_.padView->setBackgroundColor(ui::Color::clearColor());
    layout_.padView->setMultipleTouchEnabled(true);
    layout_.pageView->addSubview(layout_.padView);
    for (int i = 0; i < kPadCount; ++i) {
        // Four pads to a row, with rows going upwards: pad 0 is at (49, 201), and pad 5, in column
        // 1 of row 1, at (130, 117). The tag set below is the pad index from which the note is
        // derived.
        auto pad = std::make_shared<MomentarySwitch>(cg::Rect{49.0 + 81 * (i % 4), 201.0 - 84 * (i / 4), 81, 83});
        // The pad's name on its face, bottom row first as the pads are counted.
        auto number = std::make_shared<ui::Label>(cg::Rect{8, 44, 65, 28});
        number->setText("PAD " + std::to_string(i + 1));
        number->setFont(ui::Font::boldSystemFontOfSize(14));
        number->setTextColor({1, 1, 1, 0.8});
        number->setTextAlignment(cg::TextAlignment::Center);
        number->setBackgroundColor(ui::Color::clearColor());
        // The number covers part of the pad's face, so it must not take touches meant for the pad.
        number->setUserInteractionEnabled(false);
        pad->addSubview(number);
        pad->setOffImage(loadImage("Zentor_TriggerPad_Off"));
        pad->setOnImage(loadImage("Zentor_TriggerPad_On"));
        pad->setMinimum(0);
        pad->setMaximum(1);
        pad->setValue(0);
        pad->setTag(i);
        pad->addTarget([this](ui::Control& s) { padTouchedDown(s); }, ui::ControlEvents::TouchDown);
        // All three ways a touch can end send the note off; leaving one out could keep a note
        // sounding after the finger has gone.
        pad->addTarget([this](ui::Control& s) { padTouchedUp(s); },
                       ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                           ui::ControlEvents::TouchCancel);
        layout_.padView->addSubview(pad);
        layout_.padButtons.push_back(pad);
    }
    updatePadButtonLed();
    setupInfoPage();
}

std::vector<EditorLayoutCheck::Allowance> ZentorAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances = {
        {"Zentor_Cartridge_*", "*", "the cartridge in the slot carries the program's name and opens the browser"},
        {"Zentor_3D_Cartridge_*", "*", "a cartridge in the browser carries its program's name"}};
    // This entry names two particular views, so it is added only when both have been created; the
    // name label is missing when there was no processor at load.
    if (layout_.userProgramNameLabel && programBrowseButton_)
        allowances.push_back({"", "", "the program's name shows on the cartridge the button opens",
                              layout_.userProgramNameLabel.get(), programBrowseButton_.get()});
    return allowances;
}

void ZentorAUv3ViewController::setupProgramLCD() {
    programBrowseButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    programBrowseButton_->setFrame({458, 122, 229, 34});
    programBrowseButton_->addTarget([this](ui::Control& s) { zentorProgramControlPushed(s); },
                                    ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(programBrowseButton_);
    baseView_->bringSubviewToFront(programBrowseButton_.get());
    // The previous and next program, either side of the slot's caption.
    const auto arrow = [this](const char* image, const cg::Rect& frame, ui::Control::Action action) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(frame);
        button->setImage(loadImage(image), ui::ControlState::Normal);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
        baseView_->addSubview(button);
        return button;
    };
    progDecButton_ = arrow("Zentor_Program_Dec", {453, 178, 30, 22},
                           [this](ui::Control& s) { programDecControlPushed(s); });
    progIncButton_ = arrow("Zentor_Program_Inc", {663, 178, 30, 22},
                           [this](ui::Control& s) { programIncControlPushed(s); });
}

// ---- control values

void ZentorAUv3ViewController::rebase(ui::View& control) const {
    // The remainder drops the old pad's offset and the sum adds the new one, so repeated calls are
    // harmless. With a stride of 12, slot 5 of pad 2 has tag 29 and becomes 41 for pad 3. Use it
    // only on part controls, since it would turn a common control's tag into a pad parameter.
    control.setTag(control.tag() % kPartStride + kPartStride * currentPart_);
}

// The tag is used as the parameter number, so a part control must be rebased first. Controls that
// are neither a slider nor a toggle are left alone.
void ZentorAUv3ViewController::updateZentorControlValue(ui::Control& control) {
    if (dynamic_cast<SVSlider*>(&control) || dynamic_cast<SVToggleSwitch*>(&control))
        static_cast<VIControl&>(control).setValue(getMacroParameter(int(control.tag())));
}

void ZentorAUv3ViewController::updateAllControls() {
    updatePadButtonLed();
    updateProgramCartridge();
    updateZentorGameInfo();
    // Rebasing comes before reading, or a control would show the value of the pad it was last
    // bound to.
    for (const auto& control : layout_.partControls) {
        rebase(*control);
        updateZentorControlValue(*control);
    }
    for (const auto& control : layout_.commonControls)
        updateZentorControlValue(*control);
}

void ZentorAUv3ViewController::parameterUpdated(int index) {
    if (!layout_.pageView)
        return;
    // Only the selected pad's sample is on display, so changes to another pad's sample need no
    // label update. That pad's labels are read afresh when it is chosen.
    if (index == kPartStride * currentPart_ + kSlotSample)
        updateWaveform();
    else if (index == kFxType)
        updateFxTypeLabel();
    if (tooltipViewModel_ && index >= 0)
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    // Part controls carry the selected pad's parameter numbers, so a change to the same slot of
    // another pad matches nothing here.
    for (auto* list : {&layout_.commonControls, &layout_.partControls})
        for (const auto& control : *list)
            if (control->tag() == index) {
                // While a finger is on the control the tooltip follows the value; the control keeps the finger's.
                if (control->isTracking())
                    showTooltip(*control);
                else
                    updateZentorControlValue(*control);
            }
}

void ZentorAUv3ViewController::setCurrentPart(int part) {
    // Choosing the selected pad again does nothing, which spares the refresh when a pad is struck
    // repeatedly. Numbers outside the pads are ignored.
    if (part == currentPart_ || part < 0 || part >= kPadCount)
        return;
    // Stored first, because the calls below all read currentPart_: the pad lights, the sample
    // labels, an open sample browser's target and the controls' new tags.
    currentPart_ = part;
    updatePadButtonLed();
    updateWaveform();
    updateSampleSelect();
    for (const auto& control : layout_.partControls) {
        rebase(*control);
        updateZentorControlValue(*control);
    }
}

// ---- program display

void ZentorAUv3ViewController::updateZentorProgramControls() {
    updateProgramCartridge();
    updateZentorGameInfo();
}

void ZentorAUv3ViewController::updateProgramCartridge() {
    Processor* processor = getProcessor();
    // The picture and the name label are both made by setupTab, so testing the picture covers the
    // label as well.
    if (!processor || !processor->getController() || !layout_.programCartridge)
        return;
    const velmar::pelk::MacroProgramIndex current = processor->getController()->getProgram();
    // The bank and program give a kind, and the kind and the program's place in its preset set
    // give the cartridge. The grid's cells use the same two steps, so the slot and the browser
    // agree on the picture.
    const unsigned long cartridge = SXZentorCartridgeLibrary::getCartridgeIdFromPresetProgram(
        SXZentorCartridgeLibrary::bankKindOf(current.bank, current.program),
        SXZentorCartridgeLibrary::presetProgramOf(current.program));
    layout_.programCartridge->setImage(loadImage(SXZentorCartridgeLibrary::getTopImageName(cartridge)));
    // Every program without a factory cartridge (Init and the user's) shows its name on the user cartridge.
    layout_.userProgramNameLabel->setText(getProgramName());
    layout_.userProgramNameLabel->setHidden(cartridge != SXZentorCartridgeLibrary::kUserCartridge);
}

void ZentorAUv3ViewController::updateZentorGameInfo() {
    Processor* processor = getProcessor();
    // The info picture is created together with its labels in setupInfoPage, so this one test
    // stands for them all. It fails while the controls are not built, for instance when there are
    // no parameters.
    if (!processor || !processor->getController() || !layout_.gameInfoImage)
        return;
    const velmar::pelk::MacroProgramIndex current = processor->getController()->getProgram();
    // Programs of the user kind have no game, so they get a fixed picture and text and leave here
    // before the title lookup. The kind also covers programs outside bank 2, which show their own
    // name in capitals.
    if (SXZentorCartridgeLibrary::bankKindOf(current.bank, current.program) == SXZentorCartridgeLibrary::kUser) {
        layout_.gameInfoImage->setImage(loadImage("Zentor_GameInfo_User"));
        layout_.gameInfoReleaseYearLabel->setText("ZENTOR");
        // The Init program is no user preset: it is named as it is.
        layout_.gameInfoTitleLabel->setText(current.bank == 2 ? std::string("USER PRESET")
                                                              : upper(processor->getController()->getCurrentProgramName()));
        return;
    }
    const unsigned long title =
        SXZentorCartridgeLibrary::getCameTitleIdFromPresetProgram(SXZentorCartridgeLibrary::kPreset,
                                                                  SXZentorCartridgeLibrary::presetProgramOf(current.program));
    layout_.gameInfoImage->setImage(loadImage(SXZentorCartridgeLibrary::getInfoImageName(title)));
    // A factory program beyond the cartridges has no game and so no year.
    const int year = SXZentorCartridgeLibrary::getGameReleaseYear(title);
    layout_.gameInfoReleaseYearLabel->setText(year < 0 ? std::string() : std::to_string(year));
    layout_.gameInfoTitleLabel->setText(SXZentorCartridgeLibrary::getGameTitleName(title));
}

// ---- pages

void ZentorAUv3ViewController::updatePage() {
    for (const auto& page : layout_.pages) {
        // At most one page is visible, and none while the layout is hidden.
        const bool shown = !layout_.hidden && page->tag() == layout_.currentPageNumber;
        page->setHidden(!shown);
        // The picture is loaded the first time a page is shown and kept after that. The page's tag
        // picks the name, so kPageNames must follow the page order.
        if (shown && !page->image())
            page->setImage(loadImage(std::string("Zentor_PageLayer_") + kPageNames[page->tag()]));
    }
    if (layout_.infoButton)
        layout_.infoButton->setSelected(layout_.currentPageNumber == kInfoPage);
}

void ZentorAUv3ViewController::tabButtonPushed(ui::Control& sender) {
    auto* selector = dynamic_cast<SVSlider*>(&sender);
    if (!selector)
        return;
    // The value runs from 0 to 1 and is spread over the selector's range, then truncated: 0.5 of
    // the range 0 to 2 is page 1.
    const int page = int((selector->maximum() - selector->minimum()) * selector->value() + selector->minimum());
    if (page == layout_.currentPageNumber)
        return;
    layout_.currentPageNumber = page;
    // Marks the touch as a slide, so that lifting the finger doesn't move on a further page. A
    // slide that stays on the same page returns above and leaves the tap armed.
    layout_.enableTabSliderTap = false;
    updatePage();
}

void ZentorAUv3ViewController::tabButtonTouchDown(ui::Control&) {
    layout_.enableTabSliderTap = true;
}

void ZentorAUv3ViewController::pageSelectorPushed(ui::Control& sender) {
    auto* selector = dynamic_cast<SVSlider*>(&sender);
    if (!selector || !layout_.enableTabSliderTap)
        return;
    const int resolution = int(selector->resolution());
    // The selector's position is the starting point, not the page on show, so from the info page a
    // tap goes to the page after the one last selected.
    const int q = CParameter::QuantizeToInt(selector->value(), resolution, 0);
    // Steps round the pages: 0 to 1, 1 to 2, and from 2 back to 0.
    const int page = q + 1 >= resolution ? 0 : q + 1;
    if (page == layout_.currentPageNumber)
        return;
    layout_.currentPageNumber = page;
    updatePage();
    // Moves the knob to match, in the normalised form the slider uses: page 1 of three is 1 / 2 =
    // 0.5. Without it the next tap would start from the old position.
    selector->setValue(float(page) / float(resolution - 1));
}

void ZentorAUv3ViewController::infoButtonPushed(ui::Control&) {
    if (layout_.currentPageNumber == kInfoPage) {
        const auto& selector = layout_.tabSlider;
        // The selector kept its position while the info page was open, so closing goes back to the
        // page it points at; page 0 serves if there is no selector.
        layout_.currentPageNumber =
            selector ? CParameter::QuantizeToInt(selector->value(), int(selector->resolution()), 0) : 0;
    } else {
        layout_.currentPageNumber = kInfoPage;
    }
    updatePage();
}

// ---- pads

void ZentorAUv3ViewController::padTouchedDown(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPadCount)
        return;
    // Note on, on the first MIDI channel, with the note counted up from kFirstPadNote. It is sent
    // before the display work so that the sound doesn't wait for the refresh of the controls.
    sendMidi(fnd::hostTime(), {0x90, uint8_t(kFirstPadNote + pad), uint8_t(kPadVelocity)});
    setCurrentPart(pad);
    ripplePad(sender, rippleFx_.get(), ui::Color::whiteColor());
}

void ZentorAUv3ViewController::padTouchedUp(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPadCount)
        return;
    // The note comes from the pad's own tag and not from currentPart_, so with several fingers
    // down each pad ends the note it started.
    sendMidi(fnd::hostTime(), {0x80, uint8_t(kFirstPadNote + pad), 0});
}

void ZentorAUv3ViewController::updatePadButtonLed() {
    for (size_t i = 0; i < layout_.padButtons.size(); ++i) {
        const bool current = int(i) == currentPart_;
        const bool sounding = (padNoteBits_ >> i) & 1u;
        // The selected pad is lit at rest and the others are dark, and a sounding note inverts
        // this. The selected pad thus goes dark while it plays, which keeps its notes visible.
        layout_.padButtons[i]->setHighlighted(current != sounding);
    }
}

void ZentorAUv3ViewController::refreshPadButtons() {
    for (const auto& pad : layout_.padButtons)
        pad->setHighlighted(false);
}

void ZentorAUv3ViewController::noteEventProceeded(int status, int noteNumber, int) {
    // Notes outside the pads' range are ignored, which also keeps the shift below within the bits
    // in use.
    const int pad = noteNumber - kFirstPadNote;
    if (pad < 0 || pad >= kPadCount)
        return;
    // One bit per pad records what is sounding: with bits 0 and 2 set the value is 5, and a note
    // off for pad 2 leaves 1. The casts bring the result back from int.
    if (status == 0x90)
        padNoteBits_ = uint16_t(padNoteBits_ | (1u << pad));
    else if (status == 0x80)
        padNoteBits_ = uint16_t(padNoteBits_ & ~(1u << pad));
    updatePadButtonLed();
}

// ---- samples

std::string ZentorAUv3ViewController::retrieveSamplePath(uint64_t identifier) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    // The leading colons call the free function of the same name; without them this method would
    // be found instead. A missing library is passed on as null.
    return ::retrieveSamplePath(generator ? generator->getSampleLibrary() : nullptr, identifier);
}

std::string ZentorAUv3ViewController::retrieveSampleName(uint64_t identifier) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    // The empty text is the fallback for a sample without a name.
    return ::retrieveSampleName(generator ? generator->getSampleLibrary() : nullptr, identifier, "");
}

std::string ZentorAUv3ViewController::retrieveSampleCategoryName(uint64_t identifier) const {
    const std::string path = retrieveSamplePath(identifier);
    if (path.empty())
        return "N/A";
    // Takes the folder directly above the file: "Set/Kit/kick.wav" has the parent "Set/Kit" and
    // gives "KIT". With one folder that folder is used, and a path without any gives an empty
    // text.
    const auto slash = path.find_last_of('/');
    const std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const auto start = parent.find_last_of('/');
    return upper(start == std::string::npos ? parent : parent.substr(start + 1));
}

void ZentorAUv3ViewController::updateWaveform() {
    const int index = kPartStride * currentPart_ + kSlotSample;
    // An index past the end of the parameters gives id 0 instead of being looked up.
    const uint64_t id = uint64_t(index) < getNumberOfMacroParameters() ? getIdMacroParameter(index) : 0;
    currentSampleHash_ = id;
    if (layout_.sampleNameLabel)
        layout_.sampleNameLabel->setText(retrieveSampleName(id));
    if (layout_.sampleCategoryLabel)
        layout_.sampleCategoryLabel->setText(retrieveSampleCategoryName(id));
}

void ZentorAUv3ViewController::updateWaveformWithCategory(size_t, size_t) {
    // The wait holds only a weak pointer, so closing the editor meanwhile is harmless and doesn't
    // keep it alive. Both arguments go unused: the id is read from the parameter once the delay is
    // over, for the pad selected at that time.
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    fnd::DispatchQueue::main().after(kSampleRefreshDelay, [weakSelf] {
        const auto self = std::static_pointer_cast<ZentorAUv3ViewController>(weakSelf.lock());
        if (!self || !self->getProcessor())
            return;
        const int index = kPartStride * self->currentPart_ + kSlotSample;
        self->currentSampleHash_ =
            uint64_t(index) < self->getNumberOfMacroParameters() ? self->getIdMacroParameter(index) : 0;
    });
}

void ZentorAUv3ViewController::settedSample(size_t category, size_t row) {
    updateWaveformWithCategory(category, row);
}

void ZentorAUv3ViewController::sampleNamePushed(ui::View& sender) {
    // One popover at a time: a tap while something is presented is ignored.
    if (isPresenting())
        return;
    auto browser = std::make_shared<AUv3ZentorSampleBrowserViewController>(audioUnit());
    browser->setPreferredContentSize({300, 500});
    // Kept so that updateSampleSelect can reach the browser while it is open; the reference
    // doesn't own it and expires when the browser closes.
    importViewController_ = browser;
    browser->setSettedDelegate(std::static_pointer_cast<ZentorAUv3ViewController>(shared_from_this()));
    browser->setTargetPart(currentPart_);
    browser->navigationItem().setTitle(partTitle(currentPart_));
    auto navigation = std::make_shared<ui::NavigationController>(browser);
    navigation->setPreferredContentSize({300, 500});
    presentPopover(navigation, sender);
}

void ZentorAUv3ViewController::updateSampleSelect() {
    const auto browser = importViewController_.lock();
    if (!browser)
        return;
    // The open browser follows the pad, so a sample picked after choosing another pad goes to that
    // pad, and the title says which one it is.
    browser->setTargetPart(currentPart_);
    browser->navigationItem().setTitle(partTitle(currentPart_));
}

// ---- effect

void ZentorAUv3ViewController::updateFxTypeLabel() {
    if (!layout_.effectTypeLabel || !getProcessor())
        return;
    const int count = fxLibrary_.numberOfSamples();
    // The normalised value is first turned into a step among the available types, and
    // getIndexForSample then maps the step to the library's index. getTooltipText goes the same
    // way, so the label and the tooltip name the same effect.
    const int index = CParameter::QuantizeToInt(getMacroParameter(kFxType), count, 0);
    layout_.effectTypeLabel->setText(upper(fxLibrary_.getSampleName(fxLibrary_.getIndexForSample(index))));
}

void ZentorAUv3ViewController::effectTypePushed(ui::View& sender) {
    if (isPresenting())
        return;
    auto picker = std::make_shared<AUv3ParamListViewController>(ui::TableViewStyle::Plain);
    // The picker gets the address of a member, so the list must not be used after this controller
    // is gone.
    picker->setDatasource(&fxLibrary_);
    picker->setAudioUnit(audioUnit());
    picker->setTargetParameterIndex(kFxType);
    picker->setTitle("Effect");
    auto navigation = std::make_shared<ui::NavigationController>(picker);
    // The popover is only 140 wide, so the list takes the full height without a bar.
    navigation->setNavigationBarHidden(true);
    navigation->setPreferredContentSize({140, 320});
    presentPopover(navigation, sender);
}

// ---- program browser

void ZentorAUv3ViewController::zentorProgramControlPushed(ui::Control& sender) {
    // An open popover is closed first, so the button also serves to dismiss the browser. If
    // something is still presented after that, no second browser is opened.
    dismissPopover(true);
    if (isPresenting())
        return;
    auto browser = std::make_shared<AUv3ZentorProgramTabViewController>(imageBundle());
    browser->setAudioUnit(std::dynamic_pointer_cast<SorvikAUv3>(audioUnit()));
    // The browser keeps the close handler, so the handler holds the editor weakly; a strong
    // pointer would keep the editor alive for as long as the browser exists.
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    browser->setCloseHandler([weakSelf] {
        if (const auto self = weakSelf.lock())
            static_cast<ZentorAUv3ViewController&>(*self).dismissPopover(true);
    });
    browser->setPreferredContentSize(
        {AUv3ZentorProgramTabViewController::kPreferredWidth, AUv3ZentorProgramTabViewController::kPreferredHeight});
    presentPopover(std::make_shared<ui::NavigationController>(browser), sender);
}

// ---- tooltips

std::string ZentorAUv3ViewController::getTooltipText(int index) const {
    if (!tooltipViewModel_)
        return {};
    const float v = getMacroParameter(index);
    if (index == kFxType) {
        const int count = fxLibrary_.numberOfSamples();
        const int type = CParameter::QuantizeToInt(v, count, 0);
        return fxLibrary_.getSampleName(fxLibrary_.getIndexForSample(type));
    }
    // The pads' blocks come first in the parameter numbers and share one meaning per slot, so the
    // remainder picks the format for every pad. Slots without a case here go on to the view model
    // below.
    if (index >= 0 && index < kPartStride * kPadCount) {
        switch (index % kPartStride) {
        case 1: {
            char text[32];
            std::snprintf(text, sizeof text, "%0.1f", double(v * 100));
            return text;
        }
        case 2:
        case 3: {
            // The time grows with the fourth power of the value, giving fine steps at the short
            // end: 0.5 gives 0.0625 x 5000 = 312.5 ms, and 1 gives 5000 ms.
            const float square = v * v;
            return millisecString(square * square * 5000.0f);
        }
        case 4:
            return float2PitchString(v);
        case 6:
            return float2PanString(v);
        case 7:
            return group2NSString(v);
        case 8:
            return reverse2NSString(v);
        case 10:
            return oneShot2NSString(v);
        case 11:
            return send2NSString(v);
        default:
            break;
        }
    }
    // The value is handed over before the text is fetched, so the text reflects it. A negative
    // index is taken as 0, since the cast would turn it into a huge number.
    tooltipViewModel_->setParameter(static_cast<unsigned long>(std::max(index, 0)), v);
    return tooltipViewModel_->getTooltip(static_cast<unsigned long>(std::max(index, 0)));
}
