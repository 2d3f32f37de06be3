// The on-disk library of Saltrim programs: one file per program in four bank folders under
// a root directory, and a program-list file recording each program's bank, category and name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSR4VstWrapper;

namespace SR4::ProgramManager {

struct SR4Program {
    int32_t id;
    char number[5];
    char padding[3];
    int32_t bank;
    int32_t category;
    char name[32];
};
static_assert(sizeof(SR4Program) == 52);

struct SR4BankInfo {
    std::string name;
    char letter;
    bool writable;
    bool hidden;
};

extern const std::vector<SR4BankInfo> bankInfo;

class SR4ProgramManager {
public:
    static constexpr const char* kListFileName = "ProgramList.isr4proglist";
    static const char progManagerHeader[7];

    static SR4ProgramManager* CreateSharedInstance();
    static SR4ProgramManager* GetSharedInstance();
    static void DeleteSharedInstance();

    SR4ProgramManager();
    ~SR4ProgramManager() = default;

    void setRootDirectory(const char* root);
    bool loadProgramList(bool restoreState);
    bool saveProgramList();
    void getProgramList(std::vector<SR4Program>& out, int bank, int category) const;
    bool loadProgram(int id);
    void loadNextProgram(int bank, int category);
    void loadPrevProgram(int bank, int category);
    bool writeProgram();
    bool writeProgramAs(int bank, int category, char* name);
    // Appends an entry under an id above every id in the list and every program file in the
    // bank folders, so a new entry never names an existing file; -1 (nothing added) when no
    // id is free.
    int addProgramToList(int bank, int category, const char* name, bool renumber);
    bool deleteProgramFromList(int id);
    void setProgramNumberAll();
    void refreshProgramList() {}
    void printProgramList() const;
    bool importSr4prog(const char* path, int bank);
    bool importSr4bank(const char* path, int bank);
    void getSelectedProgramNumber(char* text) const;
    void test() {}

    const std::vector<SR4Program>& programList() const { return programList_; }
    int currentProgramId() const { return currentProgramId_; }
    void setCurrentProgramId(int id) { currentProgramId_ = id; }
    void setListState(int first, int second) {
        listState1_ = first;
        listState2_ = second;
    }
    int listState1() const { return listState1_; }
    int listState2() const { return listState2_; }
    void setShowHiddenBanks(bool show) { showHiddenBanks_ = show; }
    std::string programPath(const SR4Program& entry) const;

private:
    const SR4Program* find(int id) const;
    int nextProgramId() const;
    // Writes a new entry's program file; refuses a path where a file already is.
    bool writeNewProgramFile(const SR4Program& entry, const void* record, unsigned long size) const;

    std::string rootDirectory_;
    std::vector<SR4Program> programList_;
    int32_t currentProgramId_ = 0;
    int32_t listState1_ = -1;
    int32_t listState2_ = -1;
    bool showHiddenBanks_ = false;

    static SR4ProgramManager* sharedInstance_;
    static CSR4VstWrapper* vst_;
};

} // namespace SR4::ProgramManager
