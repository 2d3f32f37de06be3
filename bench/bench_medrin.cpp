// The Medrin loop player: microseconds per 64-frame block with sixteen stereo slices
// sounding at the largest read increment (16x), the filter on "LPF 24" and the LFO on the
// cutoff (budget 1.45 ms a block); the real-time factor of the processor with a loop key
// held, its pattern sequencer playing the loop on the internal clock, at 64-, 128- and
// 512-frame blocks; and the time to load a loop of 92 slices.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "LoopWriter.h"
#include "NSDSPTableTools.h"
#include "PadBlockLoop.h"
#include "RexPlugin.h"
#include "SliceSampleReaders.h"
#include "SorvikRexEngine.h"
#include "foundation/Containers.h"
#include "rex/RexLibrary.h"

namespace {

std::string writeLoop(const std::string& name, int slices, int channels) {
    loopwriter::LoopCut cut = loopwriter::evenCut(slices, channels);
    cut.bars = 4;
    cut.onsets = loopwriter::evenOnsets(cut, slices);
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    loopwriter::writeFile(path, loopwriter::writeLoop(cut));
    return path;
}

struct Engine {
    std::shared_ptr<Tessaro::SorvikRexNotificationCenter> centre =
        std::make_shared<Tessaro::SorvikRexNotificationCenter>();
    Tessaro::SorvikRexEngine engine{centre, nullptr};
    Engine() {
        rex::REXInitializeDLL();
        NSDSPTableTools::EnsureTables();
        InitializeInterpolationTables();
        engine.runDeferredLoads();
    }
};

void BM_MedrinSixteenStereoVoices(benchmark::State& state) {
    const std::string path = writeLoop("bench_medrin_stereo.rx2", 16, 2);
    Engine e;
    e.engine.loadFileFromPath(0, path);
    e.engine.waitUntilIdle();
    Tessaro::SorvikRexEngine& engine = e.engine;
    engine.setParameter(25, 1.0f); // eight octaves up ...
    engine.setParameter(55, 1.0f); // ... and twelve semitones: the increment is held at 16
    engine.setParameter(36, 1.0f); // filter on
    engine.setParameter(37, 1.0f); // "LPF 24"
    engine.setParameter(34, 0.6f);
    engine.setParameter(35, 0.7f);
    engine.setParameter(46, 0.5f); // LFO level
    engine.setParameter(47, 0.5f); // LFO to the filter
    engine.setParameter(45, 0.7f);
    engine.setParameter(50, 1.0f); // full sustain
    std::vector<float> left(64), right(64);
    float* outputs[2] = {left.data(), right.data()};
    int block = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Every slice again before the last one runs out of data at 16x.
        if (block % 16 == 0)
            for (int note = 36; note < 52; ++note)
                engine.ProcessEvents(0x90, uint8_t(note), 110, 0, false, 0);
        const uint64_t before = benchAllocations();
        engine.processReplacing(nullptr, outputs, 64);
        allocations += benchAllocations() - before;
        benchmark::DoNotOptimize(left.data());
        ++block;
    }
    int sounding = 0;
    for (int i = 0; i < CEngineREXSlicePlayer::kVoices; ++i)
        sounding += !engine.player().Voice(i).IsIdle();
    state.counters["voices"] = sounding;
    state.counters["render_allocations"] = double(allocations);
    state.counters["budget_us"] = 1450;
    state.SetItemsProcessed(int64_t(state.iterations()) * 64);
}
BENCHMARK(BM_MedrinSixteenStereoVoices)->Unit(benchmark::kMicrosecond);

// The processor behind the shared block loop.
struct Processor {
    velmar::sorvik::plugin::rex::RexPlugin& plugin;
    void process(velmar::pelk::ProcessDataStructure<float>& data) { plugin.process2(data); }
};

// range(0): frames a block. A stereo loop of 32 slices in slot 0, its key (28) held from the
// first block at 120 BPM: the sequencer starts a slice every sixteenth, each sounding with
// the filter on "LPF 24" and the LFO on the cutoff.
void BM_MedrinHeldLoopWithTheSequencer(benchmark::State& state) {
    using velmar::sorvik::plugin::rex::RexPlugin;
    const std::string path = writeLoop("bench_medrin_held.rx2", 32, 2);
    // The processor's loop library lists the app's folders: a scratch home of its own.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "sorvik-bench-medrin";
    std::filesystem::create_directories(home);
    fnd::Containers::setRoot(home.string());
    rex::REXInitializeDLL();
    RexPlugin::DspActivity.store(true);
    RexPlugin plugin;
    plugin.resumeFromSetup();
    plugin.setInternalClock(true);
    plugin.setTempo(120.0f);
    plugin.engine().loadFileFromPath(0, path);
    plugin.engine().waitUntilIdle();
    plugin.setParameter(36, 1.0f); // filter on
    plugin.setParameter(37, 1.0f); // "LPF 24"
    plugin.setParameter(34, 0.6f);
    plugin.setParameter(46, 0.5f); // LFO level
    plugin.setParameter(47, 0.5f); // LFO to the filter
    Processor processor{plugin};
    const std::vector<velmar::pelk::MidiMessage> key = {velmar::pelk::MidiMessage(0x90, 28, 100, 0)};
    pad_bench::renderBlocks(
        state, processor, key, [](uint64_t block, uint32_t) { return block == 0; }, uint32_t(state.range(0)));
    int sounding = 0;
    for (int i = 0; i < CEngineREXSlicePlayer::kVoices; ++i)
        sounding += !plugin.engine().player().Voice(i).IsIdle();
    state.counters["voices"] = sounding;
    state.counters["sequencer_playing"] = plugin.sequencer().playing() ? 1 : 0;
}
BENCHMARK(BM_MedrinHeldLoopWithTheSequencer)->Arg(64)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_MedrinLoad92Slices(benchmark::State& state) {
    const std::string path = writeLoop("bench_medrin_92.rx2", 92, 2);
    Engine e;
    for (auto _ : state) {
        e.engine.loadFileFromPath(1, path);
        e.engine.waitUntilIdle();
    }
    state.counters["slices"] = e.engine.snapshot(1) ? e.engine.snapshot(1)->sliceCount : 0;
}
BENCHMARK(BM_MedrinLoad92Slices)->Unit(benchmark::kMillisecond);

} // namespace
