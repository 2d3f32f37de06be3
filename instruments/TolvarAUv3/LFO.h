// The low-frequency oscillator of the effect units: four independent lanes computed together
// in four-lane vectors, one sample per call. Each lane has its own waveform (nineteen shapes,
// classic, table-based, stepped, sample-and-hold and random), a free rate from 0.001 to 32 Hz
// or a tempo-synced note length, a curvature, a fade-in after a reset, a start phase with an
// optional random start, and a reset on pad trigger. Its random generators are seeded from
// the host clock and the LFO's index within its owner, so a fixed clock repeats a render.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "TolvarAUv3/EffectorBase.h"

namespace velmar::tarnvex {

// Per-sample state of the four lanes that the waveforms read and move.
struct LfoSubRateParams {
    alignas(16) std::array<float, 4> phase{};
    std::array<float, 4> previousPhase{};
    std::array<float, 4> previousLevel{};
    std::array<float, 4> level{};
    std::array<float, 4> timeFactor{};
    std::array<int32_t, 4> wrap{};
    std::array<float, 4> fadeGain{};
    std::array<float, 4> fadeIncrement{};
    std::array<uint32_t, 4> randomIndex{};
    std::array<float, 4> newRandom{};
};

// One LFO parameter for a presentation layer: the shared descriptor with its value text.
struct LfoParameterDescriptor {
    std::string (*valueToText)(float value, int) = nullptr;
    EffectorParameterDescriptor record;
    uint8_t flagE = 0;
};

class LFO {
public:
    static constexpr int kLanes = 4;
    static constexpr int kWaveforms = 19;
    static constexpr int kNotes = 25;
    static constexpr int kTableSize = 130;
    enum Parameter : uint32_t {
        kWaveForm,
        kFrequency,
        kSyncSwitch,
        kSyncNote,
        kCurve,
        kFade,
        kReset,
        kStartPhaseRandom,
        kStartPhase,
        kParameters
    };
    enum Waveform : int32_t {
        kTriangle,
        kSawDown,
        kSawUp,
        kSquare,
        kSine,
        kGuitar,
        kExpTri,
        kExpSawDown,
        kExpSawUp,
        kStepTri4,
        kStepTri6,
        kStepSaw4,
        kStepSaw6,
        kSHLevel,
        kSHLevelTime,
        kSHTime,
        kRandLevel,
        kRandLevelTime,
        kRandTime
    };
    using LaneMask = std::array<bool, kLanes>;
    using Table = std::array<float, kTableSize>;

    // `index` tells the LFOs of one owner apart in their seeds.
    LFO(float sampleRate, LaneMask lanes, uint32_t index = 0) noexcept;

    // lane < 0 sets all four lanes; index 9 or more is ignored.
    void setParameter(uint32_t index, float value, int32_t lane) noexcept;
    void setTempo(float bpm) noexcept;
    // When on: every lane with pad reset 1 resets at the next sample.
    void trigger(bool on) noexcept;
    void ResetProcess(int lane, uint32_t commonSeed) noexcept;
    void processSample() noexcept;
    // The lane's unipolar output (0..1); 0 for a waveform index outside 0..18.
    float getLFOValue(int lane) const noexcept;
    std::array<float, kLanes> getLFOValues() const noexcept;
    // Runs a lane up to the host timeline's position within the sync loop; false without a
    // valid, non-negative host position.
    bool syncPhaseWithHostTimeline_(int lane, uint32_t seed) noexcept;
    // The host position the timeline alignment reads (no owner in this system sets it).
    void setHostTimeline(bool sync, bool positionValid, double beats) noexcept;

    // The free rate of a knob value, 0.001 Hz at 0, 1 Hz at 0.3, 32 Hz at 1.
    static float frequencyOf(float knob) noexcept;
    // The knob value of a typed rate in Hz (0 above 32 Hz).
    static float rateTextValue(const std::string& text);
    // Cycles per whole note of a note length 0..24 ("4/1" .. "1/64").
    static float cyclesPerWholeNote(int note) noexcept;
    static const std::array<float, kNotes>& descendingNotes() noexcept;
    // 0.25 x 2^(k/32) to four decimals, k = 0..127.
    static float timeFactor(uint32_t k) noexcept;
    // The random step x -> 196314165 x + 907633515.
    static constexpr uint32_t nextRandom(uint32_t x) noexcept { return 196314165u * x + 907633515u; }
    static const Table& sineTable() noexcept;
    static const Table& guitarTable() noexcept;
    static const Table& expTriTable() noexcept;
    static const Table& expSawDownTable() noexcept;
    static const Table& expSawUpTable() noexcept;
    static const std::array<LfoParameterDescriptor, kParameters>& descriptors();
    // The value text of a parameter ("INVALID" for a value outside its list).
    static std::string valueText(uint32_t index, float value);
    static const char* waveformName(int waveform) noexcept;
    static const char* noteName(int note) noexcept;

    float increment(int lane) const noexcept { return increment_[size_t(lane)]; }
    float frequency(int lane) const noexcept { return frequency_[size_t(lane)]; }
    float startPhase(int lane) const noexcept { return startPhase_[size_t(lane)]; }
    float phase(int lane) const noexcept { return sub_.phase[size_t(lane)]; }
    float fadeGain(int lane) const noexcept { return sub_.fadeGain[size_t(lane)]; }
    bool linked(int lane) const noexcept { return link_[size_t(lane)] != 0; }
    uint32_t laneSeed(int lane) const noexcept { return laneSeed_[size_t(lane)]; }
    uint32_t globalSeed() const noexcept { return globalSeed_; }

private:
    void updateCoef_(uint32_t index, int lane) noexcept;
    void updateIncrement_(int lane) noexcept;
    void updateLinks_() noexcept;
    void advance_(int lane) noexcept;
    float wave_(int waveform, int lane, bool cycleStart) noexcept;

    alignas(16) std::array<int32_t, kLanes> waveform_{};
    std::array<float, kLanes> increment_{};
    std::array<float, kLanes> shape_{};
    std::array<float, kLanes> fadeLength_{};
    std::array<int32_t, kLanes> phaseRandom_{};
    std::array<float, kLanes> startPhase_{};
    std::array<int32_t, kLanes> padReset_{};
    std::array<int32_t, kLanes> resetRequest_{};
    std::array<std::array<float, kLanes>, kWaveforms> outputs_{};
    std::array<double, kLanes> smoothedIncrement_{};
    std::array<float, kLanes> frequency_{};
    std::array<int32_t, kLanes> sync_{};
    std::array<int32_t, kLanes> syncNote_{};
    std::array<uint32_t, kLanes> laneSeed_{};
    std::array<int32_t, kLanes> link_{};
    std::array<float, kLanes> pendingShift_{};
    float tempo_ = 120.0f;
    float sampleRate_;
    std::array<std::array<float, kLanes>, kParameters> values_{};
    LfoSubRateParams sub_;
    uint32_t globalSeed_ = 0;
    bool hostPositionValid_ = false;
    double hostPosition_ = 0.0;
    uint32_t sampleCounter_ = 0;
    bool hostSync_ = false;
    int32_t syncLoopIndex_ = 6;
    LaneMask lanes_;
    // Bit k set: some lane plays waveform k.
    uint32_t usedWaveforms_ = 0;
};

} // namespace velmar::tarnvex
