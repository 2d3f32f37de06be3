/*
 * Runs the library on loops encoded in memory by the writer helpers and compares the results with
 * the audio and tables that went in. Opened pairs REXCreate with REXDelete, so most tests only
 * build bytes and look at the handle or the error. The initialisation flag is shared by the whole
 * process, which is why Opened sets it each time and the test that clears it sets it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "LoopWriter.h"
#include "rex/LoopContainer.h"
#include "rex/RexLibrary.h"

using namespace rex;

namespace {

struct Opened {
    REXHandle handle = nullptr;
    REXError error = kREXNoError;
    explicit Opened(const std::vector<uint8_t>& bytes) {
        REXInitializeDLL();
        error = REXCreate(&handle, bytes.data(), bytes.size(), nullptr, nullptr);
    }
    // After a refusal the handle is null, which REXDelete accepts.
    ~Opened() { REXDelete(&handle); }
};

// Only reorders the arguments: evenCut takes the slice count first.
loopwriter::LoopCut cutOf(int channels, int bits, int rate, int slices) {
    return loopwriter::evenCut(slices, channels, bits, rate);
}

// A writer's loop whose fields are changed after encoding, at the loop chunk's offsets.
std::vector<uint8_t> patched(size_t fieldIndex, int32_t value) {
    std::vector<uint8_t> bytes = loopwriter::writeLoop(cutOf(1, 16, 44100, 4));
    // The sum is 44, the first byte after the loop chunk's own id and size. Field 0, the magic, is
    // there; field 2, the tempo, is at 52 and field 4, the PPQ length, at 60.
    const size_t chunk = 12 + 8 + 16 + 8; // RIFF header, then "fmt " (16 bytes), then "rxlp"
    // The value is copied in the machine's byte order, which matches the file's fields on a
    // little-endian machine.
    std::memcpy(bytes.data() + chunk + 4 * fieldIndex, &value, 4);
    return bytes;
}

} // namespace

TEST(RexLibrary, TellsWhetherItIsInitialised) {
    REXUninitializeDLL();
    EXPECT_EQ(REXGetInfo(nullptr, 0, nullptr), kREXNotInitialized);
    REXHandle handle = nullptr;
    const std::vector<uint8_t> bytes = loopwriter::writeLoop(cutOf(1, 16, 44100, 2));
    EXPECT_EQ(REXCreate(&handle, bytes.data(), bytes.size(), nullptr, nullptr), kREXNotInitialized);
    REXInitializeDLL();
    // With the flag set, the same call gets as far as the null check and returns
    // kREXInvalidArgument.
    EXPECT_NE(REXGetInfo(nullptr, 0, nullptr), kREXNotInitialized);
}

TEST(RexLibrary, DecodesEveryFormatItWrites) {
    struct Case {
        int channels, bits, rate;
    };
    for (const Case c : {Case{1, 16, 44100}, Case{2, 16, 48000}, Case{1, 24, 48000}, Case{2, 24, 44100},
                         Case{2, 32, 44100}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.bits << " bit " << c.rate);
        loopwriter::LoopCut cut = cutOf(c.channels, c.bits, c.rate, 5);
        const std::vector<float> audio = loopwriter::generateAudio(cut);
        const LoopContainerSpec spec = loopwriter::cutLoop(cut, audio);
        Opened loop(encodeLoopContainer(spec));
        ASSERT_EQ(loop.error, kREXNoError);
        REXInfo info;
        ASSERT_EQ(REXGetInfo(loop.handle, sizeof info, &info), kREXNoError);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.bitDepth, c.bits);
        EXPECT_EQ(info.sliceCount, 5);
        EXPECT_EQ(info.tempo, 120000);
        EXPECT_EQ(info.ppqLength, 4 * 15360);
        // Checks both numbers at once: 4 x 10 + 4 is 44.
        EXPECT_EQ(info.timeSignNumerator * 10 + info.timeSignDenominator, 44);
        // The tolerance is one step of the integer format, since encoding rounds the generated
        // floats to it; 32-bit float gets a tiny margin.
        const double step = c.bits == 16 ? 1.0 / 32768 : c.bits == 24 ? 1.0 / 8388608 : 1e-7;
        int64_t first = 0;
        for (int s = 0; s < 5; ++s) {
            REXSliceInfo slice;
            ASSERT_EQ(REXGetSliceInfo(loop.handle, s, sizeof slice, &slice), kREXNoError);
            // Five even slices over 61440 ticks are 12288 apart, so slice 3 starts at 36864.
            EXPECT_EQ(slice.ppqPosition, s * 15360 * 4 / 5);
            std::vector<float> left(size_t(slice.sampleLength)), right(size_t(slice.sampleLength));
            float* outputs[2] = {left.data(), right.data()};
            ASSERT_EQ(REXRenderSlice(loop.handle, s, slice.sampleLength, outputs), kREXNoError);
            // Checks every 97th frame, which still spreads over the whole slice.
            for (int f = 0; f < slice.sampleLength; f += 97) {
                // `first` counts the frames of the earlier slices, so this is the frame's place in
                // the interleaved audio.
                const size_t at = size_t((first + f) * c.channels);
                EXPECT_NEAR(left[size_t(f)], audio[at], step);
                // For mono, channels - 1 is 0, so the right output must repeat the left one.
                EXPECT_NEAR(right[size_t(f)], audio[at + size_t(c.channels - 1)], step);
            }
            first += slice.sampleLength;
        }
        REXSliceInfo none;
        // Valid indices run from 0 to 4, so 5 is the first one refused.
        EXPECT_EQ(REXGetSliceInfo(loop.handle, 5, sizeof none, &none), kREXInvalidSlice);
    }
}

TEST(RexLibrary, RefusesLoopsItCannotUse) {
    const std::vector<uint8_t> good = loopwriter::writeLoop(cutOf(2, 16, 44100, 4));
    std::vector<uint8_t> cut = good;
    cut.resize(good.size() - 200);
    std::vector<uint8_t> wave = good;
    // Byte 36 is 12 + 8 + 16, where the id of the chunk after "fmt " stands.
    std::memcpy(wave.data() + 36, "junk", 4); // the loop chunk becomes unknown: a plain WAVE file
    std::vector<uint8_t> threeChannels = good;
    // The "fmt " body starts at byte 20: the channel count is at 22 and the sample rate at 24.
    threeChannels[22] = 3;
    std::vector<uint8_t> slowRate = good;
    const uint32_t rate = 4000;
    std::memcpy(slowRate.data() + 24, &rate, 4);
    loopwriter::LoopCut notAscending = cutOf(1, 16, 44100, 3);
    // The last two positions are equal, so the loop must be refused for not strictly rising.
    notAscending.ppqPositions = {0, 8000, 8000};
    LoopContainerSpec longSlices = loopwriter::cutLoop(cutOf(1, 16, 44100, 3), std::vector<float>(100));
    // The slice claims 1000 frames, though the loop was cut from only 100 frames of audio.
    longSlices.slices[2].sampleLength = 1000;
    loopwriter::LoopCut sixteenths = cutOf(1, 16, 44100, 2);
    sixteenths.timeSignDenominator = 16;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut short", cut},
        {"no loop chunk", wave},
        {"three channels", threeChannels},
        {"rate below 8 kHz", slowRate},
        {"tempo 0", patched(2, 0)},
        {"negative length", patched(4, -15360)},
        {"bad magic", patched(0, 0x12345678)},
        {"unknown version", patched(1, 7)},
        {"positions not ascending", loopwriter::writeLoop(notAscending)},
        {"lengths past the data", encodeLoopContainer(longSlices)},
        {"denominator 16", loopwriter::writeLoop(sixteenths)},
        {"not RIFF", std::vector<uint8_t>(64, 0x5A)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened loop(c.bytes);
        // Only the refusal and the null handle are checked, not which error code each case gives.
        EXPECT_NE(loop.error, kREXNoError);
        EXPECT_EQ(loop.handle, nullptr);
    }
    // The size cap is checked before a byte is read.
    REXHandle handle = nullptr;
    // The size passed is not the vector's own, so decoding that many bytes would run past its end.
    EXPECT_EQ(REXCreate(&handle, good.data(), kREXMaximumFileSize + 1, nullptr, nullptr), kREXFileTooLarge);
}

TEST(RexLibrary, PreviewPlacesSlicesAtTheirPositionsAt44100) {
    // Two slices of one beat each at 48 kHz: the first silent, the second a constant 0.5.
    LoopContainerSpec spec;
    spec.sampleRate = 48000;
    spec.bitDepth = 32;
    spec.ppqLength = 2 * 15360;
    // The first slice lasts 1000 source frames, about 919 output frames, so the preview has to
    // fill the rest of its beat with silence.
    spec.slices = {{0, 1000}, {15360, 24000}};
    spec.interleaved.assign(1000, 0.0f);
    // resize writes 0.5 only into the 24000 added frames; the first 1000 stay 0.
    spec.interleaved.resize(25000, 0.5f);
    Opened loop(encodeLoopContainer(spec));
    ASSERT_EQ(loop.error, kREXNoError);
    ASSERT_EQ(REXSetOutputSampleRate(loop.handle, 44100), kREXNoError);
    ASSERT_EQ(REXSetPreviewTempo(loop.handle, 120000), kREXNoError);
    ASSERT_EQ(REXStartPreview(loop.handle), kREXNoError);
    // One second at 120 BPM is two beats: 44100 frames, the second slice from frame 22050.
    std::vector<float> left(44100), right(44100);
    for (int at = 0; at < 44100; at += 64) {
        // 44100 is 689 batches of 64 and a last one of 4 frames.
        const int n = std::min(64, 44100 - at);
        float* outputs[2] = {left.data() + at, right.data() + at};
        ASSERT_EQ(REXRenderPreviewBatch(loop.handle, n, outputs), kREXNoError);
    }
    EXPECT_EQ(left[22000], 0.0f);
    EXPECT_EQ(left[22049], 0.0f);
    // Frame 22050 itself is not checked, as its tick equals 15360 only up to floating-point
    // rounding.
    EXPECT_FLOAT_EQ(left[22051], 0.5f);
    // 24000 frames at 48 kHz last 22050 frames at 44.1 kHz: the slice sounds to the end.
    EXPECT_FLOAT_EQ(left[44090], 0.5f);
    // The loop is mono, so the right output is a copy of the left.
    EXPECT_EQ(right[30000], left[30000]);
    REXStopPreview(loop.handle);
}

TEST(RexLibrary, ScaleTruncClipPicksWithinTheCount) {
    EXPECT_EQ(scaleTruncClip(0, 3, 65536), 0);
    EXPECT_EQ(scaleTruncClip(65535, 3, 65536), 2);
    EXPECT_EQ(scaleTruncClip(32768, 2, 65536), 1);
    // 140000 / 65536 cuts to 2, which is held to the last index, 1.
    EXPECT_EQ(scaleTruncClip(70000, 2, 65536), 1);
    // A count of 0 has no entry to pick and returns 0 before any division.
    EXPECT_EQ(scaleTruncClip(5, 0, 65536), 0);
}
