/*
 * Builds the editor panel from two static tables and takes it down again. Loading the view creates
 * the base view, the page, the controls, the keyboard and the program section in that order. Each
 * control is entered in the layout's uiControls table under its tag, and the tooltips, layout
 * allowances and teardown all depend on those tags or that table. Layout passes refresh the frame,
 * the page visibility and the shown values.
 */
#include "RilletAUv3ViewController.h"

#include "foundation/RunLoop.h"
#include "ui/Font.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleSwitch.h"
#include "ui/VISegmentedControl.h"

namespace {

using Rec = RilletAUv3ViewController::ParamRec;
using Roles = SVRilletImageDistributor;

// Indexed by KnobImage, so the order must match that enum.
const char* const kKnobImageNames[] = {"Rillet_Round_Knob_Large", "Rillet_Round_Knob_Medium",
                                       "Rillet_Round_Knob_Small", "Rillet_Round_Slider",
                                       "Rillet_Wobble_Knob"};

// Knob frames are square, so one side length serves as width and height; the toggle picture list
// stays empty.
Rec knob(int tag, int image, double x, double y, double side, const char* name) {
    return {tag, RilletAUv3ViewController::kKnob, image, {}, {x, y, side, side}, name};
}

} // namespace

// Built once and shared by all editors. The order of the rows is the order in which controls join
// the page: each ring slider comes before the switch inside it, so the switch is the later
// subview. The pitch ring covers x 46 to 181 and y 174 to 309, and its switch x 88 to 140 and y
// 215 to 267. The pictures of a toggle follow the order of the wave names in the tooltip provider.
const std::vector<RilletAUv3ViewController::ParamRec>& RilletAUv3ViewController::paramRecords() {
    static const std::vector<ParamRec> records = {
        knob(1, kMediumKnob, 221, 171, 50, "LEVEL"),
        knob(2, kMediumKnob, 198, 259, 50, "SUB"),
        knob(3, kSliderRing, 46, 174, 135, "PITCH"),
        {0,
         kToggle,
         0,
         {"Rillet_Button_Tri", "Rillet_Button_Saw", "Rillet_Button_Squ"},
         {88, 215, 52, 52},
         ""},
        knob(5, kMediumKnob, 337, 58, 50, "LEVEL"),
        knob(7, kMediumKnob, 314, 136, 50, "TUNE"),
        knob(8, kSliderRing, 403, 51, 135, "DEPTH"),
        {6,
         kToggle,
         0,
         {"Rillet_Button_Tri", "Rillet_Button_Saw", "Rillet_Button_Squ", "Rillet_Button_Pulse"},
         {445, 92, 52, 52},
         ""},
        knob(9, kLargeKnob, 584, 91, 55, "CUTOFF"),
        knob(10, kLargeKnob, 662, 91, 55, "CRUSH"),
        knob(12, kWobbleKnob, 407, 244, 100, "WOBBLE"),
        knob(4, kSmallKnob, 43, 59, 38, "GLIDE"),
        knob(14, kSmallKnob, 214, 59, 38, "OUTPUT"),
        knob(15, kSmallKnob, 129, 84, 38, "STEREO"),
    };
    return records;
}

std::vector<EditorLayoutCheck::Allowance> RilletAUv3ViewController::layoutAllowances() const {
    // (ring slider, waveform switch): OSC A's pitch ring, OSC B's depth ring.
    constexpr std::pair<size_t, size_t> kInside[] = {{3, 0}, {8, 6}};
    std::vector<EditorLayoutCheck::Allowance> allowances;
    // Without a layout there is no table and the result is empty. A pair is also left out when
    // either tag lies beyond the table or its slot holds no control, so no null view is
    // dereferenced.
    const auto* table = layout() ? &layout()->uiControls : nullptr;
    for (const auto& [ring, toggle] : kInside)
        if (table && ring < table->size() && toggle < table->size() && (*table)[ring] && (*table)[toggle])
            allowances.push_back({"", "", "the waveform switch sits inside the slider's ring", (*table)[ring].get(),
                                  (*table)[toggle].get()});
    return allowances;
}

// The buttons of a group stand in the order of the tooltip provider's shape and rate names, and
// reordering one list alone would make text and picture disagree. The group's own frame equals
// that of its first button; the buttons carry their own frames, 37 units apart downwards.
const std::vector<RilletAUv3ViewController::GroupRec>& RilletAUv3ViewController::groupRecords() {
    static const std::vector<GroupRec> groups = {
        {11,
         {560, 214, 57, 36},
         {{{560, 214, 57, 36}, "Rillet_WobbleShape_Tri"},
          {{560, 251, 57, 36}, "Rillet_WobbleShape_DownSaw"},
          {{560, 288, 57, 36}, "Rillet_WobbleShape_UpSaw"},
          {{560, 325, 57, 36}, "Rillet_WobbleShape_Squ"}}},
        {13,
         {626, 214, 53, 36},
         {{{626, 214, 53, 36}, "Rillet_Wobble_1_2"},
          {{626, 251, 53, 36}, "Rillet_Wobble_1_4"},
          {{626, 288, 53, 36}, "Rillet_Wobble_1_8"},
          {{626, 325, 53, 36}, "Rillet_Wobble_1_16"},
          {{680, 214, 53, 36}, "Rillet_Wobble_1_3"},
          {{680, 251, 53, 36}, "Rillet_Wobble_1_6"},
          {{680, 288, 53, 36}, "Rillet_Wobble_1_12"},
          {{680, 325, 53, 36}, "Rillet_Wobble_1_24"}}},
    };
    return groups;
}

const char* RilletAUv3ViewController::knobImageName(int image) {
    // The bound 5 is the length of kKnobImageNames and must grow with it. For an index outside the
    // table the caller gets null and sets no knob pictures.
    return image >= 0 && image < 5 ? kKnobImageNames[image] : nullptr;
}

RilletAUv3ViewController::RilletAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SinglePageEditorController(audioUnit) {}

// The controls and the keyboard section are released before the view itself leaves its parent; the
// last step is skipped if the view was never loaded.
RilletAUv3ViewController::~RilletAUv3ViewController() {
    removeObserver();
    releaseOutlets();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// ---- lifecycle

void RilletAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
}

void RilletAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    // A layout pass may come before the base view exists, hence the test.
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    updatePage();
    updateControls();
    updateProgramControls();
}

// ---- panel

void RilletAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();

    setupBaseView(imageManager().image(Roles::kBackground));

    // The table gets one empty slot per macro parameter before any control is made, because the
    // store step in setupMacroControls writes only to slots that exist.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    for (uint64_t i = 0; i < layout_->numberOfPages; ++i) {
        auto page = std::make_shared<ui::ImageView>(pageFrame());
        // addPage needs the pointer before it is moved into the list, since the move leaves the
        // local one empty. The pages must also exist before setupMacroControls, which returns at
        // once without them.
        addPage(page, i);
        layout_->pages.push_back(std::move(page));
    }
    setupMacroControls();
    setupKeyboard();
    setupProgramSection();
}

void RilletAUv3ViewController::setupTooltipColor() {
    // The base runs first so that the colours set below are the ones that remain. tooltip_ must
    // exist by then.
    SorvikInstrumentEditorController::setupTooltipColor();
    tooltip_->setTextColor(ui::Color::colorWithRed(39 / 255.0, 219 / 255.0, 112 / 255.0, 1.0));
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(7 / 255.0, 7 / 255.0, 7 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(15 / 255.0, 56 / 255.0, 35 / 255.0, 0.95));
}

void RilletAUv3ViewController::setupMacroControls() {
    if (layout_->pages.empty())
        return;
    const auto& page = layout_->pages[0];
    auto& table = layout_->uiControls;
    // The tag is set in every case, but a tag outside the table gets no slot, and releaseOutlets
    // would then not find that control.
    auto store = [&](const std::shared_ptr<ui::View>& control, int tag) {
        control->setTag(tag);
        if (tag >= 0 && size_t(tag) < table.size())
            table[size_t(tag)] = control;
    };

    for (const ParamRec& row : paramRecords()) {
        if (row.kind == kKnob) {
            auto knob = std::make_shared<SVOptSliderButton>(row.frame);
            // The resolution comes from the macro parameter, so the knob's steps follow the
            // parameter and not the picture count.
            knob->setKnobResolution(int64_t(getMacroParameterResolution(row.tag)));
            if (const char* name = knobImageName(row.image))
                knob->setAnimatingImagesName(name, kKnobFrames, imageBundle());
            addContinuousTargets(*knob);
            page->addSubview(knob);
            store(knob, row.tag);
        } else {
            auto toggle = std::make_shared<SVToggleSwitch>(row.frame);
            std::vector<SVToggleSwitch::ImagePtr> images;
            for (const char* name : row.toggle)
                images.push_back(loadImage(name));
            toggle->setToggleImages(std::move(images));
            // The handler keeps a plain pointer to the editor, so the control must not send events
            // after the editor is gone.
            toggle->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                              ui::ControlEvents::ValueChanged);
            page->addSubview(toggle);
            store(toggle, row.tag);
        }
    }

    for (const GroupRec& group : groupRecords()) {
        // The segmented control is not added to the page; its buttons are, one by one. After this
        // function it is the table slot that holds it.
        auto segmented = std::make_shared<VISegmentedControl>(group.frame);
        segmented->setMinimum(0);
        segmented->setMaximum(1);
        std::vector<std::shared_ptr<ui::Control>> buttons;
        for (const auto& [frame, name] : group.buttons) {
            auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
            const auto off = loadImage(std::string(name) + "_Off");
            const auto on = loadImage(std::string(name) + "_On");
            button->setImage(off, ui::ControlState::Normal);
            button->setImage(on, ui::ControlState::Selected);
            button->setImage(on, ui::ControlState::Highlighted);
            // The combined state has its own entry so that pressing an already selected button
            // also has the On picture.
            button->setImage(on, ui::ControlState::Selected | ui::ControlState::Highlighted);
            page->addSubview(button);
            buttons.push_back(std::move(button));
        }
        segmented->setButtons(std::move(buttons));
        segmented->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                             ui::ControlEvents::ValueChanged);
        store(segmented, group.tag);
    }
    // Runs last, when every slot is filled, so that the new controls take their current values.
    updateControls();
}

void RilletAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    // Octave down is passed before octave up, the reverse of their order in Role. Key pictures go
    // in as white off, white on, black off, black on.
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         images.image(Roles::kOctaveDown), images.image(Roles::kOctaveUp),
                         images.image(Roles::kScaleButton),
                         {images.image(Roles::kKeyWhiteOff), images.image(Roles::kKeyWhiteOn),
                          images.image(Roles::kKeyBlackOff), images.image(Roles::kKeyBlackOn)},
                         false);
}

void RilletAUv3ViewController::setupProgramSection() {
    auto& images = imageManager();
    setupProgramButtons({images.image(Roles::kProgramDec), images.image(Roles::kProgramInc),
                         images.image(Roles::kProgramDisplay), progDecFrame(), progDecInsets(),
                         progIncFrame(), progIncInsets(), progButtonFrame(), progDisplayFrame(), 10});
}

void RilletAUv3ViewController::showPageLayout(RilletUILayout* layout) {
    if (!layout)
        return;
    // A page is visible only if the layout is not hidden and the page's tag equals the current
    // page number. With page 0 current, a page tagged 1 is hidden.
    for (const auto& page : layout->pages)
        page->setHidden(layout->hidden || uint64_t(page->tag()) != layout->currentPageNumber);
}

// ---- tooltips

void RilletAUv3ViewController::showTooltip(ui::Control& sender, bool exclude) {
    // Only VIControl senders get a tooltip; for other controls the call does nothing.
    if (!tooltip_ || !dynamic_cast<VIControl*>(&sender))
        return;
    const int64_t tag = sender.tag();
    if (exclude && isTooltipExcluded(tag))
        return;
    // The position is taken now, at the time of the call, and carried into the delayed step,
    // unlike the text.
    cg::Rect frame = tooltip_->convertFrame(sender);
    // A button group lies outside the view tree: its first button shows where it is.
    if (const auto* segmented = dynamic_cast<VISegmentedControl*>(&sender);
        segmented && !segmented->buttons().empty())
        frame = tooltip_->convertFrame(*segmented->buttons().front());
    frame = frame.integral();
    // Text and caption are read when the delayed step runs, so they show the latest value.
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // Weak references keep a pending tooltip from prolonging the life of the editor or the
    // control; if either is gone when the delay ends, the step does nothing.
    const std::weak_ptr<ui::View> weakSender = sender.shared_from_this();
    fnd::RunLoop::main().performAfter(
        kTooltipDelay,
        [weakSelf, weakSender, frame, tag] {
            const auto self = weakSelf.lock();
            const auto senderView = weakSender.lock();
            if (!self || !senderView)
                return;
            // The cast is valid because weakSelf was made from this very object.
            auto& editor = static_cast<RilletAUv3ViewController&>(*self);
            if (!editor.tooltip_)
                return;
            editor.tooltip_->setFrame(frame);
            editor.tooltip_->setValueDisplay(editor.getTooltipText(int(tag)),
                                             editor.getTooltipCaption(int(tag)), senderView);
        },
        this);
}

void RilletAUv3ViewController::releaseOutlets() {
    if (!layout_)
        return;
    for (const auto& control : layout_->uiControls) {
        // Slots whose tag no table row names stay null.
        if (!control)
            continue;
        control->removeFromSuperview();
        // The buttons of a group are subviews of the page and not of the segmented control, so
        // they have to be removed one by one.
        if (auto* segmented = dynamic_cast<VISegmentedControl*>(control.get()))
            for (const auto& button : segmented->buttons())
                button->removeFromSuperview();
    }
    // Emptying both lists makes a second call find nothing left to remove.
    layout_->uiControls.clear();
    for (const auto& page : layout_->pages)
        page->removeFromSuperview();
    layout_->pages.clear();
}
