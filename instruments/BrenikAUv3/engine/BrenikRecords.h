// The engine's performance records: performance, part, patch, oscillator, wave-sequence
// block, header and step. They are packed byte structures (every member is a byte or a
// byte array, so there are no gaps) with big-endian multi-byte fields; the same bytes are
// what the chunks, the memory data and the SysEx import store, and the tone generator
// reads the edit performance in place. Also here: the bank-code and wave-number rules,
// the rate-to-time table and the initial contents the host builds its memory from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A big-endian field of a packed record.
template <class T> struct BrenikBigEndian {
    uint8_t bytes[sizeof(T)];

    T get() const noexcept {
        using U = std::make_unsigned_t<T>;
        U v = 0;
        for (uint8_t b : bytes) v = U((v << 8) | b);
        return T(v);
    }
    void set(T value) noexcept {
        auto v = std::make_unsigned_t<T>(value);
        for (size_t i = sizeof(T); i-- > 0; v = decltype(v)(v >> 8)) bytes[i] = uint8_t(v & 0xFF);
    }
};

using BrenikU16 = BrenikBigEndian<uint16_t>;
using BrenikS16 = BrenikBigEndian<int16_t>;
using BrenikS32 = BrenikBigEndian<int32_t>;

constexpr int NUM_BRENIK_PARTS = 8;
constexpr int NUM_BRENIK_OSCS = 4;
constexpr int NUM_BRENIK_WAVESEQ_STEPS_BRENIK = 128; // slot 0 is never used
constexpr int NUM_BRENIK_PERFORMANCES = 50;          // per bank
constexpr int NUM_BRENIK_PATCHES = 35;               // per bank
constexpr int NUM_BRENIK_WAVESEQS = 32;              // per bank
constexpr int NUM_BRENIK_BANKS = 4;
constexpr int NUM_BRENIK_MIX_RATES = 100;

// One part of a performance: the patch it plays, its level, routing, ranges and tuning.
struct partbrenik {
    uint8_t PatchBank; // bank code: 7..10 are banks 0..3 (valid when Mode has bits 6 and 7)
    int8_t PatchNum;   // 0..34; read unsigned, above 34 means no patch
    uint8_t Level;
    int8_t Output;
    uint8_t Mode;
    uint8_t RangeLoKey;
    uint8_t RangeHiKey;
    uint8_t RangeLoVel;
    uint8_t RangeHiVel;
    int8_t Transpose;
    int8_t Detune;
    uint8_t MicroTuneNum;
    uint8_t MicroTuneKey;
    uint8_t MidiOutChannel;
    int8_t MidiProgNum;
    int8_t SusEnable;
    BrenikU16 Delay;
    uint8_t Activity; // 1 active, 0 not
    uint8_t Reserved[2];
};

// The header of a wave sequence: links, loop and start markers, modulation and timing.
struct BRENIK_WAVESEQ {
    BrenikU16 FirstLink; // 0: the sequence is empty
    BrenikU16 StartLink; // slot of the start step
    uint8_t LoopStart;
    uint8_t LoopEnd;
    uint8_t LoopDirRepeats; // bit 7 direction (1: back and forth), bits 0..6 repeats
    uint8_t StartStep;
    uint8_t ModSrc; // bits 0..6 source, bit 7 set when any step crossfades
    int8_t ModAmt;
    BrenikS16 ModulatedLength;
    BrenikU16 StartTime;
    BrenikU16 TotalTime;
    uint8_t StepRatio; // 1, 2, 4 or 8
};

// One step slot of a wave sequence; steps chain through slot numbers.
struct BRENIK_WAVESTEP {
    BrenikU16 NextLink;    // 0 ends the chain, 0xFFFF marks a free slot
    BrenikU16 PrevLink;    // 0 for the first step
    BrenikU16 LoopLink;    // 0xFFFF ordinary, 0xFFFE loop start, else the loop start's slot
    BrenikU16 WaveBankNum; // bits 10..13 bank field (7: bank 3), bits 0..9 wave
    int8_t WaveSemi;       // + 72 when the wave number is 365 or more
    int8_t WaveFine;
    BrenikU16 WaveXFade;
    BrenikU16 WaveDuration;
    uint8_t WaveLevel;
    uint8_t WaveModIndex;
    uint8_t WaveFeldaneStartOffset;
};

// A wave-sequence block: the record of the wave-sequence banks and of every oscillator.
struct tagmvblockbrenik {
    BRENIK_WAVESEQ Header;
    BRENIK_WAVESTEP Steps[NUM_BRENIK_WAVESEQ_STEPS_BRENIK];
    char Name[11]; // not terminated when all 11 are used
};

// One oscillator of a patch, with its own copy of its wave sequence.
struct INDIV_BRENIK {
    int8_t WaveSemi;
    int8_t WaveFine;
    uint8_t WaveBank; // bank code 7..10
    BrenikU16 WaveNum; // read limited to 396, plus WaveNumExt
    int8_t WaveSlope;
    uint8_t Lfo1Rate, Lfo1Amt, Lfo1Delay, Lfo1FadeIn, Lfo1Shape;
    int8_t Lfo1RateSrc1Type, Lfo1RateSrc1Amt, Lfo1AmtSrc1Type, Lfo1AmtSrc1Amt;
    uint8_t Lfo2Rate, Lfo2Amt, Lfo2Delay, Lfo2FadeIn, Lfo2Shape;
    int8_t Lfo2RateSrc1Type, Lfo2RateSrc1Amt, Lfo2AmtSrc1Type, Lfo2AmtSrc1Amt;
    uint8_t Env1Rate[4];
    uint8_t Env1Level[5];
    int8_t Env1VelAmt;
    uint8_t AmpEgRate[4];
    uint8_t AmpEgLevel[4];
    int8_t PitchMacroType, FilMacroType, AmpMacroType, PanMacroType, EnvMacroType;
    int8_t PitchWheelRange;
    int8_t PitchSrc1Type, PitchSrc1Amt, PitchSrc2Type, PitchSrc2Amt;
    int8_t FilterKbdAmt;
    int8_t FilterSrc1Type, FilterSrc1Amt, FilterSrc2Type, FilterSrc2Amt;
    int8_t AmpEgAmtVelAmt, AmpEgRateVelAmt, AmpEgRateKbdAmt;
    int8_t AmpSrc1Type, AmpSrc1Amt, AmpSrc2Type, AmpSrc2Amt;
    int8_t PanKbdAmt, PanVelAmt;
    uint8_t FilterCutoff;
    uint8_t FilterExciter; // bits 0..6 exciter, bit 7 FilModeType
    int8_t Env1RateVelAmt, Env1RateKbdAmt;
    int8_t PitchRampAmt;
    uint8_t PitchRampRate;
    int8_t PitchRampVelAmt;
    int8_t Level;
    uint8_t Reserved[8];
    int8_t PatchOutput;
    uint8_t WaveNumExt;
    tagmvblockbrenik WaveSeq;
};

// A patch: its vector-mix envelope (with the times and slopes derived from the rates and
// points) and four oscillators.
struct tagPATCH_BRENIK {
    char Name[16];
    uint8_t MixRate[4];
    // Segment times 1, 2, 3, then 3, 2, 1 again (the way back), then 4.
    BrenikU16 MixTime[7];
    BrenikS32 MixXSlope[4]; // (X(k) - X(k-1)) * 2^24 / time(k)
    BrenikS32 MixYSlope[4];
    uint8_t MixX[5];
    uint8_t MixY[5];
    uint8_t MixRepeats;
    uint8_t MixEnvLoop;
    uint8_t MixModXSrc1;
    int8_t MixModXSrc1Amt;
    uint8_t MixModXSrc2;
    int8_t MixModXSrc2Amt;
    uint8_t MixModYSrc1;
    int8_t MixModYSrc1Amt;
    uint8_t MixModYSrc2;
    int8_t MixModYSrc2Amt;
    int8_t Structure; // 0: oscillator 0; 1: oscillators 0 and 2; 2: all four
    uint8_t HardSync;
    uint8_t OscFlags; // bits n and n + 4: oscillator n plays a wave sequence of its bank
    uint8_t Reserved;
    INDIV_BRENIK Osc[NUM_BRENIK_OSCS];
};

// A performance: name, packed effect block, eight parts and each part's own patch copy.
struct progbrenik {
    char Name[16];
    uint8_t FxBlock[21];
    partbrenik Part[NUM_BRENIK_PARTS];
    tagPATCH_BRENIK Patch[NUM_BRENIK_PARTS];
};

static_assert(sizeof(partbrenik) == 21 && alignof(partbrenik) == 1);
static_assert(sizeof(BRENIK_WAVESEQ) == 17 && sizeof(BRENIK_WAVESTEP) == 17);
static_assert(sizeof(tagmvblockbrenik) == 2204);
static_assert(sizeof(INDIV_BRENIK) == 2288 && offsetof(INDIV_BRENIK, WaveSeq) == 84);
static_assert(sizeof(tagPATCH_BRENIK) == 9242 && offsetof(tagPATCH_BRENIK, Osc) == 90);
static_assert(sizeof(progbrenik) == 74141 && offsetof(progbrenik, Patch) == 205);

namespace velmar::brenik {

// Size of the compact performance of the SysEx import: head and eight 18-byte parts.
constexpr size_t kCompactPerformanceSize = 181;

// Time of a mix-envelope segment for its rate 0..99 (other rates are limited to 0..99).
int MixRateToTime(int rate) noexcept;

// The part's patch bank 0..3, or -1 for none.
int PartPatchBank(const partbrenik& part) noexcept;
// The bank 0..3 of an oscillator's wave-sequence bank code, or 0xFFFF for none.
int OscWaveSeqBank(uint8_t code) noexcept;
// The oscillator's wave number: the stored number limited to 396, plus WaveNumExt.
int OscWaveNum(const INDIV_BRENIK& osc) noexcept;
// A step's wave number and semitones, and the stored form of them.
int StepWaveNum(const BRENIK_WAVESTEP& step) noexcept;
int StepWaveSemi(const BRENIK_WAVESTEP& step) noexcept;
void SetStepWave(BRENIK_WAVESTEP& step, int bank, int wave, int semitones) noexcept;

// Copies a compact performance (kCompactPerformanceSize bytes) over a performance: the
// head and each part's first 18 bytes; a part with no patch becomes inactive.
void CopyCompactPerformance(progbrenik& performance, const uint8_t* compact) noexcept;

// The "Init Program" template patch and performance, and the placeholder patch.
const tagPATCH_BRENIK& InitProgramPatch();
const progbrenik& InitProgramPerformance();
const tagPATCH_BRENIK& PlaceholderPatch();
// The wave-sequence block of banks 0..2: one step of wave 32, 500 long, looping on itself.
const tagmvblockbrenik& InitWaveSeqBlock();
// A stored performance as the host first builds it: part 0 plays bank 0 patch 0 (whose
// copy is given), the other parts are off.
void MakeInitStoredPerformance(progbrenik& performance, const tagPATCH_BRENIK& bank0Patch0) noexcept;

} // namespace velmar::brenik
