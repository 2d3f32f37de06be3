/*
 * Names the template, extensions and type identifiers of projects, and labels files by extension.
 * The labelling tries the audio formats first, then "rx2", then the project extensions, and falls
 * back to the directory flag.
 */
#include "plugin/SVProject.h"

#include <algorithm>

#include "foundation/Bundle.h"
#include "plugin/SorvikAudioSettings.h"

std::optional<std::string> SVProject::initialProjectPath() {
    std::string path = fnd::Bundle::main().pathForResource("Untitled", "svproj2");
    if (path.empty())
        return std::nullopt;
    return path;
}

const std::vector<std::string>& SVProject::projectExtensions() {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::string> extensions = {"svproj2", "svproj"};
    return extensions;
}

const std::vector<std::string>& SVProject::projectUTIs() {
    static const std::vector<std::string> identifiers = {"com.sorvik.project.svproj2",
                                                         "com.sorvik.project.svproj"};
    return identifiers;
}

std::string SVProject::projectInternalExtension() {
    return "svdat";
}

std::string SVProject::SVFileTypeFromExtension(const std::string& extension, bool isDir) {
    const auto& audio = velmar::sorvik::SorvikAudioSettings::supportedAudioFormats();
    if (std::find(audio.begin(), audio.end(), extension) != audio.end())
        return SVFileTypeAudioFile;
    if (extension == "rx2")
        return SVFileTypeRexFile;
    const auto& projects = projectExtensions();
    if (std::find(projects.begin(), projects.end(), extension) != projects.end())
        return SVFileTypeSorvikProjectFile;
    // The flag counts only after every extension test has failed, so "svproj2" with isDir true is
    // not labelled a plain directory.
    return isDir ? SVFileTypeDirectory : SVFileTypeFile;
}
