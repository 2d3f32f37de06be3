// The three steps of a lane's wave change, each an integer parameter table whose parameter id
// is the lane number and whose value is the drum sample number, run in this order:
// PrepareWaveChange points the lane at silence, PCMLoadTask copies the drum sample from the ROM
// into the lane's incoming buffer and points the lane at it, PCMLoadAck marks the lane loaded.
// ThroughBack runs the three in turn. A lane outside 0..lanes-1 is ignored by all of them.
// Nothing here allocates, so a change may run on the render thread between two pieces of a block.
#pragma once

#include <cstdint>
#include <string>

#include "effects/IParameter.h"
#include "plugin/synth/vstxsynth/DrumPCMROM.h"

namespace velmar::sorvik::plugin::cadrix {

class CurrentPCMData;

// What the three steps share: their data and their answers to the table queries.
class WaveChangeStep : public IParameter {
public:
    WaveChangeStep(CurrentPCMData* pcmData, Q53710DrumSorvikClassDomainData* classDomainData,
                   Q53710DrumDrumsample* drumsamples, int32_t laneCount);

    int32_t getNumParameter() override { return laneCount_; }
    int32_t getParameter(int32_t) override { return 0; }
    std::string getValueExpression(int32_t, int32_t) override { return {}; }
    const ParameterDescription* getParameterDescription(int32_t) override { return nullptr; }
    int32_t getIdFromName(const std::string&) override { return 0; }

protected:
    bool hasLane_(int32_t lane) const { return pcmData_ != nullptr && lane >= 0 && lane < laneCount_; }

    CurrentPCMData* pcmData_;
    Q53710DrumSorvikClassDomainData* classDomainData_;
    Q53710DrumDrumsample* drumsamples_;
    int32_t laneCount_;
};

class PrepareWaveChange : public WaveChangeStep {
public:
    using WaveChangeStep::WaveChangeStep;
    // Tells the listener, then the lane's entry becomes {loaded 0, silent sample, length 0}.
    void setParameter(int32_t lane, int32_t& value) override;
};

class PCMLoadTask : public WaveChangeStep {
public:
    PCMLoadTask(CurrentPCMData* pcmData, Q53710DrumSorvikClassDomainData* classDomainData,
                Q53710DrumDrumsample* drumsamples, int32_t laneCount, uint64_t framesPerLane);
    // Reads drum sample `value` (at most frames per lane - 2 frames, so two zero frames always
    // follow it) into the lane's incoming buffer, the rest of it zero, and points the lane at
    // it. A sample that is not valid leaves the lane on the silent sample with length 0.
    void setParameter(int32_t lane, int32_t& value) override;

    uint64_t framesPerLane() const { return framesPerLane_; }

private:
    uint64_t framesPerLane_;
};

class PCMLoadAck : public WaveChangeStep {
public:
    using WaveChangeStep::WaveChangeStep;
    void setParameter(int32_t lane, int32_t& value) override;
};

class ThroughBack : public IParameter {
public:
    ThroughBack(PrepareWaveChange* prepare, PCMLoadTask* load, PCMLoadAck* ack);

    // Prepare, load, acknowledge with the same lane and value; a missing step is skipped, and
    // without a load step the chain stops there. The queries answer those of the load step.
    void setParameter(int32_t lane, int32_t& value) override;
    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;
    int32_t getIdFromName(const std::string& name) override;

private:
    PrepareWaveChange* prepare_;
    PCMLoadTask* load_;
    PCMLoadAck* ack_;
};

} // namespace velmar::sorvik::plugin::cadrix
