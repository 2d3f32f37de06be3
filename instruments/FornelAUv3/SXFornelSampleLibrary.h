#pragma once

// The multisound list the Fornel pickers show: the 63 display names in multisound order,
// grouped by the source title each multisound comes from.

#include <array>
#include <string>
#include <vector>

namespace velmar::sorvik::plugin::fornel {

class SXFornelSampleLibrary {
public:
    // Seven consecutive groups: six of one source title each, then the drum sets.
    static constexpr std::array<int, 7> kGroupCounts = {23, 4, 12, 5, 10, 3, 6};
    static constexpr std::array<int, 6> kGroupTitles = {0, 1, 2, 5, 4, 3};
    static constexpr std::array<int, 6> kDrumTitles = {5, 3, 0, 1, 4, 2};
    static constexpr int kTitleCount = 6;

    // The source title (0-5) of multisound `index`; the first group's for an index beyond.
    static int retrieveGameTitle(int index) noexcept;
    // The display names, trimmed of their padding, built once.
    static const std::vector<std::string>& names();
};

} // namespace velmar::sorvik::plugin::fornel
