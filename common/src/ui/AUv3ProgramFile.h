// The stored forms of a program bank that the program browser and the program list
// model write and read: the program block (the user bank file, and the body of an
// export file) and the export file (a word, the processor name, a program block).
//
// Program block, unsigned 32-bit little-endian words: version 0x400, macro parameter
// count, chunk size S, 4, 0, then S bytes of program database chunk. Readers take the
// chunk at offset 20 for versions above 0x300 and at 16 otherwise.
// Export file: 0x100, the processor name zero-padded to 60 bytes, a program block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/Generator.h"
#include "plugin/PluginMacroControllable.h"

namespace velmar::pelk {
class MacroControllerBase;
}

using AUv3ProgramProcessor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;

inline constexpr uint32_t kProgramBlockVersion = 0x400;
inline constexpr size_t kProgramBlockHeaderSize = 20;
inline constexpr uint32_t kExportFileMagic = 0x100;
inline constexpr size_t kExportFileNameSize = 60;
inline constexpr size_t kExportFileHeaderSize = 4 + kExportFileNameSize;

// The browser's bank names: 0 "Factory", 1 "Factory2", 2 "User"; empty for any other bank.
std::string programBankName(unsigned long bank);
// The bank of a name: "User" 2, "Factory2" 1, any other name 0.
unsigned long programBankNumber(const std::string& name);

std::vector<uint8_t> makeProgramBlock(velmar::pelk::MacroControllerBase& controller, unsigned long bank);

// Each writes through a temporary file renamed over the target, so a failed write
// leaves the previous file intact; false on any failure (no processor included).
bool saveUserBankFile(AUv3ProgramProcessor* processor, const std::string& path, unsigned long bank);
bool writeExportFile(AUv3ProgramProcessor* processor, const std::string& path, unsigned long bank);

// Appends the programs of an export file of this processor to the bank. Every size in
// the file is checked against the file's length before anything changes; a refused
// file leaves the bank as it was, and `error` (when given) says why in a sentence.
bool readImportFile(AUv3ProgramProcessor* processor, const std::string& path, unsigned long bank,
                    std::string* error = nullptr);
