// Loading the factory card library of the wave-sequence instrument: the whole file read,
// checked and stored into a host stand-in that compresses every performance into its
// store as the engine host does. Time per load, and the peak memory of the process.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BrenikFactoryCards.h"
#include "engine/BrenikBlockCompression.h"
#include "host/BrenikCardLibrary.h"
#include "host/tests/BrenikLibraryFake.h"

namespace {

using namespace velmar::brenik;

// Keeps stored performances as LZ4 blocks, as the engine host's store does.
class CompressingHost : public testing::BrenikLibraryFake {
public:
    bool StorePerformance(int bank, int index, const progbrenik& performance) override {
        unsigned long length = 0;
        auto* bytes = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(&performance));
        blocks_[size_t(bank * 50 + index)].reset(
            doBlockCompression2(bytes, sizeof performance, length, COMPRESSION_LZ4));
        compressed += length;
        return true;
    }
    void Commit() override { pending = {}; }
    size_t compressed = 0;

private:
    std::unique_ptr<unsigned char[]> blocks_[200];
};

const std::string& libraryFile() {
    static const std::string path = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("bench_brenik_cards_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "Factory.cards").string();
        cards::WriteFactoryCards(file, nullptr);
        return file;
    }();
    return path;
}

// Registered first, so the growth is what one load adds to a process with the host built.
void BM_LoadLibraryPeakMemory(benchmark::State& state) {
    const std::string& file = libraryFile();
    auto host = std::make_unique<CompressingHost>();
    const double before = benchPeakResidentBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadLibrary(file, *host));
    const double peak = benchPeakResidentBytes();
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_growth_MB"] = (peak - before) / 1e6;
}
BENCHMARK(BM_LoadLibraryPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadLibrary(benchmark::State& state) {
    const std::string& file = libraryFile();
    auto host = std::make_unique<CompressingHost>();
    for (auto _ : state) {
        host->compressed = 0;
        benchmark::DoNotOptimize(LoadLibrary(file, *host));
    }
    state.counters["compressed_MB"] = double(host->compressed) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kCardLibrarySize));
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

} // namespace
