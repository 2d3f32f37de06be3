// fuzz_corpus <output> <TestSynth Resources> <Palvio Resources> <drum data Resources>
//
// Writes the fuzz targets' seed corpora, from the data files the build generates and a
// few inputs made here, into <output>/corpus/<Target>/, and the inputs that once broke a
// parser into <output>/crashes/<Target>/. A new crash input found by fuzzing is added to
// pastCrashes() below, so it is replayed by every test run from then on.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "DrumRomFiles.h"
#include "LoopWriter.h"
#include "XandelAUv3/Xandel.h"
#include "foundation/Data.h"
#include "padengine/Corvo.h"
#include "plugin/ByteWriter.h"
#include "plugin/KernelProgramState.h"
#include "FeldaneBankFixtures.h"
#include "host/tests/BrenikSysExMessages.h"
#include "KrevisBankFixtures.h"
#include "tg/KrevisAllData.h"
#include "samples/CrvoScrambler.h"
#include "wrapper/SR4VstWrapper.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path output;
int failures = 0;

void write(const std::string& kind, const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path folder = output / kind / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz_corpus: cannot write %s\n", (folder / name).c_str());
        ++failures;
    }
}

void writeText(const std::string& kind, const std::string& target, const std::string& name,
               const std::string& text) {
    write(kind, target, name, Bytes(text.begin(), text.end()));
}

Bytes read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "fuzz_corpus: cannot read %s\n", path.c_str());
        ++failures;
    }
    return bytes;
}

// A generated file as a seed under its own name.
void seedFile(const std::string& target, const fs::path& path) {
    write("corpus", target, path.filename().string(), read(path));
}

// Standard MIDI File bytes: a header and the given track bodies.
Bytes midiFile(uint16_t format, uint16_t division, const std::vector<Bytes>& tracks) {
    Bytes file = {'M',
                  'T',
                  'h',
                  'd',
                  0,
                  0,
                  0,
                  6,
                  0,
                  uint8_t(format),
                  0,
                  uint8_t(tracks.size()),
                  uint8_t(division >> 8),
                  uint8_t(division)};
    for (const Bytes& track : tracks) {
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(uint8_t(track.size() >> shift));
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes lengthPrefixed(const Bytes& bytes) {
    Bytes out(bytes.size() + 2);
    out[0] = uint8_t(bytes.size());
    out[1] = uint8_t(bytes.size() >> 8);
    std::copy(bytes.begin(), bytes.end(), out.begin() + 2);
    return out;
}

std::string kernelData() {
    KernelProgramState::Snapshot snapshot;
    snapshot.programName = "Init";
    snapshot.program = {3, 1};
    snapshot.parameters = {{0.25f, 0}, {1.0f, 7}, {0.5f, 0}};
    snapshot.scale = KernelProgramState::Scale{2, 5};
    snapshot.controller = nlohmann::json{{"oct_range", "2"}, {"scale_steps", "12"}};
    snapshot.controlChangeMap = nlohmann::json{{"cc_map", {{"1", 2}, {"74", 0}}}, {"pitch_bend", 1}};
    return KernelProgramState::write(snapshot);
}

// The pad engine's current program block, as an engine with a few pads edited writes it.
Bytes padProgram() {
    using velmar::sorvik::plugin::corvo::Corvo;
    Corvo engine(44100.0f, 10.0f, Corvo::EGTimeSettings{}, 16, 1, false);
    for (int i = 0; i < engine.numberOfParameters(); i += 7)
        if (!engine.isIdParam(i))
            engine.setParameterValueAsFloat(i, float(i % 11) / 10.0f);
    engine.setIdParameter(Corvo::kPartParameters * 3, 0x0300000000000005ull);
    void* block = nullptr;
    const unsigned long size = engine.getChunk(&block);
    return Bytes(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
}

// A drum machine chunk with every kind of value moved off its initial one.
Bytes xandelChunk() {
    using velmar::sorvik::plugin::xandel::Xandel;
    Xandel engine(44100.0f, 20.0f, Xandel::EGTimeSettings{}, 20, 1);
    for (int i = 0; i < engine.numberOfParameters(); i += 5)
        if (!engine.isIdParam(i))
            engine.setParameterValueAsFloat(i, float(i % 13) / 12.0f);
    engine.setIdParameter(Xandel::kPartFields * 3, 0x0300000000000005ull);
    void* chunk = nullptr;
    const size_t size = engine.getChunk(&chunk);
    return Bytes(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size);
}

// A block of an older layout (version 1 has the note repeat word, version 0 has not).
Bytes olderPadProgram(uint32_t version) {
    velmar::pelk::ByteWriter w;
    w.writeU32(version);
    w.writeI32(90);
    w.writeI32(7);
    w.writeI32(0);
    for (int i = 0; i < 12; ++i)
        w.writeI32(i == 0 ? 5 : 64);
    for (int k = 0; k < 64; ++k) {
        w.writeU64(0);
        w.writeI32(k % 2);
        w.writeF32(0.0f);
        w.writeF32(1.0f);
        for (int32_t v : {100, 0, 0})
            w.writeI32(v);
        if (version == 1)
            w.writeI32(0x0101FFFF);
        for (int32_t v : {k % 4, 0, 0, 0, 0, 0, 127, 0, 127, 64, 0})
            w.writeI32(v);
    }
    return w.bytes();
}

// A ".crvo" sample: the 32-byte header, then the 16-bit samples scrambled as the reader
// expects. `headerFrames` other than 0 replaces the length the header states.
Bytes crvoSample(const std::vector<int16_t>& interleaved, uint32_t rate, uint32_t channels,
                 uint32_t headerFrames = 0) {
    using velmar::sorvik::plugin::corvo::CrvoScrambler;
    uint8_t inverse[256];
    for (unsigned i = 0; i < 256; ++i)
        inverse[CrvoScrambler::substitution()[i]] = uint8_t(i);
    velmar::pelk::ByteWriter w;
    for (uint32_t word : {1u, rate, 16u, channels,
                          headerFrames ? headerFrames : uint32_t(interleaved.size() / channels), 0u, 0u, 0u})
        w.writeU32(word);
    for (size_t i = 0; i < interleaved.size(); ++i)
        for (unsigned b = 0; b < 2; ++b) {
            const auto position = uint32_t((i * 2 + b) & 255u);
            w.writeU8(inverse[uint8_t(uint16_t(interleaved[i]) >> (8 * b)) ^
                              CrvoScrambler::positionKey()[position]]);
        }
    return w.bytes();
}

// The Saltrim framework's chunks and files as its instrument writes them, each after the
// byte that picks its loader in the SaltrimFiles target.
void saltrimSeeds() {
    CSR4VstWrapper wrapper(44100.0f);
    SR4::CSR4Vst& vst = *wrapper.engine();
    vst.SetProgParameter(0, 24, 77, false);
    vst.copyProgram(3);
    // Each seed also comes with every byte after its 32-byte header at an extreme.
    const auto seed = [](uint8_t kind, const std::string& name, const Bytes& bytes) {
        write("corpus", "SaltrimFiles", name, concat({Bytes{kind}, bytes}));
        if (kind == 0 || (kind >= 2 && kind <= 4) || kind >= 10 || bytes.size() <= 32)
            return;
        for (const uint8_t fill : {uint8_t(0xFF), uint8_t(0x80)}) {
            Bytes extreme = bytes;
            std::fill(extreme.begin() + 32, extreme.end(), fill);
            write("corpus", "SaltrimFiles", name + "-" + std::to_string(fill),
                  concat({Bytes{kind}, extreme}));
        }
    };
    for (const bool preset : {false, true}) {
        void* chunk = nullptr;
        const int size = vst.getChunk(&chunk, preset);
        if (chunk && size > 0)
            seed(preset ? 1 : 0, preset ? "program.chunk" : "bank.chunk",
                 Bytes(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size));
    }
    const fs::path folder = output / "saltrim-files";
    fs::create_directories(folder);
    const auto saved = [&](const char* name, bool ok) {
        if (!ok) {
            std::fprintf(stderr, "fuzz_corpus: the Saltrim instrument did not write %s\n", name);
            ++failures;
        }
        return read(folder / name);
    };
    const Bytes fxb = saved("bank.fxb", vst.SaveChunkToFile((folder / "bank.fxb").c_str(), false, false));
    const Bytes fxp =
        saved("program.fxp", vst.SaveChunkToFile((folder / "program.fxp").c_str(), true, false));
    seed(2, "bank.fxb", fxb);
    seed(3, "program.fxp", fxp);
    seed(4, "stored.fxp", fxp);
    seed(10, "memory.fxb", fxb);
    seed(11, "memory.fxp", fxp);
    seed(5, "all.sr4all", saved("all.sr4all", vst.SaveAllDataToFile((folder / "all.sr4all").c_str())));
    seed(6, "bank.sr4bank", saved("bank.sr4bank", vst.SaveBankDataToFile((folder / "bank.sr4bank").c_str())));
    seed(7, "program.sr4prog",
         saved("program.sr4prog", vst.SaveProgDataToFile((folder / "program.sr4prog").c_str())));
    seed(8, "global.sr4global",
         saved("global.sr4global", vst.SaveGlobalDataToFile((folder / "global.sr4global").c_str())));
    seed(9, "map.cmap", saved("map.cmap", vst.SaveCCMapDataToFile((folder / "map.cmap").c_str(), false)));
    fs::remove_all(folder);
}

// A drum data folder as the DrumData target takes it: both tables after their lengths, then
// the pool.
Bytes drumFolder(const Bytes& sampleparam, const Bytes& drumparam, const Bytes& pool) {
    return concat({lengthPrefixed(sampleparam), lengthPrefixed(drumparam), pool});
}

// Drum kit chunks: a current and an earlier block of version 1, a version 2 and a version 0
// block, and blocks of the wrong sizes.
void drumChunkSeeds() {
    const Bytes one = {1, 0, 0, 0};
    write("corpus", "DrumChunk", "current.chunk", concat({Bytes{1}, one}));
    write("corpus", "DrumChunk", "earlier.chunk", concat({Bytes{0}, one}));
    write("corpus", "DrumChunk", "newer.chunk", concat({Bytes{1}, Bytes{2, 0, 0, 0}}));
    write("corpus", "DrumChunk", "version0.chunk", concat({Bytes{1}, Bytes{0, 0, 0, 0}}));
    write("corpus", "DrumChunk", "short.chunk", concat({Bytes{2}, one, Bytes(40, 0x41)}));
    // A name with no NUL in its 32 bytes, and out-of-range values, in the edit record.
    Bytes named(36 + 4, 0);
    named[0] = 1;
    named.resize(36 + 4 + 40, 'n');
    named.resize(36 + 1232, 0xFF);
    write("corpus", "DrumChunk", "unterminated.chunk", concat({Bytes{1}, named}));
}

void drumDataSeeds(const fs::path& drumResources) {
    using namespace drum_rom_gen;
    // The generated tables with the first 4 KB of the pool: most records point past its end.
    const fs::path eltrum = drumResources / "EltrumPCM";
    Bytes pool = read(eltrum / "drumdata.bin");
    pool.resize(std::min<size_t>(pool.size(), 4096));
    write("corpus", "DrumData", "eltrum-short-pool.drum",
          drumFolder(read(eltrum / "sampleparam.bin"), read(eltrum / "drumparam.bin"), pool));
    // A small whole folder: mono, stereo with a shorter right channel.
    const DrumFolderFiles small = encodeFolder({{"Mono", 0, 44100, std::vector<int16_t>(40, 1000), {}},
                                                {"Stereo", 3, 32000, std::vector<int16_t>(30, -7), {5, 6}}});
    write("corpus", "DrumData", "small.drum", drumFolder(small.sampleparam, small.drumparam, small.drumdata));
    // Damaged records: a mode of 3, runs past the end, backwards, far out and without a rate.
    Bytes parameters, samples;
    appendSampleParameter(parameters, 0, 9, 44100);
    appendSampleParameter(parameters, 1000, 2000, 44100);
    appendSampleParameter(parameters, 9, 2, 44100);
    appendSampleParameter(parameters, 0x7FFFFFF0, 0x7FFFFFFF, 44100);
    appendSampleParameter(parameters, 0, 9, 0);
    appendDrumsample(samples, 3, "Mode 3", 0, 0);
    appendDrumsample(samples, 2, "Right Out", 0, 1);
    appendDrumsample(samples, 1, "Backwards", 2, 0);
    appendDrumsample(samples, 2, "Far", 3, 3);
    appendDrumsample(samples, 1, "No Rate", 4, 0);
    appendDrumsample(samples, 2, "Bad Index", 0, -5);
    Bytes words;
    appendWords(words, std::vector<int16_t>(10, 300));
    write("corpus", "DrumData", "damaged.drum", drumFolder(parameters, samples, words));
    // Tables shorter than a record, and an odd pool.
    write("corpus", "DrumData", "short-tables.drum", drumFolder(Bytes(11, 1), Bytes(23, 1), Bytes(7, 0x80)));
}

void seeds(const fs::path& testSynth, const fs::path& palvio) {
    // MIDI files: tempo changes and running status, two tracks with SysEx and meta
    // events between notes, and SMPTE timing.
    const Bytes song = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 60,   100,  0x83, 0x60,
                        64,   90,   0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x81, 0x70, 60,   0,
                        0x00, 0xC1, 5,    0x00, 0xE0, 0x00, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    write("corpus", "MidiFile", "song.mid", midiFile(0, 480, {song}));
    const Bytes conductor = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    const Bytes lead = {0x00, 0xF0, 0x03, 0x7E, 0x01, 0xF7, 0x00, 0xFF, 0x01, 0x02, 'h',  'i',  0x60, 0x92,
                        72,   80,   0x60, 0xB2, 7,    40,   0x60, 0x82, 72,   0,    0x00, 0xFF, 0x2F, 0x00};
    write("corpus", "MidiFile", "tracks.mid", midiFile(1, 96, {conductor, lead}));
    write("corpus", "MidiFile", "smpte.mid", midiFile(0, uint16_t(0xE700 | 40), {song}));

    // Host states and the kernel data inside them.
    const std::string kernel = kernelData();
    writeText("corpus", "KernelData", "state.json", kernel);
    writeText("corpus", "KernelData", "empty.json", "{}");
    writeText("corpus", "HostState", "state.json",
              nlohmann::json{{"kernelData", {{"$data", fnd::Data::fromString(kernel).base64()}}},
                             {"manufacturer", 1936684660},
                             {"version", 0}}
                  .dump());
    seedFile("HostState", testSynth / "TestSynth" / "parameters.json");

    // The instruments' own data files.
    seedFile("ControlChangeMap", testSynth / "TestSynth" / "TestSynth.ccmap");
    seedFile("MacroChunk", testSynth / "TestSynth" / "TestSynth.macro");
    seedFile("MacroChunk", palvio / "Palvio" / "Palvio.macro");
    seedFile("SetupManifest", testSynth / "TestSynth" / "readme.json");
    seedFile("SetupManifest", palvio / "Palvio" / "readme.json");
    seedFile("InstrumentChunk", palvio / "Palvio" / "Palvio.chunk");
    seedFile("ProgramFile", testSynth / "Factory2.prog");
    seedFile("ProgramFile", palvio / "Factory2.prog");

    // A program database chunk is the body of a program file (after a 20-byte header),
    // stored with the parameter count the header names.
    for (const auto& [name, path] : {std::pair{"testsynth", testSynth / "Factory2.prog"},
                                     std::pair{"palvio", palvio / "Factory2.prog"}}) {
        const Bytes file = read(path);
        if (file.size() > 20)
            write("corpus", "ProgramDatabase", std::string(name) + ".bank",
                  concat({Bytes{file[4], 0}, Bytes(file.begin() + 20, file.end())}));
    }

    const Bytes multisounds = concat({lengthPrefixed(read(palvio / "Palvio_mspara.bin.mod")),
                                      lengthPrefixed(read(palvio / "Palvio_smplpara.bin.mod")),
                                      read(palvio / "Palvio_smpldata.bin.mod")});
    write("corpus", "Multisound", "palvio.ms", multisounds);
    write("corpus", "MultisoundBank", "palvio.ms", multisounds);
    // The family's second-generation chunk, as the Hespa and Varnel manifests name it.
    const fs::path extensions = palvio.parent_path().parent_path();
    seedFile("FamilyChunk", extensions / "HespaAUv3" / "Resources" / "Hespa" / "Hespa.chunk");
    seedFile("FamilyChunk", extensions / "VarnelAUv3" / "Resources" / "Varnel" / "Varnel.chunk");

    write("corpus", "PadProgram", "current.block", padProgram());
    write("corpus", "XandelChunk", "initial.chunk", xandelChunk());
    write("corpus", "XandelChunk", "short.chunk", Bytes(5236, 0));
    write("corpus", "PadProgram", "v1.block", olderPadProgram(1));
    write("corpus", "PadProgram", "v0.block", olderPadProgram(0));
    // The arpeggiator on, with a mode and a speed outside their ranges.
    Bytes arpeggio = padProgram();
    for (const auto& [offset, value] :
         {std::pair{8u, 1u}, std::pair{12u, 0x7FFFFFFFu}, std::pair{16u, 0xFFFFFFFBu}})
        for (unsigned i = 0; i < 4; ++i)
            arpeggio[offset + i] = uint8_t(value >> (8 * i));
    write("corpus", "PadProgram", "arpeggio.block", arpeggio);
    // Every field at its extreme, in each layout.
    for (const auto& [name, version, bytes] :
         {std::tuple{"current", 2u, 5196u}, std::tuple{"v1", 1u, 5184u}, std::tuple{"v0", 0u, 4928u}})
        for (const uint8_t fill : {uint8_t(0xFF), uint8_t(0x7F), uint8_t(0x80)}) {
            Bytes block(bytes, fill);
            for (int i = 0; i < 4; ++i)
                block[size_t(i)] = uint8_t(version >> (8 * i));
            write("corpus", "PadProgram", std::string(name) + "-" + std::to_string(fill) + ".block", block);
        }
    // Fiskel's engine chunk is the pad engine's program block; its macro chunk is the shared kind.
    seedFile("PadProgram", extensions / "FiskelAUv3" / "Resources" / "Fiskel" / "Fiskel.chunk");
    seedFile("MacroChunk", extensions / "FiskelAUv3" / "Resources" / "Fiskel" / "Fiskel.macro");

    // A Fornel multisound file (one looped noise zone), played as its own number.
    const Bytes fornelNoise = read(extensions / "FornelAUv3" / "Resources" / "factory samples" / "Fornel" /
                                   "MultiSound" / "FornelPCM044.bin");
    if (!fornelNoise.empty())
        write("corpus", "FornelMultisound", "noise.ms", concat({Bytes{44}, fornelNoise}));
    // Ismer chunks: the factory state, its older layout, one word short, and every word at
    // an extreme.
    seedFile("IsmerChunk", extensions / "IsmerAUv3" / "Resources" / "Ismer" / "Ismer.chunk");
    for (const auto& [name, bytes] : {std::pair{"current", 98576u}, std::pair{"older", 96512u}})
        for (const uint8_t fill : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x7F), uint8_t(0x80)})
            write("corpus", "IsmerChunk", std::string(name) + "-" + std::to_string(fill) + ".chunk",
                  Bytes(bytes, fill));
    write("corpus", "IsmerChunk", "short.chunk", Bytes(98572, 0x40));

    // Factory samples: stereo across more than one read chunk, and a short mono one.
    std::vector<int16_t> stereo(2 * 1500);
    for (size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = int16_t(int(i * 37 % 65536) - 32768);
    write("corpus", "CrvoSample", "stereo.crvo", crvoSample(stereo, 22050, 2));
    write("corpus", "CrvoSample", "mono.crvo", crvoSample(std::vector<int16_t>(64, 1200), 44100, 1));
    write("corpus", "CrvoSample", "long.crvo",
          crvoSample(std::vector<int16_t>(64, 1200), 44100, 1, 0xFFFFFFFFu));

    saltrimSeeds();

    // Loop files: the container's formats and a loop cut into many slices.
    for (const auto& [channels, bits] : {std::pair{1, 16}, std::pair{2, 24}, std::pair{2, 32}}) {
        loopwriter::LoopCut cut;
        cut.channels = channels;
        cut.bitDepth = bits;
        cut.bpm = 960.0;
        cut.onsets = loopwriter::evenOnsets(cut, channels == 1 ? 93 : 4);
        write("corpus", "RexLoop", std::to_string(channels) + "ch" + std::to_string(bits) + ".rx2",
              loopwriter::writeLoop(cut));
    }
}

// Inputs that once crashed or hung a parser.
void pastCrashes() {
    const std::string deep(100000, '[');
    writeText("crashes", "HostState", "deep-state.json", "{\"kernelData\":" + deep);
    // Whole and signed-zero reals, which are written back as integers.
    writeText("crashes", "HostState", "whole-real.json", "[1.0]");
    writeText("crashes", "HostState", "reals.json", R"({"a":[-0.0,2.50,1e2,1e-400,-9007199254740991.0]})");
    writeText("crashes", "KernelData", "deep-kernel-data.json", "{\"param\":" + deep);
    writeText("crashes", "ControlChangeMap", "deep.ccmap",
              "{\"cc_map\":" + std::string(30000, '[') + "1" + std::string(30000, ']') + "}");
    writeText("crashes", "SetupManifest", "deep-readme.json", "{\"processor\":" + std::string(50000, '{'));
    // Tempo 0xFFFFFF, one tick a quarter and a delta of 0x0FFFFFFF: 4.5e9 seconds.
    write("crashes", "MidiFile", "endless.mid",
          midiFile(0, 1, {{0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F,
                           0x90, 60,   100,  0x00, 0x80, 60,   0,    0x00, 0xFF, 0x2F, 0x00}}));
    // 6,000 maximal deltas: more frames at 384 kHz than 64 bits count.
    Bytes overflow = {0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0x00, 0x90, 60, 100};
    for (int i = 0; i < 6000; ++i)
        overflow.insert(overflow.end(), {0xFF, 0xFF, 0xFF, 0x7F, 60, 100});
    overflow.insert(overflow.end(), {0x00, 0xFF, 0x2F, 0x00});
    write("crashes", "MidiFile", "overflow.mid", midiFile(0, 1, {overflow}));
}

// The keyboard's tiny bank and its damaged forms, for both bank targets.
void krevisBankSeeds() {
    using namespace velmar::pellux::PCM;
    const KrevisBankWriter tiny = fixtures::tinyResidentBank();
    const Bytes whole = concat({lengthPrefixed(tiny.multisampleParameters()), lengthPrefixed(tiny.sampleParameters()),
                                tiny.sampleData()});
    write("corpus", "KrevisBankFiles", "tiny.bank", whole);
    write("corpus", "KrevisBankParameters", "tiny.bank",
          concat({lengthPrefixed(tiny.multisampleParameters()), tiny.sampleParameters()}));
    // A zone of an odd number of bytes was read one byte past its buffer.
    const auto odd = fixtures::oddLengthZoneBank();
    write("crashes", "KrevisBankFiles", "odd-zone.bank",
          concat({lengthPrefixed(odd.multisampleParameters), lengthPrefixed(odd.sampleParameters),
                  odd.sampleData}));
    int number = 0;
    for (const auto& bank : fixtures::damagedBanks()) {
        const std::string name = "damaged" + std::to_string(number++) + ".bank";
        write("corpus", "KrevisBankFiles", name,
              concat({lengthPrefixed(bank.multisampleParameters), lengthPrefixed(bank.sampleParameters),
                      bank.sampleData}));
        write("corpus", "KrevisBankParameters", name,
              concat({lengthPrefixed(bank.multisampleParameters), bank.sampleParameters}));
    }
}

// The keyboard's bank chunk: deflated, plain, and a cut stream.
void krevisChunkSeeds() {
    using velmar::sorvik::plugin::krevis::KrevisAllData;
    KrevisAllData image;
    const uint8_t* data = nullptr;
    const size_t size = image.GetChunk(&data, false);
    const Bytes deflated(data, data + size);
    write("corpus", "KrevisChunk", "default.chunk", deflated);
    write("corpus", "KrevisChunk", "cut.chunk", Bytes(deflated.begin(), deflated.begin() + long(size / 3)));
    Bytes plain(image.Image(), image.Image() + KrevisAllData::kImageSize);
    write("corpus", "KrevisChunk", "plain.chunk", plain);
    Bytes legacy = deflated;
    legacy[24] = 0;
    legacy[25] = 0;
    write("corpus", "KrevisChunk", "legacy.chunk", legacy);
}

// The tiny Feldane PCM bank and its damaged metadata, with the first sample file behind.
void feldaneBankSeeds() {
    using namespace Clarent::feldane;
    const FeldaneBankWriter tiny = fixtures::TinyBank();
    const Bytes samples = tiny.sampleFiles().at(0);
    write("corpus", "FeldaneMetaData", "tiny.bank", concat({lengthPrefixed(tiny.metaData()), samples}));
    for (int damage = 0; damage <= int(fixtures::Damage::SampleOutOfRange); ++damage)
        write("corpus", "FeldaneMetaData", "damaged" + std::to_string(damage) + ".bank",
              concat({lengthPrefixed(fixtures::DamagedMetaData(fixtures::Damage(damage))), samples}));
}

// SysEx dumps of the wave-sequence instrument: each kind alone, a file of several, a bad
// checksum, a message cut short and one with garbage behind; and card library overlays.
void brenikLibrarySeeds() {
    using velmar::brenik::testing::sysExMessage;
    using velmar::brenik::testing::operator+;
    for (uint8_t function : {0x40, 0x49, 0x4C, 0x4D, 0x51, 0x54, 0x5A, 0x5C, 0x61})
        write("corpus", "BrenikSysEx", "kind" + std::to_string(function) + ".syx", sysExMessage(function, {}, 1, 2));
    Bytes bank(8'784);
    bank[1] = 1, bank[544 + 17 + 1] = 2, bank[544 + 34 + 1] = 0;
    write("corpus", "BrenikSysEx", "waveseq.syx", sysExMessage(0x54, bank, 0));
    write("corpus", "BrenikSysEx", "several.syx", sysExMessage(0x5C) + sysExMessage(0x40) + sysExMessage(0x54, bank, 2));
    Bytes bad = sysExMessage(0x5C);
    bad[45] ^= 1;
    write("corpus", "BrenikSysEx", "checksum.syx", bad);
    const Bytes patch = sysExMessage(0x40);
    write("corpus", "BrenikSysEx", "cut.syx", Bytes(patch.begin(), patch.begin() + 400));
    write("corpus", "BrenikSysEx", "garbage.syx", patch + Bytes{0xF0, 0x42, 0x30, 0x28, 0x50, 1, 2});
    write("corpus", "BrenikCardLibrary", "short.cards", Bytes{1, 2});
    write("corpus", "BrenikCardLibrary", "header.cards", Bytes{0, 0, 0, 0, 'F', 'a', 'c'});
    // Over the first wave sequence of bank 0 (offset 12,091,576): a link beyond the slots.
    write("corpus", "BrenikCardLibrary", "link.cards", Bytes{0xB8, 0x80, 0xB8, 0x00, 0x00, 0x80});
}

// The wave-sequence instrument's chunks (a kind byte, then patches of offset, length and
// bytes over the image of that kind) and files (a reader byte, then the file).
void brenikHostSeeds() {
    auto patch = [](Bytes& seed, uint32_t offset, const Bytes& bytes) {
        for (int i = 0; i < 4; ++i) seed.push_back(uint8_t(offset >> (8 * i)));
        seed.push_back(uint8_t(bytes.size()));
        seed.insert(seed.end(), bytes.begin(), bytes.end());
    };
    auto le32 = [](uint32_t v) { return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; };
    auto be32 = [](uint32_t v) { return Bytes{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; };
    const Bytes tuning450 = {0x00, 0x00, 0xE1, 0x43};
    for (int kind = 0; kind < 2; ++kind) write("corpus", "ZoltryState", "kind" + std::to_string(kind) + ".seed", Bytes{uint8_t(kind)});
    // Workstation libraries, best bank and preset images: whole, one byte short, and with a
    // record that names foreign slots and numbers.
    const uint32_t zoltryLibrary = 1770260, zoltryBest = 186900;
    const uint32_t zoltryPresets[3] = {1246120, 818800, 241527};
    for (int kind = 0; kind < 3; ++kind) {
        const uint32_t whole = kind == 2 ? zoltryBest : zoltryLibrary;
        write("corpus", "ZoltryLibrary", "kind" + std::to_string(kind) + "-whole.seed", concat({Bytes{uint8_t(kind)}, le32(whole)}));
        write("corpus", "ZoltryLibrary", "kind" + std::to_string(kind) + "-short.seed", concat({Bytes{uint8_t(kind)}, le32(whole - 1)}));
        write("corpus", "ZoltryPreset", "kind" + std::to_string(kind) + "-whole.seed", concat({Bytes{uint8_t(kind)}, le32(zoltryPresets[kind])}));
        write("corpus", "ZoltryPreset", "kind" + std::to_string(kind) + "-short.seed", concat({Bytes{uint8_t(kind)}, le32(zoltryPresets[kind] - 1)}));
    }
    // A library program in drum mode on a kit past the bank, its oscillators on slot 39.
    write("corpus", "ZoltryLibrary", "kind0-odd-program.seed",
          concat({Bytes{0}, le32(zoltryLibrary), le32(1515800 + 13), Bytes{7, 2, 0, 39, 200, 0, 250, 99}}));
    // A card combination whose part 0 plays slot 30's program 150, a full program with
    // multisound bank 41 number 255.
    write("corpus", "ZoltryPreset", "kind0-foreign-part.seed",
          concat({Bytes{0}, le32(zoltryPresets[0]), le32(42 + 206 * 0), Bytes{2, 30, 150}}));
    write("corpus", "ZoltryPreset", "kind1-odd-program.seed",
          concat({Bytes{1}, le32(zoltryPresets[1]), le32(240300 + 13), Bytes{6, 2, 0, 41, 255, 0, 41}}));
    for (int kind = 0; kind < 5; ++kind) write("corpus", "ZoltryVstFile", "kind" + std::to_string(kind) + ".seed", Bytes{uint8_t(kind)});
    for (int kind = 0; kind < 24; ++kind) write("corpus", "ZoltryItemFile", "kind" + std::to_string(kind) + ".seed", Bytes{uint8_t(kind)});
    for (int kind = 0; kind < 16; ++kind) write("corpus", "ZoltrySysex", "kind" + std::to_string(kind) + ".seed", Bytes{uint8_t(kind)});
    for (int kind = 0; kind < 6; ++kind) write("corpus", "BrenikChunk", "kind" + std::to_string(kind) + ".seed", Bytes{uint8_t(kind)});
    Bytes edit{0};
    patch(edit, 20, tuning450);
    patch(edit, 64, le32(7));
    write("corpus", "BrenikChunk", "edit-settings.seed", edit);
    Bytes badPerformance{0};
    patch(badPerformance, 656, Bytes{9});
    write("corpus", "BrenikChunk", "edit-bad-performance.seed", badPerformance);
    // A first step of oscillator 0 of part 0's patch that links to itself.
    Bytes cycle{0};
    patch(cycle, 994 + 205 + 90 + 84, Bytes{0, 1});
    patch(cycle, 994 + 205 + 90 + 84 + 17 + 17, Bytes{0, 1});
    write("corpus", "BrenikChunk", "edit-cycle.seed", cycle);
    Bytes globals{2};
    patch(globals, 99848, Bytes{0x00, 0x00, 0x80, 0x3F});
    patch(globals, 99852, tuning450);
    write("corpus", "BrenikChunk", "globals.seed", globals);
    Bytes patches{3};
    patch(patches, 27166 + 14910, Bytes{'O', 'l', 'd'});
    write("corpus", "BrenikChunk", "patches.seed", patches);
    // Bank 0 wave sequence 0 chains slots 130 and 200 of its 256-slot table.
    Bytes performances{4};
    const uint32_t ex = 71896, steps = ex + 544;
    patch(performances, 16, Bytes{'O', 'l', 'd'});
    patch(performances, ex, Bytes{0, 130});
    patch(performances, steps + 130 * 17, Bytes{0, 200, 0, 0, 0xFF, 0xFF});
    patch(performances, steps + 200 * 17, Bytes{0, 0, 0, 130, 0xFF, 0xFF});
    write("corpus", "BrenikChunk", "performances.seed", performances);

    Bytes bank{3};
    write("corpus", "BrenikFiles", "empty-bank.seed", bank);
    Bytes globalsBank{3};
    Bytes image(100488, 0);
    std::memcpy(image.data(), "MVAL", 4);
    std::memcpy(image.data() + 4, be32(100488).data(), 4);
    image[8] = 1, image[9] = 6;
    globalsBank.insert(globalsBank.end(), image.begin(), image.end());
    write("corpus", "BrenikFiles", "globals-bank.seed", globalsBank);
    Bytes preset{1};
    Bytes header(60, 0);
    std::memcpy(header.data(), "CcnK", 4);
    std::memcpy(header.data() + 8, "FPCh", 4);
    std::memcpy(header.data() + 16, "VQMV", 4);
    preset.insert(preset.end(), header.begin(), header.end());
    write("corpus", "BrenikFiles", "preset.seed", preset);
    Bytes foreign{0};
    Bytes bankHeader(160, 0);
    std::memcpy(bankHeader.data(), "CcnK", 4);
    std::memcpy(bankHeader.data() + 8, "FBCh", 4);
    std::memcpy(bankHeader.data() + 16, "ABCD", 4);
    foreign.insert(foreign.end(), bankHeader.begin(), bankHeader.end());
    write("corpus", "BrenikFiles", "foreign-bank.seed", foreign);
    Bytes huge{0};
    std::memcpy(bankHeader.data() + 16, "VQMV", 4);
    std::memcpy(bankHeader.data() + 156, be32(0x7FFFFFF0).data(), 4);
    huge.insert(huge.end(), bankHeader.begin(), bankHeader.end());
    write("corpus", "BrenikFiles", "huge-chunk.seed", huge);
    Bytes ram{2, 'M', 'V', 'r', 'a', 0x00, 0x02, 0x80, 0xCC, 0x01, 0x06, 0, 0, 0, 0, 0, 0};
    write("corpus", "BrenikFiles", "memory-data.seed", ram);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: fuzz_corpus <output> <TestSynth Resources> <Palvio Resources> "
                             "<drum data Resources>\n");
        return 2;
    }
    output = argv[1];
    seeds(argv[2], argv[3]);
    drumDataSeeds(argv[4]);
    drumChunkSeeds();
    krevisBankSeeds();
    krevisChunkSeeds();
    feldaneBankSeeds();
    brenikLibrarySeeds();
    brenikHostSeeds();
    pastCrashes();
    return failures == 0 ? 0 : 1;
}
