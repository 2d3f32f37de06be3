#include "host/OutputChecks.h"

#include <optional>

#include "host/OutputFile.h"

namespace host {

bool checkRenderOutputs(const RenderFiles& files, std::string& error) {
    struct Input {
        const char* option;
        const std::string& path;
    };
    const Input inputs[] = {{"--midi", files.midiPath}, {"--state", files.statePath}};
    auto check = [&](const char* option, const std::string& path,
                     size_t inputCount) -> std::optional<OutputTarget> {
        auto target = OutputFile::resolve(path, error);
        if (!target)
            return std::nullopt;
        for (size_t i = 0; i < inputCount; ++i) {
            const Input& input = inputs[i];
            if (!input.path.empty() && target->isFile(input.path)) {
                error = std::string(option) + " '" + path + "' is the " + input.option +
                        " file, which it would overwrite";
                return std::nullopt;
            }
        }
        return target;
    };
    const auto out = check("--out", files.outPath, 2);
    if (!out)
        return false;
    if (files.saveStatePath.empty())
        return true;
    const auto state = check("--save-state", files.saveStatePath, 1);
    if (!state)
        return false;
    if (out->sameFileAs(*state)) {
        error = "--out '" + files.outPath + "' and --save-state '" + files.saveStatePath +
                "' are the same file; give each its own";
        return false;
    }
    return true;
}

} // namespace host
