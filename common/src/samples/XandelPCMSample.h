// The drum machine's in-memory sample: opens its file itself through the system decoder
// (so ".crvo" files do not load), delivers at most 44100 Hz and two channels, and reads in
// chunks of 2048 frames when loading in the background or in one read otherwise. On any
// failure it stays empty with one channel, at 44100 Hz or at the capped rate of a file
// whose format could be read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audiofile/ExtAudioFile.h"
#include "samples/PCMSampleBase.h"

namespace velmar::sorvik::plugin::xandel {

class XandelPCMSample : public corvo::PCMSampleBase<XandelPCMSample> {
public:
    static constexpr const char* kQueueLabel = "com.sorvik.sorvik.xandel.pcmreader";
    static constexpr uint32_t kChunkFrames = 2048;

    XandelPCMSample(const std::string& path, float seconds, bool async);
    ~XandelPCMSample();

private:
    void setUp_(bool chunked);
    void prepareParams_(bool chunked);

    float maximumRate_ = 44100.0f;
    // Open only while loading.
    std::unique_ptr<af::ExtAudioFile> file_;
};

} // namespace velmar::sorvik::plugin::xandel
