// Cost of publishing an engine event from the render side, and proof that the
// steady-state push allocates nothing: every allocation of the program goes through
// the counting operator new of AllocationCounter.cpp.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "plugin/MessageQueue.h"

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
        const long long before = benchAllocations();
        publisher.macroParameterUpdated(1, index);
        allocated += benchAllocations() - before;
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
