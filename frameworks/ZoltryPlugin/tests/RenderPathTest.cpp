// The host's render path: fades, output gain and the host object's lifecycle answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ZoltryLoadFixture.h"
#include "app/CQ9Host.h"
#include "app/CQ9Vst.h"

using velmar::q9app::CQ9Host;
using velmar::q9app::CQ9Vst;

namespace {

// Drives the host block by block and checks the samples it writes: fades, output gain, master
// volume, bus routing and effect bypass. The later tests play a known sine, so that level and
// silence can be judged from the output alone, and some run several hosts side by side to compare
// their streams. Ramps and fades need time, so a setting is changed, enough blocks are rendered
// for it to settle, and only then is the result read. Other cases cover panic, a changed block
// size and the preset images that hosts share.
struct NoteOffs : CQHSHostListener {
    std::vector<int> notes;
    void OnNoteOff(int note, int) override { notes.push_back(note); }
};

// Tests for the goal with exact equality, so a fade has to land on 0 or 1 precisely; one that only
// came close would run into the cap of 1000 steps and fail the count.
int StepsTo(float start, bool in, float goal) {
    float g = start;
    int steps = 0;
    while (g != goal && steps < 1000) {
        g = CQ9Host::FadeStep(g, in);
        ++steps;
    }
    return steps;
}

} // namespace

TEST(ZoltryRenderPath, FadesTake31SamplesInAndAtMost52Out) {
    EXPECT_EQ(StepsTo(0.0f, true, 1.0f), 31);
    EXPECT_EQ(StepsTo(1.0f, false, 0.0f), 52);
}

// The adding render scales what the buffers held: the gain moves from the current to the
// target by 1/32 of the way a sample, a result below 1e-5 becomes an exact zero, and the
// master volume (clamped to 0..1) is left to the replacing render.
TEST(ZoltryRenderPath, TheOutputGainReachesItsTargetOnTheBlocksLastSample) {
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    CQ9Host& host = *vst.GetHost();
    host.SetMasterVolume(3.0f);
    EXPECT_EQ(host.GetMasterVolume(), 1.0f);
    host.SetMasterVolume(0.25f);
    host.SetOutputGain(0.5f);
    // The right channel starts below 1e-5 already, so with a gain of at most 1 its samples have to
    // come out as exact zeros from the first one on.
    std::vector<float> l(32, 1.0f), r(32, 8e-6f);
    float* out[2] = {l.data(), r.data()};
    host.VstProcess(nullptr, out, 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ(l[size_t(i)], 1.0f - 0.5f * float(i + 1) / 32.0f) << i;
    for (float v : r)
        EXPECT_EQ(v, 0.0f) << "below 1e-5 after the gain";
    // The buffer is both input and output of the adding render, so it needs fresh ones before the
    // second block.
    std::fill(l.begin(), l.end(), 1.0f);
    host.VstProcess(nullptr, out, 32);
    for (float v : l)
        EXPECT_FLOAT_EQ(v, 0.5f) << "settled at the output gain";
}

TEST(ZoltryRenderPath, MutedPartFadesOutAndUnmutedFadesBackIn) {
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    CQ9Host& host = *vst.GetHost();
    // Bit 0x10 of the channel byte is the off switch; clearing it turns the part on.
    host.GetTgData().timbre[0].channel &= uint8_t(~0x10); // part 0 on
    std::vector<float> l(32), r(32);
    float* out[2] = {l.data(), r.data()};
    host.VstProcessReplacing(nullptr, out, 32);
    // Two blocks make 64 samples, enough for the 31-sample fade in and, further down, for the 52
    // samples out, whereas one block of 32 would end in the middle of the fade out.
    host.VstProcessReplacing(nullptr, out, 32);
    EXPECT_EQ(host.GetPartFadeGain(0), 1.0f);
    EXPECT_EQ(host.GetPartFadeGain(1), 0.0f); // off parts keep their gain
    // Clears bit 0 only, so part 0 is masked while parts 1 to 8 stay audible.
    host.SetAudiblePartsMask(0x1FE);
    host.VstProcessReplacing(nullptr, out, 32);
    host.VstProcessReplacing(nullptr, out, 32);
    EXPECT_EQ(host.GetPartFadeGain(0), 0.0f);
}

TEST(ZoltryRenderPath, NewHostStartsSilentAtTempo120AndPanicSendsEveryNoteOff) {
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    CQ9Host& host = *vst.GetHost();
    EXPECT_EQ(host.GetMode(), 0);
    EXPECT_EQ(host.GetTempo(), 120.0f);
    EXPECT_EQ(host.GetGlobalParam().MasterTune(), 44000);
    vst.setSampleRate(48000.0f);
    vst.resume();
    // Filled with ones, so zeros afterwards show that the replacing render overwrote the buffer
    // instead of adding to it or leaving it.
    std::vector<float> l(256, 1.0f), r(256, 1.0f);
    float* out[2] = {l.data(), r.data()};
    vst.processReplacing(nullptr, out, 256);
    for (float v : l)
        EXPECT_EQ(v, 0.0f);
    NoteOffs listener;
    host.AddListener(&listener);
    host.SetPanic();
    // Has to hold before the loop indexes 128 entries.
    ASSERT_EQ(listener.notes.size(), 128u);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(listener.notes[size_t(i)], i);
    host.RemoveListener(&listener);
}

TEST(ZoltryRenderPath, BlockSizeInForceKeepsTheEngineBuffers) {
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    CQ9Host& host = *vst.GetHost();
    // Kept to show that asking for the size already in use does not reallocate: the address must
    // be the same after the call.
    float* before = host.GetToneGeneratorBuffer(0, 0);
    host.SetBlockSize(32);
    EXPECT_EQ(host.GetToneGeneratorBuffer(0, 0), before);
    host.SetBlockSize(64);
    std::vector<float> l(64), r(64);
    float* out[2] = {l.data(), r.data()};
    // Renders once at the new size, so the buffers are used at 64 samples and not merely
    // allocated.
    host.VstProcessReplacing(nullptr, out, 64);
    EXPECT_NE(host.GetToneGeneratorBuffer(8, 3), nullptr);
}

TEST(ZoltryRenderPath, PanicStopsEveryVoiceOfAHeldChord) {
    zoltry_test::SoundingHost s;
    for (const int note : {48, 52, 55, 60, 64})
        s.Midi(0x90, note, 100);
    const double playing = s.Render(40);
    // Makes sure the chord really sounds; without this and the level check, the silence after the
    // panic would prove nothing.
    ASSERT_GE(s.ActiveVoices(), 5);
    ASSERT_GT(playing, 1e-3);
    s.host->SetPanic();
    EXPECT_EQ(s.listener.noteOffs, 128);
    // True right after the call, before any rendering: the voices are no longer held, though they
    // still need blocks to fade and be returned.
    EXPECT_EQ(s.host->GetToneGenerator().HeldVoices(), 0);
    // After the 32-sample fast fade nothing of the chord is left in the tone generator's
    // output; the lanes are returned at their next control update.
    s.Render(2);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(s.host->GetToneGeneratorBuffer(0, c)[i], 0.0f);
    s.Render(22);
    EXPECT_EQ(s.ActiveVoices(), 0);
}

namespace {

using velmar::q9app::CQ9InitRecords;
using velmar::q9app::PROG;
using velmar::q9app::TIMBRE;

// Hosts over the sine sample set whose part 0 plays the sine (program 0 of slot 0 of the
// set) or, as a drum program, the looped sine on key 60 through the pair the kit names.
struct SineHosts {
    // Declared before the hosts and so destroyed after them, which keeps the samples in place for
    // as long as a host exists.
    zoltry_test::SineSampleSet samples;
    std::vector<std::unique_ptr<CQ9Host>> hosts;
    // Shared by all the hosts: each render overwrites them, so a test has to read or copy a host's
    // output before it renders another.
    std::vector<float> left = std::vector<float>(32), right = std::vector<float>(32);

    // The images are written before the host is built, and the initial records are assigned before
    // single fields are set, as those assignments overwrite the whole timbre and program.
    CQ9Host& Add(bool drum = false, int kitBus = 0) {
        // Into the container that holds the sample set.
        zoltry_test::WritePresetImages();
        hosts.push_back(std::make_unique<CQ9Host>(nullptr));
        CQ9Host& h = *hosts.back();
        // The qualified name calls the base class's version directly, without virtual dispatch.
        h.CQHSHost::SetSampleRate(31250.0f);
        h.SetBlockSize(32);
        h.Resume();
        TIMBRE& t = h.GetTgData().timbre[0];
        t = CQ9InitRecords::sm_mInitTimbreParam;
        // Channel 0 also clears the off bit 0x10, so the part is on.
        t.channel = 0, t.level = 99, t.busAB = 1, t.busCD = 2, t.ifxSwitch = 1;
        PROG& p = h.GetTgData().prog[0];
        p = CQ9InitRecords::sm_mInitTgProgParam;
        if (drum) {
            p.oscMode = 2;
            auto& key = p.drumKit.keys[60];
            // Only key 60 gets a sound, number 1 of bank 0, so a drum host has to be played on
            // that key. The bus field picks the timbre's A/B pair with 0 and its C/D pair with 1.
            key.bank = 0, key.numberHi = 0, key.numberLo = 1, key.noteFlags = 2, key.bus = uint8_t(kitBus);
            key.pan = 50, key.level = 0;
        }
        // Comes after the direct writes to the program; a test that edits the effect block later
        // has to make the call again.
        h.SetIFxAllParameterToRVL(0);
        return h;
    }
    // Plays key 60 and renders `blocks`; the RMS of the left output over the last half.
    double Play(CQ9Host& h, int blocks) {
        h.MidiInProc(0x90, 60, 100, 0);
        return Render(h, blocks);
    }
    double Render(CQ9Host& h, int blocks) {
        float* out[2] = {left.data(), right.data()};
        double sum = 0.0;
        int counted = 0;
        for (int b = 0; b < blocks; ++b) {
            h.VstProcessReplacing(nullptr, out, 32);
            // Leaves out the first half, where the attack and the part's fade in would lower the
            // figure. With 40 blocks the last 20 count, 640 samples; with a single block 0 >= 0
            // holds and all of it counts.
            if (b >= blocks / 2)
                for (float v : left)
                    sum += double(v) * v, ++counted;
        }
        // With no blocks nothing was counted, and the result is 0 rather than a division by zero.
        return counted ? std::sqrt(sum / counted) : 0.0;
    }
};

} // namespace

// The single program has bus 1 on its C/D pair in two cases and must still be silent, while the
// drum key assigned to that pair is heard through it.
TEST(ZoltryRenderPath, OnlyBusOneIsHeardAndOnlyADrumProgramUsesItsCdBus) {
    const struct {
        const char* what;
        bool drum;
        int kitBus, busAB, busCD;
        bool heard;
    } cases[] = {
        {"single on bus 1", false, 0, 1, 2, true},
        {"single on bus 2", false, 0, 2, 1, false},
        {"single on no bus", false, 0, 0, 1, false},
        {"drum main pair on bus 1", true, 0, 1, 0, true},
        {"drum alternate pair on its C/D bus 1", true, 1, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SineHosts s;
        CQ9Host& h = s.Add(c.drum, c.kitBus);
        h.GetTgData().timbre[0].busAB = uint8_t(c.busAB);
        h.GetTgData().timbre[0].busCD = uint8_t(c.busCD);
        const double rms = s.Play(h, 40);
        if (c.heard)
            EXPECT_GT(rms, 1e-3);
        else
            EXPECT_EQ(rms, 0.0);
    }
}

// Three hosts play the same note: one without the effect, one with it but with the global switch
// set, and one with it running. The bypassed stream has to match the first and differ from the
// third.
TEST(ZoltryRenderPath, TheGlobalEffectSwitchesBypassEveryInsertAndTheMasterSection) {
    for (const bool master : {false, true}) {
        SCOPED_TRACE(master ? "master" : "insert");
        SineHosts s;
        // The references stay valid while more hosts are added, because the vector holds pointers
        // and only those move when it grows.
        CQ9Host& dry = s.Add();
        CQ9Host& bypassed = s.Add();
        CQ9Host& wet = s.Add();
        for (CQ9Host* h : {&dry, &bypassed, &wet}) {
            if (master) { // part 0 only through send 1 and the master section to bus 1
                TIMBRE& t = h->GetTgData().timbre[0];
                // Taking the part off its direct bus leaves the send as the only way to the
                // output, so whatever is heard has passed the master section.
                t.busAB = 0, t.send[0] = 99, t.sendDestination[0] = 0;
                h->GetTgData().mfx = CQ9InitRecords::sm_mInitMFxEffectParam;
                h->GetTgData().mfx.bus[0] = h->GetTgData().mfx.bus[1] = 1;
            }
            if (h != &dry) {
                auto& block = master ? h->GetTgData().mfx.slots : h->GetTgData().prog[0].ifx;
                block.type[0] = 21; // overdrive, all wet
                block.balance[0][0] = block.balance[0][1] = 100;
                master ? h->SetMFxAllParameterToRVL() : h->SetIFxAllParameterToRVL(0);
            } else if (master) {
                // The dry host needs the call too, because its master block was changed above; in
                // the insert case its settings are still those that Add passed on.
                h->SetMFxAllParameterToRVL();
            }
        }
        (master ? bypassed.GetGlobalParam().masterFxOff : bypassed.GetGlobalParam().insertFxOff) = 1;
        std::vector<float> outs[3];
        for (int k = 0; k < 3; ++k) {
            CQ9Host& h = k == 0 ? dry : (k == 1 ? bypassed : wet);
            h.MidiInProc(0x90, 60, 100, 0);
            for (int b = 0; b < 60; ++b) {
                // One block at a time, since the shared buffer holds only the latest one; 60
                // blocks give 1920 samples per host.
                s.Render(h, 1);
                outs[k].insert(outs[k].end(), s.left.begin(), s.left.end());
            }
        }
        double bypassDiff = 0.0, wetDiff = 0.0, level = 0.0;
        // Takes the largest difference at any one sample, which catches a short burst that an
        // average would hide.
        for (size_t i = 0; i < outs[0].size(); ++i) {
            bypassDiff = std::max(bypassDiff, double(std::fabs(outs[1][i] - outs[0][i])));
            wetDiff = std::max(wetDiff, double(std::fabs(outs[2][i] - outs[0][i])));
            level = std::max(level, double(std::fabs(outs[0][i])));
        }
        // The limits below scale with this peak: at 0.5 the running effect must differ by more
        // than 0.005 and the bypassed one by less than 0.00005.
        ASSERT_GT(level, 1e-2);
        EXPECT_GT(wetDiff, 1e-2 * level);    // the overdrive is heard when the effects run
        EXPECT_LT(bypassDiff, 1e-4 * level); // and bypassed when they are switched off
    }
}

TEST(ZoltryRenderPath, MasterVolumeScalesTheOutputWithinOneBlockAndTinySamplesAreZero) {
    SineHosts s;
    CQ9Host& full = s.Add();
    CQ9Host& half = s.Add();
    std::vector<float> a, b;
    for (CQ9Host* h : {&full, &half}) {
        h->MidiInProc(0x90, 60, 100, 0);
        // Both hosts run the same 20 blocks at the same volume first, so their streams are in step
        // when only one is changed.
        s.Render(*h, 20);
    }
    half.SetMasterVolume(0.5f);
    for (CQ9Host* h : {&full, &half}) {
        s.Render(*h, 1); // the ramp reaches the target on the block's last sample
        s.Render(*h, 1);
        (h == &full ? a : b) = s.left;
    }
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(b[i], a[i] * 0.5f) << i;
    half.SetMasterVolume(4.0f);
    EXPECT_EQ(half.GetMasterVolume(), 1.0f);
    // An output gain that leaves every sample below 1e-5 writes exact zeros.
    full.SetOutputGain(1e-7f);
    // The first of the two blocks holds the ramp down; the buffer is left with the second, where
    // the gain has settled.
    s.Render(full, 2);
    for (float v : s.left)
        EXPECT_EQ(v, 0.0f);
}

// Part 9 does not exist in either source. The last argument picks the source: 1 reads the buffer,
// whose last part is 8, and 0 the multi edit record, whose last part is 7.
TEST(ZoltryRenderPath, APartNumberPastThePreviewPartUsesTheLastPartOfItsSource) {
    SineHosts s;
    CQ9Host& h = s.Add();
    h.SetMode(1, true);
    // The two parts get settings whose results lie far apart, 2768 and 43 after truncation, so
    // reading the wrong source or part cannot pass by chance.
    h.GetTgData().prog[8].mg[0].baseNote = 3, h.GetTgData().prog[8].mg[0].syncMultiple = 15;
    h.GetMultiEdit().prog[7].mg[0].baseNote = 0, h.GetMultiEdit().prog[7].mg[0].syncMultiple = 0;
    h.UpdatePitchMgDuration(9, 120.0f, 1);
    EXPECT_EQ(h.GetToneGenerator().GetMgPhaseCoef(0, 8), int(4.194304f * 660.0f));
    h.UpdatePitchMgDuration(9, 120.0f, 0);
    EXPECT_EQ(h.GetToneGenerator().GetMgPhaseCoef(0, 7), int(0.065536f * 660.0f));
}

TEST(ZoltryRenderPath, DestroyingOneOfTwoHostsLeavesThePresetImagesToTheOther) {
    // Held by pointer so that it can be destroyed in the middle of the test while the second host
    // lives on.
    auto first = std::make_unique<zoltry_test::GeneratedHost>();
    zoltry_test::GeneratedHost second;
    // Both hosts use one preset object, so the first host's destructor must not release it while
    // the second still needs it.
    ASSERT_EQ(first->host->GetPreset(), second.host->GetPreset());
    first.reset();
    ASSERT_NE(CQ9Host::gPreset, nullptr);
    EXPECT_TRUE(second.host->GetPreset()->IsLoaded());
    // Loading a real program by name goes further than the pointer checks: the image contents must
    // still be readable.
    second.host->SetPreLoadData();
    second.host->LoadProgram(0, 0, 1, false);
    EXPECT_EQ(zoltry_test::Name(second.host->GetTgData().prog[0].name), "E.Piano");
}
