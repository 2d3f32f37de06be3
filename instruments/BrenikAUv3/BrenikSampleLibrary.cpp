/*
 * Counts and names the performances held by the core, asking it for each name on demand. Counting
 * walks a bank and stops at the first name that begins with "Init Program"; without a core the
 * count is 0 and the name empty.
 */
#include "BrenikSampleLibrary.h"

#include <cstring>

#include "engine/BrenikCore.h"

namespace velmar::pelk {

int BrenikSampleLibrary::numberOfSamples() {
    int total = 0;
    for (int c = 0; c < numberOfSampleCategories(); ++c)
        total += numberOfSamples(c);
    return total;
}

int BrenikSampleLibrary::numberOfSamples(int bank) {
    if (!core_)
        return 0;
    const int count = core_->GetNumPrograms();
    for (int i = 0; i < count; ++i) {
        char name[24] = {};
        core_->GetProgramName(bank, i, name, 24);
        if (std::strncmp(name, "Init Program", 12) == 0)
            return i;
    }
    return count;
}

std::string BrenikSampleLibrary::getSampleName(int index) {
    if (!core_ || index < 0 || index >= core_->GetNumPrograms())
        return {};
    char name[24] = {};
    core_->GetProgramName(0, index, name, 24);
    return name;
}

} // namespace velmar::pelk
