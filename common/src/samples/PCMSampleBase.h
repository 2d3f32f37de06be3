// What every in-memory 16-bit sample shares: the held audio, its publication through the
// atomic loaded flag, the holder count the sample centres free by, and the loading on the
// caller's thread or in the background on the sample class's own serial queue. Players read
// the flag first and the rest only once it is true. `Sample` names its queue by kQueueLabel.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/DispatchQueue.h"
#include "samples/ICorvoAudioReader.h"

namespace velmar::sorvik::plugin::corvo {

template <typename Sample> class PCMSampleBase {
public:
    PCMSampleBase(const PCMSampleBase&) = delete;
    PCMSampleBase& operator=(const PCMSampleBase&) = delete;

    void retain() {
        std::lock_guard lock(referenceMutex_);
        ++references_;
    }
    // Never goes below 0.
    void release() {
        std::lock_guard lock(referenceMutex_);
        if (references_ > 0)
            --references_;
    }
    uint64_t retainCount() {
        std::lock_guard lock(referenceMutex_);
        return references_;
    }

    bool loaded() const noexcept { return loaded_.load(std::memory_order_seq_cst); }
    // Blocks until the load has finished (off the render thread only).
    void waitUntilLoaded() const { loaded_.wait(false, std::memory_order_seq_cst); }
    // Blocks until every background load of this sample class submitted so far has ended.
    static void waitForPendingLoads() {
        readerQueue().sync([] {});
    }
    // The serial queue of this class's background loads. Made by the first sample of the
    // class, safely across threads; destroyed at exit (or when the library holding it is
    // unloaded) after running the loads already queued.
    static fnd::DispatchQueue& readerQueue() {
        static const std::shared_ptr<fnd::DispatchQueue> queue =
            fnd::DispatchQueue::makeSerial(Sample::kQueueLabel);
        return *queue;
    }

    const std::string& path() const { return path_; }
    float seconds() const { return seconds_; }
    uint32_t length() const { return length_; }
    uint32_t channels() const { return channels_; }
    float rate() const { return rate_; }
    const std::vector<int16_t>& data() const { return data_; }

protected:
    PCMSampleBase(const std::string& path, float seconds, float initialRate)
        : path_(path), seconds_(seconds), rate_(initialRate) {
        readerQueue();
    }
    ~PCMSampleBase() = default;

    // Runs `setUp` now, or on the queue holding a reference of its own until the load has
    // ended; either way the loaded flag is stored only after every field is written.
    void start_(bool async, std::function<void()> setUp) {
        if (!async) {
            setUp();
            loaded_.store(true, std::memory_order_seq_cst);
            return;
        }
        retain();
        readerQueue().async([this, setUp = std::move(setUp)] {
            setUp();
            loaded_.store(true, std::memory_order_seq_cst);
            loaded_.notify_all();
            release();
        });
    }

    // The frames within the seconds limit at `rate` (0 for a negative limit).
    uint64_t frameLimit_(float rate) const {
        const float limit = std::max(0.0f, seconds_ * rate);
        return limit >= 18446744073709551615.0f ? UINT64_MAX : uint64_t(limit);
    }

    // The load through a reader: format, then at most the seconds limit of frames; the
    // reader is dropped afterwards, which closes the file.
    void setUpFrom_(std::shared_ptr<ICorvoAudioReader>& reader) {
        reader->setup();
        const float rate = float(reader->rate());
        const uint32_t channels = reader->channel();
        const uint32_t frames = reader->length();
        const auto length = uint32_t(std::min<uint64_t>(frameLimit_(rate), frames));
        data_.assign(size_t(length) * channels, 0);
        if (length > 0 && channels > 0)
            reader->load(data_.data(), 0, length);
        rate_ = rate;
        channels_ = channels;
        length_ = channels > 0 ? length : 0;
        reader.reset();
    }

    std::string path_;
    float seconds_ = 0;
    uint32_t length_ = 0;
    uint32_t channels_ = 1;
    float rate_ = 44100.0f;
    std::vector<int16_t> data_;

private:
    std::atomic<bool> loaded_{false};
    std::mutex referenceMutex_;
    uint64_t references_ = 0;
};

} // namespace velmar::sorvik::plugin::corvo
