// The sample catalogue of one instrument engine: the user, factory and spared lists, and
// the resolution of stored sample identifiers into paths, remembered per identifier.
// One mutex guards the lists and the path cache, so the engine's loader thread and the
// editors on the main thread may both ask (never the render thread).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "plugin/SampleLibrary.h"
#include "samples/SampleListManager.h"

namespace velmar::pelk {

class CorvoSampleLibrary : public SampleLibrary {
public:
    // Builds the lists; the name is the instrument's factory folder.
    bool import(const std::string& instrumentName) override;
    int numberOfSamples() override;
    int numberOfSamples(int category) override;
    int numberOfSampleCategories() override;
    std::string getSampleName(int) override { return {}; }
    int getSampleCategory(int index) override { return index; }
    int getSampleNumber(int index) override { return index; }
    int getIndexForSample(int number) override { return number; }
    std::string getSampleInfo(int, int) override { return {}; }

    // The sample's full path; empty when no list knows the identifier.
    std::string getSamplePath(uint64_t identifier);
    void refresh();

    // The lists, for screens that show them; hold the lock while using them.
    SampleListManager& manager() { return manager_; }
    std::recursive_mutex& mutex() { return mutex_; }

private:
    std::recursive_mutex mutex_;
    SampleListManager manager_;
    std::map<uint64_t, std::string> pathCache_;
};

} // namespace velmar::pelk
