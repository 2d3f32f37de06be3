// The Brenik editor's main-thread work: one 0.05 s timer tick while a sequence steps (the
// sounding-step mask moves, the step displays redraw), and prerendering the four
// oscillator strips of a 336 x 109 waveform view, 16 steps each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "AUv3BrenikWaveformView.h"
#include "BrenikAUv3ViewController.h"
#include "foundation/RunLoop.h"
#include "plugin/ExtensionDescriptor.h"
#include "plugin/SorvikAUv3.h"
#include "ui/Window.h"

namespace {

using velmar::brenik::BrenikEditorEngine;

constexpr int kSteps = 16;

// A sine with a period of 97 samples, fading by a factor of e every 3000. The 1.8e9 amplitude
// stays below the int32_t limit of about 2.147e9, so the conversion cannot overflow.
BrenikEditorEngine::Samples wave(int frames) {
    auto data = std::make_shared<std::vector<int32_t>>(size_t(frames));
    for (int i = 0; i < frames; ++i)
        (*data)[size_t(i)] = int32_t(1.8e9 * std::sin(2 * M_PI * i / 97.0) * std::exp(-i / 3000.0));
    return data;
}

// Four wave sequences of 16 steps of 4096 samples; the sounding step moves on each call.
class BenchEngine : public velmar::pelk::Generator<float>, public BrenikEditorEngine {
public:
    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    // Renders nothing, so the benchmarks time editor work without any synthesis.
    void process2(velmar::pelk::ProcessDataStructure<float>&) override {}
    int getType() const override { return 0; }
    int numParameters() override { return 8; }
    void setParameter(int, float) override {}
    float getParameter(int index) override { return index == 1 ? 0.625f : 0.5f; }
    bool getParameterDescription(int, velmar::pelk::ParameterDescription* d) override {
        if (d)
            *d = {{}, 0, 15, 0, 16};
        return d != nullptr;
    }
    // The text depends on step, so it changes after every four calls of getCurrentStepArray: index
    // 1 reads "1" for steps 0 to 3, then "2".
    std::string getParameterDisplay(int index) override { return std::to_string(index + step / 4); }
    void setTempo(float) override {}
    void setSampleRate(float) override {}
    void resume() override {}
    void suspend() override {}
    void getChunk(void** data, unsigned long& size) override {
        *data = nullptr;
        size = 0;
    }
    void setChunk(void*, unsigned long) override {}
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 1; }
    velmar::pelk::SampleLibrary* getSampleLibrary() override { return &list; }

    int getNumOfValidOscs() override { return 4; }
    int getNumSteps(int) override { return kSteps; }
    // Every oscillator and step shares one buffer; handing it out copies the pointer, not the 4096
    // samples.
    Samples getStepSamplePtr(int, float& rate, int) override {
        rate = 44100;
        return samples;
    }
    // Durations cycle 1, 2, 3, 1 and so on, so the steps are not all equally long.
    double getStepDuration(int s, int) override { return 1 + s % 3; }
    // Reports a single step and advances on each call, whichever oscillator is asked about; after
    // 15 it wraps to 0.
    void getCurrentStepArray(std::vector<int>& out, int, int) override { out = {step++ % kSteps}; }
    int scaleNormalizedParameterValue(float x, int) override { return int(x * 16); }
    // The half step puts the value mid-bucket, so scaling it back returns the same integer: 10
    // gives 0.65625, and 0.65625 * 16 = 10.5 truncates to 10.
    float normalizeParameterValue(int v, int) override { return (v + 0.5f) / 16; }
    BrenikCore* getCore() override { return nullptr; }
    void getCurrentPerformance(int& bank, int& index) override { bank = index = 0; }
    void selectPerformance(int, int) override {}

    Samples samples = wave(4096);
    velmar::pelk::SampleLibrary list;
    int step = 0;
};

// Times updateWaveform alone: the engine, model and view are built once, before the loop.
void BM_BrenikPrerenderFourStrips(benchmark::State& state) {
    fnd::RunLoop::main().reset();
    BenchEngine engine;
    // The aliasing constructor with an empty owner makes a pointer that does not own the stack
    // engine. The engine must therefore outlive the model and view, which its earlier declaration
    // ensures.
    auto model = std::make_shared<AUv3BrenikWaveformViewModel>(
        [&] { return std::shared_ptr<BrenikEditorEngine>(std::shared_ptr<void>(), &engine); });
    model->generateRhythmWaveform();
    auto view = std::make_shared<AUv3BrenikWaveformView>(cg::Rect{0, 0, 336, 109});
    view->setViewModel(model);
    for (auto _ : state) {
        view->updateWaveform();
        benchmark::DoNotOptimize(view->prerenderedImages()[3]);
    }
    // One iteration counts as four items, so the reported rate is in strips, not in whole views.
    state.SetItemsProcessed(int64_t(state.iterations()) * 4);
}
BENCHMARK(BM_BrenikPrerenderFourStrips)->Unit(benchmark::kMillisecond);

// Drives a real editor in a window over an audio unit, firing the timer by hand and draining the
// main run loop so that work queued by a tick is timed with it.
void BM_BrenikTimerTick(benchmark::State& state) {
    fnd::RunLoop::main().reset();
    auto descriptor = std::make_shared<velmar::pelk::ExtensionDescriptor>();
    descriptor->name = "Brenik";
    descriptor->createGenerator = [] { return std::make_unique<BenchEngine>(); };
    auto unit = std::make_shared<SorvikAUv3>(descriptor);
    if (!unit->init({}, nullptr) || !unit->allocateRenderResources()) {
        state.SkipWithError("the audio unit does not start");
        return;
    }
    fnd::RunLoop::main().runUntilIdle();
    auto editor = std::make_shared<BrenikAUv3ViewController>(unit);
    auto window = std::make_shared<ui::Window>(cg::Rect{0, 0, 768, 468});
    window->setRootViewController(editor);
    window->layoutIfNeeded();
    // With the timer stopped, ticks come only from the explicit calls below.
    editor->stopTimer();
    // One full tick and the waveform rendering are finished here, which keeps this first pass out
    // of the measured loop.
    editor->waveformUpdateTimerFired();
    fnd::RunLoop::main().runUntilIdle();
    editor->finishWaveformRendering();
    if (!editor->waveformViewActive() || !editor->getBrenikPlugin()) {
        state.SkipWithError("the editor has no waveform");
        return;
    }
    size_t masked = 0;
    for (auto _ : state) {
        editor->waveformUpdateTimerFired();
        fnd::RunLoop::main().runUntilIdle();
        masked += editor->activeStepMap().size();
    }
    // The mean size of the step map per tick; the floor of 1 avoids dividing by zero when no
    // iteration ran.
    state.counters["sounding"] = double(masked) / double(std::max<int64_t>(1, int64_t(state.iterations())));
    // The window and editor references are dropped before the shared run loop is reset.
    window.reset();
    editor.reset();
    fnd::RunLoop::main().reset();
}
BENCHMARK(BM_BrenikTimerTick)->Unit(benchmark::kMicrosecond);

} // namespace
