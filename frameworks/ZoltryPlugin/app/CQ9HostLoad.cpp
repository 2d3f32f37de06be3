// Loading sounds into parts: combinations, programs, drum kits, multisounds and drum
// sounds from the 42 bank slots, with the conversions of the factory card formats, the
// bus conversion of combination parts and the host-held banks they come from.

#include "CQ9Host.h"

#include <cstring>
#include <vector>

#include "app/CQ9InitRecords.h"
#include "app/Q9NameTables.h"
#include "app/Q9NameText.h"
#include "app/Q9Preset.h"
#include "foundation/RegularFile.h"
#include "tg/Q9SampleDirectory.h"

namespace velmar::q9app {

namespace {

// A slot outside the range goes to its nearest end, so -3 becomes 0 and 50 becomes 41. The callers
// index the slot tables with the result without a further check.
int ClampBank(int bank) noexcept {
    return bank < 0 ? 0 : (bank >= CQ9Host::kBanks ? CQ9Host::kBanks - 1 : bank);
}

// A number inside a slot's count; -1 for a slot with none of that kind.
int ClampNumber(int n, int count) noexcept {
    // The lower bound comes first on purpose. With a count of 0, any number ends as -1 because the
    // upper bound is applied last; in the reverse order it would come out as 0, a number the slot
    // does not have. With a count of 20, -5 gives 0 and 30 gives 19.
    if (n < 0)
        n = 0;
    return n > count - 1 ? count - 1 : n;
}

// Index of a library slot (37, 38, 40, 41 -> 0..3), -1 for others.
int LibraryIndex(int bank) noexcept {
    // Slot 39 lies between the two libraries but is the best bank, which has an array of its own.
    // The result is a bank position: slot 40 gives 2, so with 50 items to a bank its number 7 is
    // record 2 * 50 + 7 = 107.
    switch (bank) {
    case 37:
        return 0;
    case 38:
        return 1;
    case 40:
        return 2;
    case 41:
        return 3;
    default:
        return -1;
    }
}

uint8_t* Bytes(void* record) noexcept {
    return static_cast<uint8_t*>(record);
}

// The initial records of the user and library banks, made once per process and never
// written: a bank reads them until it takes a copy of its own.
struct InitialBankRecords {
    // One set of arrays serves the user banks and the library banks of each host. A write here
    // would show in every bank that still shares them, so changes must go through a bank's Write.
    COMBI combi[CQ9Host::kLibraryBanks * CQ9Host::kBankItems];
    PROG prog[CQ9Host::kLibraryBanks * CQ9Host::kBankItems];
    DRUMKIT drumKit[CQ9Host::kLibraryBanks * CQ9Host::kBankKits];
};
// The arrays are sized by the library banks but are also shared out as user banks, so both bank
// counts must agree. The user kits take two banks only, and the kit array must be at least that
// long.
static_assert(CQ9Host::kLibraryBanks == CQ9Host::kUserBanks &&
              CQ9Host::kLibraryBanks * CQ9Host::kBankKits >= 2 * CQ9Host::kBankKits);

const InitialBankRecords* InitialRecords() {
    // Made on the first host's construction and kept for the process's life, since banks
    // of hosts being destroyed late may still read it.
    static const InitialBankRecords* const records = [] {
        // A failed allocation gives null instead of an exception. The static is set once, so that
        // null is also what later hosts get, and their banks then stay without records.
        auto* r = new (std::nothrow) InitialBankRecords;
        if (r) {
            for (COMBI& c : r->combi)
                c = CQ9InitRecords::sm_mInitCombiParam;
            for (PROG& p : r->prog)
                p = CQ9InitRecords::sm_mInitTgProgParam;
            for (DRUMKIT& k : r->drumKit)
                k = CQ9InitRecords::sm_mInitTgDrumkitParam;
        }
        return r;
    }();
    return records;
}

} // namespace

// The six shared banks only point at the initial records, so a new host costs no copy of them. The
// best bank is different: it is allocated here for this host alone. The result is true only when
// all seven are usable.
bool CQ9Host::AllocateBanks_() {
    const InitialBankRecords* initial = InitialRecords();
    if (initial) {
        m_UserCombi.Share(initial->combi, kUserBanks * kBankItems);
        m_UserProg.Share(initial->prog, kUserBanks * kBankItems);
        m_UserDrumKit.Share(initial->drumKit, 2 * kBankKits);
        m_LibraryCombi.Share(initial->combi, kLibraryBanks * kBankItems);
        m_LibraryProg.Share(initial->prog, kLibraryBanks * kBankItems);
        m_LibraryDrumKit.Share(initial->drumKit, kLibraryBanks * kBankKits);
    }
    m_pBestProg.reset(new (std::nothrow) PROG[kBestPrograms]);
    return AllocateBanksDone_();
}

// All or nothing: one bank without records makes this false. LoadLibrary, SaveLibrary and
// FillBanks_ test it first and can then use the banks without null checks of their own.
bool CQ9Host::AllocateBanksDone_() const noexcept {
    return m_UserCombi.IsReady() && m_UserProg.IsReady() && m_UserDrumKit.IsReady() &&
           m_LibraryCombi.IsReady() && m_LibraryProg.IsReady() && m_LibraryDrumKit.IsReady() && m_pBestProg;
}

// The user banks, and with them the library banks, hold initial records: a bank that
// still reads the shared ones holds them already.
void CQ9Host::FillBanks_(bool libraries) {
    if (!AllocateBanksDone_())
        return;
    // One generic lambda fits all three record types, as each bank is passed with the initial
    // record of its own kind.
    const auto fill = [](auto& bank, const auto& record) {
        // This test comes before Write, so a shared bank is not given a copy of its own just to be
        // filled with the values it already reads.
        if (!bank.IsOwn())
            return;
        auto* records = bank.Write();
        for (size_t i = 0; i < bank.Count(); ++i)
            records[i] = record;
    };
    fill(m_UserCombi, CQ9InitRecords::sm_mInitCombiParam);
    fill(m_UserProg, CQ9InitRecords::sm_mInitTgProgParam);
    fill(m_UserDrumKit, CQ9InitRecords::sm_mInitTgDrumkitParam);
    if (libraries) {
        fill(m_LibraryCombi, CQ9InitRecords::sm_mInitCombiParam);
        fill(m_LibraryProg, CQ9InitRecords::sm_mInitTgProgParam);
        fill(m_LibraryDrumKit, CQ9InitRecords::sm_mInitTgDrumkitParam);
    }
}

namespace {

// Record `index` of the bank, for reading or (written first) for writing.
template <typename T> const T* ReadRecord(const Q9SharedBank<T>& bank, int index) noexcept {
    // The index is not checked here. The callers have bounded the number and worked out the bank
    // position before they call; a bank without records gives null rather than an offset from
    // null.
    const T* records = bank.Read();
    return records ? records + index : nullptr;
}
template <typename T> T* WriteRecord(Q9SharedBank<T>& bank, int index) noexcept {
    T* records = bank.Write();
    return records ? records + index : nullptr;
}

} // namespace

// For reading only: it goes through Read, so a shared bank stays shared. GetBankCombination finds
// the same record for writing.
const COMBI* CQ9Host::ReadBankCombination(int bank, int number) const noexcept {
    // The banks of a kind lie end to end, so a number past its own bank would silently reach the
    // next one: number 50 of slot 22 would be the first record of slot 23.
    if (number < 0 || number >= kBankItems)
        return nullptr;
    // User slots count from 22, so slot 23, number 7 is record 1 * 50 + 7 = 57.
    if (Q9Preset::GetBankType(bank) == 4)
        return ReadRecord(m_UserCombi, (bank - 22) * kBankItems + number);
    const int library = LibraryIndex(bank);
    return library >= 0 ? ReadRecord(m_LibraryCombi, library * kBankItems + number) : nullptr;
}

// Asking for this pointer already goes through the bank's Write, even if the caller then changes
// nothing. Code that only looks at a record should use ReadBankCombination.
COMBI* CQ9Host::GetBankCombination(int bank, int number) noexcept {
    if (number < 0 || number >= kBankItems)
        return nullptr;
    if (Q9Preset::GetBankType(bank) == 4)
        return WriteRecord(m_UserCombi, (bank - 22) * kBankItems + number);
    const int library = LibraryIndex(bank);
    return library >= 0 ? WriteRecord(m_LibraryCombi, library * kBankItems + number) : nullptr;
}

const PROG* CQ9Host::ReadBankProgram(int bank, int number) const noexcept {
    // The best bank comes before the common range check because its length is kBestPrograms, not
    // kBankItems. It holds programs only, so the combination and kit lookups give null for slot
    // 39.
    if (bank == 39)
        return m_pBestProg && number >= 0 && number < kBestPrograms ? &m_pBestProg[number] : nullptr;
    if (number < 0 || number >= kBankItems)
        return nullptr;
    if (Q9Preset::GetBankType(bank) == 4)
        return ReadRecord(m_UserProg, (bank - 22) * kBankItems + number);
    const int library = LibraryIndex(bank);
    return library >= 0 ? ReadRecord(m_LibraryProg, library * kBankItems + number) : nullptr;
}

PROG* CQ9Host::GetBankProgram(int bank, int number) noexcept {
    // The best bank is never shared, so the pointer for writing is the same one that
    // ReadBankProgram returns.
    if (bank == 39)
        return m_pBestProg && number >= 0 && number < kBestPrograms ? &m_pBestProg[number] : nullptr;
    if (number < 0 || number >= kBankItems)
        return nullptr;
    if (Q9Preset::GetBankType(bank) == 4)
        return WriteRecord(m_UserProg, (bank - 22) * kBankItems + number);
    const int library = LibraryIndex(bank);
    return library >= 0 ? WriteRecord(m_LibraryProg, library * kBankItems + number) : nullptr;
}

const DRUMKIT* CQ9Host::ReadBankDrumKit(int bank, int kit) const noexcept {
    if (kit < 0 || kit >= kBankKits)
        return nullptr;
    // Only the first two user slots hold kits, matching the 2 * kBankKits records shared out in
    // AllocateBanks_. The other user slots are not library slots either, so they end with null.
    if (bank == 22 || bank == 23)
        return ReadRecord(m_UserDrumKit, (bank - 22) * kBankKits + kit);
    const int library = LibraryIndex(bank);
    return library >= 0 ? ReadRecord(m_LibraryDrumKit, library * kBankKits + kit) : nullptr;
}

DRUMKIT* CQ9Host::GetBankDrumKit(int bank, int kit) noexcept {
    if (kit < 0 || kit >= kBankKits)
        return nullptr;
    if (bank == 22 || bank == 23)
        return WriteRecord(m_UserDrumKit, (bank - 22) * kBankKits + kit);
    // With 20 kits to a bank, slot 41, kit 3 is record 3 * 20 + 3 = 63.
    const int library = LibraryIndex(bank);
    return library >= 0 ? WriteRecord(m_LibraryDrumKit, library * kBankKits + kit) : nullptr;
}

bool CQ9Host::LoadBest(const std::string& path) {
    if (!m_pPreset || !m_pPreset->IsLoaded() || !m_pBestProg || path.empty())
        return false;
    auto file = fnd::RegularFile::open(path);
    if (!file)
        return false;
    // The file is read into a buffer of its own first, so a short read leaves the best bank and
    // m_bBestLoaded as they were. Bytes past the expected size are ignored.
    std::vector<uint8_t> bytes(sizeof(PROG) * kBestPrograms, 0);
    if (file->readAt(0, bytes.data(), bytes.size()) != bytes.size())
        return false;
    std::memcpy(m_pBestProg.get(), bytes.data(), bytes.size());
    m_bBestLoaded = true;
    return true;
}

// What a slot holds of each kind, and the names of its items.
int CQ9Host::GetNumCombisInBank(int bank) const {
    return Q9Preset::GetCombinationCount(ClampBank(bank));
}

int CQ9Host::GetNumDrumKitsInBank(int bank) const {
    return Q9Preset::GetDrumKitCount(ClampBank(bank));
}

// Unlike the other counts, a bank outside 0..41 has none.
int CQ9Host::GetNumMultiSamplesInBank(int bank) noexcept {
    if (bank < 0 || bank >= kBanks)
        return 0;
    if (bank == Q9SampleDirectory::kBestSlot)
        return Q9SampleDirectory::kBestEntries;
    // Slots 0 and 1 share the internal table: its first 100 entries and the other 90.
    if (bank == 0)
        return kMultiSoundOffset[1];
    // The rest of the internal table after slot 0's share: 190 - 100 = 90.
    if (bank == 1)
        return Q9SampleDirectory::kInternalMultisounds - kMultiSoundOffset[1];
    return Q9SampleDirectory::OwnMultisounds(bank);
}

int CQ9Host::GetNumDrumSamplesInBank(int bank) noexcept {
    bank = ClampBank(bank);
    if (bank == 0)
        return kDrumSampleOffset[1];
    // Slot 1 takes the internal drum sounds from its own offset up to the offset of slot 4.
    if (bank == 1)
        return kDrumSampleOffset[4] - kDrumSampleOffset[1];
    // A slot with drum sounds of its own reports one number more than it owns, so 12 give 13. A
    // slot with none must stay at 0, which lets ClampNumber answer -1 for it.
    const int own = Q9SampleDirectory::OwnDrums(bank);
    return own > 0 ? own + 1 : 0;
}

std::string CQ9Host::GetDrumKitNameInBank(int bank, int kit) const {
    bank = ClampBank(bank);
    const int type = Q9Preset::GetBankType(bank);
    const DRUMKIT* record = nullptr;
    // Slots of types 1 to 3 have their kits in the preset data, types 4 and 5 in the host's banks.
    // Other types leave the record null and so give an empty name.
    if (type >= 1 && type <= 3 && m_pPreset)
        record = reinterpret_cast<const DRUMKIT*>(m_pPreset->GetDrumKitPointer(bank, kit));
    else if (type == 4 || type == 5)
        record = ReadBankDrumKit(bank, kit);
    return record && Q9Preset::GetDrumKitCount(bank) > 0 ? fix_ascii<13>(record->name) : std::string();
}

std::string CQ9Host::GetMultiSampleNameInBank(int bank, int number) {
    bank = ClampBank(bank);
    if (bank == Q9SampleDirectory::kBestSlot) {
        // The number is held to 0..23 before the table is read, then bank and number are replaced
        // by the entry's own. The checks below therefore apply to the slot the multisound really
        // comes from.
        const BestBankEntry& alias = kBestBankMultisounds[number < 0 ? 0 : (number > 23 ? 23 : number)];
        bank = alias.bank, number = alias.number;
    }
    const int count = GetNumMultiSamplesInBank(bank);
    if (number < 0 || number >= count || kMultiSoundOffset[bank] + number >= kMultiSoundNames)
        return {};
    // The name is a field of fixed width, so exactly 10 characters are taken, padding included,
    // without looking for a terminator.
    return std::string(m_amMultiSound[kMultiSoundOffset[bank] + number].name, 10);
}

std::string CQ9Host::GetDrumSampleNameInBank(int bank, int number) {
    bank = ClampBank(bank);
    // The names of all slots lie in one table, and the slot's offset leads to its part. The index
    // is used only after the number has passed the slot's count and the index the table's length.
    const int index = kDrumSampleOffset[bank] + number;
    if (number < 0 || number >= GetNumDrumSamplesInBank(bank) || index >= kDrumSoundNames)
        return {};
    return std::string(m_amDrumSound[index].name, 12);
}

void CQ9Host::SetTimbreOnOff(int part, int off, int bufferOnly) {
    if (part < 0 || part >= kParts)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        // The switch shares a byte with the MIDI channel: bit 4 set means off, and the low four
        // bits stay. Channel 3 switched off is 0x13, or 19, which is why other code takes a
        // channel of 16 or more as a part not in use.
        uint8_t& channel = m_TgData.timbre[part].channel;
        channel = uint8_t(off > 0 ? channel | 0x10 : channel & ~0x10);
        // With bufferOnly the change is heard but not kept in the edit data. Otherwise the whole
        // byte is copied, so the edit record also takes the channel of the playing buffer.
        if (!bufferOnly)
            if (TIMBRE* edit = GetTGTimbreDataPointer(part))
                edit->channel = channel;
    }
    Notify([&](CQHSHostListener& l) { l.OnTimbreSwitched(part); });
}

// Returns 1 for a part that is switched off, and 0 for one that is on or has no edit record. It
// reads the edit data, so a switch made with bufferOnly does not show here.
int CQ9Host::GetTimbreOnOff(int part) {
    const TIMBRE* edit = GetTGTimbreDataPointer(part);
    return edit ? (edit->channel >> 4) & 1 : 0;
}

// This informs the listeners only. The tone generator's own controllers are reset by the callers
// with control change 121.
void CQ9Host::ResetControllerNotices_() {
    for (int note = 0; note < 128; ++note)
        Notify([&](CQHSHostListener& l) { l.OnNoteOff(note, 0); });
    Notify([](CQHSHostListener& l) { l.OnPitchBend(0, 64); });
    Notify([](CQHSHostListener& l) { l.OnModulationWheel(1, 0); });
}

// The preview part goes quiet in the buffer, and the voices of the part and the preview
// part stop.
void CQ9Host::SilencePart_(int part) {
    // SetTimbreOnOff gets true for bufferOnly, so the edit data of part 8 is not touched. The call
    // stands before the lock so that its listeners do not run under the lock taken here.
    SetTimbreOnOff(8, 1, true);
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    m_TG.TimbreSoundOff(part);
    m_TG.TimbreSoundOff(8);
}

void CQ9Host::PostCombiNameToGui(int index, const char* name) {
    if (name)
        Notify([&](CQHSHostListener& l) {
            // A name may fill its field without a terminator, so the length is limited to 13. The
            // listener gets a string of its own and does not depend on the buffer.
            l.OnCombinationNameForDisplay(index, std::string(name, ::strnlen(name, 13)));
        });
}

void CQ9Host::PostProgNameToGui(int part, const char* name) {
    if (name)
        Notify([&](CQHSHostListener& l) {
            l.OnProgramNameForDisplay(part, std::string(name, ::strnlen(name, 13)));
        });
}

void CQ9Host::PostLoadCombination(int bank, int number) {
    Notify([&](CQHSHostListener& l) { l.OnCombinationLoaded(bank, number); });
}

void CQ9Host::PostLoadProgram(int part, int bank, int number) {
    Notify([&](CQHSHostListener& l) { l.OnProgramLoaded(part, bank, number); });
}

void CQ9Host::PostLoadMultiSoundOsc1(int part, const char* name) {
    // A null name sends no notice. Unlike the two name notices above, the text has no length limit
    // and must be terminated; LoadMultiSound passes the c_str of a string that lives until the
    // call ends.
    if (name)
        Notify([&](CQHSHostListener& l) { l.OnMultisound1Loaded(part, name); });
}

void CQ9Host::PostLoadMultiSoundOsc2(int part, const char* name) {
    if (name)
        Notify([&](CQHSHostListener& l) { l.OnMultisound2Loaded(part, name); });
}

void CQ9Host::PostLoadDrumSound(int part, int index, const char* name) {
    if (name)
        Notify([&](CQHSHostListener& l) { l.OnDrumSoundLoaded(part, index, name); });
}

// Keeps the number as the current program index and passes it to the owner, if there is one. The
// second argument is ignored.
void CQ9Host::SetCombiProgram(int number, int) {
    m_iProgramIndex = number;
    if (GetOwner())
        GetOwner()->PostSetProgramIndex(number);
}

// Returns false, with both arguments unchanged, for a slot outside 26..36 or a number of 200 or
// more. True means the pair was in range, not that it was changed: slot 28, number 5 stays as it
// is.
bool CQ9Host::ConvertTsdProgNum(int& bank, int& number) noexcept {
    if (bank < 26 || bank > 36 || number >= 200)
        return false;
    // Numbers from 100 up stand for programs of slot 1, so slot 30, number 130 becomes slot 1,
    // number 30. Testing this first also keeps the table index below at 79 or less.
    if (number >= 100) {
        bank = 1;
        number -= 100;
    } else if (bank >= 27 && number >= 20) {
        // Numbers 20 to 99 of the later slots are found in slot 26 through the table: slot 28,
        // number 45 becomes slot 26 with table entry 25. Slot 26 itself needs no conversion.
        bank = 26;
        number = Q9Preset::iConvTsdProgNoTBL[number - 20];
    }
    return true;
}

namespace {

// The output buses of a part as the tone generator's sends: A/B bus a, C/D bus c, the
// program's oscillator mode m.
void ApplyBusTable(TIMBRE& t, int a, int c, int m) noexcept {
    // A drum program uses the two buses independently: A/B controls send 0 and C/D send 1. Value 1
    // or 2 opens the send at 99 and picks destination 0 or 1; any other value closes the send and
    // leaves its destination alone.
    if (m == 2) {
        if (a == 1 || a == 2) {
            t.busAB = 0, t.send[0] = 99, t.sendDestination[0] = uint8_t(a == 2 ? 1 : 0);
        } else {
            t.send[0] = 0;
        }
        if (c == 1 || c == 2) {
            t.busCD = 0, t.send[1] = 99, t.sendDestination[1] = uint8_t(c == 2 ? 1 : 0);
        } else {
            t.send[1] = 0;
        }
        return;
    }
    // For other programs only the A/B bus counts. The destinations are fixed at 0 and 1, and the
    // bus picks which send is open: 1 gives levels 99 and 0, 2 gives 0 and 99, anything else
    // closes both.
    if (a == 2) {
        t.busAB = 0, t.send[0] = 0, t.send[1] = 99, t.sendDestination[0] = 0, t.sendDestination[1] = 1;
    } else if (a == 1) {
        t.busAB = 0, t.send[0] = 99, t.send[1] = 0, t.sendDestination[0] = 0, t.sendDestination[1] = 1;
    } else {
        t.send[0] = t.send[1] = 0;
    }
}

} // namespace

// The buses are read from the edit data and the result goes to the playing buffer, so the edit
// data keeps the buses as chosen and a repeated call gives the same result. Only parts 0 to 7
// belong to a combination.
void CQ9Host::BusConvertToTG(int part) {
    if (part < 0 || part >= 8)
        return;
    const TIMBRE& e = m_CombiEdit.timbre[part];
    ApplyBusTable(m_TgData.timbre[part], e.busAB, e.busCD, m_CombiEdit.prog[part].oscMode);
}

void CQ9Host::BusConvertToTGOnPreview(int part) {
    if (part < 0 || part >= kParts)
        return;
    // Here the playing buffer is both source and target. A bus of 1 or 2 on A/B is set to 0 on the
    // way, so a second call in a row would read 0 and close the send; the buses must be set anew
    // before each call.
    TIMBRE& t = m_TgData.timbre[part];
    ApplyBusTable(t, t.busAB, t.busCD, m_TgData.prog[part].oscMode);
}

void CQ9Host::ConvertPanToOutBus(int part, int pan, int previewOnly) {
    if (part < 0 || part >= kParts)
        return;
    // Pans 101, 102 and 103 are special values for positions 0, 50 and 100, which also move the
    // part to another bus. For instance 102 gives (102 - 101) * 50 = 50.
    const bool legacy = pan >= 101 && pan <= 103;
    const uint8_t position = uint8_t(legacy ? (pan - 101) * 50 : 0);
    TIMBRE& t = m_TgData.timbre[part];
    TIMBRE* edit = GetTGTimbreDataPointer(part);
    switch (GetDspMode()) {
    case 1:
    case 2:
        if (!legacy)
            return;
        if (!previewOnly && edit)
            edit->busAB = 2, edit->pan = position;
        t.busAB = 2, t.pan = position;
        return;
    // In combination mode the edit data holds the bus as chosen, 2 for a special pan and 1
    // otherwise, while the playing buffer gets 0. An ordinary pan changes only the bus here and
    // leaves the pan to the caller.
    case 0:
        if (legacy) {
            if (!previewOnly && edit)
                edit->busAB = 2, edit->pan = position;
            t.busAB = 0, t.pan = position;
        } else {
            if (!previewOnly && edit)
                edit->busAB = 1;
            t.busAB = 0;
        }
        return;
    default:
        return;
    }
}

// The same special pans as in ConvertPanToOutBus, for one key of the part's drum kit. Any other
// pan, or a negative mode, changes nothing.
void CQ9Host::ConvertPresetDrumPanToOutBus(int part, int entry, int pan, int previewOnly) {
    if (part < 0 || part >= kParts || entry < 0 || entry > 127 || pan < 101 || pan > 103 || GetDspMode() < 0)
        return;
    const uint8_t position = uint8_t((pan - 101) * 50);
    DRUMKIT_KEY& key = m_TgData.prog[part].drumKit.keys[entry];
    key.bus = 1, key.pan = position;
    if (!previewOnly)
        if (PROG* edit = GetTGProgDataPointer(part))
            edit->drumKit.keys[entry].bus = 1, edit->drumKit.keys[entry].pan = position;
}

// A program expanded from a factory card in the tone generator's part: the preset fixes,
// then its kit (a drum program's own, else kit 0 of the bank) and, for other programs,
// the insert-effect pans.
void CQ9Host::ExpandCardProgram_(int part, int bank) {
    // The caller must already have copied the card's bytes into the playing buffer, because the
    // fixes work on them in place.
    PROG& prog = m_TgData.prog[part];
    Q9Preset::FixPresetResonance(Bytes(&prog));
    Q9Preset::FixPresetFxPan(Bytes(&prog));
    Q9Preset::FixPresetFxNumber(Bytes(&prog));
    if (prog.oscMode == 2) {
        // In a drum program from a card, the first oscillator's number is the kit number. It has
        // to be used before the next line clears it together with the other oscillator fields.
        LoadDrumKit(part, bank, prog.osc1Number);
        prog.osc1Bank = prog.osc1Number = prog.osc2Bank = prog.osc2Number = 0;
    } else {
        prog.ifx.pan[0] = 129;
        prog.ifx.pan[1] = 229;
        LoadDrumKit(part, bank, 0);
    }
}

// Type 3 slots hold programs in the full record layout, so they can be read through a cast. The
// shorter card programs of types 1 and 2 must not come here; LoadProgram expands them itself.
const PROG* CQ9Host::FullProgram_(int bank, int number) const noexcept {
    if (Q9Preset::GetBankType(bank) == 3)
        return m_pPreset ? reinterpret_cast<const PROG*>(m_pPreset->GetProgramPointer(bank, number))
                         : nullptr;
    return ReadBankProgram(bank, number);
}

void CQ9Host::LoadProgram(int part, int bank, int number, bool fromProgramChange) {
    if (!m_pPreset || !m_pPreset->IsLoaded() || part < 0 || part >= kParts)
        return;
    const int mode = GetDspMode();
    bank = ClampBank(bank);
    number = ClampNumber(number, m_aiProgNum[bank]);
    // Raised for the length of the load and lowered at the end of the method. A new early return
    // after this line must lower it too.
    m_aiPartChange[part] = 1;
    // The voices stop before the lock below is taken and the program they play is overwritten.
    SilencePart_(part);
    m_Preview.prog = 0;
    bool modeLoaded = false;
    {
        // The lock must be recursive: ExpandCardProgram_ calls LoadDrumKit, which takes it again
        // while it is held here.
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        TIMBRE& t = m_TgData.timbre[part];
        PROG& prog = m_TgData.prog[part];
        t.programBank = uint8_t(bank);
        t.programNumber = uint8_t(number);
        const int type = Q9Preset::GetBankType(bank);
        if (type == 1 || type == 2) {
            // A card program does not fill the whole record. Clearing first keeps the rest from
            // holding values of the program that was there before.
            std::memset(&prog, 0, sizeof prog);
            if (const uint8_t* card = m_pPreset->GetProgramPointer(bank, number))
                std::memcpy(&prog, card, Q9Preset::kCardProgramSize);
            ExpandCardProgram_(part, bank);
        } else if (const PROG* full = FullProgram_(bank, number)) {
            prog = *full;
        }
        TIMBRE* entry = GetTGTimbreDataPointer(part);
        PROG* edit = GetTGProgDataPointer(part);
        if (entry && edit) {
            // A program change keeps the channel's pending bank; in combination mode only a
            // part off the global channel drops it.
            const int channel = entry->channel & 15;
            if (!fromProgramChange && (mode != 0 || channel != (m_pGlobal->channel & 15)))
                m_abPendingBank[channel] = 0;
            entry->programBank = uint8_t(bank);
            entry->programNumber = uint8_t(number);
            *edit = prog;
            ClearMainOffset_(part);
            entry->ifxSwitch = 1;
            t.ifxSwitch = 1;
            modeLoaded = true;
            // Control change 121 resets all controllers on the global channel; on channel 3 the
            // status byte is 0xB3.
            if (mode == 2)
                m_TG.MidiEvents(uint8_t(0xB0 | (m_pGlobal->channel & 15)), 121, 0, 0);
        }
    }
    if (modeLoaded) {
        ResetUISelector_(mode, part);
        Notify([&](CQHSHostListener& l) { l.OnTrackParameterChanged(part, 6); });
        if (mode == 2)
            ResetControllerNotices_();
        // In combination mode the program index stands for the loaded combination, so loading a
        // program into one part must not change it.
        if (mode == 1 || mode == 2)
            SetCombiProgram(number, 0);
    }
    // From here on the values derived from the program are worked out again at the current tempo,
    // which requires the new program to be in the buffers.
    UpdatePitchMgDuration(part, GetTempo(), 0);
    UpdateCutoffMgDuration(part, GetTempo(), 0);
    UpdateVdaMgDuration(part, GetTempo(), 0);
    SetOrgParameter(part);
    ResetProgParamMargin(part);
    SetIFxAllParameterToRVL(part);
    SetTimbreOnOff(part, 0, false);
    PostProgNameToGui(part, m_TgData.prog[part].name);
    PostLoadProgram(part, bank, number);
    m_aiPartChange[part] = 0;
}

void CQ9Host::LoadDrumKit(int part, int bank, int kit) {
    if (part < 0 || part >= kParts)
        return;
    SilencePart_(part);
    m_Preview.drumKit = 0;
    bank = ClampBank(bank);
    kit = ClampNumber(kit, Q9Preset::GetDrumKitCount(bank));
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        PROG& prog = m_TgData.prog[part];
        // The kit goes into the playing buffer first and is copied from there, so both buffers
        // hold the same kit.
        PutStoredKit_(part, bank, kit, 0);
        if (PROG* edit = GetTGProgDataPointer(part)) {
            edit->drumKit = prog.drumKit;
            edit->drumKitBank = uint8_t(bank);
            edit->drumKitNumber = uint8_t(kit);
        }
    }
    SetTimbreOnOff(part, 0, false);
    Notify([&](CQHSHostListener& l) { l.OnDrumKitNameChanged(part, GetDrumKitNameInBank(bank, kit)); });
}

void CQ9Host::LoadMultiSound(int part, int oscillator, int bank, int number) {
    if (part < 0 || part >= kParts)
        return;
    bank = ClampBank(bank);
    number = ClampNumber(number, GetNumMultiSamplesInBank(bank));
    m_Preview.multiSound = 0;
    SetTimbreOnOff(8, 1, true);
    SetTimbreOnOff(part, 0, false);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TG.TimbreSoundOff(part);
        m_TG.TimbreSoundOff(8);
        // Any other oscillator number ends here: the part has been switched on and its voices
        // stopped, but no record changes and no load notice is sent.
        if (oscillator != 0 && oscillator != 1)
            return;
        PROG* edit = GetTGProgDataPointer(part);
        // The playing buffer and the edit data get the same pair. The edit pointer may be null,
        // which the loop skips.
        for (PROG* prog : {&m_TgData.prog[part], edit}) {
            if (!prog)
                continue;
            (oscillator == 0 ? prog->osc1Bank : prog->osc2Bank) = uint8_t(bank);
            (oscillator == 0 ? prog->osc1Number : prog->osc2Number) = uint8_t(number);
        }
    }
    const std::string name = GetMultiSampleNameInBank(bank, number);
    if (oscillator == 0)
        PostLoadMultiSoundOsc1(part, name.c_str());
    else
        PostLoadMultiSoundOsc2(part, name.c_str());
}

void CQ9Host::LoadDrumSound(int part, int bank, int number) {
    if (part < 0 || part >= kParts)
        return;
    bank = ClampBank(bank);
    number = ClampNumber(number, GetNumDrumSamplesInBank(bank));
    m_Preview.drumSound = 0;
    SetTimbreOnOff(8, 1, true);
    SetTimbreOnOff(part, 0, false);
    // The kit entry the mode's selection record holds for the part (0 in the global mode).
    const int e = Q9Clamp(GetCurDrumSampleIndex(part), 0, 127);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TG.TimbreSoundOff(part);
        m_TG.TimbreSoundOff(8);
        for (PROG* prog : {&m_TgData.prog[part], GetTGProgDataPointer(part)}) {
            if (!prog)
                continue;
            DRUMKIT_KEY& key = prog->drumKit.keys[e];
            key.bank = uint8_t(bank);
            // A drum sound number can exceed one byte, so it is stored in two: 300 is kept as 1
            // and 44, since 1 * 256 + 44 = 300.
            key.numberHi = uint8_t((number >> 8) & 0xFF);
            key.numberLo = uint8_t(number & 0xFF);
        }
    }
    // Listeners get the position in the table of all drum sounds, not the number within the slot.
    PostLoadDrumSound(part, kDrumSampleOffset[bank] + number, GetDrumSampleNameInBank(bank, number).c_str());
}

// The combination edit buffer into the tone generator's buffer: name, master effects,
// parts 0..7, the bytes after the parts and programs 0..7.
void CQ9Host::CopyCombiToTgBuffer_() {
    std::memcpy(m_TgData.name, m_CombiEdit.name, sizeof m_TgData.name);
    m_TgData.mfx = m_CombiEdit.mfx;
    // Only eight parts are copied, so the preview part, number 8, keeps its contents in the
    // playing buffer.
    for (int p = 0; p < 8; ++p) {
        m_TgData.timbre[p] = m_CombiEdit.timbre[p];
        m_TgData.prog[p] = m_CombiEdit.prog[p];
    }
    // The length is that of the target, so the edit record must hold the same fields in the same
    // order from its category onwards.
    std::memcpy(m_TgData.tail, m_CombiEdit.category, sizeof m_TgData.tail);
}

void CQ9Host::LoadCombination(int bank, int number) {
    if (!m_pPreset || !m_pPreset->IsLoaded() || GetDspMode() != 0)
        return;
    m_iModeChange = 1;
    bank = ClampBank(bank);
    number = ClampNumber(number, Q9Preset::GetCombinationCount(bank));
    const int type = Q9Preset::GetBankType(bank);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        for (int p = 0; p < kParts; ++p)
            m_TG.TimbreSoundOff(p);
        for (int c = 0; c < 16; ++c) {
            // Reset all controllers on each of the 16 MIDI channels, status bytes 0xB0 to 0xBF.
            // The pending banks go as well, so a bank select sent before the load does not affect
            // a later program change.
            m_TG.MidiEvents(uint8_t(0xB0 + c), 121, 0, 0);
            m_abPendingBank[c] = 0;
        }
    }
    ResetControllerNotices_();
    m_CurCombi.bank = uint8_t(bank);
    m_CurCombi.number = uint8_t(number);
    m_CurCombi.perf.soundMask = 0xFF;
    m_Preview.combi = 0;
    for (int p = 0; p < 8; ++p)
        ResetUISelector_(0, p);
    // Nine bits, so parts 0 to 7 and the preview part are all audible.
    SetAudiblePartsMask(0x1FF);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        if (type == 1 || type == 2) {
            std::memset(&m_CombiEdit, 0, sizeof m_CombiEdit);
            if (const uint8_t* card = m_pPreset->GetCombinationPointer(bank, number))
                std::memcpy(&m_CombiEdit, card, Q9Preset::kCardCombinationSize);
            CopyCombiToTgBuffer_();
            uint8_t* mfx = Bytes(&m_TgData.mfx);
            Q9Preset::FixPresetFxPanBlock(mfx);
            Q9Preset::FixPresetFxNumberBlock(mfx);
            // The fixes were made in the playing buffer after the copy, so the types and pans of
            // both master effects are brought back to the edit data.
            m_CombiEdit.mfx.slots.type[0] = m_TgData.mfx.slots.type[0];
            m_CombiEdit.mfx.slots.type[1] = m_TgData.mfx.slots.type[1];
            m_CombiEdit.mfx.slots.pan[0] = m_TgData.mfx.slots.pan[0];
            m_CombiEdit.mfx.slots.pan[1] = m_TgData.mfx.slots.pan[1];
            for (int p = 0; p < 8; ++p)
                LoadCardCombinationPart_(p, type);
            // This must be a second loop after the parts are complete. BusConvertToTG reads the
            // buses and oscillator mode that LoadCardCombinationPart_ leaves in the edit data, and
            // the 0 it writes to the playing buffer must not be copied back there.
            for (int p = 0; p < 8; ++p)
                BusConvertToTG(p);
        } else if (type >= 3 && type <= 5) {
            const COMBI* full =
                type == 3 ? reinterpret_cast<const COMBI*>(m_pPreset->GetCombinationPointer(bank, number))
                          : ReadBankCombination(bank, number);
            if (full) {
                m_CombiEdit = *full;
                // The programs come with a full combination, so its used parts get the fixed pair
                // 21 and 255 in place of a slot of their own. This is done before the copy so that
                // both buffers agree.
                if (type == 3)
                    for (TIMBRE& t : m_CombiEdit.timbre)
                        if (t.channel < 16)
                            t.programBank = 21, t.programNumber = 255;
                CopyCombiToTgBuffer_();
                for (int p = 0; p < 8; ++p) {
                    UpdatePitchMgDuration(p, GetTempo(), 0);
                    UpdateCutoffMgDuration(p, GetTempo(), 0);
                    UpdateVdaMgDuration(p, GetTempo(), 0);
                }
                for (int p = 0; p < 8; ++p)
                    BusConvertToTG(p);
            }
        }
    }
    for (int p = 0; p < 8; ++p) {
        ClearMainOffset_(p);
        SetOrgParameter(p);
        ResetProgParamMargin(p);
    }
    ResetMainParamMargin(0);
    for (int p = 0; p < 8; ++p)
        SetIFxAllParameterToRVL(p);
    SetMFxAllParameterToRVL();
    int index = 0;
    // For type 2 the display index is the sum of the combinations in all earlier slots plus the
    // number: after slots with 100, 100 and 50, number 7 gives 257. Types 1 and 3 to 5 take the
    // start from the slot table; other types show 0.
    if (type == 2) {
        for (int s = 0; s < bank; ++s)
            index += Q9Preset::GetCombinationCount(s);
        index += number;
    } else if (type >= 1 && type <= 5) {
        index = Q9Preset::sm_aSlots[bank].firstCombination + number;
    }
    PostCombiNameToGui(index, m_CombiEdit.name);
    PostLoadCombination(bank, number);
    SetCombiProgram(number, 0);
    m_iModeChange = 0;
}

// Part p of a card combination just copied into both buffers: a part not in use is
// cleared; a used part gets the card program it names, converted, with its kit.
void CQ9Host::LoadCardCombinationPart_(int p, int type) {
    TIMBRE& t = m_TgData.timbre[p];
    TIMBRE& e = m_CombiEdit.timbre[p];
    t.ifxSwitch = e.ifxSwitch = 0;
    // A channel of 16 or more has the off bit set. Such a part gets buses 1 and 2 in both buffers
    // and is cleared, and its program is not looked up.
    if (t.channel >= 16) {
        t.busAB = e.busAB = 1;
        t.busCD = e.busCD = 2;
        ClearPart(p, false);
        return;
    }
    int b = t.programBank, n = t.programNumber;
    const uint8_t* source = nullptr;
    if (type == 1) {
        source = m_pPreset->GetProgramPointer(b, n);
    } else if (b < 26) {
        // These programs are addressed by one running record number: the first program of the slot
        // plus the number within it.
        source = m_pPreset->GetCardProgramRecord(long(Q9Preset::sm_aSlots[b].firstProgram) + n);
    } else {
        // The source must be found with the numbers as the card gives them, before
        // ConvertTsdProgNum changes them. The converted pair is what the part then shows, and its
        // slot also supplies the kit below.
        source = m_pPreset->GetProgramPointer(b, n);
        ConvertTsdProgNum(b, n);
        t.programBank = e.programBank = uint8_t(b);
        t.programNumber = e.programNumber = uint8_t(n);
    }
    PROG& prog = m_TgData.prog[p];
    if (source) {
        std::memcpy(&prog, source, Q9Preset::kCardProgramSize);
        std::memcpy(&m_CombiEdit.prog[p], source, Q9Preset::kCardProgramSize);
    }
    const bool drum = prog.oscMode == 2;
    ExpandCardProgram_(p, ClampBank(b));
    if (!drum) {
        // For programs other than drums the C/D bus follows from A/B: 1 gives 2 and 2 gives 3. Any
        // other value leaves C/D as the card had it.
        if (t.busAB == 1)
            t.busCD = 2;
        else if (t.busAB == 2)
            t.busCD = 3;
    }
    // The expanded program and the part go back to the edit data last, so the fixes, the kit and
    // the derived bus are all included.
    m_CombiEdit.prog[p] = prog;
    e = t;
}

} // namespace velmar::q9app
