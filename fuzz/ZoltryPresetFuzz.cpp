// The workstation's factory preset images. The first byte picks the image (0 combinations,
// 1 programs, 2 drum kits), the next four its length (little endian, modulo the layout's
// size + 2), the rest patches a zero image (its first bytes also pick the record number and
// two slots). An image shorter than its layout must count as missing; every other one must
// play, preview and name the slots' records from inside the images, whatever the records say.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "app/CQ9Vst.h"
#include "app/Q9Preset.h"

namespace {

using velmar::q9app::CQ9Host;
using velmar::q9app::CQ9Vst;
using velmar::q9app::Q9Preset;

constexpr size_t kSizes[3] = {Q9Preset::kCombinationImageSize, Q9Preset::kProgramImageSize,
                              Q9Preset::kDrumKitImageSize};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CQ9Vst vst(nullptr);
    static const bool ready = vst.Initialize();
    if (!ready || size < 5)
        return 0;
    CQ9Host& host = *vst.GetHost();
    Q9Preset& preset = *host.GetPreset();
    const int kind = data[0] % 3;
    uint32_t length;
    std::memcpy(&length, data + 1, 4);
    length %= uint32_t(kSizes[kind] + 2);
    for (int k = 0; k < 3; ++k) {
        std::vector<uint8_t> image(kSizes[k]);
        if (k == kind) {
            fuzz::applyPatches(image, data, size, 5);
            image.resize(length);
        }
        const bool taken = preset.SetImage(k, image.data(), image.size());
        if (taken != (image.size() >= kSizes[k]))
            __builtin_trap();
    }
    if (!preset.IsLoaded() && !host.GetProgNameInBank(0, 0).empty())
        __builtin_trap();

    std::vector<float> left(32), right(32);
    float* out[2] = {left.data(), right.data()};
    const int number = size > 5 ? data[5] : 0;
    // Two slots the input picks (bytes 6 and 7; slot 0 and the last without them): loading
    // every slot for each input made the target run a few inputs a second, and the fuzzer
    // reaches each slot through these bytes.
    const int banks[2] = {size > 6 ? data[6] % CQ9Host::kBanks : 0,
                          size > 7 ? data[7] % CQ9Host::kBanks : CQ9Host::kBanks - 1};
    for (const int bank : banks) {
        host.SetMode(0, true);
        host.LoadCombination(bank, number);
        host.LoadPreviewCombination(bank, number);
        host.VstProcessReplacing(nullptr, out, 32);
        host.SetMode(1, true);
        host.LoadProgram(bank % 8, bank, number, false);
        host.LoadDrumKit(bank % 8, bank, number);
        host.LoadPreviewProgram(bank % 8, bank, number);
        host.LoadPreviewDrumKitFromBrowser(bank % 8, bank, number);
        host.VstProcessReplacing(nullptr, out, 32);
        host.HideBrowserLayer();
        (void)host.GetCombiNameInBank(bank, number);
        (void)host.GetProgNameInBank(bank, number);
        (void)host.GetDrumKitNameInBank(bank, number);
        (void)host.GetCombiInst(bank, number);
        (void)host.GetProgCharacter(bank, number);
        (void)host.GetDrumKitInst(bank, number);
        (void)host.GetWaveName(bank % 8, 0);
        (void)host.GetDrumSampleName(bank % 8);
    }
    return 0;
}
