// The loop decoding library the loop player links: a flat interface that decodes our own
// loop container (a RIFF/WAVE file with one extra "rxlp" chunk, extension "rx2") into its
// information record, its slice table and each slice's audio as floats, and renders an
// audition of the whole loop at a chosen tempo. The only shared state is the atomic flag
// that REXInitializeDLL sets. Files from other programs answer "not a usable loop".
#pragma once

#include <cstddef>
#include <cstdint>

namespace rex {

enum REXError : int32_t {
    kREXNoError = 1,
    kREXInvalidArgument = 100,
    kREXInvalidSlice = 101,
    kREXFileTooLarge = 102,
    kREXFileCorrupt = 103,
    kREXUnsupportedFormat = 104,
    kREXBufferTooSmall = 105,
    kREXNotInitialized = 200,
};

// Nine 32-bit fields, 36 bytes.
struct REXInfo {
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t sliceCount = 0;
    int32_t tempo = 0;         // beats per minute x 1000
    int32_t originalTempo = 0; // the tempo the loop was authored at, x 1000
    int32_t ppqLength = 0;     // 15360 per quarter note
    int32_t timeSignNumerator = 0;
    int32_t timeSignDenominator = 0;
    int32_t bitDepth = 0;
};
static_assert(sizeof(REXInfo) == 36);

struct REXSliceInfo {
    int32_t ppqPosition = 0;
    int32_t sampleLength = 0; // frames
};
static_assert(sizeof(REXSliceInfo) == 8);

struct REXLoop;
using REXHandle = REXLoop*;
using REXProgressCallback = int32_t (*)(int32_t percent, void* user);

// The largest file REXCreate reads; larger ones are refused before any byte is read.
inline constexpr size_t kREXMaximumFileSize = size_t(64) << 20;
inline constexpr int32_t kREXPPQPerQuarter = 15360;

REXError REXInitializeDLL();
void REXUninitializeDLL();
// Decodes a whole file held in memory. A refusal prints one line on standard error.
REXError REXCreate(REXHandle* handle, const void* buffer, size_t size, REXProgressCallback callback,
                   void* user);
void REXDelete(REXHandle* handle);
// With a null handle and size 0 it tells whether the library is initialised.
REXError REXGetInfo(REXHandle handle, int32_t infoSize, REXInfo* info);
REXError REXGetSliceInfo(REXHandle handle, int32_t slice, int32_t infoSize, REXSliceInfo* info);
// The slice's frames as floats from -1 to 1; right may be null for a mono loop.
REXError REXRenderSlice(REXHandle handle, int32_t slice, int32_t frames, float* outputs[2]);

// Audition: the slices placed at their PPQ positions at the preview tempo, resampled to
// the output rate.
REXError REXSetOutputSampleRate(REXHandle handle, int32_t rate);
REXError REXSetPreviewTempo(REXHandle handle, int32_t tempo);
REXError REXStartPreview(REXHandle handle);
REXError REXStopPreview(REXHandle handle);
REXError REXRenderPreviewBatch(REXHandle handle, int32_t frames, float* outputs[2]);

// trunc(value x count / range) held to 0 ... count - 1: the pick of one of count
// entries by a value from 0 to range - 1.
int32_t scaleTruncClip(int64_t value, int32_t count, int64_t range);

} // namespace rex
