// The keyboard's sample reads at render time, resident against streamed, with 80 voices
// each, and the streaming worker's latency per page. Banks are written by the bank writer
// into a temporary bundle; render blocks count their heap allocations (zero expected).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "KrevisBankFixtures.h"
#include "bastel/BastelBankNames.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "pcm/PelluxPCMStorage.h"

namespace {

namespace fs = std::filesystem;
using namespace velmar::pellux::PCM;

constexpr int kVoices = 80;
constexpr int kBlock = 512;

// The banks in a temporary bundle, written once per program.
const std::string& bundle() {
    static const std::string folder = [] {
        const fs::path root = fs::temp_directory_path() / ("krevis-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "bundle/Resources");
        fnd::Containers::setRoot((root / "root").string());
        fnd::Bundle::setMain((root / "bundle").string());
        fixtures::tinyResidentBank().write((root / "bundle/Resources").string(), bankBaseName(3));
        fixtures::streamingBank().write((root / "bundle/Resources").string(), bankBaseName(4));
        return root.string();
    }();
    return folder;
}

void waitIdle(VirtualPCM::VirtualPCMEngine& engine) {
    while (!engine.workerIdle()) {
        engine.publish();
        engine.flushCompletions();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    engine.flushCompletions();
}

// kVoices lanes on one zone of the multisample in a slot, from its start as notes play,
// each a little apart.
std::vector<VoiceLane> startVoices(PelluxPCMStorage& storage, int32_t slot, int32_t zone, int32_t note) {
    const ZoneRecord record = storage.slotZones(slot)[size_t(zone)];
    std::vector<VoiceLane> lanes(kVoices);
    storage.beginRenderBlock();
    for (int v = 0; v < kVoices; ++v) {
        VoiceLane& lane = lanes[size_t(v)];
        lane.slot = slot;
        lane.handle = storage.startVoice(slot, zone, note);
        lane.position = (int64_t(record.start) + 37 * v) << 13;
        lane.loopStart = record.loopStart;
        lane.end = record.end;
        lane.increment[0] = lane.increment[1] = 8192 + 37 * v;
    }
    storage.endRenderBlock();
    return lanes;
}

void renderBlock(PelluxPCMStorage& storage, std::vector<VoiceLane>& lanes, float* out) {
    storage.beginRenderBlock();
    for (auto& lane : lanes) {
        for (int i = 0; i < kBlock; ++i) {
            bool reachedEnd = false;
            out[i] += storage.readLaneSample(lane, reachedEnd);
        }
    }
    storage.endRenderBlock();
}

void report(benchmark::State& state, long long allocations, uint64_t underruns);

// Times render blocks of the lanes; between blocks (untimed) runs what the caller gives.
template <typename Between>
void timeBlocks(benchmark::State& state, PelluxPCMStorage& storage, std::vector<VoiceLane>& lanes, Between between) {
    std::vector<float> out(kBlock);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = benchAllocations();
        renderBlock(storage, lanes, out.data());
        allocations += benchAllocations() - before;
        benchmark::DoNotOptimize(out.data());
        between();
    }
    report(state, allocations, storage.engine().underruns());
}

void report(benchmark::State& state, long long allocations, uint64_t underruns) {
    state.SetItemsProcessed(int64_t(state.iterations()) * kVoices * kBlock);
    state.counters["ns_per_voice_frame"] = benchmark::Counter(
        double(state.iterations()) * kVoices * kBlock, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_block"] = double(allocations) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["underruns"] = double(underruns);
}

void BM_ResidentRead80Voices(benchmark::State& state) {
    bundle();
    PelluxPCMStorage storage(keyboardBankDescriptors(), 16, 1760, 240);
    storage.loadMultisample(3, 0, 0, false);
    auto lanes = startVoices(storage, 0, 2, 84);
    timeBlocks(state, storage, lanes, [] {});
}
BENCHMARK(BM_ResidentRead80Voices);

// The worker gets the time between blocks that a real-time host leaves it (not timed).
void BM_StreamedRead80Voices(benchmark::State& state) {
    bundle();
    PelluxPCMStorage storage(keyboardBankDescriptors(), 16, 1760, 240);
    storage.loadMultisample(4, 0, 0, true);
    auto lanes = startVoices(storage, 0, 0, 60);
    timeBlocks(state, storage, lanes, [&] {
        state.PauseTiming();
        waitIdle(storage.engine());
        state.ResumeTiming();
    });
}
BENCHMARK(BM_StreamedRead80Voices);

// From a waited-for request to the page's last block read, for pages never read before:
// six waves over the long file hold more pages than the pool, so none comes from the cache.
void BM_WorkerLatencyPerPage(benchmark::State& state) {
    bundle();
    VirtualPCM::VirtualPCMEngine engine(16, 4);
    engine.start();
    const std::string path = bundle() + "/bundle/Resources/" + sampleDataFileName(bankBaseName(4));
    std::vector<VirtualPCM::PCMWave*> waves;
    for (int w = 0; w < 6; ++w) {
        const int32_t id = engine.addWave(path, w, w, int32_t(fixtures::kLongSamples) - 1, 261.6f);
        waves.push_back(engine.wave(id));
    }
    waitIdle(engine);
    size_t wave = 0;
    int32_t page = 4;
    for (auto _ : state) {
        VirtualPCM::PCMPage* requested = engine.requestPage(*waves[wave], page, 0);
        engine.publish();
        while (requested && requested->loaded.load(std::memory_order_acquire) < VirtualPCM::kBlocksPerPage)
            std::this_thread::yield();
        state.PauseTiming();
        engine.releasePage(requested);
        waitIdle(engine);
        if (++page == waves[wave]->pageCount) {
            page = 4;
            wave = (wave + 1) % waves.size();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_WorkerLatencyPerPage)->UseRealTime();

} // namespace
