/*
 * Keeps a bank of programs, reads it from four chunk layouts and writes it in the newest. The load
 * calls meet in loadVersion_, where read_ parses and checks without touching the bank and accept_
 * then changes it. Loading, adding and resizing keep each program at parameterCount_ entries, and
 * getProgramChunkSize depends on that to match what writeBlock produces. Programs for the current
 * state are filled through the delegate.
 */
#include "plugin/MacroProgramDatabase.h"

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <sstream>

namespace velmar::pelk {

namespace {

constexpr uint32_t kVersion100 = 0x100;
constexpr uint32_t kVersion200 = 0x200;
constexpr uint32_t kVersion300 = 0x300;
constexpr uint32_t kVersion400 = 0x400;
// The version and the program count, 4 bytes each.
constexpr size_t kChunkHeaderSize = 8;
// The 0x200 record header lacks the trailing 16-byte UUID.
constexpr size_t kHeaderSizeWithoutUuid = MacroProgram::kHeaderSize - 16;

void refuse(uint32_t version, const char* reason) {
    std::ostringstream line;
    line << "program database : refused chunk of version 0x" << std::hex << version << ": " << reason
         << "; the bank is left as it was\n";
    std::cerr << line.str();
}

// Computes a * b + c and returns false if either step overflows, in which case out must not be
// used.
bool multiplyAdd(size_t a, size_t b, size_t c, size_t& out) {
    size_t product = 0;
    return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(product, c, &out);
}

} // namespace

MacroProgramDatabase::MacroProgramDatabase(MacroProgramDatabaseDelegate* delegate) : delegate_(delegate) {}

MacroProgramDatabase::~MacroProgramDatabase() = default;

// Takes the layout from the chunk and the entry count from the caller, since the chunk does not
// store how many parameters a program has. The loadChunk_ calls instead use the bank's present
// count and a fixed layout, without looking at the version in the chunk.
bool MacroProgramDatabase::load(const void* chunk, unsigned long size, unsigned long parameterCount,
                                bool keep) {
    ByteReader reader(chunk, size);
    uint32_t version = 0;
    if (!reader.readU32(version)) {
        refuse(0, "the chunk holds no version");
        return false;
    }
    switch (version) {
    case kVersion100:
    case kVersion200:
    case kVersion300:
    case kVersion400:
        return loadVersion_(version, chunk, size, parameterCount, keep);
    default:
        refuse(version, "unknown version");
        return false;
    }
}

bool MacroProgramDatabase::loadChunk_000400(const void* chunk, unsigned long size, bool keep) {
    return loadVersion_(kVersion400, chunk, size, parameterCount_, keep);
}

bool MacroProgramDatabase::loadChunk_000300(const void* chunk, unsigned long size, bool keep) {
    return loadVersion_(kVersion300, chunk, size, parameterCount_, keep);
}

bool MacroProgramDatabase::loadChunk_000200(const void* chunk, unsigned long size, bool keep) {
    return loadVersion_(kVersion200, chunk, size, parameterCount_, keep);
}

bool MacroProgramDatabase::loadChunk_000100(const void* chunk, unsigned long size, bool keep) {
    return loadVersion_(kVersion100, chunk, size, parameterCount_, keep);
}

bool MacroProgramDatabase::loadVersion_(uint32_t version, const void* chunk, unsigned long size,
                                        unsigned long parameterCount, bool keep) {
    // Everything is read into new programs first, so a refused chunk leaves
    // the bank, and its parameter count, untouched.
    auto loaded = read_(version, chunk ? static_cast<const uint8_t*>(chunk) : nullptr, chunk ? size : 0,
                        parameterCount);
    if (!loaded)
        return false;
    accept_(std::move(*loaded), parameterCount, keep);
    return true;
}

std::optional<MacroProgramDatabase::ProgramList>
MacroProgramDatabase::read_(uint32_t version, const uint8_t* chunk, size_t size,
                            unsigned long parameterCount) const {
    ByteReader reader(chunk, size);
    int32_t storedCount = 0;
    // The version was settled by the caller, so its 4 bytes are skipped.
    if (!reader.skip(4) || !reader.readI32(storedCount)) {
        refuse(version, "the chunk is shorter than its header");
        return std::nullopt;
    }

    // Each layout adds to the one before. With 10 parameters a program takes 40 bytes in 0x100
    // (bare values), 248 in 0x200 (a 208-byte header), 264 in 0x300 (UUID added) and 344 in 0x400
    // (12-byte entries).
    const bool hasHeader = version >= kVersion200;
    const bool hasUuid = version >= kVersion300;
    const bool hasIds = version == kVersion400;
    const size_t headerSize = hasUuid ? MacroProgram::kHeaderSize : hasHeader ? kHeaderSizeWithoutUuid : 0;
    const size_t entrySize = hasIds ? MacroProgram::kEntrySize : 4;
    // Cannot wrap below zero, because both header reads have succeeded by now.
    const size_t body = size - kChunkHeaderSize;

    size_t stride = 0;
    size_t blockSize = 0;
    // The second product is the size of a program's block in memory. It is checked even for
    // layouts with 4-byte entries, as updateSize multiplies without a check of its own.
    if (!multiplyAdd(parameterCount, entrySize, headerSize, stride) ||
        !multiplyAdd(parameterCount, MacroProgram::kEntrySize, 0, blockSize)) {
        refuse(version, "the parameter count is too large");
        return std::nullopt;
    }

    size_t records = 0;
    if (version == kVersion200) {
        // This layout's count field is unreliable; the size decides, as long as
        // it holds whole records and no fewer than the count announces.
        records = body / stride;
        if (body % stride != 0) {
            refuse(version, "the chunk ends inside a program");
            return std::nullopt;
        }
        if (storedCount >= 0 && static_cast<size_t>(storedCount) > records) {
            refuse(version, "the chunk holds fewer programs than its count");
            return std::nullopt;
        }
        if (storedCount < 0 || static_cast<size_t>(storedCount) != records)
            std::cerr << "program database : # num programs did not match the number we expected...\n";
    } else {
        if (storedCount < 0) {
            refuse(version, "negative program count");
            return std::nullopt;
        }
        records = static_cast<size_t>(storedCount);
        size_t needed = 0;
        // A stride of 0 arises only in 0x100 with no parameters. Programs would then take no bytes
        // and the size could not limit their number, so any count above 0 is refused.
        if ((records > 0 && stride == 0) || !multiplyAdd(records, stride, 0, needed)) {
            refuse(version, "the program count is too large");
            return std::nullopt;
        }
        // 0x400 must fill the chunk exactly; 0x100 and 0x300 may have bytes left over, which are
        // ignored.
        if (version == kVersion400 ? needed != body : needed > body) {
            refuse(version, needed > body ? "the chunk is shorter than its program count needs"
                                          : "the chunk size does not match its program count");
            return std::nullopt;
        }
    }

    ProgramList list;
    // Reserving is reasonable only at this point, as the checks above have tied the record count
    // to the chunk's size.
    list.reserve(records);
    for (size_t r = 0; r < records; ++r) {
        // Loaded programs get the tag for loaded ones and a fresh UUID; the stored tag and UUID
        // are skipped below. Loading one chunk twice with keep therefore gives programs with
        // different UUIDs.
        auto program = std::make_unique<MacroProgram>(MacroProgram::kTagLoaded);
        program->updateSize(parameterCount);
        if (hasHeader) {
            std::array<char, MacroProgram::kTextSize> text{};
            reader.skip(4);
            reader.readBytes(text.data(), text.size());
            // The whole 96-byte field is passed, and setName cuts it at the first NUL, so stray
            // bytes after the name are not taken over.
            program->setName(std::string_view(text.data(), text.size()));
            reader.readBytes(text.data(), text.size());
            program->setCreator(std::string_view(text.data(), text.size()));
            reader.readI32(program->modificationTime);
            reader.skip(8);
            if (hasUuid)
                reader.skip(16);
        } else {
            // This layout stores values only, so programs are named by position, "0" first, and
            // keep the time of loading as their modification time.
            program->setName(std::to_string(r));
            program->setCreator("VELMAR");
        }
        // A 0x400 entry looks the same in the chunk and in memory, so the block is copied in one
        // go.
        if (hasIds) {
            reader.readBytes(program->parameters.data(), blockSize);
        } else {
            // Values only: copy each stored float's bytes; id parameters stay 0.
            for (size_t i = 0; i < parameterCount; ++i)
                reader.readBytes(program->parameters.data() + i * MacroProgram::kEntrySize, 4);
        }
        // Covers all the unchecked reads of this program at once, before it joins the list.
        if (!reader.ok()) {
            refuse(version, "the chunk is shorter than its programs");
            return std::nullopt;
        }
        list.push_back(std::move(program));
    }
    return list;
}

// Called only with a fully read list, so nothing is refused from here on. With keep the new
// programs go after the old ones; without it they replace them.
void MacroProgramDatabase::accept_(ProgramList loaded, unsigned long parameterCount, bool keep) {
    if (keep) {
        // Room is made up front so that the appends below do not reallocate the list.
        programs_.reserve(programs_.size() + loaded.size());
        // Kept programs follow the new count so that every program of the
        // bank has the same size.
        if (parameterCount != parameterCount_) {
            for (auto& program : programs_)
                program->updateSize(parameterCount);
        }
    } else {
        programs_.clear();
    }
    parameterCount_ = parameterCount;
    for (auto& program : loaded)
        programs_.push_back(std::move(program));
}

// The caller must provide at least getProgramChunkSize() bytes at out, as no size is passed in to
// check against.
void MacroProgramDatabase::writeBlock(void* out) const {
    ByteWriter writer;
    writer.writeU32(kVersion400);
    writer.writeI32(static_cast<int32_t>(programs_.size()));
    for (const auto& program : programs_) {
        program->writeHeader(writer);
        writer.writeBytes(program->parameters.data(), program->parameters.size());
    }
    if (writer.size() > 0)
        std::memcpy(out, writer.bytes().data(), writer.size());
}

// Two programs of 10 parameters need 8 + 2 * (224 + 120) = 696 bytes.
unsigned long MacroProgramDatabase::getProgramChunkSize() const {
    return kChunkHeaderSize +
           programs_.size() * (MacroProgram::kHeaderSize + MacroProgram::kEntrySize * parameterCount_);
}

std::string MacroProgramDatabase::getProgramName(unsigned long index) const {
    return index < programs_.size() ? programs_[index]->getName() : std::string();
}

std::string MacroProgramDatabase::getProgramCreator(unsigned long index) const {
    return index < programs_.size() ? programs_[index]->getCreator() : std::string();
}

int64_t MacroProgramDatabase::getProgramModTime(unsigned long index) const {
    return index < programs_.size() ? programs_[index]->modificationTime : 0;
}

// The pointer leads into the program's own block. It goes stale when that program is removed or
// resized, or when a load replaces the bank.
const uint8_t* MacroProgramDatabase::getParamChunk(unsigned long index, unsigned long& size) const {
    if (index >= programs_.size()) {
        size = 0;
        return nullptr;
    }
    size = static_cast<unsigned long>(programs_[index]->parameters.size());
    return programs_[index]->parameters.data();
}

// Without a delegate the program stays as it is, so a newly added one keeps empty texts and zero
// entries. The program must already hold parameterCount_ entries, because setEntry writes without
// a bounds check.
void MacroProgramDatabase::fillFromDelegate_(MacroProgram& program) const {
    if (!delegate_)
        return;
    program.setName(delegate_->macroProgramDatabaseGetName());
    program.setCreator(delegate_->macroProgramDatabaseGetCreator());
    // Going through uint32_t keeps the low 32 bits of the time, which is all the header field
    // holds.
    program.modificationTime =
        static_cast<int32_t>(static_cast<uint32_t>(delegate_->macroProgramDatabaseGetModifiedTime()));
    for (unsigned long i = 0; i < parameterCount_; ++i)
        program.setEntry(i, delegate_->macroProgramDatabaseGetParameter(i),
                         delegate_->macroProgramDatabaseGetIdParameter(i));
}

void MacroProgramDatabase::addProgramWithCurrentState() {
    auto program = std::make_unique<MacroProgram>(MacroProgram::kTagCurrentState);
    program->updateSize(parameterCount_);
    fillFromDelegate_(*program);
    programs_.push_back(std::move(program));
}

// Rewrites the program in place: its tag, UUID and position stay, and an index past the end is
// ignored.
void MacroProgramDatabase::updateProgramWithCurrentState(unsigned long index) {
    if (index < programs_.size())
        fillFromDelegate_(*programs_[index]);
}

// Programs after the removed one move down by one index.
void MacroProgramDatabase::removeProgram(unsigned long index) {
    if (index < programs_.size())
        programs_.erase(programs_.begin() + static_cast<std::ptrdiff_t>(index));
}

// The program ends up at index `to` and those in between shift by one. From A B C D, moving 0 to 2
// gives B C A D, and moving 2 to 0 gives C A B D.
void MacroProgramDatabase::reorderProgram(unsigned long from, unsigned long to) {
    if (from >= programs_.size() || to >= programs_.size() || from == to)
        return;
    const auto first = programs_.begin();
    if (from < to)
        std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from) + 1,
                    first + static_cast<std::ptrdiff_t>(to) + 1);
    else
        std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1);
}

// Lowering the count discards the entries beyond it for good; raising it again brings back zeros.
void MacroProgramDatabase::resetParameterCount(unsigned long count) {
    parameterCount_ = count;
    for (auto& program : programs_)
        program->updateSize(count);
}

// Sets the parameter in every program and clears its id to 0, so that no id from the earlier
// setting stays beside the new value.
void MacroProgramDatabase::resetProgramParameter(unsigned long parameterIndex, float value) {
    if (parameterIndex >= parameterCount_)
        return;
    for (auto& program : programs_)
        program->setEntry(parameterIndex, value, 0);
}

} // namespace velmar::pelk
