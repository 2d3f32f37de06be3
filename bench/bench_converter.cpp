// Cost per host frame of the runtime's rate converter, 44.1 kHz engine to a 48 kHz
// host, stereo, beside libsoxr and libsamplerate; each reports the signal-to-noise
// ratio it reaches on a 1 kHz sine as the counter SNR_dB. The converter's stereo
// dot-product kernels are also timed on their own, per output frame.

#include "plugin/CFsConverterWrapper.h"
#include "plugin/CFsInterpolationKernels.h"
#include "plugin/ProcessorFeatures.h"

#include <benchmark/benchmark.h>
#include <samplerate.h>
#include <soxr.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

using SorvikiOS::AUv3::CFsConverterWrapper;
using SorvikiOS::AUv3::CFsConvListener;
using SorvikiOS::AUv3::CFsStereoKernel;
using SorvikiOS::AUv3::CFsTapPoint;
namespace fskernels = SorvikiOS::AUv3::fskernels;

namespace {

constexpr double kEngineRate = 44100.0;
constexpr double kHostRate = 48000.0;
constexpr double kToneHz = 1000.0;
constexpr unsigned int kHostBlock = 512;
constexpr size_t kToneFrames = 44100; // one second holds exactly 1000 periods
constexpr size_t kToneSpare = 8192;   // lets a chunk run past the period without wrapping

// One second of the engine-rate tone (plus spare), planar and interleaved.
struct Tone {
    std::vector<float> mono;
    std::vector<float> interleaved;
    Tone() : mono(kToneFrames + kToneSpare), interleaved(2 * mono.size()) {
        for (size_t i = 0; i < mono.size(); ++i) {
            mono[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * kToneHz * i / kEngineRate));
            interleaved[2 * i] = interleaved[2 * i + 1] = mono[i];
        }
    }
};

const Tone& tone() {
    static const Tone t;
    return t;
}

// Signal-to-noise ratio of a 1 kHz sine at the host rate: least-squares fit of the sine
// (and an offset); everything else counts as noise.
double sineSnrDb(const std::vector<float>& x, size_t begin) {
    double m[3][3] = {}, r[3] = {};
    for (size_t i = begin; i < x.size(); ++i) {
        const double w = 2.0 * std::numbers::pi * kToneHz * i / kHostRate;
        const double b[3] = {std::sin(w), std::cos(w), 1.0};
        for (int j = 0; j < 3; ++j) {
            r[j] += x[i] * b[j];
            for (int k = 0; k < 3; ++k)
                m[j][k] += b[j] * b[k];
        }
    }
    // Gaussian elimination of the 3×3 normal equations.
    for (int p = 0; p < 3; ++p)
        for (int j = p + 1; j < 3; ++j) {
            const double f = m[j][p] / m[p][p];
            for (int k = p; k < 3; ++k)
                m[j][k] -= f * m[p][k];
            r[j] -= f * r[p];
        }
    double c[3];
    for (int j = 2; j >= 0; --j) {
        double s = r[j];
        for (int k = j + 1; k < 3; ++k)
            s -= m[j][k] * c[k];
        c[j] = s / m[j][j];
    }
    double signal = 0.0, noise = 0.0;
    for (size_t i = begin; i < x.size(); ++i) {
        const double w = 2.0 * std::numbers::pi * kToneHz * i / kHostRate;
        const double fit = c[0] * std::sin(w) + c[1] * std::cos(w) + c[2];
        signal += fit * fit;
        noise += (x[i] - fit) * (x[i] - fit);
    }
    return 10.0 * std::log10(signal / noise);
}

// Skips the start-up of every converter (filter ramp-in, library latency).
constexpr size_t kSettleFrames = 8000;
constexpr size_t kMeasureFrames = 2 * 48000;

void reportPerFrame(benchmark::State& state, double hostFrames, double snrDb) {
    state.counters["per_frame"] =
        benchmark::Counter(hostFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["SNR_dB"] = snrDb;
    state.SetItemsProcessed(static_cast<int64_t>(hostFrames));
}

// Engine stand-in that plays the tone table.
class TonePlayer : public CFsConvListener {
public:
    void OnFsConvProcessReplacing(float**, float** outputs, unsigned int frames) noexcept override {
        const std::vector<float>& t = tone().mono;
        for (unsigned int done = 0; done < frames;) {
            const unsigned int n =
                static_cast<unsigned int>(std::min<size_t>(frames - done, kToneFrames - position_));
            std::memcpy(outputs[0] + done, t.data() + position_, n * sizeof(float));
            std::memcpy(outputs[1] + done, t.data() + position_, n * sizeof(float));
            position_ = (position_ + n) % kToneFrames;
            done += n;
        }
    }

private:
    size_t position_ = 0;
};

struct OurConverter {
    TonePlayer player;
    CFsConverterWrapper conv{&player};
    std::vector<float> left = std::vector<float>(kHostBlock), right = std::vector<float>(kHostBlock);
    OurConverter() {
        conv.reset();
        conv.setInputSampleRate(static_cast<float>(kEngineRate));
        conv.setOutputSampleRate(static_cast<float>(kHostRate));
    }
    void block() {
        float* outs[2] = {left.data(), right.data()};
        conv.processReplacing(nullptr, outs, kHostBlock);
    }
};

void BM_SorvikConverter(benchmark::State& state) {
    double snr = 0.0;
    {
        OurConverter c;
        std::vector<float> out;
        while (out.size() < kMeasureFrames) {
            c.block();
            out.insert(out.end(), c.left.begin(), c.left.end());
        }
        snr = sineSnrDb(out, kSettleFrames);
    }
    OurConverter c;
    double frames = 0.0;
    for (auto _ : state) {
        c.block();
        benchmark::DoNotOptimize(c.left.data());
        benchmark::ClobberMemory();
        frames += kHostBlock;
    }
    reportPerFrame(state, frames, snr);
}
BENCHMARK(BM_SorvikConverter);

// Engine frames that make up the next host block, carried exactly from block to block.
struct BlockPacer {
    uint64_t blocks = 0;
    size_t next() {
        const auto at = [](uint64_t b) { return static_cast<size_t>(b * kHostBlock * 44100 / 48000); };
        const size_t n = at(blocks + 1) - at(blocks);
        ++blocks;
        return n;
    }
};

struct SoxrConverter {
    soxr_t soxr = nullptr;
    size_t position = 0;
    BlockPacer pacer;
    std::vector<float> left = std::vector<float>(4 * kHostBlock), right = std::vector<float>(4 * kHostBlock);
    explicit SoxrConverter(unsigned long recipe) {
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
        const soxr_quality_spec_t quality = soxr_quality_spec(recipe, 0);
        soxr_error_t error = nullptr;
        soxr = soxr_create(kEngineRate, kHostRate, 2, &error, &io, &quality, nullptr);
    }
    ~SoxrConverter() { soxr_delete(soxr); }
    size_t block() {
        const float* in[2] = {tone().mono.data() + position, tone().mono.data() + position};
        float* out[2] = {left.data(), right.data()};
        const size_t want = pacer.next();
        size_t used = 0, produced = 0;
        soxr_process(soxr, in, want, &used, out, left.size(), &produced);
        position = (position + used) % kToneFrames;
        return produced;
    }
};

void BM_Soxr(benchmark::State& state, unsigned long recipe) {
    double snr = 0.0;
    {
        SoxrConverter c(recipe);
        std::vector<float> out;
        while (out.size() < kMeasureFrames) {
            const size_t n = c.block();
            out.insert(out.end(), c.left.begin(), c.left.begin() + static_cast<long>(n));
        }
        snr = sineSnrDb(out, kSettleFrames);
    }
    SoxrConverter c(recipe);
    double frames = 0.0;
    for (auto _ : state) {
        frames += static_cast<double>(c.block());
        benchmark::DoNotOptimize(c.left.data());
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames, snr);
}
BENCHMARK_CAPTURE(BM_Soxr, MQ, SOXR_MQ);
BENCHMARK_CAPTURE(BM_Soxr, HQ, SOXR_HQ);

struct SamplerateConverter {
    SRC_STATE* src = nullptr;
    size_t position = 0;
    BlockPacer pacer;
    std::vector<float> out = std::vector<float>(2 * 4 * kHostBlock);
    explicit SamplerateConverter(int type) {
        int error = 0;
        src = src_new(type, 2, &error);
    }
    ~SamplerateConverter() { src_delete(src); }
    size_t block() {
        SRC_DATA data{};
        data.data_in = tone().interleaved.data() + 2 * position;
        data.input_frames = static_cast<long>(pacer.next());
        data.data_out = out.data();
        data.output_frames = static_cast<long>(out.size() / 2);
        data.src_ratio = kHostRate / kEngineRate;
        src_process(src, &data);
        position = (position + static_cast<size_t>(data.input_frames_used)) % kToneFrames;
        return static_cast<size_t>(data.output_frames_gen);
    }
};

void BM_Samplerate(benchmark::State& state, int type) {
    double snr = 0.0;
    {
        SamplerateConverter c(type);
        std::vector<float> out;
        while (out.size() < kMeasureFrames) {
            const size_t n = c.block();
            for (size_t i = 0; i < n; ++i)
                out.push_back(c.out[2 * i]);
        }
        snr = sineSnrDb(out, kSettleFrames);
    }
    SamplerateConverter c(type);
    double frames = 0.0;
    for (auto _ : state) {
        frames += static_cast<double>(c.block());
        benchmark::DoNotOptimize(c.out.data());
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames, snr);
}
BENCHMARK_CAPTURE(BM_Samplerate, SINC_FASTEST, SRC_SINC_FASTEST);
BENCHMARK_CAPTURE(BM_Samplerate, SINC_MEDIUM_QUALITY, SRC_SINC_MEDIUM_QUALITY);
BENCHMARK_CAPTURE(BM_Samplerate, SINC_BEST_QUALITY, SRC_SINC_BEST_QUALITY);

// One batch of 64 output frames through a stereo kernel: 24 taps per branch (the design
// from 44.1 kHz), consecutive history positions and branches as a 48 kHz host steps them.
void BM_StereoKernel(benchmark::State& state, CFsStereoKernel kernel) {
    if (!kernel || (kernel == fskernels::StereoAvx2 && !velmar::ostin::core::math::is_avx2_available())) {
        state.SkipWithError("not available on this processor");
        return;
    }
    constexpr unsigned int kTaps = 24, kBranches = 17, kBatch = 64;
    std::vector<float> tables(2 * kBranches * kTaps + 16), history(4 * 1024 + 8);
    for (size_t i = 0; i < tables.size(); ++i)
        tables[i] = static_cast<float>(std::sin(0.1 * static_cast<double>(i / 2)));
    for (size_t i = 0; i < history.size(); ++i)
        history[i] = tone().mono[i / 2];
    std::vector<CFsTapPoint> points(kBatch);
    uint64_t position = 0;
    constexpr uint64_t kInputStep = 16 * 16384, kOutputStep = 240845;
    for (CFsTapPoint& p : points) {
        const uint64_t d = position % kInputStep;
        p = {static_cast<uint32_t>(100 + position / kInputStep), static_cast<uint32_t>((d >> 14) * 2 * kTaps),
             static_cast<float>(d & 0x3FFF) / 16384.0f};
        position += kOutputStep;
    }
    std::vector<float> left(kBatch), right(kBatch);
    for (auto _ : state) {
        kernel(history.data(), tables.data(), kTaps, points.data(), kBatch, left.data(), right.data());
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_StereoKernel, Portable, fskernels::StereoPortable);
BENCHMARK_CAPTURE(BM_StereoKernel, Vector, fskernels::StereoVector);
BENCHMARK_CAPTURE(BM_StereoKernel, Avx2, fskernels::StereoAvx2);

} // namespace
