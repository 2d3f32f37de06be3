#include "host/ZoltryFrameworkRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include <dlfcn.h>

#include "host/MidiFile.h"
#include "host/WavWriter.h"
#include "plugin/Generator.h"

namespace host {

namespace {

constexpr double kTailSeconds = 2.0;

using Plugin = velmar::pelk::Generator<float>;

struct Entries {
    Plugin* (*create)(float) = nullptr;
    void (*destroy)(Plugin*) = nullptr;
    bool (*isDspLocked)(Plugin*) = nullptr;
    float (*programValue)(int, int) = nullptr;
};

struct LibraryCloser {
    void operator()(void* handle) const {
        if (handle)
            dlclose(handle);
    }
};
using Library = std::unique_ptr<void, LibraryCloser>;

bool open(const std::string& path, Library& library, Entries& entries, std::string& error) {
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
    if (!entries.create || !entries.destroy || !entries.isDspLocked || !entries.programValue) {
        error = path + " lacks the workstation's entry points";
        return false;
    }
    return true;
}

} // namespace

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
        out << "  " << i << "  " << std::string(d.name, ::strnlen(d.name, sizeof d.name)) << "  [" << d.minimum
            << ", " << d.maximum << "] = " << plugin->getParameter(i) << "\n";
    }
    entries.destroy(plugin);
    return true;
}

bool renderZoltryFramework(const std::string& libraryPath, const FrameworkOptions& options, std::string& error) {
    std::string midiError;
    const auto midi = MidiFile::read(options.midiPath, midiError);
    if (!midi) {
        error = midiError;
        return false;
    }
    Library library;
    Entries entries;
    if (!open(libraryPath, library, entries, error))
        return false;
    Plugin* plugin = entries.create(float(options.sampleRate));
    if (!plugin) {
        error = "the framework did not create its processor";
        return false;
    }
    std::unique_ptr<Plugin, void (*)(Plugin*)> owner(plugin, entries.destroy);
    if (entries.isDspLocked(plugin))
        std::cerr << "sorvik-host: ZoltryPlugin has no factory data (its preset images are missing from the "
                     "shared container); it renders silence\n";
    for (const auto& [index, value] : options.parameters) {
        if (index < 0 || index >= plugin->numParameters()) {
            error = "the framework has no parameter " + std::to_string(index);
            return false;
        }
    }
    // The program goes to slot 0 as a parameter change, which the first block applies.
    if (options.program >= 0)
        plugin->setParameter(0, entries.programValue(std::max(options.programBank, 0), options.program));
    for (const auto& [index, value] : options.parameters)
        plugin->setParameter(index, value);

    WavWriter writer;
    if (!writer.open(options.outPath, options.sampleRate, 2, WavFormat::Float32)) {
        error = writer.error();
        return false;
    }
    const auto events = midi->eventsAtRate(options.sampleRate);
    const int64_t total = int64_t(std::ceil((midi->duration() + kTailSeconds) * options.sampleRate));
    const int block = options.blockSize;
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> changes(16);
    std::vector<velmar::pelk::MidiMessage> messages;
    messages.reserve(256);
    size_t next = 0;
    for (int64_t start = 0; start < total; start += block) {
        const int n = int(std::min<int64_t>(block, total - start));
        messages.clear();
        while (next < events.size() && events[next].frame < start + n) {
            const auto& e = events[next];
            const uint64_t offset = uint64_t(std::max<int64_t>(e.frame - start, 0));
            messages.emplace_back(e.bytes.data(), int(e.length), offset);
            ++next;
        }
        plugin->setTempo(float(midi->beatsPerMinuteAt(double(start) / options.sampleRate)));
        float* out[2] = {left.data(), right.data()};
        velmar::pelk::ProcessDataStructure<float> data;
        data.outputs = out;
        data.frames = uint32_t(n);
        data.parameterChanges = &changes;
        data.midiInEvents = &messages;
        plugin->process2(data);
        const float* channels[2] = {left.data(), right.data()};
        if (!writer.write(channels, size_t(n))) {
            error = writer.error();
            return false;
        }
    }
    if (!writer.close()) {
        error = writer.error();
        return false;
    }
    return true;
}

} // namespace host
