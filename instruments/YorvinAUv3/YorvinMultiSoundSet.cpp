/*
 * Loads the sources of a multisound master file into one bank each and hands the banks out by
 * source number. ForPaths is the shared entry: it returns the living set for the same three paths
 * or builds one, and the constructor does all the loading. Afterwards the set is only read,
 * through Bank and GetMultiSoundName, which share one range check.
 */
#include "YorvinAUv3/YorvinMultiSoundSet.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "plugin/MasterParameterReader.h"
#include "plugin/MultiSoundPathResolver.h"
#include "plugin/SampleParameterReader.h"

namespace velmar::sorvik::plugin::yorvin {

using multisound::MultiSoundBank;
using multisound::MultiSoundInfo;
using multisound::SampleParameter;

MultiSoundPaths MultiSoundPaths::ForName(const std::string& name) {
    using multisound::MultiSoundPathResolver;
    return {MultiSoundPathResolver::ResolveMasterFilePath(name), MultiSoundPathResolver::ResolveParameterFilePath(name),
            MultiSoundPathResolver::ResolvePCMFilePath(name)};
}

namespace {

// The PCM samples a load of the source writes: its distinct samples packed one after the
// other, each with its last (seam) value, as the bank lays them out.
unsigned long long samplesNeeded(const std::string& parameterPath, const MultiSoundInfo& info) {
    const std::vector<SampleParameter> records = multisound::SampleParameterReader::ReadFrom(parameterPath, info);
    unsigned long long needed = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const SampleParameter& r = records[i];
        const bool shared = std::any_of(records.begin(), records.begin() + long(i),
                                        [&](const SampleParameter& e) { return e.start == r.start; });
        // The end is inclusive and offsets advance by 2 per sample: start 1000 and end 1200 need
        // 200 / 2 + 1 = 101 samples.
        if (!shared && r.end >= r.start)
            needed += (r.end - r.start) / 2 + 1;
    }
    return needed;
}

} // namespace

YorvinMultiSoundSet::YorvinMultiSoundSet(const MultiSoundPaths& paths) {
    // Without a master file the set stays empty: the source count is 0 and Bank returns null for
    // every index.
    if (paths.master.empty())
        return;
    const std::vector<MultiSoundInfo> sources = multisound::MasterParameterReader::ReadFrom(paths.master);
    const size_t count = std::min(sources.size(), size_t(kMaxSources));
    for (size_t s = 0; s < count; ++s) {
        auto bank = std::make_unique<MultiSoundBank>(paths.master, paths.sampleParameters, paths.pcm);
        // One guard sample past the packed samples keeps the interpolation's second read
        // inside the buffer.
        const unsigned long long size =
            std::min(samplesNeeded(paths.sampleParameters, sources[s]), kBufferSamples) + 1;
        // The buffer's dimensions are set before the load, which puts source s into buffer 0.
        // Appending in source order keeps banks_[s] the bank of source s.
        bank->SetBufferCount(1);
        bank->SetBufferSize(size);
        bank->SetBufferWaveformCount(kBufferRecords);
        bank->LoadMultiSound(s, 0);
        banks_.push_back(std::move(bank));
    }
}

std::shared_ptr<const YorvinMultiSoundSet> YorvinMultiSoundSet::ForPaths(const MultiSoundPaths& paths) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, std::string, std::string>, std::weak_ptr<const YorvinMultiSoundSet>>
        sets;
    // Held during the load as well, so two requests for the same files at once end in one set
    // instead of two loads.
    std::lock_guard<std::mutex> lock(mutex);
    // The map does not keep a set alive: once the last holder lets go, lock() gives null and the
    // next request loads the files again.
    std::weak_ptr<const YorvinMultiSoundSet>& entry = sets[{paths.master, paths.sampleParameters, paths.pcm}];
    std::shared_ptr<const YorvinMultiSoundSet> set = entry.lock();
    if (!set) {
        set = std::make_shared<const YorvinMultiSoundSet>(paths);
        entry = set;
    }
    return set;
}

std::string YorvinMultiSoundSet::GetMultiSoundName(int source) const {
    const MultiSoundBank* bank = Bank(source);
    // The bank was opened on the whole master file, so the name is looked up by source number,
    // although the samples sit in buffer 0.
    return bank != nullptr ? bank->GetMultiSoundName(source) : std::string();
}

const MultiSoundBank* YorvinMultiSoundSet::Bank(int source) const noexcept {
    // The range is tested before the cast, which would turn -1 into a huge index.
    return source >= 0 && source < GetMultiSoundSourceCount() ? banks_[size_t(source)].get() : nullptr;
}

} // namespace velmar::sorvik::plugin::yorvin
