// Every built extension and both engine frameworks (SR4Core, ZoltryPlugin) side by side with
// FluidSynth, in one run on one core:
// - CPU per voice-second of each synthesizer's Init and of its costliest factory program
//   (found by a short pass over every program) at 16 and 64 held notes, above a no-note twin
//   of the same program, measured in turn with FluidSynth's saw lead (TimGM6mb) so the
//   ratios in the summary (against FluidSynth per sample voice) are formed inside one
//   interleaved round;
// - the silent cost of every extension: an engine playing nothing (a synthesizer with a pool
//   of 16 and of 128 voices), in turn with a silent FluidSynth, so the ratio is formed inside
//   one interleaved round;
// - eight held notes on every extension's Init and on the frameworks (Tolvar: its six pad
//   keys, every pad looping): CPU per held note above a no-note twin, and per sounding voice
//   where the engine counts its voices, beside FluidSynth per sample voice in the same round;
// - the worst 64-frame block of every extension in CPU time, six notes struck together four
//   times a second, as a share of the block's duration;
// - the heap and start time of a further instance, once one is already loaded, and the
//   memory each further one makes resident (this program run again with --instances);
// - the start of a first instance in a fresh process (this program run again with
//   --cold-start <Name>): seconds to load the library, allocate, choose Init and render
//   the first block, the resident memory that adds, and whether the media libraries
//   were mapped by then.
// `--benchmark_filter` also limits the short pass to the synthesizers it keeps.
// `--instances <Name> <count>` only loads that many instances of one extension or framework,
// holds them and prints the heap and the resident memory each further one keeps (for a quick
// figure, or under a heap profiler, where the difference of two counts shows what one
// further instance allocates). A child run writes its figures to descriptor 3 when it has
// one, its standard output going to standard error, so nothing an extension prints is read
// as a figure.
// Extensions come from the build's extensions/ folder through the host's loader, as
// sorvik-host finds them; the summary table goes to standard output at the end.

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "FrameworkEngines.h"
#include "VoiceCost.h"
#include "audiounit/Parameter.h"
#include "audiounit/ParameterTree.h"
#include "audiounit/RenderEventList.h"
#include "host/Extension.h"
#include "host/ExtensionLoader.h"
#include "host/validation/ValidationHost.h"

namespace {

using namespace voice_cost;
using framework_cost::TimedEngine;

// Makes an engine of the row being measured, the same each call.
using MakeEngine = std::function<std::unique_ptr<TimedEngine>()>;

// The channel the benchmarks read a child run's figures from, apart from the child's
// standard output (where an extension may print a line of its own).
constexpr int kFiguresChannel = 3;

// Where this process writes figures for the run that started it: the figures channel, or
// standard output when run by hand without one.
int figuresChannel() {
    return fcntl(kFiguresChannel, F_GETFD) != -1 ? kFiguresChannel : STDOUT_FILENO;
}

const host::ExtensionLoader& loader() {
    static const host::ExtensionLoader l(SORVIK_EXTENSIONS_DIR);
    return l;
}

struct ProgramRef {
    uint64_t bank = 0, index = 0;
    std::string name;
};

// The parameter of that name in the unit's tree; null when it has none.
std::shared_ptr<au::Parameter> parameterNamed(au::AudioUnit& unit, const std::string& name) {
    const auto tree = unit.parameterTree();
    if (!tree)
        return nullptr;
    for (const auto& p : tree->allParameters())
        if (p->name() == name)
            return p;
    return nullptr;
}

// The pool-size parameter a synthesizer offers ("Total Voices", shown one below the count).
std::shared_ptr<au::Parameter> totalVoices(au::AudioUnit& unit) { return parameterNamed(unit, "Total Voices"); }

// Sets a parameter to the value whose text is `wanted`; false when absent.
bool setToText(const std::shared_ptr<au::Parameter>& p, const std::string& wanted) {
    if (!p)
        return false;
    for (int step = 0; step <= 2048; ++step) {
        const au::AUValue v = p->minValue() + (p->maxValue() - p->minValue()) * au::AUValue(step) / 2048.0f;
        if (p->stringFromValue(&v) == wanted) {
            p->setValue(v);
            return true;
        }
    }
    return false;
}

// Sets the pool to `voices` by finding the value whose text shows it; false when absent.
bool setPool(au::AudioUnit& unit, int voices) {
    return setToText(totalVoices(unit), std::to_string(voices - 1));
}

// One extension instance with a program chosen, rendering 48 kHz blocks.
class ExtensionEngine : public TimedEngine {
public:
    ExtensionEngine(const std::string& name, const ProgramRef& program, int pool = 128) {
        std::string error;
        extension_ = loader().load(name, error);
        if (!extension_)
            return;
        host_ = std::make_unique<validation::ValidationHost>(extension_->audioUnit());
        if (!host_->allocate(kRate, kBlock, error))
            return;
        extension_->selectProgram(program.bank, program.index);
        block(); // the program lands at the first render call
        ok_ = setPool(*extension_->audioUnit(), pool) || pool == 128;
    }
    bool ok() const override { return ok_; }
    int engineVoices() const override { return extension_ ? std::max(extension_->soundingVoices(), 0) : 0; }
    // Voices that `notes` held notes sound in a pool of `pool`: each note takes as many as
    // "Unison Voices" (sixteen steps, 1 to 16, over the parameter's range) asks, until the
    // pool is full. 0 where that is not known: "Key Assign" (of "Chord Memory", "Unison",
    // "Original Poly" and "Poly") plays a chord a key or stacks every voice on one note.
    int soundingVoices(int notes, int pool) const {
        au::AudioUnit& unit = *extension_->audioUnit();
        auto fraction = [&](const std::string& name) {
            const auto p = parameterNamed(unit, name);
            if (!p || !(p->maxValue() > p->minValue()))
                return -1.0;
            return double(p->value() - p->minValue()) / double(p->maxValue() - p->minValue());
        };
        const double assign = fraction("Key Assign");
        if (assign >= 0.0 && std::lround(assign * 3.0) <= 1)
            return 0;
        const double unison = fraction("Unison Voices");
        const int perNote = unison < 0.0 ? 1 : 1 + int(std::lround(unison * 15.0));
        return std::min(notes * perNote, pool);
    }
    void block() override {
        host_->render(kBlock);
        benchmark::DoNotOptimize(host_->channel(0).data());
    }
    void notesOn(int count) override {
        au::RenderEventList events;
        for (int v = 0; v < count; ++v)
            events.addMIDI(host_->sampleTime(), {0x90, uint8_t(30 + v), 100});
        host_->render(kBlock, events.head());
    }
    // One call of `frames`; with a status (0x90, 0x80), notes 36 to 41 at its start.
    void blockWithNotes(uint32_t frames, uint8_t status) override {
        au::RenderEventList events;
        if (status != 0)
            for (uint8_t note = 36; note <= 41; ++note)
                events.addMIDI(host_->sampleTime(), {status, note, uint8_t(status == 0x90 ? 100 : 0)});
        host_->render(frames, status != 0 ? events.head() : nullptr);
        benchmark::DoNotOptimize(host_->channel(0).data());
    }

protected:
    std::unique_ptr<host::Extension> extension_;
    std::unique_ptr<validation::ValidationHost> host_;
    bool ok_ = false;
};

// Tolvar's held load: its Init with every pad gated and looping, so a held pad key sounds
// for as long as it is held, and the held notes are its six pad keys (36 to 41). The pads'
// samples are in place before the first strike: one call renders offline, where the engine
// waits for them, and the rest in real time.
class PadLoopEngine : public ExtensionEngine {
public:
    static constexpr int kPads = 6;
    static constexpr uint8_t kFirstPad = 36;

    explicit PadLoopEngine(const std::string& name) : ExtensionEngine(name, ProgramRef{0, 0, "Init"}) {
        if (!ok_)
            return;
        au::AudioUnit& unit = *extension_->audioUnit();
        for (int pad = 1; pad <= kPads; ++pad) {
            const std::string prefix = "Pad" + std::to_string(pad) + " ";
            ok_ = ok_ && setToText(parameterNamed(unit, prefix + "EG Mode"), "Gate") &&
                  setToText(parameterNamed(unit, prefix + "Loop"), "On");
        }
        unit.setRenderingOffline(true);
        block();
        unit.setRenderingOffline(false);
    }
    void notesOn(int count) override {
        au::RenderEventList events;
        for (int v = 0; v < std::min(count, kPads); ++v)
            events.addMIDI(host_->sampleTime(), {0x90, uint8_t(kFirstPad + v), 100});
        host_->render(kBlock, events.head());
    }
    // Whether the last call was heard.
    bool sounding() const { return host_->lastPeak() > 0.0f; }
};

// The frameworks measured beside the extensions.
const char* const kFrameworks[] = {"SR4Core", "ZoltryPlugin"};

// The maker of a framework's engine or of an extension's on its Init.
MakeEngine makeFor(const std::string& name) {
    if (name == "SR4Core")
        return [] { return std::unique_ptr<TimedEngine>(new framework_cost::SR4Engine); };
    if (name == "ZoltryPlugin")
        return [] { return std::unique_ptr<TimedEngine>(new framework_cost::ZoltryEngine); };
    return [name] {
        return std::unique_ptr<TimedEngine>(new ExtensionEngine(name, ProgramRef{0, 0, "Init"}));
    };
}

// The factory program that costs most with 16 held notes, by a short timed pass over all.
ProgramRef costliest(const std::string& name, const std::vector<ProgramRef>& programs) {
    ProgramRef best = programs.front();
    double most = -1.0;
    for (const ProgramRef& program : programs) {
        ExtensionEngine engine(name, program);
        if (!engine.ok())
            continue;
        engine.notesOn(16);
        for (int i = 0; i < 8; ++i)
            engine.block();
        const double t0 = threadSeconds();
        for (int i = 0; i < 24; ++i)
            engine.block();
        const double spent = threadSeconds() - t0;
        if (spent > most) {
            most = spent;
            best = program;
        }
    }
    return best;
}

struct Synthesizer {
    std::string name;
    ProgramRef init, costly;
};

// Held notes: each program at 16 and 64 voices, with FluidSynth's saw lead in the round.
void BM_Voices(benchmark::State& state, const Synthesizer& s, const ProgramRef& program, const std::string& tag) {
    const int voices = int(state.range(0));
    ExtensionEngine idle(s.name, program), playing(s.name, program);
    FluidEngine fluidIdle(81), fluid(81);
    const std::string key = s.name + "_" + tag + "_" + std::to_string(voices);
    const std::string fluidKey = key + "_fluid";
    measure(state, idle, {{&playing, key, voices}, {&fluid, fluidKey, voices, &fluidIdle}}, kPastAttack);
    if (playing.ok())
        results()[key + "_sounding"] = playing.soundingVoices(voices, 128);
    // FluidSynth's figure per sample voice: the saw lead sounds two per note.
    if (fluid.ok() && fluid.activeVoices() > 0 && results().count(fluidKey))
        results()[fluidKey] *= double(voices) / double(fluid.activeVoices());
}

// CPU per held note-second of `playing` holding `notes` notes above its no-note twin `idle`,
// beside FluidSynth's saw lead holding eight in the same round, per sample voice (its lead
// sounds two a note).
void measureHeld(benchmark::State& state, const std::string& name, TimedEngine& idle, TimedEngine& playing,
                 int notes) {
    constexpr int kFluidNotes = 8;
    FluidEngine fluidIdle(81), fluid(81);
    const std::string key = name + "_held8", fluidKey = key + "_fluid";
    measure(state, idle, {{&playing, key, notes}, {&fluid, fluidKey, kFluidNotes, &fluidIdle}}, kPastAttack);
    // Per sounding voice, as FluidSynth's figure is per sample voice: an engine that counts
    // its voices says how many the notes sound (a two-oscillator patch sounds two a note).
    results()[key + "_notes"] = notes;
    if (playing.engineVoices() > 0)
        results()[key + "_voices"] = state.counters["voices"] = playing.engineVoices();
    if (fluid.ok() && fluid.activeVoices() > 0 && results().count(fluidKey)) {
        results()[fluidKey] *= double(kFluidNotes) / double(fluid.activeVoices());
        state.counters.erase(fluidKey);
        state.counters["fluid_per_sample_voice"] = double(results()[fluidKey]);
    }
}

// Eight held notes (30 to 37) on every extension's Init, beside FluidSynth's saw lead in the
// same round: ms of CPU per held note per second above a no-note twin, and FluidSynth's per
// sample voice. Few enough notes that every Init sounds them all.
void BM_Held8(benchmark::State& state, const std::string& name, const MakeEngine& make) {
    const auto idle = make(), playing = make();
    measureHeld(state, name, *idle, *playing, 8);
}

// The same for a pad instrument: its six pad keys held, every pad looping (PadLoopEngine),
// so the figure is per sounding pad; a run whose pads fell silent is refused.
void BM_HeldPads(benchmark::State& state, const std::string& name) {
    PadLoopEngine idle(name), playing(name);
    measureHeld(state, name, idle, playing, PadLoopEngine::kPads);
    if (playing.ok() && !playing.sounding())
        state.SkipWithError("the held pads do not sound");
}

// Silent cost per second of audio, no notes: a synthesizer with a pool of 16 and of 128
// voices, any other extension as loaded ("_silent_128"), and FluidSynth with nothing
// sounding. All render in turn, a few blocks each, and each figure is the median of its
// turns, so load that comes and goes on a shared machine weighs on all alike and their
// ratios hold.
void BM_Silent(benchmark::State& state, const std::string& name, bool pools, const MakeEngine& make) {
    std::vector<std::unique_ptr<Engine>> engines;
    std::vector<std::string> keys;
    if (pools) {
        engines.push_back(std::make_unique<ExtensionEngine>(name, ProgramRef{0, 0, "Init"}, 16));
        keys.push_back(name + "_silent_16");
    }
    engines.push_back(make());
    keys.push_back(name + "_silent_128");
    engines.push_back(std::make_unique<FluidEngine>(0));
    keys.push_back(name + "_silent_fluid");
    for (const auto& engine : engines)
        if (!engine->ok()) {
            state.SkipWithError("engine could not be set up");
            return;
        }
    std::vector<std::vector<double>> spent(engines.size());
    size_t round = 0;
    for (auto _ : state) {
        for (size_t turn = 0; turn < engines.size(); ++turn) {
            const size_t e = (turn + round) % engines.size();
            const double t0 = threadSeconds();
            for (int i = 0; i < kChunk; ++i)
                engines[e]->block();
            spent[e].push_back(threadSeconds() - t0);
        }
        ++round;
    }
    for (size_t e = 0; e < engines.size(); ++e) {
        std::sort(spent[e].begin(), spent[e].end());
        const double ms = 1000.0 * spent[e][spent[e].size() / 2] / (kChunk * kBlock / kRate);
        state.counters[keys[e].substr(name.size() + 1)] = ms;
        results()[keys[e]] = ms;
    }
}

// The worst 64-frame call in CPU time over ten seconds in which notes 36 to 41 (the pad
// instruments' pads, a chord on a synthesizer) are struck together four times a second and
// released an eighth of a second later, from a quarter second in; reported as a share of the
// call's duration (1.33 ms).
void BM_WorstBlock64(benchmark::State& state, const std::string& name, const MakeEngine& make) {
    const auto made = make();
    TimedEngine& engine = *made;
    if (!engine.ok()) {
        state.SkipWithError("engine could not be set up");
        return;
    }
    constexpr uint32_t kFrames = 64;
    const int quarter = int(kRate / 4.0 / kFrames);
    double worst = 0.0;
    for (auto _ : state) {
        for (int b = 0; b < int(10.0 * kRate / kFrames); ++b) {
            const int phase = b % quarter;
            const uint8_t status = b < quarter ? 0 : phase == 0 ? 0x90 : phase == quarter / 2 ? 0x80 : 0;
            const double t0 = threadSeconds();
            engine.blockWithNotes(kFrames, status);
            worst = std::max(worst, threadSeconds() - t0);
        }
    }
    const double share = worst / (kFrames / kRate);
    state.counters["worst_block_ms"] = 1000.0 * worst;
    state.counters["worst_of_budget"] = share;
    results()[name + "_worst64"] = share;
}

size_t heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

bool runSelf(std::vector<std::string> arguments, std::string& text);

// A further instance, the first one already loaded: heap it keeps and seconds to load it,
// allocate its render resources and render its first block; and the memory each further
// one makes resident, from a fresh process holding three (in this one the heap that
// earlier rows freed and left resident would take it in unseen).
void BM_Instance(benchmark::State& state, const std::string& name, const MakeEngine& make) {
    const auto first = make();
    double megabytes = 0.0, resident = 0.0, seconds = 0.0;
    for (auto _ : state) {
        const size_t before = heapBytes();
        const auto t0 = std::chrono::steady_clock::now();
        auto second = make();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        megabytes = double(heapBytes() - std::min(heapBytes(), before)) / 1e6;
        benchmark::DoNotOptimize(second.get());
        std::string text;
        char shown[64] = {};
        double heap = 0.0;
        if (runSelf({"--instances", name, "3"}, text))
            std::sscanf(text.c_str(), "%63s %lf %lf", shown, &heap, &resident);
    }
    state.counters["instance_MB"] = megabytes;
    state.counters["resident_MB"] = resident;
    state.counters["start_s"] = seconds;
    results()[name + "_instance_MB"] = megabytes;
    results()[name + "_instance_rss_MB"] = resident;
    results()[name + "_start_s"] = seconds;
}

// Resident kilobytes of this process: the exact sum of its mappings (the status file's
// figure is kept per thread and folded in late).
long residentKilobytes() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string row;
    while (std::getline(rollup, row))
        if (row.rfind("Rss:", 0) == 0)
            return std::strtol(row.c_str() + 4, nullptr, 10);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

bool mediaLibrariesMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libavcodec") != std::string::npos)
            return true;
    return false;
}

// Loads `count` instances of one extension or framework and writes the heap MB and the
// resident MB each further one keeps (to the figures channel).
int holdInstances(const MakeEngine& make, const std::string& name, int count) {
    std::vector<std::unique_ptr<TimedEngine>> engines;
    size_t before = 0;
    long residentBefore = 0;
    for (int i = 0; i < count; ++i) {
        if (i == 1) {
            before = heapBytes();
            residentBefore = residentKilobytes();
        }
        engines.push_back(make());
        if (!engines.back()->ok())
            return 1;
    }
    const double further = count > 1 ? double(heapBytes() - std::min(heapBytes(), before)) / 1e6 / (count - 1) : 0.0;
    const double resident =
        count > 1 ? double(residentKilobytes() - residentBefore) / 1e3 / (count - 1) : 0.0;
    dprintf(figuresChannel(), "%s %.3f %.3f\n", name.c_str(), further, resident);
    return 0;
}

// The child's side of BM_ColdStart: writes "<seconds> <resident kB added> <media mapped>" to
// the figures channel (to standard output when run by hand without one).
int coldStart(const std::string& name) {
    const long before = residentKilobytes();
    const auto t0 = std::chrono::steady_clock::now();
    ExtensionEngine engine(name, {0, 0, "Init"});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!engine.ok())
        return 1;
    dprintf(figuresChannel(), "%.6f %ld %d\n", seconds, residentKilobytes() - before,
            mediaLibrariesMapped() ? 1 : 0);
    return 0;
}

// Runs this program again with `arguments` and reads what it writes to the figures channel;
// false when it could not run or failed.
bool runSelf(std::vector<std::string> arguments, std::string& text) {
    // Both ends close in the child but the figures channel, and lie above it, so putting
    // the write end there replaces nothing of the pipe's.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    for (int& end : out)
        if (end <= kFiguresChannel) {
            const int moved = fcntl(end, F_DUPFD_CLOEXEC, kFiguresChannel + 1);
            close(end);
            end = moved;
        }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The figures come on their own channel; whatever the child prints goes to standard
    // error, off the summary table.
    posix_spawn_file_actions_adddup2(&actions, out[1], kFiguresChannel);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    arguments.insert(arguments.begin(), self);
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    text.clear();
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A first instance in a fresh process: this program run with --cold-start, its figures read back.
void BM_ColdStart(benchmark::State& state, const std::string& name) {
    double seconds = 0.0, megabytes = 0.0, media = 0.0;
    for (auto _ : state) {
        std::string text;
        if (!runSelf({"--cold-start", name}, text)) {
            state.SkipWithError("the cold start failed");
            return;
        }
        long kilobytes = 0;
        int mapped = 0;
        std::sscanf(text.c_str(), "%lf %ld %d", &seconds, &kilobytes, &mapped);
        megabytes = double(kilobytes) / 1e3;
        media = mapped;
    }
    state.counters["start_s"] = seconds;
    state.counters["resident_MB"] = megabytes;
    state.counters["media_libraries"] = media;
    results()[name + "_cold_s"] = seconds;
    results()[name + "_cold_MB"] = megabytes;
    results()[name + "_cold_media"] = media;
}

void printSummary(const std::vector<Synthesizer>& synths, const std::vector<std::string>& all) {
    auto& r = results();
    auto at = [&](const std::string& key) { return r.median(key); };
    // Figures per held note, and (the last two columns) per voice the notes sound, as
    // FluidSynth's are per sample voice: a unison program sounds several voices a note.
    std::printf("\n%-8s %-28s %8s %8s %8s %8s %5s %5s %8s %8s\n", "engine", "program", "ms/v-s16", "xFS16",
                "ms/v-s64", "xFS64", "v16", "v64", "xFSv16", "xFSv64");
    for (const Synthesizer& s : synths) {
        for (const auto& [tag, program] : {std::pair{"init", s.init}, std::pair{"costly", s.costly}}) {
            const std::string k = s.name + "_" + tag + "_";
            const double f16 = at(k + "16_fluid"), f64 = at(k + "64_fluid");
            const double x16 = f16 > 0 ? at(k + "16") / f16 : 0.0, x64 = f64 > 0 ? at(k + "64") / f64 : 0.0;
            const double v16 = at(k + "16_sounding"), v64 = at(k + "64_sounding");
            std::printf("%-8s %-28s %8.3f %8.2f %8.3f %8.2f %5.0f %5.0f %8.2f %8.2f\n", s.name.c_str(),
                        program.name.c_str(), at(k + "16"), x16, at(k + "64"), x64, v16, v64,
                        v16 > 0 ? x16 * 16.0 / v16 : 0.0, v64 > 0 ? x64 * 64.0 / v64 : 0.0);
        }
    }
    // Silence in ms of CPU per second of audio (128: the pool of 128, or the extension as
    // loaded when it has no pool), beside FluidSynth's silence in the same round.
    // "held8": ms per held note-second of eight held notes (Tolvar's six looping pads),
    // beside FluidSynth's per sample voice in the same round ("FS v"); "xFSn" the ratio per
    // held note, "voices" what the notes sound as the engine counts them (where it says),
    // "xFSv" the ratio per sounding voice; "RSS MB": what a further instance makes resident.
    std::printf("\n%-12s %12s %12s %8s %10s %8s %8s %8s %8s %6s %8s %8s %12s %8s %10s %10s %10s %6s\n",
                "engine", "silent16 ms", "silent128 ms", "ratio", "FS ms", "xFS", "held8", "FS v", "xFSn",
                "voices", "xFSv", "worst64", "instance MB", "RSS MB", "start s", "cold s", "cold MB",
                "media");
    for (const std::string& name : all) {
        const double s16 = at(name + "_silent_16"), s128 = at(name + "_silent_128");
        const double fluid = at(name + "_silent_fluid");
        const double held = at(name + "_held8"), fluidHeld = at(name + "_held8_fluid");
        const double notes = at(name + "_held8_notes"), voices = at(name + "_held8_voices");
        const double perNote = fluidHeld > 0 ? held / fluidHeld : 0.0;
        const double perVoice = voices > 0 ? perNote * notes / voices : perNote;
        std::printf(
            "%-12s %12.3f %12.3f %8.2f %10.3f %8.2f %8.3f %8.3f %8.2f %6.0f %8.2f %8.3f %12.2f %8.2f %10.4f "
            "%10.4f %10.2f %6.0f\n",
            name.c_str(), s16, s128, s16 > 0 ? s128 / s16 : 0.0, fluid, fluid > 0 ? s128 / fluid : 0.0, held,
            fluidHeld, perNote, voices > 0 ? voices : notes, perVoice, at(name + "_worst64"),
            at(name + "_instance_MB"), at(name + "_instance_rss_MB"), at(name + "_start_s"),
            at(name + "_cold_s"), at(name + "_cold_MB"), at(name + "_cold_media"));
    }
}

// The rows every extension and framework gets: silence, eight held notes, the worst
// 64-frame block and a further instance.
void registerRows(const std::string& name, bool pools, const MakeEngine& make) {
    benchmark::RegisterBenchmark(("BM_Silent/" + name).c_str(), BM_Silent, name, pools, make)
        ->Unit(benchmark::kMicrosecond);
    // Tolvar's held load is its pad keys, every pad looping.
    if (name == "Tolvar")
        benchmark::RegisterBenchmark(("BM_Held8/" + name).c_str(), BM_HeldPads, name)
            ->Unit(benchmark::kMicrosecond);
    else
        benchmark::RegisterBenchmark(("BM_Held8/" + name).c_str(), BM_Held8, name, make)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_WorstBlock64/" + name).c_str(), BM_WorstBlock64, name, make)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Instance/" + name).c_str(), BM_Instance, name, make)->Iterations(1);
}

} // namespace

int main(int argc, char** argv) {
    // Documents and containers of the loaded extensions go to a scratch folder.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "sorvik-bench-suite-cost";
    std::filesystem::create_directories(scratch);
    setenv("HOME", scratch.c_str(), 1);
    if (argc == 3 && std::string(argv[1]) == "--cold-start")
        return coldStart(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--instances")
        return holdInstances(makeFor(argv[2]), argv[2], std::atoi(argv[3]));

    // With a filter, the short pass that finds the costliest program runs only for the
    // synthesizers whose costly benchmarks it keeps.
    std::optional<std::regex> filter;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_filter=", 0) == 0)
            filter.emplace(std::string(argv[i]).substr(19), std::regex::extended);
    auto costlyKept = [&](const std::string& name) {
        return !filter || std::regex_search("BM_Voices/" + name + "/costly/voices:16", *filter) ||
               std::regex_search("BM_Voices/" + name + "/costly/voices:64", *filter);
    };
    benchmark::Initialize(&argc, argv);
    std::vector<Synthesizer> synths;
    std::vector<std::string> all;
    for (const host::ExtensionInfo& info : loader().available()) {
        std::string error;
        const auto extension = loader().load(info.name, error);
        if (!extension || info.name == "TestSynth")
            continue;
        all.push_back(info.name);
        const bool synthesizer = totalVoices(*extension->audioUnit()) != nullptr;
        std::vector<ProgramRef> programs;
        for (const auto& p : extension->programs())
            programs.push_back({p.bank, p.index, p.name});
        if (synthesizer && !programs.empty())
            synths.push_back({info.name, programs.front(),
                              costlyKept(info.name) ? costliest(info.name, programs) : programs.front()});
        registerRows(info.name, synthesizer, makeFor(info.name));
        benchmark::RegisterBenchmark(("BM_ColdStart/" + info.name).c_str(), BM_ColdStart, info.name)
            ->Iterations(1);
    }
    // The frameworks, as they start, in the same rows.
    for (const char* name : kFrameworks) {
        all.push_back(name);
        registerRows(name, false, makeFor(name));
    }
    for (const Synthesizer& s : synths) {
        benchmark::RegisterBenchmark(("BM_Voices/" + s.name + "/init").c_str(), BM_Voices, s, s.init,
                                     std::string("init"))
            ->ArgName("voices")->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Voices/" + s.name + "/costly").c_str(), BM_Voices, s, s.costly,
                                     std::string("costly"))
            ->ArgName("voices")->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    printSummary(synths, all);
    benchmark::Shutdown();
    return 0;
}
