/*
 * Turns the data of a dump message into the engine's records and hands them to the sink. A message
 * is checked as a whole, decoded from nibbles, given a target and then converted according to its
 * kind. Patches embed copies of the wave sequences they play and performances embed copies of
 * their patches, so wave sequences must come in before patches and patches before performances;
 * records stored during the import are kept and take precedence over the sink's. Committing is
 * left to the caller.
 */
#include "BrenikSysExImport.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BrenikCardRecords.h"

namespace velmar::brenik {

namespace {

// The hardware wave-sequence bank as a dump carries it: 32 headers, then steps numbered
// from 0 at 544 + 17 k; the dump ends inside the step area, so steps above 483 and the
// names are not in it.
constexpr size_t kHardwareWaveSeqBytes = 8'784;
constexpr size_t kHardwareStepOffset = NUM_BRENIK_WAVESEQS * sizeof(BRENIK_WAVESEQ);
// Step 483 takes bytes 8,755 to 8,771 of the 8,784, while step 484 would end beyond them.
constexpr int kHardwareLastStep =
    int((kHardwareWaveSeqBytes - kHardwareStepOffset) / sizeof(BRENIK_WAVESTEP)) - 1;
static_assert(kHardwareLastStep == 483);
constexpr int kMaxSteps = NUM_BRENIK_WAVESEQ_STEPS_BRENIK - 1;

// Offsets in the data of an all-data dump.
constexpr size_t kAllGlobals = 0, kAllTuning = 1'411;
// From here on the sections follow each other without a gap: 50 performances of 181 bytes take
// 9,050, so the second bank starts at 1,813 + 9,050 = 10,863. The last wave-sequence bank ends at
// 58,517 + 8,784 = 67,301, the whole decoded length of the dump.
constexpr size_t kAllPerformances[2] = {1'813, 10'863};
constexpr size_t kAllPatches[2] = {19'913, 34'823};
constexpr size_t kAllWaveSeqs[2] = {49'733, 58'517};

uint16_t be16(const uint8_t* at) {
    return uint16_t(at[0] << 8 | at[1]);
}

// Both the oscillator's own bit and the one four places higher must be set, 0x22 for oscillator 1.
bool oscFlagged(const tagPATCH_BRENIK& patch, int osc) {
    const int bits = 1 << osc | 1 << (osc + 4);
    return (patch.OscFlags & bits) == bits;
}

// The oscillator's wave-sequence bank 0..3, or -1 when it plays none.
int oscRealWaveBank(const tagPATCH_BRENIK& patch, int osc) {
    const int bank = OscWaveSeqBank(patch.Osc[osc].WaveBank);
    return oscFlagged(patch, osc) && bank != 0xFFFF ? bank : -1;
}

BrenikLibraryGlobals globalSettings(const uint8_t* global) {
    BrenikLibraryGlobals g;
    // The signed byte moves the tuning by about 0.2 Hz a step: 99 gives just under 460 Hz and is
    // taken, 100 gives 460.2 Hz and leaves the field unset.
    const double tuning = 440.0 + int8_t(global[2]) * 0.2020202;
    if (tuning >= 420.0 && tuning <= 460.0)
        g.tuning = float(tuning);
    if (global[4] <= 12)
        g.bendRange = global[4];
    if (global[11] <= 95)
        g.controllerA = global[11];
    if (global[12] <= 95)
        g.controllerB = global[12];
    g.programChangeFilter = global[19] != 0;
    g.aftertouchFilter = global[20] != 0;
    g.controllerFilter = global[22] != 0;
    g.tempoSync = global[32] != 0;
    return g;
}

// The bytes are signed, so 0xFF becomes -1. The table must hold 144 of them; a tuning dump decodes
// to 145.
std::array<int32_t, 144> tuningTable(const uint8_t* table) {
    std::array<int32_t, 144> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = int8_t(table[i]);
    return values;
}

} // namespace

bool BrenikSysExImporter::refuse_(const std::string& why) {
    const std::string line = "SysEx message refused: " + why;
    std::fprintf(stderr, "%s\n", line.c_str());
    sink_.ReportRefused(line);
    return false;
}

// What this import stored, else the sink's record, read once and kept for the import.
template <typename Record, typename Read>
const Record* BrenikSysExImporter::kept_(std::map<std::pair<int, int>, std::unique_ptr<Record>>& kept, int bank,
                                        int index, Read read) const {
    // Indexing makes an empty entry at once. It stays null when the read fails, so the next call
    // asks the sink again. A returned pointer holds until a store replaces that entry.
    auto& record = kept[{bank, index}];
    if (!record) {
        auto fresh = std::make_unique<Record>();
        if (!(sink_.*read)(bank, index, *fresh))
            return nullptr;
        record = std::move(fresh);
    }
    return record.get();
}

const tagmvblockbrenik* BrenikSysExImporter::waveSequence_(int bank, int index) const {
    return kept_(waveSeqs_, bank, index, &BrenikLibrarySink::ReadWaveSequence);
}

const tagPATCH_BRENIK* BrenikSysExImporter::patch_(int bank, int index) const {
    return kept_(patches_, bank, index, &BrenikLibrarySink::ReadPatch);
}

void BrenikSysExImporter::storeWaveSeqBank_(int bank, const tagmvblockbrenik* blocks) {
    for (int i = 0; i < NUM_BRENIK_WAVESEQS; ++i) {
        // Patches converted later in this import embed this kept copy, so they get the new
        // sequence rather than one read from the sink earlier.
        waveSeqs_[{bank, i}] = std::make_unique<tagmvblockbrenik>(blocks[i]);
        sink_.StoreWaveSequence(bank, i, blocks[i]);
    }
    stored_ = true;
}

void BrenikSysExImporter::storePatch_(int bank, int index, const tagPATCH_BRENIK& patch) {
    patches_[{bank, index}] = std::make_unique<tagPATCH_BRENIK>(patch);
    sink_.StorePatch(bank, index, patch);
    stored_ = true;
}

// Rebuilds each sequence in two passes: the first follows the hardware links and collects the step
// numbers, the second copies those steps into consecutive slots and renumbers the links. There
// must be room for 32 blocks. After a false return the blocks are partly filled, and the callers
// here drop them without storing any.
bool BrenikSysExImporter::ConvertWaveSeqData(const uint8_t* hardware, tagmvblockbrenik* blocks,
                                             std::string* why) const {
    std::vector<int> chain;
    for (int seq = 0; seq < NUM_BRENIK_WAVESEQS; ++seq) {
        const uint8_t* header = hardware + seq * sizeof(BRENIK_WAVESEQ);
        tagmvblockbrenik& block = blocks[seq];
        block = {};
        for (auto& step : block.Steps)
            step.NextLink.set(0xFFFF);
        // The dump does not carry the names.
        const char name[] = {'S', 'e', 'q', ' ', char('0' + (seq + 1) / 10), char('0' + (seq + 1) % 10)};
        std::memcpy(block.Name, name, sizeof name);

        chain.clear();
        std::bitset<kHardwareLastStep + 1> seen;
        // The next link is the first two bytes of the header and of each step, high byte first,
        // and 0 ends the chain. The range check in the body must come before the next link is
        // read, since it keeps that read inside the dump; the cycle check is what makes the loop
        // end.
        for (int step = be16(header); step != 0; step = be16(hardware + kHardwareStepOffset + step * 17)) {
            if (step > kHardwareLastStep) {
                if (why)
                    *why =
                        "wave sequence " + std::to_string(seq + 1) + " links to step " + std::to_string(step);
                return false;
            }
            if (seen[size_t(step)]) {
                if (why)
                    *why = "wave sequence " + std::to_string(seq + 1) + " runs in a cycle";
                return false;
            }
            seen[size_t(step)] = true;
            chain.push_back(step);
        }
        // A chain longer than the block's 127 usable slots keeps its first 127 steps.
        if (chain.size() > size_t(kMaxSteps))
            chain.resize(kMaxSteps);
        const int count = int(chain.size());

        std::memcpy(&block.Header, header, sizeof block.Header);
        // An empty chain is handled apart because the limit count - 1 below would be -1, which a
        // byte stores as 255.
        if (count == 0) {
            block.Header.FirstLink.set(0);
            block.Header.StartLink.set(1);
            sink_.UpdateWaveSeqTiming(block);
            continue;
        }
        // Markers past the end of the chain would name no step: they fall on the last one.
        BRENIK_WAVESEQ& w = block.Header;
        w.LoopStart = uint8_t(std::min<int>(w.LoopStart, count - 1));
        w.LoopEnd = uint8_t(std::min<int>(w.LoopEnd, count - 1));
        w.StartStep = uint8_t(std::min<int>(w.StartStep, count - 1));
        w.FirstLink.set(1);
        w.StartLink.set(uint16_t(w.StartStep + 1));
        for (int k = 0; k < count; ++k) {
            BRENIK_WAVESTEP& step = block.Steps[k + 1];
            // The whole step is copied first because it brings the hardware links along, which are
            // then overwritten. A chain of steps 40, 7, 12 lands in slots 1, 2, 3 with next links
            // 2, 3, 0 and previous links 0, 1, 2.
            std::memcpy(&step, hardware + kHardwareStepOffset + chain[size_t(k)] * 17, sizeof step);
            step.NextLink.set(uint16_t(k + 1 < count ? k + 2 : 0));
            step.PrevLink.set(uint16_t(k));
            // With LoopStart 0 and LoopEnd 2, three slots get 0xFFFE, 0xFFFF and 1. When both
            // markers name the same step the end test wins and the step links to itself.
            uint16_t loop = 0xFFFF;
            if (k == w.LoopStart)
                loop = 0xFFFE;
            if (k == w.LoopEnd)
                loop = uint16_t(w.LoopStart + 1);
            step.LoopLink.set(loop);
        }
        sink_.UpdateWaveSeqTiming(block);
    }
    return true;
}

void BrenikSysExImporter::convertPatch_(const uint8_t* old, int bank, tagPATCH_BRENIK& patch) const {
    patch = {};
    ReadOldPatch(old, patch);
    for (int osc = 0; osc < NUM_BRENIK_OSCS; ++osc) {
        // The callers pass a bank of 0 to 2, so bank 3, where numbers from 32 up name
        // multisamples, is never clamped.
        INDIV_BRENIK& o = patch.Osc[osc];
        // An oscillator of the bank being imported plays one of its 32 sequences.
        if (oscRealWaveBank(patch, osc) == bank && o.WaveNum.get() >= NUM_BRENIK_WAVESEQS)
            o.WaveNum.set(NUM_BRENIK_WAVESEQS - 1);
        const int waveBank = oscRealWaveBank(patch, osc);
        const int wave = OscWaveNum(o);
        const tagmvblockbrenik* block = nullptr;
        // Wave 40 of bank 3 takes multisample entry 8, while in other banks a number from 32 up
        // gets no block. Without a block, WaveSeq stays as ReadOldPatch left it.
        if (wave >= NUM_BRENIK_WAVESEQS) {
            if (waveBank == 3)
                block = sink_.Multisample(wave - NUM_BRENIK_WAVESEQS);
        } else if (waveBank >= 0) {
            block = waveSequence_(waveBank, wave);
        }
        if (block)
            o.WaveSeq = *block;
    }
}

void BrenikSysExImporter::convertPerformance_(const uint8_t* old, progbrenik& performance) const {
    performance = {};
    for (auto& part : performance.Part)
        part.Activity = 1;
    CopyCompactPerformance(performance, old);
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p) {
        const int bank = PartPatchBank(performance.Part[p]);
        // Read as unsigned, a negative number becomes 128 or more and is skipped like the others
        // above 34.
        const int number = uint8_t(performance.Part[p].PatchNum);
        if (bank < 0 || number >= NUM_BRENIK_PATCHES)
            continue;
        if (const tagPATCH_BRENIK* patch = patch_(bank, number))
            performance.Patch[p] = *patch;
    }
}

bool BrenikSysExImporter::importAllData_(const uint8_t* data) {
    // Both banks are converted before anything is stored, so a bad chain in either refuses the
    // dump while the sink's records are still untouched.
    auto blocks = std::make_unique<tagmvblockbrenik[]>(2 * NUM_BRENIK_WAVESEQS);
    std::string why;
    for (int bank = 0; bank < 2; ++bank)
        if (!ConvertWaveSeqData(data + kAllWaveSeqs[bank], blocks.get() + bank * NUM_BRENIK_WAVESEQS, &why))
            return refuse_("all data, bank " + std::to_string(bank) + ": " + why);
    BrenikLibraryGlobals globals = globalSettings(data + kAllGlobals);
    globals.tuningTable = tuningTable(data + kAllTuning);
    sink_.StoreGlobals(globals);
    // Both banks go in before the first patch, since a patch of bank 0 may play a sequence of bank
    // 1. This also sets stored_, which the direct sink calls for globals and performances in this
    // method do not.
    for (int bank = 0; bank < 2; ++bank)
        storeWaveSeqBank_(bank, blocks.get() + bank * NUM_BRENIK_WAVESEQS);
    auto patch = std::make_unique<tagPATCH_BRENIK>();
    for (int bank = 0; bank < 2; ++bank)
        for (int i = 0; i < NUM_BRENIK_PATCHES; ++i) {
            convertPatch_(data + kAllPatches[bank] + i * kOldPatchSize, bank, *patch);
            storePatch_(bank, i, *patch);
        }
    auto performance = std::make_unique<progbrenik>();
    for (int bank = 0; bank < 2; ++bank)
        for (int i = 0; i < NUM_BRENIK_PERFORMANCES; ++i) {
            convertPerformance_(data + kAllPerformances[bank] + i * kCompactPerformanceSize, *performance);
            sink_.StorePerformance(bank, i, *performance);
        }
    return true;
}

bool BrenikSysExImporter::import_(const uint8_t* message, const BrenikSysExFormat& format, int type, int bank,
                                  int number) {
    std::vector<uint8_t> data(format.dataBytes());
    if (!LoadSysExData(message + format.header, data.data(), unsigned(data.size())))
        return refuse_("its data does not decode");
    // Whole banks take the bank asked for; single records the bank and number asked for
    // only when both are given; otherwise the message's own bytes 5 and 6 name them.
    const bool fromArguments = type != kBrenikSysExMultiple;
    int targetBank = -1, targetNumber = -1;
    // A patch imported with bank 1 but number -1 goes where its own header says, while a patch
    // bank needs just the bank. The type kBrenikSysExMultiple sets both arguments aside.
    switch (format.type) {
    case kBrenikSysExPatch:
    case kBrenikSysExPerformance:
        if (fromArguments && bank != -1 && number != -1) {
            targetBank = bank, targetNumber = number;
        } else {
            targetBank = message[5], targetNumber = message[6];
        }
        break;
    case kBrenikSysExWaveSeqBank:
    case kBrenikSysExPatchBank:
    case kBrenikSysExPerformanceBank:
        targetBank = fromArguments && bank != -1 ? bank : message[5];
        break;
    default:
        break;
    }
    // Formats with a 5-byte header carry no bank; they leave targetBank at -1 and must pass. The
    // checksum does not cover header bytes 5 and 6, so a damaged address can show up here even in
    // a message that passed it.
    if (format.header > 5 && (targetBank < 0 || targetBank > 2))
        return refuse_("bank " + std::to_string(targetBank) + " is not 0 to 2");
    if (format.type == kBrenikSysExPatch && (targetNumber < 0 || targetNumber >= NUM_BRENIK_PATCHES))
        return refuse_("patch " + std::to_string(targetNumber) + " is not 0 to 34");
    if (format.type == kBrenikSysExPerformance &&
        (targetNumber < 0 || targetNumber >= NUM_BRENIK_PERFORMANCES))
        return refuse_("performance " + std::to_string(targetNumber) + " is not 0 to 49");

    switch (format.type) {
    case kBrenikSysExAllData:
        return importAllData_(data.data());
    case kBrenikSysExWaveSeqBank: {
        auto blocks = std::make_unique<tagmvblockbrenik[]>(NUM_BRENIK_WAVESEQS);
        std::string why;
        if (!ConvertWaveSeqData(data.data(), blocks.get(), &why))
            return refuse_(why);
        storeWaveSeqBank_(targetBank, blocks.get());
        return true;
    }
    case kBrenikSysExPatch: {
        auto patch = std::make_unique<tagPATCH_BRENIK>();
        convertPatch_(data.data(), targetBank, *patch);
        storePatch_(targetBank, targetNumber, *patch);
        return true;
    }
    case kBrenikSysExPatchBank: {
        auto patch = std::make_unique<tagPATCH_BRENIK>();
        for (int i = 0; i < NUM_BRENIK_PATCHES; ++i) {
            convertPatch_(data.data() + i * kOldPatchSize, targetBank, *patch);
            storePatch_(targetBank, i, *patch);
        }
        return true;
    }
    case kBrenikSysExPerformance: {
        auto performance = std::make_unique<progbrenik>();
        convertPerformance_(data.data(), *performance);
        sink_.StorePerformance(targetBank, targetNumber, *performance);
        // No copy of a performance is kept, because no other record embeds one, so the flag is set
        // here and not by a store helper.
        stored_ = true;
        return true;
    }
    case kBrenikSysExPerformanceBank: {
        auto performance = std::make_unique<progbrenik>();
        for (int i = 0; i < NUM_BRENIK_PERFORMANCES; ++i) {
            convertPerformance_(data.data() + i * kCompactPerformanceSize, *performance);
            sink_.StorePerformance(targetBank, i, *performance);
        }
        stored_ = true;
        return true;
    }
    case kBrenikSysExGlobal:
        sink_.StoreGlobals(globalSettings(data.data()));
        break;
    case kBrenikSysExController: {
        BrenikLibraryGlobals g;
        if (data[2] <= 95)
            g.joystickXController = data[2];
        if (data[3] <= 95)
            g.joystickYController = data[3];
        // 0xE8 is -24 and is taken; 0xE7 is -25 and leaves transpose unset.
        if (int8_t(data[5]) >= -24 && int8_t(data[5]) <= 24)
            g.transpose = int8_t(data[5]);
        sink_.StoreGlobals(g);
        break;
    }
    case kBrenikSysExTuning: {
        BrenikLibraryGlobals g;
        g.tuningTable = tuningTable(data.data());
        sink_.StoreGlobals(g);
        break;
    }
    // Returns before stored_ is set, so such a message alone leads to no commit.
    default:
        return true; // accepted kinds that carry nothing the engine uses
    }
    stored_ = true;
    return true;
}

bool BrenikSysExImporter::ImportSysEx(const uint8_t* message, size_t length, int type, int bank, int number) {
    if (type < kBrenikSysExNone || type > kBrenikSysExMultiple)
        return refuse_("unknown kind " + std::to_string(type));
    unsigned size = 0;
    const kBrenikSysExType found = CheckSysExSize(message, length, &size);
    if (found == kBrenikSysExNone)
        return refuse_("not a whole dump with a correct checksum");
    if (type != kBrenikSysExNone && type != kBrenikSysExMultiple && type != found)
        return refuse_("a dump of kind " + std::to_string(found) + " where kind " + std::to_string(type) +
                       " was asked for");
    if (!import_(message, SysExFormat(message[4]), type, bank, number))
        return false;
    // Bytes behind any other kind of message are ignored.
    if (found != kBrenikSysExAllData)
        return true;

    // The messages behind an all-data dump import as with no target, until one is not
    // valid; a second all-data dump ends the import with a failure.
    for (size_t offset = size; offset < length;) {
        unsigned next = 0;
        const kBrenikSysExType kind = CheckSysExSize(message + offset, length - offset, &next);
        if (kind == kBrenikSysExNone) {
            // The rest is reported, yet the result stays true because the all-data dump itself has
            // been imported.
            refuse_(std::to_string(length - offset) + " bytes after the all-data dump are not a dump");
            return true;
        }
        if (kind == kBrenikSysExAllData)
            return refuse_("a second all-data dump");
        // The result is not used: a refused message reports itself and the walk goes on. The
        // recursion stays one level deep, since a further all-data dump has been turned away
        // above.
        ImportSysEx(message + offset, next, kBrenikSysExNone, -1, -1);
        offset += next;
    }
    return true;
}

} // namespace velmar::brenik
