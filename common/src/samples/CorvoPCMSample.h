// One sample file held in memory as interleaved 16-bit PCM, loaded on the caller's thread
// or in the background on the process-wide sample reader queue, and published by its
// atomic loaded flag: players read the flag first and the rest only once it is true.
// The reference count tells the sample centre when nobody holds the sample.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "samples/ICorvoAudioReader.h"

namespace velmar::sorvik::plugin::corvo {

class CorvoPCMSample {
public:
    // The label of the serial queue of background loads.
    static constexpr const char* kQueueLabel = "com.sorvik.sorvik.corvo.pcmreader";

    CorvoPCMSample(const std::string& path, float seconds, bool async);
    ~CorvoPCMSample();
    CorvoPCMSample(const CorvoPCMSample&) = delete;
    CorvoPCMSample& operator=(const CorvoPCMSample&) = delete;

    void retain();
    // Never goes below 0.
    void release();
    uint64_t retainCount();

    bool loaded() const noexcept { return loaded_.load(std::memory_order_seq_cst); }
    // Blocks until the load has finished (off the render thread only).
    void waitUntilLoaded() const;
    // Blocks until every background load submitted so far has ended.
    static void waitForPendingLoads();

    const std::string& path() const { return path_; }
    float seconds() const { return seconds_; }
    uint32_t length() const { return length_; }
    uint32_t channels() const { return channels_; }
    float rate() const { return rate_; }
    const std::vector<int16_t>& data() const { return data_; }

private:
    void setUp_();

    std::shared_ptr<ICorvoAudioReader> reader_;
    std::string path_;
    float seconds_ = 0;
    uint32_t length_ = 0;
    uint32_t channels_ = 1;
    float rate_ = 44100.0f;
    std::vector<int16_t> data_;
    std::atomic<bool> loaded_{false};
    std::mutex referenceMutex_;
    uint64_t references_ = 0;
};

} // namespace velmar::sorvik::plugin::corvo
