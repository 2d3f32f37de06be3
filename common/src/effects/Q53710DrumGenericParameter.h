#pragma once

// The general-purpose parameter set: filled from tables of descriptions, each
// value starting at its default. Values are stored as given, without checking
// them against the description's range.

#include "effects/IParameter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar::sorvik::plugin::cadrix {

class Q53710DrumGenericParameter : public IParameter {
public:
    Q53710DrumGenericParameter();
    ~Q53710DrumGenericParameter() override;
    Q53710DrumGenericParameter(const Q53710DrumGenericParameter&) = delete;
    Q53710DrumGenericParameter& operator=(const Q53710DrumGenericParameter&) = delete;

    // Appends n parameters; their ids follow those already present. Names are copied.
    void addParameterDescriptions(const ParameterDescription* descriptions, uint64_t count);

    int32_t getNumParameter() override;
    void setParameter(int32_t id, int32_t& value) override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;
    int32_t getIdFromName(const std::string& name) override;

    // The description answered for ids outside the set: "----", range 0..0.
    static const ParameterDescription& unknownDescription();

private:
    // Copies range and default and gives the entry its own copy of the name.
    void deepCopyDesc(size_t index, const ParameterDescription& source);

    std::vector<ParameterDescription> descriptions_;
    std::vector<std::unique_ptr<char[]>> ownedNames_;
    std::vector<int32_t> values_;
};

} // namespace velmar::sorvik::plugin::cadrix
