#include "BrenikRecords.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace velmar::brenik {

namespace {

// Rates 81..99; rates 0..80 give rate + 1.
constexpr int kSlowRateTimes[19] = {83, 85, 90, 95, 100, 110, 120, 130, 140, 150,
                                    180, 210, 240, 270, 300, 400, 500, 600, 700};

// The first 84 bytes of an oscillator record (everything before its wave sequence).
constexpr std::string_view kTemplateOsc =
    "00 00 02 00 20 32 5B 00 00 00 00 05 00 08 0F 5B 00 00 00 00 00 00 02 00 00 1E 1E 0A 63 63 63 63 "
    "00 6E 00 1E 1E 0A 63 63 63 63 00 00 00 00 00 FF 04 0A 05 00 14 06 00 05 00 7F 00 00 05 00 07 00 "
    "00 00 63 00 00 00 00 00 00 63 00 00 00 00 00 00 00 00 0F 00";
constexpr std::string_view kPlaceholderOsc0 =
    "00 00 02 00 22 32 58 00 00 00 00 05 00 09 0F 5B 00 00 00 00 00 00 02 00 35 49 1E 0A 63 1D 00 00 "
    "00 7F 61 00 00 12 63 00 00 00 FF FF FF FF FF FF 04 14 05 00 14 06 7F 03 14 EE 00 00 05 00 07 00 "
    "59 00 03 63 00 00 00 00 00 63 00 00 00 00 00 00 00 00 0F 00";
constexpr std::string_view kPlaceholderOsc2 =
    "00 00 02 00 23 32 58 00 00 00 00 05 00 08 0F 5B 00 00 00 00 00 00 02 00 35 49 1E 0A 63 1D 00 00 "
    "00 8E 4A 60 1E 0C 63 26 00 00 FF FF FF FF FF FF 04 14 05 00 14 06 7F 05 00 37 00 00 01 EC 07 00 "
    "59 00 57 00 00 00 00 00 00 63 00 00 00 00 00 00 00 00 00 00";
// Patch bytes 0..89 of the template patch.
constexpr std::string_view kTemplatePatchHead =
    "49 6E 69 74 20 50 72 6F 67 72 61 6D 20 20 20 00 0A 0A 0A 0A "
    "00 0C 00 0C 00 0C 00 0C 00 0C 00 0C 00 0C "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 00 04 00 07 00 05 00 09 00 00 00 00 00";
constexpr std::string_view kPlaceholderName = "4D 56 7F 45 50 69 61 6E 6F 7F 20 7F 7F 7F 7F 00";

// Writes the bytes of a hex image ("0A 1B ...") to out.
void fromHex(std::string_view hex, void* out) {
    auto* bytes = static_cast<uint8_t*>(out);
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    for (size_t i = 0; i + 1 < hex.size(); i += 3) *bytes++ = uint8_t(digit(hex[i]) << 4 | digit(hex[i + 1]));
}

void setWaveNum(INDIV_BRENIK& osc, uint16_t wave) { osc.WaveNum.set(wave); }

void initPart(partbrenik& part, uint8_t bankCode, uint8_t patch, int8_t output, uint8_t mode, uint8_t loVel,
              bool active) {
    part = {};
    part.PatchBank = bankCode;
    part.PatchNum = int8_t(patch);
    part.Level = 99;
    part.Output = output;
    part.Mode = mode;
    part.RangeLoKey = 0;
    part.RangeHiKey = 127;
    part.RangeLoVel = loVel;
    part.RangeHiVel = 127;
    part.Activity = active ? 1 : 0;
}

tagPATCH_BRENIK makeTemplatePatch() {
    tagPATCH_BRENIK patch{};
    fromHex(kTemplatePatchHead, &patch);
    for (auto& osc : patch.Osc) fromHex(kTemplateOsc, &osc);
    return patch;
}

} // namespace

int MixRateToTime(int rate) noexcept {
    rate = std::clamp(rate, 0, NUM_BRENIK_MIX_RATES - 1);
    return rate <= 80 ? rate + 1 : kSlowRateTimes[rate - 81];
}

int PartPatchBank(const partbrenik& part) noexcept {
    if (part.Mode < 0xC0) return -1;
    if (part.PatchBank == 0) return 0;
    if (part.PatchBank >= 7 && part.PatchBank <= 10) return part.PatchBank - 7;
    return -1;
}

int OscWaveSeqBank(uint8_t code) noexcept { return code >= 7 && code <= 10 ? code - 7 : 0xFFFF; }

int OscWaveNum(const INDIV_BRENIK& osc) noexcept { return std::min<int>(osc.WaveNum.get(), 396) + osc.WaveNumExt; }

int StepWaveNum(const BRENIK_WAVESTEP& step) noexcept {
    const int wave = step.WaveBankNum.get() & 0x3FF;
    return step.WaveSemi > 24 ? wave + 365 : wave;
}

int StepWaveSemi(const BRENIK_WAVESTEP& step) noexcept {
    return step.WaveSemi > 24 ? step.WaveSemi - 72 : step.WaveSemi;
}

void SetStepWave(BRENIK_WAVESTEP& step, int bankField, int wave, int semitones) noexcept {
    const bool high = wave >= 365;
    const int stored = high ? wave - 365 : wave;
    step.WaveBankNum.set(uint16_t((bankField & 0xF) << 10 | (stored & 0x3FF)));
    step.WaveSemi = int8_t(std::clamp(semitones, -24, 24) + (high ? 72 : 0));
}

void CopyCompactPerformance(progbrenik& performance, const uint8_t* compact) noexcept {
    auto* head = reinterpret_cast<uint8_t*>(&performance);
    std::memcpy(head, compact, 37);
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p) {
        auto* part = reinterpret_cast<uint8_t*>(&performance.Part[p]);
        std::memcpy(part, compact + 37 + 18 * p, 18);
        if (uint8_t(performance.Part[p].PatchNum) >= 128) performance.Part[p].Activity = 0;
    }
}

const tagPATCH_BRENIK& InitProgramPatch() {
    static const tagPATCH_BRENIK patch = makeTemplatePatch();
    return patch;
}

const tagPATCH_BRENIK& PlaceholderPatch() {
    static const tagPATCH_BRENIK patch = [] {
        tagPATCH_BRENIK p = makeTemplatePatch();
        fromHex(kPlaceholderName, p.Name);
        p.Structure = 1;
        fromHex(kPlaceholderOsc0, &p.Osc[0]);
        setWaveNum(p.Osc[1], 46);
        fromHex(kPlaceholderOsc2, &p.Osc[2]);
        setWaveNum(p.Osc[3], 48);
        return p;
    }();
    return patch;
}

const progbrenik& InitProgramPerformance() {
    static const progbrenik performance = [] {
        progbrenik p{};
        std::memcpy(p.Name, "Init Program   ", 16);
        p.FxBlock[0] = 0x82, p.FxBlock[1] = 0x02, p.FxBlock[2] = 0xBB;
        for (auto& part : p.Part) initPart(part, 0, 255, 50, 0x36, 1, false);
        return p;
    }();
    return performance;
}

const tagmvblockbrenik& InitWaveSeqBlock() {
    static const tagmvblockbrenik block = [] {
        tagmvblockbrenik b{};
        for (auto& step : b.Steps) step.NextLink.set(0xFFFF); // every slot free
        BRENIK_WAVESTEP& step = b.Steps[1];
        step.NextLink.set(0);
        step.PrevLink.set(0);
        step.LoopLink.set(1); // the loop end points at the loop start: itself
        SetStepWave(step, 0, 32, 0);
        step.WaveFine = 0;
        step.WaveXFade.set(0);
        step.WaveDuration.set(500);
        step.WaveLevel = 99;
        step.WaveModIndex = 127;
        step.WaveFeldaneStartOffset = 0;
        b.Header.FirstLink.set(1);
        b.Header.StartLink.set(1);
        b.Header.LoopDirRepeats = 127; // forward, 127 repeats
        b.Header.TotalTime.set(500);
        b.Header.StepRatio = 2;
        std::memcpy(b.Name, "Init WaveSe", 11);
        return b;
    }();
    return block;
}

void MakeInitStoredPerformance(progbrenik& performance, const tagPATCH_BRENIK& bank0Patch0) noexcept {
    std::memset(&performance, 0, sizeof performance);
    std::memcpy(performance.Name, "Init Program", 12);
    performance.FxBlock[0] = 2, performance.FxBlock[1] = 2;
    initPart(performance.Part[0], 7, 0, 104, 0xF6, 0, true);
    for (int p = 1; p < NUM_BRENIK_PARTS; ++p) initPart(performance.Part[p], 0, 255, 104, 0xF6, 0, false);
    performance.Patch[0] = bank0Patch0;
}

} // namespace velmar::brenik
