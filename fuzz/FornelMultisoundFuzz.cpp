// A Fornel multisound file as the tone generator loads and plays it: the first byte picks
// the multisound number (modulo 63), the rest is the file. Notes across the keyboard read
// every zone the file is meant to hold.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FornelAUv3/FornelMultiSoundStore.h"
#include "FornelAUv3/FornelTG.h"
#include "FuzzSupport.h"

namespace fornel = velmar::sorvik::plugin::fornel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int number = data[0] % fornel::kFornelMultiSoundCount;
    // The folder holds the input's file alone: the previous input's is removed.
    static const std::string folder = [] {
        const std::string path = fuzz::scratchFolder() + "/fornel";
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        return path;
    }();
    static std::string previous;
    std::error_code ignored;
    if (!previous.empty())
        std::filesystem::remove(folder + "/" + previous, ignored);
    previous = fornel::kFornelMultiSounds[number].fileName;
    fuzz::writeScratchFile("fornel/" + previous, data + 1, size - 1);
    fornel::FornelMultiSoundStore::SetFolder(folder);
    {
        fornel::FornelTG tg;
        uint8_t* program = tg.EditProgram(0);
        program[59] = 1;
        program[fornel::FornelTG::OscOffset(0)] = uint8_t(number >> 8);
        program[fornel::FornelTG::OscOffset(0) + 1] = uint8_t(number & 0xFF);
        tg.SetMultiSound(0, 0, 0, number);
        std::vector<float> left(1024), right(1024);
        float* out[] = {left.data(), right.data()};
        for (int key = 0; key < 128; key += 7)
            tg.MidiEvents(0x90, key, 100, key);
        tg.Process(out, 2, 1024);
        tg.MidiEvents(0xE0, 127, 127, 0);
        tg.Process(out, 2, 1024);
    }
    return 0;
}
