/*
 * Checks the group with fake toggles in place of real controls and a recorder in place of the
 * editor. A fake's tap sends the three touch calls to the group, the group switches the fakes on
 * or off, and the recorder logs each report as text, so a test can compare both order and number
 * of reports.
 */
#include "SMVirtualToggleGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The public fields let a test read what the group set (on) and pretend that a finger holds the
// control (editing).
class FakeToggle : public SMToggleControl {
public:
    std::shared_ptr<SMControlDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SMControlDelegate> delegate) override { delegate_ = std::move(delegate); }
    fnd::Value::Dictionary& memo() override { return memo_; }
    bool isEditing() const override { return editing; }
    void raiseControlValueChanged() override {}
    void setOn(bool value) override { on = value; }

    // A touch on the control: down, value changed, up.
    void tap()
    {
        // Needs a living delegate, as the pointer is used unchecked: the toggle must already
        // belong to a group. Holding the shared pointer keeps that group alive through all three
        // calls.
        auto d = delegate();
        d->onControlMouseDown(*this);
        d->controlValueChanged(*this);
        d->onControlMouseUp(*this);
    }

    bool on = false;
    bool editing = false;

private:
    std::weak_ptr<SMControlDelegate> delegate_;
    fnd::Value::Dictionary memo_;
};

// Logs the state as it is during the call, which shows that the group has already moved to the new
// state when it reports.
class Recorder : public SMVirtualToggleGroupDelegate {
public:
    void controlValueChanged(SMVirtualToggleGroup& g) override { log.push_back("value " + std::to_string(g.currentState())); }
    void onControlMouseDown(SMVirtualToggleGroup&) override { log.push_back("down"); }
    void onControlMouseUp(SMVirtualToggleGroup&) override { log.push_back("up"); }
    std::vector<std::string> log;
};

struct GroupFixture {
    GroupFixture()
    {
        for (auto& t : toggles)
            t = std::make_shared<FakeToggle>();
        // Set before the controls, so any report made by setControls would show up in the log.
        group->setDelegate(recorder);
        group->setControls({toggles[0], toggles[1], toggles[2]});
    }
    std::shared_ptr<SMVirtualToggleGroup> group = SMVirtualToggleGroup::create();
    // The group holds its delegate only weakly; this member keeps the recorder alive.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<FakeToggle> toggles[3];
};

TEST(VirtualToggleGroup, ATouchOnAnotherControlReportsOneChangeOnTouchDown)
{
    GroupFixture f;
    EXPECT_TRUE(f.toggles[0]->on);
    f.toggles[2]->tap();
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"down", "value 2", "up"}));
    EXPECT_FALSE(f.toggles[0]->on);
    EXPECT_TRUE(f.toggles[2]->on);
    // The control already on reports nothing but its down and up.
    f.recorder->log.clear();
    f.toggles[2]->tap();
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"down", "up"}));
}

TEST(VirtualToggleGroup, ProgrammaticSelectionIsQuietAndBounded)
{
    GroupFixture f;
    f.group->setCurrentState(3); // equal to the number of controls: ignored
    EXPECT_EQ(f.group->currentState(), 0u);
    f.group->setCurrentState(1);
    EXPECT_TRUE(f.toggles[1]->on);
    // Control 1 is already on through setCurrentState, so touching it gives no value report.
    f.toggles[1]->tap();
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"down", "up"}));
    f.group->setCurrentState(0);
    EXPECT_EQ(f.group->currentState(), 0u);
    // Still the two entries of the tap: selecting state 0 added none.
    EXPECT_TRUE(f.recorder->log.size() == 2u);
    f.toggles[2]->editing = true;
    EXPECT_TRUE(f.group->isEditing());
    // State 0 is accepted even with no controls.
    auto empty = SMVirtualToggleGroup::create();
    empty->setCurrentState(0);
    EXPECT_EQ(empty->numberOfStates(), 0u);
}

TEST(VirtualToggleGroupDeathTest, ControlsAreSetOnceAndNeverNull)
{
    GroupFixture f;
    // EXPECT_DEATH runs the call in a child process and matches its error output, so the group in
    // this process is untouched.
    EXPECT_DEATH(f.group->setControls({f.toggles[0]}), "_controls == nil");
    auto other = SMVirtualToggleGroup::create();
    EXPECT_DEATH(other->setControls({nullptr}), "control");
}

} // namespace
