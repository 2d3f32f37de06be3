#include "synth/SynthMultiSoundBank.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "plugin/MasterParameterReader.h"
#include "plugin/MultiSoundPathResolver.h"
#include "plugin/SampleDataReader.h"
#include "plugin/SampleParameterReader.h"

namespace velmar::sorvik::plugin::synth {

using namespace velmar::sorvik::plugin::multisound;

int SynthMultiSound::FindZone(int key) const {
    key = std::clamp(key, 0, 120);
    const int zone = SampleParameter::FindZone(std::span<const SampleParameter>(zones.data(), size_t(zoneCount)), key);
    return zone < 0 ? 0 : zone;
}

const SynthMultiSoundBank& SynthMultiSoundBank::ForName(const std::string& name) {
    static std::mutex mutex;
    // Keyed by the files the name resolves to, so a bundle that moves (a test's folder)
    // gets its own bank while each set of files is still read once per process.
    static std::map<std::string, std::unique_ptr<const SynthMultiSoundBank>> banks;
    // Instruments built on a synthesizer whose bank they do not ship ask for it too, so a
    // missing bank is not a problem here; files that are there and cannot be read are.
    const std::string master = MultiSoundPathResolver::ResolveMasterFilePath(name, false);
    const std::string parameters = MultiSoundPathResolver::ResolveParameterFilePath(name, false);
    const std::string pcm = MultiSoundPathResolver::ResolvePCMFilePath(name, false);
    std::lock_guard<std::mutex> lock(mutex);
    auto& entry = banks[master + '\n' + parameters + '\n' + pcm];
    if (!entry)
        entry = std::make_unique<const SynthMultiSoundBank>(Load(master, parameters, pcm));
    return *entry;
}

SynthMultiSoundBank SynthMultiSoundBank::Load(const std::string& masterPath, const std::string& parameterPath,
                                              const std::string& pcmPath) {
    SynthMultiSoundBank bank;
    if (masterPath.empty())
        return bank;
    std::vector<MultiSoundInfo> infos = MasterParameterReader::ReadFrom(masterPath);
    if (infos.size() > size_t(kMaxMultiSounds))
        infos.resize(size_t(kMaxMultiSounds));
    std::vector<int16_t> buffer(kPCMBufferFrames);
    bank.sounds_.resize(infos.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        SynthMultiSound& sound = bank.sounds_[i];
        sound.info = infos[i];
        std::vector<SampleParameter> zones =
            parameterPath.empty() ? std::vector<SampleParameter>{} : SampleParameterReader::ReadFrom(parameterPath, infos[i]);
        if (zones.size() > size_t(kMaxSamplesPerMultiSound))
            zones.resize(size_t(kMaxSamplesPerMultiSound));
        if (zones.empty() || pcmPath.empty() || !SampleDataReader::ReadFrom(pcmPath, zones, buffer))
            continue;
        uint32_t used = 0;
        for (const SampleParameter& zone : zones)
            used = std::max(used, zone.end + 1);
        sound.pcm.assign(buffer.begin(), buffer.begin() + std::min<size_t>(used, buffer.size()));
        sound.pcm.push_back(0);
        std::copy(zones.begin(), zones.end(), sound.zones.begin());
        sound.zoneCount = int(zones.size());
    }
    return bank;
}

const SynthMultiSound* SynthMultiSoundBank::sound(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    return &sounds_[size_t(index)];
}

} // namespace velmar::sorvik::plugin::synth
