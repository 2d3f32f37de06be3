// The workstation's VST program and bank files. The first byte picks the kind (0: the rest
// is a program file, 1: a bank file; 2: the host's own program file, 3: its bank file with
// the image uncompressed, 4: its bank file as saved, each patched by the rest: a 32-bit
// offset modulo the file's size, a length byte and that many bytes, repeated). A refused
// file must leave the host's state exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "ZoltryFuzzHost.h"
#include "app/CNqtFile.h"

using velmar::q9app::CNqtFile;
using velmar::q9app::CQ9Host;

namespace {

// The host's program or bank file as SaveChunk writes it.
std::vector<uint8_t> saveNow(CQ9Host& host, bool program) {
    const std::string path = fuzz::scratchFolder() + "/saved.fx";
    {
        CNqtFile file;
        if (!file.Open(path.c_str(), CNqtFile::kWrite | CNqtFile::kBinary) || !host.SaveChunk(&file, program))
            return {};
    }
    CNqtFile file;
    std::vector<uint8_t> bytes(4 << 20);
    if (!file.Open(path.c_str(), CNqtFile::kRead | CNqtFile::kBinary))
        return {};
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

// The host's program or bank file as it saves it now; saved again only after the state
// changed, since a save deflates the whole bank.
const std::vector<uint8_t>& saved(CQ9Host& host, bool program) {
    static std::vector<uint8_t> files[2];
    static uint64_t madeAt[2] = {UINT64_MAX, UINT64_MAX};
    if (madeAt[program] != fuzz::zoltryStateChanges()) {
        files[program] = saveNow(host, program);
        madeAt[program] = fuzz::zoltryStateChanges();
    }
    return files[program];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQ9Host* const instance = fuzz::zoltryHost();
    if (!instance || size == 0)
        return 0;
    CQ9Host& host = *instance;
    const int kind = data[0] % 5;
    const bool program = kind == 0 || kind == 2;
    // Kept from one input to the next with its room, as a bank file is megabytes.
    static std::vector<uint8_t> file;
    if (kind < 2) {
        file.assign(data + 1, data + size);
    } else if (kind == 3) {
        const std::vector<uint8_t>& image = fuzz::zoltryKeptState(host);
        file.assign(CQ9Host::sm_aiVstFxbHeader, CQ9Host::sm_aiVstFxbHeader + 160);
        std::memcpy(file.data() + 16, "VQQ9", 4);
        const uint32_t n = uint32_t(image.size());
        const uint8_t be[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
        std::memcpy(file.data() + 156, be, 4);
        file.insert(file.end(), image.begin(), image.end());
        fuzz::applyPatches(file, data, size, 1);
    } else {
        const std::vector<uint8_t>& image = saved(host, program);
        file.assign(image.begin(), image.end());
        fuzz::applyPatches(file, data, size, 1);
    }
    fuzz::zoltryLoadKeepsStateWhenRefused(host, file, "input.fx",
                                          [&](CNqtFile* f) { return host.LoadChunk(f, program, false); });
    return 0;
}
