#pragma once

// What a program database asks of its owner when it stores the current state.

#include <cstdint>
#include <string>

namespace velmar::pelk {

class MacroProgramDatabaseDelegate {
public:
    virtual ~MacroProgramDatabaseDelegate() = default;

    virtual float macroProgramDatabaseGetParameter(unsigned long index) = 0;
    virtual uint64_t macroProgramDatabaseGetIdParameter(unsigned long index) = 0;
    virtual std::string macroProgramDatabaseGetName() = 0;
    virtual std::string macroProgramDatabaseGetCreator() = 0;
    // Only the low 32 bits are stored.
    virtual int64_t macroProgramDatabaseGetModifiedTime() = 0;
};

} // namespace velmar::pelk
