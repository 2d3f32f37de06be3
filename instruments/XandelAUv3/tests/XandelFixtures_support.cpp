/*
 * Creates short decaying tones as WAV files and drives an engine that plays them. The files are
 * written once per process and each Rig imports them into its own library, then gives the first
 * six pads one sound each. Tests queue events with note() and change(), and render() hands both
 * queues to the engine for one block.
 */
#include "XandelFixtures.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace xandel_fixtures {

namespace fs = std::filesystem;
using velmar::sorvik::plugin::xandel::Xandel;

void writeWav(const std::string& path, const std::vector<int16_t>& mono) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    // Numbers go out in the host's byte order, so the host must be little-endian as WAV requires.
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = uint32_t(mono.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4000 samples are 8000 data bytes, 8036 here
    // and 8044 in the file.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is PCM, then one channel, 44100 Hz, 88200 bytes per second, 2 bytes per frame and
    // 16 bits.
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(mono.data()), std::streamsize(bytes));
}

std::string sampleRoot() {
    // The static initialiser runs on the first call only; later calls just return the path.
    static const std::string root = [] {
        // Imported from for the whole process, removed when it ends.
        const std::string r = (processFolder("xandel") / "PCM").string();
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 3; ++s) {
                const std::string folder = r + "/0" + std::to_string(c + 1) + " Cat" + std::to_string(c) +
                                           "/Sound " + std::to_string(s);
                // Gives the six sounds distinct pitches from 100 to 600 Hz.
                const float hz = 100.0f * float(1 + 3 * c + s);
                for (int take = 0; take < 2; ++take) {
                    std::vector<int16_t> data(take ? 8000 : 4000);
                    for (size_t i = 0; i < data.size(); ++i)
                        data[i] = int16_t((take ? 6000.0f : 16000.0f) * std::exp(-float(i) / 1500.0f) *
                                          std::sin(6.2831853f * hz * float(i) / 44100.0f));
                    writeWav(folder + (take ? "/Amb.wav" : "/Dry.wav"), data);
                }
            }
        return r;
    }();
    return root;
}

Rig::Rig() {
    library.importFrom(sampleRoot());
    engine = std::make_unique<Xandel>(44100.0f, 20.0f, Xandel::EGTimeSettings{}, 20, 1);
    // The engine is given a pointer to the library, which is declared before it in Rig and so is
    // destroyed after it.
    engine->setSampleLibrary(&library);
    // Pad 4 takes category 1, item 1. Pads 6 to 9 get no sound, so tests that need audio use notes
    // 36 to 41.
    for (int pad = 0; pad < 6; ++pad) {
        auto* item = library.getListByCategory(pad / 3)->getListItem(pad % 3);
        engine->setIdParameter(2 * pad * Xandel::kPartFields, item->identifierOfDry());
        engine->setIdParameter((2 * pad + 1) * Xandel::kPartFields, item->identifierOfAmb());
    }
}

void Rig::note(int number, int velocity, uint32_t time) {
    // Velocity 0 queues a note-off.
    midi.emplace_back(uint8_t(velocity ? 0x90 : 0x80), uint8_t(number), uint8_t(velocity), time);
}

void Rig::change(int index, float value, uint32_t time) {
    velmar::pelk::ValueChange<float> c;
    c.index = index;
    c.value = value;
    // The offset counts frames from the start of the next rendered block.
    c.offset = time;
    ring.push(c);
}

std::vector<float> Rig::render(uint32_t frames) {
    std::vector<float> left(frames), right(frames);
    float* outputs[2] = {left.data(), right.data()};
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.frames = frames;
    data.parameterChanges = &ring;
    data.midiInEvents = &midi;
    data.renderingOffline = true;
    engine->process(data);
    midi.clear();
    // The result is 2 * frames long, with the right channel starting at index frames.
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

} // namespace xandel_fixtures
