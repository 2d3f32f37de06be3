/*
 * Builds the instrument's panel and keeps it in step with the macro parameters. viewDidLoad
 * creates the controls, and each layout pass then runs refreshUI, which re-applies pictures,
 * frames, visibility and values. One flag, isLongKeyboard_, picks between two arrangements: the
 * short keyboard shows the lower group of knobs, the long one hides it and shows the voice assign
 * button. Controls that map straight to a parameter sit in a table indexed by their tag. The
 * drawer, voice button, sound knob and effect type labels stay out of that table and are refreshed
 * by their own methods.
 */
#include "KrevisAUv3ViewController.h"

#include <algorithm>

#include "plugin/CParameter.h"
#include "ui/Font.h"
#include "ui/ToggleButton.h"

namespace {

using Rec = KrevisAUv3ViewController::KnobRec;
using Roles = SVKrevisImageDistributor;

// The lit cyan of the labels and their glow.
const ui::Color kLabelColor = ui::Color::colorWithRed(31 / 255.0, 215 / 255.0, 226 / 255.0, 1.0);
constexpr const char* kLabelFont = "Digital-7Mono";
// The sound knob steps through the factory file's programs (bank 1), then the user's.
constexpr const char* kFactoryBank = "Factory2";
constexpr const char* kUserBank = "User";

// Shorthand for square knobs. The two records written out in full have pictures that are not
// square, 47 by 46 and 113 by 76.
Rec knob(int tag, const char* strip, double x, double y, double side, bool lower, int frames = 128) {
    return {tag, strip, {x, y, side, side}, lower, frames};
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. A record's tag is both the parameter index and the slot in the control table, and its
// lower flag picks the group that the long keyboard hides.
const std::vector<Rec>& KrevisAUv3ViewController::knobRecords() {
    static const std::vector<Rec> records = {
        {kFxGain, "Krevis_Fx_Gain_Knob_609", {361, 136, 47, 46}, false, kKnobFrames},
        knob(kMaster, "Krevis_Master_Knob_609", 506.5, 43.5, 81, false),
        knob(kEqBass, "Krevis_Eq_Bass_Knob_609", 75, 321.5, 48, true),
        knob(kEqMiddle, "Krevis_Eq_Middle_Knob_609", 159, 321.5, 48, true),
        knob(kEqTreble, "Krevis_Eq_Treble_Knob_609", 242.5, 321.5, 48, true),
        knob(kEnvAttack, "Krevis_Env_Attack_Knob_609", 478.5, 321.5, 48, true),
        knob(kEnvDecay, "Krevis_Env_Decay_Knob_609", 562, 321.5, 48, true),
        knob(kEnvRelease, "Krevis_Env_Release_Knob_609", 646, 321.5, 48, true),
        knob(kFx1Edit1, "Krevis_Fx1_Edit1_Knob_609", 114, 223.5, 48, true),
        knob(kFx1Edit2, "Krevis_Fx1_Edit2_Knob_609", 197, 223.5, 48, true),
        knob(kFx2Edit1, "Krevis_Fx2_Edit1_Knob_609", 526, 223.5, 48, true),
        knob(kFx2Edit2, "Krevis_Fx2_Edit2_Knob_609", 609.5, 223.5, 48, true),
        {kAmpType, "Krevis_AmpType_Knob_609", {328, 210.5, 113, 76}, true, kAmpTypeFrames},
    };
    return records;
}

// The body uses layout_ without a check, so it has to exist before the constructor's body runs.
KrevisAUv3ViewController::KrevisAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SinglePageEditorController(audioUnit), fxLibrary_(std::make_unique<velmar::pelk::KrevisFxLibrary>()) {
    layout_->numberOfPages = 2;
}

// The control handlers capture this controller, so the observer and the outlets are let go first.
// The effect library goes last because the label and caption code uses it without a null check.
KrevisAUv3ViewController::~KrevisAUv3ViewController() {
    removeObserver();
    releaseOutlets();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
    fxLibrary_.reset();
}

// ---- life cycle

void KrevisAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    // addToGroup_ and setupProgramSection use baseView_ unchecked, so the panel is set up before
    // any control is made.
    setupOutlets();
    setupTooltipColor();
    setupMacroControls();
    setupKeyboard();
    setupProgramSection();
}

// The type labels and the voice button have no entry in the control table, so they are brought up
// to date by name before the view shows.
void KrevisAUv3ViewController::viewWillAppear(bool animated) {
    SorvikInstrumentEditorController::viewWillAppear(animated);
    updateFx1TypeLabel();
    updateFx2TypeLabel();
    updateVoiceAssignButton();
}

// Runs on every layout pass, including the one drawerButtonPushed forces. The base view gets its
// new bounds before refreshUI places things on it, and the stacking order is restored last.
void KrevisAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    previousViewSize_ = view()->bounds().size;
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    refreshUI();
    // The display lies over the program button's picture, the button over both for touches.
    if (baseView_ && programDisplay_)
        baseView_->bringSubviewToFront(programDisplay_.get());
    if (baseView_ && progButton_)
        baseView_->bringSubviewToFront(progButton_.get());
}

void KrevisAUv3ViewController::refreshUI() {
    if (!layout_ || !baseView_)
        return;
    updateBackgroundImages();
    updateProgramSectionLayout();
    showPageLayout(*layout_);
    // The sound knob shows a program rather than a parameter and has no table entry, so it is set
    // on its own.
    setSoundKnob();
    updateControls();
    auto& images = imageManager();
    if (octaveUpButton_)
        octaveUpButton_->setImage(images.image(Roles::kOctaveUp), ui::ControlState::Normal);
    if (octaveDownButton_)
        octaveDownButton_->setImage(images.image(Roles::kOctaveDown), ui::ControlState::Normal);
    if (scaleButton_)
        scaleButton_->setImage(images.image(Roles::kScaleButton), ui::ControlState::Normal);
}

// ---- panel

void KrevisAUv3ViewController::setupOutlets() {
    // The background is drawn from the top left, where the controls are laid out from.
    setupPanelOutlets(*layout_, imageManager().image(Roles::kBackground), pageFrame(), ui::ContentMode::TopLeft);
}

void KrevisAUv3ViewController::setupTooltipColor() {
    SorvikInstrumentEditorController::setupTooltipColor(ui::Color::colorWithWhite(1.0, 1.0),
                                                        ui::Color::colorWithRed(0.157, 0.153, 0.149, 0.9),
                                                        ui::Color::colorWithRed(0.6, 0.608, 0.635, 0.95));
}

// The group decides when showPageLayout hides the view, and releaseOutlets finds the views to
// remove through the same two lists. Both rely on a view being in exactly one group.
void KrevisAUv3ViewController::addToGroup_(const std::shared_ptr<ui::View>& view, bool lower) {
    baseView_->addSubview(view);
    (lower ? layout_->lowerViews : layout_->upperViews).push_back(view);
}

void KrevisAUv3ViewController::styleLabel_(ui::Label& label) const {
    label.setFont(ui::Font::fontWithName(kLabelFont, kLabelFontSize));
    label.setTextColor(kLabelColor);
    label.setTextAlignment(ui::TextAlignment::Left);
    label.setBackgroundColor(ui::Color::clearColor());
    // The fallback face is wider than the display's own: a long name shrinks to fit.
    label.setAdjustsFontSizeToFitWidth(true);
    // Shrinking stops at half the set size, so a very long name can still be cut off.
    label.setMinimumScaleFactor(0.5);
    // The glow of the lit display: a shadow of the text's own colour around it.
    auto* layer = label.layer().get();
    layer->setShadowColor(kLabelColor.cgColor());
    layer->setShadowOffset({0, 0});
    layer->setShadowOpacity(0.6);
    layer->setShadowRadius(6);
}

// Fills the groups and the control table from scratch. Clearing the lists does not take views off
// baseView_, so releaseOutlets has to run before a second call.
void KrevisAUv3ViewController::setupMacroControls() {
    layout_->upperViews.clear();
    layout_->lowerViews.clear();
    // One entry for each macro parameter. An entry left null means the parameter has no control
    // here, which parameterUpdated relies on.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    auto& table = layout_->uiControls;
    // A tag outside the table is still set on the control, but the control is then not stored and
    // cannot be found by parameter index.
    auto store = [&](const std::shared_ptr<ui::View>& control, int tag) {
        control->setTag(tag);
        if (tag >= 0 && size_t(tag) < table.size())
            table[size_t(tag)] = control;
    };

    auto drawer = std::make_shared<SVToggleButton>(loadImage("Krevis_Main_Drawer_Button_Off"),
                                                   loadImage("Krevis_Main_Drawer_Button_On"));
    drawer->setFrame(drawerButtonFrame());
    drawer->addTarget([this](ui::Control& s) { drawerButtonPushed(s); }, ui::ControlEvents::ValueChanged);
    addToGroup_(drawer, false);
    layout_->keyboardButton = drawer;

    // Off shows Mono and on shows Poly, matching the steps 0 and 1 that voiceAssignButtonPushed
    // writes.
    auto voice = std::make_shared<SVToggleButton>(loadImage("Krevis_Voice_Assign_Button_Mono"),
                                                  loadImage("Krevis_Voice_Assign_Button_Poly"));
    voice->setFrame(voiceAssignFrame());
    voice->addTarget([this](ui::Control& s) { voiceAssignButtonPushed(s); }, ui::ControlEvents::ValueChanged);
    addToGroup_(voice, false);
    layout_->voiceAssignButton = voice;

    auto sound = std::make_shared<SVOptSliderButton>(soundKnobFrame());
    sound->setAnimatingImagesName("Krevis_Sound_Knob_609", kKnobFrames, imageBundle());
    // Only a starting value: setSoundKnob replaces it with the number of programs as soon as there
    // is more than one.
    sound->setKnobResolution(kSoundKnobResolution);
    sound->addTarget([this](ui::Control& s) { soundKnobChanged(s); }, ui::ControlEvents::ValueChanged);
    addToGroup_(sound, false);
    layout_->soundKnob = sound;

    for (const KnobRec& row : knobRecords()) {
        auto knob = makeFilmstripKnob(row.frame, row.strip, row.tag, row.tag, row.frames);
        // A small knob takes touches around its picture, which keeps its size.
        if (row.frame.width() <= kSmallKnobWidth) {
            const double m = row.tag == kFxGain ? kFxGainTouchMargin : kTouchMargin;
            // The frame grows by m on each side and the insets take the same m off the picture. A
            // 48 point knob thus takes touches over 48 + 2m points while its picture stays 48
            // wide.
            knob->setFrame(row.frame.insetBy(-m, -m));
            knob->setImageEdgeInsets({m, m, m, m});
        }
        addToGroup_(knob, row.lower);
        store(knob, row.tag);
    }

    for (int slot = 0; slot < 2; ++slot) {
        auto button = std::make_shared<ToggleButton>(fxPositionFrame(slot));
        const std::string prefix = slot == 0 ? "Krevis_Fx1_PrePost_Button_" : "Krevis_Fx2_PrePost_Button_";
        button->setMinimum(0);
        button->setMaximum(1);
        // A placeholder until updateControls, at the end of this method, brings in the parameters'
        // values. 0 is Pre and 1 is Post.
        button->setValue(0);
        button->setOffImage(loadImage(prefix + "Pre"));
        button->setOnImage(loadImage(prefix + "Post"));
        button->setHilitedImage(loadImage(prefix + "Highlighted"));
        button->addTarget(
            [this](ui::Control& s) {
                // getTooltipText reads the position from the parameter and not from the button, so
                // the change is passed on before the tooltip is shown.
                controlValueChanged(s);
                showButtonTooltip(s);
            },
            ui::ControlEvents::ValueChanged);
        addToGroup_(button, false);
        store(button, slot == 0 ? kFx1Position : kFx2Position);
    }

    for (int slot = 0; slot < 2; ++slot) {
        auto label = std::make_shared<KrevisTypeLabel>(fxTypeLabelFrame(slot));
        styleLabel_(*label);
        label->setKern(kKern);
        // The label is tagged but not stored in the table. parameterUpdated therefore finds no
        // control for the type parameter and goes on to refresh the label's text.
        label->setTag(slot == 0 ? kFx1Type : kFx2Type);
        label->setTapAction([this, slot](KrevisTypeLabel& l) {
            if (slot == 0)
                fx1ButtonPushed(l);
            else
                fx2ButtonPushed(l);
        });
        addToGroup_(label, false);
        (slot == 0 ? layout_->fx1TypeLabel : layout_->fx2TypeLabel) = label;
    }
    // Comes last because it needs the filled table, both labels and the voice button in place.
    updateControls();
}

// The order is white off, white on, black off, black on. The set depends on isLongKeyboard_, so it
// has to be fetched again after that flag changes.
SVScaledPad::KeyImages KrevisAUv3ViewController::keyImages_() const {
    const std::string prefix = keyImagePrefix(isLongKeyboard_);
    return {loadImage(prefix + "_White_Off"), loadImage(prefix + "_White_On"), loadImage(prefix + "_Black_Off"),
            loadImage(prefix + "_Black_On")};
}

// Only the keyboard and the scale button have frames that depend on the keyboard length.
// showPageLayout sets those two again on each change, while the octave buttons stay where they are
// put here.
void KrevisAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    setupKeyboardSection(keyboardFrame(isLongKeyboard_), octaveDownFrame(), octaveUpFrame(),
                         scaleButtonFrame(isLongKeyboard_), images.image(Roles::kOctaveDown),
                         images.image(Roles::kOctaveUp), images.image(Roles::kScaleButton), keyImages_(), false);
}

// The button is clear, so the picture beneath shows through. Button and display are added to
// baseView_ directly and belong to neither group, so the keyboard length does not hide them.
void KrevisAUv3ViewController::setupProgramSection() {
    progButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, progButtonFrame());
    progButton_->setBackgroundColor(ui::Color::clearColor());
    progButton_->addTarget([this](ui::Control& s) { programControlPushed(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(progButton_);
    programDisplay_ = std::make_shared<ui::Label>(progDisplayFrame());
    styleLabel_(*programDisplay_);
    baseView_->addSubview(programDisplay_);
    updateProgramSectionLayout();
}

void KrevisAUv3ViewController::updateProgramSectionLayout() {
    if (!programDisplay_)
        return;
    const cg::Rect f = progDisplayFrame();
    // Leaves 6 points free at each side of the text: a frame at x 100 and 200 wide gives a label
    // at x 106 and 188 wide.
    programDisplay_->setFrame({f.minX() + 6, f.minY(), f.width() - 12, f.height()});
    programDisplay_->setFont(ui::Font::fontWithName(kLabelFont, kLabelFontSize));
}

void KrevisAUv3ViewController::updateBackgroundImages() {
    if (baseView_)
        baseView_->setImage(loadImage(backgroundImageName(isLongKeyboard_)));
}

// Applies isLongKeyboard_ and the layout's hidden flag to the existing views without creating any,
// so it can be called as often as needed.
void KrevisAUv3ViewController::showPageLayout(KrevisUILayout& layout) {
    if (layout.keyboardButton)
        layout.keyboardButton->setOn(isLongKeyboard_);
    for (const auto& page : layout.pages)
        page->setHidden(layout.hidden || uint64_t(page->tag()) != layout.currentPageNumber);
    if (leadKeyboard_) {
        // The new pictures and the new frame are both in place before the keyboard is reloaded, so
        // the reload works from one consistent set.
        leadKeyboard_->setKeyImages(keyImages_());
        leadKeyboard_->setFrame(keyboardFrame(isLongKeyboard_));
        leadKeyboard_->reloadKeyboardAnimated(false);
    }
    if (scaleButton_)
        scaleButton_->setFrame(scaleButtonFrame(isLongKeyboard_));
    for (const auto& view : layout.upperViews)
        view->setHidden(layout.hidden);
    for (const auto& view : layout.lowerViews)
        view->setHidden(layout.hidden || isLongKeyboard_);
    // The voice button is in the upper group, so the loop above has just shown it for either
    // keyboard. This call has to follow that loop to hide it again with the short one.
    updateVoiceAssignButton();
}

// The views are taken off their parent before the lists are cleared, since the lists are how they
// are found. The single pointers share ownership and are reset too. Later updates then meet null
// pointers and an empty table, which they check for.
void KrevisAUv3ViewController::releaseOutlets() {
    if (!layout_)
        return;
    for (auto* group : {&layout_->upperViews, &layout_->lowerViews})
        for (const auto& view : *group)
            view->removeFromSuperview();
    layout_->upperViews.clear();
    layout_->lowerViews.clear();
    layout_->uiControls.clear();
    layout_->keyboardButton.reset();
    layout_->voiceAssignButton.reset();
    layout_->soundKnob.reset();
    layout_->fx1TypeLabel.reset();
    layout_->fx2TypeLabel.reset();
    for (const auto& page : layout_->pages)
        page->removeFromSuperview();
    layout_->pages.clear();
}

// Tells the layout check which overlap is intended. The entry holds raw pointers, so it is valid
// only while the button and the display live, and the list is empty until both exist.
std::vector<EditorLayoutCheck::Allowance> KrevisAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances;
    if (progButton_ && programDisplay_)
        allowances.push_back({"", "", "the program's name shows in the button that opens the browser",
                              progButton_.get(), programDisplay_.get()});
    return allowances;
}

// ---- values

void KrevisAUv3ViewController::parameterUpdated(int index) {
    SorvikInstrumentEditorController::parameterUpdated(index);
    const ControlTable* table = controlTable();
    // The sign is tested before the cast to an unsigned index, and a null table or entry counts as
    // no control.
    const bool hasControl = table && index >= 0 && size_t(index) < table->size() && (*table)[size_t(index)];
    if (hasControl)
        return;
    // Only parameters without a control get here. Each slot's type can change through either of
    // two selectors, so both refresh the same label. The search by name runs only when the direct
    // comparison fails.
    if (index == kVoiceAssign)
        updateVoiceAssignButton();
    else if (index == kFx1Type || index == fullTypeSelector_(kFx1Type))
        updateFx1TypeLabel();
    else if (index == kFx2Type || index == fullTypeSelector_(kFx2Type))
        updateFx2TypeLabel();
}

// The table has an entry for every macro parameter, so the loop hands the tooltip model all the
// values, including those of parameters without a control.
void KrevisAUv3ViewController::updateControls() {
    SorvikInstrumentEditorController::updateControls();
    // The provider keeps what it shows, from the program's values on.
    if (tooltipViewModel_ && layout_)
        for (size_t i = 0; i < layout_->uiControls.size(); ++i)
            tooltipViewModel_->setParameter(static_cast<unsigned long>(i), getMacroParameter(int(i)));
    updateFx1TypeLabel();
    updateFx2TypeLabel();
    updateVoiceAssignButton();
}

// ---- sound knob

SXPluginProgramListViewModel* KrevisAUv3ViewController::programListModel() {
    // Made on first use. While the processor or its controller is not there yet, null is returned
    // and nothing is kept, so a later call tries again. Callers have to check for null.
    if (!programListModel_) {
        Processor* processor = getProcessor();
        if (!processor || !processor->getController())
            return nullptr;
        programListModel_ = std::make_unique<SXPluginProgramListViewModel>(processor);
    }
    return programListModel_.get();
}

void KrevisAUv3ViewController::setSoundKnob() {
    if (!layout_ || !layout_->soundKnob)
        return;
    SXPluginProgramListViewModel* model = programListModel();
    const auto& knob = layout_->soundKnob;
    const uint64_t factory = model ? model->numProgramsInBank(kFactoryBank) : 0;
    const uint64_t total = factory + (model ? model->numProgramsInBank(kUserBank) : 0);
    knob->setUserInteractionEnabled(total > 1);
    // A null model gives a total of 0 and leaves here, which is why the lines below can use the
    // model unchecked. A single program leaves nothing to choose, so the knob stays disabled.
    if (total <= 1)
        return;
    uint64_t position = model->getCurrentProgramIndex();
    // User programs follow the factory ones on the knob. With 128 factory programs, user program 3
    // sits at position 131.
    if (model->getCurrentProgramBank() == kUserBank)
        position += factory;
    // One knob step for each program, set before the value so that both refer to the same count.
    knob->setKnobResolution(int64_t(total));
    knob->setValue(std::clamp(CParameter::RegulateFromInt(int(position), int(total), 0), 0.0f, 1.0f));
}

void KrevisAUv3ViewController::soundKnobChanged(ui::Control& sender) {
    SXPluginProgramListViewModel* model = programListModel();
    if (!model)
        return;
    // The counts are read again rather than remembered from setSoundKnob, so the split between the
    // banks fits the lists as they are now.
    const uint64_t factory = model->numProgramsInBank(kFactoryBank);
    const uint64_t total = factory + model->numProgramsInBank(kUserBank);
    if (total <= 1)
        return;
    const int i = std::clamp(CParameter::QuantizeToInt(static_cast<VIControl&>(sender).value(), int(total), 0), 0,
                             int(total) - 1);
    // Undoes the joined numbering of setSoundKnob. With 128 factory programs, position 127 loads
    // factory program 127 and position 130 loads user program 2.
    if (uint64_t(i) >= factory)
        model->loadProgram(uint64_t(i) - factory, kUserBank);
    else
        model->loadProgram(uint64_t(i), kFactoryBank);
}

// ---- layouts and voice assign

void KrevisAUv3ViewController::drawerButtonPushed(ui::Control& sender) {
    // The flag is set first because the key pictures, the frames and the visibility below are all
    // chosen from it.
    isLongKeyboard_ = static_cast<SVToggleButton&>(sender).on();
    velocityControl_ = isLongKeyboard_;
    if (leadKeyboard_)
        leadKeyboard_->setKeyImages(keyImages_());
    if (layout_)
        showPageLayout(*layout_);
    if (isViewLoaded()) {
        // showPageLayout does not change the background picture; that happens in refreshUI.
        // Forcing a layout pass at once runs it, so the background changes together with the
        // keyboard.
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
    }
}

void KrevisAUv3ViewController::voiceAssignButtonPushed(ui::Control& sender) {
    // At least two steps are assumed, so that on and off still give different steps if the
    // parameter reports a resolution of 0 or 1.
    const int steps = int(getMacroParameterResolution(kVoiceAssign));
    setMacroParameter(kVoiceAssign, CParameter::RegulateFromInt(static_cast<SVToggleButton&>(sender).on() ? 1 : 0,
                                                                std::max(steps, 2), 0));
}

void KrevisAUv3ViewController::updateVoiceAssignButton() {
    if (!layout_ || !layout_->voiceAssignButton)
        return;
    const auto& button = layout_->voiceAssignButton;
    const int steps = int(getMacroParameterResolution(kVoiceAssign));
    // Any step other than 0 counts as on. Visibility is the reverse of the lower group's: the
    // button shows only with the long keyboard.
    button->setOn(CParameter::QuantizeToInt(getMacroParameter(kVoiceAssign), steps, 0) != 0);
    button->setHidden(layout_->hidden || !isLongKeyboard_);
}

// ---- effect slots

void KrevisAUv3ViewController::presentEffectPicker(int index, ui::View& sender) {
    // A tap while something is already presented is ignored, so lists do not stack up. The list
    // gets a plain pointer to the library, which this controller goes on owning.
    if (!getPlugin() || isPresenting())
        return;
    presentParameterList(fxLibrary_.get(), index, "Effect", sender, pickerSize());
}

// Finds the selector by its exact name, looking only at parameters after kMaster. An index other
// than kFx1Type is taken as the second slot, and -1 means there is no such parameter.
int KrevisAUv3ViewController::fullTypeSelector_(int index) const {
    const std::string name = index == kFx1Type ? "Fx1 Any Type" : "Fx2 Any Type";
    for (int i = kMaster + 1; i < int(getNumberOfMacroParameters()); ++i)
        if (getMacroParameterName(i) == name)
            return i;
    return -1;
}

// Chooses between the picker's name for the effect and the name given by the full selector, which
// can also stand on a type the picker does not offer.
std::string KrevisAUv3ViewController::typeLabelText(int index) const {
    const int n = fxLibrary_->numberOfSamples();
    const float value = getMacroParameter(index);
    const std::string picked = fxLibrary_->getSampleName(fxLibrary_->getIndexForSample(CParameter::QuantizeToInt(value, n, 0)));
    // Both selectors drive the slot's one type; the full one names every type by the
    // effect's own name, the picker's entries among them.
    const int full = fullTypeSelector_(index);
    if (full < 0)
        return picked;
    const std::string playing = getMacroParameterDisplay(full, getMacroParameter(full));
    // If both selectors display the same name, or the full one displays nothing, the library's
    // wording is used. If they differ, say "A" in the picker and "B" in the full selector, the
    // label shows "B".
    return playing.empty() || playing == getMacroParameterDisplay(index, value) ? picked : playing;
}

void KrevisAUv3ViewController::updateTypeLabel(int index) {
    if (!layout_)
        return;
    const auto& label = index == kFx1Type ? layout_->fx1TypeLabel : layout_->fx2TypeLabel;
    if (label)
        label->setText(typeLabelText(index));
}

// ---- tooltips

std::string KrevisAUv3ViewController::getTooltipText(int index) const {
    if (index == kFx1Position || index == kFx2Position || index == kAmpType) {
        if (!tooltipViewModel_)
            return {};
        // The model answers from the value it holds, so the current one is written just before the
        // text is asked for.
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
        return tooltipViewModel_->getTooltip(static_cast<unsigned long>(index));
    }
    return getMacroParameterDisplay(index, getMacroParameter(index));
}

std::string KrevisAUv3ViewController::getTooltipCaption(int index) const {
    const int n = fxLibrary_->numberOfSamples();
    // What an edit knob controls depends on the slot's effect, so its caption is looked up from
    // the current type. The difference gives 0 for the first knob and 1 for the second, which
    // needs the two indices to be consecutive.
    if (index == kFx1Edit1 || index == kFx1Edit2)
        return fxLibrary_->getSampleInfo(CParameter::QuantizeToInt(getMacroParameter(kFx1Type), n, 0), index - kFx1Edit1);
    if (index == kFx2Edit1 || index == kFx2Edit2)
        return fxLibrary_->getSampleInfo(CParameter::QuantizeToInt(getMacroParameter(kFx2Type), n, 0), index - kFx2Edit1);
    return SorvikInstrumentEditorController::getTooltipCaption(index);
}

void KrevisAUv3ViewController::showTooltip(ui::Control& sender, bool exclude) {
    // Casting the pointer gives null for other kinds of control instead of throwing, so they are
    // passed over. The sender's tag is used below as its parameter index.
    if (!tooltip_ || !dynamic_cast<VIControl*>(&sender))
        return;
    if (exclude && isTooltipExcluded(sender.tag()))
        return;
    showTooltip(sender, int(sender.tag()), tooltip_->convertFrame(sender));
}
