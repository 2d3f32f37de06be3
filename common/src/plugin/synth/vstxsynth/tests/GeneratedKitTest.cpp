// The drum kit on the generated "CadrixPCM" and "EltrumPCM" folders, played and measured.

#include "DrumKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace drumtest;

namespace {

// One generated set: its folder, the number of lanes to strike, and the frame count handed to the
// kit's constructor.
struct KitCase {
    const char* folder;
    int lanes;
    unsigned long frames;
};

constexpr int kSpacing = 22050; // one hit every half second
constexpr int kTail = 8 * 44100;

// Every lane once, then the tails, rendered in calls of `call` frames.
std::vector<float> Phrase(DrumPCMROM& rom, const KitCase& c, int call) {
    SorvikDrumKit kit(44100.0f, &rom, c.lanes, c.frames);
    SetMaster(kit, 100);
    // For eight lanes this is 8 * 22050 + 352800 = 529200 frames.
    const int total = c.lanes * kSpacing + kTail;
    std::vector<float> out(size_t(total) * 2);
    std::vector<float> l(static_cast<size_t>(call)), r(static_cast<size_t>(call));
    for (int at = 0; at < total;) {
        if (at % kSpacing == 0 && at / kSpacing < c.lanes)
            kit.keyOn(36 + at / kSpacing, 110);
        // A call also ends at the next hit, so every key-on falls on its exact frame whatever the
        // call size. With 512 frames the 43 full calls reach 22016, and the last one before the
        // hit is cut to 34. Without this the phrases for different sizes could not be compared bit
        // for bit.
        int n = std::min({call, total - at, kSpacing - at % kSpacing});
        float* o[2] = {l.data(), r.data()};
        kit.processReplacing(nullptr, o, n);
        for (int f = 0; f < n; ++f) {
            out[size_t(at + f) * 2] = l[size_t(f)];
            out[size_t(at + f) * 2 + 1] = r[size_t(f)];
        }
        at += n;
    }
    return out;
}

} // namespace

TEST(GeneratedKit, EveryLaneSoundsCleanlyAndTheTailsEndInSilence) {
    fnd::Bundle::setMain(SORVIK_DRUM_ROM_BUNDLE);
    for (const KitCase& c : {KitCase{"CadrixPCM", 8, 264600}, KitCase{"EltrumPCM", 4, 352800}}) {
        SCOPED_TRACE(c.folder);
        DrumPCMROM rom(c.folder);
        ASSERT_TRUE(rom.hasPool());
        const std::vector<float> out = Phrase(rom, c, 512);

        double sum = 0.0;
        for (float x : out)
            sum += x;
        EXPECT_LT(std::fabs(sum / double(out.size())), 1e-3) << "no DC";
        for (int lane = 0; lane < c.lanes; ++lane) {
            double energy = 0.0;
            float peak = 0.0f;
            // The window is the half second from the lane's own hit to the next one, both channels
            // interleaved. Tails of earlier lanes still sound in it.
            for (size_t i = size_t(lane) * kSpacing * 2; i < size_t(lane + 1) * kSpacing * 2; ++i) {
                energy += double(out[i]) * out[i];
                peak = std::max(peak, std::fabs(out[i]));
            }
            const double rms = std::sqrt(energy / (kSpacing * 2));
            EXPECT_GT(rms, 0.003) << "lane " << lane;
            EXPECT_LT(peak, 0.999f) << "lane " << lane;
        }
        // The samples are interleaved, so one second is 2 * 44100 values.
        const auto lastSecond = out.end() - 2 * 44100;
        EXPECT_TRUE(std::all_of(lastSecond, out.end(), [](float x) { return x == 0.0f; })) << "exact silence";

        if (c.lanes == 4) {
            // Call sizes change nothing, bit for bit (on the shorter set).
            for (int call : {1, 3, 64, 4096})
                EXPECT_EQ(Phrase(rom, c, call), out) << call;
        }
    }
}
