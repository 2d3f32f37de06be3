#include "samples/CorvoSampleLibrary.h"

#include "plugin/SorvikAudioSettings.h"

namespace velmar::pelk {

bool CorvoSampleLibrary::import(const std::string& instrumentName) {
    std::lock_guard lock(mutex_);
    for (const std::string& extension : sorvik::SorvikAudioSettings::supportedAudioFormats())
        if (!extension.empty())
            manager_.addExtension(extension);
    manager_.addList(ListItem::kDomainUser, "");
    manager_.addList(ListItem::kDomainFactory, instrumentName);
    manager_.addList(ListItem::kDomainSpared, "User Samples");
    return true;
}

int CorvoSampleLibrary::numberOfSamples() {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (int i = 0; i < manager_.numberOfLists(); ++i)
        total += int(manager_.getList(i)->numberOfItems());
    return total;
}

int CorvoSampleLibrary::numberOfSamples(int category) {
    std::lock_guard lock(mutex_);
    SampleList* list = manager_.getListByDomain(category);
    return list ? int(list->numberOfItems()) : 0;
}

int CorvoSampleLibrary::numberOfSampleCategories() {
    std::lock_guard lock(mutex_);
    return manager_.numberOfLists();
}

std::string CorvoSampleLibrary::getSamplePath(uint64_t identifier) {
    std::lock_guard lock(mutex_);
    if (const auto it = pathCache_.find(identifier); it != pathCache_.end())
        return it->second;
    std::string path;
    for (int i = 0; i < manager_.numberOfLists() && path.empty(); ++i)
        path = manager_.getList(i)->getSamplePath(identifier);
    if (!path.empty())
        pathCache_[identifier] = path;
    return path;
}

void CorvoSampleLibrary::refresh() {
    std::lock_guard lock(mutex_);
    manager_.refresh();
}

} // namespace velmar::pelk
