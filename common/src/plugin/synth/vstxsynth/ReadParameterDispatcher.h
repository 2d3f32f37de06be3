/*
 * Presents a lane's levels through the common parameter interface: values are fetched from the
 * lane manager, while names, texts and descriptions are forwarded to names_.
 */
#pragma once

// One lane's level reader: "L Level" and "R Level", the lane's last peaks (read-only).

#include "effects/IParameter.h"
#include "effects/Q53710DrumGenericParameter.h"

namespace velmar::sorvik::plugin::cadrix {

class LaneManager;

class ReadParameterDispatcher : public IParameter {
public:
    ReadParameterDispatcher(LaneManager* laneManager, int lane);

    int32_t getNumParameter() override { return names_.getNumParameter(); }
    // A write is ignored and the caller's value stays as it was, without clamping.
    void setParameter(int32_t, int32_t&) override {}
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override {
        return names_.getValueExpression(id, value);
    }
    const ParameterDescription* getParameterDescription(int32_t id) override {
        return names_.getParameterDescription(id);
    }
    int32_t getIdFromName(const std::string& name) override { return names_.getIdFromName(name); }

private:
    // Not owned, so it must outlive this reader; null makes the levels read 0.
    LaneManager* laneManager_;
    int lane_;
    // Holds the descriptions only; levels are not stored in it.
    Q53710DrumGenericParameter names_;
};

} // namespace velmar::sorvik::plugin::cadrix
