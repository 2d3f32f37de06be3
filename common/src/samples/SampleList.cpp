#include "samples/SampleList.h"

#include <cctype>

#include "foundation/Bundle.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/CompatibleSampleDictionary.h"

namespace velmar::pelk {

using namespace SorvikPath::Utility;

SampleList::SampleList(int32_t domain, const std::string& folder, bool recursive)
    : domain_(domain), recursive_(recursive) {
    std::string base;
    if (domain == ListItem::kDomainBundle || domain == ListItem::kDomainBundleLegacy)
        base = fnd::Bundle::main().bundlePath();
    else if (domain == ListItem::kDomainUser)
        base = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
    else if (domain == ListItem::kDomainFactory)
        base = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample);
    if (!base.empty())
        directory_ = Join(base, folder);
}

void SampleList::refresh() {
    items_.clear();
    if (domain_ == ListItem::kDomainSpared)
        return;
    populateFromLocal();
}

bool SampleList::accepts_(const std::string& entry) const {
    const std::string extension = GetPathExtension(GetLastPathComponent(entry));
    for (const std::string& wanted : extensions_) {
        if (wanted.size() != extension.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < wanted.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(wanted[i])) ==
                   std::tolower(static_cast<unsigned char>(extension[i]));
        if (same)
            return true;
    }
    return false;
}

void SampleList::populateFromLocal() {
    if (directory_.empty())
        return;
    const std::vector<std::string> entries =
        recursive_ ? GetDirectorySubpaths(directory_) : GetDirectoryContents(directory_);
    for (const std::string& entry : entries)
        if (accepts_(entry))
            items_.emplace_back(domain_, entry);
}

int SampleList::getIndexById(uint64_t id) {
    const auto& compatible = CompatibleSampleDictionary::getInstance().map();
    for (size_t i = 0; i < items_.size(); ++i) {
        const uint64_t own = items_[i].identifier();
        if (own == id)
            return int(i);
        const auto it = compatible.find(own);
        if (it != compatible.end() && it->second == id)
            return int(i);
    }
    if (domain_ == ListItem::kDomainSpared)
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].identifierSpared() == id)
                return int(i);
    return -1;
}

ListItem* SampleList::getListItemById(uint64_t id) {
    const int index = getIndexById(id);
    return index < 0 ? nullptr : &items_[size_t(index)];
}

std::string SampleList::getSamplePath(uint64_t id) {
    const ListItem* item = getListItemById(id);
    return item ? Join(directory_, item->path()) : std::string();
}

void SampleList::searchItem(const std::string& query) {
    fnd::Value::Array results;
    for (size_t i = 0; i < items_.size(); ++i) {
        std::string path = items_[i].path();
        for (char& c : path)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (query.empty() || path.find(query) != std::string::npos)
            results.push_back(fnd::Value(uint64_t(i)));
    }
    fnd::Value::Dictionary info;
    info["SVSampleListSearchResults"] = fnd::Value(std::move(results));
    fnd::NotificationCenter::defaultCenter().post("SVSampleListSearchCompleted", nullptr,
                                                  fnd::Value(std::move(info)));
}

} // namespace velmar::pelk
