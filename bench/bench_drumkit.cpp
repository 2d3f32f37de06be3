// The lane drum kit on the generated "CadrixPCM" folder: real-time factor with all eight
// lanes retriggering (every lane struck every 2,048 frames, staggered, so all eight voices
// always sound) at several call sizes, the time of a Wave change that loads a lane's whole
// sample, and the allocations made on the render path (which must be none).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "foundation/Bundle.h"
#include "plugin/synth/vstxsynth/SorvikDrumKit.h"

namespace {

using namespace velmar::sorvik::plugin::cadrix;
constexpr double kRate = 44100.0;

void setValue(IParameter* table, int index, int32_t value) {
    table->setParameter(index, value);
}

// range(0): frames per call.
void BM_DrumKitEightLanesRetriggering(benchmark::State& state) {
    fnd::Bundle::setMain(SORVIK_DRUM_ROM_BUNDLE);
    DrumPCMROM rom("CadrixPCM");
    SorvikDrumKit kit(44100.0f, &rom, 8, 264600);
    setValue(kit.parameterTable(SorvikDrumKit::kMasterSlot), 0, 100);
    for (int lane = 0; lane < 8; lane += 2)
        setValue(kit.parameterTable(lane), Q53710DrumParameterInfo::kFXSend, 0);
    const int call = int(state.range(0));
    std::vector<float> left(static_cast<size_t>(call)), right(static_cast<size_t>(call));
    float* outputs[2] = {left.data(), right.data()};
    constexpr int kPeriod = 2048;
    uint64_t frame = 0;
    auto render = [&] {
        // Strikes due in this call are placed at its start (calls never cross a strike here).
        for (int f = 0; f < call; ++f) {
            const uint64_t at = frame + uint64_t(f);
            if (at % (kPeriod / 8) == 0)
                kit.keyOn(36 + int((at / (kPeriod / 8)) % 8), 100);
        }
        kit.processReplacing(nullptr, outputs, call);
        frame += uint64_t(call);
    };
    for (int i = 0; i < 64; ++i)
        render();
    const uint64_t before = benchAllocations();
    for (auto _ : state) {
        render();
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.counters["voices"] = kit.laneManager().activeCount();
    state.SetItemsProcessed(int64_t(state.iterations()) * call);
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * call / kRate, benchmark::Counter::kIsRate);
}

// A lane's Wave switched between the two longest drum samples of the folder: each change
// copies a whole sample into the lane's incoming buffer and zeroes the rest of it.
void BM_DrumKitWaveChange(benchmark::State& state) {
    fnd::Bundle::setMain(SORVIK_DRUM_ROM_BUNDLE);
    DrumPCMROM rom("CadrixPCM");
    SorvikDrumKit kit(44100.0f, &rom, 8, 264600);
    Q53710DrumDrumsample& tables = rom.drumsamples();
    std::vector<std::pair<uint32_t, int>> lengths;
    for (int i = 0; i < tables.GetNumberOfDrumsamples(); ++i)
        lengths.emplace_back(Q53710DrumDrumsample::Retriver(tables, i).leftFrames(), i);
    std::sort(lengths.rbegin(), lengths.rend());
    const int waves[2] = {lengths.at(0).second, lengths.at(1).second};
    IParameter* lane = kit.parameterTable(0);
    int which = 0;
    const uint64_t before = benchAllocations();
    for (auto _ : state) {
        setValue(lane, Q53710DrumParameterInfo::kWave, waves[which]);
        which ^= 1;
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.counters["frames"] = lengths.at(0).first;
}

} // namespace

BENCHMARK(BM_DrumKitEightLanesRetriggering)->Arg(64)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrumKitWaveChange)->Unit(benchmark::kMicrosecond);
