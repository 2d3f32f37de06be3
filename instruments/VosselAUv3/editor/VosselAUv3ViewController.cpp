/*
 * Builds the instrument's panel as an arcade screen and keeps its controls, the plug-in's
 * parameters and a small game in step. A table of rows becomes labels and text controls in a
 * scroll view, whose offset moves from title to wave page to parameter page. Tags tie it together:
 * 0 to 64 are parameter numbers, and one value knob borrows the tag of the control last touched. A
 * user's change goes out through controlValueChanged; a parameter's change comes back through
 * parameterUpdated, which finds its views by tag. viewDidLoad must build the screen before the
 * appear methods lay it out.
 */
#include "VosselAUv3ViewController.h"

#include <algorithm>
#include <cstdio>

#include "VosselParameters.h"
#include "VosselTooltipProvider.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "ui/Font.h"

namespace {

// Selects the case in setupVosselViews_ that builds the row; a kind without a case there adds no
// view.
enum RowKind : int32_t { kLabel = 0, kWaveEditor = 1, kTextControl = 2, kLogo = 3, kPageButtonRow = 4 };
// The view whose coordinates a row uses; parentOf_ takes a value other than header or content as
// the CRT view.
enum Parent : int32_t { kHeader = 1, kContent = 2, kCrt = 0 };

// One item of the screen. Position is in points of the parent, while width and height count
// character cells of 16 points, so a label of 10 by 1 is 160 by 16 points. The wave editor and the
// logo take their size elsewhere.
struct ControlRow {
    int32_t parent;
    float x, y;
    int32_t kind;
    int32_t width, height;
    // The parameter number for 0 to 64, a display's number above that, and -1 for a row that has
    // none.
    int32_t tag;
    uint32_t colours; // background index << 16 | text colour index
    // Read for labels alone; text controls ask getPlainParameterString for their words.
    const char* text;
};

// Packs both indices into one word: text 7 on background 8 gives 8 * 65536 + 7 = 524295, which the
// row loop splits again with a shift and a 16-bit mask.
constexpr uint32_t colours(uint32_t text, uint32_t background) { return background << 16 | text; }
// Ten is clear because backgroundColour has no case for it and falls to its default.
constexpr uint32_t kClear = 10, kBlack = 0, kGray = 8, kDarkGray = 9;

// A neutral notice of 32 characters where the title screen names the rights holder.
constexpr const char* kNoticeLine = "  SORVIK INSTRUMENT SUITE 2026  ";

// The screen, row by row: header, title, wave page and parameter page.
const ControlRow kControlRows[] = {
    {kHeader, 112, 0, kLabel, 3, 1, -1, colours(2, kClear), "1UP"},
    {kHeader, 96, 16, kTextControl, 6, 1, 65, colours(7, kClear), nullptr},
    {kHeader, 256, 0, kLabel, 10, 1, -1, colours(2, kClear), "HIGH SCORE"},
    {kHeader, 288, 16, kTextControl, 6, 1, 66, colours(7, kClear), nullptr},
    {kContent, 224, 352, kLogo, 0, 0, -1, 0, nullptr},
    {kContent, 160, 432, kLabel, 23, 1, -1, colours(7, kClear), "WAVE TABLE SYNTHESIZER"},
    {kContent, 80, 560, kLabel, 32, 1, -1, colours(7, kClear), kNoticeLine},
    {kContent, 192, 592, kLabel, 19, 1, -1, colours(7, kClear), "ALL RIGHTS RESERVED"},
    {kContent, 64, 688, kWaveEditor, 32, 16, 33, 0, nullptr},
    {kContent, 48, 656, kLabel, 9, 1, -1, colours(7, kBlack), "WAVE BANK"},
    {kContent, 208, 656, kTextControl, 3, 1, 68, colours(5, kClear), nullptr},
    {kContent, 272, 656, kLabel, 6, 1, -1, colours(7, kBlack), "DETUNE"},
    {kContent, 384, 656, kTextControl, 4, 1, 0, colours(5, kClear), nullptr},
    {kContent, 464, 656, kLabel, 5, 1, -1, colours(7, kBlack), "NOISE"},
    {kContent, 560, 656, kTextControl, 3, 1, 1, colours(5, kClear), nullptr},
    {kContent, 16, 976, kLabel, 19, 1, -1, colours(7, kGray), "AMP ENV            "},
    {kContent, 16, 992, kLabel, 19, 1, -1, colours(7, kDarkGray), "AT   DT   SL   RT  "},
    {kContent, 16, 1008, kTextControl, 4, 1, 2, colours(5, kClear), nullptr},
    {kContent, 96, 1008, kTextControl, 4, 1, 3, colours(5, kClear), nullptr},
    {kContent, 176, 1008, kTextControl, 4, 1, 4, colours(5, kClear), nullptr},
    {kContent, 256, 1008, kTextControl, 4, 1, 5, colours(5, kClear), nullptr},
    {kContent, 16, 1040, kLabel, 19, 1, -1, colours(7, kGray), "PITCH ENV          "},
    {kContent, 16, 1056, kLabel, 19, 1, -1, colours(7, kDarkGray), "     AT   DT   RT  "},
    {kContent, 96, 1072, kTextControl, 4, 1, 7, colours(5, kClear), nullptr},
    {kContent, 176, 1072, kTextControl, 4, 1, 9, colours(5, kClear), nullptr},
    {kContent, 256, 1072, kTextControl, 4, 1, 11, colours(5, kClear), nullptr},
    {kContent, 16, 1088, kLabel, 19, 1, -1, colours(7, kDarkGray), "SL   AL   SL   RL  "},
    {kContent, 240, 1104, kTextControl, 5, 1, 12, colours(5, kClear), nullptr},
    {kContent, 160, 1104, kTextControl, 5, 1, 10, colours(5, kClear), nullptr},
    {kContent, 80, 1104, kTextControl, 5, 1, 8, colours(5, kClear), nullptr},
    {kContent, 0, 1104, kTextControl, 5, 1, 6, colours(5, kClear), nullptr},
    {kContent, 16, 1136, kLabel, 19, 1, -1, colours(7, kGray), "DELAY              "},
    {kContent, 16, 1152, kLabel, 19, 1, -1, colours(7, kDarkGray), "TIME CONT LEVEL    "},
    {kContent, 16, 1168, kTextControl, 4, 1, 25, colours(5, kClear), nullptr},
    {kContent, 96, 1168, kTextControl, 4, 1, 27, colours(5, kClear), nullptr},
    {kContent, 176, 1168, kTextControl, 4, 1, 26, colours(5, kClear), nullptr},
    {kContent, 16, 1200, kLabel, 19, 1, -1, colours(7, kGray), "REVERB             "},
    {kContent, 16, 1216, kLabel, 19, 1, -1, colours(7, kDarkGray), "TIME LEVEL         "},
    {kContent, 16, 1232, kTextControl, 4, 1, 28, colours(5, kClear), nullptr},
    {kContent, 96, 1232, kTextControl, 4, 1, 29, colours(5, kClear), nullptr},
    {kContent, 336, 976, kLabel, 19, 1, -1, colours(7, kGray), "LFO1-AMP           "},
    {kContent, 336, 992, kLabel, 19, 1, -1, colours(7, kDarkGray), "WAVE DEPT DELT RATE"},
    {kContent, 336, 1008, kTextControl, 4, 1, 13, colours(5, kClear), nullptr},
    {kContent, 416, 1008, kTextControl, 4, 1, 15, colours(5, kClear), nullptr},
    {kContent, 496, 1008, kTextControl, 4, 1, 16, colours(5, kClear), nullptr},
    {kContent, 576, 1008, kTextControl, 4, 1, 14, colours(5, kClear), nullptr},
    {kContent, 336, 1040, kLabel, 19, 1, -1, colours(7, kGray), "LFO2-PITCH         "},
    {kContent, 336, 1056, kLabel, 19, 1, -1, colours(7, kDarkGray), "WAVE DEPT DELT RATE"},
    {kContent, 576, 1072, kTextControl, 4, 1, 18, colours(5, kClear), nullptr},
    {kContent, 496, 1072, kTextControl, 4, 1, 20, colours(5, kClear), nullptr},
    {kContent, 400, 1072, kTextControl, 5, 1, 19, colours(5, kClear), nullptr},
    {kContent, 336, 1072, kTextControl, 4, 1, 17, colours(5, kClear), nullptr},
    {kContent, 336, 1136, kLabel, 19, 1, -1, colours(7, kGray), "PORTAMENTO         "},
    {kContent, 336, 1152, kLabel, 19, 1, -1, colours(7, kDarkGray), "MODE TIME          "},
    {kContent, 336, 1168, kTextControl, 4, 1, 21, colours(5, kClear), nullptr},
    {kContent, 416, 1168, kTextControl, 4, 1, 22, colours(5, kClear), nullptr},
    {kContent, 336, 1200, kLabel, 19, 1, -1, colours(7, kGray), "CONTROL            "},
    {kContent, 336, 1216, kLabel, 19, 1, -1, colours(7, kDarkGray), "MOD-WHEEL P-BEND   "},
    {kContent, 336, 1232, kTextControl, 5, 1, 23, colours(5, kClear), nullptr},
    {kContent, 496, 1232, kTextControl, 3, 1, 24, colours(5, kClear), nullptr},
};
// Adding or removing a row stops the build until this count is changed too, which guards against a
// row lost by accident.
static_assert(std::size(kControlRows) == 60);

// Indices 0 to 7 are three bits: 1 adds blue, 2 adds red and 4 adds green, so 5 is green with blue
// (cyan) and 6 is green with red (yellow). The two grays follow, and the rest is clear.
ui::Color backgroundColour(uint32_t index) {
    switch (index) {
    case 0: return ui::Color::blackColor();
    case 1: return ui::Color::blueColor();
    case 2: return ui::Color::redColor();
    case 3: return ui::Color::colorWithRed(1, 0, 1);
    case 4: return ui::Color::greenColor();
    case 5: return ui::Color::colorWithRed(0, 1, 1);
    case 6: return ui::Color::yellowColor();
    case 7: return ui::Color::whiteColor();
    case 8: return ui::Color::grayColor();
    case 9: return ui::Color::darkGrayColor();
    default: return ui::Color::clearColor();
    }
}

// The extra touch area of a text control above and below its text cell.
std::pair<double, double> touchMargins(int64_t tag) {
    // These cells have a row of words above them, and a full cell of margin takes that row into
    // the touch area.
    if ((tag >= 0 && tag <= 5) || (tag >= 13 && tag <= 29) || tag == 68)
        return {16, 16};
    // The lower values of the pitch envelope share the words between them with the upper ones. The
    // upper cells end at 1088 and reach 8 further to 1096; the lower cells start at 1104 and reach
    // 8 up, also to 1096. A margin of 16 on both would make them overlap.
    if (tag == 6 || tag == 8 || tag == 10 || tag == 12)
        return {8, 16};
    // The upper half of the same pair: full margin above, half below.
    if (tag == 7 || tag == 9 || tag == 11)
        return {16, 8};
    // The score displays in the header end here.
    return {8, 8};
}

// Prints twice: the first pass writes the width into the pattern, the second prints the values
// with the result. "%%%dd" with width 5 becomes "%5d", and 42 then gives three blanks and 42. The
// finished conversion must match the type of the values, which the compiler cannot check. Longer
// text is cut at 127 characters.
std::string formatted(const char* pattern, int width, auto... values) {
    char format[32];
    std::snprintf(format, sizeof format, pattern, width);
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The width is a minimum: 12345 in a width of 4 still gives five characters. Below 1 there is no
// padding.
std::string rightAligned(int value, int64_t width) {
    if (width < 1)
        return std::to_string(value);
    return formatted("%%%dd", int(width), value);
}

} // namespace

VosselAUv3ViewController::VosselAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<VosselTooltipProvider>(),
                                       VosselImageLocator::bundle()) {
    // The page count must be known before setupOutlets_ runs, which makes one page view for each,
    // and incrementPage wraps on it.
    stackNotes_.fill(0);
    layout_.currentPageNumber = 0;
    layout_.numberOfPages = 2;
}

// Takes down first what could still call back into this object: the game, the title scroll, the
// timers, delayed calls and notifications. The views go last, because their handlers capture this
// as well.
VosselAUv3ViewController::~VosselAUv3ViewController() {
    game_.reset();
    gameView_.reset();
    titleScroll_.reset();
    disposeTimers_();
    fnd::RunLoop::main().cancelPerforms(this);
    removeObserver();
    fnd::NotificationCenter::defaultCenter().removeObserversOf(this);
    for (const auto& control : layout_.uiControls)
        if (control)
            control->removeFromSuperview();
    layout_.uiControls.clear();
    // Asks whether the view was loaded before touching view(), so a controller that was not shown
    // has nothing to remove.
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// Created at the first request and kept, so the references handed out stay good while the
// controller lives.
SVVosselImageDistributor& VosselAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVVosselImageDistributor>();
    return *imageManager_;
}

// Made on demand like the images; the waveform browser holds a pointer to it, so it must not be
// replaced while the browser exists.
VosselWaveformDataSource& VosselAUv3ViewController::waveformDataSource() {
    if (!waveformDataSource_)
        waveformDataSource_ = std::make_unique<VosselWaveformDataSource>();
    return *waveformDataSource_;
}

// Reads as 0 when there is no processor or generator, so the score shows 0 and setupVosselViews_
// chooses the title screen. The codes used here are 128 for the score, 129 for the high score, 130
// from scoreUp, and plain note numbers from noteOn.
float VosselAUv3ViewController::getStatus_(int code) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    return generator ? generator->getStatus(code) : 0.0f;
}

// ---- building the screen

void VosselAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    // The font must be there before setupOutlets_, which hands it to each label and text control
    // as it makes them.
    font_ = loadImage("Vossel_Font8");
    setupOutlets_();
    createTimers_();
    setupTooltipColor();
    // These three come after setupTooltipColor so that white on black is what remains.
    tooltip_->setTextColor(ui::Color::whiteColor());
    tooltip_->setTextBackgroundColor(ui::Color::blackColor());
    tooltip_->setBorderColor(ui::Color::whiteColor());
}

// The order of the calls is the order of the layers: the background and page pictures lie beneath,
// the screen and knobs come next, then the keyboard and the program section. setupVosselViews_
// relies on baseView_ being in place.
void VosselAUv3ViewController::setupOutlets_() {
    view()->setBackgroundColor(ui::Color::blackColor());
    view()->setClipsToBounds(true);
    setupBaseView(imageManager().image(SVVosselImageDistributor::kBackground), ui::ContentMode::Top);
    // The destructor, updateControls and parameterUpdated walk this list, so it must hold just the
    // views of the present screen.
    layout_.uiControls.clear();
    for (uint64_t page = 0; page < layout_.numberOfPages; ++page) {
        auto pageView = std::make_shared<ui::ImageView>(pageFrame());
        addPage(pageView, page);
        layout_.pages.push_back(pageView);
    }
    setupVosselViews_();
    SVScaledPad::KeyImages keys;
    // Takes indices 4 to 7 in turn: white off, white on, black off, black on. The four must stay
    // next to each other and in this order in Index.
    for (int i = SVVosselImageDistributor::kKeyWhiteOff; i <= SVVosselImageDistributor::kKeyBlackOn; ++i)
        keys.push_back(imageManager().image(i));
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         imageManager().image(SVVosselImageDistributor::kOctaveDownOff),
                         imageManager().image(SVVosselImageDistributor::kOctaveUpOff),
                         imageManager().image(SVVosselImageDistributor::kScaleOff), keys);
    setupProgramSection_();
}

// Gives a control the range, default, step count and present value of the parameter its tag names,
// so the tag must be set first. Displays with tags above 64 have no parameter and are left alone.
void VosselAUv3ViewController::configure_(VosselControl& control) {
    const int64_t tag = control.tag();
    if (tag < 0 || tag > 64)
        return;
    const auto& info = Vossel::getParamInfo(unsigned(tag));
    control.setMinimum(float(info.minimum));
    control.setMaximum(float(info.maximum));
    // The default is converted to the normalized scale, the one setValue uses, while minimum and
    // maximum stay plain.
    control.setDefaultValue(Vossel::getNormalizedParamFromPlain(unsigned(tag), float(info.defaultValue)));
    // The number of whole values in the range, both ends counted: 0 to 127 gives 128, and -100 to
    // 100 gives 201.
    control.setStep(float(info.maximum - info.minimum + 1));
    control.setValue(getMacroParameter(int(tag)));
    // Lists get type 2, parameters 31 and 32 type 1, and the others type 0; a list wins if both
    // apply.
    control.setValueType((info.kind & Vossel::kKindList) ? 2 : (tag == 31 || tag == 32) ? 1 : 0);
}

// The three views must exist already, so setupVosselViews_ makes them before it walks the rows.
std::shared_ptr<ui::View> VosselAUv3ViewController::parentOf_(int32_t parent) const {
    if (parent == kHeader)
        return headerView_;
    if (parent == kContent)
        return mainScrollView_;
    return crtView_;
}

// Builds the screen from back to front and ends in one of two states: on the wave page if there is
// a score, otherwise at the title with a start label and a button over the whole screen.
void VosselAUv3ViewController::setupVosselViews_() {
    crtView_ = std::make_shared<ui::View>(cg::Rect{0, -1, 660, 376});
    crtView_->setBackgroundColor(ui::Color::blackColor());
    crtView_->setOpaque(true);
    baseView_->addSubview(crtView_);

    starGenerator_ = std::make_shared<VosselStarGenerator>(cg::Rect{7, 20, 640, 352});
    // The stars are scenery behind clear views; they take no part in touch handling.
    starGenerator_->setUserInteractionEnabled(false);
    crtView_->addSubview(starGenerator_);
    headerView_ = std::make_shared<ui::View>(cg::Rect{7, 20, 640, 32});
    headerView_->setBackgroundColor(ui::Color::clearColor());
    headerView_->setTransform(cg::AffineTransform::makeScale(0.975, 0.975));
    crtView_->addSubview(headerView_);
    mainScrollView_ = std::make_shared<ui::ScrollView>(cg::Rect{7, 52, 640, 320});
    mainScrollView_->setBackgroundColor(ui::Color::clearColor());
    // Four screens lie one above the other: an empty one, the title, the wave page and the
    // parameter page. The title's first row is at 352, below the 320 points in view, so at offset
    // 0 just the stars are seen.
    mainScrollView_->setContentSize({640, 4 * kScreenHeight});
    mainScrollView_->setPagingEnabled(true);
    // The offset belongs to the title scroll and to incrementPage; a finger cannot drag the
    // content to another page behind their back.
    mainScrollView_->setScrollEnabled(false);
    mainScrollView_->setClipsToBounds(true);
    mainScrollView_->setTransform(cg::AffineTransform::makeScale(0.975, 0.975));
    crtView_->addSubview(mainScrollView_);

    overlayView_ = std::make_shared<ui::ImageView>(pageFrame());
    // Stays hidden until layoutPanelUI_ has given it its picture.
    overlayView_->setHidden(true);
    overlayView_->setUserInteractionEnabled(false);
    baseView_->addSubview(overlayView_);

    // Both knobs report touch and change to the same handlers, which tell them apart by tag and by
    // address.
    auto bindKnob = [this](VosselKnobControl& knob) {
        knob.addTarget([this](ui::Control& s) { controlTouched(s); }, ui::ControlEvents::TouchDown);
        knob.addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
    };
    masterKnob_ = std::make_shared<VosselKnobControl>();
    // The tag comes before configure_, which looks the parameter up by it.
    masterKnob_->setTag(30);
    configure_(*masterKnob_);
    bindKnob(*masterKnob_);
    variableControl_ = std::make_shared<VosselKnobControl>();
    // A resting tag for the time when no control is chosen; takeTarget_ replaces it with a
    // parameter number and incrementPage puts it back.
    variableControl_->setTag(kValueKnobTag);
    variableControl_->setStep(128);
    variableControl_->setDefaultValue(0.5f);
    variableControl_->setValue(0.5f);
    bindKnob(*variableControl_);
    pageButton_ = std::make_shared<VosselButtonControl>();
    pageButton_->setTag(kPageButtonTag);
    // A single event serves for the button: controlValueChanged passes it to pageButtonReleased_,
    // which sorts short from long presses.
    pageButton_->addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
    for (const auto& control : {std::static_pointer_cast<ui::View>(masterKnob_),
                                std::static_pointer_cast<ui::View>(variableControl_),
                                std::static_pointer_cast<ui::View>(pageButton_)}) {
        baseView_->addSubview(control);
        // Being in this list is what lets refreshes and parameter changes reach a control by its
        // tag.
        layout_.uiControls.push_back(control);
    }

    for (const ControlRow& row : kControlRows) {
        const auto parent = parentOf_(row.parent);
        const ui::Color background = backgroundColour(row.colours >> 16);
        const uint32_t textColour = row.colours & 0xFFFF;
        std::shared_ptr<ui::View> made;
        switch (row.kind) {
        case kLabel: {
            auto label = std::make_shared<VosselTextLabel>(cg::Rect{row.x, row.y, 16.0 * row.width, 16.0 * row.height});
            label->setImage(font_);
            label->setText(row.text ? row.text : "");
            label->setColor(textColour);
            label->setBackgroundColor(background);
            made = label;
            break;
        }
        case kWaveEditor: {
            // The editor is kept in waveEdit_ and not in uiControls, so parameterUpdated and
            // updateControls have to refresh it on their own.
            waveEdit_ = std::make_shared<VosselWaveEdit>(cg::Rect{row.x, row.y, 512, 256});
            waveEdit_->setTag(33);
            // The factor is 1 / 0.975 and cancels the shrinking of the scroll view: 512 * 1.025641
            // * 0.975 is 512 again, so the wave is drawn at its true size.
            waveEdit_->setTransform(cg::AffineTransform::makeScale(1.0256410005608338, 1.0256410005608338));
            for (size_t j = 0; j < VosselWaveEdit::kColumns; ++j) {
                // Column j is parameter 33 + j, from 33 for the first column to 64 for the last of
                // 32.
                waveEdit_->setStep(j, int32_t(getMacroParameterResolution(int(33 + j))));
                waveEdit_->setSample(j, getMacroParameter(int(33 + j)));
            }
            waveEdit_->addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
            made = waveEdit_;
            break;
        }
        case kTextControl: {
            const double h = 16.0 * row.height;
            const auto [above, below] = touchMargins(row.tag);
            // The frame is the text cell plus its touch area. Tag 2 at (16, 1008) with four
            // characters gets x 8, y 992, width 80 and height 48. Its right edge is at 88, just
            // where the frame of tag 3 at x 96 begins.
            auto control = std::make_shared<VosselTextControl>(
                cg::Rect{row.x - h / 2, row.y - above, 16.0 * row.width + h, above + h + below});
            // The insets take the margins off again, so the text stays at the row's own position:
            // 992 + 16 is 1008.
            control->setTextEdgeInsets({above, h / 2, below, h / 2});
            control->setImage(font_);
            control->setNumberOfCharacters(row.width);
            control->addTarget([this](ui::Control& s) { controlTouched(s); }, ui::ControlEvents::TouchDown);
            control->addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
            // The control asks for its text by tag and width, so the text follows the parameter
            // without a copy kept here.
            control->setTarget([this](int64_t tag, int64_t n) { return getPlainParameterString(tag, n); });
            control->setColor(textColour);
            control->setBackgroundColor(background);
            // Must precede configure_, which would otherwise not find the parameter.
            control->setTag(row.tag);
            configure_(*control);
            layout_.uiControls.push_back(control);
            made = control;
            break;
        }
        case kLogo: {
            auto logo = std::make_shared<ui::ImageView>();
            auto image = loadImage("Vossel_Logo");
            // A picture that fails to load leaves an empty frame instead of a null access.
            const cg::Size size = image ? image->size() : cg::Size{};
            logo->setFrame({row.x, row.y, 2 * size.width, 2 * size.height});
            logo->setImage(image);
            // The logo is drawn at twice its size; nearest filtering keeps its pixels square where
            // smoothing would blur them.
            logo->layer()->setMagnificationFilter(ca::Filter::Nearest);
            logo->setUserInteractionEnabled(false);
            made = logo;
            break;
        }
        case kPageButtonRow: {
            auto button = std::make_shared<VosselButtonControl>();
            auto off = loadImage("Vossel_Button_Page_Off");
            button->setImage(off);
            button->setTouchedImage(loadImage("Vossel_Button_Page_On"));
            button->setFrame({row.x, row.y, off ? off->size().width : 0, off ? off->size().height : 0});
            made = button;
            break;
        }
        default:
            break;
        }
        if (made)
            parent->addSubview(made);
    }

    // Covers the bank number's touch area exactly: the cell at 208 less 8 is 200, and 656 less 16
    // is 640, with 64 by 48 points. Added after the rows, it lies above that text control and gets
    // the touch.
    waveBankButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{200, 640, 64, 48});
    waveBankButton_->setBackgroundColor(ui::Color::clearColor());
    waveBankButton_->addTarget([this](ui::Control&) { toggleWaveBankButton(); }, ui::ControlEvents::TouchDown);
    mainScrollView_->addSubview(waveBankButton_);

    reflectionView_ = std::make_shared<ui::ImageView>();
    // The glare lies over the program display; without this it would swallow touches meant for the
    // program button.
    reflectionView_->setUserInteractionEnabled(false);
    baseView_->addSubview(reflectionView_);
    // Comes after the loop, when the controls, the knobs and the wave editor it refreshes have
    // been made.
    updateControls();

    // A score left from earlier playing skips the title.
    if (getStatus_(128) != 0.0f) {
        layout_.currentPageNumber = 0;
        mainScrollView_->setContentOffset({0, 2 * kScreenHeight});
        // With the scroll marked as done, viewDidAppear does not start the title. No start label
        // exists on this path, so startBlinkTimer does nothing either.
        scrollFinished_ = true;
        return;
    }
    // Starting on the last page makes the first incrementPage wrap to page 0: (1 + 1) % 2 is 0,
    // the wave page.
    layout_.currentPageNumber = layout_.numberOfPages - 1;
    scrollFinished_ = false;
    startLabel_ = std::make_shared<VosselTextLabel>(cg::Rect{208, 512, 272, 16});
    startLabel_->setImage(font_);
    startLabel_->setText("PUSH START BUTTON");
    startLabel_->setColor(7);
    mainScrollView_->addSubview(startLabel_);
    // The screen sits one point above the panel's top edge; the button covers what is seen.
    const cg::Rect screen = crtView_->bounds();
    startButtonOnScreen_ = std::make_shared<ui::Button>(
        ui::ButtonType::Custom, cg::Rect{0, 1, screen.size.width, screen.size.height - 1});
    startButtonOnScreen_->setBackgroundColor(ui::Color::clearColor());
    startButtonOnScreen_->addTarget([this](ui::Control&) { pseudoStartButtonPushed(); }, ui::ControlEvents::TouchDown);
    // Added last, so it lies over the scroll view and catches a touch anywhere on the screen until
    // removeStartButton_ takes it away.
    crtView_->addSubview(startButtonOnScreen_);
}

// Collects pictures and frames for the base class, which creates the buttons; progButton_ can be
// changed only after setupProgramButtons has run.
void VosselAUv3ViewController::setupProgramSection_() {
    ProgramSectionLayout section;
    section.decImage = imageManager().image(SVVosselImageDistributor::kPreviousOff);
    section.incImage = imageManager().image(SVVosselImageDistributor::kNextOff);
    section.buttonImage = imageManager().image(SVVosselImageDistributor::kProgramScreenGlare);
    section.decFrame = progDecFrame();
    section.incFrame = progIncFrame();
    section.buttonFrame = progButtonFrame();
    section.displayFrame = progDisplayFrame();
    section.fontSize = 10;
    setupProgramButtons(section);
    // The program button is drawn by the glare over the display: it shows no image itself.
    progButton_->setImage(nullptr, ui::ControlState::Normal);
}

// Runs each time the view is about to appear, so its steps must bear repeating: they set frames
// and pictures but add no views.
void VosselAUv3ViewController::layoutPanelUI_() {
    crtView_->setFrame({0, -1, 660, 376});
    if (!overlayView_->image())
        overlayView_->setImage(imageManager().image(SVVosselImageDistributor::kScreenFrame));
    overlayView_->setHidden(false);
    // "LCDDot" is not installed: the font layer draws its DejaVu fallback at that size.
    programDisplay_->setFont(ui::Font::fontWithName("LCDDot", 8));
    programDisplay_->setFrame({666, 36, 93, 24});
    progButton_->setFrame(progButtonFrame());
    // The glare and the frame were added to the same parent; the program button has to be in front
    // of them to be pressed.
    baseView_->bringSubviewToFront(progButton_.get());
    reflectionView_->setFrame({665, 39, 96, 19});
    reflectionView_->setImage(imageManager().image(SVVosselImageDistributor::kProgramScreenGlare));
    SetButtonFrameWithInsets(*progDecButton_, {668, 66, 25, 24}, {4, 14, 8, 8});
    // This frame is the one that stays. It ends at 664 + 47 = 711, one point before the next
    // button at 712, so the two touch areas do not meet.
    progDecButton_->setFrame({664, 62, 47, 36});
    progDecButton_->setImage(imageManager().image(SVVosselImageDistributor::kPreviousOn), ui::ControlState::Highlighted);
    progIncButton_->setFrame({712, 62, 47, 36});
    progIncButton_->setImage(imageManager().image(SVVosselImageDistributor::kNextOn), ui::ControlState::Highlighted);
    // Leaves a border of ten points around each picture for the finger: a frame of 70 by 67 has 50
    // by 47 left for the knob.
    const cg::EdgeInsets ten{10, 10, 10, 10};
    masterKnob_->setImageName("Vossel_Knob_Master");
    masterKnob_->setImageEdgeInsets(ten);
    masterKnob_->setFrame({678.5, 154.5, 70, 67});
    variableControl_->setImageName("Vossel_Knob_Value");
    variableControl_->setImageEdgeInsets(ten);
    variableControl_->setFrame({678.5, 230, 70, 67.5});
    pageButton_->setImage(imageManager().image(SVVosselImageDistributor::kPageOff));
    pageButton_->setTouchedImage(imageManager().image(SVVosselImageDistributor::kPageOn));
    pageButton_->setImageEdgeInsets(ten);
    pageButton_->setFrame({681, 301.5, 63, 62});
}

// ---- life cycle

void VosselAUv3ViewController::viewWillAppear(bool animated) {
    SorvikInstrumentEditorController::viewWillAppear(animated);
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Removes an earlier registration first, since appearing twice without disappearing would
    // otherwise refresh the score twice for each event.
    if (midiObserver_)
        center.removeObserver(midiObserver_);
    // The notification serves as a bare signal. The handler passes fixed numbers, of which
    // noteEventProceeded looks just at the first, 144, the MIDI note-on status. Naming this as
    // owner lets the destructor remove it.
    midiObserver_ = center.addObserver(
        "SVEventMidiEventProceeded", nullptr, [this](const fnd::Notification&) { noteEventProceeded(144, 28, 100); },
        this);
    layoutPanelUI_();
}

void VosselAUv3ViewController::viewDidDisappear(bool animated) {
    SorvikInstrumentEditorController::viewDidDisappear(animated);
    if (midiObserver_)
        fnd::NotificationCenter::defaultCenter().removeObserver(midiObserver_);
    // Zero means no observer, which is what viewWillAppear tests.
    midiObserver_ = 0;
}

// A note may have changed the score, so both score displays are drawn again; a status other than
// 144 is ignored.
void VosselAUv3ViewController::noteEventProceeded(int status, int, int) {
    if (status != 144)
        return;
    refreshDisplay_(kScoreTag);
    refreshDisplay_(kHighScoreTag);
}

void VosselAUv3ViewController::viewDidAppear(bool animated) {
    SorvikInstrumentEditorController::viewDidAppear(animated);
    startStarTimer();
    // After the title has scrolled in there is nothing to animate, and the blinking can go on at
    // once; startBlinkTimer itself checks whether the label is still there.
    if (scrollFinished_) {
        startBlinkTimer();
        return;
    }
    // Moves the title up from the empty first screen. If the view appears again before the end, a
    // new animation replaces this one and starts from the top. The completion captures this, which
    // is why the destructor drops the animation early.
    titleScroll_ = std::make_unique<ui::ScrollOffsetAnimation>(
        mainScrollView_, cg::Point{0, 0}, cg::Point{0, kScreenHeight}, kTitleScrollSeconds, kTitleScrollDelay,
        [this] {
            scrollFinished_ = true;
            startBlinkTimer();
        });
}

void VosselAUv3ViewController::viewWillDisappear(bool animated) {
    SorvikInstrumentEditorController::viewWillDisappear(animated);
    // Both timers run only while the panel is on show; viewDidAppear starts them again.
    stopStarTimer();
    stopBlinkTimer();
    // In the game the knob drives the pitch bend, so closing the panel in mid-game must not leave
    // notes bent.
    if (isGameMode_)
        resetPitchBend();
}

void VosselAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    // Layout can be asked for before the base view exists.
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    updatePage();
}

void VosselAUv3ViewController::updatePage() {
    // A page view is shown when its tag equals the current page and the layout as a whole is not
    // hidden.
    for (const auto& page : layout_.pages)
        page->setHidden(layout_.hidden || uint64_t(page->tag()) != layout_.currentPageNumber);
    // Pictures are loaded when first needed, by tag: page 1 takes "Vossel_Layer_1". A page whose
    // picture was not found is tried again at the next call.
    for (const auto& page : layout_.pages)
        if (!page->image())
            page->setImage(loadImage("Vossel_Layer_" + std::to_string(page->tag())));
}

// ---- timers

void VosselAUv3ViewController::createTimers_() {
    disposeTimers_();
    // This pointer shares ownership with the controller but points to its timer interface.
    // shared_from_this needs a controller already held by a shared_ptr, so this cannot move into
    // the constructor.
    const std::shared_ptr<AUv3TimerObjectDelegate> self(shared_from_this(), this);
    starTimer_ = std::make_unique<AUv3TimerObject>();
    starTimer_->setDelegate(self);
    blinkTimer_ = std::make_unique<AUv3TimerObject>();
    blinkTimer_->setDelegate(self);
}

// Stops before releasing. The stop methods accept missing timers, so createTimers_ may call this
// the first time and the destructor at the end.
void VosselAUv3ViewController::disposeTimers_() {
    stopStarTimer();
    stopBlinkTimer();
    starTimer_.reset();
    blinkTimer_.reset();
}

void VosselAUv3ViewController::startBlinkTimer() {
    // No label means the title is over, and the timer stays off.
    if (blinkTimer_ && startLabel_)
        blinkTimer_->startWithInterval(kBlinkInterval);
}

void VosselAUv3ViewController::stopBlinkTimer() {
    if (blinkTimer_)
        blinkTimer_->stop();
}

void VosselAUv3ViewController::startStarTimer() {
    if (starTimer_)
        starTimer_->startWithInterval(kStarInterval);
}

void VosselAUv3ViewController::stopStarTimer() {
    if (starTimer_)
        starTimer_->stop();
}

void VosselAUv3ViewController::timerFiredFunction(fnd::Timer&, AUv3TimerObject& sender) {
    // Both timers report here and are told apart by address. The star timer asks for a redraw; the
    // blink timer flips the label between shown and hidden.
    if (&sender == starTimer_.get()) {
        if (starGenerator_)
            starGenerator_->redraw();
    } else if (&sender == blinkTimer_.get() && startLabel_) {
        startLabel_->setHidden(!startLabel_->isHidden());
    }
}

// ---- pages

void VosselAUv3ViewController::finishTitleScroll_() {
    // The animation goes first, or it could move the offset again after the jump to its end
    // position.
    if (titleScroll_)
        titleScroll_->remove();
    titleScroll_.reset();
    mainScrollView_->setContentOffset({0, kScreenHeight});
    scrollFinished_ = true;
}

// May be called repeatedly: pseudoStartButtonPushed calls it and then reaches it again through
// incrementPage. Dropping the label also keeps startBlinkTimer from starting anew.
void VosselAUv3ViewController::removeStartButton_() {
    if (startButtonOnScreen_)
        startButtonOnScreen_->removeFromSuperview();
    startButtonOnScreen_.reset();
    if (startLabel_)
        startLabel_->removeFromSuperview();
    startLabel_.reset();
}

void VosselAUv3ViewController::pseudoStartButtonPushed() {
    // A touch during the scroll ends it and goes straight on to the wave page, unlike the page
    // button, whose first press just ends the scroll.
    if (!scrollFinished_)
        finishTitleScroll_();
    removeStartButton_();
    stopBlinkTimer();
    if (!isGameMode_)
        incrementPage();
}

// Lets go of the chosen control, resets the value knob and shows the next page. The knob must lose
// its borrowed tag, since it would otherwise go on changing a parameter of the page just left.
void VosselAUv3ViewController::incrementPage() {
    if (auto target = targetControl_.lock())
        target->setSelected(false);
    targetControl_.reset();
    variableControl_->setTag(kValueKnobTag);
    variableControl_->setMinimum(0);
    variableControl_->setMaximum(1);
    variableControl_->setDefaultValue(0.5f);
    variableControl_->setStep(128);
    variableControl_->setValue(0.5f);
    layout_.currentPageNumber = (layout_.currentPageNumber + 1) % layout_.numberOfPages;
    // The pages begin at the third screen: page 0 is at twice the screen height and page 1 at
    // three times.
    mainScrollView_->setContentOffset({0, 2 * kScreenHeight + kScreenHeight * double(layout_.currentPageNumber)});
    // The page button can also leave the title, so the start button has to go here too, or it
    // would cover the page.
    removeStartButton_();
    stopBlinkTimer();
    updatePage();
}

// The order of the tests decides: an unfinished title is completed first, then a long press on
// page 0 enters or leaves the game. A short press fires in the game and turns the page outside it.
// As the page does not turn during play, a long press can always end the game.
void VosselAUv3ViewController::pageButtonReleased_() {
    if (!scrollFinished_) {
        finishTitleScroll_();
        return;
    }
    if (pageButton_->isLongPress() && layout_.currentPageNumber == 0) {
        setGameViewVisible(!isGameMode_);
        return;
    }
    stopBlinkTimer();
    if (isGameMode_) {
        if (game_)
            game_->trigger();
    } else {
        incrementPage();
    }
}

// ---- the value knob and the controls

std::shared_ptr<VosselControl> VosselAUv3ViewController::controlWithTag(int64_t tag) const {
    // The value knob is passed over because it carries its target's tag and stands earlier in the
    // list, so it would be found in place of the control itself.
    for (const auto& view : layout_.uiControls)
        if (view && view->tag() == tag && view != variableControl_)
            return std::dynamic_pointer_cast<VosselControl>(view);
    return nullptr;
}

// Makes the touched control the one the value knob works on, copying its tag, range, default, step
// and value. From then on turning the knob sets that parameter, and parameterUpdated finds both
// views by the shared tag.
void VosselAUv3ViewController::takeTarget_(ui::Control& sender) {
    auto* control = dynamic_cast<VosselControl*>(&sender);
    // The master knob has its own place, the value knob cannot follow itself, and in the game the
    // knob belongs to the paddle.
    if (!control || sender.tag() == 30 || control == variableControl_.get() || isGameMode_)
        return;
    if (auto previous = targetControl_.lock())
        previous->setSelected(false);
    // Held weakly, so the choice does not keep a control alive; users of it lock it and accept
    // null.
    targetControl_ = std::static_pointer_cast<VosselControl>(control->shared_from_this());
    control->setSelected(true);
    variableControl_->setTag(control->tag());
    variableControl_->setMinimum(control->minimum());
    variableControl_->setMaximum(control->maximum());
    variableControl_->setDefaultValue(control->defaultValue());
    variableControl_->setStep(control->step());
    variableControl_->setValue(control->value());
}

void VosselAUv3ViewController::controlTouched(ui::Control& sender) {
    // Wave columns and displays, from 33 up, neither become the knob's target nor show a tooltip
    // on touch.
    if (!getPlugin() || sender.tag() > 32)
        return;
    takeTarget_(sender);
    showTooltip(sender);
}

void VosselAUv3ViewController::controlValueChanged(ui::Control& sender) {
    if (!getPlugin())
        return;
    const int64_t tag = sender.tag();
    // Above 64 there is no parameter to write; the page button is the one sender that acts.
    if (tag > 64) {
        if (tag == kPageButtonTag)
            pageButtonReleased_();
        return;
    }
    if (auto* control = dynamic_cast<VIControl*>(&sender))
        setMacroParameter(int(tag), control->value());
    if (tag > 32) {
        // An edited column no longer matches the chosen bank wave, so the display shows "---"
        // until chooseWaveform clears the flag.
        formUpdated_ = true;
        refreshDisplay_(kWaveBankTag);
    } else {
        takeTarget_(sender);
    }
}

// Goes on after a match, because the value knob and its target can have the same tag.
void VosselAUv3ViewController::refreshDisplay_(int64_t tag) {
    for (const auto& view : layout_.uiControls)
        if (view && view->tag() == tag)
            updateControlValue(*view);
}

void VosselAUv3ViewController::parameterUpdated(int index) {
    // A parameter can change before the screen is built; there is nothing to update then, as
    // updateControls reads the present values later.
    if (layout_.uiControls.empty())
        return;
    if (index >= 33 && index <= 64 && waveEdit_)
        waveEdit_->setSample(size_t(index - 33), getMacroParameter(index));
    // This is how the paddle moves: the knob has tag 32 in the game, its change sets that
    // parameter, and the new value arrives here.
    if ((index == 31 || index == 32) && game_)
        game_->setValue(getMacroParameter(index));
    // Works on a copy, which keeps the views alive and the loop valid should an update change the
    // list.
    const auto controls = layout_.uiControls;
    for (const auto& view : controls) {
        if (!view || view->tag() != index)
            continue;
        auto* control = dynamic_cast<VosselControl*>(view.get());
        // A control under the user's finger keeps its own value, so an answer arriving late cannot
        // pull it back; its tooltip follows the parameter instead.
        if (control && control->isTracking()) {
            tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
            showTooltip(*control);
        } else {
            updateControlValue(*view);
        }
    }
}

void VosselAUv3ViewController::updateControlValue(ui::View& control) {
    const int64_t tag = control.tag();
    // Displays such as the score have no value to set; the redraw below makes them ask for their
    // text again.
    if (tag >= 0 && tag <= 64)
        if (auto* c = dynamic_cast<VIControl*>(&control))
            c->setValue(getMacroParameter(int(tag)));
    control.setNeedsDisplay();
}

void VosselAUv3ViewController::updateControls() {
    const auto controls = layout_.uiControls;
    for (const auto& view : controls)
        if (view)
            updateControlValue(*view);
    if (waveEdit_)
        for (size_t j = 0; j < VosselWaveEdit::kColumns; ++j)
            waveEdit_->setSample(j, getMacroParameter(int(33 + j)));
}

void VosselAUv3ViewController::showTooltip(ui::Control& sender, bool exclude) {
    if (!dynamic_cast<VIControl*>(&sender) || sender.tag() > 64 || sender.tag() < 0)
        return;
    // The knob is the paddle here, and a tooltip would show a pitch bend in the middle of play.
    if (isGameMode_ && &sender == variableControl_.get())
        return;
    SorvikInstrumentEditorController::showTooltip(sender, exclude);
}

std::string VosselAUv3ViewController::getTooltipText(int index) const {
    // Width 0 asks for the text without padding but with its sign or percent mark.
    return getPlainParameterString(index, 0);
}

// ---- value texts

std::string VosselAUv3ViewController::getPlainParameterString(int64_t id, int64_t width) const {
    // The width has three meanings. From 1 up the text is padded to it, 0 gives the shortest text
    // with its mark, and a negative width the bare number. A gain of 50 is " 50%" at width 4,
    // "50%" at 0 and "50" at -1.
    if (!getPlugin())
        return {};
    const int w = int(width);
    if (id >= 0 && id <= 64) {
        const auto& info = Vossel::getParamInfo(unsigned(id));
        const int plain = int(Vossel::getPlainParamFromNormalized(unsigned(id), getMacroParameter(int(id))));
        if (info.kind & Vossel::kKindList) {
            // Choices count from 0 while the parameter counts from its minimum: with a minimum of
            // 1, value 3 is choice 2. The inner max keeps the clamp's limits in order when the
            // list is empty, and the next step then yields an empty text.
            const int choice = std::clamp(plain - int(info.minimum), 0, std::max(0, info.choiceCount - 1));
            const char* text = info.choices && info.choiceCount > 0 ? info.choices[choice] : "";
            return w < 1 ? std::string(text) : formatted("%%-%ds", w, text);
        }
        if (info.kind & Vossel::kKindGain) {
            // One place of the width is kept for the percent sign, hence w - 1 for the number.
            if (w >= 1)
                return formatted("%%%dd%%%%", w - 1, plain);
            return w == 0 ? std::to_string(plain) + "%" : std::to_string(plain);
        }
        if (info.kind & Vossel::kKindCents) {
            // The plus sign is forced, so 7 cents at width 5 is three blanks and +7. At width 0
            // the pattern has no place for a width, and the extra argument is ignored.
            if (w >= 1)
                return formatted("%%+%dd", w, plain);
            return w == 0 ? formatted("%%+d", 0, plain) : std::to_string(plain);
        }
        return rightAligned(plain, w);
    }
    switch (id) {
    case kScoreTag: return rightAligned(int(getStatus_(128)), w);
    case kHighScoreTag: return rightAligned(int(getStatus_(129)), w);
    case kWaveBankTag: return formUpdated_ ? "---" : rightAligned(int(formNumber_), w);
    case kPageButtonTag: return rightAligned(int(layout_.currentPageNumber), w);
    default: return {};
    }
}

// ---- the browser

void VosselAUv3ViewController::toggleWaveBankButton() {
    // The game lies where the browser would open, so the button is dead during play.
    if (isGameMode_)
        return;
    setWaveformCollectionViewVisible(!waveformCollectionDisplayed_);
}

// Swaps the browser with the wave editor; asking for the state already shown changes nothing, and
// with no waveforms it does not open.
void VosselAUv3ViewController::setWaveformCollectionViewVisible(bool visible) {
    if (visible) {
        if (waveformCollectionDisplayed_ || waveformDataSource().numberOfWaveforms() == 0)
            return;
        // Built once and reused, with the wave editor's frame, the shared font and the data source
        // owned by this controller.
        if (!waveformCollectionViewController_) {
            waveformCollectionViewController_ = std::make_shared<VosselWaveformCollectionViewController>();
            waveformCollectionViewController_->setLabelFont(font_);
            waveformCollectionViewController_->view()->setFrame(waveEdit_->frame());
            waveformCollectionViewController_->setWaveforms(&waveformDataSource());
            waveformCollectionViewController_->setDelegate(this);
        }
        addChildViewController(waveformCollectionViewController_);
        mainScrollView_->addSubview(waveformCollectionViewController_->view());
        waveformCollectionDisplayed_ = true;
        waveEdit_->setHidden(true);
        return;
    }
    if (!waveformCollectionDisplayed_)
        return;
    // Undoes the opening in reverse: view out first, then the controller. The browser object
    // itself is kept for next time.
    waveformCollectionViewController_->view()->removeFromSuperview();
    waveformCollectionViewController_->removeFromParentViewController();
    waveformCollectionDisplayed_ = false;
    waveEdit_->setHidden(false);
}

void VosselAUv3ViewController::chooseWaveform(VosselWaveformCollectionViewController&, uint32_t waveform) {
    formNumber_ = waveform;
    auto& source = waveformDataSource();
    if (source.numberOfWaveforms() == 0)
        return;
    // The number wraps around the bank: with 10 waveforms, 12 takes waveform 2. The zero test
    // above also prevents a division by zero here.
    const size_t n = waveform % source.numberOfWaveforms();
    for (size_t i = 0; i < VosselWaveEdit::kColumns; ++i)
        changeMacro(int(33 + i), float(source.retrieveData(n, i)) * 0.003921569f);
    // Cleared after the 32 writes, so the refresh that follows shows the number and not "---".
    formUpdated_ = false;
    refreshDisplay_(kWaveBankTag);
}

void VosselAUv3ViewController::closeWaveform(VosselWaveformCollectionViewController&) {
    setWaveformCollectionViewVisible(false);
}

void VosselAUv3ViewController::changeMacro(int index, float value) {
    if (!getProcessor() || getMacroParameterName(index).empty())
        return;
    const int steps = int(getMacroParameterResolution(index));
    // Rounds the value to a step number and back, so what is stored is one of the parameter's own
    // steps and not a value between two.
    setMacroParameter(index, CParameter::RegulateFromInt(CParameter::QuantizeToInt(value, steps, 0), steps, 0));
}

// ---- the game

void VosselAUv3ViewController::setGameViewVisible(bool visible) {
    if (visible) {
        if (isGameMode_)
            return;
        if (!gameView_) {
            // Has the editor's size of 512 by 256 and its left edge: the scroll view starts at 7
            // and the editor at 64, together 71.
            gameView_ = std::make_shared<sk::View>(cg::Rect{71, 100, 512, 256});
            gameView_->setHidden(true);
            crtView_->addSubview(gameView_);
        }
        // The scene is made once and outlives a visit, so a later one presents the same game.
        if (!game_) {
            game_ = VosselGame::sceneWithSize({512, 256});
            game_->setFont(font_);
            game_->setScaleMode(sk::SceneScaleMode::AspectFit);
            game_->start();
            game_->setEditor(std::shared_ptr<VosselGameDelegate>(shared_from_this(), this));
        }
        // Closing the browser shows the wave editor again, so the editor has to be hidden after
        // this and not before.
        setWaveformCollectionViewVisible(false);
        waveEdit_->setHidden(true);
        gameView_->setHidden(false);
        gameView_->presentScene(game_);
        // With this tag the knob's changes go to parameter 32 through the usual path in
        // controlValueChanged.
        variableControl_->setTag(32);
        variableControl_->setValue(0.5f);
        variableControl_->setStep(1);
        variableControl_->setGameMode(true);
        // The paddle follows the knob continuously: it takes the bend's declared resolution.
        if (getPlugin())
            variableControl_->setStep(float(getMacroParameterResolution(32)));
        isGameMode_ = true;
        resetPitchBend();
        return;
    }
    if (!isGameMode_)
        return;
    waveEdit_->setHidden(false);
    if (gameView_) {
        gameView_->setHidden(true);
        // Takes the scene off the view; game_ still owns it.
        gameView_->presentScene(nullptr);
    }
    resetPitchBend();
    const auto target = targetControl_.lock();
    // The target cannot have changed meanwhile, as takeTarget_ refuses in the game. Its range
    // needs no restoring, because entering leaves minimum and maximum alone.
    variableControl_->setTag(target ? target->tag() : kValueKnobTag);
    variableControl_->setGameMode(false);
    if (target) {
        variableControl_->setStep(target->step());
        variableControl_->setValue(target->value());
    } else {
        variableControl_->setStep(128);
        variableControl_->setValue(0.5f);
    }
    isGameMode_ = false;
}

void VosselAUv3ViewController::noteOn(uint8_t note) {
    // The note number itself is the code; the call is made for the generator and its result is
    // dropped.
    getStatus_(note);
}

void VosselAUv3ViewController::scoreUp(uint32_t) {
    // Must come before the two refreshes, which read the scores back from the generator. The
    // points passed in are not looked at.
    getStatus_(130);
    refreshDisplay_(kScoreTag);
    refreshDisplay_(kHighScoreTag);
}

float VosselAUv3ViewController::getCurrentWaveFormAtIndex(uint32_t index) {
    // Index 0 to 31 reaches parameters 33 to 64; the caller has to stay within that, as there is
    // no check.
    return getMacroParameter(int(33 + index));
}

uint8_t VosselAUv3ViewController::getWaveFormAtIndex(uint32_t waveform, uint32_t index) {
    auto& source = waveformDataSource();
    if (source.numberOfWaveforms() == 0 || index >= VosselWaveEdit::kColumns)
        return 128;
    return source.retrieveData(waveform % source.numberOfWaveforms(), index);
}

// ---- layout check

std::vector<EditorLayoutCheck::Allowance> VosselAUv3ViewController::layoutAllowances() const {
    // These pairs are named by class and hold for the whole panel; the entries added below name
    // single views and depend on what exists now. They carry raw pointers, so the list is good
    // only while those views live.
    std::vector<EditorLayoutCheck::Allowance> allowances = {
        {"VosselTextControl*", "VosselTextControl*", "a text control's touch area reaches into its neighbours' margins"},
        {"VosselTextControl*", "VosselSampleEdit*", "the wave page's text controls reach down to the wave editor's edge"},
    };
    if (waveBankButton_)
        allowances.push_back({"*", "", "the wave bank button lies over the wave bank number", nullptr,
                              waveBankButton_.get()});
    if (reflectionView_ && progButton_)
        allowances.push_back({"", "", "the glare lies over the program display's button", reflectionView_.get(),
                              progButton_.get()});
    // The button is gone once the title is left, so the list has to be asked for again after a
    // page change.
    if (startButtonOnScreen_)
        allowances.push_back({"*", "", "the start button covers the whole screen while the title waits", nullptr,
                              startButtonOnScreen_.get()});
    // The screen's words: a text control's touch area takes in the words over its value.
    std::vector<const ui::View*> pending;
    if (baseView_)
        pending.push_back(baseView_.get());
    // Walks the view tree with its own stack, starting from the base view, so labels inside the
    // browser are found too while it is open. Each label gives two entries, one for text controls
    // and one for pictures.
    while (!pending.empty()) {
        const ui::View* view = pending.back();
        pending.pop_back();
        if (dynamic_cast<const VosselTextLabel*>(view)) {
            allowances.push_back({"VosselTextControl*", "",
                                  "a text control's touch area takes in the words over its value", nullptr,
                                  view});
            allowances.push_back({"ImageView*", "",
                                  "a waveform cell's number lies on the corner of its picture", nullptr,
                                  view});
        }
        for (const auto& sub : view->subviews())
            pending.push_back(sub.get());
    }
    return allowances;
}
