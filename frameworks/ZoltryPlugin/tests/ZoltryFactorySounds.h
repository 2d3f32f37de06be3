#pragma once

// The authored factory sounds as the sound tests find them in the generated images (the
// records whose category word is set; generated variations leave it zero), and their
// renders through `sorvik-host render-framework ZoltryPlugin`.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostRenderSupport.h"
#include "ProgramSweep.h"
#include "ZoltryHostRun.h"
#include "app/Q9Preset.h"

namespace zoltry_test {

struct FactorySound {
    std::string selection; // the render-framework option, "--program 0:3"
    std::string name;
    int slot = 0;
    bool kit = false;
};

inline std::vector<uint8_t> ReadImage(const char* name) {
    std::ifstream in(fs::path(ZOLTRY_DATA_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The authored programs (combinations: false) or combinations of a slot.
inline std::vector<FactorySound> AuthoredSounds(int slot, bool programs) {
    using velmar::q9app::Q9Preset;
    const std::vector<uint8_t> image = ReadImage(programs ? "preset_prog.bin" : "preset_combi.bin");
    const int count = programs ? Q9Preset::GetProgramCount(slot) : Q9Preset::GetCombinationCount(slot);
    const size_t categoryAt = programs ? 166 : 194;
    std::vector<FactorySound> list;
    for (int n = 0; n < count; ++n) {
        const long at = programs ? Q9Preset::ProgramOffset(slot, n) : Q9Preset::CombinationOffset(slot, n);
        if (at < 0 || size_t(at) + 206 > image.size())
            continue;
        const uint8_t* record = image.data() + at;
        if ((record[categoryAt] | record[categoryAt + 1]) == 0)
            continue;
        const std::string selection = std::to_string(slot) + ":" + std::to_string(n);
        list.push_back({(programs ? "--program " : "--combination ") + selection,
                        std::string(reinterpret_cast<const char*>(record),
                                    ::strnlen(reinterpret_cast<const char*>(record), 13)),
                        slot, programs && record[13] == 2});
    }
    return list;
}

// Renders `midi` with the selection and `options` into `out` in the factory-data home;
// false (with the host's output in the failure) when the host fails.
inline bool RenderSound(const FactorySound& sound, const fs::path& midi, const fs::path& out, int rate,
                        const std::string& options = "") {
    const HostRun run =
        RunHost("render-framework ZoltryPlugin --midi '" + midi.string() + "' --out '" + out.string() +
                    "' --rate " + std::to_string(rate) + " " + sound.selection + " " + options,
                HomeWithFactoryData(), out.filename().string() + ".log");
    EXPECT_EQ(run.status, 0) << sound.selection << ": " << run.output;
    return run.status == 0;
}

inline void WritePhrase(const fs::path& path, const std::vector<uint8_t>& midi) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(midi.data()), std::streamsize(midi.size()));
}

} // namespace zoltry_test
