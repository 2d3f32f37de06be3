// Cost per stereo frame of the delay and reverb slot effects on a busy signal,
// and, beside the reverbs, of sox's "reverb" effect on the same signal run
// through a libsox effects chain from and to memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/CadrixFxBpmSyncDelay.h"
#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxReverb.h"
#include "effects/CadrixFxReverbSmoothHallAdapter.h"
#include "effects/CadrixFxShortDelay.h"
#include "effects/EffectAdapter.h"
#include "effects/GateReverb.h"

#if SORVIK_HAVE_SOX
#include <sox.h>
#endif

namespace {

using namespace velmar::sorvik::plugin::cadrix::effects;

// 44100 is 86 blocks of 512 plus 68 frames, so the last call of each iteration is a short one.
constexpr size_t kFrames = 44100; // one second per iteration
constexpr uint32_t kBlock = 512;

// Noise bursts over a square bass line, never silent, so no effect idles.
const std::vector<int16_t>& signal() {
    static const std::vector<int16_t> s = [] {
        std::vector<int16_t> v(2 * kFrames);
        uint32_t seed = 1;
        for (size_t i = 0; i < kFrames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The shift leaves 14 bits, so the noise runs from -8192 to 8191, during the first
            // 2000 frames of every quarter second.
            const int32_t noise = (i % 11025) < 2000 ? static_cast<int32_t>(seed >> 18) - 8192 : 0;
            // The sign flips every 200 frames, giving a 400-frame period, about 110 Hz.
            const int32_t bass = (i / 200) % 2 ? 6000 : -6000;
            // The noise is added on the left and subtracted on the right, so the channels differ
            // and a stereo effect gets real side signal. The peak is 6000 + 8192 = 14192, well
            // within int16_t.
            v[2 * i] = static_cast<int16_t>(bass + noise);
            v[2 * i + 1] = static_cast<int16_t>(bass - noise);
        }
        return v;
    }();
    return s;
}

// Effects overwrite their input, so the second of signal is copied again for each iteration with
// the clock paused. The effect is not reset between iterations, so delay lines and reverb tails
// carry over from one to the next.
void runEffect(benchmark::State& state, CadrixFx& fx) {
    const auto& in = signal();
    std::vector<int16_t> left(kFrames), right(kFrames);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < kFrames; ++i) {
            left[i] = in[2 * i];
            right[i] = in[2 * i + 1];
        }
        state.ResumeTiming();
        for (size_t done = 0; done < kFrames; done += kBlock) {
            int16_t* io[2] = {left.data() + done, right.data() + done};
            // Limits the last call to the 68 frames left, so the effect does not run past the
            // buffers.
            fx.Process(io, static_cast<uint32_t>(std::min<size_t>(kBlock, kFrames - done)));
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kFrames));
}

template <class Fx> void BM_Effect(benchmark::State& state) {
    CadrixFxMemoryManager memory;
    Fx fx;
    // Only effects derived from CadrixFxMemoryUser are registered, decided at compile time so the
    // others still compile. This comes before Resume and Reset, and memory is declared first so
    // that it outlives fx.
    if constexpr (std::is_base_of_v<CadrixFxMemoryUser, Fx>)
        memory.addMemoryUser(&fx);
    fx.Resume();
    fx.Reset();
    fx.SetParameter(2, static_cast<int32_t>(state.range(0)));
    fx.SetParameter(3, static_cast<int32_t>(state.range(1)));
    fx.SetTempo(1200);
    runEffect(state, fx);
}
// The two arguments become parameters 2 and 3 of the effect.
BENCHMARK_TEMPLATE(BM_Effect, CadrixFxShortDelay)->Args({100, 90});
BENCHMARK_TEMPLATE(BM_Effect, CadrixFxBpmSyncDelay)->Args({72, 90});
BENCHMARK_TEMPLATE(BM_Effect, CadrixFxReverb)->Args({100, 90});
BENCHMARK_TEMPLATE(BM_Effect, EffectAdapter2<GateReverb>)->Args({30, 100});
BENCHMARK_TEMPLATE(BM_Effect, CadrixFxReverbSmoothHallAdapter)->Args({64, 100});

#if SORVIK_HAVE_SOX
// libsox chain: a memory source, "reverb" with its defaults, a memory sink.
struct SoxMemory {
    const sox_sample_t* data = nullptr;
    // Size, position and consumed all count samples over both channels, not frames; the full
    // signal is 88200.
    size_t size = 0;
    size_t position = 0;
    size_t consumed = 0;
};
SoxMemory soxMemory;

int soxSourceDrain(sox_effect_t*, sox_sample_t* obuf, size_t* osamp) {
    // Rounds the room down to an even number so that a stereo frame is never split: 8191 becomes
    // 8190.
    const size_t n = std::min(*osamp / 2 * 2, soxMemory.size - soxMemory.position);
    std::memcpy(obuf, soxMemory.data + soxMemory.position, n * sizeof(sox_sample_t));
    soxMemory.position += n;
    *osamp = n;
    return n != 0 ? SOX_SUCCESS : SOX_EOF;
}

// The untouched input count means everything was consumed, and zero output ends the chain here.
int soxSinkFlow(sox_effect_t*, const sox_sample_t* ibuf, sox_sample_t*, size_t* isamp, size_t* osamp) {
    benchmark::DoNotOptimize(ibuf);
    soxMemory.consumed += *isamp;
    *osamp = 0;
    return SOX_SUCCESS;
}

// SOX_EFF_MCHAN keeps the channels interleaved in one flow, as the stored samples are.
sox_effect_handler_t soxSource = {"memory_source", nullptr, SOX_EFF_MCHAN, nullptr, nullptr,
                                  nullptr,         soxSourceDrain, nullptr, nullptr, 0};
sox_effect_handler_t soxSink = {"memory_sink", nullptr, SOX_EFF_MCHAN, nullptr, nullptr,
                                soxSinkFlow,   nullptr, nullptr,       nullptr, 0};

void BM_SoxReverb(benchmark::State& state) {
    static const bool initialised = sox_init() == SOX_SUCCESS;
    if (!initialised) {
        state.SkipWithError("sox_init failed");
        return;
    }
    const auto& in = signal();
    // Widened to 32 bits once, ahead of the loop, so the conversion is not timed.
    std::vector<sox_sample_t> samples(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        samples[i] = static_cast<sox_sample_t>(in[i]) * 65536;

    sox_signalinfo_t signalInfo{};
    signalInfo.rate = 44100;
    signalInfo.channels = 2;
    signalInfo.precision = 32;
    // libsox counts length in samples over all channels, hence 88200 and not 44100.
    signalInfo.length = samples.size();
    sox_encodinginfo_t encoding{};
    encoding.encoding = SOX_ENCODING_SIGN2;
    encoding.bits_per_sample = 32;

    for (auto _ : state) {
        // Rewinds the source and clears the sink's count; without this the second iteration would
        // find nothing to read.
        soxMemory = {samples.data(), samples.size(), 0, 0};
        // The clock is not paused here, so building and deleting the chain are included in the
        // time along with the processing.
        sox_effects_chain_t* chain = sox_create_effects_chain(&encoding, &encoding);
        sox_signalinfo_t current = signalInfo;
        sox_effect_t* e = sox_create_effect(&soxSource);
        sox_add_effect(chain, e, &current, &signalInfo);
        free(e);
        e = sox_create_effect(sox_find_effect("reverb"));
        // Called even with no arguments, because the effect fills in its default settings while
        // parsing options.
        sox_effect_options(e, 0, nullptr);
        sox_add_effect(chain, e, &current, &signalInfo);
        free(e);
        e = sox_create_effect(&soxSink);
        sox_add_effect(chain, e, &current, &signalInfo);
        free(e);
        sox_flow_effects(chain, nullptr, nullptr);
        sox_delete_effects_chain(chain);
        benchmark::DoNotOptimize(soxMemory.consumed);
    }
    // A chain that stopped early would look fast, so the run is marked as failed unless the last
    // iteration delivered at least the 88200 samples put in.
    if (soxMemory.consumed < samples.size())
        state.SkipWithError("sox reverb produced less than its input");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kFrames));
}
BENCHMARK(BM_SoxReverb);
#endif

} // namespace
