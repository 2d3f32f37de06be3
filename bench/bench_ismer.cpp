// Real-time factor of the Ismer drum machine with its four voices retriggering (each every
// 60 ms, staggered) under noise modulation, with noise, punch and low boost on and two
// voices through a reverb on the effect bus, in blocks of 64, 128 and 512 frames.

#include <benchmark/benchmark.h>

#include <vector>

#include "IsmerPlugin.h"
#include "plugin/MidiMessage.h"

namespace {

using namespace velmar::sorvik::plugin::ismer;
constexpr float kRate = 44100.0f;
constexpr uint32_t kRetrigger = 2646; // 60 ms

void BM_IsmerFourVoices(benchmark::State& state) {
    const auto block = uint32_t(state.range(0));
    IsmerPlugin plugin;
    iVORTANER& engine = plugin.engine();
    for (int v = 0; v < 4; ++v) {
        engine.setParameter(v, kModType, 4);
        engine.setParameter(v, kModDepth, 110);
        engine.setParameter(v, kModSpeed, 90 + v);
        engine.setParameter(v, kHiLimit, 1200);
        engine.setParameter(v, kPitch, 70 + 10 * v);
        engine.setParameter(v, kBalance, 60);
        engine.setParameter(v, kNoiseLevel, 90);
        engine.setParameter(v, kNoiseDecay, 90);
        engine.setParameter(v, kNoiseType, v % 3);
        engine.setParameter(v, kNoiseColor, 100);
        engine.setParameter(v, kDecay, 110);
        engine.setParameter(v, kPunch, 60);
        engine.setParameter(v, kLowBoost, 80);
        engine.setParameter(v, kFxSend, v % 2);
    }
    engine.setFxParameter(0, 0, 14); // Room Reverb
    std::vector<float> left(block), right(block);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> notes;
    notes.reserve(64);
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.frames = block;
    data.midiInEvents = &notes;
    uint64_t frame = 0;
    for (auto _ : state) {
        notes.clear();
        for (uint32_t i = 0; i < block; ++i) {
            const uint64_t t = frame + i;
            if (t % (kRetrigger / 4) == 0)
                notes.emplace_back(uint8_t(0x90), uint8_t(36 + (t / (kRetrigger / 4)) % 4), uint8_t(110), i);
        }
        plugin.process2(data);
        benchmark::DoNotOptimize(left.data());
        frame += block;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * block);
    // Seconds of audio per second of computing.
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * block / kRate, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_IsmerFourVoices)->Arg(64)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);
