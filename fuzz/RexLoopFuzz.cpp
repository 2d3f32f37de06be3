// Loop files: decoded whole by the loop library, then every slice rendered and a few
// audition batches, as the loop player's loader does.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rex/RexLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rex::REXInitializeDLL();
    rex::REXHandle handle = nullptr;
    if (rex::REXCreate(&handle, data, size, nullptr, nullptr) != rex::kREXNoError)
        return 0;
    rex::REXInfo info;
    rex::REXGetInfo(handle, sizeof info, &info);
    for (int32_t i = 0; i < info.sliceCount; ++i) {
        rex::REXSliceInfo slice;
        if (rex::REXGetSliceInfo(handle, i, sizeof slice, &slice) != rex::kREXNoError)
            continue;
        std::vector<float> left(static_cast<size_t>(slice.sampleLength) + 1), right(left.size());
        float* outputs[2] = {left.data(), right.data()};
        rex::REXRenderSlice(handle, i, slice.sampleLength, outputs);
    }
    rex::REXSetOutputSampleRate(handle, 44100);
    rex::REXStartPreview(handle);
    float left[64], right[64];
    float* outputs[2] = {left, right};
    for (int batch = 0; batch < 64; ++batch)
        rex::REXRenderPreviewBatch(handle, 64, outputs);
    rex::REXStopPreview(handle);
    rex::REXDelete(&handle);
    return 0;
}
