// The factory library as the instrument sees it: loaded through the card library into an
// engine host, bank 0's rhythm patterns read back and checked for what the instrument's
// pattern list, joystick variations and multi-effect rely on.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BrenikFactoryCards.h"
#include "fx/BrenikFxParamConverter.h"
#include "host/BrenikCardCheck.h"
#include "host/BrenikCardLibrary.h"
#include "host/BrenikHost.h"

using namespace velmar::brenik;

namespace {

const std::vector<uint8_t>& image() {
    static const std::vector<uint8_t> bytes = cards::FactoryCardsImage();
    return bytes;
}

// A host with the factory library loaded, and bank 0's patterns read back.
struct Factory {
    Factory() : host(std::make_unique<BrenikHost>(nullptr, 16)) {
        loaded = LoadCardLibraryImage(image().data(), image().size(), *host);
        for (int i = 0; i < NUM_BRENIK_PERFORMANCES; ++i) {
            auto perf = std::make_unique<progbrenik>();
            if (!host->ReadPerformance(0, i, *perf) || std::strncmp(perf->Name, "Init Program", 12) == 0) break;
            patterns.push_back(std::move(perf));
        }
    }
    // The oscillators a patch plays: 0; 0 and 2; all four.
    static std::vector<int> oscillators(const tagPATCH_BRENIK& patch) {
        return patch.Structure == 0 ? std::vector<int>{0} : patch.Structure == 1 ? std::vector<int>{0, 2}
                                                                                 : std::vector<int>{0, 1, 2, 3};
    }
    std::unique_ptr<BrenikHost> host;
    bool loaded = false;
    std::vector<std::unique_ptr<progbrenik>> patterns;
};

const Factory& factory() {
    static const Factory f;
    return f;
}

std::vector<int> chainWaves(const tagmvblockbrenik& block) {
    std::vector<int> waves;
    for (int link = block.Header.FirstLink.get(); link != 0 && waves.size() < 127; link = block.Steps[link].NextLink.get())
        waves.push_back(StepWaveNum(block.Steps[link]));
    return waves;
}

} // namespace

TEST(BrenikFactoryCards, BankZeroListsTheRhythmPatternsUpToTheFirstInitProgram) {
    const Factory& f = factory();
    ASSERT_TRUE(f.loaded);
    ASSERT_GE(f.patterns.size(), 32u);
    EXPECT_EQ(int(f.patterns.size()), cards::RhythmPatternCount());
    std::set<std::string> names;
    for (const auto& p : f.patterns) {
        const std::string name(p->Name, strnlen(p->Name, 16));
        EXPECT_LE(name.size(), 15u) << name;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    }
    // Every other slot of the three banks is a user slot.
    auto perf = std::make_unique<progbrenik>();
    for (int bank = 0; bank < 3; ++bank)
        for (int i = bank == 0 ? int(f.patterns.size()) : 0; i < NUM_BRENIK_PERFORMANCES; ++i) {
            ASSERT_TRUE(f.host->ReadPerformance(bank, i, *perf));
            EXPECT_STREQ(perf->Name, "Init Program") << bank << ":" << i;
        }
}

TEST(BrenikFactoryCards, PatternsUseOneTwoAndFourOscillatorsWithTheirOwnVariations) {
    const Factory& f = factory();
    std::set<int> counts;
    bool moving = false;
    for (size_t i = 0; i < f.patterns.size(); ++i) {
        const progbrenik& p = *f.patterns[i];
        SCOPED_TRACE(p.Name);
        // Part 0 plays the pattern's own patch, and its copy is that patch.
        EXPECT_EQ(PartPatchBank(p.Part[0]), 0);
        EXPECT_EQ(p.Part[0].PatchNum, int8_t(i));
        EXPECT_EQ(0, std::memcmp(&p.Patch[0], &f.host->BankPatch(0, int(i)), sizeof p.Patch[0]));
        for (int part = 1; part < NUM_BRENIK_PARTS; ++part) EXPECT_FALSE(p.Part[part].Activity);
        const tagPATCH_BRENIK& patch = p.Patch[0];
        const std::vector<int> oscs = Factory::oscillators(patch);
        counts.insert(int(oscs.size()));
        std::set<std::vector<int>> variations;
        for (int o : oscs) {
            const INDIV_BRENIK& osc = patch.Osc[o];
            // A wave sequence of banks 0..2, the oscillator's copy equal to the bank's block.
            ASSERT_EQ(patch.OscFlags >> o & 0x11, 0x11) << o;
            const int bank = OscWaveSeqBank(osc.WaveBank);
            ASSERT_LE(bank, 2);
            tagmvblockbrenik stored;
            ASSERT_TRUE(f.host->ReadWaveSequence(bank, OscWaveNum(osc), stored));
            EXPECT_EQ(0, std::memcmp(&stored, &osc.WaveSeq, sizeof stored)) << o;
            EXPECT_TRUE(CheckWaveSeqBlock(osc.WaveSeq));
            std::vector<int> key = chainWaves(osc.WaveSeq);
            for (int link = osc.WaveSeq.Header.FirstLink.get(); link; link = osc.WaveSeq.Steps[link].NextLink.get())
                key.push_back((osc.WaveSeq.Steps[link].WaveDuration.get() * 100 + osc.WaveSeq.Steps[link].WaveLevel) * 100 +
                              StepWaveSemi(osc.WaveSeq.Steps[link]) + osc.WaveSemi);
            variations.insert(key);
        }
        EXPECT_EQ(variations.size(), oscs.size()) << "every variation is a pattern of its own";
        // The instrument's step controls (start, loop, ratio) set all oscillators alike.
        for (int o : oscs) {
            EXPECT_EQ(chainWaves(patch.Osc[o].WaveSeq).size(), chainWaves(patch.Osc[0].WaveSeq).size()) << o;
            EXPECT_EQ(patch.Osc[o].WaveSeq.Header.StepRatio, patch.Osc[0].WaveSeq.Header.StepRatio) << o;
        }
        if (oscs.size() > 1) {
            // At rest the mix stands on variation 0 (oscillator 0, the joystick's left) or moves.
            EXPECT_EQ(patch.MixX[0], 0x80);
            moving = moving || (patch.MixEnvLoop != 0 && std::memcmp(patch.MixX, patch.MixX + 1, 4) != 0);
        }
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 4}));
    EXPECT_TRUE(moving) << "some pattern moves the vector mix";
}

TEST(BrenikFactoryCards, SequencesLoopWithStepRatiosAndEngineTiming) {
    const Factory& f = factory();
    std::set<int> ratios;
    bool loopAfterIntro = false, backAndForth = false, multiStep = false;
    std::set<int> tableWaves, used;
    for (int k = 0; k < cards::kWaveKinds; ++k)
        for (int v = 0; v < 2; ++v) tableWaves.insert(cards::WaveOf(cards::WaveKind(k), v));
    for (const auto& p : f.patterns) {
        SCOPED_TRACE(p->Name);
        for (int o : Factory::oscillators(p->Patch[0])) {
            const tagmvblockbrenik& seq = p->Patch[0].Osc[o].WaveSeq;
            const BRENIK_WAVESEQ& h = seq.Header;
            const std::vector<int> waves = chainWaves(seq);
            ASSERT_FALSE(waves.empty());
            multiStep = multiStep || waves.size() >= 4;
            // The loop ends on the last step and the sequence repeats without end.
            EXPECT_EQ(h.LoopEnd, waves.size() - 1);
            EXPECT_LE(h.LoopStart, h.LoopEnd);
            EXPECT_EQ(h.LoopDirRepeats & 0x7F, 127);
            loopAfterIntro = loopAfterIntro || h.LoopStart > 0;
            backAndForth = backAndForth || (h.LoopDirRepeats & 0x80);
            ratios.insert(h.StepRatio);
            for (int w : waves) EXPECT_TRUE(tableWaves.count(w)) << "wave " << w << " is not from the wave table";
            used.insert(waves.begin(), waves.end());
            // The derived fields are the engine's own: its passes change nothing.
            tagmvblockbrenik again = seq;
            f.host->UpdateWaveSeqTiming(again);
            EXPECT_EQ(0, std::memcmp(&again, &seq, sizeof seq));
            for (int link = h.FirstLink.get(); link; link = seq.Steps[link].NextLink.get()) {
                const int d = seq.Steps[link].WaveDuration.get();
                EXPECT_TRUE(d > 0 && d != 500) << "a step of duration " << d << " would never advance";
            }
        }
        tagPATCH_BRENIK patch = p->Patch[0];
        BrenikHost::UpdateMixEnvelope(patch);
        EXPECT_EQ(0, std::memcmp(&patch, &p->Patch[0], 90));
    }
    EXPECT_EQ(ratios, (std::set<int>{1, 2, 4, 8}));
    for (int k = 0; k < cards::kWaveKinds; ++k)
        EXPECT_TRUE(used.count(cards::WaveOf(cards::WaveKind(k), 0))) << cards::WaveKindName(cards::WaveKind(k));
    EXPECT_TRUE(loopAfterIntro);
    EXPECT_TRUE(backAndForth);
    EXPECT_TRUE(multiStep);
}

TEST(BrenikFactoryCards, ThePatternsTogetherUseEveryEffectType) {
    const Factory& f = factory();
    std::set<int> types;
    for (const auto& p : f.patterns) {
        progbrenik copy = *p;
        BRENIK_FX_PARAM fx{};
        BrenikFxParamConverter::UnpackParams(copy.FxBlock, &fx);
        SCOPED_TRACE(p->Name);
        EXPECT_EQ(fx.extendedType, 0);
        EXPECT_GE(fx.fx1Code, 2);
        EXPECT_LE(fx.fx1Code, 57);
        EXPECT_GE(fx.fx2Code, 2);
        EXPECT_LE(fx.fx2Code, 55) << "the vocoder-delay types run in the first slot only";
        // Both mixes go fully through the effects (the values the engine shows as WET).
        EXPECT_EQ(fx.mix3Level, 11);
        EXPECT_EQ(fx.mix4Level, 11);
        types.insert(fx.fx1Code - 2);
        types.insert(fx.fx2Code - 2);
    }
    EXPECT_EQ(types.size(), 56u);
}

TEST(BrenikFactoryCards, EveryEffectTypesDefaultsPackIntoBothSlots) {
    auto host = std::make_unique<BrenikHost>(nullptr, 16);
    for (int type = 0; type < 56; ++type) {
        const std::array<int, 14> values = cards::DefaultEffectValues(host->Fx(), type);
        for (int slot = 0; slot < 2; ++slot) {
            uint8_t block[BrenikFxParamConverter::kBlockSize] = {};
            block[0] = uint8_t(type + 2), block[1] = uint8_t(type + 2);
            ASSERT_TRUE(cards::PackEffectSlot(block, slot, type, values)) << type << " slot " << slot;
            BRENIK_FX_PARAM fx{};
            BrenikFxParamConverter::UnpackEffectParams(block, &fx, slot, type + 2);
            const int32_t* got = slot ? fx.fx2Values : fx.fx1Values;
            for (int k = 0; k < 14; ++k) {
                if (BrenikHost::GetFxParamIndex(type, k) >= 0) {
                    EXPECT_EQ(got[k], values[size_t(k)]) << type << ":" << k;
                }
            }
        }
    }
    // A value beyond its layout's bits is refused rather than written wrapped.
    std::array<int, 14> tooLong = cards::DefaultEffectValues(host->Fx(), 1);
    tooLong[0] = 1000;
    uint8_t block[BrenikFxParamConverter::kBlockSize] = {};
    EXPECT_FALSE(cards::PackEffectSlot(block, 0, 1, tooLong));
}

// Values packed into a slot land on the bits of the type's fixed layout: pieces of one value
// spread over bytes, sign bits apart from their magnitude, values of two's complement.
TEST(BrenikFactoryCards, PackedValuesLandOnTheFixedBitsOfTheirTypesLayout) {
    struct Case {
        int type;
        std::vector<std::pair<int, int>> values; // (k, value); the others are 0
        std::array<uint8_t, 8> bytes;            // B0..B7
    };
    const Case cases[] = {
        // Reverbs: E0 = B0.3-0 with B6.7-5 above; E2 = B1.3-0 and sign B3.7; E3 = B2 with B7.5
        // at 8; E11 = B6.3-0 (sign B6.4); E12 = B7.3-0 and sign B7.4.
        {1,
         {{0, 0x5A}, {2, -16}, {3, 0x1FF}, {11, 7}, {12, -1}},
         {0x0A, 0x00, 0xFF, 0x80, 0x00, 0x00, 0xA7, 0x3F}},
        // Dual Mono Delay: E1 and E4 of 10 bits (B1 or B5 with two bits of B2 or B6 above),
        // E2 and E5 8-bit signed.
        {17,
         {{0, 5}, {1, 0x2A5}, {2, -3}, {3, 9}, {4, 0x155}, {5, -100}},
         {0x05, 0xA5, 0x02, 0xFD, 0x09, 0x55, 0x01, 0x9C}},
        // Vocoder - Delay: E8 = B5 with B6.7 at 8 and B7.7 at 9; E6 = B4.3-0 with its sign in
        // B2.7; E0 = B3.5-4.
        {54, {{0, 2}, {6, -5}, {8, 0x3C3}}, {0x00, 0x00, 0x80, 0x20, 0x0B, 0xC3, 0x80, 0x80}},
    };
    for (const Case& c : cases) {
        std::array<int, 14> values{};
        for (const auto& [k, value] : c.values)
            values[size_t(k)] = value;
        for (int slot = 0; slot < 2; ++slot) {
            uint8_t block[BrenikFxParamConverter::kBlockSize] = {};
            ASSERT_TRUE(cards::PackEffectSlot(block, slot, c.type, values)) << c.type;
            for (size_t b = 0; b < 8; ++b)
                EXPECT_EQ(int(block[5 + 8 * slot + b]), int(c.bytes[b])) << "type " << c.type << " B" << b;
        }
    }
}

TEST(BrenikFactoryCards, TheImageIsTheSameOnEveryRun) {
    ASSERT_EQ(image().size(), kCardLibrarySize);
    EXPECT_TRUE(image() == cards::FactoryCardsImage());
    // The bytes after the banks are not the edit state of the host that built them.
    for (size_t i = kCardTrailerOffset; i < kCardLibrarySize; ++i) EXPECT_EQ(image()[i], 0) << i;
}

TEST(BrenikFactoryCards, EveryWaveKindHasANameAndAMultisample) {
    std::set<std::string> names;
    for (int k = 0; k < cards::kWaveKinds; ++k) {
        names.insert(cards::WaveKindName(cards::WaveKind(k)));
        for (int v = 0; v < 2; ++v) EXPECT_GE(cards::WaveOf(cards::WaveKind(k), v), 32) << k;
    }
    EXPECT_EQ(names.size(), size_t(cards::kWaveKinds));
}
