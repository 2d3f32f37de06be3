#include "plugin/MultiSoundPathResolver.h"

#include "foundation/Bundle.h"

namespace velmar::sorvik::plugin::multisound {

std::string MultiSoundPathResolver::ResolvePath(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return fnd::Bundle::main().pathForResource(fileName, "");
    return fnd::Bundle::main().pathForResource(fileName.substr(0, dot), fileName.substr(dot + 1));
}

std::string MultiSoundPathResolver::ResolveMasterFilePath(const std::string& name) {
    return ResolvePath(name + "_mspara.bin.mod");
}

std::string MultiSoundPathResolver::ResolveParameterFilePath(const std::string& name) {
    return ResolvePath(name + "_smplpara.bin.mod");
}

std::string MultiSoundPathResolver::ResolvePCMFilePath(const std::string& name) {
    return ResolvePath(name + "_smpldata.bin.mod");
}

} // namespace velmar::sorvik::plugin::multisound
