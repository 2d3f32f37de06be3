#pragma once

// The drum kit's global parameters: "BPMx10" (the effect slot's tempo) and "Trigger".

#include "effects/IParameter.h"

namespace velmar::sorvik::plugin::cadrix {

namespace effects {
class CadrixMultiEffector;
}

class GlobalParameterDispatcher : public IParameter {
public:
    explicit GlobalParameterDispatcher(effects::CadrixMultiEffector* effector) noexcept
        : effector_(effector) {}

    int32_t getNumParameter() override { return 2; }
    // Id 0 sets the effect slot's tempo; other ids do nothing.
    void setParameter(int32_t id, int32_t& value) override;
    int32_t getParameter(int32_t) override { return -1; }
    std::string getValueExpression(int32_t, int32_t) override { return {}; }
    const ParameterDescription* getParameterDescription(int32_t id) override;
    int32_t getIdFromName(const std::string&) override { return -1; }

private:
    effects::CadrixMultiEffector* effector_;
};

} // namespace velmar::sorvik::plugin::cadrix
