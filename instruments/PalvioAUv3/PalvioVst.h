#pragma once

// The Palvio instrument as the runtime sees it: the family's instrument class
// (synth/FamilyVst.h) with the first generation's layout: 121 flat parameters, two
// 16-bit insert-effect slots of four values each, Palvio's chunk (data version 1539) and
// its tone generator. Dallow, Yorvin and Glenth are the same class with their own
// FamilyIdentity.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "PalvioAUv3/PalvioChunk.h"
#include "PalvioAUv3/PalvioParameterTables.h"
#include "PalvioAUv3/PalvioTG.h"
#include "effects/CadrixMultiEffector.h"
#include "plugin/MidiMessage.h"
#include "synth/FamilyToneGenerator.h"
#include "synth/FamilyVst.h"

namespace velmar::sorvik::plugin::palvio {

using synth::PARAM_INFO;

// What the family's instrument class takes from Palvio's generation.
struct PalvioFamily {
    using Tables = PalvioParameterTables;
    using Chunk = PalvioChunk;
    using Effect = velmar::sorvik::plugin::cadrix::effects::CadrixMultiEffector;
    using Sample = int16_t; // the effect slots' samples
    using ToneGenerator = PalvioTG;

    // What makes an instrument of the skeleton family differ from Palvio: its code (unique
    // ID and chunk code), data version and the migration step that reaches it, names, and
    // its tone generator.
    struct Identity {
        uint32_t code = PalvioChunk::kInstrumentCode;
        int32_t dataVersion = PalvioChunk::kDataVersion;
        const char* diagnosticName = "PalvioVst";
        const char* productName = "Brasko";
        // Creates the tone generator; null creates a PalvioTG.
        std::unique_ptr<synth::FamilyToneGenerator> (*makeToneGenerator)() = nullptr;
        // Upgrades a block stored before dataVersion after Palvio's own steps; null: none.
        void (*migrateAfterPalvio)(uint8_t* block, int32_t storedVersion) = nullptr;
        // The description of program row `index` given the multisound count; null keeps
        // the family's rows.
        synth::PARAM_DESC (*progRow)(int index, int multisoundCount) = nullptr;
        // Upgrades a block stored at PalvioChunk::kMigrateUpTo or lower in place, in place
        // of Palvio's steps; null runs Palvio's.
        void (*migrateOldData)(uint8_t* block) = nullptr;
    };

    static constexpr int kNumParams = 121;
    static constexpr int kFlatFx2 = 113;
    static constexpr int kFlatMisc = 117;
    static constexpr int kFxValues = 4;
    static constexpr int kControllerRows[16][2] = {{7, 94},  {10, 93}, {18, 0},  {22, 18}, {23, 60}, {26, 61},
                                                   {70, 34}, {71, 25}, {72, 35}, {73, 32}, {74, 24}, {75, 33},
                                                   {79, 26}, {85, 27}, {87, 59}, {88, 62}};
    // Every slot value takes part in the comparison with the stored program.
    static constexpr uint8_t kFxCompare[kFxValues] = {1, 1, 1, 1};
    // The slot keeps the integer values of Edit1 and Edit2 across a type change: those two
    // are read back into the edit buffer.
    static constexpr int kFirstFxReadBack = 2;
    // The Init program's slot values stay 0.
    static constexpr bool kInitProgramTakesSlotDefaults = false;
    // The first program selection after set-up (the host's, or a loaded state) does not fade.
    static constexpr bool kFirstLoadAfterInitialize = true;

    static int32_t DataVersion(const Identity& identity) noexcept { return identity.dataVersion; }
    static auto& Parameters(Effect& effect) noexcept { return *effect.getParameterIF(); }
    static void Process(Effect& effect, int16_t* left, int16_t* right, uint32_t frames) noexcept {
        effect.ProcessReplacing(left, right, frames);
    }
    static void Events(Effect& effect, std::vector<velmar::pelk::MidiMessage>& messages) noexcept {
        effect.processEvents(&messages);
    }
    // The PCM rows count the tone generator's multisounds (at least one, silent, choice).
    static synth::PARAM_DESC ProgRow(const Identity& identity, int index,
                                     const synth::FamilyToneGenerator* tg);
    // The slot's name and type word, byte for byte.
    static bool SlotRecordsEqual(const uint8_t* edit, const uint8_t* stored) noexcept;
    static bool NeedsMigration(const uint8_t* block, const Identity& identity) noexcept;
    static void Migrate(uint8_t* block, const Identity& identity) noexcept;
};

class PalvioVst : public synth::FamilyVst<PalvioFamily> {
public:
    using CadrixMultiEffector = PalvioFamily::Effect;
    using FamilyVst::FamilyVst;

    PalvioTG& TG() { return ToneGeneratorAs<PalvioTG>(); }
};

} // namespace velmar::sorvik::plugin::palvio

extern template class velmar::sorvik::plugin::synth::FamilyVst<velmar::sorvik::plugin::palvio::PalvioFamily>;
