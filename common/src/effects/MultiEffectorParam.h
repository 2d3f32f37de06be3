#pragma once

// The parameter table of an insert slot: 0 "Type" (0..29, default 0), 1 "Switch"
// (0..1, default 1), 2 "Edit1" and 3 "Edit2" (0..127, default 100). Values are clamped
// here before they reach the slot host; the value texts follow the current type.

#include "effects/IParameter.h"
#include "effects/Q53710DrumGenericParameter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixMultiEffector;

class MultiEffectorParam : public velmar::sorvik::plugin::cadrix::IParameter {
public:
    static constexpr int32_t kParameterCount = 4;

    explicit MultiEffectorParam(CadrixMultiEffector& owner);
    ~MultiEffectorParam() override;
    MultiEffectorParam(const MultiEffectorParam&) = delete;
    MultiEffectorParam& operator=(const MultiEffectorParam&) = delete;

    int32_t getNumParameter() override;
    // Clamps the value into the parameter's range and writes it back.
    void setParameter(int32_t id, int32_t& value) override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;
    int32_t getIdFromName(const std::string& name) override;

private:
    CadrixMultiEffector& owner_;
    std::unique_ptr<Q53710DrumGenericParameter> descriptions_;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
