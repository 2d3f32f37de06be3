// The eighteen sound and mixer parameters of one lane of the drum kit: which drum sample the
// lane plays and how it is pitched, shaped, panned, routed and muted, with their names,
// ranges, defaults and value texts. Values are clamped, never refused; setting Wave to a new
// value (and always the first time) runs the wave change. The voice code reads the values
// through getParametersRef.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effects/IParameter.h"

namespace velmar::sorvik::plugin::cadrix {

class LaneManager;
class Q53710DrumPCMDomainData;

class Q53710DrumParameterInfo : public IParameter {
public:
    enum Index : int32_t {
        kWave = 0,
        kExAssign,
        kEGMode,
        kReverse,
        kPitch,
        kPitchFine,
        kPunch,
        kEGTime,
        kLevel,
        kPan,
        kLowBoost,
        kMotionSeq,
        kMute,
        kFXSend,
        kAccent,
        kModDepth,
        kModSpeed,
        kModType,
        kNumParameters
    };

    // The row of the table for an index (Wave's maximum there is 0; ask getParameterDescription
    // for the current one); null for an index outside 0..17.
    static const ParameterDescription* tableDescription(int32_t index);

    // Takes every default, Wave first (so the lane loads drum sample 0).
    Q53710DrumParameterInfo(LaneManager* laneManager, int32_t lane, Q53710DrumPCMDomainData* domainData);
    Q53710DrumParameterInfo(const Q53710DrumParameterInfo&) = delete;
    Q53710DrumParameterInfo& operator=(const Q53710DrumParameterInfo&) = delete;

    int32_t getNumParameter() override { return kNumParameters; }
    void setParameter(int32_t index, int32_t& value) override;
    int32_t getParameter(int32_t index) override;
    std::string getValueExpression(int32_t index, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t index) override;
    int32_t getIdFromName(const std::string& name) override;

    // The 18 stored values, indexed by Index.
    int32_t* getParametersRef(bool = false) { return values_.data(); }
    const int32_t* getParametersRef(bool = false) const { return values_.data(); }

    int32_t lane() const { return lane_; }
    LaneManager* laneManager() const { return laneManager_; }

private:
    int32_t waveMaximum_() const;
    void changeWave_(int32_t value);

    LaneManager* laneManager_;
    Q53710DrumPCMDomainData* domainData_;
    std::vector<int32_t> values_;
    int32_t lane_;
    ParameterDescription waveDescription_;
    bool waveSet_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix
