// The tone generator playing: events, voice allocation and stealing, the start delay,
// mono and damper handling, drum keys and exclusive groups, pitch and kernels, the
// renderer's loop and one-shot ends, activity bits, and silence without sample data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ZoltryFixtures.h"
#include "app/CQ9InitRecords.h"
#include "app/Q9NameTables.h"
#include "tg/CQ9TG.h"
#include "tg/Q9SampleDirectory.h"
#include "tg/Q9TGTables.h"

using namespace velmar::q9app;

namespace {

using zoltry_test::kLoop;
using zoltry_test::kShot;
using Fixture = zoltry_test::SineSampleSet;

// A tone generator over a performance whose part 0 plays the fixture on channel 0.
struct Playing {
    std::unique_ptr<COMBI_EX> data = std::make_unique<COMBI_EX>();
    tagQ9GlobalParam global = CQ9InitRecords::sm_mInitGlobalParam;
    std::unique_ptr<CQ9TG> tg;
    explicit Playing(int mode = 0) {
        for (int p = 0; p < CQ9TG::kParts; ++p) {
            data->timbre[p] = CQ9InitRecords::sm_mInitTimbreParam;
            data->prog[p] = CQ9InitRecords::sm_mInitTgProgParam;
        }
        TIMBRE& t = data->timbre[0];
        t.channel = 0, t.level = 99;
        PROG& prog = data->prog[0];
        prog.oscMode = uint8_t(mode);
        prog.osc1Bank = prog.osc2Bank = 0;
        prog.osc1Number = prog.osc2Number = 0;
        tg = std::make_unique<CQ9TG>();
        tg->SetSampleRate(31250.0f);
        tg->SetDataPtr(data.get(), &global);
    }
    PROG& prog() { return data->prog[0]; }
    void note(int key, int velocity = 100, int channel = 0) { tg->MidiEvents(uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity), 0); }
    void off(int key, int channel = 0) { tg->MidiEvents(uint8_t(0x80 | channel), uint8_t(key), 0, 0); }
    void cc(int c, int v) { tg->MidiEvents(0xB0, uint8_t(c), uint8_t(v), 0); }
    std::vector<float> render(int frames, int output = 0) {
        std::vector<float> bus(size_t(CQ9TG::kOutputs) * 32);
        float* outs[CQ9TG::kOutputs];
        for (int c = 0; c < CQ9TG::kOutputs; ++c)
            outs[c] = bus.data() + 32 * c;
        std::vector<float> out;
        for (int done = 0; done < frames; done += 32) {
            tg->ProcessReplacing(nullptr, outs, 32);
            out.insert(out.end(), outs[output], outs[output] + 32);
        }
        return out;
    }
};

double hz(const std::vector<float>& x, size_t from, double rate = 31250.0) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = from + 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            const double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}

float peak(const std::vector<float>& x, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < x.size(); ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

} // namespace

TEST(ZoltryToneGenerator, Note69PlaysAt440HzAndTheKernelFollowsTheIncrement) {
    Fixture fixture;
    Playing p;
    p.note(69);
    const auto out = p.render(31250);
    EXPECT_NEAR(hz(out, 4000), 440.0, 4.4);
    EXPECT_GT(peak(out, 4000), 0.05f);
    EXPECT_LT(peak(out), 1.0f);
    EXPECT_FLOAT_EQ(p.tg->LaneIncrement(0), 1.0f);
    const Q9TGTables& t = Q9TGTables::Get();
    EXPECT_EQ(p.tg->Block(0).kernel[0], &t.fir[1][0][0]);
    // Octaves select kernels by increment: below 0.875 kernel 0, from 2.75 kernel 15.
    p.note(57), p.note(93), p.render(2000);
    std::vector<std::pair<float, const int16_t*>> seen;
    for (int v = 0; v < 3; ++v)
        seen.push_back({p.tg->LaneIncrement(v), p.tg->Block(v).kernel[v & 3]});
    for (const auto& [inc, kernel] : seen) {
        const int expected = inc < 0.875f ? 0 : inc >= 2.75f ? 15 : int(8 * inc - 7);
        EXPECT_EQ(kernel, &t.fir[expected][0][0]) << inc;
    }
    // The kernels' derived rows.
    EXPECT_EQ(t.fir[0][3][0], t.fir[0][0][6]);
    EXPECT_EQ(t.fir[0][2][6], t.fir[0][1][0]);
    EXPECT_EQ(t.fir[0][4][0], 0);
    EXPECT_EQ(t.fir[0][4][1], t.fir[0][0][0]);
    EXPECT_EQ(t.fir[15][0][7], 0);
}

TEST(ZoltryToneGenerator, VoicesStartAfter32SamplesAndTheSeventeenthStealsTheOldest) {
    Fixture fixture;
    Playing p;
    p.note(60);
    p.render(0);
    p.tg->DecodeEvents();
    EXPECT_TRUE(p.tg->VoicePending(0));
    EXPECT_FALSE(p.tg->LaneActive(0));
    p.render(32);
    EXPECT_TRUE(p.tg->LaneActive(0));
    for (int k = 1; k < 16; ++k)
        p.note(60 + k);
    p.render(64);
    EXPECT_EQ(p.tg->HeldVoices(), 16);
    // The 17th note takes voice 0 (the oldest): it fades while the new start waits.
    p.note(90);
    p.tg->DecodeEvents();
    EXPECT_EQ(p.tg->Voice(0).note, 90);
    EXPECT_TRUE(p.tg->VoicePending(0));
    EXPECT_LT(p.tg->Block(0).gainS[0], 0.0f);
    p.render(32);
    EXPECT_EQ(p.tg->LaneGain(0) < 1e-3f || p.tg->LaneActive(0), true);
    EXPECT_FALSE(p.tg->VoicePending(0));
}

// A note released before one of its voices has started (within the start delay, or before a
// delayed second oscillator enters) still ends: that voice starts into its release.
TEST(ZoltryToneGenerator, ANoteReleasedBeforeItsVoicesStartStillEnds) {
    Fixture fixture;
    struct Case {
        int mode, delayStart, heldSamples;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {1, 40, 64}, {1, 99, 31250}};
    for (const Case& c : cases) {
        Playing p(c.mode);
        p.prog().osc2DelayStart = uint8_t(c.delayStart);
        p.note(60);
        p.render(c.heldSamples);
        p.off(60);
        const auto out = p.render(31250 * 8);
        EXPECT_GT(peak(out), 0.0f) << c.mode << " " << c.delayStart;
        EXPECT_EQ(peak(out, out.size() - 3125), 0.0f) << c.mode << " " << c.delayStart;
        for (int v = 0; v < 2; ++v)
            EXPECT_FALSE(p.tg->LaneActive(v) || p.tg->VoicePending(v))
                << c.mode << " " << c.delayStart << " " << v;
    }
}

TEST(ZoltryToneGenerator, DoubleProgramsTakePairsAndAFreeNoteTakesTheLowestSilentVoice) {
    Fixture fixture;
    Playing p(1);
    for (int k = 0; k < 8; ++k)
        p.note(60 + k);
    p.render(64);
    EXPECT_EQ(p.tg->HeldVoices(), 16);
    EXPECT_EQ(p.tg->Voice(0).partner, 1);
    EXPECT_EQ(p.tg->Voice(1).layer, 1);
    // All held: one note steals the oldest pair.
    p.note(80);
    p.tg->DecodeEvents();
    EXPECT_EQ(p.tg->Voice(0).note, 80);
    EXPECT_EQ(p.tg->Voice(1).note, 80);
    EXPECT_EQ(p.tg->HeldVoices(), 16);

    Playing single;
    for (int k = 0; k < 4; ++k)
        single.note(60 + k);
    single.render(64);
    single.off(61), single.off(63);
    single.prog().osc[0].vda.releaseTime = 0; // released voices end at once
    single.render(31250 / 2);
    single.note(70);
    single.tg->DecodeEvents();
    EXPECT_EQ(single.tg->Voice(1).note, 70); // voice 1, not 3 released last
}

TEST(ZoltryToneGenerator, MonoPriorityDamperAndHold) {
    Fixture fixture;
    Playing mono;
    mono.prog().voiceFlags = 1;
    mono.note(60, 90), mono.render(64);
    mono.note(64, 100), mono.render(64);
    EXPECT_EQ(mono.tg->HeldVoices(), 1);
    mono.off(64), mono.render(64);
    ASSERT_EQ(mono.tg->HeldVoices(), 1);
    int voice = -1;
    for (int v = 0; v < 16; ++v)
        if (mono.tg->VoiceHeld(v))
            voice = v;
    ASSERT_GE(voice, 0);
    EXPECT_EQ(mono.tg->Voice(voice).note, 60); // the held key sounds again
    EXPECT_EQ(mono.tg->Voice(voice).velocity, 90);
    mono.off(60), mono.render(64);
    EXPECT_EQ(mono.tg->HeldVoices(), 0);

    // Damper: note-offs leave the voices until the pedal is up.
    Playing damper;
    damper.note(60), damper.render(64);
    damper.cc(64, 127), damper.off(60), damper.render(64);
    EXPECT_EQ(damper.tg->HeldVoices(), 1);
    damper.cc(64, 0), damper.render(64);
    EXPECT_EQ(damper.tg->HeldVoices(), 0);

    // Hold program: note-offs are ignored.
    Playing hold;
    hold.prog().voiceFlags = 2;
    hold.note(60), hold.off(60), hold.render(64);
    EXPECT_EQ(hold.tg->HeldVoices(), 1);
}

TEST(ZoltryToneGenerator, DrumKeysFallBackUpwardsAndExclusiveGroupsCut) {
    Fixture fixture;
    Playing p(2);
    DRUMKIT& kit = p.prog().drumKit;
    for (DRUMKIT_KEY& k : kit.keys)
        k = DRUMKIT_KEY{};
    auto setKey = [&](int key, int number, int group, int flags = 3) {
        DRUMKIT_KEY& k = kit.keys[key];
        k.bank = 0, k.numberHi = 0, k.numberLo = uint8_t(number), k.noteFlags = uint8_t(flags), k.pan = 50;
        k.sampleGroup = uint8_t(group);
    };
    setKey(38, 2, 0);
    setKey(42, 1, 5);
    setKey(46, 1, 5);
    p.prog().osc1Octave = 0;
    p.note(36); // no sample on 36 and 37: plays key 38
    p.render(64);
    EXPECT_TRUE(p.tg->LaneActive(0));
    p.note(42), p.render(64);
    EXPECT_EQ(p.tg->HeldVoices(), 2);
    p.note(46), p.tg->DecodeEvents(); // same group: 42 is cut
    EXPECT_EQ(p.tg->HeldVoices(), 2);
    bool has42 = false;
    for (int v = 0; v < 16; ++v)
        has42 |= p.tg->VoiceHeld(v) && p.tg->Voice(v).note == 42;
    EXPECT_FALSE(has42);
    // A key without note-on receive plays nothing.
    setKey(50, 1, 0, 1);
    const int before = p.tg->HeldVoices();
    p.note(50), p.render(64);
    EXPECT_EQ(p.tg->HeldVoices(), before);
}

TEST(ZoltryToneGenerator, LoopsWrapOneShotsHoldAndTheAlternatePairStaysSilent) {
    Fixture fixture;
    Playing p(2);
    DRUMKIT& kit = p.prog().drumKit;
    for (DRUMKIT_KEY& k : kit.keys)
        k = DRUMKIT_KEY{};
    kit.keys[40] = DRUMKIT_KEY{0, 0, 2, 40, 3, 1, 50, 0, 0, 0, 0, 0, 0}; // one-shot, alternate pair
    p.note(40);
    p.render(64);
    EXPECT_EQ(p.tg->GetActivity() & 3u, 2u); // bit 2k + 1: the alternate pair
    const auto alt = p.render(2 * kShot, 2);
    EXPECT_GT(peak(alt), 0.01f);
    const auto& b = p.tg->Block(0);
    EXPECT_EQ(b.endFlag[0], -1);
    EXPECT_EQ(b.frac[0], 0.0f);
    EXPECT_EQ(b.pos[0], b.end[0]);
    EXPECT_EQ(p.render(64, 0), std::vector<float>(64, 0.0f)); // nothing on the main pair
    p.render(31250);
    EXPECT_EQ(p.tg->GetActivity() & 3u, 0u); // the ended one-shot's voice is gone

    Playing loop;
    loop.note(69);
    loop.render(3 * kLoop);
    const auto& lb = loop.tg->Block(0);
    EXPECT_LT(lb.pos[0], lb.end[0]);
    EXPECT_EQ(lb.endFlag[0], 0);
}

// Every output of the tone generator over `frames` samples, rendered in calls that take
// the lengths of `calls` in turn.
std::vector<float> renderInCalls(CQ9TG& tg, int frames, const std::vector<int>& calls) {
    std::vector<float> bus(size_t(CQ9TG::kOutputs) * size_t(frames));
    float* outs[CQ9TG::kOutputs];
    for (int done = 0, k = 0; done < frames; done += calls[size_t(k)], k = (k + 1) % int(calls.size())) {
        for (int c = 0; c < CQ9TG::kOutputs; ++c)
            outs[c] = bus.data() + size_t(c) * size_t(frames) + size_t(done);
        tg.ProcessReplacing(nullptr, outs, std::min(calls[size_t(k)], frames - done));
    }
    return bus;
}

// Samples are rendered in runs between control updates and voice starts; calls of a single
// sample make every run one sample long, so the render of any call length must equal theirs
// bit for bit: voices starting, control updates of every voice, loops wrapping, one-shots
// ending, releases and filter and gain ramps. The four-lane sample read gives what the AVX2
// one and the two-group AVX-512 one give (where the processor has them).
TEST(ZoltryToneGenerator, RendersInAnyCallLengthsBitForBit) {
    Fixture fixture;
    struct Variant {
        std::vector<int> calls;
        bool avx2, avx512;
    };
    const std::vector<Variant> variants = {{{32}, true, true},
                                           {{1}, true, true},
                                           {{5, 13, 1, 13}, true, true},
                                           {{32}, false, false},
                                           {{32}, true, false}};
    for (const int mode : {1, 2}) {
        std::vector<std::vector<float>> renders;
        for (const auto& [calls, avx2, avx512] : variants) {
            Playing p(mode);
            p.tg->UseAvx2Kernels(avx2);
            p.tg->UseAvx512Kernels(avx512);
            if (mode == 2) {
                DRUMKIT& kit = p.prog().drumKit;
                for (DRUMKIT_KEY& k : kit.keys)
                    k = DRUMKIT_KEY{};
                kit.keys[40] = DRUMKIT_KEY{0, 0, 2, 40, 3, 0, 30, 0, 0, 0, 0, 0, 0}; // one-shot
                kit.keys[45] = DRUMKIT_KEY{0, 0, 1, 45, 3, 1, 70, 0, 0, 0, 0, 0, 0}; // loop, alternate pair
            }
            for (PROG_OSC_EG& osc : p.prog().osc)
                osc.vdf.resonance = 40, osc.vdf.cutoff = 50, osc.vdf.egIntensity = 60;
            std::vector<float> out;
            auto phrase = [&](int frames) {
                const auto part = renderInCalls(*p.tg, frames, calls);
                out.insert(out.end(), part.begin(), part.end());
            };
            for (const int key : {40, 45, 52, 57, 69, 81, 93})
                p.note(key, 40 + key);
            phrase(32 * 70);
            p.off(52), p.off(69), p.note(64, 127);
            phrase(32 * 90);
            p.cc(10, 20), p.cc(7, 60);
            phrase(32 * 120);
            for (const int key : {40, 45, 57, 64, 81, 93})
                p.off(key);
            phrase(32 * 200);
            renders.push_back(std::move(out));
        }
        EXPECT_GT(peak(renders[0]), 0.01f) << mode;
        for (size_t k = 1; k < renders.size(); ++k)
            EXPECT_EQ(std::memcmp(renders[k].data(), renders[0].data(), sizeof(float) * renders[0].size()), 0)
                << "mode " << mode << ", variant " << k;
    }
}

TEST(ZoltryToneGenerator, EventsAndControllers) {
    Fixture fixture;
    Playing p;
    // The 1,025th message decodes the first 1,024 at once.
    for (int k = 0; k < 1024; ++k)
        p.tg->MidiEvents(0xB0, 1, uint8_t(k & 127), 0);
    EXPECT_EQ(p.tg->QueuedEvents(), 1024);
    p.tg->MidiEvents(0xB0, 7, 50, 0);
    EXPECT_EQ(p.tg->QueuedEvents(), 1);
    EXPECT_EQ(p.tg->Channel(0).modWheel, 1023 & 127);
    p.tg->DecodeEvents();
    EXPECT_EQ(p.tg->Channel(0).volume, 50);
    // Bend range through RPN 0/0, limited to 12; dropped after a controller reset.
    p.cc(0x65, 0), p.cc(0x64, 0), p.cc(0x06, 24), p.tg->DecodeEvents();
    EXPECT_EQ(p.tg->Channel(0).bendRange, 12);
    p.cc(0x79, 0), p.tg->DecodeEvents();
    p.cc(0x06, 5), p.tg->DecodeEvents();
    EXPECT_EQ(p.tg->Channel(0).bendRange, 12);
    p.tg->MidiEvents(0xE0, 0x7F, 0x7F, 0), p.tg->DecodeEvents();
    EXPECT_EQ(p.tg->Channel(0).bend, 8191);
    // Note-off on another channel with the same note frees the held-note entry.
    p.note(60), p.tg->DecodeEvents();
    EXPECT_EQ(p.tg->HeldNotes(), 1);
    p.off(60, 3), p.tg->DecodeEvents();
    EXPECT_EQ(p.tg->HeldNotes(), 0);
    // Lane set-up values.
    EXPECT_EQ(p.tg->GetRandomScaleRegister(), 0x594F);
}

TEST(ZoltryToneGenerator, WithoutSampleDataNotesRunSilently) {
    zoltry_test::UseOwnContainer();
    Q9SampleDirectory empty;
    Q9SampleDirectory::Install(&empty);
    Playing p;
    p.note(60), p.note(64);
    const auto out = p.render(4000);
    EXPECT_EQ(peak(out), 0.0f);
    p.off(60), p.off(64), p.render(64);
    Q9SampleDirectory::Install(nullptr);
}

TEST(ZoltryToneGenerator, ProcessAddsAndProcessReplacingOverwrites) {
    Fixture fixture;
    Playing p;
    p.note(69), p.render(4000);
    std::vector<float> bus(size_t(CQ9TG::kOutputs) * 32, 0.5f);
    float* outs[CQ9TG::kOutputs];
    for (int c = 0; c < CQ9TG::kOutputs; ++c)
        outs[c] = bus.data() + 32 * c;
    p.tg->Process(nullptr, outs, 32);
    EXPECT_EQ(outs[5][0], 0.5f); // part 1 is silent: the 0.5 stays
    EXPECT_NE(outs[0][10], 0.5f);
    p.tg->ProcessReplacing(nullptr, outs, 32);
    EXPECT_EQ(outs[5][0], 0.0f);
}

// The generated factory data: every multisound and drum-sound number of every slot sounds.
TEST(ZoltryToneGenerator, EveryFactoryMultisoundAndDrumSoundSounds) {
    zoltry_test::UseOwnContainer();
    const std::string path = PathResolver::ResolveSharedPath("q9ex.dat");
    zoltry_test::WriteFile(path, 0);
    std::filesystem::copy_file(ZOLTRY_DATA_FILE, path, std::filesystem::copy_options::overwrite_existing);
    Q9SampleDirectory::Install(nullptr);
    auto sounds = [](Playing& p, int key) {
        p.note(key);
        const auto out = p.render(1600);
        p.off(key);
        p.render(64);
        p.tg->AllSoundOff(0);
        p.render(1600);
        for (float v : out)
            if (!std::isfinite(v))
                return false;
        return peak(out) > 1e-3f;
    };
    Playing p;
    ASSERT_GT(CQ9TG::GetPcmWords(), 100000u);
    int multisounds = 0, drums = 0;
    for (int slot = 0; slot < Q9SampleDirectory::kSlots; ++slot) {
        const int own = Q9SampleDirectory::OwnMultisounds(slot);
        const int count = own > 0 ? own : slot == 1 ? 90 : slot == Q9SampleDirectory::kBestSlot ? 24 : 100;
        for (int n = 0; n < count; ++n, ++multisounds) {
            p.prog().oscMode = 0, p.prog().osc1Bank = uint8_t(slot), p.prog().osc1Number = uint8_t(n);
            ASSERT_TRUE(sounds(p, 60)) << "multisound " << slot << ":" << n;
        }
    }
    Playing kit(2);
    for (int slot = 0; slot < Q9SampleDirectory::kSlots; ++slot) {
        const int own = Q9SampleDirectory::OwnDrums(slot);
        const int count = own > 0 ? own : slot == 1 ? 41 : 44;
        for (int n = 1; n <= count; ++n, ++drums) {
            for (DRUMKIT_KEY& k : kit.prog().drumKit.keys)
                k = DRUMKIT_KEY{};
            kit.prog().drumKit.keys[60] = DRUMKIT_KEY{uint8_t(slot), uint8_t(n >> 8), uint8_t(n & 255), 60, 3, 0, 50, 0, 0, 0, 0, 0, 0};
            ASSERT_TRUE(sounds(kit, 60)) << "drum sound " << slot << ":" << n;
        }
    }
    EXPECT_GT(multisounds, 527);
    EXPECT_GT(drums, 1126);
    // The telling rows.
    const MultisoundZone* zones = nullptr;
    int zoneCount = 0;
    const auto* piano = Q9SampleDirectory::Installed().Multisound(0, 0, &zones, &zoneCount);
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(std::string(piano->name, 12), "Piano       ");
    EXPECT_EQ(std::string(Q9SampleDirectory::Installed().Multisound(0, 1, &zones, &zoneCount)->name, 12), "E.Piano 1   ");
    EXPECT_EQ(std::string(Q9SampleDirectory::Installed().Multisound(0, 2, &zones, &zoneCount)->name, 12), "E.Piano 2   ");
    Q9SampleDirectory::Installed().Multisound(26, 0, &zones, &zoneCount);
    EXPECT_EQ(zoneCount, 19);
    // The name tables: the telling rows, and every record naming its directory entry.
    auto text = [](const Q9NameRecord& r) { return std::string(r.name, 13); };
    EXPECT_EQ(text(m_amMultiSound[0]), std::string("Piano     \0\0\0", 13));
    EXPECT_EQ(text(m_amMultiSound[1]), std::string("E.Piano 1 \0\0\0", 13));
    EXPECT_EQ(text(m_amMultiSound[2]), std::string("E.Piano 2 \0\0\0", 13));
    EXPECT_EQ(m_amMultiSound[0].Category(), 1);
    EXPECT_EQ(text(m_amDrumSound[0]), std::string("No Assign   \0", 13));
    EXPECT_EQ(m_amDrumSound[0].Category(), 0);
    EXPECT_EQ(text(m_amDrumSound[1]), std::string("Kick 1      \0", 13));
    EXPECT_EQ(text(m_amDrumSound[2]), std::string("Kick 2      \0", 13));
    EXPECT_EQ(m_amDrumSound[2].Category(), 1);
    for (int slot : {3, 21, 36}) {
        const auto* h = Q9SampleDirectory::Installed().Multisound(slot, 0, &zones, &zoneCount);
        const int first = kMultiSoundOffset[slot];
        if (Q9SampleDirectory::OwnMultisounds(slot) > 0) {
            EXPECT_EQ(std::string(m_amMultiSound[first].name, 10), std::string(h->name, 10)) << slot;
        }
        if (Q9SampleDirectory::OwnDrums(slot) > 0) {
            EXPECT_EQ(std::string(m_amDrumSound[kDrumSampleOffset[slot] + 3].name, 12),
                      std::string(Q9SampleDirectory::Installed().DrumSample(slot, 3)->name, 12)) << slot;
        }
    }
    EXPECT_NE(m_amDrumSound[kDrumSoundNames - 1].name[0], 0); // the last record is written
    EXPECT_NE(m_amMultiSound[kMultiSoundNames - 1].name[0], 0);
    // The sine (sampled at another rate than the engine's) plays note 69 at 440 Hz.
    const auto* sine = Q9SampleDirectory::Installed().Multisound(0, 19, &zones, &zoneCount);
    ASSERT_EQ(std::string(sine->name, 6), "Sine 1");
    p.prog().osc1Bank = 0, p.prog().osc1Number = 19;
    p.note(69);
    EXPECT_NEAR(hz(p.render(31250), 4000), 440.0, 4.4);
}
