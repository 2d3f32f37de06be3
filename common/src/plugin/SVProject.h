// The file vocabulary shared with the suite's apps: project packages, the project's data
// file, importable audio files and REX2 loops.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr char SVFileTypeAudioFile[] = "SVFileTypeAudioFile";
inline constexpr char SVFileTypeRexFile[] = "SVFileTypeRexFile";
inline constexpr char SVFileTypeSorvikProjectFile[] = "SVFileTypeSorvikProjectFile";
inline constexpr char SVFileTypeDirectory[] = "SVFileTypeDirectory";
inline constexpr char SVFileTypeFile[] = "SVFileTypeFile";

class SVProject {
public:
    // The empty template project "Untitled.svproj2" in the main bundle.
    static std::optional<std::string> initialProjectPath();
    // Newest format first.
    static const std::vector<std::string>& projectExtensions();
    static const std::vector<std::string>& projectUTIs();
    static std::string projectInternalExtension();
    // The label of a name extension (without the dot, compared case-sensitively).
    static std::string SVFileTypeFromExtension(const std::string& extension, bool isDir);
};
