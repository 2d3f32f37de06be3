#include "BrenikFactoryCards.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace velmar::brenik::cards {

namespace {

constexpr size_t kImageSize = 12'303'192;
constexpr size_t kPerformanceOffset = 16, kPatchOffset = 11'121'166, kWaveSeqOffset = 12'091'576;
constexpr int kBanks = 3;
// Multisamples the steps and oscillators choose among (waves 32 and up).
constexpr int kFirstWave = 32, kWaveChoices = 16;

const char* const kSeqWords[3][8] = {{"Glass", "Choir", "Bell", "Breath", "Vox", "Air", "Chime", "Halo"},
                                     {"Pulse", "Motion", "Step", "Tick", "Rise", "Ratchet", "Echo", "Spin"},
                                     {"Drift", "Morph", "Tide", "Cloud", "Wave", "Sweep", "Fog", "Ember"}};
const char* const kPatchWords[3][7] = {{"Brass", "Strings", "Organ", "EPiano", "Bell", "Choir", "Flute"},
                                       {"Synth", "Bass", "Lead", "Pluck", "Arp", "Perc", "Clav"},
                                       {"Pad", "Texture", "Drone", "Atmos", "Sweep", "Shimmer", "Dust"}};
const char* const kPatchTails[5] = {"", " 2", " Soft", " Wide", " Dark"};
const char* const kPerfWords[3][10] = {
    {"Grand", "Vector", "Glass", "Velvet", "Silver", "Golden", "Crystal", "Warm", "Bright", "Deep"},
    {"Motion", "Pulse", "Rhythm", "Tempo", "Groove", "Sequence", "Ostinato", "Machine", "Runner", "Loop"},
    {"Dream", "Space", "Ocean", "Forest", "Nebula", "Aurora", "Horizon", "Mist", "Polar", "Desert"}};
const char* const kPerfTails[5] = {" Stack", " Split", " Layer", " Wash", " Keys"};

void setName(char* field, size_t size, const std::string& name) {
    std::memset(field, 0, size);
    std::memcpy(field, name.data(), std::min(size, name.size()));
}

// Deterministic variety: a small hash of the record's place.
int pick(int bank, int index, int salt, int range) {
    uint32_t h = uint32_t(bank * 7919 + index * 104729 + salt * 15485863) ^ 0x9E3779B9u;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
    return int(h % uint32_t(range));
}

} // namespace

tagmvblockbrenik FactoryWaveSequence(int bank, int index) {
    tagmvblockbrenik block{};
    for (auto& step : block.Steps)
        step.NextLink.set(0xFFFF);
    const int steps = 2 + pick(bank, index, 1, 7);
    const int duration = 100 + 50 * pick(bank, index, 2, 7);  // 100..400
    const int crossfade = 2 * (5 + pick(bank, index, 3, 26)); // even, 10..60
    const int stride = 1 + pick(bank, index, 4, 5);
    // With the step ratio code 2 a step lasts its duration; every crossfade is at most a
    // fifth of a step, so none is cut, and the last one adds half of itself to the total.
    int total = 0;
    for (int k = 0; k < steps; ++k) {
        BRENIK_WAVESTEP& step = block.Steps[k + 1];
        step.NextLink.set(uint16_t(k + 1 < steps ? k + 2 : 0));
        step.PrevLink.set(uint16_t(k));
        step.LoopLink.set(k == 0 ? (steps == 1 ? 1 : 0xFFFE) : k == steps - 1 ? 1 : 0xFFFF);
        // Bank field 7: the PCM bank, which the tone generator plays steps from.
        SetStepWave(step, 7, kFirstWave + (index + k * stride) % kWaveChoices, (k % 3 == 2) ? 12 : 0);
        step.WaveFine = int8_t(pick(bank, index * 16 + k, 5, 11) - 5);
        step.WaveXFade.set(uint16_t(crossfade));
        step.WaveDuration.set(uint16_t(duration));
        step.WaveLevel = uint8_t(80 + pick(bank, index * 16 + k, 6, 20));
        step.WaveModIndex = 127;
        total += duration;
    }
    total += crossfade / 2;
    BRENIK_WAVESEQ& w = block.Header;
    w.FirstLink.set(1);
    w.StartLink.set(1);
    w.LoopStart = 0;
    w.LoopEnd = uint8_t(steps - 1);
    w.LoopDirRepeats = uint8_t((pick(bank, index, 7, 4) == 0 ? 0x80 : 0) | 127);
    w.ModSrc = 0x80; // every step crossfades
    w.TotalTime.set(uint16_t(total));
    w.StepRatio = 2;
    const std::string name = std::string(kSeqWords[bank][index % 8]) + " " + std::to_string(index / 8 + 1);
    setName(block.Name, sizeof block.Name, name);
    return block;
}

tagPATCH_BRENIK FactoryPatch(int bank, int index) {
    tagPATCH_BRENIK patch = InitProgramPatch();
    const int family = index % 7;
    setName(patch.Name, 15, std::string(kPatchWords[bank][family]) + kPatchTails[index / 7]);
    patch.Name[15] = 0;
    patch.Structure = int8_t(pick(bank, index, 10, 3));
    // The same point five times keeps the mix still, so the stored slopes stay 0.
    const uint8_t x = uint8_t(32 + pick(bank, index, 11, 64)), y = uint8_t(32 + pick(bank, index, 12, 64));
    std::memset(patch.MixX, x, sizeof patch.MixX);
    std::memset(patch.MixY, y, sizeof patch.MixY);
    for (int osc = 0; osc < NUM_BRENIK_OSCS; ++osc) {
        INDIV_BRENIK& o = patch.Osc[osc];
        const int salt = 20 + osc * 10;
        o.WaveSemi = int8_t((osc == 2 && bank == 1) ? -12 : (osc == 3 ? 12 * pick(bank, index, salt, 2) : 0));
        o.WaveFine = int8_t(osc == 0 ? 0 : pick(bank, index, salt + 1, 15) - 7);
        o.FilterCutoff = uint8_t(40 + pick(bank, index, salt + 2, 60));
        o.AmpEgRate[0] =
            uint8_t(bank == 2 ? 40 + pick(bank, index, salt + 3, 40) : pick(bank, index, salt + 3, 20));
        o.AmpEgRate[3] = uint8_t(20 + pick(bank, index, salt + 4, 60));
        o.Level = int8_t(osc == 0 ? 99 : 80 + pick(bank, index, salt + 5, 20));
        // Oscillators 0 and 2 of most patches play one of the bank's wave sequences;
        // the others play a multisample.
        if ((osc == 0 || osc == 2) && pick(bank, index, salt + 6, 4) != 0) {
            const int seq = (index + osc * 5) % NUM_BRENIK_WAVESEQS;
            o.WaveBank = uint8_t(7 + bank);
            o.WaveNum.set(uint16_t(seq));
            patch.OscFlags = uint8_t(patch.OscFlags | 1 << osc | 1 << (osc + 4));
            o.WaveSeq = FactoryWaveSequence(bank, seq);
        } else {
            o.WaveNum.set(uint16_t(kFirstWave + pick(bank, index, salt + 7, kWaveChoices)));
        }
    }
    return patch;
}

void FactoryPerformance(int bank, int index, progbrenik& performance) {
    const int first = index % NUM_BRENIK_PATCHES;
    MakeInitStoredPerformance(performance, FactoryPatch(bank, first));
    const int style = index / 10; // stack, split, layer, wash, keys
    setName(performance.Name, 15, std::string(kPerfWords[bank][index % 10]) + kPerfTails[style]);
    performance.Part[0].PatchBank = uint8_t(7 + bank);
    performance.Part[0].PatchNum = int8_t(first);
    const int parts = style == 4 ? 1 : style == 3 ? 3 : 2;
    for (int p = 1; p < parts; ++p) {
        partbrenik& part = performance.Part[p];
        const int number = (first + 7 * p + style) % NUM_BRENIK_PATCHES;
        part.PatchBank = uint8_t(7 + bank);
        part.PatchNum = int8_t(number);
        part.Activity = 1;
        part.Level = uint8_t(70 + pick(bank, index, 30 + p, 25));
        part.Detune = int8_t(style == 2 ? (p == 1 ? 7 : -7) : 0);
        part.Transpose = int8_t(style == 0 && p == 1 ? 12 : 0);
        performance.Patch[p] = FactoryPatch(bank, number);
    }
    if (style == 1) { // split at middle C: part 1 below, part 0 above
        performance.Part[0].RangeLoKey = 60;
        performance.Part[1].RangeHiKey = 59;
        performance.Part[1].Transpose = -12;
    }
}

std::vector<uint8_t> FactoryCardsImage() {
    std::vector<uint8_t> image(kImageSize, 0);
    auto performance = std::make_unique<progbrenik>();
    for (int bank = 0; bank < kBanks; ++bank) {
        for (int i = 0; i < NUM_BRENIK_PERFORMANCES; ++i) {
            FactoryPerformance(bank, i, *performance);
            std::memcpy(
                &image[kPerformanceOffset + (bank * NUM_BRENIK_PERFORMANCES + i) * sizeof(progbrenik)],
                performance.get(), sizeof(progbrenik));
        }
        for (int i = 0; i < NUM_BRENIK_PATCHES; ++i) {
            const tagPATCH_BRENIK patch = FactoryPatch(bank, i);
            std::memcpy(&image[kPatchOffset + (bank * NUM_BRENIK_PATCHES + i) * sizeof patch], &patch,
                        sizeof patch);
        }
        for (int i = 0; i < NUM_BRENIK_WAVESEQS; ++i) {
            const tagmvblockbrenik block = FactoryWaveSequence(bank, i);
            std::memcpy(&image[kWaveSeqOffset + (bank * NUM_BRENIK_WAVESEQS + i) * sizeof block], &block,
                        sizeof block);
        }
    }
    return image;
}

bool WriteFactoryCards(const std::string& path, std::string* why) {
    const std::vector<uint8_t> image = FactoryCardsImage();
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        if (!out.flush()) {
            if (why)
                *why = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec && why)
        *why = "cannot rename " + temporary + ": " + ec.message();
    return !ec;
}

} // namespace velmar::brenik::cards
