// The wave-sequence instrument's engine host: loading a stored performance (from the
// editing thread and, as a MIDI program change does, on the render thread), and writing
// and reading the 12 MB all-data chunk, and loading the generated factory card library
// through the host's checked stores, with the heap these operations hold at peak.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "AllocationCounter.h"
#include "engine/BrenikCore.h"
#include "host/BrenikHost.h"
#include "BrenikFactoryCards.h"

namespace {

BrenikCore& sharedCore() {
    static BrenikCore core(16);
    return core;
}

void BM_BrenikLoadPerformance(benchmark::State& state) {
    BrenikHost& host = sharedCore().Host();
    int perf = 0;
    for (auto _ : state) {
        host.setCurPerformance(0, perf);
        perf = (perf + 1) % 50;
    }
}
BENCHMARK(BM_BrenikLoadPerformance)->Unit(benchmark::kMicrosecond);

// A program change decoded by the tone generator is executed after the sub-block that
// carried it, inside the render call: the time is one 32-frame render plus the load.
void BM_BrenikProgramChangeInRender(benchmark::State& state) {
    BrenikCore& core = sharedCore();
    float bus[4][32] = {};
    float* outs[4] = {bus[0], bus[1], bus[2], bus[3]};
    int program = 0;
    core.ProcessReplacing(nullptr, outs, 32);
    const uint64_t before = benchAllocations();
    for (auto _ : state) {
        core.MidiIn(0xC0, program, 0, 0);
        core.ProcessReplacing(nullptr, outs, 32);
        program = (program + 1) % 50;
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    core.Idle();
}
BENCHMARK(BM_BrenikProgramChangeInRender)->Unit(benchmark::kMicrosecond);

void BM_BrenikGetAllData(benchmark::State& state) {
    BrenikHost& host = sharedCore().Host();
    benchResetPeak();
    const uint64_t base = benchHeldBytes();
    for (auto _ : state) {
        void* out = nullptr;
        benchmark::DoNotOptimize(host.GetAllData(&out));
        host.DisposeDataChunk();
    }
    state.counters["peak_MB"] = double(benchPeakBytes() - base) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BrenikGetAllData)->Unit(benchmark::kMillisecond);

void BM_BrenikSetAllData(benchmark::State& state) {
    BrenikHost& host = sharedCore().Host();
    void* out = nullptr;
    const int size = host.GetAllData(&out);
    const std::vector<uint8_t> image(static_cast<uint8_t*>(out), static_cast<uint8_t*>(out) + size);
    host.DisposeDataChunk();
    std::vector<uint8_t> copy = image;
    benchResetPeak();
    const uint64_t base = benchHeldBytes();
    for (auto _ : state) benchmark::DoNotOptimize(host.SetAllData(copy.data(), size));
    state.counters["peak_MB"] = double(benchPeakBytes() - base) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BrenikSetAllData)->Unit(benchmark::kMillisecond);

void BM_BrenikHostLoadLibrary(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("bench_brenik_host_cards_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "Factory.cards").string();
    if (!velmar::brenik::cards::WriteFactoryCards(file, nullptr)) {
        state.SkipWithError("the factory cards were not written");
        return;
    }
    BrenikHost& host = sharedCore().Host();
    benchResetPeak();
    const uint64_t base = benchHeldBytes();
    for (auto _ : state) benchmark::DoNotOptimize(host.LoadLibrary(file));
    state.counters["peak_MB"] = double(benchPeakBytes() - base) / (1024.0 * 1024.0);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BrenikHostLoadLibrary)->Unit(benchmark::kMillisecond);

} // namespace
