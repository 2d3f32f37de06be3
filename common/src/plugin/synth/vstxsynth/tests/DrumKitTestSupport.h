// A drum data folder written into a temporary bundle for the engine's tests, and a kit built
// on it with its master stage open.
#pragma once

#include "DrumFolderFixture.h"
#include "foundation/Containers.h"
#include "plugin/synth/vstxsynth/SorvikDrumKit.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace drumtest {

using namespace velmar::sorvik::plugin::cadrix;

using Drum = drum_rom_gen::DrumSound;

// A decaying tone of n frames: a short drum of its own pitch.
inline std::vector<int16_t> Tone(int n, double period, double amplitude = 20000.0) {
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = int16_t(
            std::lround(amplitude * std::sin(6.283185307179586 * i / period) * std::exp(-4.0 * i / n)));
    return v;
}

inline std::vector<int16_t> Constant(int n, int16_t value) {
    return std::vector<int16_t>(size_t(n), value);
}

// Eight distinct mono drums of a few thousand frames.
inline std::vector<Drum> EightDrums() {
    std::vector<Drum> drums;
    for (int i = 0; i < 8; ++i)
        drums.push_back({"Drum " + std::to_string(i), 0, 44100, Tone(2000 + 300 * i, 20.0 + 7.0 * i), {}});
    return drums;
}

// A temporary bundle whose resources hold the folder "TestPCM", and its ROM.
class DrumBundle {
public:
    explicit DrumBundle(const std::vector<Drum>& drums, const std::string& folder = "TestPCM") {
        fnd::Containers::setRoot(fixture_.resources() + "/../../home");
        fixture_.writeSounds(folder, drums);
        rom_ = std::make_unique<DrumPCMROM>(folder);
    }
    DrumPCMROM* rom() const { return rom_.get(); }

private:
    DrumFolderFixture fixture_;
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

// A kit of `lanes` lanes on the drums, its master stage open and (unless asked otherwise)
// every lane sending dry; voice 0 is entry 0 of block 0.
struct KitHarness {
    explicit KitHarness(const std::vector<Drum>& drums = EightDrums(), int lanes = 8, bool dry = true)
        : bundle(drums), kit(44100.0f, bundle.rom(), lanes, 264600) {
        for (int l = 0; dry && l < lanes; ++l)
            SetLane(kit, l, Q53710DrumParameterInfo::kFXSend, 0);
        SetMaster(kit, 101);
    }
    StereoDrumSynth::VoiceParameterSOA& voices() { return kit.domainData().block(0); }
    void frames(int n) { Render(kit, left, right, n); }

    DrumBundle bundle;
    SorvikDrumKit kit;
    std::vector<float> left, right;
};

} // namespace drumtest
