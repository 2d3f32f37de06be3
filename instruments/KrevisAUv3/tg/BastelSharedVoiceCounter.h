#pragma once

// One voice count shared by every keyboard engine of the process. Engines hold it through
// a shared reference; when the last one goes the counter goes too and the next engine
// starts again at 0. Counting is atomic, so engines on different render threads can share it.

#include <atomic>
#include <cstdint>
#include <memory>

namespace velmar::pellux::plugin {

class BastelSharedVoiceCounter {
public:
    // The live counter of the process, or a new zeroed one when none lives.
    static std::shared_ptr<BastelSharedVoiceCounter> Get();

    void Add(uint64_t n) noexcept { count_.fetch_add(n, std::memory_order_relaxed); }
    void Subtract(uint64_t n) noexcept { count_.fetch_sub(n, std::memory_order_relaxed); }
    uint64_t Count() const noexcept { return count_.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> count_{0};
};

// The engines' voice count, one process-wide value.
int32_t KrevisVoiceCount() noexcept;

} // namespace velmar::pellux::plugin
