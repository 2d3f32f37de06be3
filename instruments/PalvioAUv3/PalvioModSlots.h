#pragma once

// The eight modulation slots of the Palvio tone generator: each routes one per-voice
// source (optionally multiplied by a second, modifier source) to one per-voice
// destination with the slot's intensity. The routing is decoded from the "VPatch"
// program parameters; the voice update writes the sources and reads the destinations.

#include <array>
#include <cstddef>

namespace velmar::sorvik::plugin::palvio {

class PalvioModSlots {
public:
    static constexpr int kSlots = 8;
    static constexpr int kVoices = 128;
    static constexpr int kSourceTexts = 160; // values of a "VPatch n Source" row
    static constexpr int kDestinations = 36; // values of a "VPatch n Dest" row, 0 = none

    // Per-voice source arrays, in the order of the plain sources of the source texts
    // (1..13) followed by the bases of the product sources.
    enum Source : int {
        kSrcVelocity,
        kSrcVelocityBipolar,
        kSrcKeyTrack,
        kSrcKeyTrackBipolar,
        kSrcPressure,
        kSrcPressureBipolar,
        kSrcPitchBend,
        kSrcModWheel,
        kSrcModWheelBipolar,
        kSrcMidi1,
        kSrcMidi2,
        kSrcMidi3,
        kSrcMidi4,
        kSrcVcfEg,
        kSrcVcfEgBipolar,
        kSrcVcaEg,
        kSrcVcaEgBipolar,
        kSrcMg1,
        kSrcMg1Bipolar,
        kSrcMg2,
        kSrcMg2Bipolar,
        kSrcNoise,
        kSources
    };

    enum Destination : int {
        kDestNone,
        kDestVcoPitch,
        kDestSlaveVcoPitch,
        kDestVco1Pitch,
        kDestVco2Pitch,
        kDestVco3Pitch,
        kDestVco4Pitch,
        kDestVcoLevel,
        kDestVco1Level,
        kDestVco2Level,
        kDestVco3Level,
        kDestVco4Level,
        kDestNoiseLevel,
        kDestPwWidth,
        kDestPwmIntensity,
        kDestPortamentoTime,
        kDestDetune,
        kDestVcfCutoff,
        kDestVcfResonance,
        kDestVcfEgIntensity,
        kDestVcaGain,
        kDestVcfEgAttack,
        kDestVcfEgDecay,
        kDestVcfEgSustain,
        kDestVcfEgRelease,
        kDestVcfEgDecayRelease,
        kDestVcaEgAttack,
        kDestVcaEgDecay,
        kDestVcaEgSustain,
        kDestVcaEgRelease,
        kDestVcaEgDecayRelease,
        kDestMg1Speed,
        kDestMg2Speed,
        kDestVcoModXMod,
        kDestVcoModFreqMod,
        kDestPanpot
    };

    // One slot: source array, modifier array (-1 = none) and destination (0 = none).
    struct Route {
        int source = -1;
        int modifier = -1;
        int destination = kDestNone;
        bool operator==(const Route&) const = default;
    };

    using SourceTable = float[kSources][kVoices];

    // Decodes a source text index (0..159) and a destination index (0..35); values out
    // of range give an unassigned slot.
    static Route Decode(int sourceText, int destination) noexcept;

    void SetSlot(int slot, int sourceText, int destination) noexcept;
    const Route& Slot(int slot) const noexcept { return slots_[std::size_t(slot & (kSlots - 1))]; }

    // Clears every destination of the voice, then adds each assigned slot in order:
    // d = clamp(d + intensity x source x modifier, -1, 1).
    void Apply(int voice, const SourceTable& sources, const float* intensity) noexcept;

    float Value(int destination, int voice) const noexcept {
        if (destination <= kDestNone || destination >= kDestinations)
            return 0.0f;
        return values_[std::size_t(voice & (kVoices - 1))][std::size_t(destination)];
    }

    // The voice's destinations, indexed by destination (as Value reads them).
    const float* Values(int voice) const noexcept { return values_[std::size_t(voice & (kVoices - 1))]; }

private:
    std::array<Route, kSlots> slots_{};
    // By voice, so that one voice's destinations share a few cache lines.
    float values_[kVoices][kDestinations] = {};
};

} // namespace velmar::sorvik::plugin::palvio
