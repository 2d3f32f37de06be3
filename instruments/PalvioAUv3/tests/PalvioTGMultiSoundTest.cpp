/*
 * Writes a bank of three small multisounds to a temporary folder, makes that folder the main
 * bundle and checks which one each oscillator points at. The bank and the bundle have to be in
 * place before the PalvioTG is constructed. After that, selection goes either through a program
 * parameter or through LoadMultiSound().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PalvioAUv3/PalvioTG.h"
#include "TempDir.h"
#include "foundation/Bundle.h"
#include "plugin/MultiSoundWriter.h"

using namespace velmar::sorvik::plugin;
using velmar::sorvik::plugin::palvio::PalvioTG;

// The bundle's multisounds are read when the tone generator is made; selecting one later
// only points the oscillator at it.
TEST(PalvioTGMultiSound, OscillatorsSelectPreloadedMultisounds) {
    TempDir temp;
    const std::string folder = temp.path();
    std::filesystem::create_directories(folder + "/Resources");

    multisound::MultiSoundWriter writer;
    multisound::MultiSoundWriter::Zone zone;
    zone.parameter.topKey = 127;
    zone.frames = {10, 20, 30, 10};
    zone.loopFrame = 0;
    ASSERT_TRUE(writer.addMultiSound("First", {zone}));
    zone.frames = {-5, -6, -7, -5};
    ASSERT_TRUE(writer.addMultiSound("Second", {zone}));
    ASSERT_TRUE(writer.addMultiSound("Third", {zone}));
    ASSERT_TRUE(writer.writeTo(folder + "/Resources", "Palvio"));
    fnd::Bundle::setMain(folder);

    PalvioTG tg;
    EXPECT_EQ(tg.GetMultiSoundCount(), 3);
    // The full value picks the last of three, index 2; zero below picks index 0, whose first frame
    // is 10.
    tg.SetProgParameter(98, 1.0f, false);
    EXPECT_EQ(tg.ProgParam(98).intValue, 2);
    ASSERT_NE(tg.GetMultiSound(1), nullptr);
    EXPECT_EQ(std::string(tg.GetMultiSound(1)->info.name, 5), "Third");
    tg.SetProgParameter(98, 0.0f, false);
    EXPECT_EQ(tg.GetMultiSound(1)->pcm[0], 10);
    tg.LoadMultiSound(99, 0);
    EXPECT_EQ(std::string(tg.GetMultiSound(0)->info.name, 5), "Third") << "index limited to the count";
}
