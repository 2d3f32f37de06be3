// The user programs the companion app offers to the host, read from the shared container.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "foundation/URL.h"

// The host app's bundle identifier, for the embedding apps.
extern const std::string SorvikIDforBeldon;
// The companion app's folder inside the shared container.
extern const std::string BeldonSubgroupID;

class BeldonURLScheme {
public:
    // File URLs of the entries of <container>/iVQ40/User Programs, or absent when that
    // folder cannot be listed.
    static std::optional<std::vector<fnd::URL>> userProgramsForSorvik();
    static bool placeUserProgramForSorvik(const std::any& program);
    static void copyUserProgramsOnPasteBoard() {}
};
