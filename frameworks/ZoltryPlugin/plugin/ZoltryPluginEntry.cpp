/*
 * Lets a C caller run a Q9Plugin through a plain generator pointer. The entries that query or
 * change a plugin cast that pointer back with dynamic_cast, so null or a generator of another kind
 * ends in false, 0 or "locked". From there a call goes to the facade of getZoltryHost for names,
 * counts and the locked state, or through HostOf to the engine host for state and combinations.
 */
#include "ZoltryPluginEntry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <new>
#include <vector>

#include "app/CQ9Vst.h"
#include "app/Q9Preset.h"
#include "plugin/Q9Plugin.h"
#include "plugin/Q9PluginProcessor.h"
#include "plugin/ZoltryHost.h"
#include "plugin/ZoltryParameter.h"

#define ZOLTRY_EXPORT __attribute__((visibility("default")))

extern "C" {

ZOLTRY_EXPORT velmar::pelk::Generator<float>* ZoltryPluginCreate(float sampleRate) {
    return new (std::nothrow) velmar::q9plugin::Q9Plugin(sampleRate);
}

ZOLTRY_EXPORT void ZoltryPluginDestroy(velmar::pelk::Generator<float>* plugin) {
    delete plugin;
}

ZOLTRY_EXPORT bool ZoltryPluginIsDspLocked(velmar::pelk::Generator<float>* plugin) {
    auto* q9 = dynamic_cast<velmar::q9plugin::Q9Plugin*>(plugin);
    // Without a Q9Plugin the answer is "locked", so a caller that tests this first goes no
    // further.
    return !q9 || q9->getZoltryHost()->IsDspLocked();
}

ZOLTRY_EXPORT float ZoltryPluginProgramValue(int bank, int program) {
    return velmar::q9plugin::ZoltryParameter::RegulateProgramIndex(bank, program);
}

namespace {

constexpr int kCombinationMode = 0;

// Null as soon as the plugin, its processor or its CQ9Vst is absent, which leaves callers one
// pointer to test.
velmar::q9app::CQ9Host* HostOf(velmar::pelk::Generator<float>* plugin) {
    auto* q9 = dynamic_cast<velmar::q9plugin::Q9Plugin*>(plugin);
    if (!q9 || !q9->getProcessor() || !q9->getProcessor()->getQ9Vst())
        return nullptr;
    return q9->getProcessor()->getQ9Vst()->GetHost();
}

} // namespace

ZOLTRY_EXPORT bool ZoltryPluginGetState(velmar::pelk::Generator<float>* plugin,
                                        void (*sink)(void*, const void*, size_t), void* context) {
    velmar::q9app::CQ9Host* host = HostOf(plugin);
    std::vector<uint8_t> blob;
    if (!host || !sink || !host->GetQ9AllData(blob))
        return false;
    // The bytes belong to the local vector and are gone on return, so the sink has to copy what it
    // keeps.
    sink(context, blob.data(), blob.size());
    return true;
}

ZOLTRY_EXPORT bool ZoltryPluginSetState(velmar::pelk::Generator<float>* plugin, const void* bytes, size_t size) {
    velmar::q9app::CQ9Host* host = HostOf(plugin);
    if (!host || !bytes)
        return false;
    const auto* first = static_cast<const uint8_t*>(bytes);
    // Running out of memory while copying or restoring becomes false here, since a C caller cannot
    // catch an exception.
    try {
        return host->SetQ9AllData(std::vector<uint8_t>(first, first + size));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

ZOLTRY_EXPORT int ZoltryPluginProgramCount(velmar::pelk::Generator<float>* plugin, int bank) {
    auto* q9 = dynamic_cast<velmar::q9plugin::Q9Plugin*>(plugin);
    return q9 ? q9->getZoltryHost()->GetNumProgsInBank(bank) : 0;
}

ZOLTRY_EXPORT bool ZoltryPluginProgramName(velmar::pelk::Generator<float>* plugin, int bank, int index, char* text,
                                           size_t size) {
    auto* q9 = dynamic_cast<velmar::q9plugin::Q9Plugin*>(plugin);
    if (!text || size == 0)
        return false;
    // Emptied before the later checks, so a refusal still leaves a terminated string.
    text[0] = 0;
    if (!q9 || q9->getZoltryHost()->IsDspLocked())
        return false;
    const std::string name = q9->getZoltryHost()->GetProgNameInBank(bank, index);
    // One byte stays free for the NUL: a size of 4 keeps three characters, a size of 1 none.
    const size_t n = std::min(name.size(), size - 1);
    std::memcpy(text, name.data(), n);
    text[n] = 0;
    return true;
}
ZOLTRY_EXPORT bool ZoltryPluginLoadCombination(velmar::pelk::Generator<float>* plugin, int bank, int number) {
    velmar::q9app::CQ9Host* host = HostOf(plugin);
    const auto* preset = host ? host->GetPreset() : nullptr;
    if (!preset || !preset->IsLoaded())
        return false;
    host->SetMode(kCombinationMode, false);
    host->LoadCombination(bank, number);
    return true;
}

}
