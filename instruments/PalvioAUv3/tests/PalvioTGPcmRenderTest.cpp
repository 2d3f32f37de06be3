#include <gtest/gtest.h>

#include <filesystem>

#include "PalvioRenderHelpers.h"
#include "TempDir.h"

using namespace velmar::sorvik::plugin;
using namespace palvio_render;

// The bundle's multisounds are read once per process, so this test has a program of its own.
TEST(PalvioTGRender, GeneratedMultisoundPlaysAtItsKeysPitch) {
    TempDir folder;
    ASSERT_TRUE(bundleGeneratedMultisounds(folder.path()));
    for (int note : {40, 60, 69, 90}) {
        PalvioTG tg;
        ASSERT_GE(tg.GetMultiSoundCount(), 2);
        programDefaults(tg, 4, 0, 1.0f);
        tg.SetProgParameter(92, 0.0f, false); // no analog drift: the multisound's own pitch
        for (int multisound : {0, 1}) { // "Sine", "Saw"
            tg.SetProgParameter(97, float(multisound) / float(tg.GetMultiSoundCount() - 1), false);
            const std::vector<float> out = render(tg, note, 0.6);
            SCOPED_TRACE(testing::Message() << "multisound " << multisound << " note " << note);
            expectSoundingAndFinite(out);
            EXPECT_NEAR(cents(measuredFrequency(out, noteFrequency(note)), noteFrequency(note)), 0.0, 1.0);
            tg.AllSoundOff();
        }
    }
}
