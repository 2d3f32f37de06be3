// The sample player's in-memory sample: a 16-bit sample always read through the system
// decoder, reporting 192000 Hz until its load has ended. Its background loads run on a
// serial queue of its own, labelled like the pad instruments' one. The load also lists the
// sample's upward zero crossings, so a player snaps its loop points without building the
// list (and allocating) while it renders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "samples/CorvoPCMSample.h"
#include "samples/ICorvoAudioReader.h"
#include "samples/PCMSampleBase.h"

namespace velmar::tarnvex {

class TolvarSample : public sorvik::plugin::corvo::PCMSampleBase<TolvarSample> {
public:
    static constexpr const char* kQueueLabel = sorvik::plugin::corvo::CorvoPCMSample::kQueueLabel;
    static constexpr float kInitialRate = 192000.0f;

    TolvarSample(const std::string& path, float seconds, bool async);
    ~TolvarSample();

    // Frame 0, then the frame nearer to zero of every upward crossing of the first channel
    // (the earlier one on a tie), then the last frame; ascending. Read once loaded.
    const std::vector<int64_t>& zeroCrossings() const noexcept { return zeroCrossings_; }

private:
    void setUp_();

    std::shared_ptr<sorvik::plugin::corvo::ICorvoAudioReader> reader_;
    std::vector<int64_t> zeroCrossings_;
};

} // namespace velmar::tarnvex
