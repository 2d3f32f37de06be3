/*
 * Turns a program bank into bytes for the user bank file and the export file, and reads an export
 * file back into a bank. Both writers start from makeProgramBlock, and the export adds a magic
 * word and the processor name in front. The reader goes through the same layout in order, and each
 * failed check leaves through refuse, which logs the reason and hands it to the caller. Loading
 * into the controller is the last step, after the name, the sizes and the bank's origin have been
 * checked.
 */
#include "ui/AUv3ProgramFile.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"
#include "plugin/MacroControllerBase.h"
#include "plugin/SorvikPath.h"

namespace {

constexpr uint32_t kOldestBlockLayout = 0x300; // blocks up to this version have a four-word header

// Returns false in every case, so that a failed check can log, fill in the error and leave in one
// statement. The path goes to the log only; the caller's text holds just the reason.
bool refuse(const std::string& path, const std::string& reason, std::string* error) {
    std::cerr << "program import: \"" << path << "\" refused: " << reason << "\n";
    if (error)
        *error = reason;
    return false;
}

} // namespace

std::string programBankName(unsigned long bank) {
    switch (bank) {
    case 0:
        return "Factory";
    case 1:
        return "Factory2";
    case 2:
        return "User";
    default:
        return {};
    }
}

// Not a strict inverse of programBankName: bank 7 has an empty name, which leads back to 0.
unsigned long programBankNumber(const std::string& name) {
    if (name == "User")
        return 2;
    if (name == "Factory2")
        return 1;
    return 0;
}

std::vector<uint8_t> makeProgramBlock(velmar::pelk::MacroControllerBase& controller, unsigned long bank) {
    // writeProgramBlock is given no length, so the buffer must be sized from this call for the
    // same bank. A chunk of 1000 bytes makes a block of 1020.
    const unsigned long chunkSize = controller.getProgramChunkSize(bank);
    // Five words of four bytes fill kProgramBlockHeaderSize exactly; adding or dropping a word
    // here means changing that constant and the offsets in readImportFile.
    velmar::pelk::ByteWriter header;
    header.writeU32(kProgramBlockVersion);
    header.writeU32(uint32_t(controller.numParameters()));
    header.writeU32(uint32_t(chunkSize));
    header.writeU32(4);
    header.writeU32(0);
    std::vector<uint8_t> block(kProgramBlockHeaderSize + chunkSize, 0);
    std::copy(header.bytes().begin(), header.bytes().end(), block.begin());
    controller.writeProgramBlock(bank, block.data() + kProgramBlockHeaderSize);
    return block;
}

bool saveUserBankFile(AUv3ProgramProcessor* processor, const std::string& path, unsigned long bank) {
    if (processor == nullptr || path.empty())
        return false;
    const std::vector<uint8_t> block = makeProgramBlock(*processor->getController(), bank);
    if (!SorvikPath::Utility::WriteAll(path, block.data(), block.size())) {
        std::cerr << "program bank: writing \"" << path << "\" failed; the previous file is kept\n";
        return false;
    }
    return true;
}

bool writeExportFile(AUv3ProgramProcessor* processor, const std::string& path, unsigned long bank) {
    if (processor == nullptr || path.empty())
        return false;
    const std::vector<uint8_t> block = makeProgramBlock(*processor->getController(), bank);
    velmar::pelk::ByteWriter out;
    out.writeU32(kExportFileMagic);
    const std::string& name = processor->getName();
    // Longer names are cut to the field. A name that fills all 60 bytes has no terminating zero,
    // which is why the reader uses strnlen.
    const size_t copied = std::min(name.size(), kExportFileNameSize);
    out.writeBytes(name.data(), copied);
    out.writeZeros(kExportFileNameSize - copied);
    out.writeBytes(block.data(), block.size());
    if (!SorvikPath::Utility::WriteAll(path, out.bytes().data(), out.size())) {
        std::cerr << "program export: writing \"" << path << "\" failed\n";
        return false;
    }
    return true;
}

bool readImportFile(AUv3ProgramProcessor* processor, const std::string& path, unsigned long bank,
                    std::string* error) {
    if (processor == nullptr)
        return refuse(path, "No instrument is loaded.", error);
    if (!SorvikPath::Utility::FileExistsAtPath(path))
        return refuse(path, "The file does not exist.", error);
    const std::vector<uint8_t> bytes = SorvikPath::Utility::ReadAll(path);
    // The header is 4 + 60 = 64 bytes, so a file of exactly 64 has no block and is refused too.
    if (bytes.size() <= kExportFileHeaderSize)
        return refuse(path, "The file is too short to hold programs.", error);

    velmar::pelk::ByteReader reader(bytes.data(), bytes.size());
    uint32_t magic = 0;
    reader.readU32(magic);
    if (magic != kExportFileMagic)
        return refuse(path, "The file is not a program file.", error);

    char field[kExportFileNameSize] = {};
    reader.readBytes(field, sizeof field);
    const std::string name(field, strnlen(field, sizeof field));
    if (name != processor->getName())
        return refuse(path, "The file holds programs of another instrument (" + name + ").", error);

    // These reads are not tested one by one; the reader.ok() test below covers them all before any
    // of the values is used on the data.
    uint32_t version = 0, parameterCount = 0, chunkSize = 0;
    reader.readU32(version);
    reader.readU32(parameterCount);
    reader.readU32(chunkSize);
    // For version 0x400 the chunk starts at 64 + 20 = 84, for 0x300 at 64 + 16 = 80. Header words
    // after the chunk size are skipped, not read.
    const size_t start = kExportFileHeaderSize + (version > kOldestBlockLayout ? 20 : 16);
    // Compared by subtraction, so no sum can wrap around.
    if (!reader.ok() || bytes.size() < start || chunkSize > bytes.size() - start)
        return refuse(path, "The file is damaged: its programs do not fit in it.", error);

    auto* controller = processor->getController();
    // An empty reason means the bank is accepted. The call looks into the chunk, so it must stay
    // after the check that the chunk fits in the file.
    if (const std::string reason =
            controller->foreignBankReason(bytes.data() + start, chunkSize, parameterCount);
        !reason.empty())
        return refuse(path, "The file holds programs of another instrument (" + reason + ").", error);
    if (!controller->loadProgramChunk(bank, bytes.data() + start, parameterCount, chunkSize, true))
        return refuse(path, "The file's programs could not be read.", error);
    return true;
}
