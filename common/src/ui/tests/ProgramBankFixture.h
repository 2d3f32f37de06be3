/*
 * Builds a processor by feeding it chunks, as a host would load saved state, and offers helpers to
 * read the result back. makeProcessor puts bank 0 in the macro chunk and loads each later bank as
 * a chunk of its own. The remaining helpers read and write whole files and single 32-bit words in
 * their bytes.
 */
#pragma once

// A processor with two macro parameters and programs of our choosing in each bank,
// for the program file, program list and browser tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../../plugin/tests/PluginTestFixtures.h"
#include "plugin/PluginMacroControllable.h"

namespace program_test {

using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;
using plugin_test::ProgramSpec;

// Must agree with the two control chunks in makeProcessor and the two values per program in named.
constexpr unsigned long kParameters = 2;

inline std::vector<ProgramSpec> named(const std::vector<std::string>& names) {
    std::vector<ProgramSpec> programs;
    // The first value tells programs apart: the third one gets 0.2 and 0.5.
    for (size_t i = 0; i < names.size(); ++i)
        programs.push_back({names[i], {0.1f * float(i), 0.5f}});
    return programs;
}

// Banks 0, 1, 2 (and 3) hold the named programs; the current program is {0, 0}.
inline std::unique_ptr<Processor> makeProcessor(const std::string& name,
                                                const std::vector<std::vector<std::string>>& banks) {
    using namespace plugin_test;
    auto processor = std::make_unique<Processor>(name, std::make_unique<RecordingGenerator>(8));
    // Without any banks, bank 0 is still loaded, just with no programs.
    const auto bank0 = programChunk(kParameters, named(banks.empty() ? std::vector<std::string>{} : banks[0]));
    const auto chunk = macroChunk(0x500,
                                  {controlChunk({{MacroSetType::Linear, 0, 0, 1}}),
                                   controlChunk({{MacroSetType::Linear, 1, 0, 1}})},
                                  bank0, {0.25f, 0.75f}, "Init");
    auto* controller = processor->getController();
    // EXPECT is used because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(controller->loadMacroChunk(chunk.data(), chunk.size(), true));
    // Starts at 1, since bank 0 came with the macro chunk.
    for (size_t b = 1; b < banks.size(); ++b) {
        const auto programs = programChunk(kParameters, named(banks[b]));
        EXPECT_TRUE(controller->loadProgramChunk(b, programs.data(), kParameters, programs.size(), false));
    }
    return processor;
}

inline std::vector<std::string> namesIn(const Processor& processor, unsigned long bank) {
    std::vector<std::string> names;
    auto* controller = processor.getController();
    for (unsigned long i = 0; i < controller->numPrograms(bank); ++i)
        names.push_back(controller->getProgramName({i, bank}));
    // The program number comes first in the pair and the bank second.
    return names;
}

inline std::vector<uint8_t> readFile(const std::string& path) {
    // A file that can't be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Replaces an existing file. The temporary stream closes at the end of the statement, so the
    // bytes can be read back at once.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Lowest byte first: 78 56 34 12 in hex reads as 0x12345678. A word running past the end throws
// std::out_of_range.
inline uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint32_t(bytes.at(offset)) | uint32_t(bytes.at(offset + 1)) << 8 | uint32_t(bytes.at(offset + 2)) << 16 |
           uint32_t(bytes.at(offset + 3)) << 24;
}

// The reverse of wordAt. It overwrites in place and never grows the vector; near the end, the
// bytes that fit are changed before the throw.
inline void putWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + size_t(i)) = uint8_t(value >> (8 * i));
}

} // namespace program_test
