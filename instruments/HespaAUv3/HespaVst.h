#pragma once

// The Hespa instrument as the runtime sees it: the family's instrument class
// (synth/FamilyVst.h) with the second generation's layout: 147 flat parameters, two
// 32-bit integer insert slots of the modelling effects with 17 values each, the
// skeleton's chunk (data version 1538) and Hespa's tone generator. Other instruments of
// the family use the same class with their own FamilyIdentity (code, names, tone
// generator, rows).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "HespaAUv3/HespaParameterTables.h"
#include "HespaAUv3/HespaTG.h"
#include "effects32/Q53710FxMultiEffector.h"
#include "plugin/MidiMessage.h"
#include "synth/FamilyToneGenerator.h"
#include "synth/FamilyVst.h"
#include "synth/SynthBankChunk.h"

namespace velmar::sorvik::plugin::hespa {

using synth::PARAM_INFO;

// What the family's instrument class takes from Hespa's generation.
struct HespaFamily {
    using Tables = HespaParameterTables;
    using Chunk = synth::SynthBankChunk;
    using Effect = velmar::VstXEffect::Q53710FxMultiEffector;
    using Sample = int32_t; // the effect slots' samples
    using ToneGenerator = HespaTG;

    // What makes an instrument of the family differ from Hespa: its code (unique ID and
    // chunk code), names, tone generator and the program rows whose description differs.
    struct Identity {
        uint32_t code = synth::ChunkCode("HESP");
        const char* diagnosticName = "HespaVst";
        const char* productName = "Hespa";
        // Creates the tone generator; null creates a HespaTG.
        std::unique_ptr<synth::FamilyToneGenerator> (*makeToneGenerator)() = nullptr;
        // The description of program row `index`; null keeps Hespa's rows.
        synth::PARAM_DESC (*progRow)(int index) = nullptr;
    };

    static constexpr int kNumParams = 147;
    static constexpr int kFlatFx2 = 126;
    static constexpr int kFlatMisc = 143;
    static constexpr int kFxValues = 17;
    static constexpr int kControllerRows[17][2] = {{7, 94},  {10, 93}, {11, 96}, {18, 0},  {22, 18}, {23, 60},
                                                   {26, 61}, {70, 34}, {71, 25}, {72, 35}, {73, 32}, {74, 24},
                                                   {75, 33}, {79, 26}, {85, 27}, {87, 59}, {88, 62}};
    static constexpr const uint8_t* kFxCompare = HespaParameterTables::sm_amProgFxCompare;
    // A new effect type brings its own defaults: every value after the type is read back.
    static constexpr int kFirstFxReadBack = 1;
    // The Init program's slot values are what a slot reports for the first effect type, so
    // that a program compares equal to itself once the slot has been read back.
    static constexpr bool kInitProgramTakesSlotDefaults = true;
    // Set-up selects its program without a fade, and so does a loaded state; a program
    // change by the host after set-up fades.
    static constexpr bool kFirstLoadAfterInitialize = false;

    static int32_t DataVersion(const Identity&) noexcept { return synth::SynthBankChunk::kDataVersion; }
    static Effect& Parameters(Effect& effect) noexcept { return effect; }
    static void Process(Effect& effect, int32_t* left, int32_t* right, uint32_t frames) noexcept {
        int32_t* io[2] = {left, right};
        effect.Process(io, frames);
    }
    static void Events(Effect& effect, std::vector<velmar::pelk::MidiMessage>& messages) noexcept {
        effect.processEvents(messages);
    }
    // The PCM rows hold a single value: there is no PCM waveform set.
    static synth::PARAM_DESC ProgRow(const Identity& identity, int index, const synth::FamilyToneGenerator*);
    // The slot's type word and its name up to the terminator.
    static bool SlotRecordsEqual(const uint8_t* edit, const uint8_t* stored) noexcept;
    static bool NeedsMigration(const uint8_t* block, const Identity&) noexcept {
        return synth::SynthBankChunk::NeedsMigration(block);
    }
    static void Migrate(uint8_t* block, const Identity&) noexcept {
        synth::SynthBankChunk::MigrateOldData(block);
    }
};

class HespaVst : public synth::FamilyVst<HespaFamily> {
public:
    using Q53710FxMultiEffector = HespaFamily::Effect;
    using FamilyVst::FamilyVst;

    static constexpr uint32_t kInstrumentCode = synth::ChunkCode("HESP");

    // Hespa's tone generator (throws std::bad_cast for another instrument of the family).
    HespaTG& TG() { return ToneGeneratorAs<HespaTG>(); }
};

} // namespace velmar::sorvik::plugin::hespa

extern template class velmar::sorvik::plugin::synth::FamilyVst<velmar::sorvik::plugin::hespa::HespaFamily>;
