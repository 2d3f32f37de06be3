/*
 * Builds the fixed-size memory image of one bank by pulling every performance, patch and wave
 * sequence through the read calls of BrenikLibrarySink. Performances and patches go through the
 * writers of BrenikCardRecords.h, which shorten them, while each wave sequence is split over
 * separate header, step and name tables. The finished image is copied out in one step once all
 * reads have succeeded, and the same header bytes serve to write an image and to recognise one.
 */
#include "BrenikCardRamData.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "BrenikCardRecords.h"

namespace velmar::brenik {

namespace {

constexpr uint8_t kHeader[kRamDataHeaderSize] = {'M',  'V',  'r', 'a', 0x00, 0x02, 0x80, 0xCC,
                                                 0x01, 0x06, 0,   0,   0,    0,    0,    0};

// Ties the offsets to the record sizes, so a changed struct or count stops the build instead of
// shifting the layout: 16 + 50 * 181 = 9066, and 9066 + 35 * 426 = 23976.
static_assert(kRamPatchOffset == kRamPerformanceOffset + NUM_BRENIK_PERFORMANCES * kCompactPerformanceSize);
static_assert(kRamWaveSeqHeaderOffset == kRamPatchOffset + NUM_BRENIK_PATCHES * kOldPatchSize);
static_assert(kRamNameOffset ==
              kRamStepTableOffset + NUM_BRENIK_WAVESEQS * kRamStepTableSlots * sizeof(BRENIK_WAVESTEP));
static_assert(kRamBankOffset + 4 == kRamDataSize);

} // namespace

int GetRamData(const BrenikLibrarySink& banks, int bank, void* destination, int destinationSize) {
    if (bank < 0 || bank > 2 || !destination || destinationSize < int(kRamDataSize))
        return 0;
    // Built aside, so a performance that does not decode leaves the destination untouched.
    auto image = std::make_unique<uint8_t[]>(kRamDataSize);
    uint8_t* out = image.get();
    std::memcpy(out, kHeader, sizeof kHeader);
    auto performance = std::make_unique<progbrenik>();
    for (int i = 0; i < NUM_BRENIK_PERFORMANCES; ++i) {
        if (!banks.ReadPerformance(bank, i, *performance)) {
            std::fprintf(stderr, "memory data of bank %d not written: performance %d does not decode\n", bank,
                         i + 1);
            return 0;
        }
        WriteOldPerformance(*performance, out + kRamPerformanceOffset + i * kCompactPerformanceSize);
    }
    auto patch = std::make_unique<tagPATCH_BRENIK>();
    for (int i = 0; i < NUM_BRENIK_PATCHES; ++i) {
        if (!banks.ReadPatch(bank, i, *patch))
            return 0;
        WriteOldPatch(*patch, out + kRamPatchOffset + i * kOldPatchSize);
    }
    auto block = std::make_unique<tagmvblockbrenik>();
    for (int i = 0; i < NUM_BRENIK_WAVESEQS; ++i) {
        if (!banks.ReadWaveSequence(bank, i, *block))
            return 0;
        std::memcpy(out + kRamWaveSeqHeaderOffset + i * sizeof(BRENIK_WAVESEQ), &block->Header,
                    sizeof(BRENIK_WAVESEQ));
        // Every sequence owns 256 slots here whatever Steps holds; slots past the copied ones keep
        // the zeros that make_unique put there.
        std::memcpy(out + kRamStepTableOffset + i * kRamStepTableSlots * sizeof(BRENIK_WAVESTEP),
                    block->Steps, sizeof block->Steps);
        // The hardware keeps 7 characters of a name and a terminating 0.
        std::memcpy(out + kRamNameOffset + i * 8, block->Name, 7);
    }
    // Only the first of the last four bytes is written; the other three stay zero.
    out[kRamBankOffset] = uint8_t(bank);
    std::memcpy(destination, out, kRamDataSize);
    return int(kRamDataSize);
}

int SetRamData(int, const void*, unsigned long) {
    return 0;
}

int CheckRamData(const void* data, size_t size) {
    if (!data || size < kRamDataHeaderSize)
        return 0;
    // Judges the header alone: the result is the size a full image has, not the number of bytes
    // present, so 16 matching bytes already give 164044.
    return std::memcmp(data, kHeader, kRamDataHeaderSize) == 0 ? int(kRamDataSize) : 0;
}

} // namespace velmar::brenik
