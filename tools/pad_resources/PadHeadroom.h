// Levels of the pad instruments' programs, measured as the factory sweep measures them: on
// the engine's output taken to 48 kHz through the runtime's rate converter, as a host
// renders it. Loudness: every pad in turn at velocity 100 sits at the suite's reference
// level. Headroom: the drum groove (PadGroove.h) peaks below kDenseCeiling. The generators
// scale a program's pad levels (its macro rows, values level / 127), each pad by the same
// factor, so the balance of the kit stays as authored; where loudness and headroom collide,
// headroom wins.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "padengine/Corvo.h"
#include "plugin/Generator.h"
#include "plugin/PluginMacroControllable.h"

namespace velmar::sorvik::tools::pad {

// The rate the levels are measured at (the sweep's).
inline constexpr float kHostRate = 48000.0f;

// The highest peak the groove may reach at the host rate (-1.5 dBFS). The sweep allows
// 0.89 (-1 dBFS): the margin covers the host placing notes on its own block grid.
inline constexpr float kDenseCeiling = 0.84f;

// The reference loudness (dB RMS) and the band a program sits in around it.
inline constexpr float kReferenceDb = -24.0f;
inline constexpr float kBandDb = 3.0f;
// The wider band of a program whose generator says why it sits there.
inline constexpr float kCharacterBandDb = 6.0f;

struct KitLevels {
    float loudnessDb = -200.0f; // RMS over the pads in turn
    float densePeak = 0.0f;     // of the groove
    double peakAt = 0.0;        // seconds into the groove
    std::vector<float> padDb;   // RMS of each pad over its own quarter second
};

// The tempo of the sweep's phrases (their MIDI files' 120 BPM), which the host passes on.
inline constexpr float kHostTempo = 120.0f;

// What the measure plays: an engine of pads on the keys from 36, driven in render blocks.
class KitEngine {
public:
    virtual ~KitEngine() = default;
    virtual int pads() const = 0;
    // The host tempo, given before every render as the runtime gives it; kits that play
    // nothing in time with the host leave it.
    virtual void setTempo(float /*bpm*/) {}
    virtual void resume() = 0;
    virtual void process(velmar::pelk::ProcessDataStructure<float>& data) = 0;
};

// The pad engine of the pad instruments, sixteen pads.
class CorvoKit final : public KitEngine {
public:
    explicit CorvoKit(velmar::sorvik::plugin::corvo::Corvo& engine) : engine_(engine) {}
    int pads() const override { return 16; }
    void resume() override { engine_.resume(); }
    void process(velmar::pelk::ProcessDataStructure<float>& data) override { engine_.process(data); }

private:
    velmar::sorvik::plugin::corvo::Corvo& engine_;
};

// The sweep's pad phrase at the host rate: every pad from the first note on hit at velocity
// 100 and released a quarter second later, one after the other (the loudness, RMS over the
// pads' quarter seconds), then half a second on the groove with the kit's first pad on key
// 36 (the peak). The engine is reset before and after.
KitLevels measureKit(KitEngine& engine);
inline KitLevels measureKit(velmar::sorvik::plugin::corvo::Corvo& engine) {
    CorvoKit kit(engine);
    return measureKit(kit);
}

struct Balance {
    float factor = 1.0f;         // applied to the level values
    float loudnessDb = 0.0f;     // on the reference phrase, after
    float densePeak = 0.0f;      // of the groove, after
    bool heldByHeadroom = false; // lowered for the kit's headroom
    bool heldByLevels = false;   // raised until a pad reached full level
    bool rebalanced = false;     // the pads not struck at the groove's peak raised more
};

// Scales the level rows by one factor toward the reference loudness, as far as the
// groove's headroom and full level on every pad let it; a kit still short with every pad
// at full level is raised on its master row, when given. `levelRows` holds one row per pad,
// in pad order. A kit still more than 5 dB below the reference, held there by a few pads
// struck where the groove peaks, raises its other pads.
Balance balanceLevels(velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>& processor,
                      KitEngine& engine, const std::vector<size_t>& levelRows,
                      std::optional<size_t> masterRow = std::nullopt);
inline Balance balanceLevels(velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>& processor,
                             velmar::sorvik::plugin::corvo::Corvo& engine, const std::vector<size_t>& levelRows,
                             std::optional<size_t> masterRow = std::nullopt) {
    CorvoKit kit(engine);
    return balanceLevels(processor, kit, levelRows, masterRow);
}

// Prints why a program's balance left it outside the band (nothing when inside).
void reportBalance(const std::string& generator, const std::string& program, const Balance& balance);

} // namespace velmar::sorvik::tools::pad
