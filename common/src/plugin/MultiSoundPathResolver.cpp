/*
 * Turns a bank name into the paths of its three resources. Each bank-level method appends its own
 * suffix and passes the result to ResolvePath, which asks the main bundle and reports a required
 * file that it cannot find.
 */
#include "plugin/MultiSoundPathResolver.h"

#include "foundation/Bundle.h"
#include "plugin/LoadProblems.h"

namespace velmar::sorvik::plugin::multisound {

std::string MultiSoundPathResolver::ResolvePath(const std::string& fileName, bool required) {
    const fnd::Bundle& bundle = fnd::Bundle::main();
    const size_t dot = fileName.rfind('.');
    std::string path = dot == std::string::npos
                           ? bundle.pathForResource(fileName, "")
                           : bundle.pathForResource(fileName.substr(0, dot), fileName.substr(dot + 1));
    // Nothing is reported when the bundle has no resource path at all; the caller then learns of
    // the failure only from the empty string.
    if (path.empty() && required && !bundle.resourcePath().empty()) {
        const std::string problem = "multisound: " + fileName + " is missing from " + bundle.resourcePath();
        LoadProblems::reportAndPrint(problem);
    }
    return path;
}

std::string MultiSoundPathResolver::ResolveMasterFilePath(const std::string& name, bool required) {
    return ResolvePath(name + "_mspara.bin.mod", required);
}

std::string MultiSoundPathResolver::ResolveParameterFilePath(const std::string& name, bool required) {
    return ResolvePath(name + "_smplpara.bin.mod", required);
}

std::string MultiSoundPathResolver::ResolvePCMFilePath(const std::string& name, bool required) {
    return ResolvePath(name + "_smpldata.bin.mod", required);
}

} // namespace velmar::sorvik::plugin::multisound
