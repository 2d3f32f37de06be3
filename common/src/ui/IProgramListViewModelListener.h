// What an editor implements to follow a program list model's changes. Banks are the
// internal bank names ("Factory", "Factory2", "User").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class IProgramListViewModel;

class IProgramListViewModelListener {
public:
    virtual ~IProgramListViewModelListener() = default;

    // A weak pointer that expires with the listener, so a model never calls a listener that is gone.
    virtual std::weak_ptr<IProgramListViewModelListener> getWeakListener() = 0;
    virtual void onProgramAdded(IProgramListViewModel* model, const uint64_t* indices, uint64_t count,
                                const std::string& bank) = 0;
    virtual void onProgramRemoved(IProgramListViewModel* model, const uint64_t* indices, uint64_t count,
                                  const std::string& bank) = 0;
    virtual void onProgramReordered(IProgramListViewModel* model, uint64_t from, uint64_t to,
                                    const std::string& bank) = 0;
    virtual void onProgramBankRenewed(IProgramListViewModel* model, const std::string& bank) = 0;
    virtual void onProgramChanged(IProgramListViewModel* model) = 0;
};
