/*
 * Encodes a list of drum sounds into four byte tables in memory and writes them to a folder.
 * encodeFolder() walks the sounds once and grows all the tables together, which keeps the record
 * numbers in the name tables in step with the runs in the pool. writeFolder() then stores the
 * result unchanged.
 */
#include "DrumRomFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace drum_rom_gen {

namespace {

void appendInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto u = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(u >> shift));
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // Checked after close() because the last buffered bytes are flushed there. The stream keeps
    // its error state, so this one test covers a failed open, write or flush.
    if (!out) {
        std::fprintf(stderr, "drum_rom_gen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

void appendWords(std::vector<uint8_t>& pool, const std::vector<int16_t>& words) {
    for (int16_t w : words) {
        pool.push_back(uint8_t(uint16_t(w) >> 8));
        pool.push_back(uint8_t(uint16_t(w) & 0xFF));
    }
}

void appendSampleParameter(std::vector<uint8_t>& table, int32_t start, int32_t end, int32_t sampleRate) {
    appendInt32(table, start);
    appendInt32(table, end);
    appendInt32(table, sampleRate);
}

void appendDrumsample(std::vector<uint8_t>& table, int32_t firstField, const std::string& name, int32_t left,
                      int32_t right) {
    appendInt32(table, firstField);
    // Writes exactly 12 bytes: shorter names are padded with zeros, longer ones are cut, and a
    // name of 12 has no terminator.
    for (size_t i = 0; i < 12; ++i)
        table.push_back(i < name.size() ? uint8_t(name[i]) : 0);
    appendInt32(table, left);
    appendInt32(table, right);
}

DrumFolderFiles encodeFolder(const std::vector<DrumSound>& sounds) {
    DrumFolderFiles files;
    int32_t records = 0;
    // One sample-parameter record per channel run, in pool order.
    auto addRun = [&](const std::vector<int16_t>& words, int32_t rate) {
        // Counted in words and taken before the run is added: with 4 bytes in the pool, a one-word
        // run gets start 2 and end 2.
        const auto start = int32_t(files.drumdata.size() / 2);
        appendWords(files.drumdata, words);
        appendSampleParameter(files.sampleparam, start, start + int32_t(words.size()) - 1, rate);
        return records++;
    };
    for (const DrumSound& sound : sounds) {
        const int32_t left = addRun(sound.left, sound.sampleRate);
        const bool stereo = !sound.right.empty();
        // Record 0 is a real run, the left channel of the first sound, so the mode marks a mono
        // sound and this 0 does not.
        const int32_t right = stereo ? addRun(sound.right, sound.sampleRate) : 0;
        appendDrumsample(files.drumparam, stereo ? 2 : 1, sound.name, left, right);
        appendDrumsample(files.category, sound.category + 1, sound.name, left, right);
    }
    return files;
}

bool writeFolder(const std::string& folder, const DrumFolderFiles& files) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "drum_rom_gen: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    const std::filesystem::path base(folder);
    // Stops at the first failure; files already written stay in the folder.
    return writeFile(base / "drumdata.bin", files.drumdata) && writeFile(base / "sampleparam.bin", files.sampleparam) &&
           writeFile(base / "drumparam.bin", files.drumparam) &&
           writeFile(base / "drumparam_category.bin", files.category);
}

} // namespace drum_rom_gen
