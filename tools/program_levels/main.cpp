// program-levels: the factory programs of an extension against the suite's reference
// phrase, through the stand-in host.
//
//   program-levels sweep --host <sorvik-host> [--coarse] [--jobs N] [--source <repo>]
//                        [--levels-only | --playing-only] [--faults] <Name>...
//       renders every program of each extension (`sorvik-host programs <Name>`) and checks
//       loudness, headroom on the dense chord and, unless --levels-only, the pedal pressed
//       at the first frame, onset bursts, DC, that the mod wheel and CC 74 change the
//       sound (where the control-change map sends them and `sorvik-host about` names no
//       program that gives them nothing to reach), the note struck at the first frame after --program and
//       after --state (the state the first render saved), velocity (unless `sorvik-host about` says the
//       engine hears none), song-dense playing below full scale and a tail that ends before the host's cap;
//       --faults prints only the programs that fail; exit status 1 when one fails.
//       --known FILE names faults already known (lines "<Name><TAB><program><TAB><kind>",
//       optionally <TAB> and why the fault is kept,
//       kinds as faultKind() gives them): they are printed but fail nothing, so the sweep
//       catches every new fault while the known ones are mended; --write-known FILE writes
//       the faults found in that form.
//       The band of a program comes from its level table in <repo>, when there is one.
//       --digests FILE also renders the coarse reference phrase at 44.1 kHz and compares the
//       MD5 of both renders of every program with the list in FILE (see sampleDigest());
//       --write-digests FILE writes them there, keeping the lines of extensions not swept.
//       Both need the full phrase (no --coarse) and the reference render (no --playing-only).
//       --every N sweeps every Nth program of the list only (a spread, where the full sweep
//       would take too long; a digest list written so holds that spread).
//       --keys LOW-HIGH sweeps pad kits played on those keys (padPhrase: each key in turn,
//       then the drum groove): loudness, the groove's headroom, DC during play, the silent
//       tail, its end before the host's cap and no hard stop at a hit's end from that
//       render; the first key struck at the first frame (after --program and after --state),
//       CC 7 and CC 11 set at the first frame, velocity, and every key struck in turn at
//       velocity 127 for some seconds below full scale, each from a render of its own.
//       --pattern-keys LOW-HIGH: a kit whose keys LOW..HIGH start its own patterns (a loop
//       player's loop keys) plays each of them held in turn before those hits, which must stay
//       below full scale too.
//       --every-key: every one of the --keys plays a lane of the kit (a drum machine's),
//       each of which must sound on its own in the kit phrase (above -50 dB RMS).
//       An engine framework (ZoltryPlugin) is swept through `programs-framework` and
//       `render-framework` (its combinations too, as c<BANK:N>), in a home of the sweep's
//       own that the host installs the framework's factory data into; its renders must
//       also end silent (below -100 dB).
//   program-levels calibrate --host <sorvik-host> --build <build dir> --source <repo>
//                            [--jobs N] <Name>...
//       renders, measures and rewrites instruments/<Name>AUv3/extension/tools/
//       <Name>ProgramLevels.h (a framework's table beside its factory generator), rebuilds
//       <Name>AUv3 (the framework's library) and renders again until every program
//       sits at the reference loudness (or as near as its level parameter and the
//       headroom of the dense chord let it; headroom holds a program no lower than 1 dB
//       inside its wider band, where the output stage's limiter keeps the chord within
//       full scale).

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "ProgramSweep.h"

namespace fs = std::filesystem;
using namespace program_levels;

namespace {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The engine frameworks the sweep knows: their level table (beside the generator of their
// factory programs) and the target that rebuilds it into their factory data.
struct Framework {
    const char* name;
    const char* table;
    const char* target;
};
constexpr Framework kFrameworks[] = {
    {"ZoltryPlugin", "tools/zoltry_data/ZoltryProgramLevels.h", "ZoltryPlugin"},
};

const Framework* frameworkNamed(const std::string& name) {
    for (const Framework& framework : kFrameworks)
        if (name == framework.name)
            return &framework;
    return nullptr;
}

struct Options {
    std::string host;
    std::string build;
    std::string source;
    int jobs = 6;
    int every = 1; // --every N: every Nth listed program
    bool coarse = false;
    bool levels = true;
    bool playing = true;
    bool onlyFaults = false;
    int lowestKey = 0, highestKey = -1; // --keys: pad kits played on these keys
    bool kit() const { return highestKey >= lowestKey; }
    // --pattern-keys: a kit's keys that start its own patterns, its song-dense playing
    int lowestPattern = 0, highestPattern = -1;
    bool patterns() const { return highestPattern >= lowestPattern; }
    bool everyKey = false; // --every-key: each of the --keys is one the kit maps
    std::string known, writeKnown;
    std::string digests, writeDigests;
    std::vector<std::string> names;
    std::string home; // HOME of the framework renders: a folder of the sweep's own
};

// The host command line for `name`: a framework's runs in the sweep's own home.
std::string hostCommand(const Options& options, const std::string& name) {
    const std::string host = quoted(options.host);
    return frameworkNamed(name) ? "HOME=" + quoted(options.home) + " " + host : host;
}

// The kind of a fault line of failures(): what a known-faults file names.
std::string faultKind(const std::string& fault) {
    for (const char* kind :
         {"loudness", "dense chord", "mapped key", "pedal", "the mod wheel", "CC 74", "onset burst",
          "first-frame note after --state", "first-frame note",
          "CC 7 ", "CC 11 ", "velocity", "song-dense", "tail still sounds", "hard stop"}) {
        const std::string_view stem = kind;
        if (fault.starts_with(stem))
            return std::string(stem.ends_with(' ') ? stem.substr(0, stem.size() - 1) : stem);
    }
    if (fault.starts_with("mean"))
        return fault.ends_with("during play") ? "mean during play" : "mean in the tail";
    return fault;
}

// Known faults, keyed "<Name>\t<program>\t<kind>", each with the reason it is kept when its
// line gives one (a fourth field); a missing file knows none.
std::map<std::string, std::string> readKnown(const std::string& path) {
    std::map<std::string, std::string> known;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t kind = line.find('\t', line.find('\t') + 1);
        const size_t reason = kind == std::string::npos ? kind : line.find('\t', kind + 1);
        known[line.substr(0, reason)] = reason == std::string::npos ? "" : line.substr(reason + 1);
    }
    return known;
}

struct Program {
    std::string id; // BANK:INDEX
    std::string name;
};

// A framework's combinations take their id with this mark before BANK:N.
constexpr char kCombinationMark = 'c';

std::vector<Program> listOf(const std::string& command, const std::string& mark);

// The programs of an extension; a framework's, then its combinations.
std::vector<Program> programsOf(const Options& options, const std::string& name) {
    if (!frameworkNamed(name))
        return listOf(hostCommand(options, name) + " programs " + quoted(name) + " 2>/dev/null", "");
    const std::string list = hostCommand(options, name) + " programs-framework " + quoted(name);
    std::vector<Program> programs = listOf(list + " 2>/dev/null", "");
    for (Program& combination :
         listOf(list + " --combinations 2>/dev/null", std::string(1, kCombinationMark)))
        programs.push_back(std::move(combination));
    return programs;
}

// The "BANK:N<TAB>NAME" lines a command prints, each id after `mark`.
std::vector<Program> listOf(const std::string& command, const std::string& mark) {
    std::vector<Program> programs;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return programs;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const size_t tab = text.find('\t');
        if (tab != std::string::npos)
            programs.push_back({mark + text.substr(0, tab), text.substr(tab + 1)});
    }
    pclose(pipe);
    return programs;
}

// What the extension says of how it plays (`sorvik-host about`): whether its engine hears
// velocity, and the programs that give the wheel or CC 74 nothing to reach; an answer that
// cannot be read says nothing, so every check stays on.
About aboutOf(const Options& options, const std::string& name) {
    const std::string command = quoted(options.host) + " about " + quoted(name) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        text += buffer;
    pclose(pipe);
    return parseAbout(text);
}

bool writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// One render of a program: its phrase, the rate and the file it goes to.
struct RenderJob {
    RenderJob(fs::path midi, int rate, fs::path out) : midi(std::move(midi)), rate(rate), out(std::move(out)) {}
    fs::path midi;
    int rate = kSampleRate;
    fs::path out;
    fs::path state;     // restored in place of the program when set
    fs::path saveState; // where the render saves its state, when set
};

// The jobs' renders once every render went well (`all`), the first that cannot be read
// in `error`; every output file is removed either way.
std::optional<std::vector<Render>> readRenders(const std::vector<RenderJob>& jobs, bool all, std::string& error) {
    std::vector<Render> renders;
    for (const RenderJob& job : jobs) {
        if (all) {
            std::optional<Render> render = readWav(job.out.string(), error, job.rate);
            all = render.has_value();
            if (all)
                renders.push_back(std::move(*render));
        }
        fs::remove(job.out);
        if (!job.saveState.empty())
            fs::remove(job.saveState);
    }
    if (!all)
        return std::nullopt;
    return renders;
}

// Renders the jobs through one `sorvik-host render-list` (each render in a process of its
// own, forked from one that has loaded the extension once), in order; every render or none,
// with the first that failed in `error`.
std::optional<std::vector<Render>> renderProgram(const Options& options, const std::string& name,
                                                 const std::string& id, const std::vector<RenderJob>& jobs,
                                                 const fs::path& list, std::string& error) {
    if (frameworkNamed(name)) {
        // A framework renders through render-framework, one process a render.
        bool all = true;
        for (const RenderJob& job : jobs) {
            const bool combination = !id.empty() && id[0] == kCombinationMark;
            const std::string command =
                hostCommand(options, name) + " render-framework " + quoted(name) +
                (combination ? " --combination " + quoted(id.substr(1)) : " --program " + quoted(id)) +
                " --rate " + std::to_string(job.rate) + " --midi " + quoted(job.midi.string()) + " --out " +
                quoted(job.out.string()) + " >/dev/null 2>&1";
            if (all && std::system(command.c_str()) != 0) {
                error = "sorvik-host could not render " + name + " " + id;
                all = false;
            }
        }
        return readRenders(jobs, all, error);
    }
    {
        std::ofstream file(list, std::ios::binary);
        for (const RenderJob& job : jobs) {
            file << name;
            if (job.state.empty())
                file << "\t--program\t" << id;
            else
                file << "\t--state\t" << job.state.string();
            if (!job.saveState.empty())
                file << "\t--save-state\t" << job.saveState.string();
            file << "\t--rate\t" << job.rate << "\t--midi\t" << job.midi.string() << "\t--out\t"
                 << job.out.string() << "\n";
        }
        if (!file) {
            error = "cannot write " + list.string();
            return std::nullopt;
        }
    }
    const std::string command =
        quoted(options.host) + " render-list " + quoted(list.string()) + " >/dev/null 2>&1";
    const bool all = std::system(command.c_str()) == 0;
    if (!all)
        error = "sorvik-host could not render " + name + " " + id;
    fs::remove(list);
    return readRenders(jobs, all, error);
}

struct Result {
    bool rendered = false;
    std::string error;
    Measures measures;
    std::map<int, std::string> digests; // by rate
    double coarseMean = 0.0;            // mean during play of the coarse reference phrase
    bool kit = false;                   // measured on the kit phrase (silentOnTheLoneNote)
    float endPeak = 0.0f;               // largest sample of the reference render's last 10 ms
};

// A render that ends by the host's tail rule is silent at its end.
constexpr float kSilentEnd = 1.0e-5f; // -100 dB

bool wantsDigests(const Options& options) {
    return !options.digests.empty() || !options.writeDigests.empty();
}

// Renders every program on `jobs` threads: the reference phrase, and with `playing` the
// pedal phrase and the controller phrases too.
// `coarseMean`: the coarse reference phrase too, for the mean the playing checks see.
std::vector<Result> measureAll(const Options& options, const std::string& name,
                               const std::vector<Program>& programs, const fs::path& folder, bool playing,
                               bool coarseMean = false) {
    const Phrase reference = options.kit() ? padPhrase(options.coarse, options.lowestKey, options.highestKey)
                                           : referencePhrase(options.coarse);
    // A kit's first note, controllers and velocity are on its first key; a synthesizer's on A4.
    const int key = options.kit() ? options.lowestKey : 69;
    std::vector<std::pair<std::string, Phrase>> phrases = {{"reference", reference}};
    if (options.kit()) {
        // A kit is played by hand: it has no pedal or wheel, and its groove is its dense part.
        phrases.insert(phrases.end(),
                       {
                           {"first", firstNotePhrase(options.coarse, key)},
                           {"soon", firstNotePhrase(options.coarse, key, kSoonAfterFirst)},
                           {"later", firstControllerPhrase(options.coarse, -1, key)},
                           {"volume", firstControllerPhrase(options.coarse, 7, key)},
                           {"expression", firstControllerPhrase(options.coarse, 11, key)},
                           {"velocity", velocityPhrase(options.coarse, key)},
                           {"song", hardHitPhrase(options.coarse, options.lowestKey, options.highestKey,
                                                  options.lowestPattern, options.highestPattern)},
                       });
    } else {
        phrases.insert(phrases.end(), {
                                          {"pedal", pedalPhrase(options.coarse)},
                                          {"plain", controllerPhrase(options.coarse, 1, 0)},
                                          {"wheel", controllerPhrase(options.coarse, 1, 127)},
                                          {"dark", controllerPhrase(options.coarse, 74, 20)},
                                          {"bright", controllerPhrase(options.coarse, 74, 110)},
                                          {"first", firstNotePhrase(options.coarse, key)},
                                          {"soon", firstNotePhrase(options.coarse, key, kSoonAfterFirst)},
                                          {"velocity", velocityPhrase(options.coarse, key)},
                                          {"song", songPhrase(options.coarse)},
                                      });
    }
    // The first note again, from the state the first note's render saved in place of the
    // program (a framework's renders take no state).
    if (!frameworkNamed(name)) {
        const auto first =
            std::find_if(phrases.begin(), phrases.end(), [](const auto& p) { return p.first == "first"; });
        Phrase again = first->second;
        phrases.insert(first + 1, {"state", std::move(again)});
    }
    for (const auto& [stem, phrase] : phrases)
        writeBytes(folder / (stem + ".mid"), phrase.midi);
    writeBytes(folder / "coarse.mid", referencePhrase(true).midi);
    const Phrase kitPhrase = padPhrase(options.coarse, kKitLowestKey, kKitHighestKey);
    writeBytes(folder / "kit.mid", kitPhrase.midi);
    const size_t count = playing ? phrases.size() : 1;
    std::vector<Result> results(programs.size());
    std::atomic<size_t> next{0};
    auto work = [&](int worker) {
        const std::string stem = "render" + std::to_string(worker);
        for (size_t i = next++; i < programs.size(); i = next++) {
            Result& result = results[i];
            std::vector<RenderJob> jobs;
            const fs::path state = folder / (stem + "-state.json");
            for (size_t p = 0; p < count; ++p) {
                jobs.push_back({folder / (phrases[p].first + ".mid"), kSampleRate,
                                folder / (stem + "-" + phrases[p].first + ".wav")});
                if (phrases[p].first == "state")
                    jobs.back().state = state;
                if (p + 1 < count && phrases[p + 1].first == "state")
                    jobs.back().saveState = state;
            }
            // The full phrase at 48 kHz is the reference render already made; the other
            // rate plays the coarse phrase, which keeps the dense chord at half the cost.
            const size_t other = jobs.size();
            if (wantsDigests(options))
                jobs.push_back({folder / "coarse.mid", kDigestRates[1], folder / (stem + "-other.wav")});
            const size_t coarse = jobs.size();
            if (coarseMean)
                jobs.push_back({folder / "coarse.mid", kSampleRate, folder / (stem + "-coarse.wav")});
            const std::optional<std::vector<Render>> renders =
                renderProgram(options, name, programs[i].id, jobs, folder / (stem + ".txt"), result.error);
            if (!renders)
                continue;
            if (wantsDigests(options)) {
                result.digests[kDigestRates[0]] = sampleDigest((*renders)[0]);
                result.digests[kDigestRates[1]] = sampleDigest((*renders)[other]);
            }
            if (coarseMean)
                result.coarseMean = dcMean((*renders)[coarse], {0.0, referencePhrase(true).playTo});
            result.endPeak = peak((*renders)[0], (*renders)[0].seconds() - 0.01);
            Renders set;
            set.reference = &(*renders)[0];
            set.key = key;
            for (size_t p = 1; p < count; ++p) {
                const std::string& stem = phrases[p].first;
                const Render* render = &(*renders)[p];
                for (auto [name, slot] : {std::pair{"pedal", &set.pedal},
                                          {"plain", &set.plain},
                                          {"wheel", &set.wheel},
                                          {"dark", &set.dark},
                                          {"bright", &set.bright},
                                          {"first", &set.first},
                                          {"state", &set.stateFirst},
                                          {"soon", &set.soon},
                                          {"later", &set.later},
                                          {"volume", &set.volume},
                                          {"expression", &set.expression},
                                          {"velocity", &set.velocity},
                                          {"song", &set.song}})
                    if (stem == name)
                        *slot = render;
            }
            result.measures = measure(set, options.coarse, &reference);
            // A kit among a keyboard instrument's programs is measured as the pad instruments
            // are, on the kit phrase, with a kit's checks.
            if (!options.kit() && silentOnTheLoneNote((*renders)[0], reference)) {
                const std::optional<std::vector<Render>> kit =
                    renderProgram(options, name, programs[i].id,
                                  {{folder / "kit.mid", kSampleRate, folder / (stem + "-kit.wav")}},
                                  folder / (stem + ".txt"), result.error);
                if (!kit)
                    continue;
                result.measures = measure({.reference = &kit->front()}, options.coarse, &kitPhrase);
                result.kit = true;
            }
            result.rendered = true;
        }
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < std::max(1, options.jobs); ++w)
        threads.emplace_back(work, w);
    for (std::thread& thread : threads)
        thread.join();
    return results;
}

// The controllers the extension's control-change map sends to a parameter, read from its
// bundle where the host finds it (<host>/../../extensions); nullopt without one, and then
// every controller is checked.
std::optional<std::set<int>> controllersOf(const Options& options, const std::string& name) {
    const fs::path file = fs::path(options.host).parent_path().parent_path() / "extensions" /
                          (name + "AUv3") / "Resources" / name / (name + ".ccmap");
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in ? mappedControllers(text.str()) : std::nullopt;
}

fs::path tablePath(const Options& options, const std::string& name) {
    if (const Framework* framework = frameworkNamed(name))
        return fs::path(options.source) / framework->table;
    return fs::path(options.source) / "instruments" / (name + "AUv3") / "extension" / "tools" /
           (name + "ProgramLevels.h");
}

std::optional<TrimTable> readTable(const fs::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseTrimTable(text.str(), error);
}

fs::path temporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "program-levels-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

// The options with the home of the framework renders inside the sweep's folder.
Options withHome(const Options& given, const fs::path& folder) {
    Options options = given;
    if (!folder.empty()) {
        options.home = (folder / "home").string();
        std::error_code ec;
        fs::create_directories(options.home, ec);
    }
    return options;
}

int sweep(const Options& given) {
    const fs::path folder = temporaryFolder();
    const Options options = withHome(given, folder);
    if (folder.empty()) {
        std::fprintf(stderr, "program-levels: no temporary folder\n");
        return 2;
    }
    int failed = 0, total = 0;
    std::map<std::string, std::pair<double, double>> spread;
    const std::map<std::string, std::string> known = readKnown(options.known);
    std::set<std::string> found;
    // The list checked against, or the one a write merges into (which may not exist yet).
    std::vector<DigestEntry> digestList, freshDigests;
    const std::string& listPath = !options.digests.empty() ? options.digests : options.writeDigests;
    if (!listPath.empty() && (!options.digests.empty() || fs::exists(listPath))) {
        std::ifstream in(listPath);
        std::stringstream text;
        text << in.rdbuf();
        std::string error = "cannot read";
        std::optional<std::vector<DigestEntry>> list;
        if (in)
            list = parseDigests(text.str(), error);
        if (!list) {
            std::fprintf(stderr, "program-levels: %s: %s\n", listPath.c_str(), error.c_str());
            return 2;
        }
        digestList = std::move(*list);
    }
    std::map<std::tuple<std::string, std::string, int>, const DigestEntry*> expected;
    for (const DigestEntry& entry : digestList)
        expected[{entry.instrument, entry.program, entry.rate}] = &entry;
    for (const std::string& name : options.names) {
        std::vector<Program> programs = programsOf(options, name);
        for (size_t i = 0, kept = 0; i < programs.size(); ++i)
            if (i % size_t(options.every) == 0)
                programs[kept++] = programs[i];
        programs.resize((programs.size() + size_t(options.every) - 1) / size_t(options.every));
        if (programs.empty()) {
            std::printf("%s: no programs\n", name.c_str());
            ++failed;
            continue;
        }
        std::optional<TrimTable> table;
        if (!options.source.empty() && fs::exists(tablePath(options, name))) {
            std::string error;
            table = readTable(tablePath(options, name), error);
        }
        const std::vector<Result> results = measureAll(options, name, programs, folder, options.playing);
        const std::optional<std::set<int>> controllers = controllersOf(options, name);
        const About about = aboutOf(options, name);
        if (!options.digests.empty()) {
            // Every program's renders against the list, and no program of the list missing.
            std::set<std::tuple<std::string, std::string, int>> rendered;
            for (size_t i = 0; i < programs.size(); ++i) {
                for (const auto& [rate, digest] : results[i].digests) {
                    rendered.insert({name, programs[i].id, rate});
                    const auto it = expected.find({name, programs[i].id, rate});
                    if (it != expected.end() && it->second->digest == digest)
                        continue;
                    std::printf("%s %s \"%s\": FAIL the render at %d Hz %s the digest list\n", name.c_str(),
                                programs[i].id.c_str(), programs[i].name.c_str(), rate,
                                it == expected.end() ? "is missing from" : "differs from");
                    ++failed;
                }
            }
            for (const DigestEntry& entry : digestList)
                if (entry.instrument == name && !rendered.contains({name, entry.program, entry.rate}) &&
                    std::none_of(results.begin(), results.end(),
                                 [](const Result& r) { return !r.rendered; })) {
                    std::printf("%s %s \"%s\": FAIL listed at %d Hz but not rendered\n", name.c_str(),
                                entry.program.c_str(), entry.name.c_str(), entry.rate);
                    ++failed;
                }
        }
        for (size_t i = 0; i < programs.size(); ++i)
            for (const auto& [rate, digest] : results[i].digests)
                freshDigests.push_back({name, programs[i].id, rate, digest, programs[i].name});
        double low = 1e9, high = -1e9;
        for (size_t i = 0; i < programs.size(); ++i) {
            ++total;
            const Result& r = results[i];
            if (!r.rendered) {
                std::printf("%s %s \"%s\": FAIL %s\n", name.c_str(), programs[i].id.c_str(),
                            programs[i].name.c_str(), r.error.c_str());
                ++failed;
                continue;
            }
            Limits limits;
            if (table)
                if (const TrimEntry* entry = table->find(programs[i].name))
                    limits.band = entry->band;
            limits.playing = options.playing;
            limits.kit = options.kit() || r.kit;
            limits.everyKey = options.kit() && options.everyKey;
            limits.wheelPath = (!controllers || controllers->contains(1)) && about.hears(1, programs[i].id);
            limits.brightnessPath =
                (!controllers || controllers->contains(74)) && about.hears(74, programs[i].id);
            limits.velocity = about.velocity;
            std::vector<std::string> faults = failures(r.measures, limits);
            // A framework's reference render also shows its offset during play and in the
            // tail (the playing checks of its authored sounds are the framework's own tests).
            if (frameworkNamed(name) && options.levels && !options.playing) {
                Limits offsets = limits;
                offsets.playing = true;
                for (const std::string& f : failures(r.measures, offsets))
                    if (f.starts_with("mean"))
                        faults.push_back(f);
            }
            if (frameworkNamed(name) && options.levels && r.endPeak > kSilentEnd) {
                char line[96];
                std::snprintf(line, sizeof line, "render cut at %.1f dB, before it fell silent",
                              20.0 * std::log10(double(r.endPeak)));
                faults.push_back(line);
            }
            if (!options.levels)
                std::erase_if(faults, [](const std::string& f) {
                    return f.starts_with("loudness") || f.starts_with("dense");
                });
            std::vector<std::string> knownFaults;
            for (const std::string& f : faults)
                found.insert(name + "\t" + programs[i].name + "\t" + faultKind(f));
            std::erase_if(faults, [&](const std::string& f) {
                if (!known.contains(name + "\t" + programs[i].name + "\t" + faultKind(f)))
                    return false;
                knownFaults.push_back(f);
                return true;
            });
            low = std::min(low, r.measures.loudnessDb);
            high = std::max(high, r.measures.loudnessDb);
            if (options.onlyFaults && faults.empty() && knownFaults.empty())
                continue;
            std::printf(
                "%s %s \"%s\": %.1f dB, dense peak %.3f, onset %.2f, held %.1f/%.1f dB, mean %.4f/%.2g, "
                "wheel %.2f, CC 74 %.2f",
                name.c_str(), programs[i].id.c_str(), programs[i].name.c_str(), r.measures.loudnessDb,
                double(r.measures.densePeak), r.measures.onset, r.measures.heldDb, r.measures.pedalHeldDb,
                r.measures.playMean, r.measures.tailMean, r.measures.wheel, r.measures.brightness);
            if (options.playing)
                std::printf(
                    ", first note %.1f/%.1f/%.1f dB, CC 7/11 %.1f/%.1f dB, velocity %.1f dB %.2f, song %.3f",
                    r.measures.firstNoteDb, r.measures.stateNoteDb, r.measures.soonNoteDb, r.measures.volumeDrop,
                    r.measures.expressionDrop, r.measures.velocityDb, r.measures.velocityTone,
                    double(r.measures.songPeak));
            if (limits.everyKey)
                std::printf(", quietest key %d %.1f dB", r.measures.quietestKey, r.measures.quietestKeyDb);
            if (!faults.empty()) {
                ++failed;
                std::printf(": FAIL");
                for (const std::string& f : faults)
                    std::printf("; %s", f.c_str());
            }
            if (!knownFaults.empty()) {
                std::printf(": known");
                for (const std::string& f : knownFaults)
                    std::printf("; %s", f.c_str());
            }
            std::printf("\n");
        }
        spread[name] = {low, high};
    }
    for (const auto& [name, range] : spread)
        std::printf("%s: %.1f .. %.1f dB (spread %.1f dB)\n", name.c_str(), range.first, range.second,
                    range.second - range.first);
    std::printf("%d of %d programs fail\n", failed, total);
    if (!options.writeDigests.empty()) {
        std::ofstream out(options.writeDigests);
        out << writeDigests(digestList, freshDigests);
        if (!out) {
            std::fprintf(stderr, "program-levels: cannot write %s\n", options.writeDigests.c_str());
            return 2;
        }
    }
    if (!options.writeKnown.empty()) {
        std::ofstream out(options.writeKnown);
        out << "# Faults the factory program sweep knows of: <Name>\t<program>\t<kind>[\t<why it is kept>]. "
               "Written by\n"
               "# program-levels sweep --write-known; a line goes when its fault is mended.\n";
        // A line keeps the reason it was kept for.
        for (const std::string& line : found) {
            const auto it = known.find(line);
            out << line << (it != known.end() && !it->second.empty() ? "\t" + it->second : "") << "\n";
        }
        if (!out) {
            std::fprintf(stderr, "program-levels: cannot write %s\n", options.writeKnown.c_str());
            return 2;
        }
    }
    fs::remove_all(folder);
    return failed == 0 ? 0 : 1;
}

// The dense chord keeps this much below full scale when calibration raises a program.
constexpr double kHeadroomPeak = 0.891; // -1 dBFS
constexpr double kConverged = 0.5;      // dB
constexpr double kBandMargin = 1.0;     // dB inside the wider band a headroom-bound program keeps
constexpr double kFirstSlope = 2.0;     // dB per level unit, before a program's own slope is known
constexpr double kFirstStep = 4.0;      // level units
constexpr double kNoResponse = 0.05;    // dB per level unit
constexpr double kWidestTrim = 130.0;   // beyond the widest level range (0..127)
constexpr int kIterations = 10;
// A kit's groove aims where the pad generators put theirs: below the kit's ceiling by more
// than the half decibel a calibrated program may stay away from its aim.
constexpr double kKitHeadroomPeak = 0.84;
// The output stage's limiter is linear up to 0.5 and flattens towards 0.75; flattening an
// asymmetric wave (a high- or band-passed saw) leaves an offset. A program whose dense chord
// reaches the limiter's curve with this much offset during play is lowered a step a pass
// until the offset is gone, and is not raised again.
constexpr float kLimiterKnee = 0.5f;
constexpr double kLimiterOffset = 0.0015; // a margin below the sweep's 0.002
constexpr double kLimiterStep = 1.0;      // dB
const char* const kHeadroomReason =
    "Quiet for headroom: at the reference loudness its dense chord would pass full scale.";
const char* const kLimiterReason =
    "Quiet for headroom: louder, the output limiter flattens its dense chord into an offset.";

int calibrate(const Options& given) {
    const fs::path folder = temporaryFolder();
    const Options options = withHome(given, folder);
    if (folder.empty())
        return 2;
    int status = 0;
    for (const std::string& name : options.names) {
        std::string error;
        std::optional<TrimTable> table = readTable(tablePath(options, name), error);
        if (!table) {
            std::fprintf(stderr, "program-levels: %s\n", error.c_str());
            status = 1;
            continue;
        }
        struct Point {
            double trim, db;
        };
        std::map<std::string, std::vector<Point>> history;
        std::map<std::string, bool> done;
        std::map<std::string, const char*> headroomBound; // the reason, when headroom holds it
        std::map<std::string, double> limiterCeiling;     // lowest trim the limiter's offset showed at
        for (int iteration = 0; iteration < kIterations; ++iteration) {
            if (iteration > 0) {
                const std::string build =
                    "cmake --build " + quoted(options.build) + " -j " + std::to_string(options.jobs) +
                    " --target " +
                    quoted(frameworkNamed(name) ? frameworkNamed(name)->target : name + "AUv3") +
                    " >/dev/null";
                if (std::system(build.c_str()) != 0) {
                    std::fprintf(stderr, "program-levels: building %s failed\n",
                                 frameworkNamed(name) ? name.c_str() : (name + "AUv3").c_str());
                    status = 1;
                    break;
                }
            }
            const std::vector<Program> programs = programsOf(options, name);
            const std::vector<Result> results = measureAll(options, name, programs, folder, false, true);
            std::vector<TrimEntry> entries;
            bool changed = false;
            int open = 0;
            for (size_t i = 0; i < programs.size(); ++i) {
                TrimEntry entry;
                if (const TrimEntry* old = table->find(programs[i].name))
                    entry = *old;
                entry.program = programs[i].name;
                if (!results[i].rendered ||
                    std::any_of(entries.begin(), entries.end(),
                                [&](const TrimEntry& e) { return e.program == entry.program; })) {
                    if (results[i].rendered)
                        continue;
                    entries.push_back(entry);
                    continue;
                }
                const Measures& m = results[i].measures;
                std::vector<Point>& points = history[entry.program];
                points.push_back({entry.trim, m.loudnessDb});
                double wanted = kReferenceDb - m.loudnessDb;
                const double headroomPeak = options.kit() ? kKitHeadroomPeak : kHeadroomPeak;
                const bool headroom =
                    m.densePeak > 0.0f && wanted > 20.0 * std::log10(headroomPeak / double(m.densePeak));
                // The playing checks measure the mean on the coarse phrase.
                const bool limited =
                    m.densePeak > kLimiterKnee && std::max(m.playMean, results[i].coarseMean) >= kLimiterOffset;
                if (limited) {
                    const auto it = limiterCeiling.find(entry.program);
                    limiterCeiling[entry.program] =
                        it == limiterCeiling.end() ? entry.trim : std::min(it->second, entry.trim);
                }
                const auto ceiling = limiterCeiling.find(entry.program);
                headroomBound[entry.program] = ceiling != limiterCeiling.end() ? kLimiterReason
                                               : headroom                      ? kHeadroomReason
                                                                               : nullptr;
                // Headroom holds a program down no further than just inside its wider band:
                // below that the output stage's limiter keeps the dense chord within full
                // scale (the sweep checks it does).
                if (headroom)
                    wanted = std::max(20.0 * std::log10(headroomPeak / double(m.densePeak)),
                                      kReferenceDb - kCharacterBand + kBandMargin - m.loudnessDb);
                // As far as just inside the wider band: lower than that, the sound needs a change.
                if (limited)
                    wanted = std::max(std::min(wanted, -kLimiterStep),
                                      std::min(0.0, kReferenceDb - kCharacterBand + kBandMargin - m.loudnessDb));
                // Once the limiter's offset has held a program down, it stays where the offset
                // went, however far below the reference that leaves it.
                const bool heldByLimiter = ceiling != limiterCeiling.end() && !limited && wanted > 0.0;
                if (std::fabs(wanted) < kConverged || done[entry.program] || heldByLimiter) {
                    entries.push_back(entry);
                    continue;
                }
                double slope = kFirstSlope;
                double limit = kFirstStep;
                if (points.size() >= 2) {
                    const Point& a = points[points.size() - 2];
                    const Point& b = points.back();
                    const double moved = std::fabs(b.trim - a.trim);
                    limit = std::max(kFirstStep, 4.0 * moved);
                    if (moved > 1e-6)
                        slope = (b.db - a.db) / (b.trim - a.trim);
                    if (slope < kNoResponse) {
                        // Either the level is at the end of its range, or its range is far
                        // wider than the first guess: go further, up to the widest range.
                        if (std::fabs(entry.trim) >= kWidestTrim) {
                            // The level is at its end: keep the nearest trim that reached it.
                            double plateau = entry.trim;
                            for (const Point& p : points)
                                if (std::fabs(p.db - b.db) < 0.1 && std::fabs(p.trim) < std::fabs(plateau))
                                    plateau = p.trim;
                            done[entry.program] = true;
                            if (plateau != entry.trim) {
                                entry.trim = plateau;
                                changed = true;
                            }
                            entries.push_back(entry);
                            continue;
                        }
                        slope = std::fabs(wanted) / (8.0 * std::max(moved, 1.0));
                        limit = kWidestTrim;
                    }
                }
                const double step = std::clamp(wanted / slope, -limit, limit);
                const double trim =
                    std::clamp(std::round((entry.trim + step) * 100.0) / 100.0, -kWidestTrim, kWidestTrim);
                if (trim != entry.trim) {
                    entry.trim = trim;
                    changed = true;
                    ++open;
                }
                entries.push_back(entry);
            }
            table->entries = std::move(entries);
            std::printf("%s: pass %d, %d programs moved\n", name.c_str(), iteration + 1, open);
            std::fflush(stdout);
            if (!changed) {
                // Programs held down by headroom or at the end of their level keep a
                // wider band, with the reason above them.
                for (size_t i = 0; i < programs.size(); ++i) {
                    if (!results[i].rendered)
                        continue;
                    TrimEntry* entry = table->find(programs[i].name);
                    const double off = std::fabs(results[i].measures.loudnessDb - kReferenceDb);
                    if (entry != nullptr && off > kBand && entry->band == kBand) {
                        entry->band = kCharacterBand;
                        if (entry->comments.empty())
                            entry->comments.push_back(
                                headroomBound[entry->program] != nullptr ? headroomBound[entry->program]
                                : results[i].measures.loudnessDb < kReferenceDb
                                    ? "Quiet by character: its level parameter is at its highest."
                                    : "Loud by character: its level parameter is at its lowest.");
                    }
                }
            }
            std::ofstream(tablePath(options, name)) << writeTrimTable(*table, name);
            if (!changed)
                break;
        }
    }
    fs::remove_all(folder);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: program-levels sweep|calibrate --host <sorvik-host> [...] <Name>...\n");
        return 2;
    }
    const std::string command = argv[1];
    Options options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--host")
            options.host = value();
        else if (arg == "--build")
            options.build = value();
        else if (arg == "--source")
            options.source = value();
        else if (arg == "--jobs")
            options.jobs = std::atoi(value().c_str());
        else if (arg == "--every")
            options.every = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--coarse")
            options.coarse = true;
        else if (arg == "--levels-only")
            options.playing = false;
        else if (arg == "--faults")
            options.onlyFaults = true;
        else if (arg == "--known")
            options.known = value();
        else if (arg == "--write-known")
            options.writeKnown = value();
        else if (arg == "--digests")
            options.digests = value();
        else if (arg == "--write-digests")
            options.writeDigests = value();
        else if (arg == "--playing-only")
            options.levels = false;
        else if (arg == "--every-key")
            options.everyKey = true;
        else if (arg == "--keys" || arg == "--pattern-keys") {
            const std::string keys = value();
            int& low = arg == "--keys" ? options.lowestKey : options.lowestPattern;
            int& high = arg == "--keys" ? options.highestKey : options.highestPattern;
            if (std::sscanf(keys.c_str(), "%d-%d", &low, &high) != 2 || low < 0 || high > 127 || high < low) {
                std::fprintf(stderr, "program-levels: %s wants LOW-HIGH within 0-127\n", arg.c_str());
                return 2;
            }
        } else
            options.names.push_back(arg);
    }
    if (options.host.empty() || options.names.empty()) {
        std::fprintf(stderr, "program-levels: --host and at least one extension name are needed\n");
        return 2;
    }
    if (wantsDigests(options) && (options.coarse || !options.levels)) {
        std::fprintf(
            stderr,
            "program-levels: the digests need the full reference phrase (no --coarse or --playing-only)\n");
        return 2;
    }
    if (command == "sweep")
        return sweep(options);
    if (command == "calibrate" && !options.build.empty() && !options.source.empty())
        return calibrate(options);
    std::fprintf(stderr, "program-levels: unknown command or missing --build/--source\n");
    return 2;
}
