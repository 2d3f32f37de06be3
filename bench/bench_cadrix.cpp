// Cadrix through its processor adapter on the generated "CadrixPCM" folder: real-time factor
// of 512-frame blocks that each bring 64 timed events (notes on all eight lanes and lane
// level changes at spread frames, so the serializer cuts every block into many pieces), and
// the allocations made on the render path (which must be none).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "foundation/Bundle.h"
#include "plugin/synth/vstxsynth/CadrixPlugin.h"
#include "plugin/synth/vstxsynth/VstXSynth.h"

namespace {

using namespace velmar::sorvik::plugin::cadrix;
constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
constexpr int kEvents = 64;

void BM_CadrixAdapter64EventsPerBlock(benchmark::State& state) {
    fnd::Bundle::setMain(SORVIK_DRUM_ROM_BUNDLE);
    CadrixPlugin<VstXSynth> plugin(1, 8, "CadrixPCM", 264600);
    plugin.resume();
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[2] = {left.data(), right.data()};
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring(kEvents + 1);
    std::vector<velmar::pelk::MidiMessage> midi;
    midi.reserve(kEvents);
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.frames = kBlock;
    data.parameterChanges = &ring;
    data.midiInEvents = &midi;
    uint32_t block = 0;
    auto render = [&] {
        midi.clear();
        // Half notes, half lane level changes, at every eighth frame of the block.
        for (int e = 0; e < kEvents; e += 2) {
            const uint32_t at = uint32_t(e) * (kBlock / kEvents);
            const int lane = int((block + uint32_t(e)) % 8);
            midi.emplace_back(uint8_t(0x99), uint8_t(36 + lane), uint8_t(100), uint64_t(at));
            ring.push({16 * lane + 8, float((e + block) % 128) / 127.0f, at + 3, 0});
        }
        plugin.process2(data);
        ++block;
    };
    for (int i = 0; i < 64; ++i)
        render();
    const uint64_t before = benchAllocations();
    for (auto _ : state) {
        render();
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CadrixAdapter64EventsPerBlock)->Unit(benchmark::kMicrosecond);

} // namespace
