// The family's render loop renders runs of samples between control updates and events:
// every tone generator derived from Hespa's must render exactly what it renders sample by
// sample, through scripts that start, stop, steal and edit voices inside the runs.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JaspinAUv3/JaspinTG.h"
#include "LurvikAUv3/LurvikTG.h"
#include "LurvikAUv3/tests/FamilyTGTestSupport.h"
#include "PendroAUv3/PendroTG.h"
#include "RilletAUv3/RilletTG.h"
#include "SoltraAUv3/SoltraTG.h"
#include "WenloAUv3/WenloTG.h"

namespace {

using namespace familytest;

int rowNamed(const char* name) {
    for (int row = 0; row < HespaTG::kProgParams; ++row)
        if (std::strcmp(HespaParameterTables::ProgRow(row).name, name) == 0)
            return row;
    ADD_FAILURE() << "no row " << name;
    return -1;
}

// A row set in display units, by name.
void setNamed(HespaTG& tg, const char* name, float value) {
    const int row = rowNamed(name);
    if (row >= 0)
        setRow(tg, row, value);
}

struct Event {
    int frame; // from the start of the render
    uint8_t status, data1, data2;
};

// A program edit made between blocks, at the first block starting at or after `frame`.
struct Edit {
    int frame;
    const char* row;
    float value;
};

struct Script {
    const char* name;
    std::function<void(HespaTG&)> program;
    std::vector<Event> events;
    std::vector<Edit> edits;
};

// Blocks of uneven lengths, so runs meet block ends, events and control updates anywhere.
constexpr int kBlocks[] = {97, 512, 3, 256, 1, 700, 64};
constexpr int kFrames = 30000;

std::vector<float> play(HespaTG& tg, const Script& script, bool runs) {
    tg.SetRenderInRuns(runs);
    initProgram(tg, HespaTG::kLPF24);
    script.program(tg);
    std::vector<float> out(2 * size_t(kFrames));
    std::vector<float> left(kFrames), right(kFrames), leds;
    size_t nextEvent = 0;
    size_t nextEdit = 0;
    for (int at = 0, b = 0; at < kFrames; ++b) {
        const int n = std::min(kBlocks[b % std::size(kBlocks)], kFrames - at);
        for (; nextEdit < script.edits.size() && script.edits[nextEdit].frame <= at; ++nextEdit)
            setNamed(tg, script.edits[nextEdit].row, script.edits[nextEdit].value);
        for (; nextEvent < script.events.size() && script.events[nextEvent].frame < at + n; ++nextEvent) {
            const Event& e = script.events[nextEvent];
            tg.MidiEvents(e.status, e.data1, e.data2, e.frame - at);
        }
        float* outs[2] = {left.data() + at, right.data() + at};
        tg.ProcessReplacing(nullptr, outs, n);
        at += n;
        // The common MGs move on their own clock, whose counting the runs leave out too.
        leds.push_back(tg.GetMg1LedStatus());
        leds.push_back(tg.GetMg2LedStatus());
    }
    for (int i = 0; i < kFrames; ++i) {
        out[2 * size_t(i)] = left[size_t(i)];
        out[2 * size_t(i) + 1] = right[size_t(i)];
    }
    out.insert(out.end(), leds.begin(), leds.end());
    return out;
}

std::vector<Script> scripts() {
    const auto none = [](HespaTG&) {};
    std::vector<Event> chords;
    // Notes on and off inside blocks, overlapping, with bend, wheel and the pedal.
    for (int k = 0; k < 12; ++k) {
        chords.push_back({200 + 1237 * k, 0x90, uint8_t(48 + 5 * k % 24), uint8_t(60 + 5 * k)});
        chords.push_back({200 + 1237 * k + 2900, 0x80, uint8_t(48 + 5 * k % 24), 0});
    }
    chords.push_back({4000, 0xE0, 0x00, 0x50});
    chords.push_back({9001, 0xB0, 1, 100});
    chords.push_back({12003, 0xB0, 64, 127});
    chords.push_back({20011, 0xB0, 64, 0});
    std::sort(chords.begin(), chords.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });

    // More notes than the pool holds: stolen lanes park their notes until they are silent.
    std::vector<Event> crowd;
    for (int k = 0; k < 48; ++k)
        crowd.push_back({50 + 311 * k, 0x90, uint8_t(36 + 7 * k % 48), 100});

    const std::vector<Event> held = {{10, 0x90, 60, 100}, {333, 0x90, 64, 90}, {20000, 0x80, 60, 0}};
    return {
        {"chords", none, chords, {}},
        {"chords through the ladder with release",
         [](HespaTG& tg) {
             tg.SetProgParameter(101, float(HespaTG::kSR4) / 5.0f, false);
             setNamed(tg, "VCA EG Release", 3.0f);
         },
         chords,
         {}},
        {"mid-note edits", none, held,
         {{5000, "VCF Cutoff", 3.0f}, {9000, "VCO 2 Level", 0.0f}, {14000, "VCO 2 Level", 6.0f},
          {17000, "Noise Level", 4.0f}}},
        {"sustain 0: voices decay to nothing and end",
         [](HespaTG& tg) {
             setNamed(tg, "VCA EG Sustain", 0.0f);
             setNamed(tg, "VCA EG Decay", 2.0f);
         },
         chords,
         {}},
        {"stolen voices", none, crowd, {}},
        {"cross-modulation with sync",
         [](HespaTG& tg) {
             tg.SetProgParameter(36, 1.0f, false);
             tg.SetProgParameter(37, 1.0f / 3.0f, false);
             tg.SetProgParameter(39, 0.5f, false);
         },
         chords,
         {}},
        {"phase modulation",
         [](HespaTG& tg) {
             tg.SetProgParameter(36, 1.0f, false);
             tg.SetProgParameter(37, 1.0f, false);
         },
         chords,
         {}},
        {"arpeggiator", [](HespaTG& tg) { setNamed(tg, "Arp Switch", 1.0f); }, held, {}},
    };
}

struct Generator {
    const char* name;
    std::function<std::unique_ptr<HespaTG>()> make;
};

template <class TG> Generator generator(const char* name) {
    return {name, [] { return std::unique_ptr<HespaTG>(new TG()); }};
}

std::vector<Generator> generators() {
    using namespace velmar::sorvik::plugin;
    return {
        generator<HespaTG>("Hespa"),          generator<jaspin::JaspinTG>("Jaspin"),
        generator<lurvik::LurvikTG>("Lurvik"), generator<pendro::PendroTG>("Pendro"),
        generator<rillet::RilletTG>("Rillet"), generator<soltra::SoltraTG>("Soltra"),
        generator<wenlo::WenloTG>("Wenlo"),
    };
}

TEST(HespaFamilyRunRender, RunsRenderWhatSampleBySampleRenders) {
    for (const Generator& g : generators()) {
        for (const Script& script : scripts()) {
            const std::vector<float> plain = play(*g.make(), script, false);
            const std::vector<float> runs = play(*g.make(), script, true);
            double energy = 0.0;
            for (float v : plain)
                energy += double(v) * double(v);
            EXPECT_GT(energy, 1e-3) << g.name << ", " << script.name << ": the script sounds";
            size_t first = 0;
            while (first < plain.size() && std::memcmp(&plain[first], &runs[first], sizeof(float)) == 0)
                ++first;
            EXPECT_EQ(first, plain.size()) << g.name << ", " << script.name << ": first difference at "
                                           << (first < 2 * size_t(kFrames) ? "frame " : "LED value ")
                                           << (first < 2 * size_t(kFrames) ? first / 2 : first - 2 * kFrames);
        }
    }
}

// An update keeps a VCO's increment, slope and triangle shaping while its pitch stands; VPM
// makes its modulators' increments otherwise, so VPM mid-note, and leaving it, must remake
// them: a held note that went from cross-modulation to VPM and back then has the
// oscillators of a note that never was in VPM.
TEST(HespaFamilyRunRender, LeavingVpmMidNoteRemakesTheModulatorsIncrements) {
    for (const Generator& g : generators()) {
        const auto play = [&](bool vpmBetween) {
            std::unique_ptr<HespaTG> tg = g.make();
            initProgram(*tg, HespaTG::kSR4);
            setNamed(*tg, "VCO Modulation", 1.0f);
            setNamed(*tg, "VCO Mod Type", 0.0f); // cross-modulation
            setNamed(*tg, "VCO 2 Semitone", 7.0f);
            render(*tg, 57, 0.1);
            std::vector<float> left(4096), right(4096);
            for (const float type : {vpmBetween ? 3.0f : 0.0f, 0.0f}) {
                setNamed(*tg, "VCO Mod Type", type);
                renderInto(*tg, left, right);
            }
            return tg;
        };
        const auto left = play(true);
        const auto stayed = play(false);
        const HespaTG::VOICE_PARAM& a = left->VoiceGroup(0);
        const HespaTG::VOICE_PARAM& b = stayed->VoiceGroup(0);
        ASSERT_EQ(a.activeMask & 1u, 1u) << g.name;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(a.vcoIncrement[k][0], b.vcoIncrement[k][0]) << g.name << ", VCO " << k + 1;
            EXPECT_EQ(a.vcoSlope[k][0], b.vcoSlope[k][0]) << g.name << ", VCO " << k + 1;
            EXPECT_EQ(a.vcoTriShape[k][0], b.vcoTriShape[k][0]) << g.name << ", VCO " << k + 1;
        }
    }
}

} // namespace
