// CPU per voice-second of Palvio beside FluidSynth, side by side in one run, one core:
// each case renders 48 kHz blocks with notes held and subtracts the cost of a twin engine
// rendering without notes. Palvio runs through the whole audio unit (kernel, rate
// converter, instrument, effect slots) in its Init program; FluidSynth plays the TimGM6mb
// soundfont. Palvio's voice counts also run at 44.1 kHz, its own rate, where the audio
// unit converts nothing. The last benchmark reports the ratios the engine is held to.

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PalvioDescriptor.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/RenderEvent.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/SorvikAUv3DSPKernel.h"

namespace {

constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 256;
constexpr int kChunk = 4;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::map<std::string, double>& results() {
    static std::map<std::string, double> r;
    return r;
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// An engine under test: renders one block, starts notes.
class Engine {
public:
    virtual ~Engine() = default;
    virtual bool ok() const = 0;
    virtual void block() = 0;
    virtual void notesOn(int count) = 0;
    virtual double rate() const { return kRate; }
};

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

class FluidEngine : public Engine {
public:
    explicit FluidEngine(int program) {
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", kRate);
        fluid_settings_setint(settings_, "synth.polyphony", 256);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        synth_ = new_fluid_synth(settings_);
        if (synth_ && fluid_synth_sfload(synth_, kSoundFont, 1) != FLUID_FAILED)
            loaded_ = fluid_synth_program_change(synth_, 0, program) == FLUID_OK;
    }
    ~FluidEngine() override {
        if (synth_)
            delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    bool ok() const override { return loaded_; }
    void block() override {
        fluid_synth_write_float(synth_, int(kBlock), left_.data(), 0, 1, right_.data(), 0, 1);
        benchmark::DoNotOptimize(left_.data());
    }
    void notesOn(int count) override {
        for (int v = 0; v < count; ++v)
            fluid_synth_noteon(synth_, 0, 30 + v, 100);
        block();
    }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    bool loaded_ = false;
    std::vector<float> left_ = std::vector<float>(kBlock), right_ = std::vector<float>(kBlock);
};

// One engine holding notes and what its figure is filed under.
struct Playing {
    Engine* engine;
    std::string key;
    int voices;
};

// Milliseconds of CPU per voice-second above the no-note baseline. Engines set up alike
// run in turn, a few blocks each: `idle` plays nothing, each of `playing` holds its notes
// (`settle` blocks after the note-ons pass before timing: past the attack, or into the
// decay). Each figure is the median of its differences from the idle engine's blocks just
// before, so load that comes and goes on a shared machine weighs on every side alike, and
// figures measured in one run compare with each other closely.
void measure(benchmark::State& state, Engine& idle, const std::vector<Playing>& playing, int settle) {
    bool ok = idle.ok();
    for (const Playing& p : playing)
        ok = ok && p.engine->ok();
    if (!ok) {
        state.SkipWithError("engine could not be set up");
        return;
    }
    auto everyEngine = [&](int blocks) {
        for (int i = 0; i < blocks; ++i) {
            idle.block();
            for (const Playing& p : playing)
                p.engine->block();
        }
    };
    everyEngine(40);
    for (const Playing& p : playing)
        p.engine->notesOn(p.voices);
    everyEngine(settle);

    std::vector<std::vector<double>> excess(playing.size());
    double idleSeconds = 0.0;
    size_t round = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (int i = 0; i < kChunk; ++i)
            idle.block();
        const double idleChunk = threadSeconds() - t0;
        idleSeconds += idleChunk;
        // The engines take turns in first place, so whatever running right after the idle
        // engine costs (or saves) falls on each alike.
        for (size_t turn = 0; turn < playing.size(); ++turn) {
            const size_t c = (turn + round) % playing.size();
            const double t1 = threadSeconds();
            for (int i = 0; i < kChunk; ++i)
                playing[c].engine->block();
            excess[c].push_back((threadSeconds() - t1 - idleChunk) / kChunk);
        }
        ++round;
    }
    const double blockSeconds = kBlock / idle.rate();
    state.counters["baseline_rt_factor"] = blockSeconds * kChunk * double(excess[0].size()) / idleSeconds;
    for (size_t c = 0; c < playing.size(); ++c) {
        std::sort(excess[c].begin(), excess[c].end());
        const double perBlock = excess[c][excess[c].size() / 2];
        const double msPerVoiceSecond = 1000.0 * perBlock / blockSeconds / playing[c].voices;
        state.counters[playing[c].key] = msPerVoiceSecond;
        results()[playing[c].key] = msPerVoiceSecond;
    }
}

constexpr int kPastAttack = 40;
// Four seconds: the decayed program's amplitude is long gone.
constexpr int kPastDecay = int(4 * kRate / kBlock);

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
    auto at = [](const char* key) {
        const auto it = results().find(key);
        return it != results().end() ? it->second : 0.0;
    };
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
