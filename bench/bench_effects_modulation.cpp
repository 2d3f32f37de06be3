// Cost per stereo frame of the chorus, filter and dynamics slot effects, in
// 512-frame blocks of a steady signal; beside the chorus, libsox's chorus on the
// same signal through an in-memory effects chain.
#include <benchmark/benchmark.h>

#if SORVIK_HAVE_SOX
#include <sox.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "effects/CadrixFxChorusFlanger.h"
#include "effects/CadrixFxCompressor.h"
#include "effects/CadrixFxEqualizer.h"
#include "effects/CadrixFxITamslEffects.h"
#include "effects/CadrixFxObelinFilter.h"
#include "effects/CadrixFxStereoCompressor.h"
#include "effects/CombFilter.h"
#include "effects/PeakingEQ.h"
#include "effects/Pump.h"
#include "effects/Slicer.h"

namespace {

using namespace velmar::sorvik::plugin::cadrix::effects;

constexpr uint32_t kBlock = 512;
// Not a multiple of kBlock: 86 whole blocks cover 44032 frames, and the last 68 are not used by
// processSignal.
constexpr size_t kSignalFrames = 44100;

// One second of a chord of three sines with a little noise, at about -6 dB.
const std::vector<int16_t>& signal() {
    // Built once on first use and shared by all benchmarks. processSignal fetches it before its
    // loop, so generation is not timed there.
    static const std::vector<int16_t> s = [] {
        std::vector<int16_t> x(kSignalFrames);
        uint32_t seed = 1;
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = static_cast<double>(i) / 44100.0;
            seed = seed * 1664525u + 1013904223u;
            // The top 16 bits of the generator give a value from -0.5 to just under 0.5, scaled to
            // about ±0.01, or ±328 once multiplied by 32767. With three sines of 5000 each the sum
            // stays below about 15330, so the cast cannot overflow. The fixed seed makes every run
            // use the same samples.
            const double n = (static_cast<double>(seed >> 16) / 65536.0 - 0.5) * 0.02;
            x[i] =
                static_cast<int16_t>(5000 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.2 * t) +
                                             std::sin(2 * M_PI * 329.6 * t)) +
                                     32767 * n);
        }
        return x;
    }();
    return s;
}

// Runs the whole signal through fx in blocks; items are stereo frames.
template <class Fx> void processSignal(benchmark::State& state, Fx& fx) {
    const auto& source = signal();
    std::vector<int16_t> left(kBlock), right(kBlock);
    size_t position = 0;
    for (auto _ : state) {
        // The effect works in place, so a fresh block is copied in for each call. Both channels
        // get the same samples, and the copies are part of the measured time.
        std::memcpy(left.data(), source.data() + position, kBlock * sizeof(int16_t));
        std::memcpy(right.data(), source.data() + position, kBlock * sizeof(int16_t));
        int16_t* io[2] = {left.data(), right.data()};
        // Chosen at compile time, because the effect classes spell this method in two ways; the
        // branch not taken is never instantiated for that class.
        if constexpr (requires { fx.Process(io, kBlock); })
            fx.Process(io, kBlock);
        else
            fx.process(io, kBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
        // Moves on only if another whole block fits after this one. From 43008 the next start is
        // 43520, as 43008 + 1024 = 44032 fits in 44100; from 43520 it wraps to 0. The effect's
        // state is not reset at the wrap.
        position = position + 2 * kBlock <= source.size() ? position + kBlock : 0;
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// Sets an effect's two edit values and then times it. Classes with SetParameter take the edits at
// ids 2 and 3, while those with only setParameter take them at 0 and 1, so callers need not know
// which interface a class has.
template <class Fx> void withEdits(benchmark::State& state, Fx& fx, int32_t edit1, int32_t edit2) {
    if constexpr (requires { fx.SetParameter(2, 0); }) {
        fx.SetParameter(2, edit1);
        fx.SetParameter(3, edit2);
    } else {
        fx.setParameter(0, edit1);
        fx.setParameter(1, edit2);
    }
    processSignal(state, fx);
}

void BM_ChorusFlanger(benchmark::State& state) {
    CadrixFxChorusFlanger fx;
    withEdits(state, fx, 40, 100);
}
BENCHMARK(BM_ChorusFlanger);

void BM_TamselChorus(benchmark::State& state) {
    CadrixFxITamslEffects fx(CadrixFxITamslEffects::FxType::kChorus);
    withEdits(state, fx, 40, 100);
}
BENCHMARK(BM_TamselChorus);

#if SORVIK_HAVE_SOX
// libsox's chorus (one triangle-modulated voice, 0.85 ms depth like the
// chorus above; libsox wants a delay above 20 ms, which costs it nothing more) over the same second of
// signal, interleaved stereo through custom in-memory input and output effects.
struct SoxBuffers {
    const std::vector<int16_t>* source = nullptr;
    // Counts mono source frames, each of which is sent to both channels.
    size_t read = 0;
    // Counts stereo frames that reached the sink.
    size_t written = 0;
};
// Shared by the two callbacks below and refilled before each chain run, so only one chain may run
// at a time.
SoxBuffers soxBuffers;

// libsox passes the room in samples over both channels, so a count of 8192 allows 4096 frames, and
// the count is handed back in samples too. Multiplying by 65536 moves 16-bit values to the top of
// the 32-bit range; -32768 becomes exactly the lowest 32-bit value.
int soxInputDrain(sox_effect_t*, sox_sample_t* out, size_t* count) {
    const size_t frames = std::min(*count / 2, soxBuffers.source->size() - soxBuffers.read);
    for (size_t i = 0; i < frames; ++i) {
        const sox_sample_t s = static_cast<sox_sample_t>((*soxBuffers.source)[soxBuffers.read + i]) * 65536;
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
    soxBuffers.read += frames;
    *count = frames * 2;
    // A short final read still returns success; the end is reported by the next call, which finds
    // no frames left.
    return frames == 0 ? SOX_EOF : SOX_SUCCESS;
}

// Leaving inCount unchanged tells libsox that all the input was taken, and nothing is passed on
// because this is the end of the chain.
int soxOutputFlow(sox_effect_t*, const sox_sample_t* in, sox_sample_t*, size_t* inCount, size_t* outCount) {
    benchmark::DoNotOptimize(in);
    soxBuffers.written += *inCount / 2;
    *outCount = 0;
    return SOX_SUCCESS;
}

const sox_effect_handler_t* soxInputHandler() {
    // SOX_EFF_MCHAN makes one instance handle both channels interleaved. Without it libsox would
    // run a separate flow per channel, and the halving and doubling of counts in the callbacks
    // would be wrong.
    static const sox_effect_handler_t handler = {"memory-input", nullptr, SOX_EFF_MCHAN, nullptr,
                                                 nullptr,        nullptr, soxInputDrain, nullptr,
                                                 nullptr,        0};
    return &handler;
}

const sox_effect_handler_t* soxOutputHandler() {
    static const sox_effect_handler_t handler = {"memory-output", nullptr, SOX_EFF_MCHAN, nullptr, nullptr,
                                                 soxOutputFlow,   nullptr, nullptr,       nullptr, 0};
    return &handler;
}

void BM_SoxChorus(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count, so
    // sox_init runs only on the first.
    static const bool initialised = sox_init() == SOX_SUCCESS;
    if (!initialised) {
        state.SkipWithError("sox_init failed");
        return;
    }
    sox_signalinfo_t info = {44100.0, 2, 16, SOX_UNSPEC, nullptr};
    sox_encodinginfo_t encoding = {SOX_ENCODING_SIGN2, 16,       0.0, sox_option_default, sox_option_default,
                                   sox_option_default, sox_false};
    for (auto _ : state) {
        // The source can be drained only once per chain, so each iteration builds a new one.
        // Building and deleting happen with the clock paused, leaving only sox_flow_effects in the
        // measurement.
        state.PauseTiming();
        soxBuffers = {&signal(), 0, 0};
        sox_effects_chain_t* chain = sox_create_effects_chain(&encoding, &encoding);
        // sox_add_effect updates in to the format leaving each effect, ready for the next. Both
        // start equal, so no rate or channel conversion is needed.
        sox_signalinfo_t in = info, out = info;
        sox_effect_t* input = sox_create_effect(soxInputHandler());
        sox_add_effect(chain, input, &in, &out);
        // The chain keeps its own copy of the effect, so only the outer structure is released
        // here; the rest goes with the chain.
        free(input);
        sox_effect_t* chorus = sox_create_effect(sox_find_effect("chorus"));
        // In order: input gain, output gain, delay in ms, decay, speed in Hz, depth in ms and the
        // triangle shape. They are arrays because libsox takes non-const strings.
        char a0[] = "0.7", a1[] = "0.9", a2[] = "25", a3[] = "0.5", a4[] = "1.0", a5[] = "0.85", a6[] = "-t";
        char* args[] = {a0, a1, a2, a3, a4, a5, a6};
        if (sox_effect_options(chorus, 7, args) != SOX_SUCCESS ||
            sox_add_effect(chain, chorus, &in, &out) != SOX_SUCCESS) {
            state.SkipWithError("sox chorus could not be set up");
            free(chorus);
            sox_delete_effects_chain(chain);
            break;
        }
        free(chorus);
        sox_effect_t* output = sox_create_effect(soxOutputHandler());
        sox_add_effect(chain, output, &in, &out);
        free(output);
        state.ResumeTiming();

        sox_flow_effects(chain, nullptr, nullptr);

        state.PauseTiming();
        sox_delete_effects_chain(chain);
        state.ResumeTiming();
    }
    // One iteration covers 44100 frames here against 512 in processSignal; counting frames makes
    // the rates comparable.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSignalFrames));
    // The buffers are reset for each run, so this is the output of the last iteration and not a
    // total.
    state.counters["frames_out"] = static_cast<double>(soxBuffers.written);
}
BENCHMARK(BM_SoxChorus)->Unit(benchmark::kMillisecond);
#endif

void BM_TamselPhase(benchmark::State& state) {
    CadrixFxITamslEffects fx(CadrixFxITamslEffects::FxType::kPhase);
    withEdits(state, fx, 40, 100);
}
BENCHMARK(BM_TamselPhase);

void BM_TamselEnsemble(benchmark::State& state) {
    CadrixFxITamslEffects fx(CadrixFxITamslEffects::FxType::kEnsemble);
    withEdits(state, fx, 64, 100);
}
BENCHMARK(BM_TamselEnsemble);

void BM_Equalizer(benchmark::State& state) {
    CadrixFxEqualizer fx;
    withEdits(state, fx, 90, 30);
}
BENCHMARK(BM_Equalizer);

void BM_ObelinFilter(benchmark::State& state) {
    // The benchmark argument is cast straight to the filter mode, so the values 0, 1 and 2
    // registered below must stay valid enumerators.
    CadrixFxObelinFilter fx(static_cast<CadrixFxObelinFilter::EFilterMode>(state.range(0)));
    withEdits(state, fx, 80, 90);
}
BENCHMARK(BM_ObelinFilter)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2);

void BM_PeakingEQ(benchmark::State& state) {
    PeakingEQ fx;
    withEdits(state, fx, 70, 110);
}
BENCHMARK(BM_PeakingEQ);

void BM_CombFilter(benchmark::State& state) {
    CombFilter fx;
    withEdits(state, fx, 64, 100);
}
BENCHMARK(BM_CombFilter);

void BM_Compressor(benchmark::State& state) {
    CadrixFxCompressor fx;
    withEdits(state, fx, 64, 64);
}
BENCHMARK(BM_Compressor);

void BM_MasterCompressor(benchmark::State& state) {
    StereoCompressorImpl::CadrixFxStereoCompressor fx;
    withEdits(state, fx, 50, 20);
}
BENCHMARK(BM_MasterCompressor);

void BM_Pump(benchmark::State& state) {
    Pump fx;
    withEdits(state, fx, 72, 40);
}
BENCHMARK(BM_Pump);

// No tempo is passed in before the run, so the slicer works with what its constructor and these
// two edits give it.
void BM_Slicer(benchmark::State& state) {
    Slicer fx;
    withEdits(state, fx, 72, 64);
}
BENCHMARK(BM_Slicer);

} // namespace
