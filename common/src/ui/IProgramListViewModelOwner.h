// The side of a program list model that tells its listener of changes.
#pragma once

#include <cstdint>
#include <string>

#include "ui/IProgramListViewModel.h"

class IProgramListViewModelOwner : public virtual IProgramListViewModel {
public:
    ~IProgramListViewModelOwner() override = default;

    virtual void notifyProgramAdded(const uint64_t* indices, uint64_t count, const std::string& bank) = 0;
    virtual void notifyProgramRemoved(const uint64_t* indices, uint64_t count, const std::string& bank) = 0;
    virtual void notifyProgramReordered(uint64_t from, uint64_t to, const std::string& bank) = 0;
    virtual void notifyProgramBankRenewed(const std::string& bank) = 0;
    virtual void notifyProgramChanged() = 0;
};
