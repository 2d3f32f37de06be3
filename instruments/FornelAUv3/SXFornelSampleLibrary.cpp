/*
 * Finds the source title of a multisound by walking the sizes of consecutive groups, and builds
 * the trimmed display names from the multisound table.
 */
#include "SXFornelSampleLibrary.h"

#include "FornelMultiSound.h"

namespace velmar::sorvik::plugin::fornel {

int SXFornelSampleLibrary::retrieveGameTitle(int index) noexcept {
    if (index < 0)
        return kGroupTitles[0];
    int rest = index;
    for (size_t g = 0; g < kGroupCounts.size(); ++g) {
        // Index 57 uses up the first six groups (23 + 4 + 12 + 5 + 10 + 3) and reaches the drum
        // group with rest 0, so its title is kDrumTitles[0], which is 5.
        if (rest - kGroupCounts[g] < 0)
            return g < kGroupTitles.size() ? kGroupTitles[g] : kDrumTitles[size_t(rest)];
        rest -= kGroupCounts[g];
    }
    return kGroupTitles[0];
}

const std::vector<std::string>& SXFornelSampleLibrary::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const FornelMultiSoundDesc& d : kFornelMultiSounds) {
            std::string name(d.name, 24);
            name.erase(name.find_last_not_of(' ') + 1);
            out.push_back(name);
        }
        return out;
    }();
    return list;
}

} // namespace velmar::sorvik::plugin::fornel
