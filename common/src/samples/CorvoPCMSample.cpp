#include "samples/CorvoPCMSample.h"

#include <algorithm>

#include "foundation/DispatchQueue.h"
#include "plugin/SorvikPath.h"
#include "samples/CorvoCoreAudioReader.h"
#include "samples/CorvoCrvoAudioReader.h"

namespace velmar::sorvik::plugin::corvo {

namespace {

// Created once, safely across threads; destroyed at exit (or when the library holding it
// is unloaded) after running the loads already queued.
fnd::DispatchQueue& readerQueue() {
    static const std::shared_ptr<fnd::DispatchQueue> queue =
        fnd::DispatchQueue::makeSerial(CorvoPCMSample::kQueueLabel);
    return *queue;
}

} // namespace

CorvoPCMSample::CorvoPCMSample(const std::string& path, float seconds, bool async)
    : path_(path), seconds_(seconds) {
    if (SorvikPath::Utility::GetPathExtension(path) == "crvo")
        reader_ = std::make_shared<CorvoCrvoAudioReader>(path);
    else
        reader_ = std::make_shared<CorvoCoreAudioReader>(path);
    fnd::DispatchQueue& queue = readerQueue();
    if (async) {
        retain();
        queue.async([this] {
            setUp_();
            loaded_.store(true, std::memory_order_seq_cst);
            loaded_.notify_all();
            release();
        });
        return;
    }
    setUp_();
    loaded_.store(true, std::memory_order_seq_cst);
}

CorvoPCMSample::~CorvoPCMSample() = default;

void CorvoPCMSample::setUp_() {
    reader_->setup();
    const float rate = float(reader_->rate());
    const uint32_t channels = reader_->channel();
    const uint32_t frames = reader_->length();
    const float limit = std::max(0.0f, seconds_ * rate);
    const uint32_t cap = limit >= 4294967295.0f ? UINT32_MAX : uint32_t(limit);
    const uint32_t length = std::min(cap, frames);
    data_.assign(size_t(length) * channels, 0);
    if (length > 0 && channels > 0)
        reader_->load(data_.data(), 0, length);
    rate_ = rate;
    channels_ = channels;
    length_ = channels > 0 ? length : 0;
    reader_.reset();
}

void CorvoPCMSample::waitUntilLoaded() const {
    loaded_.wait(false, std::memory_order_seq_cst);
}

void CorvoPCMSample::waitForPendingLoads() {
    readerQueue().sync([] {});
}

void CorvoPCMSample::retain() {
    std::lock_guard lock(referenceMutex_);
    ++references_;
}

void CorvoPCMSample::release() {
    std::lock_guard lock(referenceMutex_);
    if (references_ > 0)
        --references_;
}

uint64_t CorvoPCMSample::retainCount() {
    std::lock_guard lock(referenceMutex_);
    return references_;
}

} // namespace velmar::sorvik::plugin::corvo
