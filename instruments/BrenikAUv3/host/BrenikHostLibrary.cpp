// The host's side of the card library, memory data and SysEx import: the stores the
// readers call (each checks its record first and swaps it in under the core's critical
// section), the read side for the writers, and the entry points that hand the files to
// the readers of the library half.
#include <cstdio>
#include <cstring>

#include "BrenikCardLibrary.h"
#include "BrenikCardRamData.h"
#include "BrenikHost.h"
#include "BrenikSysEx.h"
#include "BrenikSysExFile.h"
#include "engine/BrenikCore.h"

namespace {

// Range gate for the store methods: it prints which kind of record was refused, while the Read
// methods below test their ranges silently. It runs before pending_(), so a refused index does not
// create a pending library.
bool bankIndex(int bank, int index, int count, const char* what) {
    if (bank >= 0 && bank < NUM_BRENIK_BANKS && index >= 0 && index < count) return true;
    std::fprintf(stderr, "brenik: %s %d of bank %d does not exist; refused\n", what, index, bank);
    return false;
}

} // namespace

// Created at the first accepted store. A null library_ therefore means nothing is pending, which
// Commit uses to return without swapping or notifying.
BrenikHost::PendingLibrary& BrenikHost::pending_() {
    if (!library_) library_ = std::make_unique<PendingLibrary>();
    return *library_;
}

// The performance is kept as a compressed block, with its name beside it so that getPerfName can
// read it without decoding. Compression goes into a local first: if it fails, the pending library
// still holds what it held before.
bool BrenikHost::StorePerformance(int bank, int index, const progbrenik& performance) {
    if (!bankIndex(bank, index, NUM_BRENIK_PERFORMANCES, "performance")) return false;
    if (!CheckPerformance(performance, "a stored performance")) return false;
    StoredBlock block;
    if (!compress_(performance, block)) return false;
    PendingLibrary& pending = pending_();
    // A second store to the same slot replaces the first; the earlier pending block ends up in the
    // local and goes away with it.
    std::swap(pending.blocks[size_t(bank)][size_t(index)], block);
    auto& name = pending.names[size_t(bank)][size_t(index)];
    // The name is cleared before the copy so that a shorter name leaves no tail of an earlier one.
    // strnlen takes at most 16 characters, so a Name that fills its field without a terminator is
    // still read within bounds.
    name.fill(0);
    std::memcpy(name.data(), performance.Name, strnlen(performance.Name, 16));
    return true;
}

namespace {

// The pending copy of a bank, taken from the committed one at its first store.
template <typename Record>
Record& pendingRecord(typename BrenikSharedBank<Record>::Pending& pending,
                      const std::vector<Record>& committed, int count, const Record& fill, int index) {
    // Commit replaces a bank as a whole, so the records that are not stored must be carried over
    // here. Later stores to the same bank find the copy in place and add to it.
    if (pending.empty())
        pending.assign(committed.begin(), committed.end());
    // A committed bank may hold fewer records than count. Storing index 5 into an empty bank gives
    // count records, with the fill record everywhere but at 5. This makes the access below valid
    // for an index that bankIndex has accepted.
    if (pending.size() < size_t(count)) pending.resize(size_t(count), fill);
    return pending[size_t(index)];
}

} // namespace

// Writes to the pending copy of the bank; ReadPatch goes on returning the committed record until
// Commit.
bool BrenikHost::StorePatch(int bank, int index, const tagPATCH_BRENIK& patch) {
    if (!bankIndex(bank, index, NUM_BRENIK_PATCHES, "patch")) return false;
    if (!CheckPatch(patch, "a stored patch")) return false;
    tagPATCH_BRENIK& stored = pendingRecord(pending_().patches[size_t(bank)], patchBanks_[size_t(bank)].Get(),
                                            NUM_BRENIK_PATCHES, velmar::brenik::PlaceholderPatch(), index);
    stored = patch;
    // The segment times and slopes are worked out again from the rates and points, so whatever
    // derived values the incoming patch carried are overwritten.
    UpdateMixEnvelope(stored);
    return true;
}

// Unlike StorePatch this recomputes nothing: the block is stored with the timing it arrives with.
// UpdateWaveSeqTiming is there to refresh a block beforehand.
bool BrenikHost::StoreWaveSequence(int bank, int index, const tagmvblockbrenik& sequence) {
    if (!bankIndex(bank, index, NUM_BRENIK_WAVESEQS, "wave sequence")) return false;
    if (!CheckWaveSequence(sequence, "a stored wave sequence")) return false;
    pendingRecord(pending_().waveSeqs[size_t(bank)], waveSeqBanks_[size_t(bank)].Get(), NUM_BRENIK_WAVESEQS,
                  velmar::brenik::InitWaveSeqBlock(), index) = sequence;
    return true;
}

// This goes straight to the edit performance and not to the pending library, so it takes effect
// without Commit, and Discard does not undo it. It works on a copy because the envelopes of the
// const input have to be updated first.
bool BrenikHost::StoreEditPerformance(const progbrenik& performance) {
    if (!CheckPerformance(performance, "an edit performance")) return false;
    auto record = std::make_unique<progbrenik>(performance);
    // The unsigned cast turns a negative patch number into a large one (-1 becomes 255), so one
    // comparison skips parts without a patch in 0..34.
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p)
        if (uint8_t(record->Part[p].PatchNum) <= 34) UpdateMixEnvelope(record->Patch[p]);
    applyEditPerformance_(*record, true);
    LoadFeldaneMSWaveData();
    notify_(1, curBank_, curPerf_);
    return true;
}

bool BrenikHost::ReadPerformance(int bank, int index, progbrenik& out) const {
    if (bank < 0 || bank >= NUM_BRENIK_BANKS || index < 0 || index >= NUM_BRENIK_PERFORMANCES) return false;
    return decodeStored_(bank, index, out);
}

// The index is tested against the bank's real size, since a committed bank can be shorter than the
// maximum.
bool BrenikHost::ReadPatch(int bank, int index, tagPATCH_BRENIK& out) const {
    if (bank < 0 || bank >= NUM_BRENIK_BANKS || index < 0 || size_t(index) >= patchBanks_[size_t(bank)].size()) return false;
    out = patchBanks_[size_t(bank)][size_t(index)];
    return true;
}

bool BrenikHost::ReadWaveSequence(int bank, int index, tagmvblockbrenik& out) const {
    if (bank < 0 || bank >= NUM_BRENIK_BANKS || index < 0 || size_t(index) >= waveSeqBanks_[size_t(bank)].size())
        return false;
    out = waveSeqBanks_[size_t(bank)][size_t(index)];
    return true;
}

// Dumps are queued, not merged. Commit applies them in the order they came, so for a field carried
// by two of them the later value stays.
void BrenikHost::StoreGlobals(const BrenikLibraryGlobals& globals) {
    pending_().globals.push_back(globals);
}

// Controller and global settings of a dump; only the fields it carries change.
void BrenikHost::applyLibraryGlobals_(const BrenikLibraryGlobals& in) {
    // Runs inside Commit's EditGuard and takes none itself. An empty optional leaves the setting
    // as it is, and the filter and sync switches are stored as 1 or 0.
    auto& g = globals_;
    if (in.tuning) g.masterTuning = *in.tuning;
    if (in.bendRange) g.bendRange = *in.bendRange;
    if (in.controllerA) g.assignA = *in.controllerA;
    if (in.controllerB) g.assignB = *in.controllerB;
    if (in.joystickXController) g.joyXCc = *in.joystickXController;
    if (in.joystickYController) g.joyYCc = *in.joystickYController;
    if (in.programChangeFilter) g.filterProgram = *in.programChangeFilter ? 1 : 0;
    if (in.aftertouchFilter) g.filterAftertouch = *in.aftertouchFilter ? 1 : 0;
    if (in.controllerFilter) g.filterControllers = *in.controllerFilter ? 1 : 0;
    if (in.tempoSync) g.tempoSync = *in.tempoSync ? 1 : 0;
    if (in.tuningTable) g.tuningTable = *in.tuningTable;
    applyTGControllers_();
    if (in.transpose) {
        g.transpose = *in.transpose;
        tg_.SetGlobalTranspose(g.transpose);
        // Sounding voices are cut so that no note goes on at the old transposition. A dump without
        // a transpose value does not interrupt the sound.
        tg_.AllSoundOff();
    }
}

// Everything stored since the last commit goes in with one short swap under the core's
// critical section; what it replaces is freed after the section is left.
void BrenikHost::Commit() {
    // Moving the library out leaves library_ null, so the next store begins a new batch.
    std::unique_ptr<PendingLibrary> pending = std::move(library_);
    if (!pending) return;
    // These arrays are declared outside the guarded block and filled before it, so interning whole
    // banks does not hold up the core, and they are destroyed only after the guard is gone.
    std::array<BrenikSharedBank<tagPATCH_BRENIK>::Records, NUM_BRENIK_BANKS> patches;
    std::array<BrenikSharedBank<tagmvblockbrenik>::Records, NUM_BRENIK_BANKS> waveSeqs;
    for (size_t bank = 0; bank < size_t(NUM_BRENIK_BANKS); ++bank) {
        if (!pending->patches[bank].empty())
            patches[bank] = BrenikSharedBank<tagPATCH_BRENIK>::Intern(
                std::span<const tagPATCH_BRENIK>(pending->patches[bank]));
        if (!pending->waveSeqs[bank].empty())
            waveSeqs[bank] = BrenikSharedBank<tagmvblockbrenik>::Intern(
                std::span<const tagmvblockbrenik>(pending->waveSeqs[bank]));
    }
    {
        EditGuard guard(core_);
        for (size_t bank = 0; bank < size_t(NUM_BRENIK_BANKS); ++bank) {
            patchBanks_[bank].Swap(patches[bank]);
            waveSeqBanks_[bank].Swap(waveSeqs[bank]);
            for (size_t i = 0; i < size_t(NUM_BRENIK_PERFORMANCES); ++i) {
                // A null block marks a performance that was not stored; its committed block and
                // name both stay.
                if (!pending->blocks[bank][i].block) continue;
                std::swap(store_[bank][i], pending->blocks[bank][i]);
                // The name goes in with its block under the same guard, so the list and the stored
                // performance change together.
                perfNames_[bank][i] = pending->names[bank][i];
            }
        }
        for (const auto& globals : pending->globals) applyLibraryGlobals_(globals);
    }
    // Sent once the guard is released, when the banks, names and globals are all in place.
    notify_(0);
}

// Drops the pending stores without a notification; the committed banks are untouched.
void BrenikHost::Discard() {
    library_.reset();
}

// The reader has printed the line on standard error; nothing was stored.
void BrenikHost::ReportRefused(const std::string&) {}

// The pointer refers to an element of multisampleList_, so it holds only as long as that list is
// not changed. An entry outside the list gives null.
const tagmvblockbrenik* BrenikHost::Multisample(int entry) const {
    return entry >= 0 && size_t(entry) < multisampleList_.size() ? &multisampleList_[size_t(entry)] : nullptr;
}

int BrenikHost::WaveCount() const {
    return int(multisampleList_.size()) + NUM_BRENIK_WAVESEQS;
}

// The markers are not rebuilt here. UpdateMvCount reads LoopLink and StartLink, so both must
// already agree with the header's LoopStart, LoopEnd and StartStep.
void BrenikHost::UpdateWaveSeqTiming(tagmvblockbrenik& block) const {
    UpdateMvCount(block.Header, block.Steps);
    UpdateMvMod(block.Header, block.Steps);
}

bool BrenikHost::LoadLibrary(const std::string& path) {
    return velmar::brenik::LoadLibrary(path, *this);
}

// The size query answers for banks 0 to 2 and gives 0 for any other bank. With a destination, the
// bank and size are passed on as they are.
int BrenikHost::GetRamData(int bank, void* destination, int size) {
    // A null destination asks for the size a destination needs.
    if (!destination) return bank >= 0 && bank < 3 ? int(velmar::brenik::kRamDataSize) : 0;
    return velmar::brenik::GetRamData(*this, bank, destination, size);
}

int BrenikHost::GetRamDataHeaderSize() const { return velmar::brenik::GetRamDataHeaderSize(); }

// No length is passed in, so the caller must supply at least kRamDataHeaderSize readable bytes.
// Null gives 0.
int BrenikHost::CheckRamData(const void* header) const {
    return header ? velmar::brenik::CheckRamData(header, velmar::brenik::kRamDataHeaderSize) : 0;
}

// Reduces the reader's result to success or failure: only a positive value counts as success.
bool BrenikHost::SetRamData(int bank, const void* data, unsigned long size) {
    return data && velmar::brenik::SetRamData(bank, data, size) > 0;
}

// The records the parser collects are dropped on return; only the type is wanted here. Null data
// gives -1.
int BrenikHost::GetMvSysExType(const uint8_t* data, size_t length) const {
    std::vector<velmar::brenik::BrenikSysExRecord> records;
    return data ? velmar::brenik::GetMvSysExType(data, length, records) : -1;
}

bool BrenikHost::ImportSysExFile(const uint8_t* data, size_t length, int requestedType, int bank, int number) {
    return data && velmar::brenik::ImportSyxBuffer(data, length, requestedType, bank, number, false, *this);
}
