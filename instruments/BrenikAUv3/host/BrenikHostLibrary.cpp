// The host's side of the card library, memory data and SysEx import: the stores the
// readers call (each checks its record first and swaps it in under the core's critical
// section), the read side for the writers, and the entry points that hand the formats to
// their readers.
#include <cstdio>
#include <cstring>

#include "BrenikHost.h"
#include "engine/BrenikCore.h"

namespace {

bool bankIndex(int bank, int index, int count, const char* what) {
    if (bank >= 0 && bank < NUM_BRENIK_BANKS && index >= 0 && index < count) return true;
    std::fprintf(stderr, "brenik: %s %d of bank %d does not exist; refused\n", what, index, bank);
    return false;
}

} // namespace

bool BrenikHost::StorePerformance(int bank, int index, const progbrenik& performance) {
    if (!bankIndex(bank, index, NUM_BRENIK_PERFORMANCES, "performance")) return false;
    if (!CheckPerformance(performance, "a stored performance")) return false;
    StoredBlock block;
    if (!compress_(performance, block)) return false;
    EditGuard guard(core_);
    std::swap(store_[size_t(bank)][size_t(index)], block);
    setPerformanceName_(bank, index, performance);
    return true;
}

bool BrenikHost::StorePatch(int bank, int index, const tagPATCH_BRENIK& patch) {
    if (!bankIndex(bank, index, NUM_BRENIK_PATCHES, "patch")) return false;
    if (!CheckPatch(patch, "a stored patch")) return false;
    auto& list = patchBanks_[size_t(bank)];
    if (list.size() < size_t(NUM_BRENIK_PATCHES)) list.resize(size_t(NUM_BRENIK_PATCHES), velmar::brenik::PlaceholderPatch());
    list[size_t(index)] = patch;
    UpdateMixEnvelope(list[size_t(index)]);
    return true;
}

bool BrenikHost::StoreWaveSequence(int bank, int index, const tagmvblockbrenik& sequence) {
    if (!bankIndex(bank, index, NUM_BRENIK_WAVESEQS, "wave sequence")) return false;
    if (!CheckWaveSequence(sequence, "a stored wave sequence")) return false;
    auto& list = waveSeqBanks_[size_t(bank)];
    if (list.size() < size_t(NUM_BRENIK_WAVESEQS)) list.resize(size_t(NUM_BRENIK_WAVESEQS), velmar::brenik::InitWaveSeqBlock());
    list[size_t(index)] = sequence;
    return true;
}

bool BrenikHost::StoreEditPerformance(const progbrenik& performance) {
    if (!CheckPerformance(performance, "an edit performance")) return false;
    auto record = std::make_unique<progbrenik>(performance);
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

void BrenikHost::LoadLibrary(const std::string& path) {
    if (!formats_) return;
    const std::string file = path.empty() ? BrenikTG::GetApplicationResourcePath() + "/Brenik/Factory.cards" : path;
    formats_->LoadLibrary(file, *this);
}

int BrenikHost::GetRamData(int bank, void* destination, int size) {
    return formats_ ? formats_->GetRamData(bank, destination, size, *this) : 0;
}

int BrenikHost::GetRamDataHeaderSize() const { return formats_ ? formats_->GetRamDataHeaderSize() : 16; }

int BrenikHost::CheckRamData(const void* header) const {
    return formats_ && header ? formats_->CheckRamData(header) : 0;
}

bool BrenikHost::SetRamData(int bank, const void* data, unsigned long size) {
    return formats_ && data ? formats_->SetRamData(bank, data, size, *this) : false;
}

int BrenikHost::GetMvSysExType(const uint8_t* data, size_t length) const {
    return formats_ && data ? formats_->GetMvSysExType(data, length) : -1;
}

bool BrenikHost::ImportSysExFile(const uint8_t* data, size_t length, int requestedType, int bank, int number) {
    return formats_ && data ? formats_->ImportSysExFile(data, length, requestedType, bank, number, *this) : false;
}
