/*
 * Builds the Glenth editor panel and keeps it in step with the plug-in. viewDidLoad creates the
 * pages first and then fills layout_->uiControls, where a control's slot is its macro parameter
 * index; value updates and the effect section find controls through that table. The two effect
 * slots share one area of the panel, and currentEffect_ decides which is visible. Saving and
 * renaming store the program, send a program change and finish the display in a follow-up when
 * SVEventMacroProgramChanged arrives. Observers, delegates and handlers refer to this object, so
 * the destructor detaches them before the views go.
 */
#include "GlenthAUv3ViewController.h"

#include <cstdio>
#include <filesystem>

#include "effects/CommonFxLibrary.h"
#include "plugin/CParameter.h"
#include "plugin/SVController.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/AUv3ProgramFile.h"
#include "ui/AlertController.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/SVOptSliderButton.h"
#include "ui/Screen.h"

using velmar::ostin::core::boxed;

namespace {

using Rec = GlenthAUv3ViewController::ParamRec;
using Roles = SVGlenthImageDistributor;
using List = AUv3GlenthProgramViewController;

// Indexed by a record's image field through knobImageName, so the order has to agree with the
// image constants the records use.
const char* const kKnobImageNames[] = {"Glenth_Large_Knob", "Glenth_Small_Knob"};

const ui::Color kLcdText = ui::Color::colorWithRed(0, 203 / 255.0, 241 / 255.0);
const ui::Color kLcdPlate = ui::Color::colorWithRed(0, 55 / 255.0, 83 / 255.0);
const ui::Color kLcdBorder = ui::Color::colorWithRed(0, 135 / 255.0, 137 / 255.0);

Rec small(int tag, double x, double y) {
    return {tag, 0, GlenthAUv3ViewController::kSmallKnob, {x, y, 49, 49}};
}

} // namespace

// The first number of a record is its tag, which is also the macro parameter index the knob
// controls. The list is built on the first call and shared afterwards.
const std::vector<Rec>& GlenthAUv3ViewController::knobRecords() {
    static const std::vector<Rec> records = {
        small(1, 621, 218), small(2, 680, 218), small(3, 621, 292), small(4, 680, 292),
        {5, 0, kLargeKnob, {648, 80, 57, 57}},
    };
    return records;
}

const std::vector<Rec>& GlenthAUv3ViewController::effectKnobRecords() {
    // Knobs 7 and 10 lie in the same place, as do 8 and 11, because the two effect slots share the
    // area. updateEffectSection hides one pair, so the knobs do not cover each other.
    static const std::vector<Rec> records = {small(7, 68, 159), small(8, 68, 231), small(10, 68, 159),
                                             small(11, 68, 231)};
    return records;
}

const char* GlenthAUv3ViewController::knobImageName(int image) {
    return image >= 0 && image < 2 ? kKnobImageNames[image] : nullptr;
}

const char* GlenthAUv3ViewController::categoryImageName(int category, bool on) {
    static const char* const names[List::kCategoryCount][2] = {
        {"Glenth_Button_All_Down", "Glenth_Button_All_Up"},         {"Glenth_Button_Key_Down", "Glenth_Button_Key_Up"},
        {"Glenth_Button_Strings_Down", "Glenth_Button_Strings_Up"}, {"Glenth_Button_Brass_Down", "Glenth_Button_Brass_Up"},
        {"Glenth_Button_BL_Down", "Glenth_Button_BL_Up"},           {"Glenth_Button_Synth_Down", "Glenth_Button_Synth_Up"},
        {"Glenth_Button_Misc_Down", "Glenth_Button_Misc_Up"},       {"Glenth_Button_User_Down", "Glenth_Button_User_Up"},
    };
    // Column 0 holds the pressed look: category 1 with on set gives "Glenth_Button_Key_Down". A
    // category outside the list gives null.
    return category >= 0 && category < List::kCategoryCount ? names[category][on ? 0 : 1] : nullptr;
}

GlenthAUv3ViewController::GlenthAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SinglePageEditorController(audioUnit) {
    // Page 0 carries the controls and page 1 the glare image.
    layout_->numberOfPages = 2;
    // One library per effect slot, at the index currentEffect_ uses.
    fxLibraries_.push_back(std::make_shared<velmar::pelk::CommonFxLibrary>());
    fxLibraries_.push_back(std::make_shared<velmar::pelk::CommonFxLibrary>());
}

// Connections that lead back here are cut first, then the outlets and the keyboard are released,
// and the view leaves its parent last.
GlenthAUv3ViewController::~GlenthAUv3ViewController() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    // These belong to follow-ups whose program change never arrived. Those that ran have taken
    // themselves off the list.
    for (const auto id : oneShotObservers_)
        center.removeObserver(id);
    if (programTitleLabel_) {
        // The label and its text field are shared objects that a view may still hold, so their
        // pointers to this object are cleared before the references are dropped.
        programTitleLabel_->setTitleDelegate(nullptr);
        if (auto field = programTitleLabel_->editor())
            field->setDelegate(nullptr);
    }
    if (programViewController_)
        programViewController_->setProcessor(nullptr);
    programViewController_.reset();
    fxLibraries_.clear();
    if (layout_)
        layout_->categoryControl.reset();
    removeObserver();
    releaseOutlets();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// ---- life cycle

void GlenthAUv3ViewController::viewDidLoad() {
    // The order matters: setupOutlets makes baseView_, the pages and the control table,
    // setupProgramSection adds its views to baseView_, and setupMacroControls fills the pages and
    // the table.
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
    setupProgramSection();
    setupTooltipColor();
    setupMacroControls();
    setupKeyboard();
}

void GlenthAUv3ViewController::viewWillAppear(bool animated) {
    SorvikInstrumentEditorController::viewWillAppear(animated);
    // The core's registrations are renewed on each appearance; these go with them.
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(SVEventMacroProgramChanged, nullptr, [this](const fnd::Notification&) { updateProgramControls(); },
                       this);
    center.addObserver(SVEventScaleChordModeChanged, nullptr,
                       [this](const fnd::Notification&) { updateScaleChordModeButton(); }, this);
    if (programViewController_) {
        // The processor is set before the list appears, because the list reads the current program
        // from it to choose its category and row.
        programViewController_->setProcessor(getProcessor());
        // The list's view was added by hand as a plain subview, so its appearance call is passed
        // on here.
        programViewController_->viewWillAppear(animated);
        // The category buttons show the category the list comes up in.
        if (layout_->categoryControl)
            layout_->categoryControl->setIndex(programViewController_->category());
    }
    updateEffectSection();
    updateEffectDisplay();
    updateScaleChordModeButton();
    updateProgramControls();
}

void GlenthAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    // The base view follows the new bounds before the sections inside it are laid out and
    // refreshed.
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    updateProgramSectionLayout();
    updatePage();
    updateControls();
    updateEffectSection();
    updateEffectDisplay();
    updateScaleChordModeButton();
    updateProgramControls();
}

void GlenthAUv3ViewController::updatePage() {
    if (layout_)
        showPageLayout(*layout_);
}

void GlenthAUv3ViewController::showPageLayout(GlenthUILayout& layout) {
    // A layout marked hidden keeps its pages as they are.
    if (layout.hidden)
        return;
    for (const auto& page : layout.pages)
        if (page)
            page->setHidden(uint64_t(page->tag()) != layout.currentPageNumber);
}

// ---- values

void GlenthAUv3ViewController::parameterUpdated(int index) {
    const ControlTable* table = controlTable();
    // Parameters without a control on this panel have an empty slot in the table and are ignored.
    if (!table || index < 0 || size_t(index) >= table->size() || !(*table)[size_t(index)])
        return;
    // The effect types are shown by buttons and a drawn label rather than by a knob. They skip the
    // base class's handling: the tooltip provider gets the new type and the label is refreshed.
    if (index == kFx1Type || index == kFx2Type) {
        if (tooltipViewModel_)
            tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
        updateEffectDisplay();
        return;
    }
    SorvikInstrumentEditorController::parameterUpdated(index);
}

void GlenthAUv3ViewController::updateControls() {
    SorvikInstrumentEditorController::updateControls();
    // The provider keeps what it shows: the edit knobs' captions read the effect types
    // stored there, which must be the program's from the start.
    if (!tooltipViewModel_ || !layout_)
        return;
    const auto& table = layout_->uiControls;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i])
            tooltipViewModel_->setParameter(static_cast<unsigned long>(i), getMacroParameter(int(i)));
}

// ---- panel

void GlenthAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);

    setupBaseView(imageManager().image(Roles::kBackground));

    // One slot per macro parameter, all empty at first. addControls and setupEffectControls fill
    // the slots by tag, so this must run before them.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    for (uint64_t i = 0; i < layout_->numberOfPages; ++i) {
        auto page = std::make_shared<ui::ImageView>(pageFrame());
        addPage(page, i);
        // The glare page only lies over the panel.
        page->setUserInteractionEnabled(i == 0);
        layout_->pages.push_back(std::move(page));
    }
}

void GlenthAUv3ViewController::setupTooltipColor() {
    // The base method runs first so that the colours set here replace its choice.
    SorvikInstrumentEditorController::setupTooltipColor();
    tooltip_->setTextColor(ui::Color::colorWithRed(18 / 255.0, 206 / 255.0, 242 / 255.0));
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(0, 55 / 255.0, 83 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(0, 55 / 255.0, 83 / 255.0, 0.95));
}

void GlenthAUv3ViewController::setupMacroControls() {
    const auto& records = knobRecords();
    addControls(*layout_, 0, records.data(), records.size());
    setupEffectControls();
    setupOtherControls();
}

void GlenthAUv3ViewController::addControls(GlenthUILayout& layout, int pageIndex, const ParamRec* params,
                                           size_t count) {
    // A page index outside the layout or a null record list adds nothing, which leaves the page
    // access below in range.
    if (pageIndex < 0 || size_t(pageIndex) >= layout.pages.size() || !params)
        return;
    const auto& page = layout.pages[size_t(pageIndex)];
    auto& table = layout.uiControls;
    for (const ParamRec* row = params; row != params + count; ++row) {
        if (row->skip)
            continue;
        auto knob = std::make_shared<SVOptSliderButton>(row->frame);
        // The resolution is taken from the parameter, so the knob's steps match the values that
        // parameter can hold.
        knob->setKnobResolution(int64_t(getMacroParameterResolution(row->tag)));
        // An image number without a name leaves the knob without animation frames; it still works
        // and is added.
        if (const char* name = knobImageName(row->image))
            knob->setAnimatingImagesName(name, kKnobFrames, imageBundle());
        addContinuousTargets(*knob);
        page->addSubview(knob);
        knob->setTag(row->tag);
        // A tag beyond the plug-in's parameters still shows its knob, but the knob is not entered
        // in the table and so gets no updates through it.
        if (row->tag >= 0 && size_t(row->tag) < table.size())
            table[size_t(row->tag)] = knob;
    }
}

void GlenthAUv3ViewController::setupButtonImage(ui::Button& button, std::shared_ptr<ui::Image> onImage,
                                                std::shared_ptr<ui::Image> offImage) {
    // The normal image can be moved because it is used once; the other is set for three states.
    // Selected together with Highlighted is a state of its own, so without the last call a
    // selected button would lose its lit image while pressed.
    button.setBackgroundImage(std::move(offImage), ui::ControlState::Normal);
    button.setBackgroundImage(onImage, ui::ControlState::Highlighted);
    button.setBackgroundImage(onImage, ui::ControlState::Selected);
    button.setBackgroundImage(onImage, ui::ControlState::Selected | ui::ControlState::Highlighted);
}

std::vector<EditorLayoutCheck::Allowance> GlenthAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances;
    const auto* table = layout() ? &layout()->uiControls : nullptr;
    // The label and both type buttons are given the same frame, so a layout check would see them
    // overlap. Each button present in the table gets its own allowance, and without a label there
    // is none.
    for (int tag : {kFx1Type, kFx2Type})
        if (table && size_t(tag) < table->size() && (*table)[size_t(tag)] && layout()->effectLabel)
            allowances.push_back({"", "", "the effect's name shows in the button that opens its list",
                                  layout()->effectLabel.get(), (*table)[size_t(tag)].get()});
    return allowances;
}

void GlenthAUv3ViewController::setupEffectControls() {
    // at() throws when there is no page, so setupOutlets must have run.
    const auto& page = layout_->pages.at(0);
    const auto& records = effectKnobRecords();
    addControls(*layout_, 0, records.data(), records.size());

    auto& table = layout_->uiControls;
    for (int tag : {kFx1Type, kFx2Type}) {
        // The button is transparent and has no title; the effect's name is drawn into effectLabel,
        // which lies over it.
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, effectTypeFrame());
        button->setBackgroundColor(ui::Color::clearColor());
        button->addTarget([this](ui::Control& s) { effectTypeButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        page->addSubview(button);
        button->setTag(tag);
        if (size_t(tag) < table.size())
            table[size_t(tag)] = button;
    }

    // The label is added after the buttons and therefore lies on top. With its interaction
    // switched off, touches pass through to the type button beneath.
    layout_->effectLabel = std::make_shared<ui::ImageView>(effectTypeFrame());
    layout_->effectLabel->setBackgroundColor(ui::Color::clearColor());
    layout_->effectLabel->setUserInteractionEnabled(false);
    page->addSubview(layout_->effectLabel);

    auto& images = imageManager();
    auto selector = std::make_shared<VISegmentedControl>();
    selector->setTag(0);
    selector->setMinimum(0.0f);
    selector->setMaximum(1.0f);
    std::vector<std::shared_ptr<ui::Control>> buttons;
    // The position in this list is the effect number: the first button selects 0 and the second 1,
    // the values currentEffect_ takes.
    const std::pair<cg::Rect, std::pair<int, int>> slots[] = {
        {fx1ButtonFrame(), {Roles::kFx1ButtonOn, Roles::kFx1ButtonOff}},
        {fx2ButtonFrame(), {Roles::kFx2ButtonOn, Roles::kFx2ButtonOff}},
    };
    for (const auto& [frame, roles] : slots) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        setupButtonImage(*button, images.image(roles.first), images.image(roles.second));
        page->addSubview(button);
        buttons.push_back(std::move(button));
    }
    selector->setButtons(std::move(buttons));
    // The index is set before the target is attached, so restoring the selection cannot call
    // effectButtonPushed while the panel is being built.
    selector->setIndex(currentEffect_);
    selector->addTarget([this](ui::Control& s) { effectButtonPushed(s); }, ui::ControlEvents::ValueChanged);
    // The selector itself is not added to the page, only its buttons are. The layout's reference
    // keeps it alive.
    layout_->fxControl = std::move(selector);
}

void GlenthAUv3ViewController::setupOtherControls() {
    const auto& page = layout_->pages.at(0);
    auto backdrop = std::make_shared<ui::View>(programBackdropFrame());
    backdrop->setBackgroundColor(kLcdPlate);
    backdrop->layer()->setBorderColor(kLcdBorder.cgColor());
    backdrop->layer()->setBorderWidth(1);
    // The plate is decoration and must not catch touches meant for the controls around it.
    backdrop->setUserInteractionEnabled(false);
    page->addSubview(backdrop);

    if (layout_->pages.size() > 1) {
        auto glare = std::make_shared<ui::ImageView>(glareFrame());
        glare->setImage(ui::Image::imageNamed("Glenth_Glare", &fnd::Bundle::main()));
        glare->setUserInteractionEnabled(false);
        layout_->pages[1]->addSubview(glare);
    }

    auto& images = imageManager();
    auto chord = std::make_shared<SVToggleSwitch>(chordButtonFrame());
    chord->setMinimum(0.0f);
    chord->setMaximum(1.0f);
    chord->setToggleImages({images.image(Roles::kChordButtonOff), images.image(Roles::kChordButtonOn)});
    // The starting value goes in before the target is attached, so building the panel does not
    // write the scale mode. updateScaleChordModeButton brings in the real value later.
    chord->setValue(0.0f);
    chord->addTarget([this](ui::Control& s) { chordButtonPushed(s); }, ui::ControlEvents::ValueChanged);
    page->addSubview(chord);
    layout_->chordButton = std::move(chord);

    setupCategoryControlInto(*page, categoryOrigin(), categorySize(), categoryLastSize());
}

void GlenthAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         images.image(Roles::kOctaveDown), images.image(Roles::kOctaveUp),
                         images.image(Roles::kScaleButton),
                         {images.image(Roles::kKeyWhiteOff), images.image(Roles::kKeyWhiteOn),
                          images.image(Roles::kKeyBlackOff), images.image(Roles::kKeyBlackOn)},
                         true);
}

// Views are taken out of their parents before the references are dropped, since a parent holds its
// own reference and would keep showing them. Empty slots and outlets that were never made are
// skipped, except in the page list, whose entries are all set by setupOutlets.
void GlenthAUv3ViewController::releaseOutlets() {
    if (!layout_)
        return;
    for (const auto& control : layout_->uiControls)
        if (control)
            control->removeFromSuperview();
    layout_->uiControls.clear();
    if (programTitleLabel_)
        programTitleLabel_->removeFromSuperview();
    programTitleLabel_.reset();
    for (const auto& page : layout_->pages)
        page->removeFromSuperview();
    layout_->pages.clear();
    if (layout_->chordButton)
        layout_->chordButton->removeFromSuperview();
    layout_->chordButton.reset();
    // The selector is not a view on the page, so its buttons have to be removed one by one.
    if (layout_->fxControl)
        for (const auto& button : layout_->fxControl->buttons())
            button->removeFromSuperview();
    layout_->fxControl.reset();
    if (layout_->effectLabel)
        layout_->effectLabel->removeFromSuperview();
    layout_->effectLabel.reset();
}

// ---- effect section

void GlenthAUv3ViewController::effectButtonPushed(ui::Control& sender) {
    // The selector's value is cut to a whole number and reduced to 0 or 1, which keeps
    // currentEffect_ valid as an index into fxLibraries_.
    currentEffect_ = int64_t(static_cast<VIControl&>(sender).value()) != 0 ? 1 : 0;
    updateEffectSection();
}

void GlenthAUv3ViewController::updateEffectSection() {
    // An empty table means the outlets are not built yet or are already released.
    if (!layout_ || layout_->uiControls.empty())
        return;
    const bool second = currentEffect_ == 1;
    for (int tag : {6, 7, 8, 9, 10, 11}) {
        const auto& control = layout_->uiControls.size() > size_t(tag) ? layout_->uiControls[size_t(tag)] : nullptr;
        // Tags 6 to 8 belong to the first effect and 9 to 11 to the second. With the first
        // selected, tag 7 gives false != false and is shown, while tag 10 gives true != false and
        // is hidden.
        if (control)
            control->setHidden((tag >= 9) != second);
    }
    updateEffectDisplay();
}

void GlenthAUv3ViewController::updateEffectDisplay() {
    if (!getPlugin() || !layout_)
        return;
    const size_t index = currentEffect_ ? kFx2Type : kFx1Type;
    // The type button must be in its slot, which also shows that setupEffectControls has come far
    // enough to handle this parameter.
    if (index >= layout_->uiControls.size() || !dynamic_cast<ui::Button*>(layout_->uiControls[index].get()))
        return;
    auto& library = *fxLibraries_.at(size_t(currentEffect_ ? 1 : 0));
    const int n = library.numberOfSamples();
    // The parameter value becomes a whole position among the n entries, which the library then
    // maps to its own index before the name is looked up.
    const int k = CParameter::QuantizeToInt(getMacroParameter(int(index)), n, 0);
    const std::string name = library.getSampleName(library.getIndexForSample(k));
    // Drawing the glowing text is skipped while the name stays the same, since layout passes and
    // page updates call this often. The image test covers the first call, when no picture exists
    // even if the names match.
    if (name == layout_->effectLabelName && layout_->effectLabel->image())
        return;
    layout_->effectLabelName = name;
    layout_->effectLabel->setImage(renderEffectLabel(*layout_));
}

std::shared_ptr<ui::Image> GlenthAUv3ViewController::renderEffectLabel(const GlenthUILayout& layout) const {
    if (!layout.effectLabel)
        return nullptr;
    const cg::Rect bounds = layout.effectLabel->bounds();
    // The text and bounds are copied into locals so that the drawing function, which captures by
    // value, does not depend on the layout.
    const std::string text = layout.effectLabelName;
    return ui::Image::imageWithSize(bounds.size, ui::Screen::mainScreen().scale(), false, [=](cg::Context& c) {
        cg::TextAttributes a = ui::Font::fontWithName("Pixel LCD7", 12).textAttributes();
        a.alignment = cg::TextAlignment::Center;
        a.wraps = true;
        a.color = kLcdText.cgColor();
        // The text is moved down 9 points inside the label; the size of its rectangle stays, so
        // centring and wrapping use the full width.
        const cg::Rect moved{bounds.minX(), bounds.minY() + 9, bounds.width(), bounds.height()};
        GlenthDrawGlowingText(c, text, moved, a, kLcdText.cgColor().withAlpha(0.9), 4);
    });
}

void GlenthAUv3ViewController::effectTypeButtonPushed(ui::Control& sender) {
    // While something is already presented, a second tap opens no further popover.
    if (!getPlugin() || isPresenting())
        return;
    auto list = std::make_shared<AUv3ParamListViewController>(ui::TableViewStyle::Plain);
    // The list gets a plain pointer to the library, so fxLibraries_ must hold it for as long as
    // the popover uses it.
    list->setDatasource(fxLibraries_.at(size_t(currentEffect_ ? 1 : 0)).get());
    list->setAudioUnit(audioUnit());
    // The target parameter comes from the button's tag and the library from currentEffect_, so
    // both must refer to the same effect slot.
    list->setTargetParameterIndex(int(sender.tag()));
    list->setTitle("Effect");
    auto navigation = std::make_shared<ui::NavigationController>(list);
    navigation->setNavigationBarHidden(true);
    navigation->setPreferredContentSize({140, 320});
    presentPopover(navigation, sender);
}

// ---- chord switch

void GlenthAUv3ViewController::chordButtonPushed(ui::Control& sender) {
    velmar::pelk::SVController* controller = getController();
    if (!getPlugin() || !controller)
        return;
    // The value is stored as int32_t because _retrieveScaleMode accepts just that type and would
    // reset anything else to 0.
    controller->setParameter(SVPlugin_Parameter_ScaleMode,
                             boxed(int32_t(static_cast<VIControl&>(sender).value())));
    // The button is refreshed through this notification, by the observer viewWillAppear registers,
    // and other listeners learn of the change the same way.
    fnd::NotificationCenter::defaultCenter().post(SVEventScaleChordModeChanged);
}

int GlenthAUv3ViewController::_retrieveScaleMode() {
    velmar::pelk::SVController* controller = getController();
    if (!controller)
        return 0;
    const boxed value = controller->getParameter(SVPlugin_Parameter_ScaleMode);
    // A value that is unset or of another type counts as 0, and that 0 is written back. Reading
    // the mode can therefore change the controller's state, after which later reads find an
    // int32_t.
    if (value.is<int32_t>())
        return value.get<int32_t>();
    controller->setParameter(SVPlugin_Parameter_ScaleMode, boxed(int32_t(0)));
    return 0;
}

void GlenthAUv3ViewController::updateScaleChordModeButton() {
    if (getPlugin() && layout_ && layout_->chordButton)
        layout_->chordButton->setValue(float(_retrieveScaleMode()));
}

// ---- program section

void GlenthAUv3ViewController::setupProgramSection() {
    programTitleLabel_ = std::make_shared<GlenthProgramTitleLabel>(programTitleFrame());
    programTitleLabel_->setTextColor(kLcdText);
    programTitleLabel_->setFont(ui::Font::fontWithName("Pixel LCD7", 14));
    programTitleLabel_->setBackgroundColor(ui::Color::clearColor());
    programTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    programTitleLabel_->setShadowColor(kLcdText);
    programTitleLabel_->setShadowRadius(4);
    programTitleLabel_->setShadowOpacity(0.9);
    programTitleLabel_->layer()->setMasksToBounds(true);
    // The label's text field is used for renaming and saving. It gets the same look as the title,
    // so switching between showing and editing keeps the appearance.
    if (auto field = programTitleLabel_->editor()) {
        field->setTextColor(kLcdText);
        field->setFont(ui::Font::fontWithName("Pixel LCD7", 14));
        field->setBackgroundColor(ui::Color::clearColor());
        field->setTextAlignment(ui::TextAlignment::Center);
        field->layer()->setMasksToBounds(true);
        // The field reports the end of editing here, which is what leads to finalizeText.
        field->setDelegate(this);
    }
    programTitleLabel_->setTitleDelegate(this);
    programTitleLabel_->setLongPressAction([this] { longPressed(); });

    // The list's cells and rows come from its own controller; this editor places its view and
    // reacts to deletions.
    programViewController_ = std::make_shared<AUv3GlenthProgramViewController>(ui::TableViewStyle::Plain);
    programViewController_->setProcessor(getProcessor());
    // A deleted user program is gone from the file too, or it would return at the next start.
    programViewController_->setDeletionHandler([this] { saveUserProgramBankFile(); });
    // Asking for the view loads the list's table. baseView_ must exist by now, which is why
    // setupOutlets runs before this.
    programViewController_->view()->setFrame(programListFrame());
    baseView_->addSubview(programViewController_->view());
    baseView_->addSubview(programTitleLabel_);
}

void GlenthAUv3ViewController::updateProgramSectionLayout() {
    if (programTitleLabel_) {
        programTitleLabel_->setFont(ui::Font::fontWithName("Pixel LCD7", 14));
        programTitleLabel_->setFrame(programTitleFrame());
    }
    if (programViewController_) {
        // These setters return early when the value is unchanged, so repeated layout passes do not
        // reload the table and lose its selection.
        programViewController_->setCellHeight(25);
        programViewController_->setFontSize(12);
        programViewController_->view()->setFrame(programListFrame());
    }
}

void GlenthAUv3ViewController::setupCategoryControlInto(ui::View& view, cg::Point origin, cg::Size size,
                                                        cg::Size lastSize) {
    auto control = std::make_shared<VISegmentedControl>();
    control->setMinimum(0.0f);
    control->setMaximum(1.0f);
    std::vector<std::shared_ptr<ui::Control>> buttons;
    double top = origin.y;
    for (int category = 0; category < List::kCategoryCount; ++category) {
        // The buttons are stacked downwards, each starting where the one before it ends: from y =
        // 100 with a height of 20 they start at 100, 120, 140 and so on. Only the User button at
        // the bottom has its own size.
        const cg::Size s = category == List::kUser ? lastSize : size;
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{origin.x, top, s.width, s.height});
        setupButtonImage(*button, loadImage(categoryImageName(category, true)),
                         loadImage(categoryImageName(category, false)));
        view.addSubview(button);
        // Buttons are added in the order of the Category enum, so the selector's index can be used
        // as the category without a table.
        buttons.push_back(std::move(button));
        top += s.height;
    }
    control->setButtons(std::move(buttons));
    control->addTarget([this](ui::Control& s) { categoryButtonPushed(s); }, ui::ControlEvents::ValueChanged);
    layout_->categoryControl = std::move(control);
}

void GlenthAUv3ViewController::categoryButtonPushed(ui::Control& sender) {
    // The list reloads itself if the category has changed; the current program stays as it is
    // until a row is tapped.
    if (programViewController_)
        programViewController_->setCategory(int(static_cast<VISegmentedControl&>(sender).current()));
}

void GlenthAUv3ViewController::updateProgramControls() {
    Processor* processor = getProcessor();
    if (!processor || !programTitleLabel_)
        return;
    const auto* controller = processor->getController();
    const velmar::pelk::MacroProgramIndex current = controller->getProgram();
    char number[32];
    // Programs are numbered from 1 with at least three digits: index 4 gives "005: " before the
    // name.
    std::snprintf(number, sizeof number, "%03lu: ", current.program + 1);
    programTitleLabel_->setText(number + controller->getCurrentProgramName());
    if (!programViewController_)
        return;
    auto& list = *programViewController_;
    // Only the list of the current program's bank can show it; elsewhere nothing is selected.
    if (current.bank == list.bankNumber(list.bank()) && list.rowNumberinCurrentCategory(current.program) >= 0) {
        // The list's bank matches and the program has a row in the category, so that row is
        // selected and scrolled into the middle.
        list.scrollToProgramIfVisible(current.program);
    } else if (const auto selected = list.tableView().indexPathForSelectedRow()) {
        // The highlighted row belongs to an earlier program, so it is cleared rather than left to
        // suggest that it is current.
        list.tableView().deselectRowAtIndexPath(*selected, false);
    }
}

void GlenthAUv3ViewController::longPressed() {
    // The title does not take the focus while the list is in editing mode.
    if (programTitleLabel_ && programViewController_ && !programViewController_->tableView().isEditing())
        programTitleLabel_->becomeFirstResponder();
}

bool GlenthAUv3ViewController::programTitleLabelCheckSaveAvailable() {
    Processor* processor = getProcessor();
    if (!processor)
        return false;
    const auto* controller = processor->getController();
    const velmar::pelk::MacroProgramIndex current = controller->getProgram();
    // Overwriting is offered just for an existing user program. With three of them, index 2 passes
    // and index 3 does not; a factory program never does.
    return current.bank == List::kUserBank && current.program < controller->numPrograms(List::kUserBank);
}

void GlenthAUv3ViewController::startEditingTitle_(int mode) {
    Processor* processor = getProcessor();
    auto field = programTitleLabel_ ? programTitleLabel_->editor() : nullptr;
    if (!processor || !field)
        return;
    // The title text is blanked so it does not show behind the text field, which takes over the
    // current name as a starting point.
    programTitleLabel_->setText("");
    field->setText(processor->getController()->getCurrentProgramName());
    // The field is disabled outside editing and has to be enabled before it can become first
    // responder.
    field->setEnabled(true);
    field->setUserInteractionEnabled(true);
    // The mode is what finalizeText later uses to tell a rename from a save under a new name, so
    // it is set before typing can begin.
    programTitleLabel_->setMode(mode);
    field->becomeFirstResponder();
}

void GlenthAUv3ViewController::programTitleLabelTrySavingAs() {
    startEditingTitle_(GlenthProgramTitleLabel::kSavingAs);
}

void GlenthAUv3ViewController::programTitleLabelTryRenaming() {
    startEditingTitle_(GlenthProgramTitleLabel::kRenaming);
}

void GlenthAUv3ViewController::programTitleLabelCanceled() {
    Processor* processor = getProcessor();
    auto field = programTitleLabel_ ? programTitleLabel_->editor() : nullptr;
    if (!processor || !field)
        return;
    programTitleLabel_->setText(processor->getController()->getCurrentProgramName());
    // The tag must be 1 before the field resigns: resigning ends the editing, and
    // textFieldDidEndEditing would otherwise pass the emptied text on as the new name.
    field->setTag(1);
    field->setText("");
    field->setEnabled(false);
    field->setUserInteractionEnabled(false);
    programTitleLabel_->setMode(GlenthProgramTitleLabel::kIdle);
    field->resignFirstResponder();
}

bool GlenthAUv3ViewController::textFieldShouldReturn(ui::TextField& field) {
    // Tag 0 marks the text as accepted, so the resign on the next line leads through
    // textFieldDidEndEditing to finalizeText.
    field.setTag(0);
    field.resignFirstResponder();
    return false;
}

void GlenthAUv3ViewController::textFieldDidEndEditing(ui::TextField& field) {
    // Tag 1 is set by programTitleLabelCanceled and means the text is to be dropped.
    if (field.tag() != 1)
        finalizeText(field);
}

void GlenthAUv3ViewController::finalizeText(ui::TextField& field) {
    // The text is copied first, because the follow-up of a rename or save clears the field.
    const std::string text = field.text();
    const int mode = programTitleLabel_ ? programTitleLabel_->mode() : GlenthProgramTitleLabel::kIdle;
    if (mode == GlenthProgramTitleLabel::kRenaming)
        renameProgramAs(text);
    else if (mode == GlenthProgramTitleLabel::kSavingAs)
        saveProgramAs(text);
    field.resignFirstResponder();
    // The field is switched off again so that touches no longer reach it; startEditingTitle_
    // enables it for the next edit.
    field.setEnabled(false);
    field.setUserInteractionEnabled(false);
    // The title shows the name at once, not only when the program change comes back.
    updateProgramControls();
}

void GlenthAUv3ViewController::changeProgramThen_(velmar::pelk::MacroProgramIndex index,
                                                  std::function<void()> followUp) {
    // If the message cannot be queued, no observer is registered and followUp never runs. The
    // callers store the program before this call and write the bank file whatever happens here.
    if (!programViewController_ ||
        !programViewController_->loadProgram(index.program, index.bank == List::kUserBank ? "User" : "Factory"))
        return;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The callback needs its own id to remove itself, but the id is known only after addObserver
    // returns. The shared object lets the callback read the value filled in afterwards.
    auto id = std::make_shared<fnd::NotificationCenter::ObserverId>();
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    *id = center.addObserver(SVEventMacroProgramChanged, nullptr,
                             [weakSelf, id, followUp = std::move(followUp)](const fnd::Notification&) {
                                 // The observer removes itself before anything else, so followUp
                                 // runs at most once, and the registration goes even when the
                                 // editor no longer exists.
                                 fnd::NotificationCenter::defaultCenter().removeObserver(*id);
                                 // The weak reference lets the editor be destroyed while a change
                                 // is pending. The lock then keeps it alive during followUp, whose
                                 // captured plain pointer relies on that.
                                 const auto self = weakSelf.lock();
                                 if (!self)
                                     return;
                                 auto& editor = static_cast<GlenthAUv3ViewController&>(*self);
                                 // The id is taken off the list, so the destructor is left with
                                 // the observers that are still waiting.
                                 std::erase(editor.oneShotObservers_, *id);
                                 followUp();
                             });
    oneShotObservers_.push_back(*id);
}

void GlenthAUv3ViewController::reselectRow_() {
    if (!programViewController_)
        return;
    auto& table = programViewController_->tableView();
    const auto selected = table.indexPathForSelectedRow();
    if (!selected)
        return;
    // Reloading the row fetches the program's new name. The reload can drop the selection, so the
    // row is selected again, without scrolling because it has not moved.
    table.reloadRowsAtIndexPaths({*selected}, ui::TableViewRowAnimation::Fade);
    table.selectRowAtIndexPath(*selected, false, ui::TableViewScrollPosition::None);
}

void GlenthAUv3ViewController::saveProgramAs(const std::string& name) {
    Processor* processor = getProcessor();
    if (!processor)
        return;
    auto* controller = processor->getController();
    // The name is set first so that the program added next is stored under it.
    controller->setProgramName(name);
    controller->addProgramWithCurrentState(List::kUserBank);
    // The new program is the last of the bank: with three user programs before, n is 4 and the new
    // index is 3. A count of 0 means nothing was stored, so there is no program to change to.
    const unsigned long n = controller->numPrograms(List::kUserBank);
    if (n == 0)
        return;
    changeProgramThen_({n - 1, List::kUserBank}, [this, n] {
        if (auto field = programTitleLabel_ ? programTitleLabel_->editor() : nullptr)
            field->setText("");
        // The pointer is valid here, since changeProgramThen_ registers the follow-up only when
        // the list exists.
        auto& list = *programViewController_;
        // setCategory does nothing when User is already shown, so that case needs its own reload
        // to bring in the new row.
        if (list.category() == List::kUser)
            list.tableView().reloadData();
        else
            list.setCategory(List::kUser);
        if (layout_->categoryControl)
            layout_->categoryControl->setIndex(List::kUser);
        // The row is looked up after the reload, as the new program has no row in the old
        // contents.
        const long row = list.rowNumberinCurrentCategory(n - 1);
        if (row >= 0)
            list.tableView().selectRowAtIndexPath(ui::IndexPath::forRow(size_t(row), 0), false,
                                                  ui::TableViewScrollPosition::Middle);
    });
    // The file is written at once and does not wait for the program change, since the program is
    // already in the bank.
    saveUserProgramBankFile();
}

void GlenthAUv3ViewController::programTitleLabelTrySaving() {
    Processor* processor = getProcessor();
    // The check is made again here, so a call while a factory program is current stores nothing.
    if (!processor || !programTitleLabelCheckSaveAvailable())
        return;
    const velmar::pelk::MacroProgramIndex current = processor->getController()->getProgram();
    processor->getController()->updateProgramWithCurrentState(current);
    // The change goes to the program that is already current. loadProgram sends it regardless; the
    // test for the same program sits in the list's row selection.
    changeProgramThen_(current, [this] { reselectRow_(); });
    saveUserProgramBankFile();
}

void GlenthAUv3ViewController::renameProgramAs(const std::string& name) {
    Processor* processor = getProcessor();
    if (!processor)
        return;
    auto* controller = processor->getController();
    const velmar::pelk::MacroProgramIndex current = controller->getProgram();
    controller->setProgramName(name);
    // Renaming uses the same call as saving, so the program is stored from the current state under
    // its new name, not just relabelled.
    controller->updateProgramWithCurrentState(current);
    // The row keeps its place after a rename, so refreshing the selected row is enough and the
    // category stays.
    changeProgramThen_(current, [this] {
        if (auto field = programTitleLabel_ ? programTitleLabel_->editor() : nullptr)
            field->setText("");
        reselectRow_();
    });
    // A renamed user program keeps its name at the next start.
    if (current.bank == List::kUserBank)
        saveUserProgramBankFile();
}

bool GlenthAUv3ViewController::saveUserProgramBankFile() {
    Processor* processor = getProcessor();
    SorvikAUv3DSPKernel* kernel = getKernel();
    if (!processor || !kernel)
        return false;
    const std::string path = kernel->getUserProgramFilePath();
    // The folder is made again when it has gone since the kernel started.
    if (!path.empty()) {
        std::error_code error;
        // With the error code argument a failure does not throw. It is not examined here, because
        // the write below then fails and is reported.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    }
    if (saveUserBankFile(processor, path, List::kUserBank))
        return true;
    std::fprintf(stderr, "Glenth: the user programs could not be written to \"%s\"\n", path.c_str());
    // The alert is left out while something else is presented; the line on stderr is written in
    // both cases.
    if (!isPresenting()) {
        auto alert = ui::AlertController::alertControllerWithTitle(
            "User programs not saved", "The user bank could not be written; the file keeps its previous programs.",
            ui::AlertControllerStyle::Alert);
        alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default));
        presentViewController(alert, true, [] {});
    }
    return false;
}
