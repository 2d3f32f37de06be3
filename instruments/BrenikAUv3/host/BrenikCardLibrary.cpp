/*
 * Loads the factory library in two passes over one image in memory: the first checks every record,
 * the second hands them to the sink bank by bank. The sink sees either a commit after the last
 * record or a discard after the first one it refuses. Reading from a path only adds opening, size
 * checks and a temporary buffer before the same two passes.
 */
#include "BrenikCardLibrary.h"

#include <sys/mman.h>

#include <cstdio>
#include <memory>
#include <new>

#include "BrenikCardCheck.h"
#include "engine/BrenikTG.h"
#include "foundation/RegularFile.h"

namespace velmar::brenik {

namespace {

constexpr size_t kBankPerformanceStride = NUM_BRENIK_PERFORMANCES * sizeof(progbrenik);
constexpr size_t kBankPatchStride = NUM_BRENIK_PATCHES * sizeof(tagPATCH_BRENIK);
constexpr size_t kBankWaveSeqStride = NUM_BRENIK_WAVESEQS * sizeof(tagmvblockbrenik);

// These tie the record sizes to the fixed file offsets, so a changed record layout stops the build
// instead of shifting later records. For performances, 3 banks of 50 records of 74,141 bytes,
// starting at 16, end at 11,121,166.
static_assert(kCardPerformanceOffset + kCardLibraryBanks * kBankPerformanceStride == kCardPatchOffset);
static_assert(kCardPatchOffset + kCardLibraryBanks * kBankPatchStride == kCardWaveSeqOffset);
static_assert(kCardWaveSeqOffset + kCardLibraryBanks * kBankWaveSeqStride == kCardTrailerOffset);
static_assert(kCardTrailerOffset + 32 == kCardLibrarySize);

// Gives a reference into the image, with no copy and no bounds check: the caller must have made
// sure that the image is long enough, and the reference ends with the image.
template <class Record> const Record& recordAt(const uint8_t* image, size_t offset) {
    return *reinterpret_cast<const Record*>(image + offset);
}

// Writes the same line to standard error and the sink, and returns false so that callers can
// return it directly.
bool refuse(BrenikLibrarySink& sink, const std::string& why) {
    const std::string line = "Factory.cards refused: " + why;
    std::fprintf(stderr, "%s\n", line.c_str());
    sink.ReportRefused(line);
    return false;
}

// The image while it loads: pages of their own, handed back to the system when the load is
// done, so the 12 MB read does not stay resident in the heap of every instance that loaded it.
class ImageBuffer {
public:
    explicit ImageBuffer(size_t size) : size_(size) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap signals failure with MAP_FAILED, not null. Leaving data_ null turns that into a
        // plain null test for the user of the buffer.
        if (p != MAP_FAILED)
            data_ = static_cast<uint8_t*>(p);
    }
    ~ImageBuffer() {
        if (data_)
            munmap(data_, size_);
    }
    // A copy would unmap the same pages a second time.
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    uint8_t* data() const { return data_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_;
};

// Records count from one and banks from zero, so the very first is "performance 1 of bank 0".
std::string where(const char* kind, int bank, int index) {
    return std::string(kind) + " " + std::to_string(index + 1) + " of bank " + std::to_string(bank);
}

} // namespace

std::string CardLibraryDefaultPath() {
    return BrenikTG::GetApplicationResourcePath() + "/Brenik/Factory.cards";
}

bool LoadCardLibraryImage(const uint8_t* image, size_t size, BrenikLibrarySink& sink) {
    // A longer image is accepted and its extra bytes are ignored; a shorter one would let the
    // offsets below run past its end.
    if (!image || size < kCardLibrarySize)
        return refuse(sink, std::to_string(size) + " bytes where " + std::to_string(kCardLibrarySize) +
                                " are needed");
    // Every record is checked before the first one is stored.
    std::string why;
    for (int bank = 0; bank < kCardLibraryBanks; ++bank) {
        for (int i = 0; i < NUM_BRENIK_PERFORMANCES; ++i) {
            // For example, bank 1 and index 2 give 16 + 3,707,050 + 148,282 = 3,855,348.
            const size_t at = kCardPerformanceOffset + bank * kBankPerformanceStride + i * sizeof(progbrenik);
            if (!CheckPerformance(recordAt<progbrenik>(image, at), &why))
                return refuse(sink, where("performance", bank, i) + ": " + why);
        }
        for (int i = 0; i < NUM_BRENIK_PATCHES; ++i) {
            const size_t at = kCardPatchOffset + bank * kBankPatchStride + i * sizeof(tagPATCH_BRENIK);
            if (!CheckPatch(recordAt<tagPATCH_BRENIK>(image, at), &why))
                return refuse(sink, where("patch", bank, i) + ": " + why);
        }
        for (int i = 0; i < NUM_BRENIK_WAVESEQS; ++i) {
            const size_t at = kCardWaveSeqOffset + bank * kBankWaveSeqStride + i * sizeof(tagmvblockbrenik);
            if (!CheckWaveSeqBlock(recordAt<tagmvblockbrenik>(image, at), &why))
                return refuse(sink, where("wave sequence", bank, i) + ": " + why);
        }
    }
    // The host checks every record again; one it refuses drops the whole load.
    bool stored = true;
    // `stored` stands in every loop condition, so the first refusal stops all the loops and no
    // later record reaches the sink.
    for (int bank = 0; bank < kCardLibraryBanks && stored; ++bank) {
        for (int i = 0; i < NUM_BRENIK_PERFORMANCES && stored; ++i)
            stored = sink.StorePerformance(bank, i,
                                           recordAt<progbrenik>(image, kCardPerformanceOffset +
                                                                           bank * kBankPerformanceStride +
                                                                           i * sizeof(progbrenik)));
        for (int i = 0; i < NUM_BRENIK_PATCHES && stored; ++i)
            stored = sink.StorePatch(bank, i,
                                     recordAt<tagPATCH_BRENIK>(image, kCardPatchOffset + bank * kBankPatchStride +
                                                                          i * sizeof(tagPATCH_BRENIK)));
        for (int i = 0; i < NUM_BRENIK_WAVESEQS && stored; ++i)
            stored = sink.StoreWaveSequence(bank, i,
                                            recordAt<tagmvblockbrenik>(image, kCardWaveSeqOffset +
                                                                                  bank * kBankWaveSeqStride +
                                                                                  i * sizeof(tagmvblockbrenik)));
    }
    if (!stored) {
        // Records stored before the refusal are dropped here, before the sink is told.
        sink.Discard();
        sink.ReportRefused("Factory.cards refused by the engine host");
        return false;
    }
    // Reached only after all 351 records were taken.
    sink.Commit();
    return true;
}

bool LoadLibrary(const std::string& path, BrenikLibrarySink& sink) {
    const std::string file = path.empty() ? CardLibraryDefaultPath() : path;
    std::string why;
    auto opened = fnd::RegularFile::open(file, &why);
    // The silence for a missing file depends on the exact text "does not exist" from RegularFile;
    // if that wording changed, an absent library would be reported as refused.
    if (!opened) {
        // The library is optional: only a file that is there but unusable is worth a line.
        if (why != "does not exist")
            refuse(sink, file + " " + why);
        return false;
    }
    if (opened->size() < kCardLibrarySize)
        return refuse(sink, file + " holds " + std::to_string(opened->size()) + " bytes, " +
                                std::to_string(kCardLibrarySize) + " are needed");
    ImageBuffer image(kCardLibrarySize);
    // Running out of memory is thrown to the caller, not reported to the sink as a bad library.
    if (!image.data())
        throw std::bad_alloc();
    // The size was tested earlier, but a read can still come up short; part of an image is never
    // checked or stored.
    if (opened->readAt(0, image.data(), kCardLibrarySize) != kCardLibrarySize)
        return refuse(sink, file + " could not be read whole");
    // The sink receives references into this buffer, which is unmapped when the function returns.
    return LoadCardLibraryImage(image.data(), kCardLibrarySize, sink);
}

} // namespace velmar::brenik
