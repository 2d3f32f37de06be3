#pragma once

// A small table of integer parameters addressed by index, each with a name,
// a range, a current value and a display text.

#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::cadrix {

class IParameter {
public:
    struct ParameterDescription {
        const char* name = nullptr;
        int32_t minimum = 0;
        int32_t maximum = 0;
        int32_t defaultValue = 0;
    };

    virtual ~IParameter() = default;
    virtual int32_t getNumParameter() = 0;
    // An implementation may correct the value in the caller's variable.
    virtual void setParameter(int32_t id, int32_t& value) = 0;
    virtual int32_t getParameter(int32_t id) = 0;
    virtual std::string getValueExpression(int32_t id, int32_t value) = 0;
    // Owned by the set; null when it has no description for the id.
    virtual const ParameterDescription* getParameterDescription(int32_t id) = 0;
    // -1 when no parameter has that name.
    virtual int32_t getIdFromName(const std::string& name) = 0;
};

} // namespace velmar::sorvik::plugin::cadrix
