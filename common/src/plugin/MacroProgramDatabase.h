#pragma once

// One bank of programs, in order, and its stored form, the program database
// chunk: u32 version, i32 program count, then one record per program. Four
// record layouts are read (versions 0x100 to 0x400); 0x400 is written.
// The caller states the parameter count; every program holds exactly that
// many entries.

#include "plugin/MacroProgram.h"
#include "plugin/MacroProgramDatabaseDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmar::pelk {

class MacroProgramDatabase {
public:
    explicit MacroProgramDatabase(MacroProgramDatabaseDelegate* delegate);
    ~MacroProgramDatabase();

    MacroProgramDatabase(const MacroProgramDatabase&) = delete;
    MacroProgramDatabase& operator=(const MacroProgramDatabase&) = delete;

    // Reads a chunk stored with the given parameter count. Without the keep
    // flag the bank is replaced, with it the programs are appended. A chunk
    // that is truncated, inconsistent or of an unknown version is refused with
    // a message on standard error and the bank stays as it was.
    bool load(const void* chunk, unsigned long size, unsigned long parameterCount, bool keep);

    // Read the chunk with the current parameter count.
    bool loadChunk_000400(const void* chunk, unsigned long size, bool keep);
    bool loadChunk_000300(const void* chunk, unsigned long size, bool keep);
    bool loadChunk_000200(const void* chunk, unsigned long size, bool keep);
    bool loadChunk_000100(const void* chunk, unsigned long size, bool keep);

    // Writes a version-0x400 chunk of getProgramChunkSize() bytes.
    void writeBlock(void* out) const;
    unsigned long getProgramChunkSize() const;

    unsigned long numPrograms() const { return static_cast<unsigned long>(programs_.size()); }
    unsigned long getParameterCount() const { return parameterCount_; }

    std::string getProgramName(unsigned long index) const;
    std::string getProgramCreator(unsigned long index) const;
    int64_t getProgramModTime(unsigned long index) const;
    // The program's parameter block (12 bytes per parameter); null and size 0
    // for an index out of range.
    const uint8_t* getParamChunk(unsigned long index, unsigned long& size) const;

    void addProgramWithCurrentState();
    void updateProgramWithCurrentState(unsigned long index);
    void removeProgram(unsigned long index);
    void reorderProgram(unsigned long from, unsigned long to);

    void resetParameterCount(unsigned long count);
    void resetProgramParameter(unsigned long parameterIndex, float value);

private:
    using ProgramList = std::vector<std::unique_ptr<MacroProgram>>;

    bool loadVersion_(uint32_t version, const void* chunk, unsigned long size, unsigned long parameterCount,
                      bool keep);
    std::optional<ProgramList> read_(uint32_t version, const uint8_t* chunk, size_t size,
                                     unsigned long parameterCount) const;
    void accept_(ProgramList loaded, unsigned long parameterCount, bool keep);
    void fillFromDelegate_(MacroProgram& program) const;

    MacroProgramDatabaseDelegate* delegate_ = nullptr;
    ProgramList programs_;
    unsigned long parameterCount_ = 0;
};

} // namespace velmar::pelk
