// The samples of a program that lie directly in the documents folder: the files a project
// must carry. Shared by the sample players' processors, whatever their engine and catalogue.
#pragma once

#include <string>
#include <vector>

#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace velmar::sorvik::plugin {

// Appends the path of every identifier parameter's sample found directly in the documents
// folder (once per parameter); `files` may be null.
template <class Engine, class Library>
void listExternalSampleFiles(const Engine& engine, Library& library, std::vector<std::string>* files) {
    const std::string documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_Documents);
    for (int index = 0; index < engine.numberOfParameters(); ++index) {
        if (!engine.isIdParam(index))
            continue;
        const std::string path = library.getSamplePath(engine.getIdParameter(index));
        if (!path.empty() && SorvikPath::Utility::RemoveLastPathComponent(path) == documents && files)
            files->push_back(path);
    }
}

} // namespace velmar::sorvik::plugin
