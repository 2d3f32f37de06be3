// fuzz_corpus <output> <TestSynth Resources> <Palvio Resources>
//
// Writes the fuzz targets' seed corpora, from the data files the build generates and a
// few inputs made here, into <output>/corpus/<Target>/, and the inputs that once broke a
// parser into <output>/crashes/<Target>/. A new crash input found by fuzzing is added to
// pastCrashes() below, so it is replayed by every test run from then on.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/Data.h"
#include "plugin/KernelProgramState.h"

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
    Bytes out = {uint8_t(bytes.size()), uint8_t(bytes.size() >> 8)};
    out.insert(out.end(), bytes.begin(), bytes.end());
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
}

// Inputs that once crashed or hung a parser.
void pastCrashes() {
    const std::string deep(100000, '[');
    writeText("crashes", "HostState", "deep-state.json", "{\"kernelData\":" + deep);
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_corpus <output> <TestSynth Resources> <Palvio Resources>\n");
        return 2;
    }
    output = argv[1];
    seeds(argv[2], argv[3]);
    pastCrashes();
    return failures == 0 ? 0 : 1;
}
