// The program list model over one processor: the program browser's operations for an
// editor without the browser's views. Programs are selected by pushing a program
// change into the processor's MIDI request ring, applied on the render thread; bank
// edits rewrite the user bank file and are told to the one listener.
//
// Bank names map strictly for counts, names and loading ("User" 2, "Factory2" 1,
// "Factory" 0, anything else no bank) and loosely for removal and reordering
// ("User" 2, "Factory2" 1, anything else 0).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/AUv3ProgramFile.h"
#include "ui/IProgramListViewModelListener.h"
#include "ui/IProgramListViewModelOwner.h"

class SXPluginProgramListViewModel : public IProgramListViewModelOwner {
public:
    // The processor is not owned and must outlive the model.
    explicit SXPluginProgramListViewModel(AUv3ProgramProcessor* processor);
    ~SXPluginProgramListViewModel() override;

    void setListener(IProgramListViewModelListener* listener) override;
    std::string getSorvikName() override;
    std::string getExportFileExtension() override;
    std::string getCurrentProgramBank() override;
    uint64_t getCurrentProgramIndex() override;
    std::string getCurrentProgramName() override;
    void updateCurrentProgramName(const std::string& name) override;
    uint64_t numProgramsInBank(const std::string& bank) override;
    std::string getProgramName(uint64_t index, const std::string& bank) override;
    void loadProgram(uint64_t index, const std::string& bank) override;
    void saveProgramAs(const std::string& name) override;
    bool hasProgramName(const std::string& bank, const std::string& name) override;
    void overwriteCurrentProgram() override;
    void removeProgram(uint64_t index, const std::string& bank) override;
    void reorderProgram(uint64_t from, uint64_t to, const std::string& bank) override;
    bool isUserProgramsExportable() override;
    void importUserProgramsFromPath(const std::string& path) override;
    void exportUserProgramsToPath(const std::string& path) override;

    void notifyProgramAdded(const uint64_t* indices, uint64_t count, const std::string& bank) override;
    void notifyProgramRemoved(const uint64_t* indices, uint64_t count, const std::string& bank) override;
    void notifyProgramReordered(uint64_t from, uint64_t to, const std::string& bank) override;
    void notifyProgramBankRenewed(const std::string& bank) override;
    void notifyProgramChanged() override;

    // Rewrites the user bank file from bank 2; false (with a message on standard
    // error) when it could not be written, the previous file then being intact.
    bool saveUserProgramFile();

private:
    IProgramListViewModelListener* liveListener_() const;
    void pushProgramChange_(unsigned long index, unsigned long bank);

    IProgramListViewModelListener* listener_ = nullptr;
    std::weak_ptr<IProgramListViewModelListener> listenerLife_;
    AUv3ProgramProcessor* processor_ = nullptr;
};
