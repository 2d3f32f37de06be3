// Real-time factor of the Fornel instrument (tone generator, both effect slots, output
// stage) at 44.1 kHz with 63 sounding voices (21 held keys, three oscillators each) through
// a resonant filter, in 64-, 128- and 512-frame blocks, with the heap allocations made while
// rendering (which must be 0); and the time a multisound switch takes on the render thread.
// The multisounds are synthesized into a scratch folder first.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "AllocationCounter.h"
#include "FornelAUv3/Fornel.h"
#include "FornelAUv3/FornelMultiSoundStore.h"
#include "FornelMultiSoundGenerator.h"

namespace {

using velmar::sorvik::plugin::fornel::Fornel;

constexpr double kRate = 44100.0;

// The multisound files, written once per process.
void prepareMultiSounds() {
    static const bool ready = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("fornel-bench-" + std::to_string(::getpid()));
        velmar::sorvik::tools::fornel::writeMultiSoundFiles(folder);
        velmar::sorvik::plugin::fornel::FornelMultiSoundStore::SetFolder(folder.string());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(velmar::sorvik::plugin::fornel::FornelMultiSoundStore::Folder(), ignored);
        });
        return true;
    }();
    (void)ready;
}

void set(Fornel& fornel, int index, int step) {
    fornel.SetFloatParameter(index, float(step) / float(Fornel::Rows()[size_t(index)].steps - 1));
}

void BM_FornelInstrument(benchmark::State& state) {
    prepareMultiSounds();
    const int block = int(state.range(0));
    auto fornel = std::make_unique<Fornel>();
    set(*fornel, 0, 10);  // a looped string multisound
    set(*fornel, 29, 50); // cutoff half way
    set(*fornel, 30, 80); // strong resonance
    set(*fornel, 7, 12);  // detuned oscillators
    set(*fornel, 44, 1);  // both effects on
    set(*fornel, 48, 1);
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    float* outs[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> midi;
    static constexpr int kRoots[] = {36, 41, 43, 48, 53, 55, 60};
    for (int root : kRoots)
        for (int interval : {0, 4, 7})
            midi.emplace_back(0x90, uint8_t(root + interval + 12), 100, 0);
    fornel->ProcessEvents(&midi);
    midi.clear();
    for (int i = 0; i < int(0.5 * kRate) / block + 1; ++i)
        fornel->ProcessReplacing(outs, block);
    const long before = long(benchAllocations());
    int64_t blocks = 0;
    for (auto _ : state) {
        fornel->ProcessEvents(&midi);
        fornel->ProcessReplacing(outs, block);
        benchmark::DoNotOptimize(left[0]);
        ++blocks;
    }
    state.counters["allocations"] = double(long(benchAllocations()) - before);
    state.counters["voices"] = double(fornel->ToneGenerator().ActiveVoiceCount());
    state.counters["realtime_factor"] = benchmark::Counter(double(blocks) * block / kRate, benchmark::Counter::kIsRate);
}

// "OSC PCM" moving between two multisounds: the binding of three oscillator slots.
void BM_FornelMultiSoundSwitch(benchmark::State& state) {
    prepareMultiSounds();
    auto fornel = std::make_unique<Fornel>();
    int step = 0;
    const long before = long(benchAllocations());
    for (auto _ : state) {
        step = step == 10 ? 20 : 10;
        set(*fornel, 0, step);
    }
    state.counters["allocations"] = double(long(benchAllocations()) - before);
}

} // namespace

BENCHMARK(BM_FornelInstrument)->Arg(64)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FornelMultiSoundSwitch);
