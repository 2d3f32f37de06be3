/*
 * Loads the ZoltryPlugin shared library at run time and drives its synthesizer offline, either to
 * list parameters, programs and combinations or to render a MIDI file into a stereo float WAV.
 * Entry points are looked up by name into a table whose pointers stay valid while the library
 * handle is held. Listing programs or combinations and rendering first install the factory data,
 * because the engine reads it when its first processor is made. A render then validates the
 * request, sets up the sound, feeds MIDI block by block and commits its outputs last.
 */
#include "host/ZoltryFrameworkRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include "bastel/BastelAppGroupContainer.h"
#include "foundation/Containers.h"
#include "foundation/MD5.h"
#include "foundation/RegularFile.h"
#include "frameworks/ZoltryPlugin/app/PathResolver.h"
#include "frameworks/ZoltryPlugin/app/Q9Preset.h"
#include "host/ChildProcess.h"
#include "host/FactoryFiles.h"
#include "host/MidiFile.h"
#include "host/OutputFile.h"
#include "host/RenderTail.h"
#include "host/WavWriter.h"
#include "plugin/Generator.h"

namespace host {

namespace {

using Plugin = velmar::pelk::Generator<float>;

constexpr int kBankSlots = velmar::q9app::Q9Preset::kSlots;
// Bank types of the slot table that hold a player's programs rather than factory ones.
constexpr int kUserBank = 4;
constexpr int kLibraryBank = 5;

// Entry points found in the loaded library. The first four are required by open(); the rest may
// stay null in a library that lacks them, so a caller tests the ones it needs before use. The
// pointers dangle once the Library that supplied them is closed.
struct Entries {
    Plugin* (*create)(float) = nullptr;
    void (*destroy)(Plugin*) = nullptr;
    bool (*isDspLocked)(Plugin*) = nullptr;
    float (*programValue)(int, int) = nullptr;
    bool (*getState)(Plugin*, void (*)(void*, const void*, size_t), void*) = nullptr;
    bool (*setState)(Plugin*, const void*, size_t) = nullptr;
    int (*programCount)(Plugin*, int) = nullptr;
    bool (*programName)(Plugin*, int, int, char*, size_t) = nullptr;
    bool (*loadCombination)(Plugin*, int, int) = nullptr;
    uint32_t (*listeningChannels)(Plugin*) = nullptr;
    bool (*noteReachesPart)(Plugin*, int, int, int) = nullptr;
};

// A saved state is a compressed block of a few megabytes at most.
constexpr std::uintmax_t kMaximumStateSize = 64u << 20;
// The factory combination image is a little over a megabyte.
constexpr uint64_t kMaximumImageSize = 16u << 20;

// Reads the whole file into bytes, checking type and size before allocating, so a directory, a
// pipe or a huge file is refused without being opened. A missing file also fails the first test
// and is reported as not a regular file. An empty file passes with no bytes, and judging its
// content is left to the state restore.
bool readState(const std::string& path, std::vector<char>& bytes, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read state file '" + path + "': not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // A file of exactly 64 MiB (67108864 bytes) is still accepted; one byte more is refused.
    if (ec || size > kMaximumStateSize) {
        error = ec ? "cannot read state file '" + path + "': " + ec.message()
                   : "state file '" + path + "' is too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.resize(size_t(size));
    // read() fails if fewer bytes arrive than were measured, so a file that shrinks in between is
    // an error rather than a block padded with zeros.
    if (!in || !in.read(bytes.data(), std::streamsize(size))) {
        error = "cannot read state file '" + path + "'";
        return false;
    }
    return true;
}

// Unloads the library when its owner goes out of scope. Locals are destroyed in reverse order, so
// a processor owner must be declared after the Library: its destroy function is code inside that
// library.
struct LibraryCloser {
    void operator()(void* handle) const {
        if (handle)
            dlclose(handle);
    }
};
using Library = std::unique_ptr<void, LibraryCloser>;

// Loads the library and fills the table. On failure error holds the reason; if the library loaded
// but a required entry is missing, the handle stays with the caller's Library, which closes it.
bool open(const std::string& path, Library& library, Entries& entries, std::string& error) {
    // RTLD_NOW resolves function references at once, so an unresolved one is reported here instead
    // of stopping the process in mid-render. RTLD_LOCAL keeps the library's symbols from serving
    // libraries loaded later.
    library.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        const char* reason = dlerror();
        error = "cannot load " + path + ": " + (reason ? reason : "unknown error");
        return false;
    }
    entries.create = reinterpret_cast<Plugin* (*)(float)>(dlsym(library.get(), "ZoltryPluginCreate"));
    entries.destroy = reinterpret_cast<void (*)(Plugin*)>(dlsym(library.get(), "ZoltryPluginDestroy"));
    entries.isDspLocked = reinterpret_cast<bool (*)(Plugin*)>(dlsym(library.get(), "ZoltryPluginIsDspLocked"));
    entries.programValue = reinterpret_cast<float (*)(int, int)>(dlsym(library.get(), "ZoltryPluginProgramValue"));
    entries.getState = reinterpret_cast<decltype(entries.getState)>(dlsym(library.get(), "ZoltryPluginGetState"));
    entries.setState = reinterpret_cast<decltype(entries.setState)>(dlsym(library.get(), "ZoltryPluginSetState"));
    entries.programCount = reinterpret_cast<decltype(entries.programCount)>(dlsym(library.get(), "ZoltryPluginProgramCount"));
    entries.programName = reinterpret_cast<decltype(entries.programName)>(dlsym(library.get(), "ZoltryPluginProgramName"));
    entries.loadCombination =
        reinterpret_cast<decltype(entries.loadCombination)>(dlsym(library.get(), "ZoltryPluginLoadCombination"));
    entries.listeningChannels = reinterpret_cast<decltype(entries.listeningChannels)>(
        dlsym(library.get(), "ZoltryPluginListeningChannels"));
    entries.noteReachesPart = reinterpret_cast<decltype(entries.noteReachesPart)>(
        dlsym(library.get(), "ZoltryPluginNoteReachesPart"));
    // These four are what a processor needs to be made, checked, given a program and destroyed.
    // State, naming, combination and note queries are optional and make just the commands that use
    // them fail or skip a check.
    if (!entries.create || !entries.destroy || !entries.isDspLocked || !entries.programValue) {
        error = path + " lacks the workstation's entry points";
        return false;
    }
    return true;
}

// A block of no frames: the processor takes its start-up program, so that what follows
// (a restored state, a combination) is what stays.
void takeStartUp(Plugin* plugin) {
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> none(1);
    // One sample serves both channels: with zero frames there is nothing to write, but the output
    // pointers are still real ones.
    float silence[1] = {};
    float* out[2] = {silence, silence};
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = out;
    data.frames = 0;
    data.parameterChanges = &none;
    plugin->process2(data);
}

// The framework's factory data: built into "data" beside the library, read by the engine
// from its folder of the shared container.
constexpr std::initializer_list<const char*> kFactoryFiles = {
    "q9ex.dat", "preset_prog.bin", "preset_combi.bin", "preset_drumkit.bin", "preset_best.cards"};

// The engine's folder within the shared container. Factory files are installed here, user
// libraries are looked up here, and the message about unreadable presets names it, so the three
// cannot drift apart.
std::filesystem::path sharedFolder() {
    return std::filesystem::path(
               fnd::Containers::appGroupContainer(BastelAppGroupContainer::kBastelGroupIdentifier)) /
           velmar::q9app::PathResolver::kSharedFolder;
}

// Puts the factory data where the engine reads it before the first processor is made, as
// the sibling app of an installation does; false with a reason when the data is missing.
bool installFactoryData(const std::string& libraryPath, std::string& error) {
    // The data folder is a sibling of the library file: for "ZoltryPlugin/libZoltryPlugin.so" it
    // is "ZoltryPlugin/data".
    const auto data = std::filesystem::path(libraryPath).parent_path() / "data";
    if (installFactoryFiles(data, sharedFolder(), kFactoryFiles, error,
                            fnd::kDigestListName))
        return true;
    error = "ZoltryPlugin has no factory data: " + error;
    return false;
}

// The user's card libraries in the shared folder: "library.cards" holds slots 37 and 38,
// "library2.cards" slots 40 and 41, each 100 combinations, 100 programs and 40 kits.
constexpr std::uintmax_t kLibraryFileSize = 1770260;

// A program or combination of a library slot plays what its library file holds: a file
// there that the engine cannot read whole (it then keeps initial records) is refused by name
// rather than played as an empty program. No file at all is an empty library.
bool checkLibraryFile(int slot, std::string& error) {
    // Slots outside these four have no library file behind them and pass without a look at the
    // disk.
    const char* name = slot == 37 || slot == 38   ? "library.cards"
                       : slot == 40 || slot == 41 ? "library2.cards"
                                                  : nullptr;
    if (!name)
        return true;
    const std::filesystem::path path = sharedFolder() / name;
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling link counts as present and is then
    // refused by the regular-file test, which does follow it. With a plain exists() it would pass
    // for an empty library.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return true;
    const std::string file = "the library file '" + path.string() + "' of slot " + std::to_string(slot);
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = file + " is not a regular file";
        return false;
    }
    // The size must match exactly, neither shorter nor longer. If it cannot be read, size is
    // meaningless, so ec is tested first and the message says "unreadable" in place of a number.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size != kLibraryFileSize) {
        error = file + " is " + (ec ? std::string("unreadable") : std::to_string(size) + " bytes long") +
                " (a library holds " + std::to_string(kLibraryFileSize) + " bytes)";
        return false;
    }
    // Type and size come from the file's metadata and need no read permission on the file itself,
    // so that permission is tested separately.
    if (::access(path.c_str(), R_OK) != 0) {
        error = file + " cannot be read";
        return false;
    }
    return true;
}

std::string noFactoryData() {
    return "ZoltryPlugin has no factory data (its preset images in '" + sharedFolder().string() +
           "' cannot be read)";
}

// "channel 1", "channels 2, 10".
std::string channelList(uint32_t channels) {
    // Bit 0 stands for channel 1, so the mask 0x202 (bits 1 and 9) gives "channels 2, 10". The
    // separator is added from the second channel on. An empty mask would give "channels " with
    // nothing after it, so callers pass a non-zero one.
    std::string text;
    int count = 0;
    for (int c = 0; c < 16; ++c)
        if (channels & (1u << c))
            text += (count++ ? ", " : "") + std::to_string(c + 1);
    return (count == 1 ? "channel " : "channels ") + text;
}

// The file's notes against the parts of the performance set up for the render: false with
// a reason when none reaches a part (the render could only be silence); a line on standard
// error names the channels whose notes no part hears.
bool checkNotesReachParts(const Entries& entries, Plugin* plugin, const std::vector<FrameEvent>& events,
                          const std::string& midiPath, std::string& error) {
    // Without both queries nothing can be judged, so the render goes ahead unchecked.
    if (!entries.listeningChannels || !entries.noteReachesPart)
        return true;
    uint32_t used = 0, heard = 0;
    // One flag per channel, note and velocity (262144 in all), so a repeated note that reached no
    // part is not asked about again. Velocity belongs in the key because the query takes it and
    // may answer differently for a soft and a hard note.
    std::vector<bool> asked(16 * 128 * 128, false);
    for (const FrameEvent& e : events) {
        // A note-on with velocity 0 is a note-off in MIDI, so it does not count as a note to play.
        if (e.length < 3 || (e.bytes[0] & 0xF0) != 0x90 || e.bytes[2] == 0)
            continue;
        const int channel = e.bytes[0] & 15, note = e.bytes[1] & 127, velocity = e.bytes[2] & 127;
        // Marked before the shortcuts below, so a channel counts as used whatever the engine
        // answers. It also keeps heard a subset of used, on which the comparison at the end
        // relies.
        used |= 1u << channel;
        // Packs the three values into one index: channel 9, note 36, velocity 100 gives (9 * 128 +
        // 36) * 128 + 100 = 152164.
        const size_t key = size_t((channel * 128 + note) * 128 + velocity);
        // One note that reaches a part settles its channel, so the remaining notes there need no
        // query.
        if (asked[key] || (heard & (1u << channel)))
            continue;
        asked[key] = true;
        if (entries.noteReachesPart(plugin, channel, note, velocity))
            heard |= 1u << channel;
    }
    const uint32_t listening = entries.listeningChannels(plugin);
    const std::string parts =
        listening ? "its parts listen on " + channelList(listening) : std::string("none of its parts sounds");
    if (used == 0) {
        error = "'" + midiPath + "' has no note for ZoltryPlugin to play";
        return false;
    }
    if (heard == 0) {
        error = "no note of '" + midiPath + "' reaches a part of ZoltryPlugin: the notes are on " +
                channelList(used) + ", " + parts;
        return false;
    }
    // Partly heard files are still rendered. With used 0x201 and heard 0x001 the remainder is
    // 0x200, and the warning names channel 10.
    if (used != heard)
        std::cerr << "sorvik-host: ZoltryPlugin does not play the notes on " << channelList(used & ~heard)
                  << " of '" << midiPath << "': " << parts << "\n";
    return true;
}

} // namespace

// Prints the parameters with their ranges and their values in a fresh processor. No factory data
// is installed and the lock is not tested, since no program is looked up here.
bool listZoltryFramework(const std::string& libraryPath, std::ostream& out, std::string& error) {
    Library library;
    Entries entries;
    if (!open(libraryPath, library, entries, error))
        return false;
    Plugin* plugin = entries.create(44100.0f);
    if (!plugin) {
        error = "the framework did not create its processor";
        return false;
    }
    const int count = plugin->numParameters();
    out << "ZoltryPlugin (framework " << libraryPath << "): " << count << " parameters\n";
    for (int i = 0; i < count; ++i) {
        velmar::pelk::ParameterDescription d;
        plugin->getParameterDescription(i, &d);
        // The name is cut at the array's size, so one that fills the array without a terminator is
        // not read past its end.
        out << "  " << i << "  " << std::string(d.name, ::strnlen(d.name, sizeof d.name)) << "  [" << d.minimum
            << ", " << d.maximum << "] = " << plugin->getParameter(i) << "\n";
    }
    // Must come before the return, while the library is still loaded.
    entries.destroy(plugin);
    return true;
}

// Asks a live processor for its program names and prints "bank:index", a tab and the name. The
// data goes in before the processor is made, and a locked processor is treated as one that could
// not read it.
bool listZoltryPrograms(const std::string& libraryPath, std::ostream& out, std::string& error) {
    constexpr int kBanks = 42;
    Library library;
    Entries entries;
    if (!open(libraryPath, library, entries, error) || !installFactoryData(libraryPath, error))
        return false;
    if (!entries.programCount || !entries.programName) {
        error = libraryPath + " cannot name its programs";
        return false;
    }
    std::unique_ptr<Plugin, void (*)(Plugin*)> plugin(entries.create(44100.0f), entries.destroy);
    if (!plugin) {
        error = "the framework did not create its processor";
        return false;
    }
    if (entries.isDspLocked(plugin.get())) {
        error = noFactoryData() + "; it has no programs to list";
        return false;
    }
    // The factory programs, each once: the user and library banks (which hold initial
    // programs until a player stores there) are left out, and so is a program that repeats
    // one listed before it under its name (the full and best banks hold the card programs'
    // sounds again).
    std::set<std::string> listed;
    for (int bank = 0; bank < kBanks; ++bank) {
        const int type = velmar::q9app::Q9Preset::GetBankType(bank);
        if (type == kUserBank || type == kLibraryBank)
            continue;
        const int count = entries.programCount(plugin.get(), bank);
        for (int index = 0; index < count; ++index) {
            // Zeroed for each program, so a call that writes nothing leaves an empty name instead
            // of the previous one.
            char name[64] = {};
            entries.programName(plugin.get(), bank, index, name, sizeof name);
            std::string text(name);
            // Strips the padding at the end. For an all-blank name the search returns npos, and
            // npos + 1 wraps to 0, so the whole text is erased.
            text.erase(text.find_last_not_of(' ') + 1);
            if (listed.insert(text).second)
                out << bank << ':' << index << '\t' << text << '\n';
        }
    }
    return true;
}

// Needs no processor: it walks the factory image beside the library and prints a combination under
// the first bank and number where its name occurs.
bool listZoltryCombinations(const std::string& libraryPath, std::ostream& out, std::string& error) {
    Library library;
    Entries entries;
    if (!open(libraryPath, library, entries, error) || !installFactoryData(libraryPath, error))
        return false;
    // The names come from the factory image itself: a combination's record begins with its
    // 13-character name.
    const auto path = std::filesystem::path(libraryPath).parent_path() / "data" / "preset_combi.bin";
    std::string why;
    const auto image = fnd::RegularFile::read(path.string(), &why, kMaximumImageSize);
    // A short image is refused before any record offset is applied to it.
    if (!image || image->size() < velmar::q9app::Q9Preset::kCombinationImageSize) {
        error = "cannot read the factory combinations '" + path.string() +
                "': " + (image ? "it is cut short" : why);
        return false;
    }
    std::set<std::string> listed;
    for (int bank = 0; bank < kBankSlots; ++bank) {
        const int type = velmar::q9app::Q9Preset::GetBankType(bank);
        // Leaves out the user and library types (4 and 5) along with anything below 1.
        if (type < 1 || type > 3)
            continue;
        for (int number = 0; number < velmar::q9app::Q9Preset::GetCombinationCount(bank); ++number) {
            const long offset = velmar::q9app::Q9Preset::CombinationOffset(bank, number);
            if (offset < 0)
                continue;
            const char* name = reinterpret_cast<const char*>(image->data() + offset);
            // A name may use all 13 characters with no terminator, so the length is capped there.
            std::string text(name, ::strnlen(name, 13));
            text.erase(text.find_last_not_of(' ') + 1);
            if (listed.insert(text).second)
                out << bank << ':' << number << '\t' << text << '\n';
        }
    }
    return true;
}

// Renders in three stages: check the request, set up the sound, then run the blocks. The checks
// come before the WAV is opened, so a bad request creates no output. The sound is layered in a
// fixed order, with state first, then combination, then program, then single parameters, so that
// later and more specific choices are applied over earlier ones.
bool renderZoltryFramework(const std::string& libraryPath, const FrameworkOptions& options, std::string& error) {
    std::string midiError;
    const auto midi = MidiFile::read(options.midiPath, midiError);
    if (!midi) {
        error = midiError;
        return false;
    }
    Library library;
    Entries entries;
    if (!open(libraryPath, library, entries, error) || !installFactoryData(libraryPath, error))
        return false;
    Plugin* plugin = entries.create(float(options.sampleRate));
    if (!plugin) {
        error = "the framework did not create its processor";
        return false;
    }
    // Declared after library, so it is destroyed first on each return path below, while the
    // destroy function is still loaded.
    std::unique_ptr<Plugin, void (*)(Plugin*)> owner(plugin, entries.destroy);
    if (entries.isDspLocked(plugin)) {
        error = noFactoryData() + "; it would render silence";
        return false;
    }
    // A negative bank means none was given and becomes bank 0. A negative program or combination
    // means that none was asked for.
    const int programBank = std::max(options.programBank, 0);
    // The bank is tested against the slot count before it is passed to the engine, and a library
    // that cannot count its programs is refused for an explicit program.
    if (options.program >= 0 && (programBank >= kBankSlots || !entries.programCount ||
                                 options.program >= entries.programCount(plugin, programBank))) {
        error = "ZoltryPlugin has no program " + std::to_string(programBank) + ":" +
                std::to_string(options.program) + " (programs-framework ZoltryPlugin lists them)";
        return false;
    }
    if (options.combination >= 0 &&
        (options.combinationBank >= kBankSlots ||
         options.combination >= velmar::q9app::Q9Preset::GetCombinationCount(options.combinationBank))) {
        error = "ZoltryPlugin has no combination " + std::to_string(options.combinationBank) + ":" +
                std::to_string(options.combination);
        return false;
    }
    // Uses the clamped bank, the same one the program is later taken from.
    if ((options.program >= 0 && !checkLibraryFile(programBank, error)) ||
        (options.combination >= 0 && !checkLibraryFile(options.combinationBank, error)))
        return false;
    // The indices are checked in full before any value is set.
    for (const auto& [index, value] : options.parameters) {
        if (index < 0 || index >= plugin->numParameters()) {
            error = "the framework has no parameter " + std::to_string(index);
            return false;
        }
    }
    if ((!options.statePath.empty() || !options.saveStatePath.empty()) && (!entries.getState || !entries.setState)) {
        error = libraryPath + " cannot save or restore its state";
        return false;
    }
    if (!options.statePath.empty()) {
        std::vector<char> bytes;
        if (!readState(options.statePath, bytes, error))
            return false;
        // Without this, the start-up program would be taken in the first rendered block and
        // replace the restored state.
        takeStartUp(plugin);
        if (!entries.setState(plugin, bytes.data(), bytes.size())) {
            error = "state file '" + options.statePath + "' is not a saved ZoltryPlugin state";
            return false;
        }
    }
    if (options.combination >= 0) {
        if (!entries.loadCombination) {
            error = libraryPath + " cannot load a combination";
            return false;
        }
        // A restored state has already been through the start-up block; running it here covers a
        // combination loaded without one.
        if (options.statePath.empty())
            takeStartUp(plugin);
        entries.loadCombination(plugin, options.combinationBank, options.combination);
    }
    // The program goes to slot 0 as a parameter change, which the first block applies.
    if (options.program >= 0)
        plugin->setParameter(0, entries.programValue(programBank, options.program));
    for (const auto& [index, value] : options.parameters)
        plugin->setParameter(index, value);
    // Event times become frame positions at the output rate, directly comparable with the block
    // positions below.
    const auto events = midi->eventsAtRate(options.sampleRate);
    if (!checkNotesReachParts(entries, plugin, events, options.midiPath, error))
        return false;

    WavWriter writer;
    if (!writer.open(options.outPath, options.sampleRate, 2, WavFormat::Float32)) {
        error = writer.error();
        return false;
    }
    RenderTail tail(RenderTail::eventsEnd(*midi, options.sampleRate), options.sampleRate,
                    options.tailSeconds);
    const int64_t total = tail.totalFrames();
    const int block = options.blockSize;
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> changes(16);
    std::vector<velmar::pelk::MidiMessage> messages;
    // clear() keeps the capacity, so a block allocates for its list only when it holds more
    // messages than an earlier one or than these 256.
    messages.reserve(256);
    size_t next = 0;
    // Ends at the frame limit or as soon as the tail reports that it is finished, whichever comes
    // first.
    for (int64_t start = 0; start < total && !tail.finished(); start += block) {
        // The last block may be short: with 1200 frames and blocks of 512 the sizes are 512, 512
        // and 176.
        const int n = int(std::min<int64_t>(block, total - start));
        messages.clear();
        // next moves forward through the list and never back, so an event is delivered once, in
        // the block that contains its frame. This relies on the events being in frame order.
        while (next < events.size() && events[next].frame < start + n) {
            const auto& e = events[next];
            // The offset counts from the start of the block: an event at frame 700 in the block
            // starting at 512 gets 188. A frame before the block start is clamped to 0, since a
            // negative difference would turn into a huge unsigned value.
            const uint64_t offset = uint64_t(std::max<int64_t>(e.frame - start, 0));
            messages.emplace_back(e.bytes.data(), int(e.length), offset);
            ++next;
        }
        // The tempo is sampled at the block's first frame, so a change inside a block takes effect
        // from the next one.
        plugin->setTempo(float(midi->beatsPerMinuteAt(double(start) / options.sampleRate)));
        float* out[2] = {left.data(), right.data()};
        velmar::pelk::ProcessDataStructure<float> data;
        data.outputs = out;
        data.frames = uint32_t(n);
        data.parameterChanges = &changes;
        data.midiInEvents = &messages;
        plugin->process2(data);
        const float* channels[2] = {left.data(), right.data()};
        // The block is always rendered in full, but just the number of frames returned by
        // tail.keep goes into the file.
        if (!writer.write(channels, tail.keep(start, channels, uint32_t(n)))) {
            error = writer.error();
            return false;
        }
    }
    // The state is made before the WAV takes its place, so a failure leaves neither.
    std::vector<char> state;
    if (!options.saveStatePath.empty()) {
        // Captures nothing, so it converts to the plain function pointer the entry expects; the
        // vector travels through the context argument. The bytes are copied during the call, so
        // the engine's buffer need not outlive it.
        const auto sink = [](void* context, const void* bytes, size_t size) {
            const auto* first = static_cast<const char*>(bytes);
            static_cast<std::vector<char>*>(context)->assign(first, first + size);
        };
        if (!entries.getState(plugin, sink, &state)) {
            error = "the framework could not save its state";
            return false;
        }
    }
    // The state is written out in full but not yet committed while the WAV can still be abandoned.
    // A full disk or a bad path here returns with the writer unfinished, and its destructor
    // removes the WAV.
    OutputFile output;
    if (!options.saveStatePath.empty() &&
        (!output.open(options.saveStatePath, error) || !output.write(state.data(), state.size(), error)))
        return false;
    if (!writer.close()) {
        error = writer.error();
        return false;
    }
    // With no state requested, the closed WAV is the whole result.
    return options.saveStatePath.empty() || output.commit(error);
}

// Renders three sample takes into folder. A missing library is not an error: there is nothing to
// demonstrate and the result is 0.
int demoZoltryFramework(const std::string& frameworksDirectory, const std::string& midiPath,
                        const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path library = fs::path(frameworksDirectory) / "ZoltryPlugin/libZoltryPlugin.so";
    std::error_code ec;
    if (!fs::exists(library, ec))
        return 0;
    std::string error;
    // A process of its own, as the platform runs each extension.
    const int status = runInChildProcess(
        [&] {
            struct Take {
                const char* file;
                // Exactly one of the two is set in each take; -1 marks the other as unused.
                int program, combination;
            };
            // The start-up piano, the first combination (piano and strings) and the General
            // MIDI kit.
            const Take takes[] = {{"ZoltryPlugin-program.wav", 0, -1},
                                  {"ZoltryPlugin-combination.wav", -1, 0},
                                  {"ZoltryPlugin-drumkit.wav", 12, -1}};
            // A failed take is reported and sets the result to 1, but the loop goes on, so one bad
            // render does not cost the others.
            int result = 0;
            for (const Take& take : takes) {
                FrameworkOptions options;
                options.framework = "ZoltryPlugin";
                options.midiPath = midiPath;
                options.outPath = (fs::path(folder) / take.file).string();
                if (take.program >= 0)
                    options.programBank = 0, options.program = take.program;
                else
                    options.combinationBank = 0, options.combination = take.combination;
                std::string failed;
                if (!renderZoltryFramework(library.string(), options, failed)) {
                    std::cerr << "sorvik-host: " << failed << "\n";
                    result = 1;
                    continue;
                }
                std::cout << "rendered " << options.outPath << "\n";
            }
            return result;
        },
        &error);
    // A negative status means that the child could not be run to a normal end, with the reason in
    // error. Otherwise the status is passed on as the result.
    if (status < 0) {
        std::cerr << "sorvik-host: " << error << "\n";
        return 1;
    }
    return status;
}

} // namespace host
