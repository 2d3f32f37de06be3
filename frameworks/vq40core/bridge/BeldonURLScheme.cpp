/*
 * Lists the shared container's user-program folder as file URLs: the container resolves the
 * folder's path and the file manager checks and reads it, while placing a program always answers
 * false.
 */
#include "bridge/BeldonURLScheme.h"

#include "bridge/BeldonAppGroupContainer.h"
#include "foundation/FileManager.h"

const std::string SorvikIDforBeldon = "org.sorvik.host";
const std::string BeldonSubgroupID = "iVQ40";

std::optional<std::vector<fnd::URL>> BeldonURLScheme::userProgramsForSorvik() {
    // No shared container (it was not valid when first asked for) gives no folder.
    const auto container = BeldonAppGroupContainer::bastelContainer();
    const auto folder = container ? container->directoryPath(BeldonSubgroupID + "/User Programs") : std::nullopt;
    if (!folder)
        return std::nullopt;
    bool isDirectory = false;
    const auto& files = fnd::FileManager::defaultManager();
    if (!files.fileExists(*folder, &isDirectory) || !isDirectory)
        return std::nullopt;
    // Names are taken as the listing gives them, unfiltered; an empty folder gives an empty list,
    // not an absent one.
    std::vector<fnd::URL> programs;
    for (const std::string& name : files.contentsOfDirectory(*folder))
        programs.push_back(fnd::URL::fileURL(*folder + "/" + name));
    return programs;
}

bool BeldonURLScheme::placeUserProgramForSorvik(const std::any&) {
    return false;
}
