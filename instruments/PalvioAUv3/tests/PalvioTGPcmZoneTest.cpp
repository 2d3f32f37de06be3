/*
 * Checks which zone of a multisound a PCM oscillator takes when a note starts, and the playback
 * state it copies from that zone. A bank with one three-zone multisound is written and made the
 * main bundle before any tone generator exists. Each case then sets the transposition on a fresh
 * PalvioTG, starts one note and reads the first voice of group 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PalvioAUv3/PalvioTG.h"
#include "TempDir.h"
#include "foundation/Bundle.h"
#include "plugin/MultiSoundWriter.h"

using namespace velmar::sorvik::plugin;
using velmar::sorvik::plugin::palvio::PalvioTG;

// The bundle's multisounds are read once per process, so this test has a program of its own.
// PCM oscillators pick the zone whose top key first reaches note + transpose + semitone.
TEST(PalvioTGPcmZone, PcmZoneFollowsTheTransposedKey) {
    TempDir temp;
    const std::string folder = temp.path();
    std::filesystem::create_directories(folder + "/Resources");
    multisound::MultiSoundWriter writer;
    std::vector<multisound::MultiSoundWriter::Zone> zones(3);
    const uint8_t tops[] = {40, 72, 120};
    const uint16_t levels[] = {65535, 32768, 16384};
    // Every zone gets its own top key and level, so a wrong choice shows in the level as well as
    // in the zone number.
    for (size_t i = 0; i < zones.size(); ++i) {
        zones[i].parameter.topKey = tops[i];
        zones[i].parameter.level = levels[i];
        zones[i].frames = {int16_t(i), 5, 6, 7, 5};
        zones[i].loopFrame = 1;
    }
    ASSERT_TRUE(writer.addMultiSound("Zones", zones));
    ASSERT_TRUE(writer.writeTo(folder + "/Resources", "Palvio"));
    fnd::Bundle::setMain(folder);

    struct Case {
        int note, transpose, semitone;
        int key, zone;
    };
    // The sum is limited to the keys the zones cover: 10 - 24 gives key 0, and 127 + 24 + 24 gives
    // 120, the highest top key. A sum equal to a top key stays in that zone, so 72 is zone 1 and
    // 73 is zone 2.
    const Case cases[] = {
        {30, 0, 0, 30, 0},  {40, 0, 0, 40, 0},  {41, 0, 0, 41, 1},     {60, 12, 0, 72, 1},
        {60, 12, 1, 73, 2}, {10, -24, 0, 0, 0}, {127, 24, 24, 120, 2},
    };
    for (const Case& c : cases) {
        PalvioTG tg;
        ASSERT_EQ(tg.GetMultiSoundCount(), 1);
        tg.SetProgParameter(97, 0.0f, false);
        tg.SetProgParameter(1, 1.0f, false); // VCO 1 waveform PCM
        // Maps -24..24 onto 0..1, so a transpose of 12 becomes 36/48 = 0.75.
        tg.SetProgParameter(18, float(c.transpose + 24) / 48.0f, false);
        tg.SetProgParameter(2, float(c.semitone + 24) / 48.0f, false);
        tg.NoteOn(c.note, 100);
        SCOPED_TRACE(testing::Message() << "note " << c.note);
        const auto& group = tg.VoiceGroup(0);
        const auto& zone = tg.GetMultiSound(0)->zones[size_t(c.zone)];
        EXPECT_EQ(group.pcmKey[0][0], c.key);
        EXPECT_EQ(group.pcmZone[0][0], c.zone);
        // The position counts in steps of 1/8192 of a frame, while loop start and end are whole
        // frames.
        EXPECT_EQ(group.pcmPosition[0][0], int64_t(zone.start) * 8192);
        EXPECT_EQ(group.pcmLoopStart[0][0], zone.loopStart);
        EXPECT_EQ(group.pcmEnd[0][0], zone.end);
        EXPECT_FLOAT_EQ(group.pcmLevel[0][0], float(levels[c.zone]) / 65535.0f);
        EXPECT_EQ(group.pcmZone[1][0], 0) << "VCO 2 is not PCM";
    }
}
