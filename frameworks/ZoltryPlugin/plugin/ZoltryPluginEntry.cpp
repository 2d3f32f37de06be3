#include "ZoltryPluginEntry.h"

#include <new>

#include "plugin/Q9Plugin.h"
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
    return !q9 || q9->getZoltryHost()->IsDspLocked();
}

ZOLTRY_EXPORT float ZoltryPluginProgramValue(int bank, int program) {
    return velmar::q9plugin::ZoltryParameter::RegulateProgramIndex(bank, program);
}

}
