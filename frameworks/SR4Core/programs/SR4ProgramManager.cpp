/*
 * Keeps the program list in memory and maps each entry to a file named after its id inside its
 * bank's folder. setRootDirectory has to run first, because the list path and the program paths
 * are built from it; loadProgramList then fills the list. Sound data is loaded and saved through
 * the plug-in wrapper, while the imports copy raw records themselves. Adding, deleting and
 * importing change the list in memory, so saveProgramList must follow for the change to reach the
 * list file. New ids avoid both listed entries and files already in the folders, which keeps a
 * leftover file from being taken over by a new entry.
 */
#include "programs/SR4ProgramManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "util/Nqt.h"
#include "wrapper/SR4VstWrapper.h"

namespace SR4::ProgramManager {

namespace {

// A bank image is 32 bytes, then 128 records of 1440 bytes (184320), then 32 more bytes: 184384 in
// total.
constexpr unsigned long kProgramBytes = 1440;
constexpr unsigned long kBankBytes = 184384;
// 7 header bytes, an 8-byte count and three 4-byte state values make 27; the entries follow
// directly.
constexpr unsigned long kListHeaderBytes = 27;
constexpr int kNumBanks = 4;

// Guards the indexing of bankInfo, so kNumBanks must stay equal to the number of rows there.
bool isBank(int bank) {
    return bank >= 0 && bank < kNumBanks;
}

// A name of 32 or more characters fills the array with no terminating zero, so readers must bound
// it with strnlen. A shorter name is padded with zeros, and a null one becomes empty.
void copyName(char (&target)[32], const char* name) {
    std::memset(target, 0, sizeof target);
    if (name)
        std::memcpy(target, name, strnlen(name, sizeof target));
}

// Writes a whole file beside its target and renames it over the target; any short write fails.
bool writeFileAtomically(const std::string& path, const void* data, unsigned long size) {
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system.
    const std::string temp = path + ".tmp";
    Nqt::File file;
    if (!file.Open(temp.c_str(), 2 | 8))
        return false;
    const bool written = file.Write(data, size) == size;
    // Closed before the rename, and also after a short write; a failing close counts as a failed
    // write.
    const bool closed = file.Close();
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        // The target still has its previous contents here; just the partial copy goes.
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

// The row position is the bank number stored in entries and in the list file, and the name is also
// the folder name. Reordering or renaming rows would detach existing files from their entries.
const std::vector<SR4BankInfo> bankInfo = {
    {"Factory A", 'A', false, false},
    {"Factory B", 'B', false, true},
    {"Template", 'T', false, false},
    {"User", 'U', true, false},
};

// The terminating zero is one of the 7 bytes written and compared.
const char SR4ProgramManager::progManagerHeader[7] = {'S', 'R', '4', 'P', 'M', '5', '\0'};
SR4ProgramManager* SR4ProgramManager::sharedInstance_ = nullptr;
CSR4VstWrapper* SR4ProgramManager::vst_ = nullptr;

// Replaces an existing instance, so pointers obtained earlier dangle, and the new one starts with
// an empty list and no root directory.
SR4ProgramManager* SR4ProgramManager::CreateSharedInstance() {
    delete sharedInstance_;
    sharedInstance_ = new SR4ProgramManager;
    return sharedInstance_;
}

SR4ProgramManager* SR4ProgramManager::GetSharedInstance() {
    return sharedInstance_ ? sharedInstance_ : CreateSharedInstance();
}

void SR4ProgramManager::DeleteSharedInstance() {
    delete sharedInstance_;
    sharedInstance_ = nullptr;
}

// The wrapper pointer is static but fetched again on each construction; it may be null, which
// loadProgram, writeProgram and writeProgramAs check for.
SR4ProgramManager::SR4ProgramManager() {
    vst_ = CSR4VstWrapper::getInstance();
}

// Creates missing bank folders but leaves the list alone; a failure is printed and the remaining
// banks are still tried.
void SR4ProgramManager::setRootDirectory(const char* root) {
    rootDirectory_ = root ? root : "";
    for (const auto& bank : bankInfo) {
        const std::filesystem::path folder = rootDirectory_ + "/" + bank.name;
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec))
            continue;
        if (!std::filesystem::create_directories(folder, ec) && ec)
            std::fprintf(stderr, "Create directory error: %s\n", ec.message().c_str());
    }
}

// The id alone names the file, so changing an entry's name or category leaves its path as it was.
// A bank outside 0..3 falls back to folder 0.
std::string SR4ProgramManager::programPath(const SR4Program& entry) const {
    const int bank = isBank(entry.bank) ? entry.bank : 0;
    return rootDirectory_ + "/" + bankInfo[size_t(bank)].name + "/" + std::to_string(entry.id) + ".sr4prog";
}

// Normally returns the highest used id plus one; gaps are filled just when the highest is INT_MAX.
// With ids 0, 1, 3 and INT_MAX the result is 2.
int SR4ProgramManager::nextProgramId() const {
    std::vector<int> used;
    for (const auto& entry : programList_)
        used.push_back(entry.id);
    // Program files may outlive their entries (deleted entries, a damaged list): their ids are taken.
    if (!rootDirectory_.empty()) {
        for (const auto& bank : bankInfo) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(rootDirectory_ + "/" + bank.name, ec), end;
                 !ec && it != end; it.increment(ec)) {
                const std::string file = it->path().filename().string();
                // Accepts names that are one to ten digits followed by exactly the extension. Ten
                // digits fit a long long, so the parse can't overflow before the INT_MAX test.
                const size_t digits = file.find_first_not_of("0123456789");
                if (digits == 0 || digits == std::string::npos || file.substr(digits) != ".sr4prog" ||
                    digits > 10)
                    continue;
                const long long id = std::strtoll(file.c_str(), nullptr, 10);
                if (id <= INT_MAX)
                    used.push_back(int(id));
            }
        }
    }
    if (used.empty())
        return 0;
    std::sort(used.begin(), used.end());
    if (used.back() < INT_MAX)
        return std::max(used.back() + 1, 0);
    // The ids reach the largest there is: take the smallest one nothing uses.
    int candidate = 0;
    // The ids are sorted, so the first one above the candidate proves a gap. Duplicates, such as
    // an id seen both in the list and as a file, fall below the candidate and are passed over.
    for (int id : used) {
        if (id > candidate)
            return candidate;
        if (id == candidate) {
            if (candidate == INT_MAX)
                return -1;
            ++candidate;
        }
    }
    return candidate;
}

// An error while testing for the file counts as if it existed, so nothing is written when the
// answer is unknown.
bool SR4ProgramManager::writeNewProgramFile(const SR4Program& entry, const void* record,
                                            unsigned long size) const {
    const std::string path = programPath(entry);
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec)
        return false;
    return writeFileAtomically(path, record, size);
}

// The pointer goes into programList_, so adding or deleting an entry invalidates it. Callers use
// it at once or copy the path first.
const SR4Program* SR4ProgramManager::find(int id) const {
    for (const auto& entry : programList_)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

bool SR4ProgramManager::loadProgramList(bool restoreState) {
    const std::string path = rootDirectory_ + "/" + kListFileName;
    Nqt::File file;
    if (!file.Open(path.c_str(), 1 | 8))
        return false;
    // The whole file is checked before it replaces the list, so a damaged file leaves the
    // list (and with it the ids already taken) as it was.
    char header[7];
    if (file.Read(header, 7) != 7 || std::memcmp(header, progManagerHeader, 7) != 0) {
        std::fprintf(stderr, "illigal header\n");
        return false;
    }
    uint64_t count = 0;
    int32_t state[3];
    if (file.Read(&count, 8) != 8 || file.Read(state, sizeof state) != sizeof state)
        return false;
    // The count must fit in what the file holds before anything is allocated.
    if (count > file.Remaining() / sizeof(SR4Program))
        return false;
    std::vector<SR4Program> entries(static_cast<size_t>(count), SR4Program{});
    const unsigned long bytes = (unsigned long)(entries.size() * sizeof(SR4Program));
    if (bytes > 0 && file.Read(entries.data(), bytes) != bytes)
        return false;
    // Every entry names its own file: a bank 0..3 and an id from 0 up that no other entry has.
    std::vector<int> ids;
    for (const auto& entry : entries) {
        if (!isBank(entry.bank) || entry.id < 0)
            return false;
        ids.push_back(entry.id);
    }
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        return false;
    // Without restoreState the list is replaced but the current selection and list state stay.
    if (restoreState) {
        currentProgramId_ = state[0];
        listState1_ = state[1];
        listState2_ = state[2];
    }
    programList_ = std::move(entries);
    // Labels read from the file are overwritten, since they depend on the position within the
    // bank.
    setProgramNumberAll();
    return true;
}

// The image is built in memory first, so the file is replaced by one complete write. Values are
// stored in host byte order and entries as raw 52-byte structs, so a layout change breaks existing
// files.
bool SR4ProgramManager::saveProgramList() {
    std::vector<uint8_t> image(kListHeaderBytes + programList_.size() * sizeof(SR4Program));
    const uint64_t count = programList_.size();
    const int32_t state[3] = {currentProgramId_, listState1_, listState2_};
    std::memcpy(image.data(), progManagerHeader, 7);
    std::memcpy(image.data() + 7, &count, 8);
    std::memcpy(image.data() + 15, state, sizeof state);
    if (!programList_.empty())
        std::memcpy(image.data() + kListHeaderBytes, programList_.data(), programList_.size() * sizeof(SR4Program));
    return writeFileAtomically(rootDirectory_ + "/" + kListFileName, image.data(), (unsigned long)image.size());
}

// A bank or category of -1 matches everything. A hidden bank stays out even when asked for by
// number, unless showHiddenBanks_ is set.
void SR4ProgramManager::getProgramList(std::vector<SR4Program>& out, int bank, int category) const {
    out.clear();
    for (const auto& entry : programList_) {
        if (bank != -1 && entry.bank != bank)
            continue;
        if (category != -1 && entry.category != category)
            continue;
        if (!showHiddenBanks_ && isBank(entry.bank) && bankInfo[size_t(entry.bank)].hidden)
            continue;
        out.push_back(entry);
    }
}

// The id becomes current before the load, so it stays selected even when the wrapper is null or
// the load fails.
bool SR4ProgramManager::loadProgram(int id) {
    const SR4Program* entry = find(id);
    if (!entry)
        return false;
    currentProgramId_ = id;
    if (!vst_)
        return false;
    std::string path = programPath(*entry);
    return vst_->LoadProgDataFromFile(path.data(), false);
}

// Takes the first match with a larger id, else wraps to the first match. With ids 3, 5 and 9,
// going on from 5 gives 9, and from 9 gives 3.
void SR4ProgramManager::loadNextProgram(int bank, int category) {
    std::vector<SR4Program> list;
    getProgramList(list, bank, category);
    if (list.empty())
        return;
    for (const auto& entry : list)
        if (entry.id > currentProgramId_) {
            loadProgram(entry.id);
            return;
        }
    loadProgram(list.front().id);
}

// Mirrors loadNextProgram by searching from the end, and wraps to the last match.
void SR4ProgramManager::loadPrevProgram(int bank, int category) {
    std::vector<SR4Program> list;
    getProgramList(list, bank, category);
    if (list.empty())
        return;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->id < currentProgramId_) {
            loadProgram(it->id);
            return;
        }
    loadProgram(list.back().id);
}

// Overwrites the current program's file, and just in a bank marked writable; otherwise it returns
// false and nothing is saved.
bool SR4ProgramManager::writeProgram() {
    for (const auto& entry : programList_) {
        if (entry.id != currentProgramId_ || !isBank(entry.bank) || !bankInfo[size_t(entry.bank)].writable)
            continue;
        std::string path = programPath(entry);
        return vst_ && vst_->SaveProgDataToFile(path.data());
    }
    return false;
}

bool SR4ProgramManager::writeProgramAs(int bank, int category, char* name) {
    if (!isBank(bank) || !vst_)
        return false;
    const int id = addProgramToList(bank, category, name, true);
    if (id < 0)
        return false;
    // The entry must exist before its path is known, so it is added first and taken out again if a
    // file is already there. The selection moves after that check.
    std::string path = programPath(*find(id));
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec) {
        deleteProgramFromList(id);
        return false;
    }
    currentProgramId_ = id;
    vst_->setProgramName(name);
    vst_->SetCategory(category);
    return vst_->SaveProgDataToFile(path.data());
}

// Pass renumber as false when adding in bulk, and call setProgramNumberAll once at the end.
int SR4ProgramManager::addProgramToList(int bank, int category, const char* name, bool renumber) {
    SR4Program entry{};
    entry.id = nextProgramId();
    if (entry.id < 0)
        return -1;
    entry.bank = bank;
    entry.category = category;
    copyName(entry.name, name);
    programList_.push_back(entry);
    if (renumber)
        setProgramNumberAll();
    return entry.id;
}

// Removes the entry but not its program file, which is why nextProgramId also scans the folders.
bool SR4ProgramManager::deleteProgramFromList(int id) {
    const auto it = std::find_if(programList_.begin(), programList_.end(),
                                 [id](const SR4Program& entry) { return entry.id == id; });
    if (it == programList_.end())
        return false;
    programList_.erase(it);
    setProgramNumberAll();
    return true;
}

// Labels are the bank letter and a zero-based position counted per bank in list order: the third
// entry of bank 3 becomes U002. They shift when an earlier entry goes, so the id is the lasting
// key.
void SR4ProgramManager::setProgramNumberAll() {
    int counters[kNumBanks] = {};
    for (auto& entry : programList_) {
        const int bank = isBank(entry.bank) ? entry.bank : 0;
        char text[16];
        std::snprintf(text, sizeof text, "%c%03d", bankInfo[size_t(bank)].letter, counters[bank]++);
        std::memcpy(entry.number, text, 4);
        entry.number[4] = '\0';
    }
}

void SR4ProgramManager::printProgramList() const {
    std::printf("    Id\tBank\tCate\tName\n");
    for (const auto& entry : programList_) {
        const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
        std::printf("%c%5d\t%4d\t%4d\t%s\n", entry.id == currentProgramId_ ? '*' : ' ', entry.id, entry.bank,
                    entry.category, name.c_str());
    }
}

bool SR4ProgramManager::importSr4prog(const char* path, int bank) {
    if (!path || !isBank(bank))
        return false;
    Nqt::File file;
    if (!file.Open(path, 1 | 8))
        return false;
    uint8_t record[kProgramBytes];
    // A file shorter than one program record imports nothing, and says so.
    if (file.Read(record, kProgramBytes) != kProgramBytes)
        return false;
    // The category is read from byte 200 and the name from bytes 32 to 63; the extra byte in the
    // buffer ends a full 32-character name.
    int32_t category;
    std::memcpy(&category, record + 200, 4);
    char name[33] = {};
    std::memcpy(name, record + 32, 32);
    const int id = addProgramToList(bank, category, name, true);
    if (id < 0)
        return false;
    // The record is copied unchanged; if that fails the new entry is removed, so the list doesn't
    // name a file that wasn't written.
    if (!writeNewProgramFile(*find(id), record, kProgramBytes)) {
        deleteProgramFromList(id);
        return false;
    }
    return true;
}

bool SR4ProgramManager::importSr4bank(const char* path, int bank) {
    if (!path || !isBank(bank))
        return false;
    Nqt::File file;
    if (!file.Open(path, 1 | 8))
        return false;
    std::vector<uint8_t> image(kBankBytes);
    if (file.Read(image.data(), kBankBytes) != kBankBytes)
        return false;
    // A failed write drops that one program and goes on, while running out of ids stops the loop.
    // Programs already imported stay in both cases, so false can mean a partial import.
    bool allWritten = true;
    for (int program = 0; program < 128; ++program) {
        uint8_t* record = image.data() + 32 + kProgramBytes * size_t(program);
        int32_t category;
        std::memcpy(&category, record + 200, 4);
        char name[33] = {};
        std::memcpy(name, record + 32, 32);
        const int id = addProgramToList(bank, category, name, false);
        if (id < 0) {
            allWritten = false;
            break;
        }
        // Each record gets these fields before it is written as a file of its own. The size is
        // 1440 less the first 8 bytes, and the values are stored in host byte order.
        const uint32_t type = uint32_t('s') << 24 | uint32_t('r') << 16 | uint32_t('4') << 8 | uint32_t('p');
        const uint32_t size = 1432;
        const uint32_t unique = uint32_t('V') << 24 | uint32_t('Q') << 16 | uint32_t('S') << 8 | uint32_t('R');
        std::memcpy(record, &type, 4);
        std::memcpy(record + 4, &size, 4);
        std::memcpy(record + 16, &unique, 4);
        if (!writeNewProgramFile(*find(id), record, kProgramBytes)) {
            std::printf("save error.\n");
            deleteProgramFromList(id);
            allWritten = false;
        }
    }
    setProgramNumberAll();
    return allWritten;
}

// The buffer needs room for 5 bytes; it is left untouched when the current id is not in the list.
void SR4ProgramManager::getSelectedProgramNumber(char* text) const {
    if (const SR4Program* entry = find(currentProgramId_); entry && text)
        std::memcpy(text, entry->number, 5);
}

} // namespace SR4::ProgramManager
