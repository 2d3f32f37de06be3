/*
 * Builds the instrument's editor and keeps it in step with the plugin's macro parameters.
 * viewDidLoad makes the keyboard, program section, screen and tabs, then the pages, whose controls
 * come from one table of rows. The parameter index in a control's tag is the link in both
 * directions: a user's change goes to the parameter with that index, and a refresh reads the same
 * index back. Page changes go through the current page number in layout_, from which updatePage
 * works out what is visible. While the view is on screen a timer redraws the moving background,
 * one picture shared by the side-by-side screen layers.
 */
#include "FornelAUv3ViewController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "FornelAUv3/SXFornelSampleLibrary.h"
#include "FornelTooltipProvider.h"
#include "FornelValueSlider.h"
#include "effects/CommonFxLibrary.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/ToggleButton.h"

using velmar::sorvik::plugin::fornel::SXFornelSampleLibrary;

namespace {

// Each editor draws its landscape and screen offsets from its own engine, seeded alike so
// the panel looks the same every time it is drawn.
constexpr uint32_t kScreenSeed = 0x46524e4c;

// Indexed by page number in updatePage, so the order must follow the page order. The two INFO
// entries keep the lookup in range for the information pages, where the label itself is hidden.
constexpr const char* kZoneNames[] = {"OSC", "PITCH", "AMP", "FLT", "LFO", "MISC", "INFO", "INFO"};

struct Tab {
    const char* prefix;
    double x, y;
};
// A tab's place in this table becomes its place in tabButtons, and the segmented control's current
// index is used as the page number. Reordering the rows without the pages would open the wrong
// page.
constexpr Tab kTabs[] = {{"Page_Osc_", 97, 209},     {"Page_Pitch_", 175, 195}, {"Page_Amp_", 175, 225},
                         {"Page_Filter_", 256, 179}, {"Page_Lfo_", 256, 209},   {"Page_Misc_", 256, 242}};

// The lambda takes an unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold for bytes above 127. Works byte by byte, so multi-byte characters are not
// converted as a whole.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::shared_ptr<ui::Label> makeLabel(const cg::Rect& frame, const ui::Font& font,
                                     ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextAlignment(alignment);
    label->setTextColor(ui::Color::whiteColor());
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

// Has no title or image, so it is a bare touch area laid over artwork or over a whole page.
std::shared_ptr<ui::Button> makeInvisibleButton(const cg::Rect& frame) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    button->setBackgroundColor(ui::Color::clearColor());
    return button;
}

} // namespace

// Each row gives the page, caption, macro parameter index, kind of control, column (0 or 1) and
// row (0 to 3). Indices such as 5, 6 and 10 have no row, so their slots in uiControls stay null
// and loops over it must test for that. A new list button also needs its index in listOf_ and in
// the picker table of selectButtonPushed, or it shows no entry name and opens nothing.
const std::vector<FornelAUv3ViewController::ControlRow>& FornelAUv3ViewController::controlRows() {
    static const std::vector<ControlRow> rows = {
        {kOsc, "PCM SELECT", 0, kMultisoundButton, 0, 0},
        {kOsc, "CH 1 LEVEL", 1, kSlider, 0, 1},
        {kOsc, "CH 2 LEVEL", 2, kSlider, 0, 2},
        {kOsc, "CH 3 LEVEL", 3, kSlider, 0, 3},
        {kOsc, "DETUNE", 7, kSlider, 1, 1},
        {kOsc, "DELAY", 9, kSlider, 1, 2},
        {kOsc, "DELAY BPM SYNC", 8, kOnOffSwitch, 1, 3},
        {kPitch, "EG INT", 14, kCenteredSlider, 0, 0},
        {kPitch, "LFO DEPTH", 15, kCenteredSlider, 0, 1},
        {kPitch, "OCTAVE", 4, kListButton, 0, 2},
        {kPitch, "PORTAMENTO", 12, kSlider, 0, 3},
        {kPitch, "EG START LEVEL", 16, kCenteredSlider, 1, 0},
        {kPitch, "EG ATTACK TIME", 17, kCenteredSlider, 1, 1},
        {kPitch, "EG ATTACK LEVEL", 18, kSlider, 1, 2},
        {kPitch, "EG DECAY TIME", 19, kSlider, 1, 3},
        {kAmp, "OUTPUT LEVEL", 22, kSlider, 0, 0},
        {kAmp, "LFO DEPTH", 24, kCenteredSlider, 0, 1},
        {kAmp, "EG ATTACK TIME", 25, kSlider, 1, 0},
        {kAmp, "EG DECAY TIME", 26, kSlider, 1, 1},
        {kAmp, "EG SUSTAIN LEVEL", 27, kSlider, 1, 2},
        {kAmp, "EG RELEASE TIME", 28, kSlider, 1, 3},
        {kFilter, "CUTOFF", 29, kSlider, 0, 0},
        {kFilter, "RESONANCE", 30, kSlider, 0, 1},
        {kFilter, "EG INT", 31, kCenteredSlider, 0, 2},
        {kFilter, "LFO DEPTH", 32, kCenteredSlider, 0, 3},
        {kFilter, "EG ATTACK TIME", 33, kSlider, 1, 0},
        {kFilter, "EG DECAY TIME", 34, kSlider, 1, 1},
        {kFilter, "EG SUSTAIN LEVEL", 35, kSlider, 1, 2},
        {kFilter, "EG RELEASE TIME", 36, kSlider, 1, 3},
        {kLfo, "WAVEFORM", 37, kListButton, 0, 0},
        {kLfo, "FREQUENCY", 40, kSlider, 0, 1},
        {kLfo, "BPM SYNC", 39, kOnOffSwitch, 0, 2},
        {kLfo, "KEY SYNC", 38, kOnOffSwitch, 0, 3},
        {kLfo, "FADE IN", 42, kSlider, 1, 0},
        {kMisc, "EFFECT TYPE", 43, kListButton, 0, 0},
        {kMisc, "EFFECT EDIT 1", 44, kSlider, 0, 1},
        {kMisc, "EFFECT EDIT 2", 45, kSlider, 0, 2},
        {kMisc, "VOICE MODE", 46, kListButton, 1, 0},
        {kMisc, "BEND RANGE", 13, kListButton, 1, 1},
    };
    return rows;
}

FornelAUv3ViewController::FornelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<FornelTooltipProvider>(),
                                       FornelImageLocator::bundle()),
      fxLibrary_(std::make_unique<velmar::pelk::CommonFxLibrary>()),
      fornelSampleLibrary_(std::make_unique<FornelSampleLibrary>()),
      lfoWaveformLibrary_(FornelStringArrayLibrary::lfoWaveformLibrary()),
      bendRangeLibrary_(FornelStringArrayLibrary::bendRangeLibrary()),
      voiceModeLibrary_(FornelStringArrayLibrary::voiceModeLibrary()),
      octaveLibrary_(FornelStringArrayLibrary::octaveLibrary()), random_(kScreenSeed) {
    stackNotes_.fill(0);
    // Set here because setupPages_ creates this many pages and tabButtonPushed refuses page
    // numbers from this value up.
    layout_.numberOfPages = kPageCount;
    backgroundImageGenerator_ = std::make_unique<FornelBackgroundImageGenerator>(
        float(screenRect().width()), float(screenRect().height()));
    // Takes the first draw of random_; setupBackgroundScreen_ takes the following ones. Adding,
    // removing or moving a draw changes both the landscape and the layers' offsets.
    backgroundImageGenerator_->setSeed(uint32_t(random_()));
    auto tiles = [this](std::initializer_list<const char*> names) {
        FornelBackgroundImageGenerator::Tiles out;
        // A name whose image does not load is left out, so a set can hold fewer tiles than names
        // and the share of each remaining tile changes.
        for (const char* name : names)
            if (auto image = loadImage(name))
                out.push_back(std::move(image));
        return out;
    };
    // The back set lists its first tile twice: it comes up twice as often.
    backgroundImageGenerator_->setBackTiles(
        tiles({"Fornel_BG_Back_1", "Fornel_BG_Back_1", "Fornel_BG_Back_2"}));
    backgroundImageGenerator_->setUpperTiles(
        tiles({"Fornel_BG_Upper_Front_1", "Fornel_BG_Upper_Front_2", "Fornel_BG_Upper_Front_3"}));
    backgroundImageGenerator_->setLowerTiles(
        tiles({"Fornel_BG_Lower_Front_1", "Fornel_BG_Lower_Front_2", "Fornel_BG_Lower_Front_3"}));
}

// The timer stops and pending calls are cancelled before the layout goes, because timerFired
// writes to the screen layers that tearDownLayout_ removes. The view is touched only if it was
// loaded, so destroying an editor that was never shown does not ask for one.
FornelAUv3ViewController::~FornelAUv3ViewController() {
    if (displayTimer_)
        displayTimer_->stop();
    fnd::RunLoop::main().cancelPerforms(this);
    removeObserver();
    tearDownLayout_();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// Created on the first request, so set-up code can ask for images in whatever order it runs. The
// reference stays valid as long as the controller does.
SVFornelImageDistributor& FornelAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVFornelImageDistributor>();
    return *imageManager_;
}

ui::Font FornelAUv3ViewController::retrieveDisplayFont(double size) {
    return ui::Font::fontWithName("PressStart2P", size);
}

// ---- set-up

void FornelAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupBaseView(imageManager().image(SVFornelImageDistributor::kBackground), ui::ContentMode::Top);

    // The images go in by position: white key off and on, then black key off and on. Changing the
    // order would swap the pictures of the keys.
    SVScaledPad::KeyImages keys;
    for (int i : {SVFornelImageDistributor::kKeyWhiteOff, SVFornelImageDistributor::kKeyWhiteOn,
                  SVFornelImageDistributor::kKeyBlackOff, SVFornelImageDistributor::kKeyBlackOn})
        keys.push_back(imageManager().image(i));
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         imageManager().image(SVFornelImageDistributor::kOctDownOff),
                         imageManager().image(SVFornelImageDistributor::kOctUpOff), nullptr, keys);
    // The section was set up with the released pictures only, so the pressed ones are added once
    // the octave buttons exist.
    octaveDownButton_->setImage(imageManager().image(SVFornelImageDistributor::kOctDownOn),
                                ui::ControlState::Highlighted);
    octaveUpButton_->setImage(imageManager().image(SVFornelImageDistributor::kOctUpOn),
                              ui::ControlState::Highlighted);

    setupProgramSection_();
    setupBackgroundScreen_();

    setupTooltipColor();
    tooltip_->setTextColor(ui::Color::blackColor());
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(221 / 255.0, 213 / 255.0, 195 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(72 / 255.0, 69 / 255.0, 62 / 255.0, 0.95));

    displayTimer_ = std::make_unique<AUv3TimerObject>();
    // The aliasing constructor makes a pointer that shares ownership of the controller but points
    // to its delegate base. shared_from_this needs the controller to be owned by a shared_ptr
    // already, so this cannot move into the constructor.
    displayTimer_->setDelegate(std::shared_ptr<AUv3TimerObjectDelegate>(shared_from_this(), this));

    // The order matters from here: setupMacroControls_ creates the pages, the two information
    // set-ups look theirs up by index and return if it is not there, and updatePage then shows the
    // current page with everything in place.
    setupTab_();
    setupMacroControls_();
    setupGameInfoPageControls_();
    setupOrvalleInfoPageControls_();
    updatePage();
}

void FornelAUv3ViewController::setupProgramSection_() {
    ProgramSectionLayout section;
    section.decImage = loadImage("Fornel_ProgDown_Off");
    section.incImage = loadImage("Fornel_ProgUp_Off");
    section.decFrame = progDecFrame();
    section.decInsets = {4, 4, 4, 0};
    section.incFrame = progIncFrame();
    section.incInsets = {4, 0, 4, 4};
    section.buttonFrame = progButtonFrame();
    section.displayFrame = progDisplayFrame();
    setupProgramButtons(section);
    progDecButton_->setImage(loadImage("Fornel_ProgDown_On"), ui::ControlState::Highlighted);
    progIncButton_->setImage(loadImage("Fornel_ProgUp_On"), ui::ControlState::Highlighted);
    programDisplay_->setTextColor(ui::Color::whiteColor());
    programDisplay_->setFont(retrieveDisplayFont());
}

// Places numScreens() layers side by side over the screen area, each with its own random dimming
// and small offset, so that the one picture looks like separate panes. The layers carry no picture
// of their own; timerFired gives each its slice.
void FornelAUv3ViewController::setupBackgroundScreen_() {
    auto screen = std::make_shared<ui::View>(screenRect());
    screen->setUserInteractionEnabled(false);
    baseView_->addSubview(screen);
    layout_.backgroundView = screen;
    const double w = screenRect().width() / numScreens();
    for (int k = 0; k < numScreens(); ++k) {
        auto layer = ca::Layer::layer();
        layer->setShouldRasterize(true);
        layer->setRasterizationScale(0.9);
        layer->setMinificationFilter(ca::Filter::Nearest);
        // The middle third is dimmed less than the outer two.
        const int r = std::uniform_int_distribution<int>(0, k == 1 ? 9 : 29)(random_);
        // A draw of 29 on an outer layer gives an opacity of 0.71, while the middle layer draws at
        // most 9 and so stays at 0.91 or above.
        layer->setOpacity((100.0 - r) / 100.0);
        layer->setCornerRadius(3);
        layer->setMasksToBounds(true);
        // The horizontal draw moves the layer by -1 or 0 points and the vertical one by -1.5, -0.5
        // or 0.5. Both are separate statements so that the order of the draws is fixed; as
        // arguments of one call their order would be unspecified.
        const int u = std::uniform_int_distribution<int>(0, 1)(random_);
        const int v = std::uniform_int_distribution<int>(0, 2)(random_);
        layer->setFrame({k * w + (u - 1), v - 1.5, w, screenRect().height()});
        screen->layer()->addSublayer(layer);
        layout_.screenLayers.push_back(layer);
    }
    // The first frame stands on the screen until the timer runs.
    timerFired();
}

// Each piece is made only if it is not there yet, so a repeated call adds no second copy. The
// buttons and the segmented control are made together, with tabButtons as the test for both, and
// tearDownLayout_ clears both together too.
void FornelAUv3ViewController::setupTab_() {
    if (!layout_.zoneMapBackground) {
        layout_.zoneMapBackground = std::make_shared<ui::ImageView>(cg::Rect{97, 179, 211, 78});
        layout_.zoneMapBackground->setImage(loadImage("ZoneMap"));
        layout_.zoneMapBackground->setBackgroundColor(ui::Color::clearColor());
        layout_.zoneMapBackground->setUserInteractionEnabled(false);
        baseView_->addSubview(layout_.zoneMapBackground);
    }
    if (!layout_.zoneDisplayBackground) {
        layout_.zoneDisplayBackground = std::make_shared<ui::ImageView>(cg::Rect{338, 130, 77, 26});
        layout_.zoneDisplayBackground->setImage(loadImage("ZoneDisplayBackground"));
        layout_.zoneDisplayBackground->setBackgroundColor(ui::Color::clearColor());
        layout_.zoneDisplayBackground->setUserInteractionEnabled(false);
        baseView_->addSubview(layout_.zoneDisplayBackground);
    }
    if (!layout_.zoneNameLabel) {
        layout_.zoneNameLabel =
            makeLabel({340, 141, 75, 14}, retrieveDisplayFont(14), ui::TextAlignment::Center);
        layout_.zoneNameLabel->setAdjustsFontSizeToFitWidth(true);
        baseView_->addSubview(layout_.zoneNameLabel);
    }
    if (!layout_.tabButtons.empty())
        return;
    for (const Tab& tab : kTabs) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        // The picture names are the prefix plus a state, such as Page_Osc_Off and Page_Osc_On. The
        // On picture serves both for a finger on the tab and for the selected tab.
        button->setImage(loadImage(std::string(tab.prefix) + "Off"), ui::ControlState::Normal);
        const auto on = loadImage(std::string(tab.prefix) + "On");
        button->setImage(on, ui::ControlState::Highlighted);
        button->setImage(on, ui::ControlState::Selected);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        SetButtonFrameWithInsets(*button, {tab.x, tab.y, 52, 18}, {4, 4, 4, 4});
        baseView_->addSubview(button);
        layout_.tabButtons.push_back(button);
    }
    // These two must follow the six zone tabs in tabButtons: infoButtonPushed finds the game
    // button at index kGameInfo, and showPageLayout treats indices from there up as information
    // buttons.
    for (const cg::Rect& frame : {cg::Rect{258, 10, 252, 72}, cg::Rect{654, 16, 65, 66}}) {
        auto button = makeInvisibleButton(frame);
        button->addTarget([this](ui::Control& s) { infoButtonPushed(s); }, ui::ControlEvents::TouchDown);
        baseView_->addSubview(button);
        layout_.tabButtons.push_back(button);
    }
    layout_.pageControl = std::make_shared<VISegmentedControl>();
    layout_.pageControl->setMinimum(0);
    layout_.pageControl->setMaximum(1);
    // The control gets the information buttons as well, so its indices match the page numbers
    // throughout. Their page numbers are dropped in tabButtonPushed, since their own TouchDown
    // target already changes the page.
    layout_.pageControl->setButtons({layout_.tabButtons.begin(), layout_.tabButtons.end()});
    layout_.pageControl->addTarget([this](ui::Control& s) { tabButtonPushed(s); },
                                   ui::ControlEvents::ValueChanged);
}

// Information pages cover the whole screen area and the others only the parameter area, so
// controls must be placed relative to their own page's origin. Pages start hidden and
// showPageLayout reveals the current one.
void FornelAUv3ViewController::setupPages_() {
    for (uint64_t page = 0; page < layout_.numberOfPages; ++page) {
        auto view =
            std::make_shared<ui::ImageView>(isInfoPageIndex(page) ? screenRect() : screenParameterRect());
        addPage(view, page);
        view->setHidden(true);
        layout_.pages.push_back(view);
    }
}

// Needs the plugin for the number of parameters and their resolutions. Without it no pages are
// made, and the information set-ups that follow then return early as well.
void FornelAUv3ViewController::setupMacroControls_() {
    if (!getPlugin())
        return;
    // Sized by parameter count rather than by table rows, because the slots are addressed by
    // parameter index. It has to be filled with nulls before createControl_ stores into it.
    layout_.uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_.labels.clear();
    setupPages_();
    for (const ControlRow& row : controlRows())
        createControl_(row);
    updateControls();
}

std::shared_ptr<ui::Button> FornelAUv3ViewController::makeListButton_(const cg::Rect& frame) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    button->titleLabel()->setFont(retrieveDisplayFont());
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Top);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setBackgroundImage(ui::Image::imageWithSize({1, 1}, 1, false, nullptr), ui::ControlState::Normal);
    // Stands until updateControlValue writes the name of the chosen entry. A button whose tag has
    // no list in listOf_ would keep this text.
    button->setTitle("TEXT", ui::ControlState::Normal);
    button->addTarget([this](ui::Control& s) { selectButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
    return button;
}

// Makes the control and the caption for one table row and adds both to the row's page. A row whose
// page does not exist is skipped.
void FornelAUv3ViewController::createControl_(const ControlRow& row) {
    if (row.page >= layout_.pages.size())
        return;
    const auto& page = layout_.pages[row.page];
    // The cell is in the coordinates of the whole panel, while subviews are placed relative to
    // their page, so the page's origin is subtracted. Without this the controls would be shifted
    // by the page's own position.
    const cg::Rect cell = controlLayoutOnScreen(row.column, row.row);
    const double x = cell.minX() - page->frame().minX();
    const double y = cell.minY() - page->frame().minY();
    std::shared_ptr<ui::View> control;
    switch (row.kind) {
    case kSlider:
    case kCenteredSlider: {
        auto slider = std::make_shared<FornelValueSlider>(cg::Rect{x, y + 4.5, 135, 30});
        slider->setBaseLine(row.kind == kCenteredSlider ? 1 : 0);
        slider->setResolution(int32_t(getMacroParameterResolution(row.index)));
        addContinuousTargets(*slider);
        control = slider;
        break;
    }
    case kOnOffSwitch: {
        // The frame is larger than the picture to give a better touch target. With insets of 4 the
        // 20-point square leaves 12 points for the picture, whose left edge falls at x - 4 + 4 =
        // x, in line with the caption.
        auto toggle = std::make_shared<ToggleButton>(cg::Rect{x - 4, y + 10, 20, 20});
        toggle->setImageEdgeInsets({4, 4, 4, 4});
        toggle->setMinimum(0);
        toggle->setMaximum(1);
        toggle->setValue(0);
        toggle->setOffImage(loadImage("Fornel_ValueSwitch_Off"));
        toggle->setOnImage(loadImage("Fornel_ValueSwitch_On"));
        toggle->setHilitedImage(loadImage("Fornel_ValueSwitch_On"));
        toggle->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                          ui::ControlEvents::ValueChanged);
        control = toggle;
        break;
    }
    case kListButton:
        control = makeListButton_({x, y + 15, 135, 30});
        break;
    case kMultisoundButton: {
        // Spans both columns, from column 0's left edge to column 1's right edge.
        const cg::Rect right = controlLayoutOnScreen(1, row.row);
        control = makeListButton_({x, y + 15, right.maxX() - cell.minX(), 30});
        break;
    }
    }
    // This tag is how controlValueChanged, updateControlValue and the list pickers learn which
    // parameter a control stands for, so it must be the parameter index and not a running number.
    control->setTag(row.index);
    page->addSubview(control);
    // An index beyond the plugin's parameter count still gets a view on the page but no slot here,
    // so tearDownLayout_ takes it away only along with its page.
    if (row.index >= 0 && size_t(row.index) < layout_.uiControls.size())
        layout_.uiControls[size_t(row.index)] = control;

    auto caption =
        makeLabel({x, y, cell.width(), kLabelHeight}, retrieveDisplayFont(), ui::TextAlignment::Left);
    caption->setAdjustsFontSizeToFitWidth(true);
    caption->setText(upper(row.caption));
    // The caption carries the same tag as its control, so a tag alone does not tell the two apart.
    caption->setTag(row.index);
    page->addSubview(caption);
    layout_.labels.push_back(caption);
}

void FornelAUv3ViewController::setupGameInfoPageControls_() {
    if (layout_.pages.size() <= kGameInfo)
        return;
    const auto& page = layout_.pages[kGameInfo];
    // The positions below are written in panel coordinates, like the tab frames; subtracting the
    // page's origin turns them into page coordinates.
    const cg::Point origin = page->frame().origin;
    // The logo and the label start empty. updateGameInfo fills them from the current multisound,
    // and tests for null because it can run before they exist.
    if (!layout_.gameLogoImage) {
        layout_.gameLogoImage =
            std::make_shared<ui::ImageView>(cg::Rect{236 - origin.x, 176 - origin.y, 273, 66});
        layout_.gameLogoImage->setContentMode(ui::ContentMode::ScaleAspectFit);
        page->addSubview(layout_.gameLogoImage);
    }
    if (!layout_.gameCopyrightLabel) {
        layout_.gameCopyrightLabel = makeLabel({97 - origin.x, 254 - origin.y, 551, 18},
                                               retrieveDisplayFont(), ui::TextAlignment::Center);
        page->addSubview(layout_.gameCopyrightLabel);
    }
    if (!layout_.gameInfoCloseButton) {
        layout_.gameInfoCloseButton = makeInvisibleButton(page->bounds());
        layout_.gameInfoCloseButton->addTarget([this](ui::Control&) { closeInfoButtonPushed(); },
                                               ui::ControlEvents::TouchDown);
        page->addSubview(layout_.gameInfoCloseButton);
    }
}

void FornelAUv3ViewController::setupOrvalleInfoPageControls_() {
    if (layout_.pages.size() <= kOrvalleInfo)
        return;
    const auto& page = layout_.pages[kOrvalleInfo];
    const cg::Point origin = page->frame().origin;
    if (!layout_.orvalleInfoCloseButton) {
        layout_.orvalleInfoCloseButton = makeInvisibleButton(page->bounds());
        layout_.orvalleInfoCloseButton->addTarget([this](ui::Control&) { closeInfoButtonPushed(); },
                                                  ui::ControlEvents::TouchDown);
        page->addSubview(layout_.orvalleInfoCloseButton);
    }
    if (!layout_.orvalleInfoLogoImage) {
        layout_.orvalleInfoLogoImage =
            std::make_shared<ui::ImageView>(cg::Rect{341 - origin.x, 148 - origin.y, 70, 70});
        layout_.orvalleInfoLogoImage->setImage(imageManager().image(SVFornelImageDistributor::kOrvalleLogo));
        page->addSubview(layout_.orvalleInfoLogoImage);
    }
    if (!layout_.orvalleInfoLabels.empty())
        return;
    const auto& texts = orvalleInfoTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        // Lines are 13 points apart while the labels are 18 high, so neighbouring frames overlap
        // by 5 points. The third line, i = 2, starts at 226 + 26 = 252 in panel coordinates.
        auto label = makeLabel({92 - origin.x, 226 + 13.0 * double(i) - origin.y, 556, 18},
                               retrieveDisplayFont(), ui::TextAlignment::Center);
        label->setText(texts[i]);
        page->addSubview(label);
        layout_.orvalleInfoLabels.push_back(label);
    }
}

// Takes the controls, labels and buttons out of their parents before the pages go. Null slots in
// uiControls belong to parameters without a control. The lists are cleared as well, so later loops
// over them find nothing.
void FornelAUv3ViewController::tearDownLayout_() {
    for (const auto& control : layout_.uiControls)
        if (control)
            control->removeFromSuperview();
    layout_.uiControls.clear();
    for (const auto& layer : layout_.screenLayers)
        layer->removeFromSuperlayer();
    layout_.screenLayers.clear();
    for (const auto& label : layout_.labels)
        label->removeFromSuperview();
    layout_.labels.clear();
    for (const auto& button : layout_.tabButtons)
        button->removeFromSuperview();
    layout_.tabButtons.clear();
    layout_.pageControl.reset();
    for (const auto& page : layout_.pages)
        page->removeFromSuperview();
    layout_.pages.clear();
    // Makes a later updatePage hide the views that remain and return before it loads a page
    // picture.
    layout_.hidden = true;
}

// Names the overlaps that are intended, each with a reason. The entries hold plain pointers to
// views, so the list must be used while the layout still stands and be fetched again after it
// changes.
std::vector<EditorLayoutCheck::Allowance> FornelAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances;
    // A caption sits in the top margin of its own control's frame; a list button's title
    // sits at its top, and the foot of its touch area lies under the caption and slider of
    // the row below, which take the touches there.
    auto margined = [](const ui::View& v) {
        return dynamic_cast<const ui::Label*>(&v) || dynamic_cast<const ui::Button*>(&v);
    };
    for (const auto& page : layout_.pages) {
        const auto& views = page->subviews();
        // Compares each pair of a page's views once. A pair is listed only if it really overlaps
        // and at least one of the two is a label or a button; other overlaps get no allowance.
        for (size_t i = 0; i < views.size(); ++i)
            for (size_t j = i + 1; j < views.size(); ++j)
                if ((margined(*views[i]) || margined(*views[j])) &&
                    !views[i]->frame().intersection(views[j]->frame()).isEmpty())
                    allowances.push_back({"", "",
                                          "a caption or list title lies in the margin of a touch area",
                                          views[i].get(), views[j].get()});
    }
    if (layout_.zoneNameLabel && layout_.zoneDisplayBackground)
        allowances.push_back({"", "", "the zone name shows on its display", layout_.zoneNameLabel.get(),
                              layout_.zoneDisplayBackground.get()});
    // Only the buttons before kGameInfo sit on the map. The minimum also covers an empty
    // tabButtons, as after tearDownLayout_.
    if (layout_.zoneMapBackground)
        for (size_t i = 0; i < std::min<size_t>(layout_.tabButtons.size(), kGameInfo); ++i)
            allowances.push_back({"", "", "the zone tabs sit on the route map",
                                  layout_.zoneMapBackground.get(), layout_.tabButtons[i].get()});
    for (const auto& close : {layout_.gameInfoCloseButton, layout_.orvalleInfoCloseButton})
        if (close)
            allowances.push_back(
                {"*", "", "a touch anywhere on an information page closes it", nullptr, close.get()});
    return allowances;
}

// ---- life cycle

void FornelAUv3ViewController::viewWillAppear(bool animated) {
    SorvikInstrumentEditorController::viewWillAppear(animated);
    // Both callbacks capture a plain this, which is why the destructor calls removeObserver before
    // the controller goes away.
    addApplicationObservers([this] { appDidEnterBackground(); }, [this] { appWillEnterForeground(); });
    updateGameInfo();
}

void FornelAUv3ViewController::viewDidAppear(bool animated) {
    SorvikInstrumentEditorController::viewDidAppear(animated);
    startTimer();
}

// Runs on each layout pass, so it only refreshes what exists and must not add views. Besides
// fitting the base view it reads the page, controls, program and game title again.
void FornelAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    updatePage();
    updateControls();
    updateProgramControls();
    updateGameInfo();
}

void FornelAUv3ViewController::viewWillDisappear(bool animated) {
    SorvikInstrumentEditorController::viewWillDisappear(animated);
    // Pairs with the start in viewDidAppear, so no background pictures are generated while the
    // editor is off screen.
    stopTimer();
}

void FornelAUv3ViewController::startTimer() {
    if (!displayTimer_)
        return;
    // Stopping first means that a second start restarts the timer instead of adding to a running
    // one.
    displayTimer_->stop();
    displayTimer_->startWithInterval(kTimerInterval);
}

void FornelAUv3ViewController::stopTimer() {
    if (displayTimer_)
        displayTimer_->stop();
}

// Generates one picture and hands it to all the layers, so its cost does not grow with the number
// of screens. Without a plugin, or when no picture results, the layers keep what they showed
// before.
void FornelAUv3ViewController::timerFired() {
    if (!getPlugin() || !backgroundImageGenerator_)
        return;
    backgroundImageGenerator_->generate();
    const auto& frame = backgroundImageGenerator_->getOffscreenImage();
    if (!frame)
        return;
    // The contents rectangle is in fractions of the picture. With three screens, layer 1 shows the
    // part from 1/3 to 2/3 of the width at full height, so the slices join into one landscape.
    const double third = 1.0 / numScreens();
    for (size_t k = 0; k < layout_.screenLayers.size(); ++k) {
        layout_.screenLayers[k]->setContents(frame->cgImage());
        layout_.screenLayers[k]->setContentsRect({double(k) * third, 0, third, 1});
    }
}

// ---- values

void FornelAUv3ViewController::controlValueChanged(ui::Control& sender) {
    // The instrument's own slider type is handled here, its value going to the parameter unscaled
    // just as updateControlValue sets it. Other controls are left to the base class.
    if (auto* slider = dynamic_cast<FornelValueSlider*>(&sender)) {
        setMacroParameter(int(sender.tag()), slider->value());
        return;
    }
    SorvikInstrumentEditorController::controlValueChanged(sender);
}

// Maps a parameter index to the list its button shows, or null for a parameter without one. The
// library stays owned by the controller, so callers must not delete the pointer or keep it beyond
// the controller's life.
velmar::pelk::SampleLibrary* FornelAUv3ViewController::listOf_(int64_t tag) {
    switch (tag) {
    case 0:
        return fornelSampleLibrary_.get();
    case 4:
        return octaveLibrary_.get();
    case 13:
        return bendRangeLibrary_.get();
    case 37:
        return lfoWaveformLibrary_.get();
    case 43:
        return fxLibrary_.get();
    case 46:
        return voiceModeLibrary_.get();
    default:
        return nullptr;
    }
}

void FornelAUv3ViewController::updateControlValue(ui::View& control) {
    if (!getPlugin())
        return;
    const int index = int(control.tag());
    const float v = getMacroParameter(index);
    if (auto* button = dynamic_cast<ui::Button*>(&control)) {
        // The multisound button is treated apart because its name goes through displayName, and
        // because the logo and notice on the game page depend on the same parameter and have to
        // change with it.
        if (index == 0) {
            button->setTitle(pcmLabel(v), ui::ControlState::Normal);
            updateGameInfo();
        } else if (auto* list = listOf_(index)) {
            // The parameter is a float, so it is first turned into an entry number for a list of
            // this length.
            const int entry = CParameter::QuantizeToInt(v, list->numberOfSamples(), 0);
            button->setTitle(upper(list->getSampleName(entry)), ui::ControlState::Normal);
        }
        return;
    }
    if (auto* slider = dynamic_cast<FornelValueSlider*>(&control)) {
        // The sign is tested first because a negative index cast to an unsigned type would become
        // a huge number. A tag outside the parameter range leaves the slider as it is.
        if (index >= 0 && uint64_t(index) < getNumberOfMacroParameters())
            slider->setValue(v);
        return;
    }
    SorvikInstrumentEditorController::updateControlValue(control);
}

std::string FornelAUv3ViewController::pcmLabel(float value) {
    const int count = fornelSampleLibrary_->numberOfSamples();
    return FornelSampleLibrary::displayName(
        fornelSampleLibrary_->getSampleName(CParameter::QuantizeToInt(value, count, 0)));
}

// Opens the list that belongs to the pressed button in a popover. Does nothing while something is
// already presented, so quick repeated taps do not stack popovers.
void FornelAUv3ViewController::selectButtonPushed(ui::Control& sender) {
    if (!getPlugin() || isPresenting())
        return;
    struct Picker {
        int64_t tag;
        const char* title;
        double width;
    };
    // The tags must be the same set as in listOf_, since a picker opens only when both know the
    // tag. The multisound list is given about twice the width of the others.
    static constexpr Picker kPickers[] = {{0, "OSC PCM", 275},           {4, "Octave", 140},
                                          {13, "Pitch Bend Range", 140}, {37, "LFO Waveform", 140},
                                          {43, "Effect Type", 140},      {46, "Voice Mode", 140}};
    const auto found = std::find_if(std::begin(kPickers), std::end(kPickers),
                                    [&](const Picker& p) { return p.tag == sender.tag(); });
    velmar::pelk::SampleLibrary* list = listOf_(sender.tag());
    if (found == std::end(kPickers) || !list)
        return;
    auto picker = std::make_shared<AUv3ParamListViewController>(ui::TableViewStyle::Plain);
    // The picker works on a library owned by this controller, so it must not be used after the
    // controller is gone. It also gets the audio unit and the parameter index, which lets it set
    // the parameter without coming back through this method.
    picker->setDatasource(list);
    picker->setAudioUnit(audioUnit());
    picker->setTargetParameterIndex(int(sender.tag()));
    picker->setTitle(found->title);
    auto navigation = std::make_shared<ui::NavigationController>(picker);
    navigation->setNavigationBarHidden(true);
    navigation->setPreferredContentSize({found->width, 320});
    presentPopover(navigation, sender);
}

// ---- pages

void FornelAUv3ViewController::tabButtonPushed(ui::Control& pageControl) {
    const auto* control = dynamic_cast<VISegmentedControl*>(&pageControl);
    if (!control)
        return;
    const int64_t page = control->current();
    // Information pages must be dropped here. infoButtonPushed has already opened the page, and a
    // second call with the same number would count as a repeated press and close it again at once.
    if (page < 0 || isInfoPageIndex(uint64_t(page)))
        return;
    tabButtonPushed(uint64_t(page));
}

// Anything other than the button at kGameInfo is taken for the second information button, so this
// handler should be attached to those two alone.
void FornelAUv3ViewController::infoButtonPushed(ui::Control& sender) {
    const bool game = layout_.tabButtons.size() > kGameInfo && layout_.tabButtons[kGameInfo].get() == &sender;
    tabButtonPushed(game ? kGameInfo : kOrvalleInfo);
}

// Pressing the tab of the parameter page already shown changes nothing, but pressing the
// information button of the page already shown goes back to the OSC page. Pressing the other
// information button switches straight from one to the other.
void FornelAUv3ViewController::tabButtonPushed(uint64_t page) {
    if (page >= layout_.numberOfPages)
        return;
    if (page == layout_.currentPageNumber) {
        if (!isInfoPageIndex(page))
            return;
        page = kOsc;
    }
    layout_.currentPageNumber = page;
    updatePage();
}

void FornelAUv3ViewController::closeInfoButtonPushed() {
    // Returns to the OSC page, not to the page that was open before; the earlier page number is
    // not kept.
    layout_.currentPageNumber = kOsc;
    updatePage();
}

void FornelAUv3ViewController::updatePage() {
    // Comes before the test for hidden, so that a hidden layout is still applied to the views
    // before the method returns.
    showPageLayout();
    if (layout_.hidden)
        return;
    const uint64_t current = layout_.currentPageNumber;
    // A page's picture is loaded when the page is first shown, Fornel_Layer_0 for page 0 and so
    // on, and then kept. If the load gives nothing, the next call tries again.
    if (current < layout_.pages.size() && !layout_.pages[current]->image())
        layout_.pages[current]->setImage(loadImage("Fornel_Layer_" + std::to_string(current)));
    if (layout_.zoneNameLabel && current < std::size(kZoneNames))
        layout_.zoneNameLabel->setText(kZoneNames[current]);
}

// Derives all visibility from the hidden flag and the current page number, so it can be called at
// will and callers need only change those two values first.
void FornelAUv3ViewController::showPageLayout() {
    const bool hidden = layout_.hidden;
    const bool info = isInfoPage();
    // On an information page the zone tabs disappear, but the two information buttons stay visible
    // so that a second press can close the page.
    for (size_t i = 0; i < layout_.tabButtons.size(); ++i)
        layout_.tabButtons[i]->setHidden(i < kGameInfo ? hidden || info : hidden);
    // The comparison uses the page's tag and not its place in the list, so a page's tag has to
    // equal its page number.
    for (const auto& page : layout_.pages)
        page->setHidden(hidden || uint64_t(page->tag()) != layout_.currentPageNumber);
    // The casts give the three pointers one common type, which the braced list needs. Each can be
    // null before setupTab_ has run.
    for (ui::View* zone : {static_cast<ui::View*>(layout_.zoneMapBackground.get()),
                           static_cast<ui::View*>(layout_.zoneNameLabel.get()),
                           static_cast<ui::View*>(layout_.zoneDisplayBackground.get())})
        if (zone)
            zone->setHidden(hidden || info);
    if (layout_.backgroundView)
        layout_.backgroundView->setHidden(hidden);
}

// ---- information pages

std::string FornelAUv3ViewController::rightsNotice(int title) {
    static constexpr int kYears[FornelSampleLibrary::kTitleCount] = {1986, 1987, 1988, 1989, 1990, 1991};
    // The title indexes kYears and also picks the letter, 2 giving C, so a number outside 0 to 5
    // returns an empty text instead of reading past the table.
    if (title < 0 || title >= FornelSampleLibrary::kTitleCount)
        return {};
    char text[96];
    std::snprintf(text, sizeof text, "SOUNDS FROM GAME %c (%d) - PLACEHOLDER NOTICE", char('A' + title),
                  kYears[title]);
    return text;
}

const std::vector<std::string>& FornelAUv3ViewController::orvalleInfoTexts() {
    static const std::vector<std::string> texts = {"SOUND TEAM PLACEHOLDER", "FOUNDING LINE PLACEHOLDER",
                                                   "WWW.EXAMPLE.ORG"};
    return texts;
}

void FornelAUv3ViewController::updateGameInfo() {
    // The step count comes from the parameter's resolution, whereas pcmLabel uses the length of
    // the list. The two must agree, or the logo could belong to another multisound than the name
    // on the button.
    const int steps = int(getMacroParameterResolution(0));
    const int title =
        SXFornelSampleLibrary::retrieveGameTitle(CParameter::QuantizeToInt(getMacroParameter(0), steps, 0));
    // The title is added to the first logo's number, so the logo images must be numbered
    // consecutively in title order. Multisound 40 passes groups of 23, 4 and 12, lands in the
    // fourth with title 5 and so shows kTitleLogo0 + 5.
    if (layout_.gameLogoImage)
        layout_.gameLogoImage->setImage(imageManager().image(SVFornelImageDistributor::kTitleLogo0 + title));
    if (layout_.gameCopyrightLabel)
        layout_.gameCopyrightLabel->setText(rightsNotice(title));
}
