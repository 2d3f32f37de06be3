// A drum data folder written into a temporary bundle for the engine's tests, and a kit built
// on it with its master stage open.
#pragma once

#include "TempDir.h"

#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/synth/vstxsynth/SorvikDrumKit.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace drumtest {

using namespace velmar::sorvik::plugin::cadrix;

struct Drum {
    std::string name;
    std::vector<int16_t> left;
    std::vector<int16_t> right; // empty: mono
    int32_t rate = 44100;
};

inline void PutLE(std::string& out, int32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((uint32_t(v) >> (8 * i)) & 0xff));
}

// Writes the four files of a drum data folder holding the drums in order.
inline void WriteDrumFolder(const std::string& dir, const std::vector<Drum>& drums) {
    std::filesystem::create_directories(dir);
    std::string pool, params, table, categories;
    int32_t word = 0;
    int32_t record = 0;
    auto run = [&](const std::vector<int16_t>& words, int32_t rate) {
        for (int16_t w : words) {
            pool.push_back(char((uint16_t(w) >> 8) & 0xff));
            pool.push_back(char(uint16_t(w) & 0xff));
        }
        PutLE(params, word);
        PutLE(params, word + int32_t(words.size()) - 1);
        PutLE(params, rate);
        word += int32_t(words.size());
        return record++;
    };
    for (const Drum& d : drums) {
        const int32_t l = run(d.left, d.rate);
        const int32_t r = d.right.empty() ? 0 : run(d.right, d.rate);
        std::string rec;
        PutLE(rec, d.right.empty() ? 1 : 2);
        char name[12] = {};
        std::memcpy(name, d.name.data(), std::min<size_t>(12, d.name.size()));
        rec.append(name, 12);
        PutLE(rec, l);
        PutLE(rec, r);
        table += rec;
        std::string cat = rec;
        cat[0] = 1;
        categories += cat;
    }
    std::ofstream(dir + "/drumdata.bin", std::ios::binary) << pool;
    std::ofstream(dir + "/sampleparam.bin", std::ios::binary) << params;
    std::ofstream(dir + "/drumparam.bin", std::ios::binary) << table;
    std::ofstream(dir + "/drumparam_category.bin", std::ios::binary) << categories;
}

// A decaying tone of n frames: a short drum of its own pitch.
inline std::vector<int16_t> Tone(int n, double period, double amplitude = 20000.0) {
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = int16_t(std::lround(amplitude * std::sin(6.283185307179586 * i / period) *
                                           std::exp(-4.0 * i / n)));
    return v;
}

inline std::vector<int16_t> Constant(int n, int16_t value) {
    return std::vector<int16_t>(size_t(n), value);
}

// Eight distinct mono drums of a few thousand frames.
inline std::vector<Drum> EightDrums() {
    std::vector<Drum> drums;
    for (int i = 0; i < 8; ++i)
        drums.push_back({"Drum " + std::to_string(i), Tone(2000 + 300 * i, 20.0 + 7.0 * i), {}, 44100});
    return drums;
}

// A temporary bundle whose resources hold the folder "TestPCM".
class DrumBundle {
public:
    explicit DrumBundle(const std::vector<Drum>& drums, const std::string& folder = "TestPCM") : folder_(folder) {
        fnd::Containers::setRoot(temp_.path() + "/home");
        fnd::Bundle::setMain(temp_.path() + "/Test.bundle");
        WriteDrumFolder(temp_.path() + "/Test.bundle/Resources/" + folder, drums);
        rom_ = std::make_unique<DrumPCMROM>(folder);
    }
    DrumPCMROM* rom() const { return rom_.get(); }

private:
    TempDir temp_;
    std::string folder_;
    std::unique_ptr<DrumPCMROM> rom_;
};

// Sets lane parameter `index` of a kit.
inline void SetLane(SorvikDrumKit& kit, int lane, int index, int32_t value) {
    kit.parameterTable(lane)->setParameter(index, value);
}

inline void SetMaster(SorvikDrumKit& kit, int32_t value) {
    kit.parameterTable(SorvikDrumKit::kMasterSlot)->setParameter(0, value);
}

// Renders n frames into left and right.
inline void Render(SorvikDrumKit& kit, std::vector<float>& left, std::vector<float>& right, int n) {
    left.assign(size_t(n), 0.0f);
    right.assign(size_t(n), 0.0f);
    float* out[2] = {left.data(), right.data()};
    kit.processReplacing(nullptr, out, n);
}

} // namespace drumtest
