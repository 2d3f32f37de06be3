// The sample lists of one instrument and the file extensions they accept. Extensions
// are registered before the lists are added: a list takes those registered at that time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "samples/SampleList.h"

namespace velmar::pelk {

class SampleListManager {
public:
    void addExtension(const std::string& extension);
    // Makes, fills and appends a list (recursive for the user and factory domains; the
    // factory list also takes ".crvo" files).
    void addList(int32_t domain, const std::string& folder);

    int numberOfLists() const { return int(lists_.size()); }
    // The index must be below numberOfLists().
    SampleList* getList(int index) { return lists_[size_t(index)].get(); }
    SampleList* getListByDomain(int32_t domain);
    void refresh();

private:
    std::vector<std::unique_ptr<SampleList>> lists_;
    std::vector<std::string> extensions_;
};

} // namespace velmar::pelk
