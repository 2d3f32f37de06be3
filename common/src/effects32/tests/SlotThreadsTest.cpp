// Parameter, type, switch and tempo writes from a second thread while the
// render thread processes: the hand-over keeps the audio in range and the
// slot consistent (run under ThreadSanitizer, it also shows no data race).

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxMultiEffector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace velmar::VstXEffect;

TEST(Fx32SlotThreads, WritesFromAnotherThreadWhileRendering) {
    int32_t types[28];
    for (int32_t i = 0; i < 28; ++i)
        types[i] = i;
    const Q53710FxMultiEffector::TypeSetManager everyType(types, 28);
    Q53710FxMultiEffector slot(&everyType);
    slot.SetTempo(1200);
    slot.Reset();
    std::atomic<bool> done = false;
    std::thread writer([&] {
        uint32_t seed = 1;
        // Unsigned overflow wraps, so the fixed seed gives the same sequence of writes on every
        // run; only their timing against the rendering varies.
        const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int i = 0; i < 20000 && !done.load(); ++i) {
            const uint32_t r = next();
            switch (r % 5) {
            case 0:
                slot.SetParameter(0, static_cast<int32_t>((r >> 8) % 28));
                break;
            case 1:
                slot.SetParameter(16, 1);
                break;
            case 2:
                // The remainder is 0 to 3800, which gives tempos from 200 to 4000.
                slot.SetTempo(200 + static_cast<int32_t>((r >> 8) % 3801));
                break;
            default: {
                // Values run from -100 to 199 and the ids below from 1 to 14, so many writes lie
                // below 0 or above 127.
                int32_t value = static_cast<int32_t>((r >> 16) % 300) - 100;
                slot.setParameter(1 + static_cast<int32_t>((r >> 8) % 14), value);
                break;
            }
            }
        }
    });
    const fx32test::Stereo32 input = fx32test::widen(fx32test::sine(2048, 330.0, 20000.0, 440.0));
    for (int block = 0; block < 300; ++block) {
        fx32test::Stereo32 s = input;
        // Call lengths go from 64 to 64 + 61 * 31 = 1955 frames, so every input of 2048 frames is
        // split.
        fx32test::run(slot, s, 64 + 61 * static_cast<uint32_t>(block % 32));
        ASSERT_TRUE(fx32test::inRange(s)) << block;
    }
    done = true;
    // The writer must have ended before the checks below, or the type could change between two
    // reads.
    writer.join();
    const int32_t type = slot.getParameter(0);
    EXPECT_EQ(slot.getEditEffect(), slot.getEffect(type));
    // The edit effect follows the chosen type at once, but the sounding effect is compared only
    // after one more run has applied the change.
    fx32test::Stereo32 s = input;
    fx32test::run(slot, s);
    EXPECT_EQ(slot.getCurrentEffect(), slot.getEffect(type));
}
