// The Palvio effect-type and modulation-matrix buttons: the pickers they open, the values
// those pickers write through the kernel, and the titles and captions read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../common/src/plugin/tests/KernelTestSupport.h"
#include "PalvioAUv3/PalvioModMatrix.h"
#include "PalvioAUv3/PalvioPickerSection.h"
#include "effects/CommonFxLibrary.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/SVPalvioEffectKnob.h"
#include "ui/Window.h"

namespace {

using namespace kernel_test;

// Sizes both the unit's parameter list and the editor's control table, so one index names a
// parameter and its control; the highest index used below is 49.
constexpr int kMacroParameters = 52;

// The smallest editor the section can work with: it owns a layout and hands that layout's table to
// the base class through controlTable(), so base and section see the same controls.
class PanelEditor : public SorvikInstrumentEditorController {
public:
    explicit PanelEditor(const std::shared_ptr<au::AudioUnit>& unit)
        : SorvikInstrumentEditorController(unit, nullptr, nullptr) {
        // The slots have to exist before build() runs the section's setup, because button() later
        // indexes this table without a bounds check.
        layout.uiControls().resize(kMacroParameters);
    }
    PalvioUILayout layout;

protected:
    ControlTable* controlTable() override { return &layout.uiControls(); }
};

// Each test gets a real SorvikAUv3 unit, an editor in a window and a section already set up on it.
// Tests press buttons through push(), look at the popover, and compare what the host observer and
// the engine controls hold.
class PalvioPickers : public ::testing::Test {
protected:
    void SetUp() override {
        InstrumentSetup spec;
        spec.parameters = plainParameters(kMacroParameters);
        // List choices have as many steps as their lists.
        for (int index : {44, 47})
            spec.parameters[size_t(index)].steps = 26;
        // The source lists: eight entries mean entry n is stored as n/7, so 3/7 is entry 3.
        for (int index : {32, 35, 38, 41})
            spec.parameters[size_t(index)].steps = 8;
        // The destination lists: eighteen entries mean entry n is stored as n/17, so 12/17 is
        // entry 12.
        for (int index : {33, 36, 39, 42})
            spec.parameters[size_t(index)].steps = 18;
        // Parameter 45 alone gets 64 steps, while 49 keeps what plainParameters() gave it; the
        // knob test tells the two apart by their resolutions, 64 and 128.
        spec.parameters[45].steps = 64;
        sandbox();
        unit = std::make_shared<SorvikAUv3>(makeDescriptor(spec));
        ASSERT_TRUE(unit->init(au::ComponentDescription{}));
        // Records every change the parameter tree reports, in order, so a test can check the
        // number of writes as well as their values.
        unit->parameterTree()->tokenByAddingParameterObserver(
            [this](au::AUParameterAddress address, au::AUValue value) {
                hostSaw.push_back({address, value});
            });
        build(unit);
    }

    // The section was built on the editor and its layout, so it goes first, while both still
    // exist. The main run loop outlives a single test and is reset for the next one.
    void TearDown() override {
        section.reset();
        fnd::RunLoop::main().reset();
    }

    // Kept apart from SetUp() so that a test can build a second editor and section around a
    // different audio unit.
    void build(const std::shared_ptr<au::AudioUnit>& audioUnit) {
        editor = std::make_shared<PanelEditor>(audioUnit);
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, 800, 480));
        window->setRootViewController(editor);
        // The matrix buttons go on this page and the effect controls straight on the editor's
        // view; the binding test checks both parents.
        page = std::make_shared<ui::View>(cg::Rect(26, 64, 718, 301));
        editor->view()->addSubview(page);
        // The library and both matrix tables are passed by address. They are fixture members
        // declared before the section, so they are destroyed after it.
        section =
            std::make_unique<PalvioPickerSection>(*editor, editor->layout, &fx, &sources, &destinations);
        section->setupEffectControls(*editor->view());
        section->setupModMatrixControls(*page);
    }

    // The cast to a reference throws std::bad_cast when the slot holds another kind of control,
    // such as the knob at 45.
    ui::Button& button(int index) {
        return dynamic_cast<ui::Button&>(*editor->layout.uiControls()[size_t(index)]);
    }
    // A button that was never given a title reads as an empty string, which the test without a
    // plugin relies on.
    std::string title(int index) {
        return button(index).titleForState(ui::ControlState::Normal).value_or("");
    }

    // Sends the event a finished tap sends, so the test goes through the action registered on the
    // button and not through a direct call to the section.
    void push(int index) { button(index).sendActionsForControlEvents(ui::ControlEvents::TouchUpInside); }

    std::shared_ptr<ui::NavigationController> openPopover() {
        return std::dynamic_pointer_cast<ui::NavigationController>(editor->currentPopoverViewController());
    }
    // Null when no popover is open, and also when the popover or its top controller is of another
    // type, so a single null check covers all of these.
    std::shared_ptr<AUv3ParamListViewController> openPicker() {
        auto navigation = openPopover();
        return navigation
                   ? std::dynamic_pointer_cast<AUv3ParamListViewController>(navigation->topViewController())
                   : nullptr;
    }

    // The engine's own copy of a parameter. Setting it here shows in the buttons without a render,
    // whereas a write through the host parameter needs one.
    velmar::pelk::MacroParameterControl& control(int index) {
        return *unit->getKernel()->getProcessor()->getController()->getControl(size_t(index));
    }

    // Renders one block of 64 frames, enough to carry pending host parameters into the engine. A
    // failed ASSERT leaves only this helper, so the calling test goes on.
    void render() {
        ASSERT_TRUE(unit->allocateRenderResources());
        au::OwnedAudioBufferList list(2, 1, 64);
        au::AudioTimeStamp stamp;
        stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
        ASSERT_EQ(unit->renderBlock()(nullptr, &stamp, 64, 0, list.list(), nullptr, nullptr), 0);
    }

    velmar::pelk::CommonFxLibrary fx;
    velmar::pelk::PalvioModMatrix sources{velmar::pelk::PalvioModMatrix::kSource};
    velmar::pelk::PalvioModMatrix destinations{velmar::pelk::PalvioModMatrix::kDest};
    std::shared_ptr<SorvikAUv3> unit;
    std::shared_ptr<PanelEditor> editor;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> page;
    std::unique_ptr<PalvioPickerSection> section;
    std::vector<std::pair<uint64_t, float>> hostSaw;
};

// Sets each stored value directly in the engine, then checks that the picker marks the matching
// row: 1/25 of a 26-entry list is row 1, and 12/17 of an 18-entry list is row 12.
TEST_F(PalvioPickers, EachButtonOpensItsListMarkingThePresentEntry) {
    struct Case {
        int parameter;
        float value;
        size_t rows;
        size_t marked;
        const char* markedName;
        const char* title;
        cg::Size size;
        bool barHidden;
    };
    const Case cases[] = {
        {44, 0.5f, 26, 13, "Cho/Flg", "Effect", {140, 320}, true},
        {47, 1.0f / 25, 26, 1, "Peak EQ", "Effect", {140, 320}, true},
        {32, 3.0f / 7, 8, 3, "LFO 1", "Matrix A Source", {180, 350}, false},
        {38, 1.0f, 8, 7, "Keyboard Track", "Matrix C Source", {180, 350}, false},
        {39, 12.0f / 17, 18, 12, "Amp Env Attack", "Matrix C Destination", {200, 790}, false},
        {42, 0.0f, 18, 0, "No Assign", "Matrix D Destination", {200, 790}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + std::to_string(c.parameter));
        control(c.parameter).setParameter(c.value);
        push(c.parameter);
        const auto navigation = openPopover();
        const auto picker = openPicker();
        ASSERT_NE(picker, nullptr);
        // The popover the editor keeps track of and the controller actually presented have to be
        // the same object.
        EXPECT_EQ(editor->presentedViewController(), navigation);
        EXPECT_EQ(navigation->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
        EXPECT_EQ(navigation->popoverPresentation().sourceView.lock().get(), &button(c.parameter));
        EXPECT_EQ(navigation->preferredContentSize(), c.size);
        EXPECT_EQ(navigation->isNavigationBarHidden(), c.barHidden);
        EXPECT_EQ(picker->title(), c.title);
        EXPECT_EQ(picker->targetParameterIndex(), c.parameter);

        const auto& table = picker->tableView();
        ASSERT_EQ(table->numberOfRowsInSection(0), c.rows);
        EXPECT_EQ(table->indexPathForSelectedRow(), (ui::IndexPath{0, c.marked}));
        const auto cell = table->cellForRowAtIndexPath({0, c.marked});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), c.markedName);
        // With a popover still up, the next push would only close it, so every case ends by
        // dismissing its own.
        editor->dismissPopover(false);
    }
}

// Follows one choice all the way: row to host parameter, host parameter to engine on render,
// engine value to button title.
TEST_F(PalvioPickers, ChoosingAnEntryWritesItsParameterAndTheTitleFollowsTheEngine) {
    struct Case {
        int parameter;
        size_t row;
        float written;
        const char* title;
    };
    const Case cases[] = {
        {47, 9, 9.0f / 25, "DISTORTION"},
        {35, 5, 5.0f / 7, "NOISE"},
        {42, 17, 1.0f, "LFO 2 SPEED"},
        {33, 8, 8.0f / 17, "MOD ENV A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Drops the writes of earlier cases, so the size check below counts this choice alone.
        hostSaw.clear();
        section->updateEffectButton();
        section->updateModMatrixButton();
        // Taken after both refreshes, so it is the title of the engine's current value and a fair
        // reference for the check before the render.
        const std::string before = title(c.parameter);
        push(c.parameter);
        const auto picker = openPicker();
        ASSERT_NE(picker, nullptr);
        picker->didSelectRowAtIndexPath(*picker->tableView(), {0, c.row});
        // A choice has to reach the host exactly once, as row / (entries - 1): row 9 of 26 is 9/25
        // = 0.36, and the last row of 18 is 1.
        ASSERT_EQ(hostSaw.size(), 1u);
        EXPECT_EQ(hostSaw[0].first, uint64_t(c.parameter));
        EXPECT_FLOAT_EQ(hostSaw[0].second, c.written);
        // The host parameter reaches the engine with the next render; until then the
        // button still names the old choice.
        section->updateEffectButton();
        section->updateModMatrixButton();
        EXPECT_EQ(title(c.parameter), before);

        render();
        EXPECT_FLOAT_EQ(generatorOf(*unit->getKernel()).values[size_t(c.parameter)], c.written);
        section->updateEffectButton();
        section->updateModMatrixButton();
        EXPECT_EQ(title(c.parameter), c.title);
        editor->dismissPopover(false);
    }
    // The first case left effect 2 on entry 9, so its captions are now those of the distortion.
    EXPECT_EQ(editor->layout.effect2EditLabel1()->text(), "GAIN");
    EXPECT_EQ(editor->layout.effect2EditLabel2()->text(), "LEVEL");
}

// An edit slot without a name of its own falls back to "EDIT 1" or "EDIT 2": type 8 names only its
// first, type 0 neither.
TEST_F(PalvioPickers, TitlesAndCaptionsNameTheStoredChoice) {
    struct Case {
        float type;
        const char* title;
        const char* edit1;
        const char* edit2;
    };
    const Case cases[] = {
        {1.0f / 25, "PEAK EQ", "FREQ", "GAIN"},
        {0.5f, "CHO/FLG", "SPEED", "DEPTH"}, // 12.5 rounds up to type 13
        {8.0f / 25, "TUBE DRIVE", "TUBE GAIN", "EDIT 2"},
        {0.0f, "BYPASS", "EDIT 1", "EDIT 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        control(44).setParameter(c.type);
        // Effect 2 stays on the last entry, 25, throughout, which shows that effect 1's changes do
        // not leak into its title.
        control(47).setParameter(1.0f);
        section->updateEffectButton();
        EXPECT_EQ(title(44), c.title);
        EXPECT_EQ(editor->layout.effect1EditLabel1()->text(), c.edit1);
        EXPECT_EQ(editor->layout.effect1EditLabel2()->text(), c.edit2);
        EXPECT_EQ(title(47), "GATE REVERB");
    }

    // Matrix buttons show the short names; 3.5 steps round to the fifth source.
    control(32).setParameter(0.5f);
    control(36).setParameter(5.0f / 17);
    section->updateModMatrixButton();
    EXPECT_EQ(title(32), "LFO 2");
    EXPECT_EQ(title(36), "ENV AMOUNT");
    // Parameter 41 was not set in this test, so its button shows the entry of its starting value.
    EXPECT_EQ(title(41), "NO ASSIGN");
}

// The second push comes from a different button, and even then it only closes the open picker;
// that button needs another push to open its own.
TEST_F(PalvioPickers, APushWhileAPickerIsOpenOnlyClosesIt) {
    push(44);
    ASSERT_NE(openPicker(), nullptr);
    push(36);
    EXPECT_EQ(editor->currentPopoverViewController(), nullptr);
    EXPECT_EQ(editor->presentedViewController(), nullptr);
    push(36);
    ASSERT_NE(openPicker(), nullptr);
    EXPECT_EQ(openPicker()->title(), "Matrix B Destination");
}

TEST_F(PalvioPickers, ControlsAreBoundToTheirParameters) {
    const auto& table = editor->layout.uiControls();
    for (int index : {32, 33, 35, 36, 38, 39, 41, 42})
        EXPECT_EQ(button(index).superview(), page.get()) << index;
    for (int index : {44, 47}) {
        EXPECT_EQ(button(index).superview(), editor->view().get());
        EXPECT_EQ(button(index).buttonType(), ui::ButtonType::System);
        ASSERT_NE(button(index).backgroundImageForState(ui::ControlState::Normal), nullptr);
    }
    EXPECT_EQ(button(47).frame(), cg::Rect(397, 250, 92, 20));
    EXPECT_EQ(button(39).frame(), cg::Rect(616, 119, 76, 37));

    // The pointer form of the cast gives null for a wrong type, so the ASSERT can report it before
    // the knob is used.
    auto* knob = dynamic_cast<SVPalvioEffectKnob*>(table[45].get());
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->knobResolution(), 64);
    EXPECT_EQ(knob->frame(), cg::Rect(279, 288, 49, 49));
    EXPECT_EQ(dynamic_cast<SVPalvioEffectKnob&>(*table[49]).knobResolution(), 128);
    EXPECT_EQ(table[49]->tag(), 49);

    // A turned edit knob writes its parameter like any other control.
    knob->changeValue(32);
    // Nothing else in this test writes a parameter, so the single entry has to come from the knob.
    ASSERT_EQ(hostSaw.size(), 1u);
    EXPECT_EQ(hostSaw[0].first, 45u);
    // Compared with the knob's own value, so the test does not depend on how a change of 32 is
    // scaled.
    EXPECT_FLOAT_EQ(hostSaw[0].second, knob->value());
}

// Rebuilds the editor around a plain AudioUnit, which is not a SorvikAUv3. Refreshing must then
// leave titles alone, and pushes must do nothing.
TEST_F(PalvioPickers, WithoutAPluginNoPickerOpensAndTitlesStay) {
    build(std::make_shared<au::AudioUnit>());
    // A title the section would not produce itself, so any overwrite by the refresh shows up.
    button(44).setTitle("KEEP", ui::ControlState::Normal);
    section->updateEffectButton();
    section->updateModMatrixButton();
    EXPECT_EQ(title(44), "KEEP");
    EXPECT_EQ(title(33), "");
    push(44);
    push(33);
    EXPECT_EQ(editor->presentedViewController(), nullptr);
}

// Each row has a source and a destination index: 32 and 33 are A, 35 and 36 B, 38 and 39 C, 41 and
// 42 D. An index between rows, such as 34, gives an empty string.
TEST(PalvioPickerRows, LettersFollowTheMatrixRows) {
    EXPECT_EQ(PalvioPickerSection::matrixRowLetter(32), "A");
    EXPECT_EQ(PalvioPickerSection::matrixRowLetter(36), "B");
    EXPECT_EQ(PalvioPickerSection::matrixRowLetter(38), "C");
    EXPECT_EQ(PalvioPickerSection::matrixRowLetter(42), "D");
    EXPECT_EQ(PalvioPickerSection::matrixRowLetter(34), "");
}

} // namespace
