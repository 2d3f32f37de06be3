#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "pcm/tests/StorageFixture.h"
#include "tg/KrevisParameters.h"
#include "tg/KrevisTG.h"

using namespace velmar::pellux::plugin;
using namespace velmar::pellux::PCM;
namespace kp = velmar::sorvik::plugin::krevis;

namespace {

constexpr int kLoop = 2205; // 44.1 kHz samples holding a whole number of periods of each tone

// A looped sine zone rooted at key 69, recorded at 44.1 kHz.
ZoneSpec sineZone(double hz, uint8_t topKey = 127) {
    ZoneSpec zone;
    zone.topKey = topKey;
    zone.rootKey = 69;
    zone.samples.resize(kLoop + 1);
    for (int i = 0; i <= kLoop; ++i)
        zone.samples[size_t(i)] =
            int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * (i % kLoop) / 44100.0)));
    zone.loopOffset = 0;
    return zone;
}

MultisampleSpec sine(const char* name, double hz) {
    return MultisampleSpec{name, {sineZone(hz)}};
}

// Bank 8 (the default PCM file): 440, 220, 660, 880 and 330 Hz at key 69, then two
// multisamples of several zones.
KrevisBankWriter toneBank() {
    KrevisBankWriter writer;
    writer.addMultisample(sine("A440", 440.0));
    writer.addMultisample(sine("A220", 220.0));
    writer.addMultisample(sine("E660", 660.0));
    writer.addMultisample(sine("A880", 880.0));
    writer.addMultisample(sine("E330", 330.0));
    writer.addMultisample(MultisampleSpec{"TwoZone", {sineZone(120.0, 60), sineZone(240.0, 72)}});
    writer.addMultisample(
        MultisampleSpec{"ThreeZn", {sineZone(120.0, 100), sineZone(240.0, 120), sineZone(480.0, 125)}});
    return writer;
}

// Frequency from rising zero crossings over a buffer.
double frequency(const std::vector<float>& x, double rate) {
    int first = -1, last = -1, crossings = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            if (first < 0)
                first = int(i);
            last = int(i);
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

double rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x)
        sum += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / double(x.size()));
}

class KrevisTGTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        writeBank(8, toneBank());
    }
    std::unique_ptr<KrevisTG> make(float rate = 44100.0f) {
        auto tg = std::make_unique<KrevisTG>();
        // As the processor starts it: the globals at their defaults.
        for (int i = 0; i < kp::kGlobalParamCount; ++i)
            tg->SetGlobalParameter(i, true, 0.0f);
        tg->SetSampleRate(rate);
        return tg;
    }
    // Layer l of a timbre plays multisample ms (-1 = off).
    static void select(KrevisTG& tg, int timbre, int layer, int ms) {
        tg.SetTimbreParameter(timbre, kp::WaveSelectIndex(layer), false, float(ms + 1) / 7.0f);
    }
    static void set(KrevisTG& tg, int timbre, int index, float value) {
        tg.SetTimbreParameter(timbre, index, false, value);
    }
    struct Stereo {
        std::vector<float> left, right;
    };
    static Stereo render(KrevisTG& tg, int frames, int block = 256) {
        Stereo out{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
        for (int at = 0; at < frames; at += block) {
            const int n = std::min(block, frames - at);
            tg.ProcessReplacing(out.left.data() + at, out.right.data() + at, n);
        }
        return out;
    }
    static std::vector<float> tail(const std::vector<float>& x, size_t skip) {
        return std::vector<float>(x.begin() + long(skip), x.end());
    }
};

} // namespace

TEST_F(KrevisTGTest, Note69PlaysA440FromARoot69ZoneAtEveryRate) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        auto tg = make(rate);
        select(*tg, 0, 0, 0);
        tg->WaitForWaves();
        tg->MidiEvent(0x90, 69, 100, 0);
        const auto out = render(*tg, int(rate));
        const auto steady = tail(out.left, size_t(rate / 10));
        EXPECT_NEAR(frequency(steady, rate), 440.0, 0.5) << rate;
        EXPECT_GT(rms(steady), 0.05) << rate;
        EXPECT_EQ(out.left, out.right) << "a mono layer sits in the middle";
        // An octave up from the same zone.
        tg->MidiEvent(0x80, 69, 0, 0);
        render(*tg, int(rate) / 2);
        tg->MidiEvent(0x90, 81, 100, 0);
        EXPECT_NEAR(frequency(tail(render(*tg, int(rate)).left, size_t(rate / 10)), rate), 880.0, 1.0)
            << rate;
    }
}

TEST_F(KrevisTGTest, VelocityPicksOneOfFourLayersAndBothTimbresSound) {
    auto tg = make();
    for (int l = 0; l < 4; ++l)
        select(*tg, 0, l, l);        // 440, 220, 660, 880
    set(*tg, 0, 7, 99.0f / 126.0f);  // MS1 from 100
    set(*tg, 0, 10, 69.0f / 126.0f); // MS2 from 70
    set(*tg, 0, 13, 39.0f / 126.0f); // MS3 from 40
    tg->WaitForWaves();
    struct Case {
        int velocity;
        double hz;
    } cases[] = {{110, 440.0}, {80, 220.0}, {50, 660.0}, {10, 880.0}};
    for (const auto& c : cases) {
        tg->MidiEvent(0x90, 69, uint8_t(c.velocity), 0);
        const auto out = render(*tg, 22050);
        EXPECT_NEAR(frequency(tail(out.left, 4410), 44100), c.hz, 1.0) << c.velocity;
        tg->MidiEvent(0x80, 69, 0, 0);
        render(*tg, 22050);
    }
    EXPECT_EQ(tg->LastVelocity(), 28); // velocity 10 plays as 28

    // Timbre 2 on its own layer adds its own voice.
    select(*tg, 1, 0, 4);
    tg->WaitForWaves();
    tg->MidiEvent(0x90, 69, 127, 0);
    render(*tg, 4410);
    EXPECT_EQ(tg->ActiveVoiceCount(), 2);
}

TEST_F(KrevisTGTest, StereoLayerPlaysItsPairLeftAndRight) {
    auto tg = make();
    set(*tg, 0, kp::kMonoStereo, 1.0f);
    select(*tg, 0, 0, 0); // left 440 (multisample 0), right 880... multisample 1 is 220
    tg->WaitForWaves();
    tg->MidiEvent(0x90, 69, 127, 0);
    const auto out = render(*tg, 44100);
    EXPECT_EQ(tg->ActiveVoiceCount(), 2);
    EXPECT_NEAR(frequency(tail(out.left, 4410), 44100), 440.0, 0.5);
    EXPECT_NEAR(frequency(tail(out.right, 4410), 44100), 220.0, 0.5);
}

TEST_F(KrevisTGTest, MonoAndPolyAssignAndStealingBeyond80Voices) {
    auto tg = make();
    select(*tg, 0, 0, 0);
    tg->WaitForWaves();
    for (int key : {60, 64, 67})
        tg->MidiEvent(0x90, uint8_t(key), 100, 0);
    render(*tg, 1024);
    EXPECT_EQ(tg->ActiveVoiceCount(), 3);
    tg->AllSoundOff();

    // MONO: one voice slot; the newest note takes the voice once the old one is silent.
    set(*tg, 0, kp::kKeyAssignMode, 0.0f);
    render(*tg, 64);
    EXPECT_EQ(tg->VoiceSlotCount(), 1);
    tg->MidiEvent(0x90, 57, 100, 0);
    render(*tg, 4410);
    tg->MidiEvent(0x90, 69, 100, 0);
    const auto mono = render(*tg, 22050);
    EXPECT_EQ(tg->ActiveVoiceCount(), 1);
    EXPECT_NEAR(frequency(tail(mono.left, 4410), 44100), 440.0, 0.5);
    tg->AllSoundOff();

    // POLY beyond 80 notes: never more than 80 voices, and the last note sounds.
    set(*tg, 0, kp::kKeyAssignMode, 1.0f);
    render(*tg, 64);
    for (int i = 0; i < 100; ++i) {
        tg->MidiEvent(0x90, uint8_t(20 + i), 100, 0);
        render(*tg, 128);
        ASSERT_LE(tg->ActiveVoiceCount(), 80);
    }
    render(*tg, 4410);
    EXPECT_EQ(tg->ActiveVoiceCount(), 80);
    EXPECT_GE(tg->SharedVoiceCount(), 80u);
}

TEST_F(KrevisTGTest, ControllersEventsAndIdleStop) {
    auto tg = make();
    select(*tg, 0, 0, 0);
    tg->WaitForWaves();
    // RPN 0 data entry 24: bend range 12.
    tg->MidiEvent(0xB0, 101, 0, 0);
    tg->MidiEvent(0xB0, 100, 0, 0);
    tg->MidiEvent(0xB0, 6, 24, 0);
    render(*tg, 64);
    EXPECT_EQ(tg->BendRange(), 12.0f);

    // 1,025 events in one block: the ring runs the first 1,024 before taking the last.
    for (int i = 0; i < 1024; ++i)
        tg->MidiEvent(0x90, 69, 100, 10);
    EXPECT_EQ(tg->ActiveVoiceCount(), 0);
    tg->MidiEvent(0x90, 70, 100, 10);
    EXPECT_GT(tg->ActiveVoiceCount(), 0);
    render(*tg, 64); // the 1,025th
    tg->AllSoundOff();
    EXPECT_EQ(tg->ActiveVoiceCount(), 0);

    // Silence for 10 s: the engine goes idle and adds nothing; a note wakes it.
    render(*tg, 44100 * 10 + 1024);
    EXPECT_TRUE(tg->IsIdle());
    std::vector<float> l(256, 0.25f), r(256, 0.25f);
    tg->ProcessReplacing(l.data(), r.data(), 256);
    EXPECT_EQ(l, std::vector<float>(256, 0.25f));
    tg->MidiEvent(0x90, 69, 100, 0);
    const auto woke = render(*tg, 4410);
    EXPECT_FALSE(tg->IsIdle());
    EXPECT_GT(rms(woke.left), 0.01);
}

TEST_F(KrevisTGTest, ScalesAndTheRandomRegister) {
    auto tg = make();
    EXPECT_EQ(tg->RandomRegister(), 0x6D70);
    tg->SetGlobalParameter(kp::kScaleType, false, 1.0f / 15.0f); // "Equal Temp Random"
    // b = bits 8..14 of 0x6D70 = 0x6D as a signed 7-bit number (-19); r = floor(-19 x 19 / 256) = -2.
    EXPECT_FLOAT_EQ(tg->ScaleOffset(60), -2.0f / 99.0f);
    const uint16_t x = 0x6D70;
    const uint16_t next = uint16_t(((x << 1) | (((x >> 15) ^ (x >> 11) ^ (x >> 2) ^ x) & 1)) & 0xFFFF);
    EXPECT_EQ(tg->RandomRegister(), next);
    // A second engine has its own register.
    auto other = make();
    EXPECT_EQ(other->RandomRegister(), 0x6D70);

    tg->SetGlobalParameter(kp::kScaleType, false, 2.0f / 15.0f); // "Pure Major" on C
    EXPECT_FLOAT_EQ(tg->ScaleOffset(61), -30.0f / 99.0f);
    tg->SetGlobalParameter(kp::kScaleKey, false, 1.0f / 11.0f); // on C#
    EXPECT_FLOAT_EQ(tg->ScaleOffset(61), 0.0f);
    EXPECT_TRUE(tg->SetUserScaleTune(0, 4, -50));
    EXPECT_FALSE(tg->SetUserScaleTune(12, 0, 0));
    EXPECT_FALSE(tg->SetUserScaleTune(0, 0, 100));
    tg->SetGlobalParameter(kp::kScaleType, false, 4.0f / 15.0f); // "User Scale 1"
    EXPECT_FLOAT_EQ(tg->ScaleOffset(64), -0.5f);
}

TEST_F(KrevisTGTest, SampleSelectionByKey) {
    struct Case {
        int multisample, key, transpose;
        double hz;
    } cases[] = {
        {5, 100, 0, 240.0 * std::exp2(31.0 / 12.0)},  // above the highest top key: the last zone
        {5, 60, 0, 120.0 * std::exp2(-9.0 / 12.0)},   // at the first zone's top key
        {6, 100, 24, 240.0 * std::exp2(51.0 / 12.0)}, // 124 is taken as 120: the zone up to 120
    };
    for (const auto& c : cases) {
        auto tg = make();
        select(*tg, 0, 0, c.multisample);
        set(*tg, 0, kp::kTranspose, float(c.transpose + 24) / 48.0f);
        tg->WaitForWaves();
        tg->MidiEvent(0x90, uint8_t(c.key), 127, 0);
        const auto out = render(*tg, 22050);
        EXPECT_NEAR(frequency(tail(out.left, 4410), 44100), c.hz, c.hz * 0.02)
            << c.multisample << " " << c.key;
    }
    EXPECT_EQ(bankFileNames(3), (std::vector<std::string>{bankBaseName(3) + "_mspara.bin.mod",
                                                          bankBaseName(3) + "_smplpara.bin.mod",
                                                          bankBaseName(3) + "_smpldata.bin.mod"}));
    auto tg = make();
    EXPECT_EQ(tg->GetMultisampleCount(8), 7);
    EXPECT_EQ(tg->GetMultisampleName(8, 6).substr(0, 7), "ThreeZn");
    EXPECT_EQ(tg->GetMultisampleCount(3), 0); // a bank whose files are missing
}

TEST_F(KrevisTGTest, TempoSyncedModulationAndTheSharedVoiceCount) {
    auto tg = make();
    select(*tg, 0, 0, 0);
    set(*tg, 0, kp::kMgTempoSync, 1.0f);
    set(*tg, 0, kp::kMgBaseNote, 3.0f / 9.0f); // "1/4"
    set(*tg, 0, kp::kMgTimes, 12.0f / 15.0f);  // "04"
    set(*tg, 0, kp::kMgWaveform, 2.0f / 4.0f); // saw up: wraps show as falls
    tg->SetTempo(120.0f);
    tg->WaitForWaves();
    tg->MidiEvent(0x90, 69, 100, 0);
    std::vector<int> falls;
    float previous = tg->GetMg1LedStatus();
    std::vector<float> l(64), r(64);
    for (int block = 0; block < 44100 * 5 / 64; ++block) {
        tg->ProcessReplacing(l.data(), r.data(), 64);
        const float now = tg->GetMg1LedStatus();
        if (now < previous - 0.5f)
            falls.push_back(block * 64);
        previous = now;
    }
    ASSERT_GE(falls.size(), 2u);
    EXPECT_NEAR(falls[1] - falls[0], 88200, 128); // four beats at 120 BPM: 2 s

    // Two engines count their voices in one shared counter.
    auto other = make();
    const uint64_t before = tg->SharedVoiceCount();
    EXPECT_EQ(other->SharedVoiceCount(), before);
    select(*other, 0, 0, 0);
    other->WaitForWaves();
    other->MidiEvent(0x90, 60, 100, 0);
    other->ProcessReplacing(l.data(), r.data(), 64);
    EXPECT_EQ(tg->SharedVoiceCount(), before + 1);
}

// Suspending stops the streamer's worker until the engine restarts; rendering silence,
// before or after the idle stop, never wakes it.
TEST_F(KrevisTGTest, StopIdlesTheStreamingWorkerAndRestartWakesIt) {
    auto tg = make();
    select(*tg, 0, 0, 0);
    tg->WaitForWaves();
    auto& engine = tg->Storage().engine();
    tg->MidiEvent(0x90, 69, 100, 0);
    render(*tg, 4410, 64);
    ASSERT_FALSE(engine.idleWait());
    tg->Stop();
    EXPECT_TRUE(engine.idleWait());
    tg->Restart();
    EXPECT_FALSE(engine.idleWait());

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64_t before = engine.workerCycles();
    std::vector<float> l(64), r(64);
    for (int block = 0; block < 200; ++block) {
        tg->ProcessReplacing(l.data(), r.data(), 64);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_LE(engine.workerCycles() - before, 2u);
}

// A note repeated on one key stops the older voices it retriggers instead of releasing
// them, so fast repeats under a long release never pile up voices.
TEST_F(KrevisTGTest, RepeatedNoteStopsTheVoiceItRetriggers) {
    auto tg = make();
    select(*tg, 0, 0, 0);
    set(*tg, 0, kp::kAmpEgAttack + 4, 1.0f); // a release of about 25 s
    tg->WaitForWaves();
    int most = 0;
    for (int i = 0; i < 20; ++i) {
        tg->MidiEvent(0x90, 69, 100, 0);
        render(*tg, 2205, 64);
        tg->MidiEvent(0x80, 69, 0, 0);
        render(*tg, 2205, 64);
        most = std::max(most, tg->ActiveVoiceCount());
    }
    EXPECT_LE(most, 3);
    // A chord of other keys is untouched by the repeats.
    tg->MidiEvent(0x90, 60, 100, 0);
    tg->MidiEvent(0x90, 64, 100, 0);
    render(*tg, 2205, 64);
    tg->MidiEvent(0x90, 69, 100, 0);
    render(*tg, 2205, 64);
    EXPECT_GE(tg->ActiveVoiceCount(), 3);
}

// Calls of any length give the samples that calls of one frame give: notes, a release,
// the bend and the wheel inside the calls, parameters gliding and a tempo-synced MG.
TEST_F(KrevisTGTest, EveryCallLengthGivesTheSamplesOfOneFrameCalls) {
    struct Event {
        int frame;
        uint8_t status, data1, data2;
    };
    const Event events[] = {{0, 0x90, 69, 100},   {37, 0x90, 72, 90},   {300, 0xE0, 0, 80},
                            {301, 0xB0, 1, 90},   {2000, 0x80, 69, 0},  {2500, 0x90, 76, 120},
                            {3333, 0x90, 64, 60}, {3334, 0x90, 64, 70}, {5000, 0x80, 72, 0}};
    constexpr int kFrames = 9000;
    auto play = [&](int call) {
        auto tg = make(48000.0f);
        select(*tg, 0, 0, 0);
        set(*tg, 0, kp::kMgTempoSync, 1.0f);
        set(*tg, 0, kp::kMgBaseNote, 1.0f / 9.0f);
        set(*tg, 0, kp::kMgDepth, 0.7f);
        tg->SetTempo(133.0f);
        tg->WaitForWaves();
        set(*tg, 0, kp::kFilterCutoff, 0.35f);
        set(*tg, 0, kp::kOutputVolume, 0.6f);
        Stereo out{std::vector<float>(kFrames), std::vector<float>(kFrames)};
        size_t next = 0;
        for (int at = 0; at < kFrames; at += call) {
            const int n = std::min(call, kFrames - at);
            for (; next < std::size(events) && events[next].frame < at + n; ++next)
                tg->MidiEvent(events[next].status, events[next].data1, events[next].data2, events[next].frame - at);
            tg->ProcessReplacing(out.left.data() + at, out.right.data() + at, n);
        }
        return out;
    };
    const Stereo reference = play(1);
    EXPECT_GT(rms(reference.left), 0.01);
    for (int call : {509, 64, 4096}) {
        const Stereo out = play(call);
        EXPECT_EQ(out.left, reference.left) << call;
        EXPECT_EQ(out.right, reference.right) << call;
    }
}

// The run kernels (four lanes, and pairs of groups in eight lanes) give, run after run, what
// the two per-sample kernels give sample by sample: groups of every lane pattern with an
// empty one among them, two pairs, a pair and a group left over, one pair, a lone group;
// ramps that meet, pass and hold their targets, lanes that read at their own speeds.
TEST_F(KrevisTGTest, RunsOfTheGroupKernelEqualItsSampleBySampleForms) {
    auto storage = makeStorage();
    storage->loadMultisample(8, 0, 0, false);
    storage->loadMultisample(8, 5, 1, false);
    ASSERT_EQ(storage->slotState(0), PCMStorage::kResident);
    const uint32_t masks[] = {0xF, 0x0, 0x5, 0xA, 0x8};
    constexpr int kGroups = 5;
    auto make = [&] {
        std::vector<KrevisVoiceGroup> groups(kGroups);
        for (int g = 0; g < kGroups; ++g) {
            KrevisVoiceGroup& group = groups[size_t(g)];
            group.activeMask = masks[g];
            for (int l = 0; l < 4; ++l) {
                const float f = float(g * 4 + l);
                auto ramp = [&](KrevisRamp& r, float value, float target, float increment) {
                    r.value[l] = value, r.target[l] = target, r.increment[l] = increment;
                };
                ramp(group.cutoff, 0.05f, 0.05f + 0.01f * f, 0.0003f * float(l)); // meets or passes
                ramp(group.drive, 1.0f, 0.5f, -0.004f * float(l % 3));
                ramp(group.damping, 0.3f, 0.3f, 0.0f);
                ramp(group.amplitude, 0.0f, 0.9f, 0.02f);
                ramp(group.leftGain, 0.5f, 0.1f * f, l == 2 ? 0.0f : 0.001f);
                ramp(group.rightGain, 0.25f, 0.0f, -0.0005f * float(l + 1));
                if (group.activeMask & (1u << l))
                    group.lane[l] = startVoice(*storage, l % 2, 0, 60 + g + l, 0.5 + 0.37 * f);
            }
        }
        return groups;
    };
    using Kernel = void (*)(KrevisVoiceGroup*, int, PCMStorage&, float*, float*, int) noexcept;
    std::vector<std::pair<const char*, Kernel>> kernels = {{"four lanes", &KrevisRenderGroups}};
    if (KrevisEightLaneKernels())
        kernels.push_back({"eight lanes", &KrevisRenderGroupsEightLane});
    const int lengths[] = {1, 13, 64, 7, 64, 64, 2, 64, 33};
    for (const auto& [name, kernel] : kernels)
        for (int count : {5, 4, 3, 1}) { // 4, 3, 2 and 1 groups sounding
            SCOPED_TRACE(testing::Message() << name << ", " << count << " groups");
            std::vector<KrevisVoiceGroup> runs = make(), samples = make();
            for (int round = 0; round < 3; ++round) {
                storage->beginRenderBlock();
                for (int length : lengths) {
                    float left[kKrevisRenderFrames], right[kKrevisRenderFrames];
                    kernel(runs.data(), count, *storage, left, right, length);
                    for (int k = 0; k < length; ++k) {
                        float l = 0.0f, r = 0.0f;
                        KrevisReadGroups(samples.data(), count, *storage);
                        KrevisMixGroups(samples.data(), count, l, r);
                        ASSERT_EQ(std::bit_cast<uint32_t>(left[k]), std::bit_cast<uint32_t>(l))
                            << round << " " << k;
                        ASSERT_EQ(std::bit_cast<uint32_t>(right[k]), std::bit_cast<uint32_t>(r))
                            << round << " " << k;
                    }
                }
                storage->endRenderBlock();
            }
            EXPECT_GT(std::fabs(runs[0].low[0]), 0.0f);
            for (int g = 0; g < count; ++g)
                for (int l = 0; l < 4; ++l) {
                    EXPECT_EQ(runs[size_t(g)].cutoff.value[l], samples[size_t(g)].cutoff.value[l]);
                    EXPECT_EQ(runs[size_t(g)].peak[l], samples[size_t(g)].peak[l]);
                    EXPECT_EQ(runs[size_t(g)].input[l], samples[size_t(g)].input[l]);
                    EXPECT_EQ(runs[size_t(g)].lane[l].position, samples[size_t(g)].lane[l].position);
                }
        }
}
