/*
 * Builds the instrument's panel in code and keeps it in step with the macro parameters. Loading
 * creates the shared views first and then fills the three pages; a parameter's control carries the
 * parameter index as its tag and sits at the same index in uiControls, which is how
 * parameterUpdated finds it. Touches travel the other way, through targets that change parameters,
 * open pickers or send notes. Wave, effect and program names are drawn into pictures, and each
 * keeps its last text so that an unchanged name is not drawn again. One set of wave buttons serves
 * all pages and moves to whichever page is shown.
 */
#include "CadrixAUv3ViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CadrixTooltipProvider.h"
#include "effects/SXCadrixFxLibrary.h"
#include "foundation/HostClock.h"
#include "plugin/CParameter.h"
#include "ui/NavigationController.h"
#include "ui/SVSlider.h"
#include "ui/SVToggleSwitch.h"
#include "ui/ToggleButton.h"
#include "ui/TooltipView.h"

namespace {

// The tab frames, the tab and layer pictures, the page views and the branches of preparePage all
// follow this count, so another page needs an addition in each of them.
constexpr int kPages = 3;
constexpr int kKnobFrames = 128;
const char* const kSweepKnob = "Cadrix Knob Index 32 sweep";
const char* const kBiDirectionalKnob = "Cadrix Knob BiDirectional";

ui::Font nameFont(double size) { return ui::Font::fontWithName("PF ARMA FIVE", size); }

// Components come in as 0 to 255 and leave as 0 to 1, while alpha is already 0 to 1: 145 becomes
// about 0.569.
ui::Color rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// The lane controls of the Edit and IFX pages; frames in panel coordinates for lane 0.
const MacroControlSpec kEditSpecs[] = {
    {4, MacroControlKind::Knob, 1, "", {34, 193, 55, 55}},
    {8, MacroControlKind::Knob, 0, "", {34, 267, 55, 55}},
    {7, MacroControlKind::ToggleSwitch, 0, "", {40, 342, 45, 19}},
};
// With the Edit table's 4, 7 and 8, the mixer's 1, 2, 3 and 5 and the wave button's 0, these
// offsets use each of a lane's twelve slots exactly once. A repeated offset would overwrite the
// earlier control's entry in uiControls, and that control would no longer follow its parameter.
const MacroControlSpec kIFXSpecs[] = {
    {9, MacroControlKind::Knob, 0, "", {34, 193, 55, 55}},
    {11, MacroControlKind::Knob, 0, "", {34, 267, 55, 55}},
    {10, MacroControlKind::ToggleSwitch, 0, "", {28, 342, 35, 21}},
    {6, MacroControlKind::ToggleSwitch, 0, "", {62, 342, 35, 21}},
};

const cg::Rect kTabFrames[kPages] = {{272, 18, 72, 25}, {363, 17, 72, 25}, {453, 17, 72, 25}};
// The pads do not follow kLanePitch exactly: the steps are 92 points except for 93 between 395 and
// 488, so these positions cannot be replaced by a multiplication.
const double kPadX[CadrixAUv3ViewController::kLanes] = {27, 119, 211, 303, 395, 488, 580, 672};
const double kEffectKnobX[3] = {496, 587, 679};
const cg::Rect kEffectDisplayFrame{316, 80, 158, 27};
const cg::Rect kProgramNameFrame{38, 80, 156, 27};
const cg::Rect kProgramDecFrame{211, 75, 35, 24};
const cg::Rect kProgramIncFrame{246, 75, 35, 24};

// The toggle pictures of a lane offset; none for an offset without its own.
std::vector<std::shared_ptr<ui::Image>> toggleImages(const SorvikInstrumentEditorController& editor, int offset) {
    auto pair = [&](const char* off, const char* on) {
        return std::vector<std::shared_ptr<ui::Image>>{editor.loadImage(off), editor.loadImage(on)};
    };
    // The off picture comes before the on picture in each pair. A new ToggleSwitch entry in the
    // spec tables needs a case here too, or its switch is given an empty picture list.
    switch (offset) {
    case 10:
        return pair("Cadrix_Reverse_Off", "Cadrix_Reverse_On");
    case 7:
        return pair("Cadrix_EG_Oneshot", "Cadrix_EG_Gate");
    case 6:
        return pair("Cadrix_MFX_Off", "Cadrix_MFX_On");
    default:
        return {};
    }
}

// A negative inset enlarges the rectangle on all sides: the program name frame {38, 80, 156, 27}
// grown by 2 becomes {36, 78, 160, 31}.
cg::Rect grown(const cg::Rect& r, double by) { return r.insetBy(-by, -by); }

// The drawn names: the theme colour with its glow.
ui::StringAttributes themedText(const ui::Font& font, cg::TextAlignment alignment, ui::LineBreakMode lineBreak) {
    ui::StringAttributes text;
    text.font = font;
    text.color = CadrixAUv3ViewController::themeColor();
    text.paragraph = {alignment, lineBreak};
    text.shadow = CadrixAUv3ViewController::retrieveTextShadow();
    return text;
}

} // namespace

// The order of the names matters: setupOutlets asks for image 0 and uses it as the panel's base
// picture.
SVCadrixImageDistributor::SVCadrixImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {"Cadrix_background", "Cadrix_ProgramButton", "Cadrix_Program_Inc_Off",
                                  "Cadrix_Program_Inc_On", "Cadrix_Program_Dec_Off", "Cadrix_Program_Dec_On"}) {}

// ---- creation

CadrixAUv3ViewController::CadrixAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikPanelEditorController(audioUnit, std::make_shared<CadrixTooltipProvider>(), CadrixImageLocator::bundle()),
      layout_(std::make_unique<CadrixUILayout>()) {
    stackNotes_.fill(0);
    layout_->currentPageNumber = 0;
    layout_->numberOfPages = kPages;
}

CadrixAUv3ViewController::~CadrixAUv3ViewController() {
    // The targets of the views hold a raw this, so the views are taken out of the hierarchy while
    // the object is still whole. Afterwards layout_ is null, and controlTable answers with
    // nullptr.
    releaseLayout();
    rippleFx_.reset();
}

SVCadrixImageDistributor& CadrixAUv3ViewController::imageManager() {
    // Made on the first request and then kept, so later calls return the same object.
    if (!imageManager_)
        imageManager_ = std::make_unique<SVCadrixImageDistributor>(imageBundle());
    return *imageManager_;
}

const ui::Color& CadrixAUv3ViewController::themeColor() {
    static const ui::Color theme = rgb(145, 169, 245);
    return theme;
}

ui::Shadow CadrixAUv3ViewController::retrieveTextShadow() {
    // With no offset the blurred shadow spreads evenly around the letters, which makes it look
    // like a glow.
    return {{0, 0}, 4, themeColor().colorWithAlphaComponent(0.9)};
}

// Safe to repeat, since the second call finds layout_ null and returns. Views that were not
// created yet are null and are skipped, which covers a controller destroyed before its view was
// loaded. Children leave their parents before rootView itself is removed.
void CadrixAUv3ViewController::releaseLayout() {
    if (!layout_)
        return;
    releaseControls(*layout_);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{
             layout_->effectDisplayImageView, layout_->effectEditLabel1, layout_->effectEditLabel2, layout_->padView,
             layout_->rootBackView, layout_->pageRootView, layout_->rootView})
        if (view)
            view->removeFromSuperview();
    layout_.reset();
}

// Each pair is a name picture and the clear button lying over it. A pair with a missing view is
// left out, so the list is empty before the views are created. The entries hold raw pointers and
// are of use only while those views live.
std::vector<EditorLayoutCheck::Allowance> CadrixAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances;
    const std::pair<const ui::View*, const ui::View*> pairs[] = {
        {programDisplayImageView_.get(), progButton_.get()},
        {layout_ ? layout_->effectDisplayImageView.get() : nullptr, layout_ ? layout_->effectTypeButton.get() : nullptr}};
    for (const auto& [name, button] : pairs)
        if (name && button)
            allowances.push_back({"", "", "the drawn name shows under the button that opens its list", name, button});
    return allowances;
}

// ---- loading

void CadrixAUv3ViewController::viewDidLoad() {
    // The order counts. setupOutlets sizes uiControls and creates the page views, and preparePage
    // then writes to both through place(), which indexes pages without a check. Preparing a page
    // first would read from an empty vector.
    SorvikPanelEditorController::viewDidLoad();
    setupOutlets();
    setupTooltipColor();
    if (tooltip_) {
        tooltip_->setTextColor(rgb(148, 168, 242));
        tooltip_->setTextBackgroundColor(rgb(34, 39, 146, 0.9));
        tooltip_->setBorderColor(rgb(34, 39, 146, 0.95));
    }
    updateProgramSectionLayout();
    for (int page = 0; page < kPages; ++page)
        preparePage(page);
}

// Creates everything that is not a lane parameter on a page. Views added later lie above earlier
// ones, so the backdrop goes in before the page root, and the effect's name picture before the
// button that covers it.
void CadrixAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupBaseView(imageManager().image(0), ui::ContentMode::Top);
    CadrixUILayout& layout = *layout_;
    // Starts with one null entry for each macro parameter; parameterUpdated skips entries that
    // stay null. The writes further on compare their index with this size, so with fewer
    // parameters a control still appears on the panel but has no entry in the table.
    layout.uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);

    layout.rootView = std::make_shared<ui::View>(cg::Rect{0, 0, 768, 468});
    layout.rootView->setClipsToBounds(true);
    layout.rootView->setMultipleTouchEnabled(true);
    baseView_->addSubview(layout.rootView);
    layout.rootBackView = std::make_shared<ui::ImageView>(cg::Rect{0, kPageTop, 768, 337});
    layout.rootBackView->setBackgroundColor(ui::Color::clearColor());
    layout.rootView->addSubview(layout.rootBackView);
    // Children of this view count from y = 131 of the panel, and 131 + 337 reaches the lower edge
    // at 468. The pad view's y of 238, for instance, is 369 on the panel.
    layout.pageRootView = std::make_shared<ui::View>(cg::Rect{0, kPageTop, 9 * kLanePitch, 337});
    layout.pageRootView->setMultipleTouchEnabled(true);
    layout.rootView->addSubview(layout.pageRootView);

    for (int page = 0; page < kPages; ++page) {
        char off[32], on[32];
        std::snprintf(off, sizeof off, "Cadrix_Select_%d_Off", page);
        std::snprintf(on, sizeof on, "Cadrix_Select_%d_On", page);
        auto tab = std::make_shared<SVToggleButton>(loadImage(off), loadImage(on));
        tab->setFrame(kTabFrames[page]);
        tab->setIgnoreButtonUp(true);
        tab->setTag(page);
        tab->setOn(uint64_t(page) == layout.currentPageNumber);
        tab->addTarget([this](ui::Control& s) { tabButtonPushed(s); }, ui::ControlEvents::ValueChanged);
        layout.rootView->addSubview(tab);
        layout.tabButtons.push_back(tab);
    }
    for (int page = 0; page < kPages; ++page) {
        // The page is an image view used as a container, so it has to accept touches for the lane
        // controls inside it to receive them.
        auto pageView = std::make_shared<ui::ImageView>(cg::Rect{0, 0, 768, 337});
        pageView->setBackgroundColor(ui::Color::clearColor());
        pageView->setUserInteractionEnabled(true);
        pageView->setMultipleTouchEnabled(true);
        pageView->setTag(page);
        pageView->setHidden(uint64_t(page) != layout.currentPageNumber);
        layout.pageRootView->addSubview(pageView);
        layout.pages.push_back(pageView);
    }
    // These buttons get no parent here; refreshLayout puts them on the visible page. The tag is
    // the lane's first parameter, 12 * lane, so lane 3 has tag 36, and waveButtonPushed finds the
    // lane again from it.
    for (int lane = 0; lane < kLanes; ++lane) {
        auto wave = std::make_shared<ui::Button>(ui::ButtonType::Custom,
                                                 cg::Rect{28 + kLanePitch * lane, 14, 71, 31});
        // The title is not for display: updateWaveButton stores the last drawn name in it and
        // compares against it.
        wave->setTitleHidden(true);
        wave->setTag(kLaneStride * lane);
        wave->setBackgroundImage(loadImage("Cadrix_Sample_LCD"), ui::ControlState::Normal);
        wave->setClipsToBounds(true);
        wave->addTarget([this](ui::Control& s) { waveButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        layout.waveButtons.push_back(wave);
        if (size_t(kLaneStride * lane) < layout.uiControls.size())
            layout.uiControls[size_t(kLaneStride * lane)] = wave;
    }

    layout.padView = std::make_shared<ui::View>(cg::Rect{0, 238, 768, 72});
    setDrumPadView(layout.padView);
    layout.padView->setBackgroundColor(ui::Color::clearColor());
    layout.padView->setMultipleTouchEnabled(true);
    layout.padView->setHidden(layout.currentPageNumber == 2);
    layout.pageRootView->addSubview(layout.padView);
    for (int pad = 0; pad < kLanes; ++pad) {
        auto button = std::make_shared<MomentarySwitch>(cg::Rect{kPadX[pad], 0, 72, 72});
        button->setOffImage(loadImage("Cadrix_Pad_Off"));
        button->setOnImage(loadImage("Cadrix_Pad_On"));
        button->setTag(pad);
        button->setMaximum(1);
        button->setMinimum(0);
        button->setValue(0);
        button->addTarget([this](ui::Control& s) { padTouchedDown(s); }, ui::ControlEvents::TouchDown);
        // Listens for every way a touch can end. If one were left out, a finger sliding off the
        // pad or a cancelled touch would send no note off, and the note would hang.
        button->addTarget([this](ui::Control& s) { padTouchedUp(s); },
                          ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                              ui::ControlEvents::TouchCancel);
        layout.padView->addSubview(button);
        layout.padButtons.push_back(button);
    }

    // These knobs belong to rootView and not to a page, so switching tabs leaves them in place.
    const int effectKnobs[] = {kEffectEdit1, kEffectEdit2, kEffectKnob3};
    for (int k = 0; k < 3; ++k) {
        const int index = effectKnobs[k];
        auto knob = makeFilmstripKnob({kEffectKnobX[k], 54, 55, 55}, kSweepKnob, index, index, kKnobFrames);
        layout.rootView->addSubview(knob);
        if (size_t(index) < layout.uiControls.size())
            layout.uiControls[size_t(index)] = knob;
        // fxKnobs takes only the two knobs whose captions change with the effect type; the third
        // is reached through uiControls alone.
        if (index != kEffectKnob3)
            layout.fxKnobs.push_back(knob);
    }
    layout.effectDisplayImageView = std::make_shared<ui::ImageView>(kEffectDisplayFrame);
    layout.effectDisplayImageView->setBackgroundColor(ui::Color::clearColor());
    layout.effectDisplayImageView->setUserInteractionEnabled(false);
    layout.rootView->addSubview(layout.effectDisplayImageView);
    // Two points larger than the picture on each side and added after it, so the button takes the
    // touches meant for the name.
    layout.effectTypeButton = std::make_shared<ui::Button>(ui::ButtonType::Custom, grown(kEffectDisplayFrame, 2));
    layout.effectTypeButton->setTag(kEffectType);
    layout.effectTypeButton->addTarget([this](ui::Control& s) { effectButtonPushed(s); },
                                       ui::ControlEvents::TouchUpInside);
    layout.rootView->addSubview(layout.effectTypeButton);
    if (size_t(kEffectType) < layout.uiControls.size())
        layout.uiControls[size_t(kEffectType)] = layout.effectTypeButton;
    const cg::Rect captionFrames[] = {{486, 101, 75, 30}, {577, 101, 75, 30}};
    for (int c = 0; c < 2; ++c) {
        auto label = std::make_shared<ui::Label>(captionFrames[c]);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clearColor());
        label->setFont(ui::Font::fontWithName("HelveticaNeue-CondensedBold", 11));
        label->setTextColor(rgb(168, 177, 205));
        layout.rootView->addSubview(label);
        (c == 0 ? layout.effectEditLabel1 : layout.effectEditLabel2) = label;
    }
    setupProgramControl();
    updateProgramSectionLayout();
    rippleFx_ = std::make_unique<AUv3RippleAnimationController>(baseView_);
}

void CadrixAUv3ViewController::setupProgramControl() {
    // The name picture has to exist before updateProgramSectionLayout runs, because that method
    // returns early without it.
    programDisplayImageView_ = std::make_shared<ui::ImageView>(kProgramNameFrame);
    programDisplayImageView_->setBackgroundColor(ui::Color::clearColor());
    baseView_->addSubview(programDisplayImageView_);
    ProgramSectionLayout section;
    section.decImage = loadImage("Cadrix_Program_Dec_Off");
    section.incImage = loadImage("Cadrix_Program_Inc_Off");
    section.decFrame = kProgramDecFrame;
    section.incFrame = kProgramIncFrame;
    // The step buttons' touch areas reach 4 points above and below their pictures.
    section.decInsets = {4, 0, 4, 0};
    section.incInsets = {4, 0, 4, 0};
    section.buttonFrame = grown(kProgramNameFrame, 2);
    section.displayFrame = kProgramNameFrame;
    setupProgramButtons(section);
    // The buttons are dereferenced here, so setupProgramButtons has to come first.
    progDecButton_->setImage(loadImage("Cadrix_Program_Dec_On"), ui::ControlState::Highlighted);
    progIncButton_->setImage(loadImage("Cadrix_Program_Inc_On"), ui::ControlState::Highlighted);
    // The name is shown by its drawn picture; the label only holds the text.
    programDisplay_->setHidden(true);
}

// Puts the program section back to its fixed frames and stacking order. The guard tests only the
// label and the name picture; the three buttons are used unchecked and must exist by the time both
// of these do.
void CadrixAUv3ViewController::updateProgramSectionLayout() {
    if (!programDisplay_ || !programDisplayImageView_)
        return;
    // Set before any redraw below, since buildProgramNameImage takes its font from this label.
    programDisplay_->setFont(nameFont(18));
    const cg::Size before = programDisplayImageView_->frame().size;
    programDisplayImageView_->setFrame(kProgramNameFrame);
    progButton_->setFrame(grown(kProgramNameFrame, 2));
    SetButtonFrameWithInsets(*progDecButton_, kProgramDecFrame, {4, 0, 4, 0});
    SetButtonFrameWithInsets(*progIncButton_, kProgramIncFrame, {4, 0, 4, 0});
    // The picture is drawn at the view's size, so only a change of size makes a new one necessary.
    if (before != programDisplayImageView_->frame().size)
        buildProgramNameImage();
    // Each view is brought in front of the one before it, so the order of this list is the
    // stacking order. progButton_ comes last and ends up above the name picture it covers; moved
    // earlier, it would lie beneath it.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{programDisplayImageView_, progDecButton_,
                                                                   progIncButton_, progButton_})
        if (auto* parent = view->superview())
            parent->bringSubviewToFront(view.get());
}

// ---- pages

cg::Rect CadrixAUv3ViewController::laneFrame(const cg::Rect& frame, int lane) const {
    // Turns a lane 0 frame in panel coordinates into the given lane's frame on a page. For lane 2,
    // {34, 193} moves right by 184 and up by 131 and becomes {218, 62}.
    return frame.offsetBy(kLanePitch * lane, -kPageTop);
}

void CadrixAUv3ViewController::place(const std::shared_ptr<ui::Control>& control, int page, int lane, int offset) {
    // Lane 3 with offset 7 gives 43. The tag set here replaces whatever the control had before,
    // and it is the index under which the control is entered in uiControls, so the two always
    // agree for controls placed this way.
    const int tag = kLaneStride * lane + offset;
    control->setTag(tag);
    layout_->pages[size_t(page)]->addSubview(control);
    if (size_t(tag) < layout_->uiControls.size())
        layout_->uiControls[size_t(tag)] = control;
}

void CadrixAUv3ViewController::preparePage(int page) {
    if (page == 0)
        setupMacros(kEditSpecs, std::size(kEditSpecs), page);
    else if (page == 1)
        setupMacros(kIFXSpecs, std::size(kIFXSpecs), page);
    else if (page == 2)
        setupMacroControlsForMixer(page);
}

// Repeats the same specs for each lane; only the x position and the parameter index differ from
// lane to lane.
void CadrixAUv3ViewController::setupMacros(const MacroControlSpec* specs, size_t count, int page) {
    for (int lane = 0; lane < kLanes; ++lane)
        for (size_t s = 0; s < count; ++s) {
            const MacroControlSpec& spec = specs[s];
            const cg::Rect frame = laneFrame(spec.frame, lane);
            std::shared_ptr<ui::Control> control;
            if (spec.kind == MacroControlKind::Knob) {
                // Option 1 picks the bidirectional strip. In the tables only offset 4 has it, the
                // parameter whose tooltip runs from -24 to +24 around a centre of zero.
                control = makeFilmstripKnob(frame, spec.option == 1 ? kBiDirectionalKnob : kSweepKnob,
                                            kLaneStride * lane + spec.offset, spec.offset, kKnobFrames);
            } else if (spec.kind == MacroControlKind::ToggleSwitch) {
                auto toggle = std::make_shared<SVToggleSwitch>(frame);
                toggle->setToggleImages(toggleImages(*this, spec.offset));
                toggle->addTarget([this](ui::Control& c) { buttonControlChanged(c); },
                                  ui::ControlEvents::ValueChanged);
                control = toggle;
            }
            // A kind that neither branch handles leaves the pointer null, and the spec is passed
            // over.
            if (control)
                place(control, page, lane, spec.offset);
        }
}

void CadrixAUv3ViewController::setupMacroControlsForMixer(int page) {
    for (int lane = 0; lane < kLanes; ++lane) {
        // The knob is made with 2 as its index in every lane; place() then gives it the real tag,
        // 12 * lane + 2, so it must not be added to the page by other means.
        place(makeFilmstripKnob(laneFrame({34, 193, 55, 55}, lane), kBiDirectionalKnob, 2, 2, kKnobFrames), page,
              lane, 2);
        auto mute = std::make_shared<ToggleButton>(laneFrame({23, 266, 39, 24}, lane));
        mute->setMinimum(0);
        mute->setMaximum(1);
        mute->setValue(0);
        mute->setOffImage(loadImage("Cadrix_Mute_Off"));
        mute->setOnImage(loadImage("Cadrix_Mute_On"));
        mute->addTarget([this](ui::Control& c) { buttonControlChanged(c); }, ui::ControlEvents::ValueChanged);
        place(mute, page, lane, 3);
        auto group = std::make_shared<SVToggleSwitch>(laneFrame({65, 270, 33, 18}, lane));
        // Three pictures give this switch three states, unlike the other toggles, which have two.
        group->setToggleImages({loadImage("Cadrix_Group_Off"), loadImage("Cadrix_Group_A"), loadImage("Cadrix_Group_B")});
        group->addTarget([this](ui::Control& c) { buttonControlChanged(c); }, ui::ControlEvents::ValueChanged);
        place(group, page, lane, 5);
        auto level = std::make_shared<SVSlider>(laneFrame({-15, 354, 154, 40}, lane), loadImage("Cadrix_Slider"));
        level->setStyle(1);
        addContinuousTargets(*level);
        place(level, page, lane, 1);
    }
}

void CadrixAUv3ViewController::tabButtonPushed(ui::Control& sender) {
    // Only a tab that is now on and differs from the shown page goes further. The new page number
    // must be stored before refreshUI, which reads it again and would otherwise bring the old page
    // back.
    auto* tab = dynamic_cast<SVToggleButton*>(&sender);
    if (!tab || !tab->on() || !layout_ || uint64_t(sender.tag()) == layout_->currentPageNumber)
        return;
    layout_->currentPageNumber = uint64_t(sender.tag());
    refreshLayout(int(sender.tag()));
    refreshUI();
}

// Shows the given page without recording it; currentPageNumber is the caller's business. Nothing
// happens for a page outside 0 to 2 or before all three page views exist.
void CadrixAUv3ViewController::refreshLayout(int page) {
    if (!layout_ || page < 0 || page >= kPages || layout_->pages.size() != size_t(kPages))
        return;
    // Adding a view that already has a parent moves it, so the same eight buttons follow the
    // visible page.
    for (const auto& wave : layout_->waveButtons)
        layout_->pages[size_t(page)]->addSubview(wave);
    // On the mixer page the level sliders need this space: their frames span 223 to 263 in page
    // coordinates, and the pad view starts at 238.
    layout_->padView->setHidden(page == 2);
    // Sets each tab, not just the pushed one, so exactly one stays on even when the page was
    // changed by something other than a touch.
    for (const auto& tab : layout_->tabButtons)
        tab->setOn(tab->tag() == page);
    for (const auto& pageView : layout_->pages)
        pageView->setHidden(pageView->tag() != page);
    layout_->rootBackView->setImage(loadImage("Cadrix_Layer_" + std::to_string(page)));
}

// ---- layout pass

void CadrixAUv3ViewController::viewWillAppear(bool animated) {
    SorvikPanelEditorController::viewWillAppear(animated);
}

void CadrixAUv3ViewController::viewWillLayoutSubviews() {
    // Runs on every layout pass, so the work must bear repeating; the name comparisons in
    // updateWaveButton and updateEffectControls keep it from redrawing unchanged texts. An open
    // popover does not survive the pass and is closed without animation.
    SorvikPanelEditorController::viewWillLayoutSubviews();
    updateControls();
    updateProgramControls();
    dismissPopover(false);
    refreshUI();
}

void CadrixAUv3ViewController::updateControls() {
    // The base class works through the control table; the wave buttons and the effect section show
    // drawn names and therefore need their own calls.
    SorvikPanelEditorController::updateControls();
    for (int lane = 0; lane < kLanes; ++lane)
        updateWaveButton(lane);
    updateEffectControls();
}

void CadrixAUv3ViewController::refreshUI() {
    // Lets callers come before the views are built or after they are released.
    if (!layout_ || !layout_->rootView)
        return;
    layout_->rootView->setHidden(false);
    refreshLayout(int(layout_->currentPageNumber));
    updateControls();
    refreshPadButtons();
}

// Turns all pads dark, including one lit by a note that is still held; it stays dark until the
// next note on for that pad.
void CadrixAUv3ViewController::refreshPadButtons() {
    if (!layout_)
        return;
    for (const auto& pad : layout_->padButtons)
        pad->setHighlighted(false);
}

// ---- value flow

void CadrixAUv3ViewController::buttonControlChanged(ui::Control& sender) {
    // The value goes first so that the tooltip, which reads the parameter, shows the new state.
    // The false asks for the tooltip even though isTooltipExcluded names these controls.
    controlValueChanged(sender);
    showTooltip(sender, false);
}

bool CadrixAUv3ViewController::isTooltipExcluded(int64_t tag) const {
    // The effect section starts at 96 and has to be kept out of the remainder test. The offsets
    // listed below are the five that report through buttonControlChanged; tag 43, for example,
    // leaves 7 and is excluded.
    if (tag < 0 || tag >= kLanes * kLaneStride)
        return false;
    switch (tag % kLaneStride) {
    case 3:
    case 5:
    case 6:
    case 7:
    case 10:
        return true;
    default:
        return false;
    }
}

void CadrixAUv3ViewController::parameterUpdated(int index) {
    if (!layout_ || index < 0 || size_t(index) >= layout_->uiControls.size() || !layout_->uiControls[size_t(index)])
        return;
    const auto control = layout_->uiControls[size_t(index)];
    // Comes before the tracking test, so the tooltip's model gets the value in both cases.
    if (tooltipViewModel_)
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    // While a finger holds the control, its value is not written back, since that could pull it
    // away from the finger; only the tooltip follows.
    if (auto* asControl = dynamic_cast<ui::Control*>(control.get()); asControl && asControl->isTracking()) {
        showTooltip(*asControl);
        return;
    }
    // 96 is caught first because its button shows a drawn name and not a value. Below 96, a
    // multiple of 12 is a lane's wave, so 36 redraws lane 3, while 37 or 97 is an ordinary control
    // value.
    if (index == kEffectType)
        updateEffectControls();
    else if (index >= kLanes * kLaneStride || index % kLaneStride != 0)
        updateControlValue(*control);
    else
        updateWaveButton(index / kLaneStride);
}

// ---- text pictures

std::shared_ptr<ui::Image> CadrixAUv3ViewController::textImage(cg::Size size,
                                                               const std::function<void(cg::Context&)>& draw) {
    // An empty size gives no picture and is not counted. Callers pass lambdas that refer to their
    // local variables, so draw must not be kept for use after the caller has returned.
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    ++textImagesDrawn_;
    return ui::Image::imageWithSize(size, 0, false, draw);
}

void CadrixAUv3ViewController::updateWaveButton(int lane) {
    if (!layout_ || lane < 0 || lane >= kLanes || size_t(kLaneStride * lane) >= layout_->uiControls.size())
        return;
    auto* button = dynamic_cast<ui::Button*>(layout_->uiControls[size_t(kLaneStride * lane)].get());
    if (!button)
        return;
    // Empty without a processor, a library or samples: the button keeps what it shows.
    const std::string name = retrieveWaveName(kLaneStride * lane);
    // The hidden title holds the last drawn name, so an equal one spares the measuring and drawing
    // below.
    if (name.empty() || button->titleForState(ui::ControlState::Normal) == name)
        return;
    button->setTitle(name, ui::ControlState::Normal);
    const cg::Rect bounds = button->bounds();
    char number[16];
    std::snprintf(number, sizeof number, "%02d", lane + 1);
    const std::string laneNumber = number;
    // The stand-in face is wider and taller than the display face the layout was made for:
    // the number takes a smaller line at the top, and the name, below it, the largest size
    // up to 13 at which it fits the display, so neither is cut by the box.
    const auto attributesOf = [](const ui::Font& font) {
        cg::TextAttributes attributes = font.textAttributes();
        attributes.alignment = cg::TextAlignment::Center;
        attributes.wraps = false;
        return attributes;
    };
    // For a button 71 points wide this leaves 62: the name box starts 3 points in and ends 6
    // before the right edge.
    const double width = bounds.width() - 9;
    const ui::Font numberFont = nameFont(10);
    const double numberLine = cg::Context::measureText(laneNumber, attributesOf(numberFont), 0).height;
    const cg::Rect numberRect{bounds.minX(), bounds.minY() + 1, bounds.width(), numberLine};
    ui::Font font = nameFont(13);
    // Tries 13, 12.5 and so on down to 7; steps of a half are exact in floating point, so 7 itself
    // is tried. If even that does not fit, the font stays at 7 and the drawing clips the name.
    for (double size = 13; size >= 7; size -= 0.5) {
        font = nameFont(size);
        const cg::Size used = cg::Context::measureText(name, attributesOf(font), 0);
        if (used.width <= width && numberRect.maxY() + used.height <= bounds.maxY() - 1)
            break;
    }
    // The height ends one point above the lower edge, the same limit the loop tested. Both must
    // change together, or a size accepted above could be cut here.
    const cg::Rect nameRect{bounds.minX() + 3, numberRect.maxY(), width,
                            bounds.maxY() - 1 - numberRect.maxY()};
    auto image = textImage(bounds.size, [&](cg::Context& c) {
        ui::drawString(c, laneNumber, numberRect,
                       themedText(numberFont, cg::TextAlignment::Center, ui::LineBreakMode::Clipping));
        ui::drawString(c, name, nameRect,
                       themedText(font, cg::TextAlignment::Center, ui::LineBreakMode::Clipping));
    });
    // Tells the layout check which texts the picture contains. The boxes and fonts must be the
    // ones used in the drawing above, or the check would judge something that is not on the panel.
    EditorLayoutCheck::describePaintedTexts(
        image, {{laneNumber, numberRect, attributesOf(numberFont)}, {name, nameRect, attributesOf(font)}});
    button->setImage(image, ui::ControlState::Normal);
}

void CadrixAUv3ViewController::updateEffectControls() {
    // Also called before there is a plug-in, in which case the section keeps what it shows.
    if (!layout_ || !layout_->effectDisplayImageView || !getPlugin())
        return;
    const int type = selectedEntry(fxLibrary_, kEffectType);
    const std::string name = fxLibrary_.getSampleName(type);
    // effectTypeName remembers the text last drawn. It starts empty, so the first name that is not
    // empty causes the first drawing.
    if (name != layout_->effectTypeName) {
        layout_->effectTypeName = name;
        const cg::Rect bounds = layout_->effectDisplayImageView->bounds();
        layout_->effectDisplayImageView->setImage(textImage(bounds.size, [&](cg::Context& c) {
            ui::drawString(c, name, bounds.offsetBy(0, -1),
                           themedText(nameFont(18), cg::TextAlignment::Center, ui::LineBreakMode::CharWrapping));
        }));
    }
    // The captions are plain labels and are set on each call, outside the name comparison.
    layout_->effectEditLabel1->setText(fxLibrary_.getSampleInfo(type, 0));
    layout_->effectEditLabel2->setText(fxLibrary_.getSampleInfo(type, 1));
}

void CadrixAUv3ViewController::programNameUpdated() {
    // The hidden label is the source of the name, and programName_ is the copy last drawn; equal
    // texts need no new picture.
    if (!programDisplay_ || programDisplay_->text() == programName_)
        return;
    programName_ = programDisplay_->text();
    buildProgramNameImage();
}

void CadrixAUv3ViewController::buildProgramNameImage() {
    if (!programDisplayImageView_ || !programDisplay_)
        return;
    const cg::Rect bounds = programDisplayImageView_->bounds();
    // Draws the stored copy and not the label's text, so a redraw after a change of size shows the
    // same name as before.
    const std::string name = programName_;
    const ui::Font font = programDisplay_->font();
    programDisplayImageView_->setImage(textImage(bounds.size, [&](cg::Context& c) {
        ui::drawString(c, name, bounds.offsetBy(6, -1),
                       themedText(font, cg::TextAlignment::Left, ui::LineBreakMode::Clipping));
    }));
}

// ---- pickers

void CadrixAUv3ViewController::waveButtonPushed(ui::Control& sender) {
    // Each link from processor to library may be missing, and then the tap does nothing. It is
    // also ignored while something is already presented.
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    velmar::pelk::SampleLibrary* library = generator ? generator->getSampleLibrary() : nullptr;
    if (!getPlugin() || !library || isPresenting())
        return;
    std::vector<int> indexes;
    std::vector<std::string> names;
    for (int lane = 0; lane < kLanes; ++lane) {
        // indexes and names run in parallel: 0, 12 up to 84 beside "01" to "08". The picker
        // receives both lists, so they need the same length and order.
        indexes.push_back(kLaneStride * lane);
        char name[16];
        std::snprintf(name, sizeof name, "%02d", lane + 1);
        names.emplace_back(name);
    }
    // Turns the button's tag into a column: tag 36 is the fourth entry and gives column 3. A tag
    // outside the list ends the call.
    const auto at = std::find(indexes.begin(), indexes.end(), int(sender.tag()));
    if (at == indexes.end())
        return;
    auto picker = std::make_shared<CadrixSampleTableViewController>();
    picker->setPreferredContentSize({600, 500});
    picker->setDatasource(library);
    picker->setAudioUnit(audioUnit());
    picker->setTargetIndexes(indexes);
    picker->setTargetColumn(long(at - indexes.begin()));
    picker->setTargetIndexNames(names);
    // Only a weak reference is kept; the navigation controller holds the picker. Once that is
    // gone, lock() gives null and padTouchedDown passes no picker on.
    waveListViewController_ = picker;
    auto navigation = std::make_shared<ui::NavigationController>(picker);
    navigation->setNavigationBarHidden(true);
    presentPopover(navigation, sender);
}

void CadrixAUv3ViewController::effectButtonPushed(ui::Control& sender) {
    if (!getPlugin() || isPresenting())
        return;
    // Passes the address of a member, so the list must not be used after this controller is
    // destroyed.
    presentParameterList(&fxLibrary_, kEffectType, "Effect", sender, {140, 320});
}

// ---- pads

void CadrixAUv3ViewController::padTouchedDown(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (!getPlugin() || pad < 0 || pad >= kLanes)
        return;
    // Pads 0 to 7 play notes 36 to 43. The pad is not lit here: that happens in
    // noteEventProceeded, so notes from other sources light it in the same way.
    noteOn(kFirstPadNote + pad, kPadVelocity, fnd::hostTime());
    // The temporary shared pointer from lock() lasts until the end of this statement, which keeps
    // the picker alive during the call. The pointer is null when no picker is open.
    padTouchFeedback(sender, pad, waveListViewController_.lock().get(), rippleFx_.get());
}

void CadrixAUv3ViewController::padTouchedUp(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (!getPlugin() || pad < 0 || pad >= kLanes)
        return;
    // Has to form the note number exactly as padTouchedDown does, or the sounding note would not
    // be released.
    noteOff(kFirstPadNote + pad, fnd::hostTime());
}

void CadrixAUv3ViewController::noteEventProceeded(int status, int note, int) {
    if (!layout_ || note < kFirstPadNote || note >= kFirstPadNote + kLanes ||
        size_t(note - kFirstPadNote) >= layout_->padButtons.size())
        return;
    auto& pad = *layout_->padButtons[size_t(note - kFirstPadNote)];
    // The comparison is with the whole status byte, so note on and note off count only on the
    // first MIDI channel; 145, for example, leaves the pad as it is.
    if (status == 144)
        pad.setHighlighted(true);
    else if (status == 128)
        pad.setHighlighted(false);
}

// ---- tooltips

void CadrixAUv3ViewController::showTooltip(ui::Control& sender, bool exclude) {
    if (getPlugin())
        SorvikPanelEditorController::showTooltip(sender, exclude);
}

std::string CadrixAUv3ViewController::getTooltipCaption(int index) const {
    if (index == kEffectEdit1 || index == kEffectEdit2) {
        // What these two knobs control depends on the selected effect, so the caption is looked up
        // from the current value of parameter 96. The difference passed on is 0 for index 97 and 1
        // for 98.
        const int type =
            CParameter::QuantizeToInt(getMacroParameter(kEffectType), SXCadrixFxLibrary::numEffects(), 0);
        return CadrixTooltipProvider::effectParameterCaption(type, unsigned(index - kEffectEdit1));
    }
    return SorvikPanelEditorController::getTooltipCaption(index);
}

std::string CadrixAUv3ViewController::getTooltipText(int index) const {
    const float value = getMacroParameter(index);
    if (!getPlugin())
        return getMacroParameterDisplay(index, value);
    // The range test keeps the effect section out: 98 leaves remainder 2, and without the test the
    // second effect knob would be written as a pan position.
    if (index >= 0 && index < kLanes * kLaneStride) {
        if (index % kLaneStride == 2)
            return panpot2NSString(value);
        // Maps 0 to 1 onto 49 whole steps, rounded to the nearest: 0 gives -24, 0.5 gives 0 and 1
        // gives +24.
        if (index % kLaneStride == 4)
            return intensity2NSString(int(48 * value + 0.5f) - 24);
    }
    return SorvikPanelEditorController::getTooltipText(index);
}

std::string CadrixAUv3ViewController::panpot2NSString(float value) {
    // Rounds to 0 to 127 and treats 0 like 1, which makes both sides equally long: 0 gives -63,
    // 0.5 gives 64 and so 0, and 1 gives +63. The upper limit holds for values above 1 too.
    const int a = std::min(int(127 * value + 0.5f), 127);
    return intensity2NSString((a < 2 ? 1 : a) - 64);
}

std::string CadrixAUv3ViewController::intensity2NSString(int value) {
    // The sign is written separately from the absolute value so that positive numbers get a plus
    // and zero gets none: "-7", "0", "+7".
    const char* sign = value < 0 ? "-" : value > 0 ? "+" : "";
    return sign + std::to_string(std::abs(value));
}
