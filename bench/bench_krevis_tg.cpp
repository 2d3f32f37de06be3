// Real-time factor of the keyboard's tone generator with 80 sounding voices, on a resident
// and on a streamed multisample, in blocks of 64, 256 and 1,024 frames at 44.1 kHz, with
// the worst block of each run. Banks are written by the bank writer into a temporary bundle.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "KrevisBankFixtures.h"
#include "bastel/BastelBankNames.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "tg/KrevisParameters.h"
#include "tg/KrevisTG.h"

namespace {

namespace fs = std::filesystem;
namespace kp = velmar::sorvik::plugin::krevis;
using namespace velmar::pellux::PCM;
using velmar::pellux::plugin::KrevisTG;

constexpr int kVoices = 80;
constexpr int kResidentBank = 8;
constexpr int kStreamedBank = 4;

// A looped 440 Hz sine rooted at 69, resident; the fixtures' long pad streams.
KrevisBankWriter residentBank() {
    ZoneSpec zone;
    zone.rootKey = 69;
    // 2,205 samples hold exactly 22 cycles of 440 Hz at 44.1 kHz. The index is taken modulo 2,205,
    // so the extra last sample equals the first and the wave closes without a step.
    zone.samples.resize(2206);
    for (int i = 0; i < 2206; ++i)
        zone.samples[size_t(i)] = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * 440.0 * (i % 2205) / 44100.0)));
    KrevisBankWriter writer;
    writer.addMultisample(MultisampleSpec{"Sine", {zone}});
    return writer;
}

void writeBanks() {
    // The static's initializer runs once per process, so both benchmarks share one bundle holding
    // both banks. The random suffix keeps separate runs out of each other's folder.
    static const bool written = [] {
        const fs::path root = fs::temp_directory_path() / ("krevis-tg-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "bundle/Resources");
        fnd::Containers::setRoot((root / "root").string());
        fnd::Bundle::setMain((root / "bundle").string());
        residentBank().write((root / "bundle/Resources").string(), bankBaseName(kResidentBank));
        fixtures::streamingBank().write((root / "bundle/Resources").string(), bankBaseName(kStreamedBank));
        return true;
    }();
    (void)written;
}

// An engine with 80 held voices on the bank's first multisample.
std::unique_ptr<KrevisTG> playing(int bank) {
    writeBanks();
    auto tg = std::make_unique<KrevisTG>();
    for (int i = 0; i < kp::kGlobalParamCount; ++i)
        tg->SetGlobalParameter(i, true, 0.0f);
    // The bank number travels as a fraction of 255: bank 8 is sent as 8/255, about 0.031.
    tg->SetTimbreParameter(0, kp::kPcmFileIndex, false, float(bank) / 255.0f);
    tg->GetMultisampleCount(bank);
    tg->SetTimbreParameter(0, kp::kPcmFileIndex, false, float(bank) / 255.0f);
    tg->SetTimbreParameter(0, kp::kMs1WaveSelect, false, 1.0f);
    // Waiting here keeps the loading ahead of the first note and out of the timed loop.
    tg->WaitForWaves();
    std::vector<float> l(256), r(256);
    // Keys 24 to 103 are all different, and no note-off follows, so the notes stay held. Rendering
    // 64 frames after each one staggers the starts; the whole chord takes 5,120 frames, about 116
    // ms, to build.
    for (int v = 0; v < kVoices; ++v) {
        tg->MidiEvent(0x90, uint8_t(24 + v), 100, 0);
        tg->ProcessReplacing(l.data(), r.data(), 64);
    }
    return tg;
}

void renderBench(benchmark::State& state, int bank) {
    const int block = int(state.range(0));
    // The engine is built and its chord started before timing begins, so neither counts in the
    // result.
    auto tg = playing(bank);
    std::vector<float> l(static_cast<size_t>(block)), r(static_cast<size_t>(block));
    double worst = 0.0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = benchAllocations();
        // The library reports averages over many iterations, so finding the slowest block needs a
        // clock around each single call.
        const auto start = std::chrono::steady_clock::now();
        tg->ProcessReplacing(l.data(), r.data(), block);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += benchAllocations() - before;
        worst = std::max(worst, seconds);
        benchmark::DoNotOptimize(l.data());
    }
    // As a rate, the audio length is divided by the elapsed time: 1,000 blocks of 256 frames are
    // about 5.8 s of audio, and rendering them in 0.1 s gives a factor of 58.
    const double frames = double(state.iterations()) * block;
    state.SetItemsProcessed(int64_t(frames));
    // Audio seconds per second of work.
    state.counters["realtime_factor"] =
        benchmark::Counter(frames / 44100.0, benchmark::Counter::kIsRate);
    // A block of 64 frames lasts about 1.45 ms, so a worst time of 0.2 ms gives roughly 7.3. Below
    // 1, that block took longer to render than to play.
    state.counters["worst_block_rtf"] = worst > 0.0 ? (block / 44100.0) / worst : 0.0;
    // Read after the last block, this shows whether the voices lasted through the run; if some had
    // ended, the factor would describe a lighter load.
    state.counters["voices"] = tg->ActiveVoiceCount();
    state.counters["allocs_per_block"] = double(allocations) / double(std::max<int64_t>(state.iterations(), 1));
}

void BM_KrevisTG80VoicesResident(benchmark::State& state) {
    renderBench(state, kResidentBank);
}
void BM_KrevisTG80VoicesStreamed(benchmark::State& state) {
    renderBench(state, kStreamedBank);
}

} // namespace

BENCHMARK(BM_KrevisTG80VoicesResident)->Arg(64)->Arg(256)->Arg(1024);
// Wall-clock time is the basis here, so time the rendering thread spends blocked counts in the
// rates too; the resident runs use CPU time, the library's default.
BENCHMARK(BM_KrevisTG80VoicesStreamed)->Arg(64)->Arg(256)->Arg(1024)->UseRealTime();
