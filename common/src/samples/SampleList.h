// The sample files of one domain's directory whose extension is accepted, in listing
// order (sorted by name), each named by its identifier.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "samples/ListItem.h"

namespace velmar::pelk {

class SampleList {
public:
    SampleList(int32_t domain, const std::string& folder, bool recursive);

    // Rebuilds the items from the directory; item pointers handed out before are invalid.
    void refresh();
    void populateFromLocal();

    uint32_t numberOfItems() const { return uint32_t(items_.size()); }
    // The index must be below numberOfItems().
    ListItem* getListItem(int index) { return &items_[size_t(index)]; }
    ListItem* getListItemById(uint64_t id);
    int getIndexById(uint64_t id);
    // The full path of the item with that identifier; empty when none has it.
    std::string getSamplePath(uint64_t id);
    std::string directory(const ListItem* = nullptr) const { return directory_; }
    // Posts "SVSampleListSearchCompleted" with the indexes of the items whose lower-cased
    // path contains the query.
    void searchItem(const std::string& query);

    int32_t domain() const { return domain_; }
    void setExtensions(std::vector<std::string> extensions) { extensions_ = std::move(extensions); }
    void addExtension(const std::string& extension) { extensions_.push_back(extension); }

private:
    bool accepts_(const std::string& entry) const;

    int32_t domain_ = 0;
    std::string directory_;
    std::vector<ListItem> items_;
    std::vector<std::string> extensions_;
    bool recursive_ = false;
};

} // namespace velmar::pelk
