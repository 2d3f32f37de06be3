// CPU per voice-second of Palvio beside FluidSynth, side by side in one run, one core:
// each case renders 48 kHz blocks with notes held and subtracts the cost of a twin engine
// rendering without notes. Palvio runs through the whole audio unit (kernel, rate
// converter, instrument, effect slots) in its Init program; FluidSynth plays the TimGM6mb
// soundfont. Palvio's voice counts also run at 44.1 kHz, its own rate, where the audio
// unit converts nothing. The last benchmark reports the ratios the engine is held to.

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PalvioDescriptor.h"
#include "VoiceCost.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/RenderEvent.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/SorvikAUv3DSPKernel.h"

namespace {

using namespace voice_cost;

class PalvioEngine : public Engine {
public:
    // Macro values set after Init: name and normalised value.
    explicit PalvioEngine(const std::vector<std::pair<std::string, float>>& macros, double rate = kRate) {
        const std::filesystem::path scratch =
            std::filesystem::temp_directory_path() / "sorvik-bench-voice-cost";
        std::filesystem::create_directories(scratch);
        fnd::Containers::setRoot(scratch.string());
        fnd::Bundle::setMain(PALVIO_BUNDLE_DIR);
        auto descriptor =
            std::make_shared<const velmar::pelk::ExtensionDescriptor>(palvio_extension::makeDescriptor());
        kernel_ = std::make_unique<SorvikAUv3DSPKernel>(descriptor);
        kernel_->initialize();
        kernel_->reset(float(rate), 2);
        processor_ = kernel_->getProcessor();
        if (!processor_)
            return;
        setMacro("Total Voices", 1.0f);
        for (const auto& [name, value] : macros)
            setMacro(name, value);
        buffers_.reset(kBlock);
        kernel_->setBuffers(buffers_.list());
        stamp_.mFlags = au::kAudioTimeStampSampleTimeValid;
        rate_ = rate;
    }
    bool ok() const override { return processor_ != nullptr; }
    void block() override { render(nullptr); }
    double rate() const override { return rate_; }
    void notesOn(int count) override {
        std::vector<au::AURenderEvent> notes(static_cast<size_t>(count));
        for (int v = 0; v < count; ++v) {
            au::AURenderEvent& note = notes[size_t(v)];
            note.MIDI = au::AUMIDIEvent{};
            note.MIDI.length = 3;
            note.MIDI.data[0] = 0x90;
            note.MIDI.data[1] = uint8_t(30 + v);
            note.MIDI.data[2] = 100;
            note.head.eventSampleTime = 0;
            if (v + 1 < count)
                note.head.next = &notes[size_t(v + 1)];
        }
        render(notes.data());
    }

private:
    void setMacro(const std::string& name, float value) {
        auto* controller = processor_->getController();
        for (unsigned long i = 0; i < controller->numParameters(); ++i) {
            auto* control = controller->getControl(i);
            if (control && name == control->getParameterDescription()->name) {
                control->setParameter(value);
                control->setFutureParameter(value);
                return;
            }
        }
    }
    void render(const au::AURenderEvent* events) {
        stamp_.mSampleTime = double(sampleTime_);
        kernel_->processWithEvents(&stamp_, kBlock, events, midiOut_);
        sampleTime_ += kBlock;
        benchmark::DoNotOptimize(buffers_.data(0)[0]);
    }

    std::unique_ptr<SorvikAUv3DSPKernel> kernel_;
    SorvikAUv3DSPKernel::Processor* processor_ = nullptr;
    au::OwnedAudioBufferList buffers_{2, 1, kBlock};
    au::AudioTimeStamp stamp_;
    int64_t sampleTime_ = 0;
    double rate_ = kRate;
    au::AUMIDIOutputEventBlock midiOut_ = [](au::AUEventSampleTime, uint8_t, int64_t, const uint8_t*) {
        return au::OSStatus(0);
    };
};

// Init, one voice and 64 voices, at a 48 kHz host (through the rate converter) and at
// 44.1 kHz (none).
void BM_PalvioInit(benchmark::State& state) {
    const double rate = double(state.range(0));
    const std::string suffix = rate == kRate ? "" : "_at_44k";
    PalvioEngine idle({}, rate), one({}, rate), many({}, rate);
    measure(state, idle, {{&one, "palvio_init_1" + suffix, 1}, {&many, "palvio_init_64" + suffix, 64}},
            kPastAttack);
}
BENCHMARK(BM_PalvioInit)->ArgName("rate")->Arg(48000)->Arg(44100)->Unit(benchmark::kMicrosecond);

// Init's two oscillators against four, 64 voices each.
void BM_PalvioOscillators(benchmark::State& state) {
    PalvioEngine idle({}), two({}), four({{"Osc3 Level", 0.8f}, {"Osc4 Level", 0.8f}});
    measure(state, idle, {{&two, "palvio_two_64", 64}, {&four, "palvio_four_64", 64}}, kPastAttack);
}
BENCHMARK(BM_PalvioOscillators)->Unit(benchmark::kMicrosecond);

// Init with sustain 0 and a short decay, where every held note has decayed to silence,
// against Init sounding; 64 voices each.
void BM_PalvioDecayedHeld(benchmark::State& state) {
    PalvioEngine idle({}), sounding({}), decayed({{"Amp Sustain", 0.0f}, {"Amp Decay", 0.05f}});
    measure(state, idle, {{&sounding, "palvio_sounding_64", 64}, {&decayed, "palvio_decayed_64", 64}},
            kPastDecay);
}
BENCHMARK(BM_PalvioDecayedHeld)->Unit(benchmark::kMicrosecond);

// General MIDI programs 81 (saw lead) and 16 (drawbar organ), 64 voices.
void BM_FluidSynth(benchmark::State& state) {
    const int program = int(state.range(0));
    FluidEngine idle(program), playing(program);
    measure(state, idle, {{&playing, "fluid_" + std::to_string(program), 64}}, kPastAttack);
}
BENCHMARK(BM_FluidSynth)->ArgName("program")->Arg(81)->Arg(16)->Unit(benchmark::kMicrosecond);

// Ratios of the figures above (a missing figure gives 0).
void BM_Ratios(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(results().size());
    auto at = [](const char* key) { return results().median(key); };
    auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
    state.counters["init64_over_fluid_saw"] = ratio(at("palvio_init_64"), at("fluid_81"));
    state.counters["init64_over_fluid_organ"] = ratio(at("palvio_init_64"), at("fluid_16"));
    state.counters["one_voice_over_64"] = ratio(at("palvio_init_1"), at("palvio_init_64"));
    state.counters["one_voice_over_64_at_44k"] =
        ratio(at("palvio_init_1_at_44k"), at("palvio_init_64_at_44k"));
    state.counters["decayed_over_sounding"] = ratio(at("palvio_decayed_64"), at("palvio_sounding_64"));
    state.counters["four_osc_over_two"] = ratio(at("palvio_four_64"), at("palvio_two_64"));
}
BENCHMARK(BM_Ratios)->Iterations(1);

} // namespace
