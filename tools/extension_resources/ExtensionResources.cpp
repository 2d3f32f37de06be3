/*
 * Builds the binary chunks and JSON defaults of an extension's resources and writes files to disk.
 * The chunk builders return plain byte vectors, so a caller can collect the results of
 * controlChunk(), hand them to seedMacroChunk() and pass the outcome to write(). Failures on disk
 * are reported on stderr under the program name given to the constructor and returned as false.
 */
#include "ExtensionResources.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "foundation/Data.h"
#include "plugin/ByteWriter.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/MacroProgramDatabase.h"

namespace velmar::sorvik::tools {

namespace {

// Each version is the first word of the block it belongs to.
constexpr uint32_t kProgramBlockVersion = 0x400;
constexpr uint32_t kMacroChunkVersion = 0x500;
constexpr uint32_t kMiscChunkVersion = 0x100;

} // namespace

ExtensionResources::ExtensionResources(std::string program) : program_(std::move(program)) {}

bool ExtensionResources::createFolder(const std::filesystem::path& folder) const {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot create %s: %s\n", program_.c_str(), folder.string().c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

bool ExtensionResources::write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) const {
    if (!fnd::Data(bytes).writeToFile(path.string())) {
        std::fprintf(stderr, "%s: cannot write %s\n", program_.c_str(), path.string().c_str());
        return false;
    }
    return true;
}

bool ExtensionResources::writeText(const std::filesystem::path& path, const std::string& text) const {
    return write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t>
ExtensionResources::controlChunk(const velmar::pelk::ParameterDescription& description,
                                 std::vector<std::unique_ptr<velmar::pelk::MacroSetBase>> curves) {
    // Lays out a minimal chunk by hand so that the control can load its description through
    // setChunk(). The description is copied as raw memory, so its layout in the chunk is the
    // struct's own.
    velmar::pelk::ByteWriter bare;
    bare.writeBytes(".rev", 4);
    bare.writeU32(velmar::pelk::MacroParameterControl::kChunkVersion);
    bare.writeBytes(&description, sizeof description);
    bare.writeI32(0);

    velmar::pelk::MacroParameterControl control(nullptr, nullptr);
    // An empty result means that the control refused the chunk. Check for it, because
    // seedMacroChunk() would accept it as an entry of size 0.
    if (!control.setChunk(bare.bytes().data(), bare.size()))
        return {};
    // Connections are added in the order of the list, and each curve's ownership passes to the
    // control.
    for (auto& curve : curves)
        control.addConnection(std::move(curve));
    return control.getChunk();
}

std::vector<uint8_t> ExtensionResources::seedMacroChunk(const std::vector<std::vector<uint8_t>>& controls,
                                                        const std::vector<float>& values,
                                                        const std::string& name) {
    // The table holds the count, then all sizes, then all bodies: two controls of 10 and 20 bytes
    // take 4 + 8 + 30 = 42 bytes.
    const auto count = uint32_t(controls.size());
    velmar::pelk::ByteWriter table;
    table.writeU32(count);
    for (const auto& chunk : controls)
        table.writeU32(uint32_t(chunk.size()));
    for (const auto& chunk : controls)
        table.writeBytes(chunk.data(), chunk.size());

    velmar::pelk::MacroProgramDatabase empty(nullptr);
    empty.resetParameterCount(count);
    std::vector<uint8_t> programs(empty.getProgramChunkSize());
    empty.writeBlock(programs.data());

    // The header of twelve 4-byte fields states the sizes of the parts behind it, which is why
    // table and programs are built first.
    velmar::pelk::ByteWriter out;
    out.writeU32(kMacroChunkVersion);
    out.writeI32(int32_t(count));
    out.writeU32(uint32_t(table.size()));
    out.writeU32(uint32_t(programs.size()));
    out.writeU32(0);
    out.writeU32(count * 12);
    out.writeU32(0);
    out.writeU32(uint32_t(name.size()));
    out.writeU32(0); // creator
    out.writeI32(0); // modification time
    out.writeI32(0); // current program
    out.writeI32(0); // current bank
    out.writeBytes(table.bytes().data(), table.size());
    out.writeBytes(programs.data(), programs.size());
    // Each value takes 4 + 8 = 12 bytes. The header announced count * 12, so there have to be as
    // many values as controls.
    for (float value : values) {
        out.writeF32(value);
        out.writeU64(0);
    }
    out.writeBytes(name.data(), name.size());
    return out.take();
}

std::vector<uint8_t> ExtensionResources::programBlock(velmar::pelk::MacroControllerBase& controller,
                                                      unsigned long bank) {
    const unsigned long size = controller.getProgramChunkSize(bank);
    velmar::pelk::ByteWriter header;
    header.writeU32(kProgramBlockVersion);
    header.writeU32(uint32_t(controller.numParameters()));
    header.writeU32(uint32_t(size));
    header.writeU32(4);
    header.writeU32(0);
    std::vector<uint8_t> block = header.take();
    // Makes room behind the header. Its five 4-byte words are the 20 skipped below, so a new
    // header field has to change that offset too; a program chunk of 100 bytes gives a block of
    // 120.
    block.resize(block.size() + size, 0);
    controller.writeProgramBlock(bank, block.data() + 20);
    return block;
}

std::vector<uint8_t> ExtensionResources::miscChunk() {
    velmar::pelk::ByteWriter misc;
    misc.writeU32(kMiscChunkVersion);
    misc.writeBytes("csim", 4);
    misc.writeU32(1); // render
    misc.writeU32(0);
    return misc.take();
}

// Each entry is [index, 0, value]: 0.5 and 1 give [0, 0, 0.5] and [1, 0, 1.0]. Without values the
// array is still there, but empty.
nlohmann::json ExtensionResources::parameterDefaults(const std::vector<float>& values) {
    nlohmann::json defaults = {{"parameters", nlohmann::json::array()}};
    for (size_t i = 0; i < values.size(); ++i)
        defaults["parameters"].push_back({i, 0, values[i]});
    return defaults;
}

} // namespace velmar::sorvik::tools
