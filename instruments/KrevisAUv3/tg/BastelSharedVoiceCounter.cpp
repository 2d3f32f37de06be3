#include "BastelSharedVoiceCounter.h"

#include <mutex>

namespace velmar::pellux::plugin {

namespace {
constinit int32_t sVoiceCount = 80;
}

std::shared_ptr<BastelSharedVoiceCounter> BastelSharedVoiceCounter::Get() {
    // Engines are made on the main thread; the lock keeps two of them from racing anyway.
    static std::mutex mutex;
    static std::weak_ptr<BastelSharedVoiceCounter> shared;
    std::lock_guard<std::mutex> lock(mutex);
    auto counter = shared.lock();
    if (!counter) {
        counter = std::make_shared<BastelSharedVoiceCounter>();
        shared = counter;
    }
    return counter;
}

int32_t KrevisVoiceCount() noexcept {
    return sVoiceCount;
}

} // namespace velmar::pellux::plugin
