// The program list model: bank mapping, program changes through the MIDI request
// ring, bank edits that rewrite the user bank file, and what its listener is told.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "ProgramBankFixture.h"
#include "TempDir.h"
#include "foundation/Containers.h"
#include "plugin/SMSorvikPath.h"
#include "ui/SXPluginProgramListViewModel.h"

using namespace program_test;

namespace {

// Turns each callback into one line of text, so a test can compare the kind, order and arguments
// of the notifications in a single step. getWeakListener uses shared_from_this, so a Recorder has
// to be owned by a shared_ptr before a model asks for it.
struct Recorder : IProgramListViewModelListener, std::enable_shared_from_this<Recorder> {
    std::weak_ptr<IProgramListViewModelListener> getWeakListener() override { return shared_from_this(); }
    void onProgramAdded(IProgramListViewModel*, const uint64_t* indices, uint64_t count,
                        const std::string& bank) override {
        events.push_back("added " + list(indices, count) + bank);
    }
    void onProgramRemoved(IProgramListViewModel*, const uint64_t* indices, uint64_t count,
                          const std::string& bank) override {
        events.push_back("removed " + list(indices, count) + bank);
    }
    void onProgramReordered(IProgramListViewModel*, uint64_t from, uint64_t to, const std::string& bank) override {
        events.push_back("reordered " + std::to_string(from) + ">" + std::to_string(to) + " " + bank);
    }
    void onProgramBankRenewed(IProgramListViewModel*, const std::string& bank) override {
        events.push_back("renewed " + bank);
    }
    void onProgramChanged(IProgramListViewModel*) override { events.push_back("changed"); }

    // Every index is followed by a space, so {5, 6} gives "5 6 " and the bank name can be appended
    // directly. An empty list gives nothing, which makes an event without indices read "added
    // User".
    static std::string list(const uint64_t* indices, uint64_t count) {
        std::string text;
        for (uint64_t i = 0; i < count; ++i)
            text += std::to_string(indices[i]) + " ";
        return text;
    }
    std::vector<std::string> events;
};

class ProgramListModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Being static, the directory outlives the tests of the suite, which share it as the
        // container root. A user bank file written by one test is still there for the next, so a
        // test reads the file back after its own edit.
        static TempDir home;
        fnd::Containers::setRoot(home.path());
    }

    // The model is handed a bare pointer, and the fixture's shared_ptr is what keeps the recorder
    // alive.
    void SetUp() override { model.setListener(recorder.get()); }

    // The program changes waiting in the processor's MIDI ring, as {index, bank}.
    std::vector<std::pair<int, int>> programChanges() {
        // Popping empties the ring, so each call returns the changes pushed since the previous
        // call. A test can thus check one action at a time.
        std::vector<std::pair<int, int>> changes;
        velmar::pelk::MidiMessage message;
        while (processor->getMidiRequests().pop(message)) {
            EXPECT_TRUE(message.isProgramChange());
            changes.emplace_back(message.getProgramChangeNumber(), message.getProgramBankNumber());
        }
        return changes;
    }

    // The user programs as the user bank file holds them.
    std::vector<std::string> savedUserPrograms() {
        const std::string path =
            *SMSorvikPath::pathForKey(nsSorvikPath_UserProgram, "Tester prog");
        // Whatever precedes the last "prog" of the path is kept, and the file name follows the
        // same rule as the export extension: Tester prog becomes testerprog, then _programs.
        const std::string file = path.substr(0, path.rfind("prog")) + "testerprog_programs";
        // The reader has the same name as the processor under test but no user programs of its
        // own, so the names returned come from the file alone. If loading fails, the marker text
        // makes the comparison fail visibly where an empty list might pass for an empty bank.
        auto reader = makeProcessor("Tester prog", {{"Init"}});
        if (!reader->getController()->loadProgramFile(file, 2))
            return {"<no file>"};
        return namesIn(*reader, 2);
    }

    velmar::pelk::MacroControllerBase& controller() { return *processor->getController(); }

    // The model is built from the bare processor pointer. Members are initialised in this order
    // and destroyed in reverse, so the processor has to be declared first to exist before the
    // model and outlive it.
    std::unique_ptr<Processor> processor =
        makeProcessor("Tester prog", {{"Init", "Brass", "Strings"}, {}, {"U0", "U1", "U2"}});
    SXPluginProgramListViewModel model{processor.get()};
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ProgramListModel, ExportExtensionIsTheLowerCaseNameWithoutSpaces) {
    // The limit of 255 characters applies to the finished extension: 300 letters leave no room for
    // the suffix, so the result is 255 times q without _programs. The instrument name itself is
    // returned unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"Krevis", "krevis_programs"},
        {"My Big Synth", "mybigsynth_programs"},
        {std::string(300, 'Q'), std::string(255, 'q')},
    };
    for (const auto& [name, extension] : cases) {
        auto other = makeProcessor(name, {{"Init"}});
        SXPluginProgramListViewModel m(other.get());
        EXPECT_EQ(m.getSorvikName(), name);
        EXPECT_EQ(m.getExportFileExtension(), extension);
    }
}

// Counting, naming and loading need the exact spelling, and a name that doesn't match gives 0, an
// empty text or no program change. Removing also accepts the lower-case "factory" and acts on bank
// 0. The listener gets the bank name as the caller spelt it, so the event reads "removed 2
// factory".
TEST_F(ProgramListModel, BankNamesMapStrictlyForQueriesAndLooselyForEdits) {
    EXPECT_EQ(model.numProgramsInBank("Factory"), 3u);
    EXPECT_EQ(model.numProgramsInBank("User"), 3u);
    EXPECT_EQ(model.numProgramsInBank("Factory2"), 0u);
    EXPECT_EQ(model.numProgramsInBank("factory"), 0u);
    EXPECT_EQ(model.getProgramName(1, "Factory"), "Brass");
    EXPECT_EQ(model.getProgramName(1, "user"), "");
    model.loadProgram(1, "user");
    EXPECT_TRUE(programChanges().empty());

    model.removeProgram(2, "factory");
    EXPECT_EQ(namesIn(*processor, 0), (std::vector<std::string>{"Init", "Brass"}));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"removed 2 factory"}));
}

TEST_F(ProgramListModel, LoadingAProgramPushesAProgramChangeAndTellsNoOne) {
    model.loadProgram(2, "Factory");
    model.loadProgram(1, "User");
    // The pairs are {index, bank}. Loading merely queues the request: nothing in this test
    // processes the ring, so the current bank is still Factory afterwards and changes once the
    // index is set directly.
    EXPECT_EQ(programChanges(), (std::vector<std::pair<int, int>>{{2, 0}, {1, 2}}));
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(model.getCurrentProgramBank(), "Factory");
    controller().setProgramIndex({1, 2});
    EXPECT_EQ(model.getCurrentProgramBank(), "User");
    EXPECT_EQ(model.getCurrentProgramIndex(), 1u);
    // Bank 3 lies beyond the three banks and has no name. A removed current program is moved to
    // the same bank number.
    controller().setProgramIndex({0, 3});
    EXPECT_EQ(model.getCurrentProgramBank(), "");
}

TEST_F(ProgramListModel, SaveAsAppendsSelectsSavesAndNotifies) {
    // Renaming the current program touches the edit state alone. The bank gets its new entry from
    // saveProgramAs, at index 3 behind U0 to U2, and the program change then selects {3, 2}.
    model.updateCurrentProgramName("Fresh");
    EXPECT_EQ(model.getCurrentProgramName(), "Fresh");
    model.saveProgramAs("Fresh");
    EXPECT_EQ(namesIn(*processor, 2), (std::vector<std::string>{"U0", "U1", "U2", "Fresh"}));
    EXPECT_EQ(programChanges(), (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"added 3 User"}));
    EXPECT_EQ(savedUserPrograms(), namesIn(*processor, 2));
}

TEST_F(ProgramListModel, OverwriteActsOnlyOnUserProgramsAndInPlaceOnlyUnderTheSameName) {
    // A factory program: nothing.
    model.overwriteCurrentProgram();
    EXPECT_EQ(model.numProgramsInBank("User"), 3u);
    EXPECT_TRUE(programChanges().empty());

    // User program 1 under its own name: stored in place with the current values.
    controller().setProgramIndex({1, 2});
    // The current name must equal the stored name of program 1 for the overwrite to happen in
    // place. The parameter is changed as well, so the stored chunk can prove that the current
    // values were taken over.
    controller().setProgramName("U1");
    controller().getControl(0)->setParameter(0.875f);
    model.overwriteCurrentProgram();
    EXPECT_EQ(namesIn(*processor, 2), (std::vector<std::string>{"U0", "U1", "U2"}));
    unsigned long size = 0;
    const uint8_t* stored = controller().getBank(2)->getParamChunk(1, size);
    ASSERT_GE(size, 4u);
    float value = 0;
    // The chunk is raw bytes with the first parameter as its leading float; memcpy reads it
    // whatever the alignment, after the size check above. 0.875 has an exact binary form.
    std::memcpy(&value, stored, 4);
    EXPECT_FLOAT_EQ(value, 0.875f);
    // Storing in place still requests the program again, but the listener hears nothing because
    // the list has not changed. The call also empties the ring, so the check after the rename sees
    // that step's request alone.
    EXPECT_EQ(programChanges(), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(recorder->events.empty());

    // Renamed: saved as a new program.
    controller().setProgramName("U1 edited");
    model.overwriteCurrentProgram();
    EXPECT_EQ(namesIn(*processor, 2), (std::vector<std::string>{"U0", "U1", "U2", "U1 edited"}));
    EXPECT_EQ(programChanges(), (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"added 3 User"}));
}

TEST_F(ProgramListModel, RemovingTheCurrentProgramLeavesItWithoutAStoredProgram) {
    controller().setProgramIndex({1, 2});
    model.removeProgram(1, "User");
    // The index stays 1 while the bank becomes 3, which marks the current sound as belonging to no
    // stored program. Keeping bank 2 would make U2, which moved up to index 1, look like the
    // current program.
    EXPECT_EQ(controller().getProgram(), (velmar::pelk::MacroProgramIndex{1, 3}));
    EXPECT_EQ(namesIn(*processor, 2), (std::vector<std::string>{"U0", "U2"}));
    EXPECT_EQ(savedUserPrograms(), namesIn(*processor, 2));

    // A program of another bank at the same index stays current.
    controller().setProgramIndex({0, 0});
    model.removeProgram(0, "User");
    EXPECT_EQ(controller().getProgram(), (velmar::pelk::MacroProgramIndex{0, 0}));
    // One before the current program: the same program stays current.
    controller().setProgramIndex({1, 2});
    model.saveProgramAs("Last");
    // Set again so that the next step starts from Last at index 1, whatever saving did to the
    // current index. The bank is now U2, Last; removing index 0 moves Last to 0, and the current
    // index has to follow from 1 to 0.
    controller().setProgramIndex({1, 2});
    model.removeProgram(0, "User");
    EXPECT_EQ(controller().getProgram(), (velmar::pelk::MacroProgramIndex{0, 2}));
    EXPECT_EQ(namesIn(*processor, 2), (std::vector<std::string>{"Last"}));
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"removed 1 User", "removed 0 User", "added 1 User", "removed 0 User"}));
}

TEST_F(ProgramListModel, ReorderMovesWithinTheBankSavesAndNotifies) {
    // The target is the index the program has after the move: U0 goes from 0 to 2 and ends up
    // last, with U1 and U2 each moving up by one.
    model.reorderProgram(0, 2, "User");
    EXPECT_EQ(namesIn(*processor, 2), (std::vector<std::string>{"U1", "U2", "U0"}));
    EXPECT_EQ(savedUserPrograms(), namesIn(*processor, 2));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"reordered 0>2 User"}));
}

TEST_F(ProgramListModel, ImportAppendsAndNotifiesTheRenewalThenTheAddedIndices) {
    TempDir dir;
    auto source = makeProcessor("Tester prog", {{"Init"}, {}, {"In 1", "In 2"}});
    SXPluginProgramListViewModel(source.get()).exportUserProgramsToPath(dir.file("two"));
    // Two saves bring the bank to five programs, so the imported ones must be announced as 5 and
    // 6. Indices taken from the file would be 0 and 1, and from the starting bank 3 and 4. The
    // events of these saves are cleared before the import.
    model.saveProgramAs("U3");
    model.saveProgramAs("U4");
    recorder->events.clear();

    model.importUserProgramsFromPath(dir.file("two"));
    EXPECT_EQ(namesIn(*processor, 2), (std::vector<std::string>{"U0", "U1", "U2", "U3", "U4", "In 1", "In 2"}));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"renewed User", "added 5 6 User"}));
    EXPECT_EQ(savedUserPrograms(), namesIn(*processor, 2));

    // A file of another instrument appends nothing.
    auto stranger = makeProcessor("Stranger", {{"Init"}, {}, {"X"}});
    SXPluginProgramListViewModel(stranger.get()).exportUserProgramsToPath(dir.file("stranger"));
    recorder->events.clear();
    model.importUserProgramsFromPath(dir.file("stranger"));
    EXPECT_EQ(model.numProgramsInBank("User"), 7u);
    // A refused file still leads to both notifications, the second with a count of zero. A
    // listener must therefore accept an empty index list.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"renewed User", "added User"}));
}

TEST_F(ProgramListModel, HasProgramNameComparesExactly) {
    EXPECT_TRUE(model.hasProgramName("User", "U1"));
    EXPECT_FALSE(model.hasProgramName("User", "u1"));
    EXPECT_FALSE(model.hasProgramName("User", ""));
    EXPECT_FALSE(model.hasProgramName("Nothing", "U1"));
    // The empty name is an ordinary name: it is found once a program has been saved under it, and
    // not before.
    model.saveProgramAs("");
    EXPECT_TRUE(model.hasProgramName("User", ""));
    EXPECT_TRUE(model.isUserProgramsExportable());
}

TEST_F(ProgramListModel, AGoneListenerIsNoLongerCalled) {
    model.notifyProgramChanged();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"changed"}));
    recorder.reset(); // the model still holds its raw pointer; the weak pointer has expired
    // Saving and renewing would both notify, and must do so without touching the destroyed
    // recorder. The bank still grows from three programs to four, so the edit doesn't depend on a
    // listener. Clearing the listener has to work after it has gone, too.
    model.saveProgramAs("After");
    model.notifyProgramBankRenewed("User");
    model.setListener(nullptr);
    model.notifyProgramChanged();
    EXPECT_EQ(model.numProgramsInBank("User"), 4u);
}

} // namespace
