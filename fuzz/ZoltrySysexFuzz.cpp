// SysEx dumps of both models. The first byte picks the kind (0: the rest is the dump; 1..15
// a generated dump of that form, patched by the rest: a 32-bit offset modulo the dump's
// size, a length byte and that many bytes, repeated; its bit 7 asks for validation only).
// A dump that is refused must leave the host's state exactly as it was; no dump may make
// the import read or write outside its buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "ZoltryFuzzHost.h"
#include "frameworks/ZoltryPlugin/tests/SysexDumpWriter.h"

using velmar::q9app::CQ9Host;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQ9Host* const instance = fuzz::zoltryHost();
    if (!instance || size == 0)
        return 0;
    CQ9Host& host = *instance;
    const auto& forms = zoltry_test::AllDumpForms();
    const int kind = (data[0] & 0x7F) % int(forms.size() + 1);
    const bool validateOnly = (data[0] & 0x80) != 0;
    std::vector<uint8_t> dump;
    if (kind == 0) {
        dump.assign(data + 1, data + size);
    } else {
        dump = zoltry_test::WriteDump(forms[size_t(kind - 1)]);
        fuzz::applyPatches(dump, data, size, 1);
    }
    const std::string path = fuzz::writeScratchFile("input.syx", dump.data(), dump.size());
    fuzz::zoltryKeptState(host);
    int type = -2;
    const bool imported = host.ImportSyx(path, &type, validateOnly);
    fuzz::zoltryCheckKeptState(host, !imported || validateOnly);
    if (type < -1 || type > 5)
        __builtin_trap();
    return 0;
}
