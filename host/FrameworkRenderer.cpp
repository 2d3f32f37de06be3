/*
 * Plays a MIDI file through a framework library into a WAV file, and lists the programs such a
 * library offers. Both commands check their arguments, look the name up in kFrameworks and call
 * the function pointers of the entry found, so the table decides which code serves which
 * framework. VST libraries are loaded and driven here, while the Zoltry entry goes to functions of
 * its own. While a VST effect exists, gVstHost points at a VstHostState on the stack of the
 * function driving it; it is set before the library's entry runs and cleared before that function
 * returns. Failures travel up as false with a reason, which the command prints through fail and
 * turns into an exit status.
 */
#include "host/FrameworkRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include <dlfcn.h>
#include <unistd.h>

#include "host/MidiFile.h"
#include "host/OutputChecks.h"
#include "host/RenderTail.h"
#include "host/WavWriter.h"
#include "host/ZoltryFrameworkRender.h"
#include "vst/AudioEffectX.h"

namespace host {

namespace {

// The paths are joined to the frameworks folder when a command runs. The two pointers let the
// commands treat every entry alike, whatever interface its library has.
struct FrameworkEntry {
    const char* name;
    const char* library;     // relative to the frameworks folder
    const char* factoryBank; // relative to the frameworks folder, or null
    // Also serves as the entry's identity: the commands compare it with &renderZoltryFramework to
    // decide whether banks, combinations and state files are accepted.
    FrameworkRender render;
    FrameworkPrograms programs;
};

// Adapter to the FrameworkPrograms signature. The bank path is dropped, as this entry has a null
// factoryBank and so receives an empty string.
bool listZoltryFrameworkPrograms(const std::string& libraryPath, const std::string&, std::ostream& out,
                                 std::string& error) {
    return listZoltryPrograms(libraryPath, out, error);
}

// One entry per framework the command can play.
constexpr FrameworkEntry kFrameworks[] = {
    {"SR4Core", "SR4Core/libSR4Core.so", "SR4Core/Resources/Brasko.fxb", &renderVstFramework, &listVstPrograms},
    {"ZoltryPlugin", "ZoltryPlugin/libZoltryPlugin.so", nullptr, &renderZoltryFramework,
     &listZoltryFrameworkPrograms},
};

// Frameworks with a command of their own that keep no programs.
constexpr const char* kFrameworksWithoutPrograms[] = {"vq40core"};

// The largest --tail, as render takes it: a week.
constexpr double kLargestTailSeconds = 604800.0;

// Slots and numbers inside a slot of the workstation's --program and --combination.
constexpr int kLargestBank = 41;
// The messages for --program and --combination spell out 41 and 99, so a change to either limit
// has to reach those texts too.
constexpr int kLargestNumber = 99;

// Returns the status it was given, so a command can print and leave in one statement. Callers pass
// 2 for a malformed command line; an unknown framework name and failures while running keep 1.
int fail(const std::string& message, int status = 1) {
    std::cerr << "sorvik-host: " << message << "\n";
    return status;
}

// Accepts a decimal number only if it fills the whole text: "12" gives 12, "12x" and "" give
// false. `value` is written only on success, so a caller's preset survives a failure.
bool parseInt(const std::string& text, int& value) {
    try {
        size_t used = 0;
        const long v = std::stol(text, &used);
        // `used` counts the characters stol consumed, so trailing text shows as a difference. The
        // range test comes before the narrowing to int, because long is wider on 64-bit Linux.
        if (used != text.size() || v < -2147483647L || v > 2147483647L)
            return false;
        value = int(v);
        return true;
    } catch (...) {
        // stol throws on text without a number and on overflow; both become a plain false.
        return false;
    }
}

// "BANK:N" of the workstation's slots; false for anything else.
bool parseBankNumber(const std::string& text, int& bank, int& number) {
    // "2:17" gives bank 2 and number 17. The parts are checked from left to right, so `bank` may
    // already be written when the number turns out invalid; callers must use neither value after
    // false.
    const auto colon = text.find(':');
    return colon != std::string::npos && parseInt(text.substr(0, colon), bank) && bank >= 0 &&
           bank <= kLargestBank && parseInt(text.substr(colon + 1), number) && number >= 0 &&
           number <= kLargestNumber;
}

// The host side of the VST callback: version, time and rate queries.
struct VstHostState {
    // The callback hands out the address of this member, so the position and tempo stored before
    // each block are what the framework reads during it.
    VstTimeInfo time;
    float sampleRate = 48000.0f;
    int blockSize = 512;
};
// Global because the callback receives no pointer of the host's own. It holds one state, so one
// VST framework can be driven at a time.
VstHostState* gVstHost = nullptr;

// Can be called as early as the library's entry function, before the host has an AEffect, so the
// answers come from gVstHost alone. Queries without a state and opcodes not handled here get 0,
// the VST way of saying unsupported.
long long vstHostCallback(AEffect*, int opcode, int, long long, void*, float) {
    switch (opcode) {
    case audioMasterVersion:
        // VST 2.4 in the interface's own numbering.
        return 2400;
    case audioMasterGetTime:
        // The interface returns pointers through the integer result.
        return gVstHost ? (long long)(intptr_t)&gVstHost->time : 0;
    case audioMasterGetSampleRate:
        return gVstHost ? (long long)gVstHost->sampleRate : 0;
    case audioMasterGetBlockSize:
        return gVstHost ? gVstHost->blockSize : 0;
    default:
        return 0;
    }
}

// The bytes pass through uint8_t because char may be signed: 0x80 would otherwise widen to
// 0xFFFFFF80 and spoil the higher bytes. The caller ensures that at + 3 lies inside the vector.
uint32_t bigEndian(const std::vector<char>& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// The chunk of a VST bank file ("CcnK", "FBCh", chunk size at byte 156, chunk at 160) for the
// plug-in `uniqueId`; false with a reason for any other file.
bool readBankChunk(const std::string& path, int32_t uniqueId, std::vector<char>& chunk, std::string& error) {
    constexpr size_t kHeader = 160;
    constexpr std::uintmax_t kLargest = 64u << 20;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The lower bound makes every header read below valid and keeps bytes.size() - kHeader from
    // wrapping. The upper bound limits the allocation to 64 MiB.
    if (ec || size < kHeader || size > kLargest) {
        error = "unreadable factory bank " + path;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(static_cast<size_t>(size));
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
        error = "unreadable factory bank " + path;
        return false;
    }
    const uint32_t chunkSize = bigEndian(bytes, 156);
    // The magic numbers are the two tags as big-endian integers. The chunk must be non-empty and
    // fit behind the header: a file of 1000 bytes allows at most 840. Bytes after the chunk are
    // ignored.
    if (bigEndian(bytes, 0) != 0x43636E4Bu || bigEndian(bytes, 8) != 0x46424368u ||
        int32_t(bigEndian(bytes, 16)) != uniqueId || chunkSize == 0 || chunkSize > bytes.size() - kHeader) {
        error = "the factory bank " + path + " is no bank of this framework";
        return false;
    }
    chunk.assign(bytes.begin() + kHeader, bytes.begin() + std::ptrdiff_t(kHeader + chunkSize));
    return true;
}

// Lets a unique_ptr own a dlopen handle. The library must outlive the effect, whose code and
// function pointers lie in it, so the callers declare the handle first and send effClose before it
// goes out of scope.
struct LibraryCloser {
    void operator()(void* handle) const {
        if (handle)
            dlclose(handle);
    }
};

using VstEntry = AEffect* (*)(audioMasterCallback);

// The library's VSTPluginMain, the library held open in `library`; null with a reason.
VstEntry openVstEntry(const std::string& libraryPath, std::unique_ptr<void, LibraryCloser>& library,
                      std::string& error) {
    // RTLD_NOW resolves the library's functions at once, so an undefined symbol fails here with a
    // reason and not in the middle of a render. RTLD_LOCAL keeps its symbols from serving
    // libraries loaded later.
    library.reset(dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        const char* reason = dlerror();
        error = "cannot load " + libraryPath + ": " + (reason ? reason : "unknown error");
        return nullptr;
    }
    // When the symbol is absent the library stays open in the caller's handle and is closed as the
    // caller returns.
    auto entry = reinterpret_cast<VstEntry>(dlsym(library.get(), "VSTPluginMain"));
    if (!entry)
        error = libraryPath + " exports no VSTPluginMain";
    return entry;
}

} // namespace

// An executable at /opt/app/bin/sorvik-host gives /opt/app/frameworks. If the link cannot be read,
// the result is relative to the working directory.
std::string defaultFrameworksDirectory() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "frameworks";
    return (exe.parent_path().parent_path() / "frameworks").string();
}

// Order matters throughout: the effect is created, told rate and block size, given its bank,
// program and parameters, and only then asked for audio. The MIDI file is read first, so a bad one
// fails before any library is loaded.
bool renderVstFramework(const std::string& libraryPath, const FrameworkOptions& options, std::string& error) {
    std::string midiError;
    const auto midi = MidiFile::read(options.midiPath, midiError);
    if (!midi) {
        error = midiError;
        return false;
    }
    std::unique_ptr<void, LibraryCloser> library;
    const VstEntry entry = openVstEntry(libraryPath, library, error);
    if (!entry)
        return false;
    // Filled in before the entry call, since the framework may query rate, block size and time
    // while it is being created.
    VstHostState state;
    state.sampleRate = float(options.sampleRate);
    state.blockSize = options.blockSize;
    state.time.sampleRate = options.sampleRate;
    state.time.flags = kVstTempoValid;
    gVstHost = &state;
    AEffect* effect = entry(&vstHostCallback);
    if (!effect || !effect->dispatcher || !effect->processReplacing || effect->numOutputs < 2) {
        // `state` dies with this function, so the global pointer must not outlast it.
        gVstHost = nullptr;
        error = "the framework did not create a stereo instrument";
        return false;
    }
    // Every return after this point has to pass through here once. The pointer is cleared after
    // effClose because the framework may still call the host while closing, and `effect` must not
    // be touched afterwards.
    auto close = [&] {
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        gVstHost = nullptr;
    };
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, float(options.sampleRate));
    effect->dispatcher(effect, effSetBlockSize, 0, options.blockSize, nullptr, 0.0f);
    std::error_code exists;
    // A bank that does not exist is no error and leaves the framework's own programs in place; one
    // that exists but does not fit this framework ends the render.
    if (!options.factoryBankPath.empty() && std::filesystem::exists(options.factoryBankPath, exists)) {
        std::vector<char> chunk;
        if (!readBankChunk(options.factoryBankPath, effect->uniqueID, chunk, error)) {
            close();
            return false;
        }
        effect->dispatcher(effect, effSetChunk, 0, intptr_t(chunk.size()), chunk.data(), 0.0f);
    } else if (options.program >= 0) {
        std::cerr << "sorvik-host: no factory bank for " << options.framework << "; --program selects among "
                  << "the framework's own programs\n";
    }
    // Chosen after the bank is loaded, because the chunk can replace the programs. A negative
    // value means none was asked for and keeps the current one.
    if (options.program >= 0) {
        if (options.program >= effect->numPrograms) {
            close();
            error = "the framework has no program " + std::to_string(options.program);
            return false;
        }
        effect->dispatcher(effect, effSetProgram, 0, options.program, nullptr, 0.0f);
    }
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    // Applied after bank and program, so these values override theirs. They go in command-line
    // order, so the last value for a repeated index wins. The upper bound can be checked only
    // here, where numParams is known.
    for (const auto& [index, value] : options.parameters) {
        if (index < 0 || index >= effect->numParams || !effect->setParameter) {
            close();
            error = "the framework has no parameter " + std::to_string(index);
            return false;
        }
        effect->setParameter(effect, index, value);
    }

    // Opened only once the framework has accepted bank, program and parameters, so a refused
    // option does not touch the output path.
    WavWriter writer;
    if (!writer.open(options.outPath, options.sampleRate, 2, WavFormat::Float32)) {
        close();
        error = writer.error();
        return false;
    }
    const auto events = midi->eventsAtRate(options.sampleRate);
    RenderTail tail(RenderTail::eventsEnd(*midi, options.sampleRate), options.sampleRate,
                    options.tailSeconds);
    const int64_t total = tail.totalFrames();
    const int block = options.blockSize;
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    std::vector<VstMidiEvent> midiEvents;
    std::vector<VstEvent*> pointers;
    size_t next = 0;
    // The last block is cut to what remains: 1000 frames in blocks of 512 are rendered as 512 and
    // 488. The tail can also end the loop before `total` is reached.
    for (int64_t start = 0; start < total && !tail.finished(); start += block) {
        const int n = int(std::min<int64_t>(block, total - start));
        midiEvents.clear();
        // `next` carries over from block to block, so each event is sent once; this relies on
        // events being ordered by frame. An event exactly at start + n belongs to the next block.
        while (next < events.size() && events[next].frame < start + n) {
            VstMidiEvent m;
            // Offsets count from the start of the block: an event at frame 1100 in the block
            // starting at 1024 gets 76.
            m.deltaFrames = int32_t(std::max<int64_t>(events[next].frame - start, 0));
            // Messages shorter than three bytes are padded with zeros, so a program change C0 05
            // is sent as C0 05 00.
            for (int b = 0; b < 3; ++b)
                m.midiData[b] = b < events[next].length ? events[next].bytes[size_t(b)] : 0;
            midiEvents.push_back(m);
            ++next;
        }
        pointers.clear();
        // Collected only after midiEvents is complete, since a push_back may move its elements and
        // leave earlier pointers dangling.
        for (auto& m : midiEvents)
            pointers.push_back(&m);
        // The list, the pointers and the events must stay valid until processReplacing returns, as
        // a VST plug-in may keep them from effProcessEvents until then.
        VstEvents list;
        list.numEvents = int32_t(pointers.size());
        list.events = pointers.data();
        // Time is taken at the first frame of the block, 0.5 seconds for frame 24000 at 48000 Hz.
        // A tempo change inside a block therefore reaches the framework with the next one.
        const double seconds = double(start) / options.sampleRate;
        state.time.samplePos = double(start);
        state.time.tempo = midi->beatsPerMinuteAt(seconds);
        if (list.numEvents > 0)
            effect->dispatcher(effect, effProcessEvents, 0, 0, &list, 0.0f);
        float* out[2] = {left.data(), right.data()};
        effect->processReplacing(effect, nullptr, out, n);
        const float* channels[2] = {left.data(), right.data()};
        // keep sees every block, including silent ones, and its result is the number of frames
        // written from this block.
        if (!writer.write(channels, tail.keep(start, channels, uint32_t(n)))) {
            close();
            error = writer.error();
            return false;
        }
    }
    // Processing is switched off before effClose, the reverse of the order at the start.
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    close();
    // Finishing the file can fail too, and then the render counts as failed although every block
    // was written.
    if (!writer.close()) {
        error = writer.error();
        return false;
    }
    return true;
}

// Creates the effect only to ask for names, so it sets no rate, never switches processing on and
// does not require processReplacing or outputs.
bool listVstPrograms(const std::string& libraryPath, const std::string& factoryBankPath, std::ostream& out,
                     std::string& error) {
    std::unique_ptr<void, LibraryCloser> library;
    const VstEntry entry = openVstEntry(libraryPath, library, error);
    if (!entry)
        return false;
    VstHostState state;
    gVstHost = &state;
    AEffect* effect = entry(&vstHostCallback);
    if (!effect || !effect->dispatcher) {
        gVstHost = nullptr;
        error = "the framework did not create an instrument";
        return false;
    }
    std::error_code exists;
    // Failures after creation are recorded here instead of returning at once, so the single
    // effClose at the end runs on every path.
    bool ok = true;
    if (!factoryBankPath.empty() && std::filesystem::exists(factoryBankPath, exists)) {
        std::vector<char> chunk;
        ok = readBankChunk(factoryBankPath, effect->uniqueID, chunk, error);
        if (ok)
            effect->dispatcher(effect, effSetChunk, 0, intptr_t(chunk.size()), chunk.data(), 0.0f);
    }
    for (int index = 0; ok && index < effect->numPrograms; ++index) {
        // Zeroed for each program, so a framework that ignores the opcode yields an empty name and
        // not the previous one.
        char name[64] = {};
        effect->dispatcher(effect, effGetProgramNameIndexed, index, 0, name, 0.0f);
        // Ends the text even if the framework filled the whole buffer.
        name[sizeof name - 1] = 0;
        out << index << '\t' << name << '\n';
    }
    if (ok && effect->numPrograms <= 0)
        out << "the framework keeps no programs\n";
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    gVstHost = nullptr;
    return ok;
}

// Each line goes to standard output, errors to standard error. A second positional argument is
// refused with the usage text.
int runFrameworkProgramsCommand(const std::vector<std::string>& arguments) {
    std::string framework, frameworksDirectory;
    bool combinations = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // The branches run from specific to general: a --frameworks without a following value
        // reaches the "--" test and is reported as unknown. The 13 below is the length of
        // "--frameworks=".
        if (a == "--combinations")
            combinations = true;
        else if (a == "--frameworks" && i + 1 < arguments.size())
            frameworksDirectory = arguments[++i];
        else if (a.rfind("--frameworks=", 0) == 0)
            frameworksDirectory = a.substr(13);
        else if (a.rfind("--", 0) == 0)
            return fail("unknown option " + a + " for programs-framework", 2);
        else if (framework.empty())
            framework = a;
        else
            return fail(
                "usage: sorvik-host programs-framework <Framework> [--combinations] [--frameworks DIR]", 2);
    }
    if (framework.empty())
        return fail("usage: sorvik-host programs-framework <Framework> [--combinations] [--frameworks DIR]",
                    2);
    // Checked before the table, which has no entry for these names; they would otherwise be
    // reported as unknown.
    for (const char* name : kFrameworksWithoutPrograms)
        if (framework == name) {
            std::cout << framework << " keeps no programs\n";
            return 0;
        }
    const auto* found = std::find_if(std::begin(kFrameworks), std::end(kFrameworks),
                                     [&](const FrameworkEntry& e) { return framework == e.name; });
    if (found == std::end(kFrameworks))
        return fail("unknown framework '" + framework + "'");
    // An empty folder, whether the option was absent or given as "--frameworks=", selects the
    // default.
    const std::string directory = frameworksDirectory.empty() ? defaultFrameworksDirectory() : frameworksDirectory;
    const std::string library = (std::filesystem::path(directory) / found->library).string();
    const std::string bank =
        found->factoryBank ? (std::filesystem::path(directory) / found->factoryBank).string() : std::string();
    std::string error;
    if (combinations && found->render != &renderZoltryFramework)
        return fail(framework + " keeps no combinations", 2);
    // Exactly one of the two listings runs, and either leaves its reason in `error` when it
    // returns false.
    if (combinations ? !listZoltryCombinations(library, std::cout, error)
                     : !found->programs(library, bank, std::cout, error))
        return fail(error);
    return 0;
}

// Covers the Zoltry library alone; the other entries of kFrameworks are not consulted.
int listFrameworks(const std::string& frameworksDirectory) {
    const std::string directory = frameworksDirectory.empty() ? defaultFrameworksDirectory() : frameworksDirectory;
    const std::string library = (std::filesystem::path(directory) / "ZoltryPlugin/libZoltryPlugin.so").string();
    std::error_code ec;
    // A library that is not there is no failure: nothing is printed and the status is 0.
    if (!std::filesystem::exists(library, ec))
        return 0;
    std::string error;
    if (!listZoltryFramework(library, std::cout, error))
        return fail(error);
    return 0;
}

// Parses everything first, then checks the options against the framework chosen, since the name
// may come after them. All this happens before a library is loaded or an output opened.
int runFrameworkCommand(const std::vector<std::string>& arguments) {
    FrameworkOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        if (name.rfind("--", 0) != 0) {
            positional.push_back(name);
            continue;
        }
        // Only the first '=' splits, so "--param=3=0.5" gives the name "--param" and the value
        // "3=0.5".
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < arguments.size()) {
            // Every option here takes a value, so the next argument is consumed whatever it looks
            // like.
            value = arguments[++i];
        } else {
            return fail("option " + name + " needs a value", 2);
        }
        if (name == "--midi")
            options.midiPath = value;
        else if (name == "--out")
            options.outPath = value;
        else if (name == "--frameworks")
            options.frameworksDirectory = value;
        else if (name == "--rate") {
            if (!parseInt(value, options.sampleRate) || options.sampleRate < 8000 ||
                options.sampleRate > 384000)
                return fail("invalid --rate '" + value + "' (8000..384000)", 2);
        } else if (name == "--block") {
            if (!parseInt(value, options.blockSize) || options.blockSize < 1 || options.blockSize > 8192)
                return fail("invalid --block '" + value + "' (1..8192)", 2);
        } else if (name == "--program") {
            // A colon selects the workstation's form: "2:17" sets bank and number, while "17"
            // leaves programBank untouched, which is what the check after the lookup goes by.
            const auto colon = value.find(':');
            if (colon != std::string::npos) {
                if (!parseBankNumber(value, options.programBank, options.program))
                    return fail("invalid --program '" + value + "' (BANK:N, BANK 0 to 41, N 0 to 99)", 2);
            } else if (!parseInt(value, options.program) || options.program < 0) {
                return fail("invalid --program '" + value + "'", 2);
            }
        } else if (name == "--combination") {
            if (!parseBankNumber(value, options.combinationBank, options.combination))
                return fail("invalid --combination '" + value + "' (BANK:N, BANK 0 to 41, N 0 to 99)", 2);
        } else if (name == "--tail") {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            // strtod stops at the first character it cannot use, so "1.5s" leaves `end` at "s" and
            // is refused. Writing the lower bound as !(seconds >= 0.0) also refuses NaN, for which
            // every comparison is false.
            if (value.empty() || *end != '\0' || !(seconds >= 0.0) || seconds > kLargestTailSeconds)
                return fail("invalid --tail '" + value + "' (a number of seconds from 0 to " +
                                std::to_string(int(kLargestTailSeconds)) + ")",
                            2);
            options.tailSeconds = seconds;
        } else if (name == "--param") {
            const auto equals = value.find('=');
            // `index` and `end` double as failure marks: a missing '=' or a bad index leaves `end`
            // null, and a bad number sets it back to null. "3=0.5" passes as parameter 3 with 0.5;
            // "3=" does not.
            int index = -1;
            float v = 0.0f;
            char* end = nullptr;
            if (equals != std::string::npos && parseInt(value.substr(0, equals), index)) {
                const std::string number = value.substr(equals + 1);
                v = std::strtof(number.c_str(), &end);
                if (number.empty() || *end != '\0')
                    end = nullptr;
            }
            // The negated range test refuses NaN as well.
            if (index < 0 || !end || !(v >= 0.0f && v <= 1.0f))
                return fail("invalid --param '" + value + "' (INDEX=VALUE, VALUE 0..1)", 2);
            options.parameters.emplace_back(index, v);
        } else if (name == "--state") {
            options.statePath = value;
        } else if (name == "--save-state") {
            options.saveStatePath = value;
        } else {
            return fail("unknown option " + name + " for render-framework", 2);
        }
    }
    if (positional.size() != 1)
        return fail("usage: sorvik-host render-framework <Framework> --midi in.mid --out out.wav [--rate R] "
                    "[--block N] [--program N | --combination BANK:N] [--param INDEX=VALUE]... [--state F] "
                    "[--save-state F] [--tail SECONDS]",
                    2);
    if (options.midiPath.empty())
        return fail("render-framework needs --midi FILE", 2);
    if (options.outPath.empty())
        return fail("render-framework needs --out FILE", 2);
    options.framework = positional[0];
    const auto* found = std::find_if(std::begin(kFrameworks), std::end(kFrameworks),
                                     [&](const FrameworkEntry& e) { return options.framework == e.name; });
    if (found == std::end(kFrameworks))
        return fail("unknown framework '" + options.framework + "'");
    // Only the workstation numbers its programs by bank; the others keep a plain index.
    if (options.programBank >= 0 && found->render != &renderZoltryFramework)
        return fail("render-framework " + options.framework + " takes --program N, not BANK:N", 2);
    if ((!options.statePath.empty() || !options.saveStatePath.empty()) && found->render != &renderZoltryFramework)
        return fail("render-framework " + options.framework + " takes no --state or --save-state", 2);
    if (options.combination >= 0 && found->render != &renderZoltryFramework)
        return fail("render-framework " + options.framework + " takes no --combination", 2);
    // Negative means not given, so either option alone passes, and so does neither.
    if (options.combination >= 0 && options.program >= 0)
        return fail("render-framework takes --program or --combination, not both", 2);
    std::string error;
    // As render does: no output may be an input or the other output.
    if (!checkRenderOutputs({options.midiPath, options.statePath, options.outPath, options.saveStatePath},
                            error))
        return fail(error);
    const std::string directory =
        options.frameworksDirectory.empty() ? defaultFrameworksDirectory() : options.frameworksDirectory;
    const std::string library = (std::filesystem::path(directory) / found->library).string();
    // Stays unset for an entry without a bank; the renderer tests for an empty path before looking
    // for the file.
    if (found->factoryBank)
        options.factoryBankPath = (std::filesystem::path(directory) / found->factoryBank).string();
    if (!found->render(library, options, error))
        return fail(error);
    return 0;
}

} // namespace host
