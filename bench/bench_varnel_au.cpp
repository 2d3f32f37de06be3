// Real-time factor of the Varnel instrument through the whole audio unit render path
// (kernel, rate converter, macro layer, instrument, both effect slots) at 48 kHz in
// 256-frame host blocks, with 16 and 128 held voices, on the built extension's
// resources (setup manifest, factory bank).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VarnelDescriptor.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/RenderEvent.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/SorvikAUv3DSPKernel.h"

namespace {

constexpr float kHostRate = 48000.0f;
constexpr uint32_t kBlock = 256;

// Sets the macro parameter of that name, when the extension has one.
void setMacro(SorvikAUv3DSPKernel::Processor& processor, const std::string& name, float value) {
    auto* controller = processor.getController();
    for (unsigned long i = 0; i < controller->numParameters(); ++i) {
        auto* control = controller->getControl(i);
        if (control && name == control->getParameterDescription()->name) {
            control->setParameter(value);
            control->setFutureParameter(value);
            return;
        }
    }
}

// range(0): held voices.
void BM_VarnelAudioUnit(benchmark::State& state) {
    const int voices = int(state.range(0));
    // User files of the kernel go to a scratch folder, resources come from the build.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "sorvik-bench-varnel-au";
    std::filesystem::create_directories(scratch);
    fnd::Containers::setRoot(scratch.string());
    fnd::Bundle::setMain(VARNEL_BUNDLE_DIR);

    auto descriptor =
        std::make_shared<const velmar::pelk::ExtensionDescriptor>(varnel_extension::makeDescriptor());
    SorvikAUv3DSPKernel kernel(descriptor);
    kernel.initialize();
    kernel.reset(kHostRate, 2);
    SorvikAUv3DSPKernel::Processor* processor = kernel.getProcessor();
    if (!processor) {
        state.SkipWithError("the Varnel processor was not created");
        return;
    }
    // Init (four saws) held, with both effect slots on: chorus and hall.
    setMacro(*processor, "Total Voices", float(voices - 1) / 127.0f);
    setMacro(*processor, "Sustain", 1.0f);
    setMacro(*processor, "FX1 Type", 10.0f / 22.0f);
    setMacro(*processor, "FX2 Type", 18.0f / 22.0f);

    au::OwnedAudioBufferList buffers(2, 1, kBlock);
    buffers.reset(kBlock);
    kernel.setBuffers(buffers.list());
    au::AUMIDIOutputEventBlock midiOut = [](au::AUEventSampleTime, uint8_t, int64_t, const uint8_t*) {
        return au::OSStatus(0);
    };

    std::vector<au::AURenderEvent> notes(static_cast<size_t>(voices));
    for (int v = 0; v < voices; ++v) {
        au::AURenderEvent& note = notes[size_t(v)];
        note.MIDI = au::AUMIDIEvent{};
        note.MIDI.length = 3;
        note.MIDI.data[0] = 0x90;
        note.MIDI.data[1] = uint8_t((24 + v) & 127);
        note.MIDI.data[2] = 100;
        note.head.eventSampleTime = 0;
        if (v + 1 < voices)
            note.head.next = &notes[size_t(v + 1)];
    }

    au::AudioTimeStamp stamp;
    stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
    int64_t sampleTime = 0;
    auto render = [&](const au::AURenderEvent* events) {
        stamp.mSampleTime = double(sampleTime);
        kernel.processWithEvents(&stamp, kBlock, events, midiOut);
        sampleTime += kBlock;
    };
    render(notes.data());
    for (int i = 0; i < 40; ++i) // past the attack
        render(nullptr);

    int64_t blocks = 0;
    for (auto _ : state) {
        render(nullptr);
        benchmark::DoNotOptimize(buffers.data(0)[0]);
        ++blocks;
    }
    const double audioSeconds = double(blocks) * kBlock / kHostRate;
    state.counters["realtime_factor"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate); // audio seconds per CPU second
}

} // namespace

BENCHMARK(BM_VarnelAudioUnit)->ArgName("voices")->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);
