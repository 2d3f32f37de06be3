// The Medrin editor's loop waveform cache: the images of all eight loop slots rendered for
// a 512 x 115 display, as a program change or a layout pass asks for.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "AUv3MedrinWaveformView.h"
#include "LoopWriter.h"
#include "RexPlugin.h"
#include "foundation/RunLoop.h"

namespace {

namespace fs = std::filesystem;

// Eight slots of loops of 16 slices, written to a scratch folder and loaded.
struct LoadedPlugin {
    LoadedPlugin() {
        folder = fs::temp_directory_path() / ("medrin-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        for (int slot = 0; slot < 8; ++slot) {
            const std::string path = (folder / ("loop" + std::to_string(slot) + ".rx2")).string();
            loopwriter::writeFile(path, loopwriter::writeLoop(loopwriter::evenCut(16, slot % 2 + 1, 16, 44100)));
            plugin.engine().loadFileFromPath(slot, path);
        }
        plugin.engine().waitUntilIdle();
    }
    ~LoadedPlugin() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    velmar::sorvik::plugin::rex::RexPlugin plugin;
    fs::path folder;
};

void BM_MedrinWaveformCacheOfEightSlots(benchmark::State& state) {
    fnd::RunLoop::main().reset();
    LoadedPlugin loaded;
    auto view = std::make_shared<AUv3MedrinWaveformView>(cg::Rect{0, 0, 512, 115});
    view->setRexPlugin(&loaded.plugin);
    view->setLoopMode(true);
    for (auto _ : state) {
        view->updateWaveformImageCache();
        benchmark::DoNotOptimize(view->prerenderedImage(7));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 8);
}
BENCHMARK(BM_MedrinWaveformCacheOfEightSlots)->Unit(benchmark::kMillisecond);

} // namespace


