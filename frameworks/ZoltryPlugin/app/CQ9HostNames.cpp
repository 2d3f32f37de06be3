// Names, category words and bank queries of what the slots hold and the parts use, the
// names of the parts' programs and kits, and the control-change assignment of the track
// parameters with its learn state.

#include "CQ9Host.h"

#include <cstdlib>
#include <cstring>

#include "app/Q9NameTables.h"
#include "app/Q9NameText.h"
#include "app/Q9Preset.h"
#include "tg/Q9SampleDirectory.h"

namespace velmar::q9app {

namespace {

// Answers the host's questions about names, category words and bank numbers, and keeps the table
// that binds controllers to track parameters. Lookups by bank and number find a stored record:
// bank types 1 to 3 come from the preset object, types 4 and up from the host's own banks, while
// multisound and drum sound names come from static tables. Questions about a part read its live
// program or timbre, and the category getters take bank -1 to mean that edit data. The name
// setters and the controller assignment write inside a tone generator lock scope and notify
// listeners after that scope ends.
int Word(const uint8_t* bytes) noexcept {
    return bytes[0] | bytes[1] << 8;
}

// Stores the low byte first, matching Word, and drops bits above the sixteenth. The value 0x0123
// becomes the bytes 0x23, 0x01, and Word turns them back into 0x23 + 0x01 * 256 = 291.
void SetWord(uint8_t* bytes, unsigned value) noexcept {
    bytes[0] = uint8_t(value & 0xFF);
    bytes[1] = uint8_t((value >> 8) & 0xFF);
}

// Offsets of the category and character words in a combination and a program (factory
// cards carry them at the same places).
constexpr size_t kCombiCategory = offsetof(COMBI, category), kCombiCharacter = offsetof(COMBI, character);
// Passing the offset lets one setter per record type serve both words, and lets the getters read
// them from raw record bytes.
constexpr size_t kProgCategory = offsetof(PROG, category), kProgCharacter = offsetof(PROG, character);

// A name field of 13 bytes from text: its characters up to the first NUL, at most 13,
// padded with NULs.
void NameField(const std::string& text, char (&field)[13]) noexcept {
    // Clearing first supplies the padding. A name of 13 characters fills the field and leaves no
    // NUL, so readers must bound the length themselves.
    std::memset(field, 0, sizeof field);
    const size_t n = ::strnlen(text.c_str(), sizeof field);
    std::memcpy(field, text.data(), n);
}

// The bound of 13 matters because a full field has no terminator; reading it as a plain C string
// would run on into the bytes behind it.
std::string FieldText(const char* field) {
    return std::string(field, ::strnlen(field, 13));
}

// The multisound of slot 39 is an alias of the best bank's table.
void MultiSoundAlias(int& bank, int& number) noexcept {
    // Both arguments are references and are rewritten together; banks other than the best slot
    // pass through unchanged.
    if (bank != Q9SampleDirectory::kBestSlot)
        return;
    // The number is limited to the 24 table entries, so -5 picks entry 0 and 30 picks entry 23.
    const BestBankEntry& e = kBestBankMultisounds[number < 0 ? 0 : (number > 23 ? 23 : number)];
    bank = e.bank, number = e.number;
}

// The name record of a multisound or drum sound; null outside the slot's count.
const Q9NameRecord* MultiSoundRecord(int bank, int number) noexcept {
    // The slot is clamped before the alias step, and the count check below therefore applies to
    // the bank the alias points to, not to the best slot.
    bank = Q9Preset::ClampSlot(bank);
    MultiSoundAlias(bank, number);
    const int index = kMultiSoundOffset[bank] + number;
    // The number is held to the bank's own count because the names of the banks share one table: a
    // number too high or below zero would pick a name outside the bank's run. The second limit
    // guards the end of the table.
    if (number < 0 || number >= CQ9Host::GetNumMultiSamplesInBank(bank) || index >= kMultiSoundNames)
        return nullptr;
    return &m_amMultiSound[index];
}

// Applies the same two limits as MultiSoundRecord, but drum sounds have no alias step.
const Q9NameRecord* DrumSoundRecord(int bank, int number) noexcept {
    bank = Q9Preset::ClampSlot(bank);
    const int index = kDrumSampleOffset[bank] + number;
    if (number < 0 || number >= CQ9Host::GetNumDrumSamplesInBank(bank) || index >= kDrumSoundNames)
        return nullptr;
    return &m_amDrumSound[index];
}

// Program names as the plug-in object shows them.
std::string PluginText(std::string text) {
    // Works on its own copy, so the stored name keeps the codes '~' and 127. The name "A~B" is
    // shown as "A>B".
    for (char& c : text) {
        if (c == '~')
            c = '>';
        else if (c == 127)
            c = '<';
    }
    return text;
}

} // namespace

// Finds the raw record behind a bank and number, from the preset object or the host's banks
// depending on the bank type. The result is null for other types or when there is no preset
// object, and callers turn that into an empty name or 0.
const uint8_t* CQ9Host::StoredCombination_(int bank, int number) const noexcept {
    bank = Q9Preset::ClampSlot(bank);
    // The count depends on the bank, so the bank has to be clamped first.
    number = Q9Preset::ClampCount(number, Q9Preset::GetCombinationCount(bank));
    const int type = Q9Preset::GetBankType(bank);
    if (type >= 1 && type <= 3)
        return m_pPreset ? m_pPreset->GetCombinationPointer(bank, number) : nullptr;
    if (type == 4 || type == 5)
        return reinterpret_cast<const uint8_t*>(ReadBankCombination(bank, number));
    return nullptr;
}

// Works like StoredCombination_, but also reads banks of type 6, which SetProgWord_ refuses to
// write.
const uint8_t* CQ9Host::StoredProgram_(int bank, int number) const noexcept {
    bank = Q9Preset::ClampSlot(bank);
    number = Q9Preset::ClampCount(number, Q9Preset::GetProgramCount(bank));
    const int type = Q9Preset::GetBankType(bank);
    if (type >= 1 && type <= 3)
        return m_pPreset ? m_pPreset->GetProgramPointer(bank, number) : nullptr;
    if (type >= 4 && type <= 6)
        return reinterpret_cast<const uint8_t*>(ReadBankProgram(bank, number));
    return nullptr;
}

const uint8_t* CQ9Host::StoredDrumKit_(int bank, int kit) const noexcept {
    bank = Q9Preset::ClampSlot(bank);
    // With no kits there is no index to clamp to, so this test has to come before ClampCount.
    if (Q9Preset::GetDrumKitCount(bank) == 0)
        return nullptr;
    kit = Q9Preset::ClampCount(kit, Q9Preset::GetDrumKitCount(bank));
    const int type = Q9Preset::GetBankType(bank);
    if (type >= 1 && type <= 3)
        return m_pPreset ? m_pPreset->GetDrumKitPointer(bank, kit) : nullptr;
    if (type == 4 || type == 5)
        return reinterpret_cast<const uint8_t*>(ReadBankDrumKit(bank, kit));
    return nullptr;
}

// GetProgNameInBank and GetProgInst give nothing until this holds, whatever the bank type, while
// GetProgCharacter asks it only for types 1 to 3.
bool CQ9Host::FactoryImagesLoaded_() const noexcept {
    return m_pPreset && m_pPreset->IsLoaded();
}

// The text is read from the start of the record, so the name has to remain the first field of a
// combination. The same holds for programs in the next method.
std::string CQ9Host::GetCombiNameInBank(int bank, int number) const {
    const uint8_t* record = StoredCombination_(bank, number);
    return record ? fix_ascii<13>(record) : std::string();
}

std::string CQ9Host::GetProgNameInBank(int bank, int number) const {
    const uint8_t* record = FactoryImagesLoaded_() ? StoredProgram_(bank, number) : nullptr;
    return record ? fix_ascii<13>(record) : std::string();
}

// Reads the part's live program, so a name set with SetTrackProgramName shows here without being
// stored in a bank.
std::string CQ9Host::GetTrackProgramName(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? fix_ascii<13>(prog->name) : std::string();
}

std::string CQ9Host::GetDrumKitName(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? fix_ascii<13>(prog->drumKit.name) : std::string();
}

std::string CQ9Host::GetWaveName(int part, int oscillator) {
    const PROG* prog = GetTGProgDataPointer(part);
    if (!prog)
        return {};
    // An oscillator other than 0 or 1 keeps these zeros, so the lookup is made for bank 0, number
    // 0.
    int bank = 0, number = 0;
    if (oscillator == 0)
        bank = prog->osc1Bank, number = prog->osc1Number;
    else if (oscillator == 1)
        bank = prog->osc2Bank, number = prog->osc2Number;
    const Q9NameRecord* record = MultiSoundRecord(bank, number);
    return record ? fix_ascii<13>(record->name) : std::string();
}

std::string CQ9Host::GetDrumSampleName(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    // Without a program the lookup still runs with bank 0, number 0, unlike GetWaveName, which
    // returns an empty text in that case.
    int bank = 0, number = 0;
    if (prog) {
        // The mask keeps the key index within 0..127; an index of 130 would select key 2.
        const DRUMKIT_KEY& key = prog->drumKit.keys[GetCurDrumSampleIndex(part) & 127];
        bank = key.bank, number = key.Number();
    }
    const Q9NameRecord* record = DrumSoundRecord(bank, number);
    return record ? FieldText(record->name) : std::string();
}

// Changes the name in the live program only; the bank record is not touched. Listeners receive the
// shortened field, so they see the same 13 characters at most that were stored.
void CQ9Host::SetTrackProgramName(int part, const std::string& name) {
    char field[13];
    NameField(name, field);
    if (PROG* prog = GetTGProgDataPointer(part)) {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        std::memcpy(prog->name, field, sizeof field);
    }
    // Runs even if the part has no program, so listeners hear of the new name in that case too.
    PostSetTrackProgramName(part, field);
}

// Takes a 13-byte field that may lack a terminator, and sends nothing for null.
void CQ9Host::PostSetTrackProgramName(int part, char* name) {
    if (name)
        Notify([&](CQHSHostListener& l) { l.OnTrackProgramNameChanged(part, FieldText(name)); });
}

// The last argument is not used. The kit name is part of the part's program record, so the write
// needs the same lock as the program name.
void CQ9Host::SetDrumKitName(int part, const std::string& name, int) {
    char field[13];
    NameField(name, field);
    if (PROG* prog = GetTGProgDataPointer(part)) {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        std::memcpy(prog->drumKit.name, field, sizeof field);
    }
    PostSetDrumKitName(part, field);
}

void CQ9Host::PostSetDrumKitName(int part, const char* name) {
    if (name)
        Notify([&](CQHSHostListener& l) { l.OnDrumKitNameChanged(part, FieldText(name)); });
}

// What the parts use, from the edit data of the current mode.
int CQ9Host::GetCombiBank() {
    return m_CurCombi.bank;
}

int CQ9Host::GetCombiNum() {
    return m_CurCombi.number;
}

// A part without a timbre entry gives 0, which a caller can't tell from a real bank 0.
int CQ9Host::GetProgBank(int part) {
    const TIMBRE* entry = GetTGTimbreDataPointer(part);
    return entry ? entry->programBank : 0;
}

int CQ9Host::GetProgNum(int part) {
    const TIMBRE* entry = GetTGTimbreDataPointer(part);
    return entry ? entry->programNumber : 0;
}

// The four oscillator getters return the bank and number as the program holds them. The best slot
// is not resolved to its real bank here; that happens in the name and category lookups.
int CQ9Host::GetMultiSoundOsc1Bank(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? prog->osc1Bank : 0;
}

int CQ9Host::GetMultiSoundOsc1Num(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? prog->osc1Number : 0;
}

int CQ9Host::GetMultiSoundOsc2Bank(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? prog->osc2Bank : 0;
}

int CQ9Host::GetMultiSoundOsc2Num(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? prog->osc2Number : 0;
}

// Depends on the part's currently selected drum key, as GetDrumSoundNum does. The two results
// belong together only if the selection does not change between the calls.
int CQ9Host::GetDrumSoundBank(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? prog->drumKit.keys[GetCurDrumSampleIndex(part) & 127].bank : 0;
}

int CQ9Host::GetDrumSoundNum(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? prog->drumKit.keys[GetCurDrumSampleIndex(part) & 127].Number() : 0;
}

int CQ9Host::GetDrumKitBank(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? prog->drumKitBank : 0;
}

int CQ9Host::GetDrumKitNum(int part) {
    const PROG* prog = GetTGProgDataPointer(part);
    return prog ? prog->drumKitNumber : 0;
}

// Category and character words.
int CQ9Host::GetCombiInst(int bank, int number) {
    // Bank -1 means the combination being edited, and the number is then ignored. For other banks
    // a missing record gives 0.
    if (bank == -1)
        return Word(m_CombiEdit.category);
    const uint8_t* record = StoredCombination_(bank, number);
    return record ? Word(record + kCombiCategory) : 0;
}

int CQ9Host::GetCombiCharacter(int bank, int number) {
    if (bank == -1)
        return Word(m_CombiEdit.character);
    const uint8_t* record = StoredCombination_(bank, number);
    return record ? Word(record + kCombiCharacter) : 0;
}

// Writes one word, chosen by its byte offset, for banks of type 4 or 5; other types are left alone
// without a report.
void CQ9Host::SetCombiWord_(int bank, int number, unsigned value, size_t offset) {
    const int type = Q9Preset::GetBankType(bank);
    if (type != 4 && type != 5)
        return;
    COMBI* stored = GetBankCombination(bank, Q9Preset::ClampCount(number, Q9Preset::GetCombinationCount(bank)));
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    if (stored)
        SetWord(reinterpret_cast<uint8_t*>(stored) + offset, value);
    // The edit combination takes the same word, so a query with bank -1 returns the new value at
    // once.
    SetWord(reinterpret_cast<uint8_t*>(&m_CombiEdit) + offset, value);
}

void CQ9Host::SetCombiInst(int bank, int number, unsigned value) {
    SetCombiWord_(bank, number, value, kCombiCategory);
}

void CQ9Host::SetCombiCharacter(int bank, int number, unsigned value) {
    SetCombiWord_(bank, number, value, kCombiCharacter);
}

int CQ9Host::GetProgInst(int bank, int number) {
    // This test comes before the edit case, so bank -1 gives 0 as well while the preset is not
    // loaded.
    if (!FactoryImagesLoaded_())
        return 0;
    if (bank == -1) {
        // For bank -1 the number is a part, limited to 0..7.
        const PROG* prog = GetTGProgDataPointer(Q9Clamp(number, 0, 7));
        return prog ? Word(prog->category) : 0;
    }
    const uint8_t* record = StoredProgram_(bank, number);
    return record ? Word(record + kProgCategory) : 0;
}

int CQ9Host::GetProgCharacter(int bank, int number) {
    if (bank == -1) {
        const PROG* prog = GetTGProgDataPointer(Q9Clamp(number, 0, 7));
        return prog ? Word(prog->character) : 0;
    }
    // Only types 1 to 3 depend on the preset images, so the host's own banks and the edit data
    // answer without them.
    const int type = Q9Preset::GetBankType(Q9Preset::ClampSlot(bank));
    if (type >= 1 && type <= 3 && !FactoryImagesLoaded_())
        return 0;
    const uint8_t* record = StoredProgram_(bank, number);
    return record ? Word(record + kProgCharacter) : 0;
}

void CQ9Host::SetProgWord_(int bank, int number, unsigned value, size_t offset) {
    const int type = Q9Preset::GetBankType(bank);
    if (type != 4 && type != 5)
        return;
    PROG* stored = GetBankProgram(bank, Q9Preset::ClampCount(number, Q9Preset::GetProgramCount(bank)));
    // The program of the current track is updated along with the stored one. Both pointers are
    // tested separately, so one can be missing while the other is still written.
    PROG* edit = GetTGProgDataPointer(GetCurTrackNum());
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    if (stored)
        SetWord(reinterpret_cast<uint8_t*>(stored) + offset, value);
    if (edit)
        SetWord(reinterpret_cast<uint8_t*>(edit) + offset, value);
}

void CQ9Host::SetProgInst(int bank, int number, unsigned value) {
    SetProgWord_(bank, number, value, kProgCategory);
}

void CQ9Host::SetProgCharacter(int bank, int number, unsigned value) {
    SetProgWord_(bank, number, value, kProgCharacter);
}

int CQ9Host::GetDrumKitInst(int bank, int kit) {
    // As with programs, bank -1 turns the second argument into a part number, and the word comes
    // from the kit inside that part's program.
    if (bank == -1) {
        const PROG* prog = GetTGProgDataPointer(Q9Clamp(kit, 0, 7));
        return prog ? Word(prog->drumKit.category) : 0;
    }
    const uint8_t* record = StoredDrumKit_(bank, kit);
    return record ? Word(record + offsetof(DRUMKIT, category)) : 0;
}

void CQ9Host::SetDrumKitInst(int bank, int kit, unsigned value) {
    const int type = Q9Preset::GetBankType(bank);
    // The count test protects the clamp below from an empty bank. Only the stored kit is written;
    // no edit data follows, unlike for combinations and programs.
    if ((type != 4 && type != 5) || Q9Preset::GetDrumKitCount(bank) == 0)
        return;
    if (DRUMKIT* stored = GetBankDrumKit(bank, Q9Preset::ClampCount(kit, Q9Preset::GetDrumKitCount(bank)))) {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        SetWord(stored->category, value);
    }
}

int CQ9Host::GetMultiSoundInst(int bank, int number) {
    bank = Q9Preset::ClampSlot(bank);
    // Numbers in the best slot are left as they are, because MultiSoundAlias limits them to 0..23
    // and then maps them into another bank.
    if (bank != Q9SampleDirectory::kBestSlot)
        number = Q9Preset::ClampCount(number, GetNumMultiSamplesInBank(bank));
    const Q9NameRecord* record = MultiSoundRecord(bank, number);
    return record ? record->Category() : 0;
}

int CQ9Host::GetDrumSoundInst(int bank, int number) {
    bank = Q9Preset::ClampSlot(bank);
    // The number is clamped before the lookup, whereas GetDrumSampleName passes its number raw and
    // gets an empty name when it is out of range.
    const Q9NameRecord* record = DrumSoundRecord(bank, Q9Preset::ClampCount(number, GetNumDrumSamplesInBank(bank)));
    return record ? record->Category() : 0;
}

// Control-change assignment: entry c of the global block holds the track parameter that
// controller c drives and its assigned flag; controllers 0..95 take part.
void CQ9Host::SetTrackParamCC(int id, int control) {
    // Keeps one controller per parameter and one parameter per controller. The target controller
    // gives up its former parameter, then the parameter leaves its former controller, then the new
    // pair is written. A control outside 0..95 skips the first and last step and so just removes
    // the assignment.
    if (id < 0 || id >= kTrackParams)
        return;
    auto& assign = m_pGlobal->ccAssign;
    const bool valid = control >= 0 && control < kAssignableControls;
    // A freed entry holds 0xFF, which is no track parameter, so it is not released twice. If
    // controller 7 drives parameter 0 and parameter 1 moves to it from controller 10, listeners
    // get (1, 0, -1), (0, 1, -1) and (1, 1, 7).
    if (valid && assign[control][0] < kTrackParams && assign[control][1] == 1) {
        const int old = assign[control][0];
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            // Only the parameter is cleared; the flag stays 1 because the last step rewrites both
            // bytes of this entry.
            assign[control][0] = 0xFF;
        }
        PostSetTrackParamCC(1, old, -1);
    }
    // The loop goes on after a match, so duplicate entries for the parameter are cleared too.
    for (int c = 0; c < kAssignableControls; ++c) {
        if (assign[c][0] != id || assign[c][1] != 1)
            continue;
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            assign[c][0] = 0xFF;
            assign[c][1] = 0;
        }
        PostSetTrackParamCC(0, id, -1);
    }
    if (valid) {
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            assign[control][0] = uint8_t(id);
            assign[control][1] = 1;
        }
        PostSetTrackParamCC(1, id, control);
    }
}

int CQ9Host::GetTrackParamCC(int id) {
    if (id < 0 || id >= kTrackParams)
        return -1;
    // Searches upwards, so the lowest controller wins; -1 means that none is assigned.
    for (int c = 0; c < kAssignableControls; ++c)
        if (m_pGlobal->ccAssign[c][0] == id && m_pGlobal->ccAssign[c][1] == 1)
            return c;
    return -1;
}

void CQ9Host::PostSetTrackParamCC(int assigned, int id, int control) {
    Notify([&](CQHSHostListener& l) { l.OnTrackControlAssignChanged(assigned != 0, id, control); });
}

// Only records the learn state; no assignment is made here, and the first argument is ignored.
void CQ9Host::SetLearn(int, int active, int id, int shown) {
    m_iLearnMode = active;
    m_iLearnTarget = id;
    m_iLearnShown = shown;
}

// Null text is ignored. The number is read in base 10 up to the first character that doesn't fit,
// so "12x" gives 12 and a text without digits gives 0.
void CQ9Host::SetProgramParameterString(int part, int id, int index, const char* text, void* data) {
    if (text)
        SetProgramParameter(part, id, index, int(std::strtol(text, nullptr, 10)), data, true);
}

// The plug-in object's program list: the current bank of the current mode.
std::string CQ9Host::GetProgramName() {
    // Mode 0 names the current combination, mode 1 the program of the current track and mode 2 the
    // program of the single timbre. Other modes give an empty name.
    switch (GetDspMode()) {
    case 0:
        return PluginText(GetCombiNameInBank(m_CurCombi.bank, m_CurCombi.number));
    case 1: {
        const int part = GetCurTrackNum();
        return PluginText(GetProgNameInBank(GetProgBank(part), GetProgNum(part)));
    }
    case 2:
        return PluginText(GetProgNameInBank(m_ProgModeEdit.timbre.programBank, m_ProgModeEdit.timbre.programNumber));
    default:
        return {};
    }
}

// Uses the same bank as GetProgramName, with the index in place of the current number. The result
// is true even when nothing was found, so an empty name is the only sign of that.
bool CQ9Host::GetProgramNameIndexed(int, int index, std::string& name) {
    switch (GetDspMode()) {
    case 0:
        name = PluginText(GetCombiNameInBank(m_CurCombi.bank, index));
        break;
    case 1:
        name = PluginText(GetProgNameInBank(GetProgBank(GetCurTrackNum()), index));
        break;
    case 2:
        name = PluginText(GetProgNameInBank(m_ProgModeEdit.timbre.programBank, index));
        break;
    default:
        name.clear();
        break;
    }
    return true;
}

} // namespace velmar::q9app
