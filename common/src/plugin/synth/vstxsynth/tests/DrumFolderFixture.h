// A bundle in a temporary folder whose resources hold drum data folders made by the test,
// with the generator's encoders (whole sets of sounds, or raw, possibly damaged, tables).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DrumRomFiles.h"
#include "TempDir.h"
#include "foundation/Bundle.h"

class DrumFolderFixture {
public:
    DrumFolderFixture() {
        std::filesystem::create_directories(resources());
        fnd::Bundle::setMain(temp_ / "Bundle");
    }

    std::string resources() const { return temp_ / "Bundle/Resources"; }

    void writeSounds(const std::string& folder, const std::vector<drum_rom_gen::DrumSound>& sounds) const {
        drum_rom_gen::writeFolder(resources() + "/" + folder, drum_rom_gen::encodeFolder(sounds));
    }

    // One file of a folder, byte for byte.
    void writeFile(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(resources() + "/" + folder);
        std::ofstream(resources() + "/" + folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    void removeFile(const std::string& folder, const std::string& name) const {
        std::filesystem::remove(resources() + "/" + folder + "/" + name);
    }

private:
    TempDir temp_;
};

// A mono sound of the given words.
inline drum_rom_gen::DrumSound monoSound(const std::string& name, std::vector<int16_t> words, int32_t rate = 44100) {
    return {name, 0, rate, std::move(words), {}};
}

// Words 1, 2, 3, ... n (every value distinct and not 0).
inline std::vector<int16_t> ramp(size_t n, int16_t first = 1) {
    std::vector<int16_t> words(n);
    for (size_t i = 0; i < n; ++i)
        words[i] = int16_t(first + int(i % 30000));
    return words;
}
