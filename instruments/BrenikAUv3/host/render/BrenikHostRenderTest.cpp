// Renders generated performances end to end (core, host, tone generator, multi-effect)
// and changes program by MIDI in the middle of a phrase, counting the heap allocations of
// the rendering with the benchmarks' counting operator new.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "AllocationCounter.h"
#include "BrenikTGFixtures.h"
#include "engine/BrenikCore.h"
#include "host/BrenikHost.h"
#include "BrenikFactoryCards.h"

using namespace brenik_tg_fixtures;

namespace {

// Renders 32-frame blocks and tallies what bus 0 carries; the other three buses are rendered but
// not inspected. outs points into this object's own bus, so a copy would render into the
// original's buffers. finite stays false after the first NaN or infinity.
struct Renderer {
    BrenikCore& core;
    float bus[4][32] = {};
    float* outs[4] = {bus[0], bus[1], bus[2], bus[3]};
    double energy = 0.0;
    bool finite = true;
    void block() {
        core.ProcessReplacing(nullptr, outs, 32);
        for (float s : bus[0]) {
            finite = finite && std::isfinite(s);
            energy += double(s) * s;
        }
    }
};

void storePhrasePerformances(BrenikHost& host);

// A core playing the two phrase performances from performance 0 of bank 0, audio started.
std::unique_ptr<BrenikCore> phraseCore() {
    // EXPECT, because a fatal gtest assertion returns without a value and cannot stand in a
    // function that returns the core.
    EXPECT_TRUE(LoadFixtureBank());
    auto core = std::make_unique<BrenikCore>(16);
    storePhrasePerformances(core->Host());
    core->SetProgramIndex(0, 0);
    PinFixtureWaves(core->Host().TG());
    core->StartAudio();
    return core;
}

// A failed ASSERT_TRUE leaves only this function, before Commit; the caller goes on with the
// failure recorded.
void storePhrasePerformances(BrenikHost& host) {
    auto a = MakePerformance(0, {{32, 500}});
    // Eight letters, seven written zeros and the literal's own terminator make exactly the 16
    // bytes copied, so nothing of the old name remains.
    std::memcpy(a->Name, "Phrase A\0\0\0\0\0\0\0", 16);
    // The first argument comes back as Patch[0].Structure, so 2 here against 0 for Phrase A shows
    // later which patch was really loaded.
    auto b = MakePerformance(2, {{33, 300, 40}, {34, 300}});
    std::memcpy(b->Name, "Phrase B\0\0\0\0\0\0\0", 16);
    // Every oscillator plays its own bank-3 wave sequence.
    for (auto* perf : {a.get(), b.get()}) {
        perf->Patch[0].OscFlags = 0xFF;
        for (auto& osc : perf->Patch[0].Osc) osc.WaveBank = 10;
    }
    ASSERT_TRUE(host.StorePerformance(0, 0, *a));
    ASSERT_TRUE(host.StorePerformance(0, 1, *b));
    host.Commit();
}

} // namespace

TEST(BrenikHostRender, ProgramChangeMidPhraseAllocatesNothingWhileRendering) {
    auto owner = phraseCore();
    BrenikCore& core = *owner;
    BrenikHost& host = core.Host();
    Renderer r{core};
    core.MidiIn(0x90, 60, 100, 0);
    // These 2,048 frames run before the allocation count is taken, so the note is already sounding
    // and start-up work stays out of it.
    for (int i = 0; i < 64; ++i) r.block();
    ASSERT_GT(r.energy, 0.0);

    const uint64_t before = benchAllocations();
    double afterChange = 0.0;
    for (int i = 0; i < 400; ++i) {
        // The first note is released and program 1 chosen before block 100, ten blocks ahead of
        // the next note. afterChange sums blocks 111 to 299, while that second note is held.
        if (i == 100) core.MidiIn(0x80, 60, 0, 0), core.MidiIn(0xC0, 1, 0, 0);
        if (i == 110) core.MidiIn(0x90, 64, 100, 0);
        if (i == 300) core.MidiIn(0x80, 64, 0, 0);
        const double e = r.energy;
        r.block();
        if (i > 110 && i < 300) afterChange += r.energy - e;
    }
    EXPECT_EQ(before, benchAllocations());
    EXPECT_TRUE(r.finite);
    EXPECT_EQ(1, core.GetProgramIndex());
    EXPECT_EQ(0, std::memcmp(host.EditPerformance().Name, "Phrase B", 8));
    EXPECT_EQ(1, host.LoadedState()[1]);
    EXPECT_EQ(2, host.EditPerformance().Patch[0].Structure);
    EXPECT_GT(afterChange, 0.0);
    // The wave requests of the render-thread load are made on the editing thread.
    core.Idle();
    EXPECT_FALSE(host.TG().LoadedSamples().empty());
}

// Both threads change the program, so which performance wins is left open. The test demands that
// the index, the loaded state and the name agree on one of them.
TEST(BrenikHostRender, EditsFromAnotherThreadNeverTearTheEditPerformance) {
    auto owner = phraseCore();
    BrenikCore& core = *owner;
    BrenikHost& host = core.Host();
    std::atomic<bool> stop{false};
    std::thread render([&] {
        Renderer r{core};
        int i = 0;
        while (!stop.load()) {
            // Multiples of 50 leave even remainders by 12, so the notes go 60, 62 and on to 70,
            // then 60 again. The program alternates between 0 and 1 every 70 blocks.
            if (i % 50 == 0) core.MidiIn(0x90, 60 + i % 12, 90, 0);
            if (i % 70 == 0) core.MidiIn(0xC0, (i / 70) % 2, 0, 0);
            r.block();
            ++i;
        }
        EXPECT_TRUE(r.finite);
    });
    for (int k = 0; k < 60; ++k) {
        core.SetProgramIndex(k % 2, 0);
        host.setPatchParameter(0, 6, k % 100);
        host.setCurPerfPartSolo(k % 3);
        core.Idle();
    }
    stop = true;
    // The host is read only after the join; before it, the render thread could still be loading a
    // program.
    render.join();
    const int perf = host.CurrentPerformance();
    EXPECT_EQ(perf, host.LoadedState()[1]);
    EXPECT_EQ(0, std::memcmp(host.EditPerformance().Name, perf == 0 ? "Phrase A" : "Phrase B", 8));
}

TEST(BrenikHostRender, EveryPerformanceOfFactoryBankZeroPlaysInTempo) {
    const auto folder = std::filesystem::temp_directory_path() / ("brenik-render-cards-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "Factory.cards").string();
    ASSERT_TRUE(velmar::brenik::cards::WriteFactoryCards(file, nullptr));
    ASSERT_TRUE(LoadFixtureBank());
    auto owner = std::make_unique<BrenikCore>(16);
    BrenikCore& core = *owner;
    BrenikHost& host = core.Host();
    ASSERT_TRUE(host.LoadLibrary(file));
    std::filesystem::remove_all(folder);
    host.SetTempo(120.0);
    core.StartAudio();

    // At 120 beats a minute a tick (24 to the beat) lasts 918.75 frames.
    constexpr int kBlocks = 500;
    constexpr double kFramesPerTick = 44100.0 * 60.0 / (120.0 * 24.0);
    // The rhythm patterns and the user slots after them ("Init Program", pattern 0's patch).
    auto stored = std::make_unique<progbrenik>();
    for (int i = 0; i < NUM_BRENIK_PERFORMANCES; ++i) {
        ASSERT_TRUE(host.ReadPerformance(0, i, *stored));
        SCOPED_TRACE(std::to_string(i) + " " + std::string(stored->Name, strnlen(stored->Name, 16)));
        // Compares two truths: below the pattern count the name must differ from "Init Program",
        // from there on it must be that name.
        EXPECT_EQ(i < velmar::brenik::cards::RhythmPatternCount(), std::strncmp(stored->Name, "Init Program", 12) != 0);
        char name[16];
        core.GetProgramName(0, i, name, 16);
        EXPECT_EQ(0, std::strncmp(name, stored->Name, strnlen(stored->Name, 15)));
        // The bank is set first because it takes effect with the next SetProgramIndex.
        core.SetBankIndex(0, 0);
        core.SetProgramIndex(i, 0);
        ASSERT_EQ(0, std::memcmp(host.EditPerformance().Name, stored->Name, sizeof stored->Name));
        core.Idle();
        PinFixtureWaves(host.TG());
        Renderer r{core};
        core.MidiIn(0x90, 57, 110, 0);
        for (int b = 0; b < kBlocks; ++b) r.block();
        EXPECT_TRUE(r.finite);
        EXPECT_GT(r.energy, 1e-3);
        // The first step of oscillator 0 ends within the rendered time when it is short
        // enough: the sequence then stands on a later step.
        const tagmvblockbrenik& seq = stored->Patch[0].Osc[0].WaveSeq;
        const int first = seq.Header.FirstLink.get();
        // StepRatio counts halves: a duration of 6 with ratio 4 gives 12 ticks, and 3 with ratio 1
        // gives 1.5.
        const double ticks = seq.Steps[first].WaveDuration.get() * seq.Header.StepRatio / 2.0;
        // Of the 16,000 rendered frames 2,048 are kept as margin. The remaining 13,952 cover 15
        // ticks (13,781.25 frames) but not 15.5, so longer first steps are not checked.
        if (ticks * kFramesPerTick < kBlocks * 32 - 2048) {
            EXPECT_GT(host.getCurrentWaveSeqStep(0, 0, 0), 0);
        }
        core.MidiIn(0x80, 57, 0, 0);
        // All Sound Off and eight more blocks silence this performance, so its tail does not lend
        // energy to the next one's check.
        core.MidiIn(0xB0, 120, 0, 0);
        for (int b = 0; b < 8; ++b) r.block();
    }
}
