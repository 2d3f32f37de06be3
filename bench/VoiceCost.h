// What the voice-cost benchmarks share: an engine under test, FluidSynth playing the
// TimGM6mb soundfont beside it, and the paired measurement of CPU per voice-second above a
// no-note twin, interleaved so load that comes and goes weighs on every engine alike.
#pragma once

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace voice_cost {

inline constexpr double kRate = 48000.0;
inline constexpr uint32_t kBlock = 256;
inline constexpr int kChunk = 4;
inline constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Every figure a run records, by key: one value a repetition, so a summary of a run with
// --benchmark_repetitions gives each figure's median, not its last repetition's.
class Figures {
public:
    // What one key holds: assigning records this repetition's value, *= scales it, and
    // reading gives it back (the last recorded).
    class Slot {
    public:
        explicit Slot(std::vector<double>& values) : values_(values) {}
        Slot& operator=(double value) {
            values_.push_back(value);
            return *this;
        }
        Slot& operator*=(double factor) {
            if (!values_.empty())
                values_.back() *= factor;
            return *this;
        }
        operator double() const { return values_.empty() ? 0.0 : values_.back(); }

    private:
        std::vector<double>& values_;
    };

    Slot operator[](const std::string& key) { return Slot(values_[key]); }
    size_t count(const std::string& key) const {
        const auto it = values_.find(key);
        return it != values_.end() && !it->second.empty() ? 1 : 0;
    }
    size_t size() const { return values_.size(); }
    // The median of the key's values, 0 when it has none.
    double median(const std::string& key) const {
        const auto it = values_.find(key);
        if (it == values_.end() || it->second.empty())
            return 0.0;
        std::vector<double> sorted = it->second;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 == 1 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    }

private:
    std::map<std::string, std::vector<double>> values_;
};

inline Figures& results() {
    static Figures r;
    return r;
}

inline double threadSeconds() {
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
    // Sample voices sounding: a General MIDI program may layer several per note.
    int activeVoices() const { return fluid_synth_get_active_voice_count(synth_); }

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
    // A no-note twin of its own (another kind of engine in the same round); null: the
    // shared idle engine's.
    Engine* idle = nullptr;
};

// Milliseconds of CPU per voice-second above the no-note baseline. Engines set up alike
// run in turn, a few blocks each: `idle` plays nothing, each of `playing` holds its notes
// (`settle` blocks after the note-ons pass before timing: past the attack, or into the
// decay). Each figure is the median of its differences from the idle engine's blocks just
// before, so load that comes and goes on a shared machine weighs on every side alike, and
// figures measured in one run compare with each other closely.
inline void measure(benchmark::State& state, Engine& idle, const std::vector<Playing>& playing, int settle) {
    bool ok = idle.ok();
    for (const Playing& p : playing)
        ok = ok && p.engine->ok() && (!p.idle || p.idle->ok());
    if (!ok) {
        state.SkipWithError("engine could not be set up");
        return;
    }
    auto everyEngine = [&](int blocks) {
        for (int i = 0; i < blocks; ++i) {
            idle.block();
            for (const Playing& p : playing) {
                p.engine->block();
                if (p.idle)
                    p.idle->block();
            }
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
            double baseline = idleChunk;
            if (playing[c].idle) {
                const double t2 = threadSeconds();
                for (int i = 0; i < kChunk; ++i)
                    playing[c].idle->block();
                baseline = threadSeconds() - t2;
            }
            const double t1 = threadSeconds();
            for (int i = 0; i < kChunk; ++i)
                playing[c].engine->block();
            excess[c].push_back((threadSeconds() - t1 - baseline) / kChunk);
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

inline constexpr int kPastAttack = 40;
// Four seconds: the decayed program's amplitude is long gone.
inline constexpr int kPastDecay = int(4 * kRate / kBlock);

} // namespace voice_cost
