// The program operations an editor drives without the program browser's views: bank
// names, counts and names, loading, saving, overwriting, deleting, reordering, and
// importing and exporting the user bank. Banks are named "Factory", "Factory2", "User".
#pragma once

#include <cstdint>
#include <string>

class IProgramListViewModelListener;

class IProgramListViewModel {
public:
    virtual ~IProgramListViewModel() = default;

    // One listener, not owned; null for none.
    virtual void setListener(IProgramListViewModelListener* listener) = 0;
    virtual std::string getSorvikName() = 0;
    virtual std::string getExportFileExtension() = 0;
    virtual std::string getCurrentProgramBank() = 0;
    virtual uint64_t getCurrentProgramIndex() = 0;
    virtual std::string getCurrentProgramName() = 0;
    virtual void updateCurrentProgramName(const std::string& name) = 0;
    virtual uint64_t numProgramsInBank(const std::string& bank) = 0;
    virtual std::string getProgramName(uint64_t index, const std::string& bank) = 0;
    virtual void loadProgram(uint64_t index, const std::string& bank) = 0;
    virtual void saveProgramAs(const std::string& name) = 0;
    virtual bool hasProgramName(const std::string& bank, const std::string& name) = 0;
    virtual void overwriteCurrentProgram() = 0;
    virtual void removeProgram(uint64_t index, const std::string& bank) = 0;
    virtual void reorderProgram(uint64_t from, uint64_t to, const std::string& bank) = 0;
    virtual bool isUserProgramsExportable() = 0;
    virtual void importUserProgramsFromPath(const std::string& path) = 0;
    virtual void exportUserProgramsToPath(const std::string& path) = 0;
};
