// Peak memory of reading and rendering a 60 MB MIDI file of 20 million events through
// the host's renderer, against the size of the file. The audio unit is a silent stub,
// so the figure is the host's own: the file, its decoder and one block's events.
// Peak resident memory only grows, so the benchmark runs once in its own process.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "audiounit/AudioUnit.h"
#include "audiounit/Bus.h"
#include "audiounit/BusArray.h"
#include "host/MidiFile.h"
#include "host/Renderer.h"

namespace {

class SilentAudioUnit : public au::AudioUnit {
public:
    bool init(const au::ComponentDescription& description, std::string* error = nullptr) override {
        if (!AudioUnit::init(description, error))
            return false;
        auto bus = std::make_shared<au::Bus>(au::AudioFormat::standard(44100, 2));
        busses_ = std::make_shared<au::BusArray>(this, au::AudioUnitBusType::Output,
                                                 std::vector<std::shared_ptr<au::Bus>>{bus});
        return true;
    }
    std::shared_ptr<au::BusArray> outputBusses() override { return busses_; }
    au::AUInternalRenderBlock internalRenderBlock() override {
        return
            [this](au::AudioUnitRenderActionFlags*, const au::AudioTimeStamp*, au::AUAudioFrameCount frames,
                   int64_t, au::AudioBufferList* output, const au::AURenderEvent* event,
                   const au::AURenderPullInputBlock&) -> au::AUAudioUnitStatus {
                for (uint32_t c = 0; c < output->mNumberBuffers; ++c)
                    std::fill_n(static_cast<float*>(output->mBuffers[c].mData), frames, 0.0f);
                for (; event; event = event->head.next)
                    ++events;
                return au::noErr;
            };
    }

    uint64_t events = 0;

private:
    std::shared_ptr<au::BusArray> busses_;
};

// Format 0: notes on and off in running status, three bytes each (a one-byte delta and two
// data bytes); every eighth event a tick later, so the song lasts about 22 minutes.
std::vector<uint8_t> largeMidiFile(size_t events) {
    std::vector<uint8_t> file = {'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
                                 1,   0x03, 0xC0, 'M', 'T', 'r', 'k', 0, 0, 0, 0};
    const size_t start = file.size();
    file.reserve(start + events * 3 + 16);
    file.insert(file.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 60, 100});
    for (size_t i = 1; i < events; ++i)
        file.insert(file.end(),
                    {uint8_t(i % 8 == 0 ? 1 : 0), uint8_t(36 + i % 48), uint8_t(i % 2 ? 0 : 100)});
    file.insert(file.end(), {0x00, 0xFF, 0x2F, 0x00});
    const size_t length = file.size() - start;
    for (int i = 0; i < 4; ++i)
        file[start - 4 + size_t(i)] = uint8_t(length >> (24 - 8 * i));
    return file;
}

void BM_RenderLargeMidiFilePeakMemory(benchmark::State& state) {
    const double before = benchPeakResidentBytes();
    double fileBytes = 0.0, events = 0.0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = largeMidiFile(20'000'000);
        fileBytes = double(bytes.size());
        std::string error;
        auto midi = host::MidiFile::parse(std::move(bytes), error);
        if (!midi) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto unit = std::make_shared<SilentAudioUnit>();
        unit->init(au::ComponentDescription{au::kAudioUnitType_MusicDevice, au::fourCharCode("slnt"),
                                            au::fourCharCode("Test")});
        host::Renderer renderer(unit);
        if (!renderer.allocate(8000, 4096, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!renderer.render(*midi, {}, 0.0, {}, {}, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        events = double(unit->events);
    }
    const double peak = benchPeakResidentBytes();
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["events_M"] = events / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_growth_MB"] = (peak - before) / 1e6;
    state.counters["growth_per_file_byte"] = (peak - before) / fileBytes;
}
BENCHMARK(BM_RenderLargeMidiFilePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
