// The workstation's card libraries and best bank as files. The first byte picks the file
// (0: library 1, 1: library 2, 2: the best bank), the next four give its length (little
// endian, modulo the image size + 2, so files run short, exact and one byte long), the rest
// patches the host's own image of that bank. A file shorter than its image must leave the
// bank as it was; a whole one must land byte for byte. Then the loaded records are played,
// named and previewed, which must stay inside every table and buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CQ9Vst.h"
#include "app/Q9Preset.h"

namespace {

using velmar::q9app::COMBI;
using velmar::q9app::CQ9Host;
using velmar::q9app::CQ9Vst;
using velmar::q9app::DRUMKIT;
using velmar::q9app::PROG;
using velmar::q9app::Q9Preset;

// One library's records in the host's banks, in the file's order, into `image` (kept from one
// input to the next, so its 1.7 MB is not mapped afresh for each).
void LibraryImage(CQ9Host& host, int library, std::vector<uint8_t>& image) {
    const int first = library == 0 ? 37 : 40;
    image.resize(CQ9Host::kLibraryImageSize);
    std::memcpy(image.data(), host.GetBankCombination(first, 0), 100 * sizeof(COMBI));
    std::memcpy(image.data() + 100 * sizeof(COMBI), host.GetBankProgram(first, 0), 100 * sizeof(PROG));
    std::memcpy(image.data() + 100 * (sizeof(COMBI) + sizeof(PROG)), host.GetBankDrumKit(first, 0),
                40 * sizeof(DRUMKIT));
}

void BestImage(CQ9Host& host, std::vector<uint8_t>& image) {
    const auto* first = reinterpret_cast<const uint8_t*>(host.GetBankProgram(39, 0));
    image.assign(first, first + CQ9Host::kBestImageSize);
}

void ImageOf(CQ9Host& host, int kind, std::vector<uint8_t>& image) {
    if (kind == 2)
        BestImage(host, image);
    else
        LibraryImage(host, kind, image);
}

// The records of each bank played, named and previewed, the combinations in their mode and
// then the programs and kits in theirs: one change into each mode, which resets every voice.
void Play(CQ9Host& host, const std::vector<int>& banks, int number) {
    static std::vector<float> buffers[2] = {std::vector<float>(32), std::vector<float>(32)};
    float* out[2] = {buffers[0].data(), buffers[1].data()};
    host.SetMode(0, true);
    for (int bank : banks) {
        host.LoadCombination(bank, number);
        host.LoadPreviewCombination(bank, number);
        host.VstProcessReplacing(nullptr, out, 32);
        host.RestoreCombination();
    }
    host.SetMode(2, true);
    for (int bank : banks) {
        host.LoadProgram(0, bank, number, false);
        host.LoadDrumKit(0, bank, number);
        host.LoadPreviewProgram(0, bank, number);
        host.LoadPreviewDrumKitFromBrowser(0, bank, number);
        host.MidiInProc(0x90, 60, 100, 0);
        host.VstProcessReplacing(nullptr, out, 32);
        host.MidiInProc(0x80, 60, 0, 0);
        host.HideBrowserLayer();
        (void)host.GetCombiNameInBank(bank, number);
        (void)host.GetProgNameInBank(bank, number);
        (void)host.GetDrumKitNameInBank(bank, number);
        (void)host.GetWaveName(0, 0);
        (void)host.GetWaveName(0, 1);
        (void)host.GetDrumSampleName(0);
        (void)host.GetProgramName();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CQ9Vst vst(nullptr);
    static const bool ready = [] {
        if (!vst.Initialize())
            return false;
        // Zero factory images of the right sizes, so that loads and the best bank run.
        Q9Preset& preset = *vst.GetHost()->GetPreset();
        const std::vector<uint8_t> combi(Q9Preset::kCombinationImageSize), prog(Q9Preset::kProgramImageSize),
            kits(Q9Preset::kDrumKitImageSize);
        return preset.SetImage(0, combi.data(), combi.size()) && preset.SetImage(1, prog.data(), prog.size()) &&
               preset.SetImage(2, kits.data(), kits.size());
    }();
    if (!ready || size < 5)
        return 0;
    CQ9Host& host = *vst.GetHost();
    const int kind = data[0] % 3;
    uint32_t length;
    std::memcpy(&length, data + 1, 4);
    const size_t imageSize = kind == 2 ? CQ9Host::kBestImageSize : CQ9Host::kLibraryImageSize;
    length %= uint32_t(imageSize + 2);
    static std::vector<uint8_t> before, file, after;
    ImageOf(host, kind, before);
    file.assign(before.begin(), before.end());
    fuzz::applyPatches(file, data, size, 5);
    file.resize(length, 0x5A);
    const std::string path = fuzz::writeScratchFile("zoltry.cards", file.data(), file.size());
    const std::string missing = fuzz::scratchFolder() + "/missing.cards";
    if (kind == 2)
        host.LoadBest(path);
    else
        host.LoadLibrary(kind == 0 ? path : missing, kind == 1 ? path : missing);

    ImageOf(host, kind, after);
    const bool whole = file.size() >= imageSize;
    if (whole ? std::memcmp(after.data(), file.data(), imageSize) != 0 : after != before)
        __builtin_trap();

    static const std::vector<int> banks[3] = {{37, 38}, {40, 41}, {39}};
    const int number = size > 5 ? data[5] % 50 : 0;
    Play(host, banks[kind], kind == 2 ? number * 2 : number);
    if (kind == 2 && !host.SaveBest(fuzz::scratchFolder() + "/best.cards"))
        __builtin_trap();
    return 0;
}
