// The sample player's in-memory sample: a 16-bit sample always read through the system
// decoder, reporting 192000 Hz until its load has ended. Its background loads run on a
// serial queue of its own, labelled like the pad instruments' one.
#pragma once

#include <memory>
#include <string>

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

private:
    void setUp_();

    std::shared_ptr<sorvik::plugin::corvo::ICorvoAudioReader> reader_;
};

} // namespace velmar::tarnvex
