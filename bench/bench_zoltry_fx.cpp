// Cost of one workstation effect section per 32-sample engine block, for each type of
// the type table in slot 0 (type 0, the empty effect, is the baseline; slot 1 stays
// empty), switched on at its defaults with a tone on both inputs: one benchmark per type,
// in the shape of the other engines' per-type effect benchmarks (bench_brenik_fx,
// bench_effects32_types). The steady state allocates nothing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "fx/CQ9fx.h"
#include "fx/Q9fxTypes.h"

namespace {

void SectionBlock(benchmark::State& state) {
    const int type = int(state.range(0));
    velmar::q9app::CQ9fx fx;
    fx.SetParameter(2, 0, type, 0);
    fx.SetParameter(0, 5, 1, 0);
    fx.SetParameter(0, 4, 40, 0);
    std::vector<std::vector<float>> in(4, std::vector<float>(32)), out(in);
    float* ip[4];
    float* op[4];
    for (int c = 0; c < 4; ++c) {
        ip[c] = in[size_t(c)].data();
        op[c] = out[size_t(c)].data();
    }
    int sample = 0;
    auto fill = [&] {
        for (int i = 0; i < 32; ++i, ++sample)
            in[0][size_t(i)] = in[1][size_t(i)] = 0.3f * std::sin(0.0885f * float(sample));
    };
    for (int warm = 0; warm < 64; ++warm) {
        fill();
        fx.processReplacing(ip, op, 32, 1);
    }
    const uint64_t allocations = benchAllocations();
    for (auto _ : state) {
        fill();
        fx.processReplacing(ip, op, 32, 1);
        benchmark::DoNotOptimize(op[0][31]);
    }
    state.counters["allocations"] = double(benchAllocations() - allocations);
    // One block is 1.024 ms of engine time.
    state.counters["blocks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(SectionBlock)->DenseRange(0, velmar::q9app::kQ9fxTypes - 1)->ArgName("type");
