#pragma once

// Puts preset images of the sizes their layouts address into the engine's folder of the
// test's shared container, so that a host built afterwards is not locked; a small sample
// data set for the tone generator.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <cstdlib>
#include <unistd.h>

#include "app/PathResolver.h"
#include "TempDir.h"
#include "foundation/Containers.h"
#include "app/Q9Preset.h"
#include "plugin/ProcessDataStructure.h"
#include "tg/Q9ExKeystream.h"
#include "tg/Q9SampleDirectory.h"

namespace zoltry_test {

inline void WriteFile(const std::string& path, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A case may have left a FIFO or folder at the path; opening that for writing would block
    // or fail, so what stands there goes first.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::vector<char> bytes(size);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    if (size > 0)
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Every test process gets its own container root, so tests running side by side never
// see each other's files; it is removed when the process ends. Must run before the shared
// container is first asked for.
inline void UseOwnContainer() {
    if (const std::filesystem::path root = processFolder("zoltry"); !root.empty())
        fnd::Containers::setRoot(root.string());
}

#ifdef ZOLTRY_DATA_DIR
// Copies the generated factory files (the preset images and best bank, and the sample
// data when asked) into the engine's folder of the process's shared container.
inline void InstallFactoryFiles(bool sampleData) {
    namespace fs = std::filesystem;
    for (const char* name :
         {"q9ex.dat", "preset_prog.bin", "preset_combi.bin", "preset_drumkit.bin", "preset_best.cards"}) {
        if (!sampleData && std::string(name) == "q9ex.dat")
            continue;
        const fs::path to = velmar::q9app::PathResolver::ResolveSharedPath(name);
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(fs::path(ZOLTRY_DATA_DIR) / name, to, fs::copy_options::overwrite_existing, ec);
    }
}

// A container of the process's own with every factory file, the sample data included, set
// up once however many engines the process builds.
inline void InstallFactoryFilesOnce() {
    static const bool installed = [] {
        UseOwnContainer();
        InstallFactoryFiles(true);
        return true;
    }();
    (void)installed;
}
#endif

// Zeroed preset images of their full sizes in the current container.
inline void WritePresetImages() {
    using velmar::q9app::PathResolver;
    using velmar::q9app::Q9Preset;
    WriteFile(PathResolver::ResolveSharedPath("preset_combi.bin"), Q9Preset::kCombinationImageSize);
    WriteFile(PathResolver::ResolveSharedPath("preset_prog.bin"), Q9Preset::kProgramImageSize);
    WriteFile(PathResolver::ResolveSharedPath("preset_drumkit.bin"), Q9Preset::kDrumKitImageSize);
}

// The same in a container of the process's own.
inline void InstallPresetImages() {
    UseOwnContainer();
    WritePresetImages();
}

inline constexpr int kLoop = 6250; // 88 cycles of 440 Hz at 31,250 Hz
inline constexpr int kShot = 3000; // a one-shot burst

// Sample data in the process's own container: a looped 440 Hz sine (root key 69) and a
// one-shot of 3,000 words; the installed directory gives every internal multisound as one
// zone of the sine over every key, and drum samples 1 (the sine) and 2 (the one-shot).
struct SineSampleSet {
    using MultisoundHeader = velmar::q9app::MultisoundHeader;
    using MultisoundZone = velmar::q9app::MultisoundZone;
    using DrumSampleEntry = velmar::q9app::DrumSampleEntry;
    using Q9SampleDirectory = velmar::q9app::Q9SampleDirectory;
    using PathResolver = velmar::q9app::PathResolver;
    static constexpr uint32_t kLoopOn = velmar::q9app::kLoopOn;
    Q9SampleDirectory directory;
    SineSampleSet() {
        UseOwnContainer();
        std::vector<int16_t> words;
        for (int i = 0; i < kLoop + 8; ++i)
            words.push_back(int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * 88.0 * (i % kLoop) / kLoop))));
        const int shotStart = int(words.size());
        for (int i = 0; i < kShot + 8; ++i)
            words.push_back(int16_t(i < kShot ? 12000 : 0));
        std::vector<uint8_t> bytes(words.size() * 2);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        velmar::q9app::Q9ExApplyKeystream(bytes.data(), bytes.size());
        const std::string path = PathResolver::ResolveSharedPath("q9ex.dat");
        WriteFile(path, 0);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);

        Q9SampleDirectory::Slot& internal = directory.slots[0];
        MultisoundHeader h{};
        h.firstZone = 0, h.zoneCount = 1;
        std::memcpy(h.name, "Sine        ", 12);
        internal.multisounds.assign(Q9SampleDirectory::kInternalMultisounds, h);
        MultisoundZone z{};
        z.topKey = 127, z.rootKey = 69, z.start = 0, z.loop = kLoopOn | 0, z.end = kLoop;
        internal.zones.push_back(z);
        DrumSampleEntry loop{}, shot{};
        loop.start = 0, loop.loop = kLoopOn, loop.end = kLoop;
        shot.start = shotStart, shot.loop = uint32_t(shotStart), shot.end = shotStart + kShot;
        internal.drums = {loop, shot};
        Q9SampleDirectory::Install(&directory);
    }
    ~SineSampleSet() { Q9SampleDirectory::Install(nullptr); }
};

// One render call's data for the processor glue: a parameter ring, MIDI and two outputs.
struct Block {
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring{64};
    std::vector<velmar::pelk::MidiMessage> midi;
    std::vector<float> left, right;
    float* outs[2] = {};
    velmar::pelk::ProcessDataStructure<float> data;
    explicit Block(int frames) : left(size_t(frames)), right(size_t(frames)) {
        outs[0] = left.data();
        outs[1] = right.data();
        data.outputs = outs;
        data.frames = uint32_t(frames);
        data.parameterChanges = &ring;
        data.midiInEvents = &midi;
    }
    void Change(int index, float value, uint32_t offset) { ring.push({index, value, offset, 0}); }
};

} // namespace zoltry_test
