// The four files of a lane drum machine's data folder, written from a list of drum sounds:
// "drumdata.bin" (the pool: big-endian 16-bit words, every channel one run), "sampleparam.bin"
// (12-byte records: start and end word offset, ends inclusive, and rate), "drumparam.bin"
// (24-byte records: channel mode 1 or 2, a 12-byte name, the left and right sample-parameter
// records) and "drumparam_category.bin" (the same records with the category + 1 in place of
// the mode). Integers of the tables are little-endian. The record encoders are public so
// that tests can build damaged tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drum_rom_gen {

struct DrumSound {
    std::string name;  // at most 12 characters are stored
    int category = 0;  // 0..15; stored plus one
    int32_t sampleRate = 44100;
    std::vector<int16_t> left;
    std::vector<int16_t> right;  // empty for a mono sound
};

struct DrumFolderFiles {
    std::vector<uint8_t> drumdata;
    std::vector<uint8_t> sampleparam;
    std::vector<uint8_t> drumparam;
    std::vector<uint8_t> category;
};

void appendWords(std::vector<uint8_t>& pool, const std::vector<int16_t>& words);
void appendSampleParameter(std::vector<uint8_t>& table, int32_t start, int32_t end, int32_t sampleRate);
void appendDrumsample(std::vector<uint8_t>& table, int32_t firstField, const std::string& name, int32_t left,
                      int32_t right);

DrumFolderFiles encodeFolder(const std::vector<DrumSound>& sounds);

// Writes the four files into `folder` (made when missing); false with a message on failure.
bool writeFolder(const std::string& folder, const DrumFolderFiles& files);

} // namespace drum_rom_gen
