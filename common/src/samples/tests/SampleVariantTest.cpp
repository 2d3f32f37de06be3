// Where the drum machine's and the sample player's samples and centres differ from the pad
// instruments' ones: queue labels, the rate before loading, failure values, reading, and
// how their centres free samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "SampleFixtures.h"
#include "TempDir.h"
#include "foundation/Clock.h"
#include "plugin/LoadProblems.h"
#include "samples/CorvoPCMSample.h"
#include "samples/TolvarSampleCenter.h"
#include "samples/XandelPCMSampleCenter.h"

namespace {

using velmar::sorvik::plugin::corvo::CorvoPCMSample;
using velmar::sorvik::plugin::xandel::XandelPCMSample;
using velmar::sorvik::plugin::xandel::XandelPCMSampleCenter;
using velmar::tarnvex::TolvarSample;
using velmar::tarnvex::TolvarSampleCenter;

struct Held {
    float rate = -1;
    uint32_t channels = 99;
    uint32_t length = 99;
    bool operator==(const Held&) const = default;
};

template <typename Sample> Held heldBy(const Sample& sample) {
    return {sample.rate(), sample.channels(), sample.length()};
}

// Holds the class's load queue until `open` is set, so a test sees a sample before its load.
template <typename Sample> std::shared_future<void> holdQueue(std::promise<void>& open) {
    std::shared_future<void> gate = open.get_future().share();
    Sample::readerQueue().async([gate] { gate.wait(); });
    return gate;
}

template <typename Sample> void expectPendingThenLoaded(const std::string& path, float rateUntilLoaded) {
    std::promise<void> open;
    holdQueue<Sample>(open);
    Sample sample(path, 10.0f, true);
    EXPECT_FALSE(sample.loaded());
    EXPECT_EQ(sample.rate(), rateUntilLoaded);
    EXPECT_EQ(sample.channels(), 1u);
    EXPECT_EQ(sample.retainCount(), 1u); // the pending load's own hold
    open.set_value();
    sample.waitUntilLoaded();
    Sample::waitForPendingLoads();
    EXPECT_EQ(heldBy(sample), (Held{44100.0f, 2, 4410}));
    EXPECT_EQ(sample.retainCount(), 0u);
}

TEST(SampleVariants, QueueLabelsAndRateUntilLoaded) {
    EXPECT_EQ(CorvoPCMSample::readerQueue().label(), "com.sorvik.sorvik.corvo.pcmreader");
    EXPECT_EQ(XandelPCMSample::readerQueue().label(), "com.sorvik.sorvik.xandel.pcmreader");
    EXPECT_EQ(TolvarSample::readerQueue().label(), "com.sorvik.sorvik.corvo.pcmreader");

    TempDir folder;
    sample_fixtures::writeAudio(folder / "w48.wav", 48000, 2, 4800);
    expectPendingThenLoaded<CorvoPCMSample>(folder / "w48.wav", 44100.0f);
    expectPendingThenLoaded<XandelPCMSample>(folder / "w48.wav", 44100.0f);
    expectPendingThenLoaded<TolvarSample>(folder / "w48.wav", 192000.0f);
}

TEST(SampleVariants, WhatEachHoldsAfterLoadingOrFailing) {
    TempDir folder;
    sample_fixtures::writeAudio(folder / "w48.wav", 48000, 2, 4800);
    sample_fixtures::writeAudio(folder / "six.wav", 44100, 6, 1000);
    sample_fixtures::writeAudio(folder / "mono.wav", 22050, 1, 22050 * 6);
    sample_fixtures::writeAudio(folder / "empty.wav", 22050, 1, 0);
    sample_fixtures::writeCrvo(folder / "kick.crvo", std::vector<int16_t>(100, 5), 44100, 1);
    struct Case {
        const char* file;
        float seconds;
        Held corvo, xandel, tolvar;
    };
    const Case cases[] = {
        {"w48.wav", 10.0f, {44100, 2, 4410}, {44100, 2, 4410}, {44100, 2, 4410}},
        {"six.wav", 10.0f, {44100, 2, 1000}, {44100, 2, 1000}, {44100, 2, 1000}},
        {"mono.wav", 5.0f, {22050, 1, 110250}, {22050, 1, 110250}, {22050, 1, 110250}},
        {"w48.wav", 0.0f, {44100, 2, 0}, {44100, 1, 0}, {44100, 2, 0}},
        // A file with a format but no frames: the capped rate; no channels, or one.
        {"empty.wav", 10.0f, {22050, 0, 0}, {22050, 1, 0}, {22050, 0, 0}},
        {"missing.wav", 10.0f, {0, 0, 0}, {44100, 1, 0}, {0, 0, 0}},
        // Only the pad instruments' sample reads ".crvo" files.
        {"kick.crvo", 10.0f, {44100, 1, 100}, {44100, 1, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (const bool async : {false, true}) {
            CorvoPCMSample corvo(folder / c.file, c.seconds, async);
            XandelPCMSample xandel(folder / c.file, c.seconds, async);
            TolvarSample tolvar(folder / c.file, c.seconds, async);
            // Ends the loads' own holds too, before the samples go.
            CorvoPCMSample::waitForPendingLoads();
            XandelPCMSample::waitForPendingLoads();
            TolvarSample::waitForPendingLoads();
            SCOPED_TRACE(std::string(c.file) + (async ? " async" : " sync"));
            EXPECT_EQ(heldBy(corvo), c.corvo);
            EXPECT_EQ(heldBy(xandel), c.xandel);
            EXPECT_EQ(heldBy(tolvar), c.tolvar);
            EXPECT_EQ(xandel.data().size(), size_t(xandel.length()) * xandel.channels());
            // Read in one go or in chunks, the audio is the decoder's.
            if (c.xandel.length > 0) {
                EXPECT_EQ(xandel.data(), corvo.data());
                EXPECT_EQ(tolvar.data(), corvo.data());
            }
        }
    }
    XandelPCMSample none("", 10.0f, false);
    EXPECT_EQ(heldBy(none), (Held{44100, 1, 0}));
}

// A sample file that cannot be read (garbage in a WAV's place, a header whose sample size
// would be misread as noise) is a load problem naming the file, which fails the render
// instead of leaving the pad silent.
TEST(SampleVariants, AnUnreadableSampleIsALoadProblemNamingTheFile) {
    TempDir folder;
    sample_fixtures::writeAudio(folder / "good.wav", 44100, 2, 4410);
    std::string bytes;
    {
        std::ifstream in(folder / "good.wav", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(folder / "garbage.wav", std::ios::binary) << std::string(bytes.size(), '\x5a');
    std::string sevenBits = bytes;
    sevenBits[34] = 7; // bits a sample, in a plain header
    std::ofstream(folder / "seven.wav", std::ios::binary) << sevenBits;
    const auto problem = [](const std::string& path) {
        const auto all = velmar::sorvik::plugin::LoadProblems::all();
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& p) { return p.find(path) != std::string::npos; });
    };
    for (const char* name : {"garbage.wav", "seven.wav"}) {
        SCOPED_TRACE(name);
        const std::string path = folder / name;
        testing::internal::CaptureStderr();
        XandelPCMSample xandel(path, 10.0f, false);
        TolvarSample tolvar(path, 10.0f, false);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(xandel.length(), 0u);
        EXPECT_EQ(tolvar.length(), 0u);
        EXPECT_TRUE(problem(path));
        EXPECT_NE(said.find(path), std::string::npos) << said;
    }
    XandelPCMSample good(folder / "good.wav", 10.0f, false);
    EXPECT_EQ(good.length(), 4410u);
    EXPECT_FALSE(problem(folder / "good.wav"));
}

TEST(XandelPCMSampleCenter, OneWorkerPerCoreAndTheDelayedSweep) {
    TempDir folder;
    sample_fixtures::writeAudio(folder / "a.wav", 44100, 1, 1000);
    fnd::VirtualClock clock;
    XandelPCMSampleCenter center(&clock);
    EXPECT_EQ(center.workerCount(), std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(center.loadSampleAsync_("", 10.0f), nullptr);
    XandelPCMSample* first = center.loadSampleAsync_(folder / "a.wav", 10.0f);
    EXPECT_EQ(center.loadSampleAsync_(folder / "a.wav", 10.0f), first);
    XandelPCMSample::waitForPendingLoads();
    EXPECT_EQ(first->retainCount(), 2u);
    EXPECT_EQ(first->length(), 1000u);

    center.unloadSample_(folder / "a.wav", 10.0f);
    center.unloadSample_(folder / "a.wav", 10.0f);
    EXPECT_TRUE(center.sweepPending());
    EXPECT_EQ(center.cachedSamples(), 1u); // kept for 4 seconds
    clock.advance(4.0);
    center.poke();
    center.waitUntilIdle();
    EXPECT_EQ(center.cachedSamples(), 0u);
}

TEST(TolvarSampleCenter, FreesTheLastReleasedSampleOnTheReadingQueue) {
    TempDir folder;
    sample_fixtures::writeAudio(folder / "a.wav", 44100, 1, 1000);
    TolvarSampleCenter center;
    EXPECT_EQ(center.workerCount(), 1u);
    TolvarSample* first = center.loadSampleAsync_(folder / "a.wav", 10.0f);
    EXPECT_EQ(center.loadSampleAsync_(folder / "a.wav", 10.0f), first);
    TolvarSample::waitForPendingLoads();
    EXPECT_EQ(first->length(), 1000u);

    center.unloadSample_(folder / "a.wav", 10.0f);
    EXPECT_EQ(center.cachedSamples(), 1u); // still held once
    center.unloadSample_(folder / "a.wav", 10.0f);
    TolvarSample::waitForPendingLoads();
    EXPECT_EQ(center.cachedSamples(), 0u);
    EXPECT_FALSE(center.sweepPending());           // the pool is never used
    center.unloadSample_(folder / "a.wav", 10.0f); // no longer cached: nothing happens
}

} // namespace
