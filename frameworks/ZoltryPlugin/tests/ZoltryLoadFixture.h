/*
 * Builds hosts for tests in two ways: over zero-filled preset images into which a test writes
 * single records, or over generated factory files. For the first way a test names and places its
 * records and sets the sample option if notes must sound, and only then calls Make, which installs
 * the images and enters the mode. Calls from the host land in plain vectors and a counter that the
 * test reads afterwards. The sounding variant also takes MIDI and renders blocks, so a test can
 * measure the level and count active lanes.
 */
#pragma once

// A host over factory images a test fills record by record, in the mode it asks for, and
// an owner and a listener that record what the host tells them.

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ZoltryFixtures.h"
#include "app/CQ9Host.h"
#include "app/CQ9InitRecords.h"
#include "app/PathResolver.h"
#include "app/Q9Preset.h"

namespace zoltry_test {

using velmar::q9app::COMBI;
using velmar::q9app::CQ9Host;
using velmar::q9app::CQ9InitRecords;
using velmar::q9app::DRUMKIT;
using velmar::q9app::PROG;
using velmar::q9app::Q9Preset;
using velmar::q9app::TIMBRE;

// A name field holds 13 characters and needs no terminator: a shorter name is padded with zeros,
// and a longer one is cut at 13.
inline void SetName(char* field, const char* name) {
    std::memset(field, 0, 13);
    std::memcpy(field, name, std::min<size_t>(13, std::strlen(name)));
}

// Works on a copy of the initial record, so a test changes just the fields it cares about and the
// shared record stays as it was.
inline PROG NamedProgram(const char* name) {
    PROG p = CQ9InitRecords::sm_mInitTgProgParam;
    SetName(p.name, name);
    return p;
}

inline DRUMKIT NamedKit(const char* name) {
    DRUMKIT k = CQ9InitRecords::sm_mInitTgDrumkitParam;
    SetName(k.name, name);
    return k;
}

// The bound of 13 matters for a full-length name, which has no zero after it; a plain string
// constructor would read on past the field.
inline std::string Name(const char* field) {
    return std::string(field, ::strnlen(field, 13));
}

struct CraftedImages {
    std::vector<uint8_t> combi = std::vector<uint8_t>(Q9Preset::kCombinationImageSize);
    std::vector<uint8_t> prog = std::vector<uint8_t>(Q9Preset::kProgramImageSize);
    std::vector<uint8_t> kits = std::vector<uint8_t>(Q9Preset::kDrumKitImageSize);

    // A failed ASSERT returns from Put only: the test is marked as failed but goes on without the
    // record. The sign is checked first because an offset of -1 with a size of 178 would wrap
    // round to 177 and pass the second check.
    static void Put(std::vector<uint8_t>& image, long offset, const void* record, size_t size) {
        ASSERT_GE(offset, 0);
        ASSERT_LE(size_t(offset) + size, image.size());
        std::memcpy(image.data() + offset, record, size);
    }
    // A card slot takes only the first 178 bytes of the record, so later fields set by a test are
    // dropped; slot 21, used by FullProgram, takes the whole record.
    void CardProgram(int slot, int n, const PROG& p) { Put(prog, Q9Preset::ProgramOffset(slot, n), &p, 178); }
    void FullProgram(int n, const PROG& p) { Put(prog, Q9Preset::ProgramOffset(21, n), &p, sizeof p); }
    // Combinations follow the same split: 206 leading bytes in a card slot, the whole record in
    // slot 21.
    void CardCombination(int slot, int n, const COMBI& c) {
        Put(combi, Q9Preset::CombinationOffset(slot, n), &c, 206);
    }
    void FullCombination(int n, const COMBI& c) {
        Put(combi, Q9Preset::CombinationOffset(21, n), &c, sizeof c);
    }
    void Kit(int slot, int n, const DRUMKIT& k) { Put(kits, Q9Preset::DrumKitOffset(slot, n), &k, sizeof k); }
    // Replaces all three images, so a record the test never put reads as zeros.
    void Install(Q9Preset& preset) const {
        preset.SetImage(0, combi.data(), combi.size());
        preset.SetImage(1, prog.data(), prog.size());
        preset.SetImage(2, kits.data(), kits.size());
    }
};

struct RecordingOwner : CQHSHostOwner {
    std::vector<int> programIndexes;
    void QHSHostOwnerSetParameterAutomated(int, float, int) override {}
    bool QHSHostOwnerBeginEdit(int) override { return true; }
    bool QHSHostOwnerEndEdit(int) override { return true; }
    void PostSetProgramIndex(int index) override { programIndexes.push_back(index); }
};

struct RecordingListener : CQHSHostListener {
    std::vector<int> clearedParts;
    std::vector<std::string> kitNames, programNames, multisoundNames;
    std::vector<std::pair<int, int>> loadedPrograms, loadedCombinations;
    std::vector<int> drumSoundIndexes;
    int noteOffs = 0;
    void OnPartCleared(int part) override { clearedParts.push_back(part); }
    void OnDrumKitNameChanged(int, const std::string& name) override { kitNames.push_back(name); }
    void OnProgramNameForDisplay(int, const std::string& name) override { programNames.push_back(name); }
    void OnProgramLoaded(int, int bank, int number) override { loadedPrograms.push_back({bank, number}); }
    void OnCombinationLoaded(int bank, int number) override { loadedCombinations.push_back({bank, number}); }
    // Both multisound callbacks append to one list, which keeps the order of the calls but not
    // which of the two made an entry.
    void OnMultisound1Loaded(int, const std::string& name) override { multisoundNames.push_back(name); }
    void OnMultisound2Loaded(int, const std::string& name) override { multisoundNames.push_back(name); }
    void OnDrumSoundLoaded(int, int index, const std::string&) override { drumSoundIndexes.push_back(index); }
    void OnNoteOff(int, int) override { ++noteOffs; }
};

// Modes of the host.
inline constexpr int kCombinationMode = 0, kMultiMode = 1, kProgramMode = 2;

// Members are destroyed in reverse order, so the host goes before the listener and the owner whose
// addresses it was given. Keep it declared after them.
struct CraftedHost {
    CraftedImages images;
    RecordingOwner owner;
    RecordingListener listener;
    std::unique_ptr<CQ9Host> host;
    bool sampleData = false; // the generated sample data in the container, so notes play

    // Builds the host over zero images, puts the crafted ones in their place and enters
    // the mode.
    CQ9Host& Make(int mode) {
        InstallPresetImages();
        // The file has to be in the container before the host is built, because the tone generator
        // loads it in its constructor. Overwriting lets a second call in the same process succeed.
        if (sampleData) {
            const std::string path = velmar::q9app::PathResolver::ResolveSharedPath("q9ex.dat");
            std::filesystem::copy_file(ZOLTRY_DATA_FILE, path,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        host = std::make_unique<CQ9Host>(&owner);
        images.Install(*host->GetPreset());
        // Added before SetMode, so whatever the host reports while entering the mode is recorded
        // too.
        host->AddListener(&listener);
        host->SetMode(mode, true);
        return *host;
    }
};

#ifdef ZOLTRY_DATA_DIR
// A host over the generated factory images and best bank, copied into the process's own
// container.
struct GeneratedHost {
    RecordingOwner owner;
    std::unique_ptr<CQ9Host> host;
    GeneratedHost() {
        UseOwnContainer();
        InstallFactoryFiles(false);
        host = std::make_unique<CQ9Host>(&owner);
    }
};

// A host that plays the generated factory sounds at the engine rate, in its start-up state
// (program mode, the best bank's first program on part 0, MIDI channel 0), resumed.
struct SoundingHost {
    RecordingOwner owner;
    RecordingListener listener;
    std::unique_ptr<CQ9Host> host;
    std::vector<float> left = std::vector<float>(32), right = std::vector<float>(32);
    SoundingHost() {
        UseOwnContainer();
        InstallFactoryFiles(true);
        host = std::make_unique<CQ9Host>(&owner);
        host->CQHSHost::SetSampleRate(31250.0f);
        host->SetBlockSize(32);
        host->SetPreLoadData();
        host->Resume();
        // Added last, so the lists hold nothing from start-up, only what the test itself sets off.
        host->AddListener(&listener);
    }
    ~SoundingHost() { host->RemoveListener(&listener); }
    void Midi(int status, int a, int b) { host->MidiInProc(uint8_t(status), uint8_t(a), uint8_t(b), 0); }
    // Renders `blocks` engine blocks; the RMS of both outputs over them.
    double Render(int blocks) {
        double sum = 0.0;
        float* out[2] = {left.data(), right.data()};
        for (int b = 0; b < blocks; ++b) {
            host->VstProcessReplacing(nullptr, out, 32);
            for (int i = 0; i < 32; ++i)
                sum +=
                    double(left[size_t(i)]) * left[size_t(i)] + double(right[size_t(i)]) * right[size_t(i)];
        }
        // Each block adds 32 samples from each of two outputs, hence 64 per block. A constant 0.5
        // on both gives a sum of 16 per block, and the square root of 16 / 64 is 0.5. Zero blocks
        // give 0 instead of a division by zero.
        return blocks > 0 ? std::sqrt(sum / (64.0 * blocks)) : 0.0;
    }
    int ActiveVoices() {
        int n = 0;
        // Voices sit four to a block, so voice 5 is read from bit 1 of block 1.
        for (int v = 0; v < velmar::q9app::CQ9TG::kMaxVoices; ++v)
            n += host->GetToneGenerator().LaneActive(v);
        return n;
    }
};
#endif

} // namespace zoltry_test
