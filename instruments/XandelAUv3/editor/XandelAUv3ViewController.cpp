/*
 * Builds the drum machine's panel and keeps it in step with the engine. Knobs carry their macro
 * parameter index as their tag, so a change reported to parameterUpdated finds its knob by
 * comparing tags. One set of pad knobs serves all pads: currentPart_ says which pad is shown, and
 * changing it rewrites the tags. Pad touches go out as MIDI notes, while sound choices are looked
 * up in the sample library and written back as a pair of dry and ambient identifiers. viewDidLoad
 * has to run before the rest, since it creates the views the other methods work on.
 */
#include "XandelAUv3ViewController.h"

#include <cstdio>

#include "XandelTooltipProvider.h"
#include "foundation/HostClock.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TooltipView.h"

namespace {

constexpr int kKnobFrames = 128;
const cg::Rect kPageFrame{0, 0, 768, 468};
const cg::Rect kPadViewFrame{55.5, 310, 675, 140};
const ui::Color kTextColor{0.29411766, 0.64313728, 0.73333335, 1};
// Left edges and widths of the five pad columns, measured inside kPadViewFrame and not on the
// page. Neighbours touch or overlap by half a point (135 + 130 = 265 against 264.5), so no gap
// opens between them.
const double kPadX[5] = {0, 135, 264.5, 394, 524.5};
const double kPadWidth[5] = {135, 130, 130, 131, 134};

ui::Font pixelFont(double size) {
    return ui::Font::fontWithName("PixelArial11", size);
}

// index is a full macro parameter index in kMasterKnobs but only an offset in kPartKnobs, where
// setupMacroControls adds the start of the current pad's block.
struct KnobPlace {
    int index;
    const char* strip;
    cg::Rect frame;
};
// The master knobs: compressor, drive, the EQ's frequencies and gains (sharing places),
// ambient mix and level.
const KnobPlace kMasterKnobs[] = {
    {80, "Xandel_Threshold_Knob", {352.5, 103, 51, 52}}, {81, "Xandel_Ratio_Knob", {427.5, 103, 51, 52}},
    {82, "Xandel_Gain_Knob", {503.5, 103, 51, 52}},      {83, "Xandel_Drive_Knob", {579.5, 103, 53, 52}},
    {84, "Xandel_Lo_Knob", {351.5, 195, 51, 51}},        {85, "Xandel_Mid_Knob", {428, 195, 52, 51}},
    {86, "Xandel_Hi_Knob", {503.5, 195, 52, 51}},        {87, "Xandel_Lo_Knob", {351.5, 195, 51, 51}},
    {88, "Xandel_Mid_Knob", {428, 195, 52, 51}},         {89, "Xandel_Hi_Knob", {503.5, 195, 52, 51}},
    {90, "Xandel_Amb_Mix_Knob", {674, 195, 54, 51}},     {91, "Xandel_Level_Knob", {673.5, 103, 54, 52}},
};
// The selected pad's knobs, by their offset in the pad's block.
const KnobPlace kPartKnobs[] = {
    {2, "Xandel_Tune_Knob", {36.5, 195, 54, 51}},     {3, "Xandel_Decay_Knob", {111, 195, 53, 51}},
    {4, "Xandel_Pan_Knob", {188.5, 195, 52, 51}},     {5, "Xandel_Amb_Send_Knob", {265, 195, 52, 51}},
    {6, "Xandel_Dry_Level_Knob", {265, 103, 51, 52}},
};

} // namespace

// The order of the names matters: the set-up code fetches these pictures by position, 0 for the
// background, 1 and 2 for Dec off and on, 3 and 4 for Inc off and on.
SVXandelImageDistributor::SVXandelImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {"Xandel_background", "Xandel_Program_Dec_Button_Off",
                                  "Xandel_Program_Dec_Button_On", "Xandel_Program_Inc_Button_Off",
                                  "Xandel_Program_Inc_Button_On"}) {}

// ---- creation

XandelAUv3ViewController::XandelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikPanelEditorController(audioUnit, std::make_shared<XandelTooltipProvider>(),
                                  XandelImageLocator::bundle()),
      layout_(std::make_unique<XandelUILayout>()) {
    stackNotes_.fill(0);
}

// The views are released before rippleFx_, which pad touches receive as a raw pointer.
XandelAUv3ViewController::~XandelAUv3ViewController() {
    releaseOutlets();
    rippleFx_.reset();
}

SVXandelImageDistributor& XandelAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVXandelImageDistributor>(imageBundle());
    return *imageManager_;
}

// importViewController_ is a weak reference, so resetting it forgets the sample browser without
// closing it. The lists are emptied while the layout itself stays, so later loops over them simply
// do nothing.
void XandelAUv3ViewController::releaseOutlets() {
    importViewController_.reset();
    if (!layout_)
        return;
    layout_->commonControls.clear();
    layout_->eqFreqItems.clear();
    layout_->eqGainItems.clear();
    layout_->partControls.clear();
    layout_->eqSwitch.reset();
    releasePanel(*layout_, layout_->padView, layout_->padButtons);
}

// ---- loading

void XandelAUv3ViewController::viewDidLoad() {
    SorvikPanelEditorController::viewDidLoad();
    // Comes before the other set-up steps because they place their controls on the page prepared
    // here.
    setupOutlets();
    setupTooltipColor();
    if (tooltip_) {
        tooltip_->setTextColor(ui::Color::whiteColor());
        tooltip_->setTextBackgroundColor({0.157, 0.153, 0.149, 0.9});
        tooltip_->setBorderColor({0.6, 0.608, 0.635, 0.95});
    }
    setupProgramSection();
    // With no macro parameters there are no knobs, pads or EQ switch; the lists stay empty and the
    // update methods have nothing to visit.
    if (getNumberOfMacroParameters() > 0)
        setupMacroControls();
    rippleFx_ = std::make_unique<AUv3RippleAnimationController>(nullptr);
}

void XandelAUv3ViewController::setupOutlets() {
    setupPanelOutlets(*layout_, imageManager().image(0), kPageFrame);
    const auto page = layout_->pageView();

    waveformButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{90, 134, 100, 26});
    waveformButton_->setBackgroundImage(createButtonImage({100, 26}, false), ui::ControlState::Normal);
    waveformButton_->setBackgroundImage(createButtonImage({100, 26}, true), ui::ControlState::Highlighted);
    waveformButton_->addTarget([this](ui::Control& s) { sampleButtonPushed(s); },
                               ui::ControlEvents::TouchUpInside);
    page->addSubview(waveformButton_);
    // Takes the picture name without its ending: "_Off" is added for the normal state and "_On"
    // for the pressed one.
    auto stepButton = [&](const cg::Rect& frame, const std::string& name, ui::Control::Action action) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        button->setImage(loadImage(name + "_Off"), ui::ControlState::Normal);
        button->setImage(loadImage(name + "_On"), ui::ControlState::Highlighted);
        button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
        page->addSubview(button);
        return button;
    };
    waveformDecButton_ = stepButton({60.5, 126, 30, 47}, "Xandel_Waveform_Dec_Button",
                                    [this](ui::Control& s) { sampleDecButtonPushed(s); });
    waveformIncButton_ = stepButton({189.5, 126, 30, 47}, "Xandel_Waveform_Inc_Button",
                                    [this](ui::Control& s) { sampleIncButtonPushed(s); });

    kitPieceNameLabel_ = std::make_shared<ui::Label>(cg::Rect{98, 134, 88, 16});
    kitPieceNameLabel_->setFont(pixelFont(9));
    kitPieceNameLabel_->setAdjustsFontSizeToFitWidth(true);
    // A long name shrinks to 4.5 points at the least, half of the 9-point font.
    kitPieceNameLabel_->setMinimumScaleFactor(0.5);
    partNameLabel_ = std::make_shared<ui::Label>(cg::Rect{98, 150, 88, 10});
    partNameLabel_->setFont(pixelFont(8));
    for (const auto& label : {kitPieceNameLabel_, partNameLabel_}) {
        label->setTextColor(kTextColor);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clearColor());
        // Both labels lie on top of waveformButton_, so they must let touches through for the
        // button to open the browser.
        label->setUserInteractionEnabled(false);
        page->addSubview(label);
    }
}

void XandelAUv3ViewController::setupProgramSection() {
    // The step buttons show each other's pictures, as the artwork names them; their touch
    // areas reach 4 points further up, down and outwards.
    ProgramSectionLayout section;
    section.decImage = imageManager().image(3);
    section.incImage = imageManager().image(1);
    section.buttonImage = nullptr;
    section.decFrame = {292, 35.5, 30, 47};
    section.decInsets = {4, 4, 4, 0};
    section.incFrame = {453, 35.5, 30, 47};
    section.incInsets = {4, 0, 4, 4};
    section.buttonFrame = {322, 46, 130, 25};
    section.displayFrame = {326, 46, 122, 25};
    section.fontSize = 12;
    setupProgramButtons(section);
    // The pressed pictures follow the same exchange as the normal ones: 4 is Inc on and goes to
    // the Dec button, 2 is Dec on and goes to the Inc button.
    progDecButton_->setImage(imageManager().image(4), ui::ControlState::Highlighted);
    progIncButton_->setImage(imageManager().image(2), ui::ControlState::Highlighted);
    programDisplay_->setFont(pixelFont(12));
    programDisplay_->setTextColor(kTextColor);
}

std::shared_ptr<SVOptSliderButton> XandelAUv3ViewController::makeKnob(const cg::Rect& frame,
                                                                      const std::string& strip, int index) {
    // A knob whose index lies past the last macro parameter is still created, but with -1 as its
    // parameter; updateControlValue disables it and shows 0.
    const bool bound = uint64_t(index) < getNumberOfMacroParameters();
    auto knob = makeFilmstripKnob(frame, strip, index, bound ? index : -1, kKnobFrames);
    layout_->pageView()->addSubview(knob);
    return knob;
}

void XandelAUv3ViewController::setupMacroControls() {
    for (const KnobPlace& place : kMasterKnobs) {
        auto knob = makeKnob(place.frame, place.strip, place.index);
        layout_->commonControls.push_back(knob);
        // Frequency knobs 84 to 86 sit in the same places as gain knobs 87 to 89. The two lists
        // let updateEQItems hide one set while it shows the other.
        if (place.index >= 84 && place.index <= 86)
            layout_->eqFreqItems.push_back(knob);
        else if (place.index >= 87 && place.index <= 89)
            layout_->eqGainItems.push_back(knob);
        if (size_t(place.index) < layout_->uiControls.size())
            layout_->uiControls[size_t(place.index)] = knob;
    }
    // These five knobs are shared by all pads. They start on the current pad's block, and
    // setCurrentPart moves them to another by changing their tags.
    for (const KnobPlace& place : kPartKnobs)
        layout_->partControls.push_back(
            makeKnob(place.frame, place.strip, kPadStride * currentPart_ + place.index));

    layout_->eqSwitch = std::make_shared<SVToggleSwitch>(cg::Rect{583, 194.5, 46, 69});
    // The order follows the switch value: 0 shows the gain picture and 1 the frequency picture,
    // matching what updateEQItems sets.
    layout_->eqSwitch->setToggleImages(
        {loadImage("Xandel_EQ_Switch_Gain"), loadImage("Xandel_EQ_Switch_Freq")});
    layout_->eqSwitch->setMinimum(0);
    layout_->eqSwitch->setMaximum(1);
    layout_->eqSwitch->addTarget([this](ui::Control&) { eqButtonChanged(); },
                                 ui::ControlEvents::ValueChanged);
    layout_->pageView()->addSubview(layout_->eqSwitch);

    layout_->padView = std::make_shared<ui::View>(kPadViewFrame);
    setDrumPadView(layout_->padView);
    layout_->padView->setBackgroundColor(ui::Color::clearColor());
    layout_->padView->setMultipleTouchEnabled(true);
    layout_->pageView()->addSubview(layout_->padView);
    for (int pad = 0; pad < kPads; ++pad) {
        // Pads 0 to 4 form the lower row and pads from 5 up the upper one. Pad 7, for example,
        // lands in column 2 of the upper row, at x 264.5 and y 0.
        const int column = pad % 5;
        const bool top = pad >= 5;
        auto button = makeDrumPad(
            {kPadX[column], top ? 0.0 : 69.5, kPadWidth[column], top ? 70.0 : 73.0}, pad,
            [this](ui::Control& s) { padTouchedDown(s); }, [this](ui::Control& s) { padTouchedUp(s); });
        layout_->padView->addSubview(button);
        layout_->padButtons.push_back(button);
    }
    setPadLEDsState();
    updateAllControls();
}

// ---- life cycle

void XandelAUv3ViewController::viewWillAppear(bool animated) {
    SorvikPanelEditorController::viewWillAppear(animated);
    updateAllControls();
    updateProgramControls();
}

void XandelAUv3ViewController::viewWillLayoutSubviews() {
    SorvikPanelEditorController::viewWillLayoutSubviews();
    showPageLayout(*layout_);
    layoutCommonUI();
    updateAllControls();
    refreshPadButtons();
}

// Each view brought to the front covers the ones before it, so the order of the list is the final
// stacking. The labels have to follow waveformButton_, whose filled picture would otherwise hide
// them.
void XandelAUv3ViewController::layoutCommonUI() {
    updateSampleSelect();
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{
             waveformButton_, kitPieceNameLabel_, partNameLabel_, waveformDecButton_, waveformIncButton_})
        if (view && view->superview())
            view->superview()->bringSubviewToFront(view.get());
    bringProgramSectionToFront();
}

// ---- pads

void XandelAUv3ViewController::setCurrentPart(int pad) {
    if (pad < 0 || pad >= kPads || pad == currentPart_)
        return;
    // Set before the calls below, since setPadLEDsState and updateSampleSelect both read it.
    currentPart_ = pad;
    for (const auto& knob : layout_->partControls) {
        // The remainder keeps the knob's offset and the sum adds the new pad's block: a knob at
        // offset 3 goes from 2 * kPadStride + 3 to 4 * kPadStride + 3 when pad 4 replaces pad 2.
        // This needs each offset to stay below kPadStride.
        knob->setTag(knob->tag() % kPadStride + kPadStride * pad);
        updateControlValue(*knob);
    }
    setPadLEDsState();
    updateSampleSelect();
}

void XandelAUv3ViewController::setPadLEDsState() {
    for (const auto& button : layout_->padButtons) {
        const int pad = int(button->tag());
        char name[48];
        // Picture names count pads from 1. If pad 0 is selected, its pictures are "Xandel_Pad1_On"
        // and "Xandel_Pad1_OnHighlighted".
        std::snprintf(name, sizeof name, "Xandel_Pad%d_%s", pad + 1, pad == currentPart_ ? "On" : "Off");
        button->setOffImage(loadImage(name));
        button->setOnImage(loadImage(std::string(name) + "Highlighted"));
        button->setHighlighted(false);
    }
}

void XandelAUv3ViewController::padTouchedDown(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPads)
        return;
    // The note goes out before any pictures are reloaded, and also when the touched pad is already
    // the current one.
    sendMidi(fnd::hostTime(), {0x90, uint8_t(calcNoteNumber(pad)), uint8_t(kPadVelocity)});
    setCurrentPart(pad);
    // Follows setCurrentPart, which can clear the highlight of all pad buttons through
    // setPadLEDsState and so undo feedback given earlier.
    padTouchFeedback(sender, pad, nullptr, rippleFx_.get());
}

void XandelAUv3ViewController::padTouchedUp(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPads)
        return;
    // The note comes from the released button's tag and not from currentPart_, so letting go of
    // one pad while another has since been selected still ends the right note.
    sendMidi(fnd::hostTime(), {0x80, uint8_t(calcNoteNumber(pad)), 0});
}

// ---- engine to panel

void XandelAUv3ViewController::parameterUpdated(int index) {
    // The first parameter of a pad's block is its dry sample identifier, which is shown as a name
    // and has no knob. The ambient identifier after it needs no refresh here, because names are
    // looked up by the dry one.
    if (index == kPadStride * currentPart_)
        updateSampleName();
    // A negative index would turn into a huge number in the unsigned cast, so it is kept out.
    if (tooltipViewModel_ && index >= 0)
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    // Pad knobs carry the selected pad's tags, so a change to another pad's parameter matches none
    // of them; its value is read when that pad is selected.
    for (const auto* knobs : {&layout_->commonControls, &layout_->partControls})
        for (const auto& knob : *knobs)
            if (knob->tag() == index)
                updateControlValue(*knob);
}

void XandelAUv3ViewController::updateAllControls() {
    for (const auto& knob : layout_->partControls) {
        // Tags are rebuilt here too, so a full refresh shows the right pad even if setCurrentPart
        // was not called.
        knob->setTag(knob->tag() % kPadStride + kPadStride * currentPart_);
        updateControlValue(*knob);
    }
    for (const auto& knob : layout_->commonControls)
        updateControlValue(*knob);
    updateEQItems();
}

void XandelAUv3ViewController::updateControlValue(ui::View& control) {
    if (auto* knob = dynamic_cast<SVOptSliderButton*>(&control)) {
        const bool bound = control.tag() >= 0 && uint64_t(control.tag()) < getNumberOfMacroParameters();
        knob->setEnabled(bound);
        knob->setValue(bound ? getMacroParameter(int(control.tag())) : 0.0f);
        return;
    }
    SorvikPanelEditorController::updateControlValue(control);
}

void XandelAUv3ViewController::eqButtonChanged() {
    // showEQFreqFlag_ decides what is shown, not the switch: each change flips the flag, and
    // updateEQItems then writes the switch value from it.
    showEQFreqFlag_ = !showEQFreqFlag_;
    updateEQItems();
}

void XandelAUv3ViewController::updateEQItems() {
    // The switch is missing until setupMacroControls has run, while layout passes can already
    // reach this method.
    if (layout_->eqSwitch)
        layout_->eqSwitch->setValue(showEQFreqFlag_ ? 1.0f : 0.0f);
    for (const auto& knob : layout_->eqFreqItems)
        knob->setHidden(!showEQFreqFlag_);
    for (const auto& knob : layout_->eqGainItems)
        knob->setHidden(showEQFreqFlag_);
}

// ---- sound selection

velmar::pelk::XandelSampleLibrary* XandelAUv3ViewController::retrieveLibrary() const {
    // Any missing link, from processor to generator to a library of the expected type, gives null,
    // which the callers check before use.
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    return generator ? dynamic_cast<velmar::pelk::XandelSampleLibrary*>(generator->getSampleLibrary())
                     : nullptr;
}

uint64_t XandelAUv3ViewController::getCurrentSampleHash(int pad) const {
    return getIdMacroParameter(kPadStride * pad);
}

XandelAUv3ViewController::Match XandelAUv3ViewController::findSample_(int pad, bool withAlternatives) const {
    auto* library = retrieveLibrary();
    if (!library)
        return {};
    // Searches category by category for the item whose dry identifier is the pad's, and returns an
    // empty match if there is none. The first hit wins, so with alternatives allowed, one in an
    // earlier category is taken before an exact match in a later one.
    const uint64_t identifier = getCurrentSampleHash(pad);
    for (int category = 0; category < library->numberOfSampleCategories(); ++category) {
        auto* list = library->getListByCategory(category);
        if (!list)
            continue;
        // An alternative identifier depends on the list's name, so it is looked up once per
        // category and then compared with each item.
        uint64_t alternative = 0;
        const bool hasAlternative =
            withAlternatives &&
            velmar::pelk::XandelSampleLibrary::hasAltanativeIdentity(identifier, list->name(), alternative);
        for (int sample = 0; sample < list->numberOfItems(); ++sample) {
            auto* item = list->getListItem(sample);
            const uint64_t dry = item->identifierOfDry();
            if (dry == identifier || (hasAlternative && dry == alternative))
                return {item, category, sample};
        }
    }
    return {};
}

std::string XandelAUv3ViewController::getCurrentSampleName(int pad) const {
    // Alternatives count here and in the two lookups below, so all three agree on the same item.
    // Each call repeats the whole search.
    const Match match = findSample_(pad, true);
    return match.item ? match.item->name() : std::string();
}

int XandelAUv3ViewController::getCurrentCategory(int pad) const {
    return findSample_(pad, true).category;
}

int XandelAUv3ViewController::getCurrentSample(int pad) const {
    return findSample_(pad, true).sample;
}

velmar::pelk::XandelListItem* XandelAUv3ViewController::retrieveSample(int pad, int& category,
                                                                       int& numberInCategory) const {
    // Unlike the lookups above, this accepts exact identifiers only. Both output values are
    // written even when nothing is found and the result is null.
    const Match match = findSample_(pad, false);
    category = match.category;
    numberInCategory = match.sample;
    return match.item;
}

void XandelAUv3ViewController::setCurrentSample(int pad, int category, int sample) {
    auto* library = retrieveLibrary();
    auto* list = library ? library->getListByCategory(category) : nullptr;
    // The step buttons rely on this check: an empty category gives them sample 0 or -1, which is
    // refused here, leaving the pad's sound unchanged.
    if (!list || sample < 0 || sample >= list->numberOfItems())
        return;
    auto* item = list->getListItem(sample);
    setCurrentSampleIndex(pad, item->identifierOfDry(), item->identifierOfAmb());
}

void XandelAUv3ViewController::setCurrentSampleIndex(int pad, uint64_t dryHash, uint64_t ambHash) {
    // Both identifiers are written together so that the pad's dry and ambient parts belong to the
    // same sound.
    setIdMacroParameter(kPadStride * pad, dryHash);
    setIdMacroParameter(kPadStride * pad + 1, ambHash);
}

void XandelAUv3ViewController::sampleIncButtonPushed(ui::Control&) {
    auto* library = retrieveLibrary();
    if (!library)
        return;
    int category = getCurrentCategory(currentPart_);
    int sample = getCurrentSample(currentPart_);
    const int categories = library->numberOfSampleCategories();
    // Past the last sample, the step goes on to sample 0 of the next category. At the end of the
    // last category it stops and does not wrap round.
    if (sample + 1 < library->numberOfSamples(category)) {
        ++sample;
    } else if (category + 1 < categories) {
        ++category;
        sample = 0;
    } else {
        return;
    }
    setCurrentSample(currentPart_, category, sample);
}

void XandelAUv3ViewController::sampleDecButtonPushed(ui::Control&) {
    auto* library = retrieveLibrary();
    if (!library)
        return;
    int category = getCurrentCategory(currentPart_);
    int sample = getCurrentSample(currentPart_);
    if (sample > 0) {
        --sample;
    } else if (category > 0) {
        --category;
        // Stepping back out of a category lands on the last sample of the one before: with 12
        // samples there, that is index 11.
        sample = library->numberOfSamples(category) - 1;
    } else {
        return;
    }
    setCurrentSample(currentPart_, category, sample);
}

void XandelAUv3ViewController::sampleButtonPushed(ui::Control& sender) {
    Plugin* plugin = getPlugin();
    // The isPresenting test keeps a second tap from opening another browser over the first.
    if (!plugin || isPresenting())
        return;
    auto browser = std::make_shared<XandelSampleBrowserViewController>();
    browser->setPreferredContentSize({220, 280});
    // Kept weakly, so the reference does not hold the browser alive after its popover is gone.
    importViewController_ = browser;
    browser->setPlugin(plugin);
    browser->setTargetPart(currentPart_);
    browser->setDrySampleParamIndex(kPadStride * currentPart_, kPadStride * currentPart_ + 1);
    auto navigation = std::make_shared<ui::NavigationController>(browser);
    navigation->setNavigationBarHidden(false);
    navigation->setPreferredContentSize({220, 280});
    presentPopover(navigation, sender);
}

void XandelAUv3ViewController::updateSampleSelect() {
    // A browser that is still open follows the pad selection, so its next choice goes to the pad
    // now shown.
    if (const auto browser = importViewController_.lock()) {
        browser->setTargetPart(currentPart_);
        browser->setDrySampleParamIndex(kPadStride * currentPart_, kPadStride * currentPart_ + 1);
    }
    updateSampleName();
}

void XandelAUv3ViewController::updateSampleName() {
    if (kitPieceNameLabel_)
        kitPieceNameLabel_->setText(getCurrentSampleName(currentPart_));
    if (partNameLabel_)
        partNameLabel_->setText("Part: " + retrievePartSampleName(currentPart_));
}

std::string XandelAUv3ViewController::retrievePartSampleName(int pad) {
    char text[16];
    // Pads are shown counting from 1 with two digits, so pad 0 reads "01" and pad 9 "10".
    std::snprintf(text, sizeof text, "%02d", pad + 1);
    return text;
}

std::shared_ptr<ui::Image> XandelAUv3ViewController::createButtonImage(cg::Size size, bool hilite) {
    // The drawing function holds its own copies of size and hilite, so it does not depend on this
    // call's arguments still existing when it runs.
    return ui::Image::imageWithSize(size, 0, false, [size, hilite](cg::Context& c) {
        c.setFillColor({1, 1, 1, 1});
        c.fillRect({{0, 0}, size});
        c.setFillColor({0, 0, 0, 1});
        // Black inset by one point over the white fill leaves a white border one point wide.
        c.fillRect({1, 1, size.width - 2, size.height - 2});
        // The bar is a third of the height in whole points: 26 / 3 gives 8. It covers y 18 to 26
        // normally and y 0 to 8 when highlighted.
        const double bar = double(int(size.height / 3));
        c.setFillColor({1, 1, 1, 1});
        c.fillRect({0, hilite ? 0 : size.height - bar, size.width, bar});
    });
}
