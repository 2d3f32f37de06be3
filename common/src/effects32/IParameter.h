#pragma once

// The integer parameter interface through which an instrument reads and writes
// effect and slot parameters and obtains their names, ranges and display texts.

#include <cstdint>
#include <string>

namespace velmar::VstXEffect {

// One row of an effect's static parameter table.
struct ParameterDescription {
    const char* name = nullptr;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t defaultValue = 0;
};

class IParameter {
public:
    virtual ~IParameter() = default;
    virtual int32_t getNumParameter() = 0;
    // Writes a parameter and returns the value accepted.
    virtual int32_t setParameter(int32_t id, int32_t& value) = 0;
    virtual int32_t getParameter(int32_t id) = 0;
    // Display text of the given value of parameter id (not of the current value).
    virtual std::string getValueExpression(int32_t id, int32_t value) = 0;
    // Never null; the row lives as long as the object.
    virtual const ParameterDescription* getParameterDescription(int32_t id) = 0;
    // -1 when no parameter has that name.
    virtual int32_t getIdFromName(const char* name) = 0;
};

} // namespace velmar::VstXEffect
