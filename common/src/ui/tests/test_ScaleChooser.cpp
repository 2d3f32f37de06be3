// The scale chooser: its columns show and change the scale host and the controller
// parameters, the keyboard follows through the host's notifications, and the chord-mode
// switch stores and announces the chord mode.
#include "ScaledSurfaceHarness.h"
#include "plugin/SVEventNotifier.h"
#include "ui/NavigationController.h"
#include "ui/SVChooseScaleViewController.h"

namespace {

using namespace surface_test;

// Adds the chooser, in a window of its own, to the scale host, kernel and editor of the surface
// harness, so a choice made there can be followed to the keyboard and the rendered MIDI.
class ScaleChooser : public SurfaceTest {
protected:
    // The scale host, plugin and mode are set before the window takes the navigation controller,
    // because going on screen is what fills the columns, the bar and the switch. Without a plugin
    // the chooser gets a null pointer.
    void present(bool polyphonic, bool withPlugin = true) {
        chooser = std::make_shared<SVChooseScaleViewController>();
        chooser->setScale(scale);
        chooser->setPlugin(withPlugin ? kernel->getPlugin().get() : nullptr);
        chooser->setPolyphonic(polyphonic);
        navigation = std::make_shared<ui::NavigationController>(chooser);
        chooserWindow = std::make_shared<ui::Window>(cg::Rect(0, 0, 354, 344));
        chooserWindow->setRootViewController(navigation);
        chooserWindow->layoutIfNeeded();
    }

    velmar::pelk::SVController& controller() { return *kernel->getPlugin()->getController(); }
    // An empty result means that the parameter holds no integer, which keeps a mode that was never
    // stored apart from a stored 0.
    std::optional<int> parameter(const char* key) {
        const auto value = controller().getParameter(key);
        return value.is<int>() ? std::optional<int>(value.get<int>()) : std::nullopt;
    }

    // A finger taps the row, scrolled into view first.
    void tapRow(ui::TableView& table, size_t row) {
        const auto path = ui::IndexPath::forRow(row, 0);
        table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Middle, false);
        // Laying out after the scroll brings the row to its final place, so the converted point
        // hits that row. With a null view the point is converted to window coordinates, which
        // touchDown expects. The tap takes the same way as a real finger, through hit testing and
        // table selection.
        chooserWindow->layoutIfNeeded();
        const cg::Rect r = table.rectForRowAtIndexPath(path);
        const cg::Point p = table.convertPointToView({r.midX(), r.midY()}, nullptr);
        auto touch = chooserWindow->touchDown(p);
        chooserWindow->touchUp(touch, p);
    }

    std::optional<size_t> selected(const std::shared_ptr<ui::TableView>& table) {
        const auto path = table->indexPathForSelectedRow();
        return path ? std::optional<size_t>(path->row) : std::nullopt;
    }

    std::string rowText(const std::shared_ptr<ui::TableView>& table, size_t row) {
        // The cell is requested from the chooser directly, so this also works for rows that are
        // scrolled out of view.
        return chooser->cellForRowAtIndexPath(*table, ui::IndexPath::forRow(row, 0))->textLabel()->text();
    }

    int chordModePosts() {
        int posts = 0;
        // The observer captures the local counter by reference and so has to be removed before the
        // function returns.
        auto id = fnd::NotificationCenter::defaultCenter().addObserver(
            SVEventScaleChordModeChanged, nullptr, [&](const fnd::Notification&) { ++posts; });
        chooser->chordSwitch()->updateValue(); // what a tap on the switch does
        fnd::NotificationCenter::defaultCenter().removeObserver(id);
        return posts;
    }

    std::shared_ptr<SVChooseScaleViewController> chooser;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> chooserWindow;
};

TEST_F(ScaleChooser, PhoneAndOtherDevicesGetTheirSizesAndHeaders) {
    const struct {
        bool phone;
        cg::Size size;
        const char* steps;
        const char* position;
    } cases[] = {{true, {280, 300}, "Step", "Oct Pos"}, {false, {354, 300}, "Scale Step", "Oct Position"}};
    for (const auto& c : cases) {
        auto panel = std::make_shared<SVChooseScaleViewController>(c.phone);
        panel->loadViewIfNeeded();
        EXPECT_EQ(panel->preferredContentSize(), c.size);
        EXPECT_EQ(panel->titleForHeaderInSection(*panel->numStepsTableView(), 0), c.steps);
        EXPECT_EQ(panel->titleForHeaderInSection(*panel->octPositionTableView(), 0), c.position);
        // The header's title exists both as a string and as a label in the header view, and the
        // two have to agree.
        EXPECT_EQ(panel->viewForHeaderInSection(*panel->octPositionTableView(), 0)->title()->text(),
                  c.position);
        EXPECT_EQ(panel->titleForHeaderInSection(*panel->typeTableView(), 0), "Scale Type");
    }
}

TEST_F(ScaleChooser, ChoicesReachTheHostAndTheControllerAndTheKeyboardFollows) {
    auto keyboard = place<SVScaledKeyboardPad>(250);
    editor->follow(*keyboard);
    // Set before presenting, so the steps column opens with 12 selected, which is row 11.
    controller().setParameter(SVPlugin_Parameter_ScaleSteps, 12);
    present(true);
    EXPECT_EQ(rowText(chooser->octPositionTableView(), 0), "-1");
    EXPECT_EQ(rowText(chooser->octPositionTableView(), 7), "6");
    EXPECT_EQ(rowText(chooser->keyTableView(), 2), "D");
    EXPECT_EQ(rowText(chooser->octRangeTableView(), 3), "4");
    EXPECT_EQ(selected(chooser->numStepsTableView()), 11u);

    tapRow(*chooser->keyTableView(), 2);
    EXPECT_EQ(scale->keyType, scale::KeyTypeD);
    tapRow(*chooser->typeTableView(), scale::ScaleTypeIonian);
    // Choosing a type changes the host's step count at once, but the stored parameter follows with
    // the notification that the run loop delivers. Code that reads the parameter right after the
    // choice still sees 12.
    EXPECT_EQ(scale->scaleSteps, 7u);
    EXPECT_EQ(parameter(SVPlugin_Parameter_ScaleSteps), 12) << "stored once the notification arrives";
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(parameter(SVPlugin_Parameter_ScaleSteps), 7);
    // The column is rebuilt to match the scale: seven steps give seven rows, with the last one
    // selected.
    EXPECT_EQ(chooser->numStepsTableView()->numberOfRowsInSection(0), 7u);
    EXPECT_EQ(selected(chooser->numStepsTableView()), 6u);
    EXPECT_EQ(selected(chooser->typeTableView()), size_t(scale::ScaleTypeIonian));
    auto keys = visibleKeys(*keyboard);
    // Two octaves of seven steps and the closing key note make 15 keys. The lowest is D at octave
    // position 3: 3 x 12 + 2 = 38.
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys.front()->noteNumber(), 38);
    EXPECT_TRUE(keys.front()->isKey());

    // The rows translate differently. The position column stores the row itself, so row 5 stores 5
    // though it is labelled 4; range and steps store the row plus one. Unlike the scale type,
    // these choices reach host and controller without waiting for the run loop.
    tapRow(*chooser->octPositionTableView(), 5);
    tapRow(*chooser->octRangeTableView(), 0);
    tapRow(*chooser->numStepsTableView(), 2);
    EXPECT_EQ(scale->octavePosition, 5);
    EXPECT_EQ(scale->octaveRange, 1u);
    EXPECT_EQ(scale->scaleSteps, 3u);
    EXPECT_EQ(parameter(SVPlugin_Parameter_OctPosition), 5);
    EXPECT_EQ(parameter(SVPlugin_Parameter_OctRange), 1);
    EXPECT_EQ(parameter(SVPlugin_Parameter_ScaleSteps), 3);
    fnd::RunLoop::main().runFor(1.0);
    keys = visibleKeys(*keyboard);
    ASSERT_EQ(keys.size(), 4u) << "three steps of one octave and the next key note";
    // Position 5 in D gives 5 x 12 + 2 = 62, and the closing key note lies one octave higher at
    // 74.
    EXPECT_EQ(keys.front()->noteNumber(), 62);
    EXPECT_EQ(keys.back()->noteNumber(), 74);

    // The keyboard now plays the new scale through the kernel.
    auto touch = window->touchDown(keyPoint(*keyboard, 62));
    window->touchUp(touch, keyPoint(*keyboard, 62));
    EXPECT_EQ(render(), (std::vector<Bytes>{on(62), off(62)}));
}

TEST_F(ScaleChooser, ColumnsSelectWhatTheControllerHolds) {
    const struct {
        const char* key;
        std::optional<int> value;
        std::optional<size_t> row;
    } cases[] = {
        {SVPlugin_Parameter_OctRange, std::nullopt, std::nullopt},
        {SVPlugin_Parameter_OctRange, 1, 0},
        {SVPlugin_Parameter_OctRange, 3, 2},
        {SVPlugin_Parameter_ScaleSteps, std::nullopt, std::nullopt},
        {SVPlugin_Parameter_ScaleSteps, 5, 4},
        {SVPlugin_Parameter_ScaleSteps, 0, 11},
        {SVPlugin_Parameter_ScaleSteps, 20, 11},
        {SVPlugin_Parameter_OctPosition, std::nullopt, std::nullopt},
        {SVPlugin_Parameter_OctPosition, 0, 0},
        {SVPlugin_Parameter_OctPosition, 7, 7},
    };
    present(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.key << " = " << (c.value ? std::to_string(*c.value) : "not an integer"));
        // All three parameters are made unreadable before each case, so a value or selection left
        // by the previous case can't satisfy this one.
        for (const char* key :
             {SVPlugin_Parameter_OctRange, SVPlugin_Parameter_ScaleSteps, SVPlugin_Parameter_OctPosition})
            controller().setParameter(key, std::string("not a number"));
        if (c.value)
            controller().setParameter(c.key, *c.value);
        chooser->reloadAllTables(ui::TableViewScrollPosition::None);
        // The keys are C strings; wrapping one side in std::string compares the text and not the
        // pointers.
        const auto& table = std::string(c.key) == SVPlugin_Parameter_OctRange ? chooser->octRangeTableView()
                            : std::string(c.key) == SVPlugin_Parameter_ScaleSteps
                                ? chooser->numStepsTableView()
                                : chooser->octPositionTableView();
        EXPECT_EQ(selected(table), c.row);
    }
}

TEST_F(ScaleChooser, WithoutPluginSelectionsDoNothing) {
    present(false, false);
    tapRow(*chooser->keyTableView(), 4);
    tapRow(*chooser->octPositionTableView(), 1);
    EXPECT_EQ(scale->keyType, scale::KeyTypeC);
    EXPECT_EQ(scale->octavePosition, 3);
    // The position column reads its selection from the controller and has none to show. The key
    // column takes it from the scale host, so it returns to row 0, the unchanged C, after the tap
    // on row 4.
    EXPECT_EQ(selected(chooser->octPositionTableView()), std::nullopt);
    EXPECT_EQ(selected(chooser->keyTableView()), 0u);
}

TEST_F(ScaleChooser, ChordSwitchStoresAndAnnouncesTheChordMode) {
    present(true);
    // Presenting the polyphonic chooser writes the 0 itself, so later readers find an integer.
    EXPECT_EQ(parameter(SVPlugin_Parameter_ScaleMode), 0) << "a mode never set is stored as off";
    EXPECT_EQ(chooser->chordSwitchLabel()->text(), "Chord Off");
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(chooser->chordSwitch()->isHidden());

    EXPECT_EQ(chordModePosts(), 1);
    EXPECT_EQ(parameter(SVPlugin_Parameter_ScaleMode), 1);
    EXPECT_EQ(chooser->chordSwitchLabel()->text(), "Chord On");

    // A change made elsewhere while the chooser is open shows too.
    controller().setParameter(SVPlugin_Parameter_ScaleMode, 0);
    // The announcement makes the chooser read the mode again, which updates both the label and the
    // switch.
    chooser->postChordModeChanged();
    EXPECT_EQ(chooser->chordSwitchLabel()->text(), "Chord Off");
    EXPECT_EQ(chooser->chordSwitch()->value(), 0.0f);

    // Off screen it no longer listens.
    chooserWindow->setRootViewController(nullptr);
    controller().setParameter(SVPlugin_Parameter_ScaleMode, 1);
    chooser->postChordModeChanged();
    EXPECT_EQ(chooser->chordSwitchLabel()->text(), "Chord Off");
}

TEST_F(ScaleChooser, MonophonicChooserHidesTheSwitchAndIgnoresIt) {
    present(false);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(chooser->chordSwitch()->isHidden());
    EXPECT_TRUE(chooser->chordSwitchLabel()->isHidden());
    // The switch exists even when hidden, so its action can still be triggered. It must then
    // neither announce nor store anything, and the mode stays unset where the polyphonic chooser
    // would have stored 0.
    EXPECT_EQ(chordModePosts(), 0);
    EXPECT_EQ(parameter(SVPlugin_Parameter_ScaleMode), std::nullopt);
}

} // namespace
