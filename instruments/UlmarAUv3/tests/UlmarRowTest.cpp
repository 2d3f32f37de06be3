// The Ulmar row of the kernel's hooks, and the shell instrument behind it: what the kernel
// builds for the name "Ulmar", when the engine starts to take MIDI, and the adapter's
// operations on an instrument that makes no sound.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HookRowKernel.h"
#include "UlmarAUv3/UlmarDescriptor.h"
#include "UlmarAUv3/UlmarTooltipProvider.h"
#include "UlmarAUv3/UlmarVst.h"
#include "plugin/CSR4SampleLibrary.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace {

using velmar::pelk::MidiMessage;
using velmar::sorvik::plugin::ulmar::UlmarVst;
using Synth = velmar::sr4::CSR4Synth<UlmarVst>;

// Builds one message per inner list, in the order given, with 0 as the third constructor argument
// for each.
std::vector<MidiMessage> midi(std::initializer_list<std::vector<uint8_t>> messages) {
    std::vector<MidiMessage> out;
    for (const auto& bytes : messages)
        out.emplace_back(bytes.data(), int(bytes.size()), 0);
    return out;
}

TEST(UlmarRow, KernelBuildsTheShellBehindTheAdapterAndNamesItsFiles) {
    // The flag is static and outlives each test, so a test that ran earlier may have left it true.
    UlmarVst::DspActivity.store(false);
    HookRowKernel row(ulmar_extension::makeDescriptor);
    SorvikAUv3DSPKernel& kernel = *row.kernel;

    ASSERT_NE(kernel.getProcessor(), nullptr);
    EXPECT_EQ(kernel.getProcessor()->getName(), "Ulmar");
    // The kernel keeps ownership; this raw pointer is good only while row is alive.
    auto* synth = dynamic_cast<Synth*>(kernel.getProcessor()->getGenerator());
    ASSERT_NE(synth, nullptr) << "CSR4Synth<UlmarVst>";
    EXPECT_NE(dynamic_cast<velmar::pelk::CSR4SampleLibrary*>(synth->getSampleLibrary()), nullptr);
    EXPECT_NE(dynamic_cast<UlmarTooltipProvider*>(kernel.getTooltipProvider().get()), nullptr);
    EXPECT_EQ(synth->numParameters(), 161);

    EXPECT_EQ(kernel.getProgramFileExtension(), "ulmar_programs");
    ASSERT_FALSE(row.userProgramDirectory().empty());
    // The expected extension and file name both carry the instrument's name: "ulmar" in lower case
    // for the extension, "Ulmar" as given for the file.
    EXPECT_EQ(kernel.getUserProgramFilePath(), row.userProgramDirectory() + "/Ulmar_User.ulmar_programs");
    // Without a manifest there is nothing for the host to see.
    EXPECT_EQ(kernel.getNumberOfAUParameters(), 0u);
}

TEST(UlmarRow, MidiCountsOnlyOnceTheMainQueueHasRunTheHooksBlock) {
    UlmarVst::DspActivity.store(false);
    HookRowKernel row(ulmar_extension::makeDescriptor);
    auto& synth = dynamic_cast<Synth&>(*row.kernel->getProcessor()->getGenerator());
    // Two note-ons on different channels: key 60 on channel 1 and key 64 on channel 2. The same
    // vector is sent again below whenever notes are needed.
    auto notes = midi({{0x90, 60, 100}, {0x91, 64, 90}});

    EXPECT_FALSE(UlmarVst::DspActivity.load()) << "set-up only schedules it";
    synth.processMidiEvents(&notes);
    EXPECT_EQ(synth.getInstrument().NotesDown(), 0) << "ignored while inactive";

    // Runs the block that beforeCreatingEngine queued, which sets the flag. The notes sent earlier
    // are not replayed, so the count of 2 comes from the second pass alone.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(UlmarVst::DspActivity.load());
    synth.processMidiEvents(&notes);
    EXPECT_EQ(synth.getInstrument().NotesDown(), 2);
    // Covers both ways to release a key: status 0x80 for key 60, and a note-on with velocity 0 for
    // key 64.
    auto releases = midi({{0x80, 60, 0}, {0x91, 64, 0}});
    synth.processMidiEvents(&releases);
    EXPECT_EQ(synth.getInstrument().NotesDown(), 0) << "note-off and note-on at velocity 0";
    synth.processMidiEvents(&notes);
    // Controller 123 goes to channel 1 only, yet the note held on channel 2 is expected to be gone
    // too.
    auto allOff = midi({{0xB0, 123, 0}});
    synth.processMidiEvents(&allOff);
    EXPECT_EQ(synth.getInstrument().NotesDown(), 0) << "all notes off";
    synth.processMidiEvents(&notes);
    synth.suspend();
    EXPECT_EQ(synth.getInstrument().NotesDown(), 0) << "suspend stops all sound";
}

TEST(UlmarShell, OffersTheAdaptersOperationsWithoutSound) {
    // No kernel or main queue takes part here, so the test raises the flag itself; otherwise the
    // note near the end would be ignored.
    UlmarVst::DspActivity.store(true);
    Synth synth;
    EXPECT_EQ(synth.numOutputs(), 2);
    EXPECT_EQ(synth.numInputs(), 0);
    EXPECT_EQ(synth.numPrograms(), 1);

    // Values are kept, clamped; indexes outside the table are ignored.
    const struct {
        // Index 160 is the last of the 161 entries and shows the upper clamp, index 7 the lower
        // one. Writes to 161 and -1 are dropped and read back as 0.
        int index;
        float value;
        float stored;
    } values[] = {{0, 0.25f, 0.25f}, {160, 1.5f, 1.0f}, {7, -0.5f, 0.0f}, {161, 0.5f, 0.0f}, {-1, 0.5f, 0.0f}};
    for (const auto& v : values) {
        synth.setParameter(v.index, v.value);
        EXPECT_EQ(synth.getParameter(v.index), v.stored) << v.index;
    }
    velmar::pelk::ParameterDescription description;
    // Unlike the values, a description is also given for 161, one past the end.
    for (const int index : {0, 160, 161}) {
        ASSERT_TRUE(synth.getParameterDescription(index, &description));
        EXPECT_STREQ(description.name, "reserved") << index;
    }

    // The edit buffer and its one stored program.
    EXPECT_EQ(synth.getProgramName(), "Init Program");
    // The name has 26 characters and the first 16 are kept, which cuts it inside "than".
    synth.setProgramName("A name longer than sixteen");
    EXPECT_EQ(synth.getProgramName(), "A name longer th");
    EXPECT_EQ(synth.getProgramName(0), "Init Program") << "not stored yet";
    // Until this call the new name lives in the edit buffer only; slot 0 still holds its initial
    // name.
    synth.writeProgram(0);
    EXPECT_EQ(synth.getProgramName(0), "A name longer th");
    EXPECT_EQ(synth.getProgramName(1), "") << "no second program";
    synth.initializeEditBuffer();
    EXPECT_EQ(synth.getProgramName(), "Init Program");
    // The loop above left 0.25 in parameter 0, so this shows that initialising resets values as
    // well as the name.
    EXPECT_EQ(synth.getParameter(0), 0.0f);

    // Tempo is held between 20 and 400, and the sample rate has a floor of 8000.
    synth.setTempo(5.0f);
    EXPECT_EQ(synth.getInstrument().HostTempo(), 20.0f);
    synth.setTempo(900.0f);
    EXPECT_EQ(synth.getInstrument().HostTempo(), 400.0f);
    synth.setSampleRate(4000.0f);
    EXPECT_EQ(synth.getInstrument().getSampleRate(), 8000.0f);

    // Both start with non-empty contents, so the checks prove that getChunk overwrites them.
    void* chunk = &synth;
    unsigned long size = 99;
    synth.getChunk(&chunk, size);
    EXPECT_EQ(chunk, nullptr);
    EXPECT_EQ(size, 0u);

    // A held note renders silence over whatever the buffers held.
    auto note = midi({{0x90, 60, 127}});
    synth.processMidiEvents(&note);
    // The buffers start at 0.5 and -0.5, so a render that skipped them or added to them would
    // fail.
    std::vector<float> left(64, 0.5f), right(64, -0.5f);
    float* outputs[] = {left.data(), right.data()};
    synth.processReplacing(nullptr, 0, outputs, 2, 64);
    EXPECT_EQ(left, std::vector<float>(64, 0.0f));
    EXPECT_EQ(right, std::vector<float>(64, 0.0f));
    EXPECT_EQ(synth.getStatus(0), 0.0f);
    EXPECT_EQ(synth.getStatus(1), 0.0f);
}

} // namespace
