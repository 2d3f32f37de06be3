// The wave sound generator and its host tables: the default callbacks and their codes,
// the component's counting and lookup, the pitch tables, the envelope, gate, glide, echo
// and reverb floor timings, the decimation at ratio 1, the noise register, vacancy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "TempDir.h"
#include "Wsg.h"

namespace {

constexpr uint32_t kRate = 44100;

struct Generator {
    Generator(uint32_t channels = 8) {
        EXPECT_EQ(rvq::CreateInstance(&wsg), rvq::RVQ_OK);
        EXPECT_EQ(wsg->Initialize(kRate, channels), rvq::RVQ_OK);
    }
    ~Generator() { wsg->Release(); }
    rvq::Wsg& self() const {
        void* out = nullptr;
        wsg->QueryInterface(0, &out);
        return *static_cast<rvq::Wsg*>(static_cast<rvq::IWsg*>(out));
    }
    const rvq::Wsg::Channel& channel(uint32_t c) const { return *self().ChannelState(c); }
    std::vector<float> render(uint32_t frames) const {
        std::vector<float> out(frames);
        wsg->Process(frames, out.data());
        return out;
    }
    void step() const { render(1); }
    rvq::IWsg* wsg = nullptr;
};

TEST(RvqHostTables, DefaultTablesServeFilesWithTheirErrorCodes) {
    EXPECT_EQ(rvq::Initialize(nullptr), rvq::RVQ_OK);
    const rvq::RVQ_FILE_TABLE& file = rvq::File();
    EXPECT_EQ(file.Open, rvq::DefaultFile().Open);
    TempDir folder;
    void* handle = nullptr;
    EXPECT_EQ(file.Open(folder.file("missing.bin").c_str(), &handle), rvq::RVQ_E_FILE_NOT_FOUND);
    EXPECT_EQ(handle, nullptr);

    const std::string path = folder.file("wave.bin");
    std::ofstream(path, std::ios::binary) << "0123456789";
    ASSERT_EQ(file.Open(path.c_str(), &handle), rvq::RVQ_OK);
    size_t size = 0;
    EXPECT_EQ(file.Size(handle, &size), rvq::RVQ_OK);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(file.Seek(handle, 4), rvq::RVQ_OK);
    char buffer[16] = {};
    size_t count = 0;
    EXPECT_EQ(file.Read(handle, buffer, sizeof buffer, &count), rvq::RVQ_OK);
    EXPECT_EQ(std::string(buffer, count), "456789");
    EXPECT_EQ(file.Close(handle), rvq::RVQ_OK);
    EXPECT_EQ(file.Close(nullptr), rvq::RVQ_E_BAD_HANDLE);

    int marker = 0;
    EXPECT_EQ(file.Zero(), rvq::RVQ_OK);
    EXPECT_EQ(file.Identity(&marker), &marker);
    EXPECT_TRUE(file.IsNull(nullptr));
    EXPECT_FALSE(file.IsNull(&marker));
    void* block = rvq::Memory().Allocate(64, "test");
    ASSERT_NE(block, nullptr);
    rvq::Memory().Free(block, "test");
    EXPECT_EQ(rvq::Print().Printf, rvq::DefaultPrint().Printf);
    EXPECT_EQ(rvq::Release(), rvq::RVQ_OK);
}

// A host's memory table replaces the default whole and serves every block of a generator.
int allocations = 0, frees = 0;
void* countedAllocate(size_t size, const char*) {
    ++allocations;
    return std::malloc(size);
}
void countedFree(void* block, const char*) {
    ++frees;
    std::free(block);
}

TEST(RvqHostTables, AHostMemoryTableServesTheGeneratorUntilItsLastRelease) {
    const rvq::RVQ_MEMORY_TABLE memory{countedAllocate, countedFree};
    const rvq::RVQ_INTERFACE host{&memory, nullptr, nullptr};
    rvq::Initialize(&host);
    allocations = frees = 0;
    rvq::IWsg* wsg = nullptr;
    ASSERT_EQ(rvq::CreateInstance(&wsg), rvq::RVQ_OK);
    wsg->Initialize(kRate, 8);
    EXPECT_EQ(allocations, 2); // the generator, then its channels
    EXPECT_EQ(wsg->AddRef(), 2u);
    EXPECT_EQ(wsg->Release(), 1u);
    EXPECT_EQ(frees, 0);
    EXPECT_EQ(wsg->Release(), 0u);
    EXPECT_EQ(frees, 2);
    const rvq::RVQ_INTERFACE defaults{&rvq::DefaultMemory(), nullptr, nullptr};
    rvq::Initialize(&defaults);
    EXPECT_EQ(rvq::Memory().Allocate, rvq::DefaultMemory().Allocate);
}

TEST(Wsg, AnswersItsInterfaceAndReportsKeysNoChannelPlays) {
    Generator g;
    void* out = &g;
    EXPECT_EQ(g.wsg->QueryInterface(1, &out), rvq::RVQ_E_NO_INTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(g.wsg->QueryInterface(0, &out), rvq::RVQ_OK);
    EXPECT_EQ(out, g.wsg);
    uint32_t channel = 0, value = 0;
    EXPECT_EQ(g.wsg->GetPlayingChannel(60, &channel), rvq::RVQ_E_NOT_PLAYING);
    EXPECT_EQ(channel, 8u);
    g.wsg->NoteOn(3, 60, 1.0f, 0);
    EXPECT_EQ(g.wsg->GetPlayingChannel(60, &channel), rvq::RVQ_OK);
    EXPECT_EQ(channel, 3u);
    EXPECT_EQ(g.wsg->GetSamplesPerSec(&value), rvq::RVQ_OK);
    EXPECT_EQ(value, kRate);
    g.wsg->GetOversamplingRatio(&value);
    EXPECT_EQ(value, 8u);
    // Channels outside the set are refused, not written.
    EXPECT_EQ(g.wsg->NoteOn(8, 60, 1.0f, 0), rvq::RVQ_E_BAD_ARGUMENT);
    EXPECT_EQ(g.wsg->NoteOn(0, 128, 1.0f, 0), rvq::RVQ_E_BAD_ARGUMENT);
}

TEST(Wsg, KeyIncrementsAndDetuneFactorsGiveThePitch) {
    Generator g;
    EXPECT_EQ(g.self().NoteIncrement(69), uint32_t(440.0 * 4294967296.0 / kRate));
    EXPECT_NEAR(double(g.self().NoteIncrement(81)) / g.self().NoteIncrement(69), 2.0, 1e-8);
    EXPECT_EQ(rvq::Wsg::DetuneFactor(0, 0), 1.0);
    EXPECT_EQ(rvq::Wsg::DetuneFactor(2, 0), 1.0);
    EXPECT_EQ(rvq::Wsg::DetuneFactor(2, 1), 0.99318182);
    EXPECT_EQ(rvq::Wsg::DetuneFactor(2, 2), 1.00681818);
    // Detune level 2 advances three phases by those factors; levels above 2 clamp.
    g.wsg->SetDetuneLevel(0, 5);
    uint32_t level = 0;
    g.wsg->GetDetuneLevel(0, &level);
    EXPECT_EQ(level, 2u);
    g.wsg->SetOversamplingRatio(1);
    g.wsg->NoteOn(0, 69, 1.0f, 0);
    g.step();
    const auto& c = g.channel(0);
    const double d = std::trunc(double(c.pitchFactor) * c.increment);
    EXPECT_EQ(c.phase[0], uint32_t(d));
    EXPECT_EQ(c.phase[1], uint32_t(std::trunc(0.99318182 * d)));
    EXPECT_EQ(c.phase[2], uint32_t(std::trunc(1.00681818 * d)));
}

// A 440 Hz square at ratio 8 crosses zero 880 times a second.
TEST(Wsg, KeySixtyNineSoundsAt440Hz) {
    Generator g;
    g.wsg->NoteOn(0, 69, 1.0f, 0);
    const std::vector<float> out = g.render(kRate);
    int crossings = 0;
    for (size_t i = kRate / 2 + 1; i < out.size(); ++i)
        crossings += (out[i - 1] < 0) != (out[i] < 0);
    EXPECT_NEAR(crossings, 440, 2);
}

TEST(Wsg, AShortGateReleasesAfter705Samples) {
    Generator g;
    g.wsg->NoteOn(0, 60, 0.5f, 0.016f);
    for (int i = 0; i < 705; ++i)
        g.step();
    EXPECT_EQ(g.channel(0).state, rvq::Wsg::State::Sounding);
    g.step();
    EXPECT_EQ(g.channel(0).state, rvq::Wsg::State::Released);
    EXPECT_EQ(g.channel(0).sinceOn, 705u);
}

TEST(Wsg, ASecondNoteOnASoundingChannelGlidesWithoutRestartingTheEnvelope) {
    Generator g;
    g.wsg->SetPortamento(0, 0.1f);
    g.wsg->NoteOn(0, 60, 1.0f, 0);
    for (int i = 0; i < 1000; ++i)
        g.step();
    g.wsg->NoteOn(0, 72, 1.0f, 0);
    EXPECT_EQ(g.channel(0).sinceOn, 1000u);
    const uint32_t from = g.self().NoteIncrement(60), to = g.self().NoteIncrement(72);
    EXPECT_NEAR(g.channel(0).glideCents, 1200.0f, 0.01f);
    for (int i = 0; i < 2205; ++i)
        g.step();
    // Half way through the 4,410 samples the pitch is half way in cents.
    EXPECT_NEAR(double(g.channel(0).increment) / from, std::sqrt(2.0), 1e-3);
    for (int i = 0; i < 2206; ++i)
        g.step();
    EXPECT_EQ(g.channel(0).increment, to);
    EXPECT_EQ(g.channel(0).sinceOn, 1000u + 4411u);
    // With no portamento the next note is there at once.
    g.wsg->SetPortamento(0, 0);
    g.wsg->NoteOn(0, 60, 1.0f, 0);
    g.step();
    EXPECT_EQ(g.channel(0).increment, from);
}

// Three repeats, the k-th at level^k of the note's level, then off.
TEST(Wsg, EchoRepeatsTheNoteAtFallingLevels) {
    Generator g;
    g.wsg->SetVolumeADSR(0, 0, 0, 1.0f, 0.01f);
    g.wsg->SetDelay(0, 0.1f, 0.5f, 3);
    g.wsg->NoteOn(0, 60, 0.8f, 0.05f);
    std::vector<float> peak(4, 0.0f);
    bool ended = false;
    for (uint32_t i = 0; i < kRate; ++i) {
        g.step();
        const auto& c = g.channel(0);
        if (c.state == rvq::Wsg::State::Off) {
            ended = true;
            break;
        }
        ASSERT_LE(c.repeat, 3u);
        peak[c.repeat] = std::max(peak[c.repeat], c.amplitudeTarget);
    }
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(peak[0], 0.8f);
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(peak[size_t(k)], 0.8f * std::pow(0.5f, float(k)), 1e-6f) << "repeat " << k;
}

TEST(Wsg, TheReverbFloorHoldsItsLevelForItsTimeAndTimeZeroDisablesIt) {
    for (const float time : {0.0f, 0.2f}) {
        Generator g;
        g.wsg->SetVolumeADSR(0, 0, 0, 1.0f, 0.01f);
        g.wsg->SetReverb(0, time, 0.1f);
        g.wsg->NoteOn(0, 60, 1.0f, 0);
        for (int i = 0; i < 100; ++i)
            g.step();
        g.wsg->NoteOff(0, 60);
        for (uint32_t i = 0; i < g.channel(0).releaseSamples; ++i) // the 10 ms release
            g.step();
        EXPECT_EQ(g.channel(0).state, rvq::Wsg::State::Tail);
        g.step();
        if (time == 0.0f) {
            EXPECT_EQ(g.channel(0).amplitudeTarget, 0.0f);
            EXPECT_EQ(g.channel(0).state, rvq::Wsg::State::Off);
        } else {
            EXPECT_FLOAT_EQ(g.channel(0).amplitudeTarget, 0.1f);
            EXPECT_NEAR(double(g.channel(0).reverbSamples), 8820.0, 1.0);
            for (uint32_t i = 2; i < g.channel(0).reverbSamples; ++i)
                g.step();
            EXPECT_EQ(g.channel(0).state, rvq::Wsg::State::Tail);
            g.step();
            EXPECT_EQ(g.channel(0).state, rvq::Wsg::State::Off);
        }
    }
}

// At ratio 1 the output is the mix times 1/4: a full-scale square settles at +-1/4.
TEST(Wsg, RatioOnePassesTheMixTimesAQuarter) {
    Generator g;
    g.wsg->SetOversamplingRatio(1);
    g.wsg->NoteOn(0, 69, 1.0f, 0);
    const std::vector<float> out = g.render(4410);
    const auto& c = g.channel(0);
    EXPECT_NEAR(std::fabs(out.back()), 0.25f * c.amplitude, 1e-3f);
    float top = 0;
    for (float x : out)
        top = std::max(top, std::fabs(x));
    EXPECT_LE(top, 0.25f);
    EXPECT_GT(top, 0.24f);
}

TEST(Wsg, AClearedNoiseRegisterReads1FAfterItsFirstAdvance) {
    EXPECT_EQ(rvq::Wsg::AdvanceNoise(0), 0x001F);
    Generator g;
    g.wsg->SetNoiseMode(0, true);
    EXPECT_EQ(g.channel(0).noiseRegister, 0);
    g.wsg->NoteOn(0, 100, 1.0f, 0);
    const std::vector<float> out = g.render(4410);
    EXPECT_NE(g.channel(0).noiseRegister, 0);
    double energy = 0;
    for (float x : out)
        energy += double(x) * x;
    EXPECT_GT(energy, 1.0);
}

TEST(Wsg, VacancyPrefersAnOffChannelThenTheOldestReleasedThenTheOldest) {
    Generator g(3);
    uint32_t channel = 9;
    g.wsg->GetVacancyChannel(&channel);
    EXPECT_EQ(channel, 0u);
    for (uint32_t c = 0; c < 3; ++c) {
        g.wsg->NoteOn(c, 60 + c, 1.0f, 0);
        g.render(10);
    }
    g.wsg->GetVacancyChannel(&channel);
    EXPECT_EQ(channel, 0u); // the oldest
    g.wsg->NoteOff(1, 61);
    g.wsg->NoteOff(2, 62);
    g.render(5);
    g.wsg->GetVacancyChannel(&channel);
    EXPECT_EQ(channel, 1u); // the older of the released
    g.wsg->SoundOff(2);
    g.wsg->GetVacancyChannel(&channel);
    EXPECT_EQ(channel, 2u);
}

} // namespace

namespace {

// Renders `frames` through Render over zeros, the loop Process leaves out once nothing sounds.
std::vector<float> renderedInFull(const Generator& g, uint32_t frames) {
    std::vector<float> out(frames, 0.0f);
    g.wsg->Render(frames, out.data());
    return out;
}

} // namespace

// Once every channel is off and the output filter has rung out, Process skips the frame
// loop; until then, and from the next note, it renders what the full loop renders.
TEST(Wsg, SilenceAfterTheFilterRingsOutRendersAsTheFullLoop) {
    Generator skipping, full;
    // No release: the channel stops at the gate's end while the filter still holds its output.
    for (const Generator* g : {&skipping, &full}) {
        g->wsg->SetVolumeADSR(0, 0.0f, 0.0f, 1.0f, 0.0f);
        g->wsg->NoteOn(0, 64, 1.0f, 0.02f);
    }
    std::vector<float> a, b;
    size_t off = 0;
    // Blocks of eight frames: several start after the channel's end while the filter rings.
    for (int block = 0; block < 800; ++block) {
        if (block == 600)
            for (const Generator* g : {&skipping, &full})
                g->wsg->NoteOn(1, 52, 0.7f, 0.02f);
        const std::vector<float> x = skipping.render(8), y = renderedInFull(full, 8);
        a.insert(a.end(), x.begin(), x.end());
        b.insert(b.end(), y.begin(), y.end());
        if (off == 0 && skipping.channel(0).state == rvq::Wsg::State::Off)
            off = a.size();
    }
    ASSERT_GT(off, 0u);
    EXPECT_EQ(a, b);
    EXPECT_NE(
        std::count_if(b.begin() + long(off), b.begin() + long(off) + 64, [](float v) { return v != 0.0f; }),
        0)
        << "the filter still rings after the channel's end";
}

// A held pitch keeps its phase steps and pitch factor from frame to frame; a bend or a
// detune level arriving once it has settled still changes what the channel plays.
TEST(Wsg, ABendOrDetuneOnASettledNoteIsHeard) {
    auto crossings = [](const std::vector<float>& out) {
        int n = 0;
        for (size_t i = 1; i < out.size(); ++i)
            n += (out[i - 1] < 0) != (out[i] < 0);
        return n;
    };
    Generator plain, bent, detuned;
    for (const Generator* g : {&plain, &bent, &detuned}) {
        g->wsg->NoteOn(0, 69, 1.0f, 0);
        g->render(kRate);
    }
    bent.wsg->SetPitchBend(0, 1200.0f);
    detuned.wsg->SetDetuneLevel(0, 2);
    for (const Generator* g : {&plain, &bent, &detuned})
        g->render(kRate / 2);
    const std::vector<float> a = plain.render(kRate), b = bent.render(kRate), c = detuned.render(kRate);
    EXPECT_NEAR(crossings(a), 880, 4);
    EXPECT_NEAR(crossings(b), 1760, 8) << "an octave up";
    EXPECT_NE(a, c) << "three oscillators where one played";
}

// A held note whose level and pitch have come to rest renders from what it holds; every
// change that reaches it afterwards sounds exactly as on a channel that never rests (one
// that is sent an unchanged setting before every frame), whatever the change.
TEST(Wsg, ASettledNoteFollowsEveryLaterChangeExactly) {
    using Change = void (*)(rvq::IWsg&);
    const std::pair<const char*, Change> changes[] = {
        {"master volume", [](rvq::IWsg& w) { w.SetMasterVolume(0.5f); }},
        {"bend", [](rvq::IWsg& w) { w.SetPitchBend(0, 150.0f); }},
        {"sustain", [](rvq::IWsg& w) { w.SetVolumeADSR(0, 0.0f, 0.1f, 0.4f, 0.25f); }},
        {"pitch envelope",
         [](rvq::IWsg& w) { w.SetPitchADSR(0, 300.0f, 0.05f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f); }},
        {"detune", [](rvq::IWsg& w) { w.SetDetuneLevel(0, 2); }},
        {"tremolo", [](rvq::IWsg& w) { w.SetVolumeLFO(0, 0, 0.1f, 0.5f, 0.0f, 1); }},
        {"vibrato", [](rvq::IWsg& w) { w.SetPitchLFO(0, 3, 0.1f, 50.0f, 0.0f, 1); }},
        {"ratio", [](rvq::IWsg& w) { w.SetOversamplingRatio(4); }},
        {"glide",
         [](rvq::IWsg& w) {
             w.SetPortamento(0, 0.05f);
             w.NoteOn(0, 72, 0.8f, 0);
         }},
        {"new velocity", [](rvq::IWsg& w) { w.NoteOn(0, 60, 0.3f, 0); }},
        {"release", [](rvq::IWsg& w) { w.NoteOff(0, 60); }},
        {"noise", [](rvq::IWsg& w) { w.SetNoiseMode(0, true); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Generator resting, busy;
        for (const Generator* g : {&resting, &busy}) {
            g->wsg->NoteOn(0, 60, 0.8f, 0);
            g->wsg->NoteOn(1, 67, 0.6f, 0);
        }
        std::vector<float> a, b;
        auto play = [&](uint32_t frames) {
            for (uint32_t done = 0; done < frames; done += 256) {
                const std::vector<float> x = resting.render(std::min(256u, frames - done));
                a.insert(a.end(), x.begin(), x.end());
            }
            for (uint32_t i = 0; i < frames; ++i) {
                busy.wsg->SetReverb(0, 0.0f, 0.02f);
                b.push_back(busy.render(1)[0]);
            }
        };
        play(kRate / 4);
        ASSERT_TRUE(resting.channel(0).settled);
        change(*resting.wsg);
        change(*busy.wsg);
        play(kRate / 4);
        EXPECT_EQ(a, b);
    }
}
