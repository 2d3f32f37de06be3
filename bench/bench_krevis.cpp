// Real-time factor of the keyboard processor (tone generator, the three effect slots on,
// the ramped levels) at 44.1 kHz on the shipped electric piano's four velocity layers:
// chords of 8, 16 and 80 held voices in blocks of 64, 128 and 512 frames, with the heap
// allocations made while rendering (which must be 0); and the time a bank chunk takes to
// save and to restore. The shipped sample collections are written into a scratch bundle.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "AllocationCounter.h"
#include "KrevisFactoryBanks.h"
#include "QRNVst.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/CParameter.h"
#include "plugin/MidiMessage.h"
#include "tg/KrevisParameters.h"

namespace {

namespace fs = std::filesystem;
namespace kp = velmar::sorvik::plugin::krevis;
using kp::QRNVst;

constexpr double kRate = 44100.0;

void writeBanks() {
    static const bool written = [] {
        const fs::path root = fs::temp_directory_path() / ("krevis-bench-" + std::to_string(::getpid()));
        fs::create_directories(root / "bundle/Resources");
        fnd::Containers::setRoot((root / "root").string());
        fnd::Bundle::setMain((root / "bundle").string());
        velmar::pellux::PCM::factory::writeFactoryBanks((root / "bundle/Resources").string());
        static const fs::path folder = root;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)written;
}

void setTimbre(QRNVst& vst, int index, int value) {
    const kp::KrevisParamDesc& d = kp::sm_amProgParamDesc[index];
    vst.setParameter(index, CParameter::RegulateFromInt(value, d.steps, int(d.minimum)));
}

// A processor on the tine piano's four velocity layers, with a chorus and delay before the
// engine's output and the amp slot on (amp and cabinet in).
std::unique_ptr<QRNVst> electricPiano() {
    writeBanks();
    auto vst = std::make_unique<QRNVst>();
    vst->setSampleRate(float(kRate));
    vst->resume();
    namespace bank = velmar::pellux::PCM::factory;
    const int count = int(bank::multisampleNames(8).size());
    for (int layer = 0; layer < 4; ++layer) {
        const int index = bank::multisampleIndex(8, "Tine" + std::to_string(layer + 1));
        vst->setParameter(kp::WaveSelectIndex(layer),
                          kp::ConvertIntToFloatValue(0, kp::WaveSelectIndex(layer), index, count));
        setTimbre(*vst, kp::WaveSelectIndex(layer) + 1, 1 + 32 * layer);
    }
    const int slotTypes[QRNVst::kSlots] = {19, 35, QRNVst::kAmpType};
    for (int slot = 0; slot < QRNVst::kSlots; ++slot) {
        const int first = QRNVst::kFxFirst + QRNVst::kFxSlotParameters * slot;
        vst->setParameter(first, float(slotTypes[slot]) / 45.0f);
        vst->setParameter(first + 1, 1.0f);
    }
    // The amp's "Mix" is its own switch: on, with a cabinet in.
    const int amp = QRNVst::kFxFirst + QRNVst::kFxSlotParameters * 2;
    vst->setParameter(amp + 2, 1.0f);
    vst->setParameter(amp + 11, 1.0f);
    vst->Engine().WaitForWaves();
    return vst;
}

void BM_KrevisProcessor(benchmark::State& state) {
    const int voices = int(state.range(0)), block = int(state.range(1));
    auto vst = electricPiano();
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    float* outs[2] = {left.data(), right.data()};
    // Distinct keys stacked in fourths over seven octaves, across the velocity layers.
    std::vector<velmar::pelk::MidiMessage> midi;
    for (int v = 0; v < voices; ++v)
        midi.emplace_back(0x90, uint8_t(24 + (v * 5) % 84), uint8_t(30 + (v * 11) % 97), 0);
    vst->processMidiEvents(&midi);
    midi.clear();
    for (int i = 0; i < int(0.3 * kRate) / block + 1; ++i)
        vst->ProcessReplacing(nullptr, outs, block);
    const long before = long(benchAllocations());
    int64_t blocks = 0;
    for (auto _ : state) {
        vst->processMidiEvents(&midi);
        vst->ProcessReplacing(nullptr, outs, block);
        benchmark::DoNotOptimize(left[0]);
        ++blocks;
    }
    state.counters["allocations"] = double(long(benchAllocations()) - before);
    state.counters["voices"] = double(vst->Engine().ActiveVoiceCount());
    state.counters["realtime_factor"] = benchmark::Counter(double(blocks) * block / kRate, benchmark::Counter::kIsRate);
}

void BM_KrevisChunkSave(benchmark::State& state) {
    auto vst = electricPiano();
    int32_t bytes = 0;
    for (auto _ : state) {
        void* data = nullptr;
        bytes = vst->getChunk(&data);
        benchmark::DoNotOptimize(data);
    }
    state.counters["bytes"] = double(bytes);
}

void BM_KrevisChunkRestore(benchmark::State& state) {
    auto vst = electricPiano();
    void* data = nullptr;
    const int32_t bytes = vst->getChunk(&data);
    const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + bytes);
    for (auto _ : state) {
        std::vector<uint8_t> copy = chunk;
        benchmark::DoNotOptimize(vst->setChunk(copy.data(), bytes));
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(BM_KrevisProcessor)
    ->ArgsProduct({{8, 16, 80}, {64, 128, 512}})
    ->ArgNames({"voices", "block"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KrevisChunkSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KrevisChunkRestore)->Unit(benchmark::kMicrosecond);
