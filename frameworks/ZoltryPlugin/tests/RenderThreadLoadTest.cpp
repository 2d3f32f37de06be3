// A program requested through the program parameter loads inside the render call from
// the images already in memory, without one heap allocation.

#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "ZoltryLoadFixture.h"
#include "app/CQ9Vst.h"
#include "plugin/Q9Plugin.h"
#include "plugin/ZoltryHost.h"
#include "plugin/ZoltryParameter.h"

using namespace zoltry_test;

// Sends a program change as a parameter change in a block and lets the plugin's render call do the
// load, while a counter watches the heap. Crafted images with numbered names replace the installed
// ones in memory, so the name in the tone generator's buffer tells which record was loaded.
TEST(ZoltryRenderThreadLoad, AProgramRequestLoadsInTheRenderCallWithoutAllocating) {
    CraftedImages images;
    for (int n = 0; n < 8; ++n) {
        PROG p = NamedProgram(("Card " + std::to_string(n)).c_str());
        // Program 5 is a drum program, so the requests for 3 and 5 cover both kinds.
        p.oscMode = uint8_t(n == 5 ? 2 : 0);
        images.CardProgram(0, n, p);
    }
    InstallPresetImages();
    velmar::q9plugin::Q9Plugin plugin(44100.0f);
    ASSERT_FALSE(plugin.getZoltryHost()->IsDspLocked());
    CQ9Host& host = *plugin.getProcessor()->getQ9Vst()->GetHost();
    images.Install(*host.GetPreset());
    // The counter sees an allocation.
    sorvik_test::countAllocations(true);
    sorvik_test::allocateOnce();
    sorvik_test::countAllocations(false);
    ASSERT_EQ(sorvik_test::countedAllocations(), 1);
    Block block(64);
    // Blocks rendered before counting starts, so first-time work in the render call is not
    // counted.
    for (int i = 0; i < 4; ++i)
        plugin.process2(block.data);
    for (const int n : {3, 5}) {
        block.Change(0, velmar::q9plugin::ZoltryParameter::RegulateProgramIndex(0, n), 0);
        sorvik_test::countAllocations(true);
        plugin.process2(block.data);
        // Counting stops before the checks, which build strings and may allocate themselves.
        sorvik_test::countAllocations(false);
        EXPECT_EQ(sorvik_test::countedAllocations(), 0) << n;
        EXPECT_EQ(host.GetCurrentBank(0), 0);
        EXPECT_EQ(host.GetCurrentProgram(0), n);
        EXPECT_EQ(Name(host.GetTgData().prog[0].name), "Card " + std::to_string(n));
    }
}
