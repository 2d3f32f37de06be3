/*
 * Checks how files are sorted by extension, how the template project is found in the main bundle,
 * and how a file's attributes are read from a dictionary value. The first test runs a table of
 * inputs through one static function. The second builds a bundle in a temporary directory and has
 * to make it the main one before the lookup means anything. The third passes a full entry and two
 * empty-handed ones to the same accessors.
 */
#include "plugin/SVProject.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/Bundle.h"
#include "plugin/SVFinderAttributes.h"

namespace fs = std::filesystem;

TEST(ProjectFileType, LabelsOfExtensions) {
    struct Case {
        std::string extension;
        bool isDir;
        std::string label;
    };
    // The match is exact: "WAV" and "wav " are not audio. A known extension decides the label
    // whatever isDir says, so an "m4a" directory is still audio; isDir counts just for unknown
    // extensions, as with "WAV".
    const Case cases[] = {
        {"wav", false, "SVFileTypeAudioFile"},
        {"aif", false, "SVFileTypeAudioFile"},
        {"aiff", false, "SVFileTypeAudioFile"},
        {"mp3", false, "SVFileTypeAudioFile"},
        {"m4a", true, "SVFileTypeAudioFile"},
        {"WAV", false, "SVFileTypeFile"},
        {"WAV", true, "SVFileTypeDirectory"},
        {"rx2", false, "SVFileTypeRexFile"},
        {"RX2", false, "SVFileTypeFile"},
        {"svproj2", false, "SVFileTypeSorvikProjectFile"},
        {"svproj2", true, "SVFileTypeSorvikProjectFile"},
        {"svproj", true, "SVFileTypeSorvikProjectFile"},
        {"svproj", false, "SVFileTypeSorvikProjectFile"},
        {"svdat", false, "SVFileTypeFile"},
        {"", false, "SVFileTypeFile"},
        {"", true, "SVFileTypeDirectory"},
        {"wav ", false, "SVFileTypeFile"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SVProject::SVFileTypeFromExtension(c.extension, c.isDir), c.label)
            << c.extension << " " << c.isDir;
}

TEST(ProjectFileType, TemplateProjectComesFromTheMainBundle) {
    std::string pattern = (fs::temp_directory_path() / "sorvik-project-XXXXXX").string();
    // mkdtemp writes the unique suffix into the string itself, so pattern holds the real directory
    // name from here on.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path bundle = fs::path(pattern) / "Test.bundle";
    fs::create_directories(bundle / "Resources");
    fnd::Bundle::setMain(bundle.string());
    EXPECT_EQ(SVProject::initialProjectPath(), std::nullopt);

    // The same call now succeeds, so the earlier empty answer must not be remembered.
    fs::create_directories(bundle / "Resources" / "Untitled.svproj2");
    EXPECT_EQ(SVProject::initialProjectPath(), (bundle / "Resources" / "Untitled.svproj2").string());
    fs::remove_all(pattern);
}

TEST(ProjectFileType, FinderAttributesReadWithDefaults) {
    fnd::Value::Dictionary full = {{"url", "file:///d/kick.wav"},
                                   {"name", "kick"},
                                   {"type", "SVFileTypeAudioFile"},
                                   {"availability", true},
                                   {"size", 48000},
                                   {"mod_date", 1.7e9},
                                   {"identifier", "com.microsoft.waveform-audio"}};
    fnd::Value entry(full);
    EXPECT_EQ(sv_url(entry).asString(), "file:///d/kick.wav");
    EXPECT_EQ(sv_name(entry).asString(), "kick");
    EXPECT_EQ(sv_type(entry).asString(), "SVFileTypeAudioFile");
    EXPECT_TRUE(sv_availability(entry));
    EXPECT_EQ(sv_size(entry), 48000);
    EXPECT_EQ(sv_mod_date(entry).asDouble(), 1.7e9);
    EXPECT_EQ(sv_identifier(entry).asString(), "com.microsoft.waveform-audio");

    // A value that is no dictionary reads like an empty one: false, zero or null.
    for (const fnd::Value& sparse : {fnd::Value(fnd::Value::Dictionary{}), fnd::Value("not a dictionary")}) {
        EXPECT_FALSE(sv_availability(sparse));
        EXPECT_EQ(sv_size(sparse), 0);
        EXPECT_TRUE(sv_url(sparse).isNull());
    }
}
