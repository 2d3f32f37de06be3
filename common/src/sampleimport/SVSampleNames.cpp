/*
 * Resolves a stored sample identifier to a path and a display name; the name is cut from that
 * path, so both depend on the same cast to the one library type that has paths.
 */
#include "SVSampleNames.h"

#include <filesystem>

#include "samples/CorvoSampleLibrary.h"

std::string retrieveSamplePath(velmar::pelk::SampleLibrary* library, uint64_t identifier) {
    auto* corvo = dynamic_cast<velmar::pelk::CorvoSampleLibrary*>(library);
    return corvo ? corvo->getSamplePath(identifier) : std::string();
}

std::string retrieveSampleName(velmar::pelk::SampleLibrary* library, uint64_t identifier,
                               const std::string& fallback) {
    const std::string path = retrieveSamplePath(library, identifier);
    const std::string name = path.empty() ? std::string() : std::filesystem::path(path).stem().string();
    return name.empty() ? fallback : name;
}
