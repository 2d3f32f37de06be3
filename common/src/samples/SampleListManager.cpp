#include "samples/SampleListManager.h"

#include <algorithm>

namespace velmar::pelk {

void SampleListManager::addExtension(const std::string& extension) {
    if (std::find(extensions_.begin(), extensions_.end(), extension) == extensions_.end())
        extensions_.push_back(extension);
}

void SampleListManager::addList(int32_t domain, const std::string& folder) {
    const bool recursive = domain == ListItem::kDomainUser || domain == ListItem::kDomainFactory;
    auto list = std::make_unique<SampleList>(domain, folder, recursive);
    list->setExtensions(extensions_);
    if (domain == ListItem::kDomainFactory)
        list->addExtension("crvo");
    list->refresh();
    lists_.push_back(std::move(list));
}

SampleList* SampleListManager::getListByDomain(int32_t domain) {
    for (const auto& list : lists_)
        if (list->domain() == domain)
            return list.get();
    return nullptr;
}

void SampleListManager::refresh() {
    for (const auto& list : lists_)
        list->refresh();
}

} // namespace velmar::pelk
