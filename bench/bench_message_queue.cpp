// Cost of publishing an engine event from the render side, and proof that the
// steady-state push allocates nothing: every allocation of the program goes through
// the counting operator new below.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "plugin/MessageQueue.h"

namespace {
std::atomic<long long> allocations{0};
}

// All kept out of line so the compiler does not pair an inlined malloc with operator delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using velmar::pelk::content;
using velmar::pelk::MessageQueue;

void drainRealtime() {
    content message;
    auto& buffer = MessageQueue::pullRealtimeMessages();
    while (buffer.pop(message)) {
    }
}

// The render thread reports a macro parameter change; the same thread drains every
// 64 pushes, as the main thread would, so the pool stays in its steady state.
void BM_RealtimePush(benchmark::State& state) {
    MessageQueue queue;
    velmar::pelk::UIEventPublisher& publisher = queue;
    drainRealtime();
    const std::uint64_t droppedBefore = MessageQueue::pullRealtimeMessages().dropped();
    int index = 0;
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = allocations.load(std::memory_order_relaxed);
        publisher.macroParameterUpdated(1, index);
        allocated += allocations.load(std::memory_order_relaxed) - before;
        if ((++index & 63) == 0)
            drainRealtime();
    }
    drainRealtime();
    state.counters["allocs_per_push"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["dropped"] =
        static_cast<double>(MessageQueue::pullRealtimeMessages().dropped() - droppedBefore);
}
BENCHMARK(BM_RealtimePush);

} // namespace
