// The Saltrim framework's chunks and files, read into one long-lived instrument. The first
// byte of the input picks the loader, the rest is its data: the host's bank chunk (raw or
// compressed) and program chunk, the bank (".fxb") and program (".fxp") chunk files, a
// program chunk file into a stored program, the framework's own image files (all data,
// bank, program, global, control-change map), and bank and program chunk files handed over
// in memory. The state is read back after each.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "wrapper/SR4VstWrapper.h"

namespace {

SR4::CSR4Vst& instrument() {
    static const auto wrapper = [] {
        auto w = std::make_unique<CSR4VstWrapper>(44100.0f);
        w->setSampleRate(44100.0f);
        w->setBlockSize(256);
        w->resume();
        return w;
    }();
    return *wrapper->engine();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    SR4::CSR4Vst& vst = instrument();
    const int kind = data[0] % 12;
    std::vector<uint8_t> body(data + 1, data + size);
    const auto file = [&](const char* name) { return fuzz::writeScratchFile(name, body.data(), body.size()); };
    switch (kind) {
    case 0:
        vst.setChunk(body.data(), int32_t(body.size()), false);
        break;
    case 1:
        vst.setChunk(body.data(), int32_t(body.size()), true);
        break;
    case 2:
        vst.LoadChunkFromFile(file("bank.fxb").c_str(), false);
        break;
    case 3:
        vst.LoadChunkFromFile(file("program.fxp").c_str(), true);
        break;
    case 4:
        vst.LoadChunkFromFile(file("stored.fxp").c_str(), 7, 127);
        break;
    case 5:
        vst.LoadAllDataFromFile(file("all.sr4all").c_str(), false);
        break;
    case 6:
        vst.LoadBankDataFromFile(file("bank.sr4bank").c_str(), false);
        break;
    case 7:
        vst.LoadProgDataFromFile(file("program.sr4prog").c_str(), false);
        break;
    case 8:
        vst.LoadGlobalDataFromFile(file("global.sr4global").c_str(), false);
        break;
    case 9:
        vst.LoadCCMapDataFromFile(file("map.cmap").c_str(), false);
        break;
    default:
        vst.LoadChunkFromMemory(body.data(), body.size(), kind == 11, false);
        break;
    }
    // The state read back: the whole image each time, the deflated bank chunk made from it
    // only after the image changed (deflating it is most of an input's cost otherwise).
    static std::vector<uint8_t> kept;
    void* out = nullptr;
    const auto same = [&] {
        const int length = vst.GetAllData(&out);
        const auto* image = static_cast<const uint8_t*>(out);
        return out && kept.size() == size_t(length) && std::memcmp(kept.data(), image, kept.size()) == 0;
    };
    if (!same()) {
        vst.getChunk(&out, false);
        const int length = vst.GetAllData(&out);
        const auto* image = static_cast<const uint8_t*>(out);
        kept.assign(image, image + (out ? length : 0));
    }
    vst.getChunk(&out, true);
    char name[64] = {};
    vst.getProgramName(name);
    return 0;
}
