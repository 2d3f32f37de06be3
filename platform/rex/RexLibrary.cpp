/*
 * Decodes a loop file held in memory into a heap object and answers the rest of the interface from
 * that object. REXCreate makes the object, the getters and REXRenderSlice read its decoded tables,
 * and REXDelete frees it. The preview calls share its tempo, output rate and frame counter, and
 * each rendered batch moves the counter on. Those fields are plain, so calls that change one
 * handle must not overlap with others on it. The atomic flag guards only REXCreate and REXGetInfo,
 * so REXInitializeDLL has to come before them.
 */
#include "rex/RexLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "rex/LoopContainer.h"

namespace rex {

struct REXLoop {
    LoopContainer loop;
    // Holds until REXSetOutputSampleRate changes it; it is not taken from the loop's own sample
    // rate.
    int32_t outputRate = 44100;
    int32_t previewTempo = 0;
    bool previewing = false;
    int64_t previewFrame = 0; // output frames rendered since the preview started
};

namespace {

std::atomic<bool> gInitialized{false};

bool initialized() {
    return gInitialized.load(std::memory_order_acquire);
}

// The source value of one channel at a fractional frame of a slice, 0 outside it.
float sliceValue(const REXLoop& l, int channel, int32_t slice, double frame) {
    const int64_t length = l.loop.slices[size_t(slice)].sampleLength;
    if (frame < 0.0 || frame >= double(length))
        return 0.0f;
    const int64_t base = l.loop.sliceStarts[size_t(slice)];
    const int64_t i = int64_t(frame);
    const double t = frame - double(i);
    const std::vector<float>& audio = l.loop.audio[size_t(channel)];
    const float a = audio[size_t(base + i)];
    // The last frame blends towards 0, because the next value in the audio belongs to another
    // slice. In a slice of 1000 frames, 999.5 gives half of frame 999.
    const float b = i + 1 < length ? audio[size_t(base + i + 1)] : 0.0f;
    return float(a + (b - a) * t);
}

} // namespace

REXError REXInitializeDLL() {
    // The release store pairs with the acquire load in initialized().
    gInitialized.store(true, std::memory_order_release);
    return kREXNoError;
}

void REXUninitializeDLL() {
    gInitialized.store(false, std::memory_order_release);
}

// The caller's handle is cleared before the other checks, so every later refusal leaves it null.
// The progress callback is ignored.
REXError REXCreate(REXHandle* handle, const void* buffer, size_t size, REXProgressCallback, void*) {
    if (handle == nullptr)
        return kREXInvalidArgument;
    *handle = nullptr;
    if (!initialized())
        return kREXNotInitialized;
    if (buffer == nullptr || size == 0)
        return kREXInvalidArgument;
    if (size > kREXMaximumFileSize) {
        std::fprintf(stderr, "rex : a loop file of %zu bytes is above the %zu-byte limit; refused\n", size,
                     kREXMaximumFileSize);
        return kREXFileTooLarge;
    }
    std::string error;
    std::optional<LoopContainer> loop =
        LoopContainer::decode(static_cast<const uint8_t*>(buffer), size, error);
    if (!loop) {
        std::fprintf(stderr, "rex : not a usable loop (%s)\n", error.c_str());
        return kREXFileCorrupt;
    }
    // Only the decoded loop is given here; the preview fields take their default values.
    REXLoop* created = new (std::nothrow) REXLoop{std::move(*loop)};
    if (created == nullptr)
        return kREXFileCorrupt;
    // An audition runs at the loop's own tempo unless REXSetPreviewTempo is called.
    created->previewTempo = created->loop.info.tempo;
    *handle = created;
    return kREXNoError;
}

// Clearing the caller's variable makes a second call on it harmless, since deleting null does
// nothing. Other copies of the handle are left dangling.
void REXDelete(REXHandle* handle) {
    if (handle == nullptr)
        return;
    delete *handle;
    *handle = nullptr;
}

// The flag is tested before the arguments, so a call with a null handle can tell the two states
// apart: kREXNotInitialized or kREXInvalidArgument.
REXError REXGetInfo(REXHandle handle, int32_t infoSize, REXInfo* info) {
    if (!initialized())
        return kREXNotInitialized;
    if (handle == nullptr || info == nullptr)
        return kREXInvalidArgument;
    // A larger size is accepted, but only sizeof(REXInfo) bytes are written.
    if (infoSize < int32_t(sizeof(REXInfo)))
        return kREXBufferTooSmall;
    *info = handle->loop.info;
    return kREXNoError;
}

REXError REXGetSliceInfo(REXHandle handle, int32_t slice, int32_t infoSize, REXSliceInfo* info) {
    if (handle == nullptr || info == nullptr)
        return kREXInvalidArgument;
    if (infoSize < int32_t(sizeof(REXSliceInfo)))
        return kREXBufferTooSmall;
    if (slice < 0 || slice >= handle->loop.info.sliceCount)
        return kREXInvalidSlice;
    *info = handle->loop.slices[size_t(slice)];
    return kREXNoError;
}

REXError REXRenderSlice(REXHandle handle, int32_t slice, int32_t frames, float* outputs[2]) {
    if (handle == nullptr || outputs == nullptr || outputs[0] == nullptr || frames < 0)
        return kREXInvalidArgument;
    if (slice < 0 || slice >= handle->loop.info.sliceCount)
        return kREXInvalidSlice;
    const int32_t length = handle->loop.slices[size_t(slice)].sampleLength;
    const int64_t base = handle->loop.sliceStarts[size_t(slice)];
    const int channels = handle->loop.info.channels;
    for (int c = 0; c < 2; ++c) {
        float* out = outputs[c];
        if (out == nullptr)
            continue;
        // For a mono loop min(c, 0) is 0, so both outputs receive the same channel.
        const std::vector<float>& audio = handle->loop.audio[size_t(std::min(c, channels - 1))];
        // Frames past the slice's end become silence: asking for 1200 from a slice of 1000 gives
        // 200 zeros, not the start of the next slice.
        for (int32_t f = 0; f < frames; ++f)
            out[f] = f < length ? audio[size_t(base + f)] : 0.0f;
    }
    return kREXNoError;
}

REXError REXSetOutputSampleRate(REXHandle handle, int32_t rate) {
    if (handle == nullptr || rate < 8000 || rate > 192000)
        return kREXInvalidArgument;
    handle->outputRate = rate;
    return kREXNoError;
}

// The position is worked out from the frame count, so a change during a preview moves it: at 44100
// Hz, frame 44100 is tick 30720 at 120 BPM but tick 15360 at 60 BPM.
REXError REXSetPreviewTempo(REXHandle handle, int32_t tempo) {
    if (handle == nullptr || tempo <= 0)
        return kREXInvalidArgument;
    handle->previewTempo = tempo;
    return kREXNoError;
}

REXError REXStartPreview(REXHandle handle) {
    if (handle == nullptr)
        return kREXInvalidArgument;
    handle->previewing = true;
    handle->previewFrame = 0;
    return kREXNoError;
}

REXError REXStopPreview(REXHandle handle) {
    if (handle == nullptr)
        return kREXInvalidArgument;
    handle->previewing = false;
    return kREXNoError;
}

// Each output frame is turned into a tick, the tick into a slice, and the distance from the
// slice's start into a source frame. At 120 BPM and 44100 Hz a frame is 2 x 15360 / 44100, about
// 0.697 ticks. Tempo moves the slices but leaves their pitch alone, as only the two sample rates
// set the reading speed.
REXError REXRenderPreviewBatch(REXHandle handle, int32_t frames, float* outputs[2]) {
    if (handle == nullptr || outputs == nullptr || outputs[0] == nullptr || frames < 0 || frames > 64)
        return kREXInvalidArgument;
    const REXLoop& l = *handle;
    const int32_t count = l.loop.info.sliceCount;
    const int channels = l.loop.info.channels;
    // Ticks per output frame at the preview tempo, and source frames per output frame.
    const double ticksPerFrame = double(l.previewTempo) / 1000.0 / 60.0 * kREXPPQPerQuarter / l.outputRate;
    const double sourcePerFrame = double(l.loop.info.sampleRate) / l.outputRate;
    for (int32_t f = 0; f < frames; ++f) {
        // Counting from the preview's start, instead of adding up steps, keeps rounding errors
        // from growing over the batches.
        const int64_t frame = l.previewFrame + f;
        const double tick = double(frame) * ticksPerFrame;
        float values[2] = {0.0f, 0.0f};
        // Past the loop's length the output stays silent; the preview does not wrap round.
        if (l.previewing && tick < double(l.loop.info.ppqLength)) {
            // The last slice that starts at or before this tick sounds.
            int32_t lo = 0, hi = count - 1, slice = -1;
            // The binary search needs ascending positions. With slices at 0 and 15360, tick 20000
            // accepts slice 0, then slice 1, and stops. Before the first slice's position the
            // result stays -1 and nothing sounds.
            while (lo <= hi) {
                const int32_t mid = (lo + hi) / 2;
                if (double(l.loop.slices[size_t(mid)].ppqPosition) <= tick) {
                    slice = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            if (slice >= 0) {
                // The start is rounded to a whole output frame, so at equal sample rates the
                // source positions are whole and the samples pass through without blending.
                const double startFrame =
                    std::round(double(l.loop.slices[size_t(slice)].ppqPosition) / ticksPerFrame);
                const double source = (double(frame) - startFrame) * sourcePerFrame;
                for (int c = 0; c < channels; ++c)
                    values[c] = sliceValue(l, c, slice, source);
            }
        }
        outputs[0][f] = values[0];
        if (outputs[1] != nullptr)
            outputs[1][f] = channels == 2 ? values[1] : values[0];
    }
    // The counter advances even while stopped; REXStartPreview sets it back to 0.
    handle->previewFrame += frames;
    return kREXNoError;
}

int32_t scaleTruncClip(int64_t value, int32_t count, int64_t range) {
    if (count <= 0 || range <= 0)
        return 0;
    // Multiplying before dividing keeps the fraction until the cut: 65535 x 3 / 65536 gives 2. A
    // value beyond the range is clamped, so 70000 x 2 / 65536 also gives 2 but returns 1.
    const int64_t scaled = value * count / range;
    return int32_t(std::clamp<int64_t>(scaled, 0, count - 1));
}

} // namespace rex
