// One sample file held in memory as interleaved 16-bit PCM, read through the reader its
// extension picks, loaded on the caller's thread or in the background on the process-wide
// sample reader queue. The reference count tells the sample centre when nobody holds it.
#pragma once

#include <memory>
#include <string>

#include "samples/ICorvoAudioReader.h"
#include "samples/PCMSampleBase.h"

namespace velmar::sorvik::plugin::corvo {

class CorvoPCMSample : public PCMSampleBase<CorvoPCMSample> {
public:
    // The label of the serial queue of background loads.
    static constexpr const char* kQueueLabel = "com.sorvik.sorvik.corvo.pcmreader";

    CorvoPCMSample(const std::string& path, float seconds, bool async);
    ~CorvoPCMSample();

private:
    void setUp_();

    std::shared_ptr<ICorvoAudioReader> reader_;
};

} // namespace velmar::sorvik::plugin::corvo
