/*
 * Tests how modulation slots turn a source number, a destination number and an intensity into
 * per-voice modulation values. The first tests decode numbers into routes and compare them with
 * the parameter table's texts; the next ones set slots by hand, apply them to one voice and read
 * the values back. The last two drive a whole PalvioTG, where normalised program parameters supply
 * the same numbers: rows from 64 hold the sources, from 72 the destinations and from 80 the
 * intensities, one row per slot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PalvioAUv3/PalvioModSlots.h"
#include "PalvioAUv3/PalvioParameterTables.h"
#include "PalvioAUv3/PalvioTG.h"

using namespace velmar::sorvik::plugin::palvio;
using Slots = PalvioModSlots;

namespace {

// Names of the per-voice source arrays as the source texts spell them alone and as a factor.
const char* const kAlone[Slots::kSources] = {"Velocity (+)",
                                             "Velocity (+-)",
                                             "Keyboard Track (+)",
                                             "Keyboard Track (+-)",
                                             "Pressure (+)",
                                             "Pressure (+-)",
                                             "Pitch Bend",
                                             "Mod.Wheel (+)",
                                             "Mod.Wheel (+-)",
                                             "MIDI 1",
                                             "MIDI 2",
                                             "MIDI 3",
                                             "MIDI 4",
                                             "VCF EG (+)",
                                             "VCF EG (+-)",
                                             "VCA EG (+)",
                                             "VCA EG (+-)",
                                             "MG 1 (+)",
                                             "MG 1 (+-)",
                                             "MG 2 (+)",
                                             "MG 2 (+-)",
                                             "Noise"};
// Indexed by the same source constants as kAlone, so both must keep that order. Some spellings
// differ: the keyboard track is shortened to "Kbd Track" and pressure becomes "After Touch".
const char* const kFactor[Slots::kSources] = {"Velocity (+)",
                                              "Velocity (+-)",
                                              "Kbd Track (+)",
                                              "Kbd Track (+-)",
                                              "After Touch (+)",
                                              "After Touch (+-)",
                                              "Pitch Bend",
                                              "Mod.Wheel (+)",
                                              "Mod.Wheel (+-)",
                                              "MIDI 1",
                                              "MIDI 2",
                                              "MIDI 3",
                                              "MIDI 4",
                                              "VCF EG (+)",
                                              "VCF EG (+-)",
                                              "VCA EG (+)",
                                              "VCA EG (+-)",
                                              "",
                                              "",
                                              "",
                                              "",
                                              ""};

// Rebuilds the text of a route from its two indices. A negative source means no route and a
// negative modifier means the source stands alone, so both are tested before they index an array.
// Source kSrcMg2 with modifier kSrcPitchBend gives "MG 2 (+) * Pitch Bend".
std::string routeName(const Slots::Route& r) {
    if (r.source < 0)
        return "No Assign";
    if (r.modifier < 0)
        return kAlone[r.source];
    return std::string(kAlone[r.source]) + " * " + kFactor[r.modifier];
}

} // namespace

// Every one of the 160 source texts decodes to the arrays its name says.
TEST(PalvioModSlots, SourceTextsDecodeToTheirNamedArrays) {
    const auto& row = PalvioParameterTables::sm_amProgParamDesc[64];
    // Stops here on a mismatch, since the loop below indexes row.texts up to kSourceTexts.
    ASSERT_EQ(row.count, Slots::kSourceTexts);
    for (int i = 0; i < Slots::kSourceTexts; ++i) {
        // Destination 0 decodes to an empty route, as the {5, 0} case below expects, so a real
        // destination is needed for the source to show.
        const Slots::Route r = Slots::Decode(i, Slots::kDestVcfCutoff);
        std::string expected = row.texts[i];
        if (i == 113)
            expected = "MG 2 (+) * Pitch Bend"; // the one text spelled without a blank
        EXPECT_EQ(routeName(r), expected) << "source text " << i;
    }
}

TEST(PalvioModSlots, DecodesFiguresAndRefusesOutOfRange) {
    struct Case {
        int source, dest;
        Slots::Route route;
    };
    // The first five expect an empty route: source 0, destination 0, then numbers just outside
    // 0..159 and 0..35. The others pin numbers to array pairs, with -1 for a source without
    // modifier: 27 is the VCF EG times MIDI 4, while 28 is the bipolar VCF EG alone.
    const Case cases[] = {
        {0, 17, {}},
        {5, 0, {}},
        {-1, 17, {}},
        {160, 17, {}},
        {1, 36, {}},
        {1, 1, {Slots::kSrcVelocity, -1, Slots::kDestVcoPitch}},
        {27, 35, {Slots::kSrcVcfEg, Slots::kSrcMidi4, Slots::kDestPanpot}},
        {28, 17, {Slots::kSrcVcfEgBipolar, -1, Slots::kDestVcfCutoff}},
        {87, 31, {Slots::kSrcMg1, Slots::kSrcVcaEgBipolar, Slots::kDestMg1Speed}},
        {113, 20, {Slots::kSrcMg2, Slots::kSrcPitchBend, Slots::kDestVcaGain}},
        {142, 12, {Slots::kSrcNoise, -1, Slots::kDestNoiseLevel}},
        {159, 18, {Slots::kSrcNoise, Slots::kSrcVcaEgBipolar, Slots::kDestVcfResonance}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Slots::Decode(c.source, c.dest), c.route) << c.source << " -> " << c.dest;
}

TEST(PalvioModSlots, SlotsAccumulatePerVoiceWithinUnitRange) {
    // Voices 3 and 4 get different velocity and MG 1 values, so a result taken from the wrong
    // voice shows.
    static Slots::SourceTable sources = {};
    sources[Slots::kSrcVelocity][3] = 1.0f;
    sources[Slots::kSrcVelocity][4] = 0.5f;
    sources[Slots::kSrcMg1][3] = 0.5f;
    sources[Slots::kSrcMg1][4] = -1.0f;
    sources[Slots::kSrcMidi1][3] = 0.5f;
    sources[Slots::kSrcMidi1][4] = 0.5f;

    struct Case {
        const char* what;
        int voice;
        std::array<int, 2> source, dest;
        std::array<float, 2> intensity;
        int probe;
        float expected;
    };
    // A slot adds source times modifier times intensity to its destination, and the sum is kept
    // within -1..1. For voice 3, sources 1 and 70 give 1.0 * 0.5 + 0.5 * 0.4 = 0.7, and source 80
    // gives 0.5 * 0.5 * 1.0 = 0.25. For voice 4, source 70 twice at full intensity would reach -2
    // and is held at -1.
    const Case cases[] = {
        {"one slot", 3, {1, 0}, {17, 0}, {0.5f, 0.0f}, 17, 0.5f},
        {"per voice", 4, {1, 0}, {17, 0}, {0.5f, 0.0f}, 17, 0.25f},
        {"two slots add", 3, {1, 70}, {17, 17}, {0.5f, 0.4f}, 17, 0.7f},
        {"sum limited after each slot", 3, {1, 1}, {17, 17}, {1.0f, -0.5f}, 17, 0.5f},
        {"limited below", 4, {70, 70}, {35, 35}, {1.0f, 1.0f}, 35, -1.0f},
        {"modifier multiplies", 3, {80, 0}, {1, 0}, {1.0f, 0.0f}, 1, 0.25f}, // MG 1 (+) * MIDI 1
        {"no source, full intensity", 3, {0, 0}, {17, 0}, {1.0f, 0.0f}, 17, 0.0f},
        {"no destination, full intensity", 3, {1, 0}, {0, 0}, {-1.0f, 0.0f}, 17, 0.0f},
        {"other destinations untouched", 3, {1, 0}, {17, 0}, {1.0f, 0.0f}, 18, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so no routing or value carries over from the one before.
        Slots slots;
        float intensity[Slots::kSlots] = {};
        for (int n = 0; n < 2; ++n) {
            slots.SetSlot(n, c.source[size_t(n)], c.dest[size_t(n)]);
            intensity[n] = c.intensity[size_t(n)];
        }
        slots.Apply(c.voice, sources, intensity);
        EXPECT_FLOAT_EQ(slots.Value(c.probe, c.voice), c.expected);
        // Apply must write the given voice only: 3 ^ 1 is 2 and 4 ^ 1 is 5, voices that were not
        // applied and must read 0.
        EXPECT_FLOAT_EQ(slots.Value(c.probe, c.voice ^ 1), 0.0f);
    }
}

TEST(PalvioModSlots, ApplyClearsTheVoicesPreviousValues) {
    static Slots::SourceTable sources = {};
    sources[Slots::kSrcVelocity][0] = 1.0f;
    Slots slots;
    float intensity[Slots::kSlots] = {0.8f};
    slots.SetSlot(0, 1, Slots::kDestDetune);
    slots.Apply(0, sources, intensity);
    ASSERT_FLOAT_EQ(slots.Value(Slots::kDestDetune, 0), 0.8f);
    // Source 0 unroutes the slot while its destination number stays the same. Nothing then adds to
    // that destination, so the 0.8 from the earlier call would remain if Apply did not reset the
    // voice's values.
    slots.SetSlot(0, 0, Slots::kDestDetune);
    slots.Apply(0, sources, intensity);
    EXPECT_FLOAT_EQ(slots.Value(Slots::kDestDetune, 0), 0.0f);
}

// The tone generator takes its slot routing from the "VPatch" rows at every block.
TEST(PalvioModSlots, ToneGeneratorRoutesFromVPatchParameters) {
    PalvioTG tg;
    // Parameters are normalised as index over count minus one: 113/159 selects source text 113 and
    // 17/35 selects destination 17, both for slot 2.
    tg.SetProgParameter(64 + 2, 113.0f / 159.0f, false);
    tg.SetProgParameter(72 + 2, 17.0f / 35.0f, false);
    // Slot 7 has a source but destination 0, which must leave it without a route.
    tg.SetProgParameter(64 + 7, 6.0f / 159.0f, false);
    tg.SetProgParameter(72 + 7, 0.0f, false);
    // Called directly, so the routing is checked without rendering a block.
    tg.CheckExtModSrcDest();
    EXPECT_EQ(tg.ModSlots().Slot(2),
              (Slots::Route{Slots::kSrcMg2, Slots::kSrcPitchBend, Slots::kDestVcfCutoff}));
    EXPECT_EQ(tg.ModSlots().Slot(7), Slots::Route{});
}

// Each voice's destinations follow its own sources: velocity to cutoff, per voice.
TEST(PalvioModSlots, VoiceUpdateAppliesTheSlotsPerVoice) {
    PalvioTG tg;
    tg.SetProgParameter(64, 1.0f / 159.0f, false); // Velocity (+)
    tg.SetProgParameter(72, 17.0f / 35.0f, false); // VCF Cutoff
    // Intensity maps 0..1 to -1..1, so 0.75 becomes 2 * 0.75 - 1 = 0.5.
    tg.SetProgParameter(80, 0.75f, false);         // intensity +0.5
    tg.SetProgParameter(65, 3.0f / 159.0f, false); // Keyboard Track (+)
    tg.SetProgParameter(73, 17.0f / 35.0f, false);
    tg.SetProgParameter(81, 0.0f, false); // intensity -1
    std::vector<float> left(64), right(64);
    float* out[2] = {left.data(), right.data()};
    // This block runs with the new parameters before any note sounds; the values checked below
    // come after the block that follows the NoteOn calls.
    tg.ProcessReplacing(nullptr, out, 64);

    struct Case {
        int note, velocity;
    };
    const Case cases[] = {{64, 127}, {32, 64}, {96, 1}};
    for (const Case& c : cases)
        tg.NoteOn(c.note, c.velocity);
    tg.ProcessReplacing(nullptr, out, 64);
    int checked = 0;
    // Each entry carries its own note, velocity and voice number, so the check does not depend on
    // list order or on which voice a note was given.
    for (auto* n = tg.PlayingVoices().head(); n != nullptr; n = n->next, ++checked) {
        // Velocity counts as velocity / 127 and keyboard track as note / 128, the latter
        // subtracted by its intensity of -1. Note 64 at velocity 127 gives 0.5 - 0.5 = 0; note 96
        // at velocity 1 gives about 0.004 - 0.75 = -0.746.
        const float expected =
            std::clamp(0.5f * float(n->data.velocity) / 127.0f - float(n->data.note) / 128.0f, -1.0f, 1.0f);
        EXPECT_NEAR(tg.ModSlots().Value(Slots::kDestVcfCutoff, n->data.voice), expected, 1e-6f)
            << "note " << n->data.note;
        EXPECT_EQ(tg.ModSlots().Value(Slots::kDestVcfResonance, n->data.voice), 0.0f);
    }
    // Without this count, an empty or short voice list would pass the loop unnoticed.
    EXPECT_EQ(checked, 3);
}
