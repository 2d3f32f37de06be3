// Writes the factory content of the Saltrim framework: the effect preset bank "RVL-Z.fxb",
// the program library ("Factory A", "Factory B", "Template" folders with their program-list
// file) and the same programs, in list order, as the instrument's bank "Brasko.fxb" for a
// host to load; authored here through the engine itself.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/FxUtility.h"
#include "effects/Q7240FxVst.h"
#include "programs/SR4ProgramManager.h"
#include "wrapper/SR4VstWrapper.h"

using Q7240::CParameter;

namespace {

// Stands in for the host while the effect runs outside one. It answers the version query with
// 2400, the VST 2.4 number, and every other opcode with 0, and it keeps no state between calls.
long long factoryHost(AEffect*, int opcode, int, long long, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// One row per program slot, and the row's position is the slot number: "Clean Thru" lands in slot
// 0 and "Vocal Plate", the 28th row, in slot 27. Inserting a row shifts all the later ones.
struct FxPreset {
    const char* name;
    int type;     // index into the type table
    float dryWet; // parameter 1
};

// Presets of the effect bank: each takes its algorithm's defaults, then its own mix.
const FxPreset kFxPresets[] = {
    {"Clean Thru", 0, 1.0f},      {"Dyna Squeeze", 1, 1.0f},  {"Soft Comp", 2, 1.0f},
    {"Hard Comp", 2, 1.0f},       {"Band Limit", 3, 1.0f},    {"Master Limit", 4, 1.0f},
    {"Crunch Wah", 5, 1.0f},      {"Warm Drive", 5, 0.7f},    {"Tone Shaper", 6, 1.0f},
    {"Air Exciter", 7, 0.6f},     {"Talk Box", 8, 1.0f},      {"Lo-Fi Crush", 9, 0.8f},
    {"Slow Flange", 10, 0.5f},    {"Jet Flange", 10, 0.7f},   {"Gentle Phase", 11, 0.5f},
    {"Deep Phase", 11, 0.7f},     {"Wide Ensemble", 12, 0.6f}, {"Chorus Taps", 13, 0.5f},
    {"Ping Pong", 14, 0.35f},     {"Cross Echo", 14, 0.3f},   {"Beat Delay", 15, 0.3f},
    {"Small Hall", 16, 0.25f},    {"Large Hall", 16, 0.35f},  {"Smooth Hall", 17, 0.3f},
    {"Wet Plate", 18, 0.3f},      {"Bright Plate", 18, 0.25f}, {"Dry Plate", 19, 0.2f},
    {"Vocal Plate", 19, 0.3f},
};

// Shifts the bytes out highest first, so the file is the same whatever the machine's own byte
// order: 1 is written as 00 00 00 01. Returns false on a short write, which lets calls be chained
// with &&.
bool writeBigEndian(std::FILE* f, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    return std::fwrite(b, 1, 4, f) == 4;
}

// Fills the effect's program slots one by one through its own setters, then saves the whole state
// as one chunk behind a hand-written FXB bank header. Returns false if the effect can't be
// created, the chunk is empty, or the file can't be opened or fully written.
bool writeEffectBank(const std::string& path) {
    AEffect* record = Q7240CreateEffectInstance(&factoryHost, 0);
    if (!record)
        return false;
    // A void pointer must be cast back to the type it was stored as, here AudioEffect, before the
    // downcast. Casting straight to the derived class would skip any pointer adjustment between
    // the two.
    auto* effect = static_cast<CQ7240FxVst*>(static_cast<AudioEffect*>(record->object));
    effect->SetSampleRate(44100.0f);
    int slot = 0;
    for (const auto& preset : kFxPresets) {
        effect->SetProgram(slot, 0);
        // The type goes first because it brings in the algorithm's defaults. Setting the mix
        // before it would let those defaults replace the preset's own value.
        effect->ChangeFxType(CQ7240FxVst::sm_aiFxType[preset.type], true, false);
        effect->SetParameter(1, preset.dryWet, 0);
        effect->SetProgramName(preset.name);
        // The slot selected at the top of the loop is also the one written, and the counter moves
        // on only here, so both calls see the same number.
        effect->WriteProgram(slot++);
    }
    // The loop leaves the last preset selected; going back to slot 0 first means the chunk is
    // taken with the first preset current.
    effect->SetProgram(0, 0);
    void* chunk = nullptr;
    const int size = effect->GetChunk(&chunk, false);
    bool ok = size > 0;
    // An empty chunk leaves f null, so the one null test below covers both failures and no file is
    // created for an empty bank.
    std::FILE* f = ok ? std::fopen(path.c_str(), "wb") : nullptr;
    ok = f != nullptr;
    if (ok) {
        uint8_t reserved[128] = {};
        // Seven 4-byte fields (28 bytes), 128 reserved bytes and the 4-byte chunk length put the
        // chunk data at offset 160. The order is fixed by the FXB layout, "FBCh" marking a bank
        // stored as an opaque chunk. The && chain stops at the first failed write.
        ok = writeBigEndian(f, Q7240FourCC("CcnK")) && writeBigEndian(f, 0) && writeBigEndian(f, Q7240FourCC("FBCh")) &&
             writeBigEndian(f, 1) && writeBigEndian(f, Q7240FourCC("VQFX")) && writeBigEndian(f, 1) &&
             writeBigEndian(f, CQ7240FxVst::kNumPrograms) && std::fwrite(reserved, 1, 128, f) == 128 &&
             writeBigEndian(f, uint32_t(size)) && std::fwrite(chunk, 1, size_t(size), f) == size_t(size);
        // fclose stands on the left so that it runs even after a failed write. Its result counts
        // too, because buffered data may reach the disk only at this point.
        ok = (std::fclose(f) == 0) && ok;
    }
    // Deleted only after the file is written, as the chunk pointer came from this object.
    delete effect;
    return ok;
}

// One program: a few settings over "Init Program". Values are stored (normalised 0..1)
// values, or list entries when `list` is set.
struct Setting {
    int index;
    // With `list` set this is a position counted from the row's first entry, not the raw parameter
    // value; apply() adds the row's minimum.
    double value;
    // Defaults to false, so a two-value initialiser such as {24, 0.7} is a continuous setting.
    bool list = false;
};

// Bank and category are passed as plain integers to the program manager, which files the program
// by them.
struct Program {
    int bank;
    int category;
    const char* name;
    std::vector<Setting> settings;
};

// The order matters, since the values go to the program manager as numbers: kLead is 0 and kDrum
// is 12.
enum Category { kLead, kBass, kSynthHard, kSynthSoft, kMotion, kPad, kBell, kArp, kHit, kKey, kBrass, kSE, kDrum };
// Positions in the waveform list, so these must follow the order of that parameter's entries.
enum Wave { kTri = 0, kSaw = 1, kPwm = 2, kPw = 3 };

// Each oscillator's rows lie 4 apart, with `vco` counted from 0: wave(0, w) sets index 1 and
// wave(1, w) index 5. semi() and level() use the two rows after it, so level(1, v) sets index 7.
Setting wave(int vco, int w) {
    return {4 * vco + 1, double(w), true};
}
Setting level(int vco, double v) {
    return {4 * vco + 3, v};
}
Setting semi(int vco, double v) {
    return {4 * vco + 2, v};
}
Setting cutoff(double v) {
    return {24, v};
}
Setting reso(double v) {
    return {25, v};
}
Setting egInt(double v) {
    return {26, v};
}
// Fills four consecutive rows in attack, decay, sustain, release order. The programs use base 28
// for rows 28 to 31 and base 32 for rows 32 to 35.
std::vector<Setting> env(int base, double a, double d, double s, double r) {
    return {{base, a}, {base + 1, d}, {base + 2, s}, {base + 3, r}};
}

// Flattens the parts in order without removing duplicates. As settings are applied in sequence, a
// later part wins if two parts name the same index.
std::vector<Setting> join(std::vector<std::vector<Setting>> parts) {
    std::vector<Setting> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The order here is the slot order in the instrument bank: the 24 programs of bank A take slots 0
// to 23, the 8 of bank B slots 24 to 31 and the 4 templates slots 32 to 35. A setting left out
// keeps its "Init Program" value.
std::vector<Program> authoredPrograms() {
    const int A = 0, B = 1, T = 2;
    return {
        {A, kLead, "Saw Lead", join({{wave(0, kSaw), level(0, 0.9), level(1, 0.0), cutoff(0.7), reso(0.3)},
                                      env(28, 0.0, 0.4, 0.5, 0.2), env(32, 0.0, 0.3, 0.9, 0.2)})},
        {A, kLead, "Square Lead", join({{wave(0, kPw), level(0, 0.9), cutoff(0.65), reso(0.2)},
                                         env(32, 0.0, 0.3, 0.9, 0.15)})},
        {A, kLead, "Sync Scream", join({{wave(0, kSaw), wave(1, kSaw), level(1, 0.8), {36, 1.0, true},
                                          {37, 2.0, true}, cutoff(0.8), reso(0.4)},
                                         env(28, 0.0, 0.5, 0.3, 0.3)})},
        {A, kLead, "Portamento Lead", join({{wave(0, kSaw), {16, 0.45}, cutoff(0.6), reso(0.5)},
                                             env(32, 0.05, 0.3, 0.8, 0.25)})},
        {A, kBass, "Fat Bass", join({{wave(0, kSaw), wave(1, kSaw), level(1, 0.8), semi(1, 0.25), cutoff(0.35),
                                       reso(0.35), egInt(0.75)},
                                      env(28, 0.0, 0.35, 0.1, 0.1), env(32, 0.0, 0.4, 0.8, 0.05)})},
        {A, kBass, "Sub Bass", join({{wave(0, kTri), level(0, 1.0), cutoff(0.3)}, env(32, 0.0, 0.2, 1.0, 0.1)})},
        {A, kBass, "Resonant Bass", join({{wave(0, kPw), cutoff(0.25), reso(0.7), egInt(0.85)},
                                           env(28, 0.0, 0.3, 0.0, 0.1)})},
        {A, kBass, "Pluck Bass", join({{wave(0, kSaw), cutoff(0.3), egInt(0.8)}, env(28, 0.0, 0.25, 0.0, 0.1),
                                        env(32, 0.0, 0.3, 0.0, 0.1)})},
        {A, kSynthHard, "Brass Stab", join({{wave(0, kSaw), wave(1, kSaw), level(1, 0.8), {17, 0.3}, cutoff(0.45),
                                              egInt(0.7)},
                                             env(28, 0.1, 0.4, 0.4, 0.2)})},
        {A, kSynthHard, "Hard Sync", join({{wave(0, kSaw), {36, 1.0, true}, {37, 2.0, true}, cutoff(0.9)}})},
        {A, kSynthSoft, "Soft Triangle", join({{wave(0, kTri), cutoff(0.5)}, env(32, 0.2, 0.5, 0.8, 0.5)})},
        {A, kSynthSoft, "Warm Keys", join({{wave(0, kPwm), cutoff(0.45), {21, 0.6}},
                                            env(32, 0.02, 0.6, 0.6, 0.4)})},
        {A, kMotion, "Wobble", join({{wave(0, kSaw), cutoff(0.4), reso(0.6), {43, 0.0, true}, {44, 0.4}}})},
        {A, kMotion, "Filter Sweep", join({{wave(0, kSaw), wave(1, kSaw), level(1, 0.7), cutoff(0.2), egInt(0.9),
                                              reso(0.55)},
                                             env(28, 0.8, 0.9, 0.6, 0.8)})},
        {A, kPad, "Analog Strings", join({{wave(0, kSaw), wave(1, kSaw), level(1, 0.8), {17, 0.4}, cutoff(0.55)},
                                           env(32, 0.45, 0.6, 0.9, 0.6)})},
        {A, kPad, "Dark Pad", join({{wave(0, kPwm), {21, 0.7}, cutoff(0.35), reso(0.2)},
                                     env(32, 0.6, 0.7, 0.9, 0.7)})},
        {A, kPad, "Glass Pad", join({{wave(0, kTri), wave(1, kPw), level(1, 0.5), semi(1, 0.75), cutoff(0.7)},
                                      env(32, 0.5, 0.6, 0.8, 0.7)})},
        {A, kBell, "Cross Bell", join({{wave(0, kTri), wave(1, kTri), level(1, 0.7), {36, 1.0, true},
                                          {37, 0.0, true}, {39, 0.6}, cutoff(0.8)},
                                         env(32, 0.0, 0.7, 0.0, 0.6)})},
        {A, kBell, "Metal Drops", join({{wave(0, kPw), {39, 0.8}, {36, 1.0, true}, cutoff(0.85)},
                                          env(32, 0.0, 0.4, 0.0, 0.4)})},
        {A, kArp, "Arp Pluck", join({{wave(0, kSaw), cutoff(0.5), egInt(0.7), {62, 1.0, true}},
                                      env(28, 0.0, 0.3, 0.0, 0.1)})},
        {A, kArp, "Arp Octaves", join({{wave(0, kPw), cutoff(0.6), {62, 1.0, true}, {60, 1.0, true}}})},
        {A, kHit, "Chord Hit", join({{wave(0, kSaw), {58, 0.0, true}, cutoff(0.6)}, env(32, 0.0, 0.45, 0.0, 0.3)})},
        {A, kKey, "Clav Pluck", join({{wave(0, kPw), {22, 0.8}, cutoff(0.55), egInt(0.75)},
                                       env(28, 0.0, 0.2, 0.0, 0.1), env(32, 0.0, 0.35, 0.0, 0.2)})},
        {A, kBrass, "Poly Brass", join({{wave(0, kSaw), wave(1, kSaw), level(1, 0.9), {17, 0.35}, cutoff(0.4),
                                           egInt(0.65)},
                                          env(28, 0.15, 0.5, 0.5, 0.3), env(32, 0.05, 0.4, 0.9, 0.3)})},
        {B, kSE, "Noise Wind", join({{level(0, 0.0), {23, 0.9}, cutoff(0.5), reso(0.6), {43, 0.0, true},
                                        {44, 0.15}},
                                       env(32, 0.7, 0.7, 0.9, 0.8)})},
        {B, kSE, "Laser Zap", join({{wave(0, kSaw), cutoff(0.9), egInt(1.0)}, env(28, 0.0, 0.15, 0.0, 0.1)})},
        {B, kDrum, "Analog Kick", join({{wave(0, kTri), cutoff(0.2), egInt(1.0)}, env(28, 0.0, 0.1, 0.0, 0.05),
                                          env(32, 0.0, 0.25, 0.0, 0.1)})},
        {B, kDrum, "Noise Snare", join({{level(0, 0.3), {23, 0.9}, cutoff(0.7)}, env(32, 0.0, 0.2, 0.0, 0.15)})},
        {B, kDrum, "Closed Hat", join({{level(0, 0.0), {23, 1.0}, cutoff(0.95), reso(0.3)},
                                         env(32, 0.0, 0.08, 0.0, 0.05)})},
        {B, kLead, "Unison Lead", join({{wave(0, kSaw), {58, 1.0, true}, {90, 0.4}, cutoff(0.7)}})},
        {B, kBass, "Acid Line", join({{wave(0, kSaw), cutoff(0.2), reso(0.8), egInt(0.9)},
                                       env(28, 0.0, 0.25, 0.0, 0.1)})},
        {B, kPad, "Choir Haze", join({{wave(0, kPwm), wave(1, kPwm), level(1, 0.7), {17, 0.5}, cutoff(0.5)},
                                        env(32, 0.55, 0.6, 0.85, 0.7)})},
        {T, kSynthSoft, "Template Saw", {wave(0, kSaw)}},
        {T, kSynthSoft, "Template Square", {wave(0, kPw)}},
        {T, kSynthSoft, "Template Triangle", {wave(0, kTri)}},
        {T, kSynthSoft, "Template Two VCO", {wave(0, kSaw), wave(1, kSaw), level(1, 0.8), {17, 0.3}}},
    };
}

// Every program plays louder the harder a key is struck: virtual patch 1 takes the
// bipolar velocity to the VCA gain at half intensity (about +-6 dB around velocity 64).
const Setting kVelocityToLevel[] = {{64, 2.0, true}, {72, 20.0, true}, {80, 0.75}};

// Writes one setting into the instance's current program. Both branches end in the integer form
// that SetProgParameter takes.
void apply(CSR4VstWrapper& vst, const Setting& s) {
    if (s.list) {
        // The entry is offset by the row's minimum and clamped to its range: on a row running from
        // 0 to 3, entry 2 gives 2 and entry 7 would give 3.
        const int lo = int(SR4::CSR4Params::GetMinValueOfParam(SR4::kKindProgram, s.index));
        const int hi = int(SR4::CSR4Params::GetMaxValueOfParam(SR4::kKindProgram, s.index));
        vst.SetProgParameter(SR4::kKindProgram, s.index, std::min(std::max(lo + int(s.value), lo), hi),
                             false);
        return;
    }
    // The integer form of a continuous row is its own scale (0..1000, -1000..1000, ...), so the
    // stored value goes through the row's conversion.
    vst.SetProgParameter(SR4::kKindProgram, s.index,
                         SR4::CSR4Params::ConvertFloatToIntValue(SR4::kKindProgram, s.index, float(s.value)), false);
}

// Builds each program once in the shared instrument instance and stores it twice, as a library
// file and as a bank slot, so the two outputs hold the same sounds. A failure is remembered but
// does not stop the loop.
bool writeProgramLibrary(const std::string& root, const std::string& instrumentBank) {
    // The instance is shared and reached through getInstance(), so it has to exist before that
    // call and stay alive until the bank has been saved.
    CSR4VstWrapper::createInstance(44100.0f);
    CSR4VstWrapper* vst = CSR4VstWrapper::getInstance();
    SR4::ProgramManager::SR4ProgramManager manager;
    manager.setRootDirectory(root.c_str());
    bool ok = true;
    int slot = 0;
    for (const auto& program : authoredPrograms()) {
        // Without this reset, settings of the previous program would carry over into any row the
        // next one doesn't mention.
        vst->InitializeEditBuffer(true, true, true);
        // The common routing goes in before the program's own settings, so a program that names
        // one of these rows overrides it. On a two-sided row the stored 0.75 means 0.75 * 2 - 1 =
        // 0.5, the half intensity.
        for (const auto& s : kVelocityToLevel)
            apply(*vst, s);
        for (const auto& s : program.settings)
            apply(*vst, s);
        char name[32] = {};
        // Copies at most 17 characters into a zeroed buffer of 32, so the name stays terminated
        // even when cut. "Template Triangle" is exactly 17 long and just fits.
        std::strncpy(name, program.name, 17);
        // Only bank, category and name are passed, so the instance must already hold the finished
        // sound. The call stands left of && so that it still runs after an earlier failure.
        ok = manager.writeProgramAs(program.bank, program.category, name) && ok;
        // Program `slot` of the instrument's first bank is the same sound.
        ok = vst->CopyProgram(0, slot++) && ok;
    }
    // Saved once after the loop, when every program has been handed to the manager.
    ok = manager.saveProgramList() && ok;
    // The bank file opens on its first program.
    vst->SetProgram(0, 1, false);
    // Coming from program 1 makes this a real change of program, even if 0 was already selected.
    vst->SetProgram(0, 0, false);
    // SaveChunkToFile is given data() of a local copy, because the parameter is const and would
    // yield only a const pointer.
    std::string path = instrumentBank;
    ok = vst->SaveChunkToFile(path.data(), false, false) && ok;
    CSR4VstWrapper::deleteInstance();
    return ok;
}

} // namespace

// Exit codes: 0 when everything was written, 1 when either writer failed, 2 when the output folder
// argument is missing.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    // Passing an error code selects the filesystem overloads that report errors here instead of
    // throwing.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // Runs before the old library is removed, so a failure here leaves an existing "Programs"
    // folder untouched.
    if (!writeEffectBank(out + "/RVL-Z.fxb")) {
        std::fprintf(stderr, "could not write the effect bank\n");
        return 1;
    }
    // The library is written afresh: ids continue above the program files already in its folders.
    std::filesystem::remove_all(out + "/Programs", ec);
    if (!writeProgramLibrary(out + "/Programs", out + "/Brasko.fxb")) {
        std::fprintf(stderr, "could not write the program library\n");
        return 1;
    }
    return 0;
}
