// The processor's own chunk travels in the host state: a state saved from an instance of each
// drum machine and of the wave-sequence instrument, on a factory program, restores into a
// fresh instance with the same chunk, byte for byte, and renders the same samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ExtensionProcess.h"
#include "TempDir.h"
#include "audiounit/RenderEventList.h"
#include "host/ExtensionLoader.h"
#include "host/validation/ValidationHost.h"

namespace {

const char* const kExtensions = ::sorvik::build_paths::inBuild("extensions");

struct ChunkCase {
    const char* name;
    uint8_t firstKey, secondKey; // two notes the instrument answers
};

constexpr uint32_t kRate = 44100, kBlock = 512, kSettle = 8192, kPhrase = 44100;

// A phrase of two notes, rendered in blocks; the left channel.
std::vector<float> playPhrase(validation::ValidationHost& host, const ChunkCase& c) {
    std::vector<float> left;
    for (uint32_t done = 0; done < kPhrase; done += kBlock) {
        au::RenderEventList events;
        if (done == 0)
            events.addMIDI(host.sampleTime() + 10, {0x90, c.firstKey, 110});
        if (done == 8 * kBlock)
            events.addMIDI(host.sampleTime() + 3, {0x90, c.secondKey, 90});
        if (done == 40 * kBlock) {
            events.addMIDI(host.sampleTime(), {0x80, c.firstKey, 0});
            events.addMIDI(host.sampleTime(), {0x80, c.secondKey, 0});
        }
        EXPECT_EQ(host.render(kBlock, events.head()), 0);
        const auto channel = host.channel(0);
        left.insert(left.end(), channel.begin(), channel.end());
    }
    return left;
}

const std::vector<uint8_t>& chunkOf(const fnd::Value& state) {
    static const std::vector<uint8_t> none;
    return state.contains("processorChunk") && state["processorChunk"].isData()
               ? state["processorChunk"].asData().bytes()
               : none;
}

TEST(ProcessorChunkState, AStateRestoresIntoAFreshInstanceWithItsChunkAndRendersTheSame) {
    const ChunkCase cases[] = {
        {"Cadrix", 36, 38}, {"Eltrum", 36, 38}, {"Ismer", 36, 38}, {"Xandel", 36, 38}, {"Brenik", 60, 64},
    };
    for (const ChunkCase& c : cases) {
        checkInProcessOfItsOwn(c.name, [&] {
            SCOPED_TRACE(c.name);
            TempDir home;
            ::setenv("HOME", home.path().c_str(), 1);
            host::ExtensionLoader loader(kExtensions);
            std::string error;
            const std::unique_ptr<host::Extension> source = loader.load(c.name, error);
            ASSERT_TRUE(source && source->audioUnit()) << error;
            const fnd::Value fresh = source->audioUnit()->fullState();
            // A factory program (the factory file's, else the first bank's after Init): the
            // chunk then holds another edit program, kit or performance than a fresh
            // instance's. Both render offline, as a host bouncing does, so the samples a
            // program asks for are there by its first note, however long they take to read.
            ASSERT_TRUE(source->selectProgram(1, 2) || source->selectProgram(0, 3));
            source->audioUnit()->setRenderingOffline(true);
            validation::ValidationHost played(source->audioUnit());
            ASSERT_TRUE(played.allocate(kRate, kBlock, error)) << error;
            ASSERT_TRUE(played.renderFor(kSettle, kBlock));
            const fnd::Value state = source->audioUnit()->fullState();
            ASSERT_FALSE(chunkOf(state).empty()) << "the state carries no processor chunk";
            EXPECT_NE(chunkOf(state), chunkOf(fresh)) << "the program changed nothing the chunk holds";
            const std::vector<float> heard = playPhrase(played, c);

            const std::unique_ptr<host::Extension> again = loader.load(c.name, error);
            ASSERT_TRUE(again && again->audioUnit()) << error;
            ASSERT_TRUE(again->audioUnit()->restoreFullState(state, error)) << error;
            again->audioUnit()->setRenderingOffline(true);
            validation::ValidationHost restored(again->audioUnit());
            ASSERT_TRUE(restored.allocate(kRate, kBlock, error)) << error;
            ASSERT_TRUE(restored.renderFor(kSettle, kBlock));
            EXPECT_EQ(chunkOf(again->audioUnit()->fullState()), chunkOf(state));
            const std::vector<float> replayed = playPhrase(restored, c);

            ASSERT_EQ(replayed.size(), heard.size());
            float peak = 0.0f, difference = 0.0f;
            for (size_t i = 0; i < heard.size(); ++i) {
                peak = std::max(peak, std::fabs(heard[i]));
                difference = std::max(difference, std::fabs(heard[i] - replayed[i]));
            }
            EXPECT_GT(peak, 1e-3f) << "the phrase made no sound";
            EXPECT_EQ(difference, 0.0f);
        });
    }
}

} // namespace
