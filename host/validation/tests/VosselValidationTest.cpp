// The validation suite on the built Vossel extension, and what the host lists of it.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kVosselExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Vossel, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Vossel", kVosselExtensions}),
                         validation::extensionName);

// The host finds the built extension with the processor's 65 parameters in their order,
// the sustain pedal after them, and its factory bank.
TEST(VosselExtension, IsListedByTheHostWithItsParametersAndFactoryBank) {
    host::ExtensionLoader loader(kVosselExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Vossel", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_EQ(parameters.size(), 66u);
    EXPECT_EQ(parameters[0]->name(), "Detune Type");
    EXPECT_EQ(parameters[10]->name(), "Pitch SustainLv");
    EXPECT_EQ(parameters[31]->name(), "Mod Wheel");
    EXPECT_EQ(parameters[32]->name(), "Pitch Bend");
    EXPECT_EQ(parameters[64]->name(), "Wave Amp 32");
    EXPECT_EQ(parameters[65]->name(), "Sustain");
    EXPECT_TRUE(extension->selectProgram(0, 35)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

// The demo draws the editor beside the render. The picture shows the editor as it opens, on
// its title, though the render's notes have scored (a score skips the title).
TEST(VosselExtension, TheDemoDrawsItsEditorBesideItsRender) {
    TempDir folder;
    const std::filesystem::path extensions = folder / "extensions";
    std::filesystem::create_directory(extensions);
    std::filesystem::create_directory_symlink(std::filesystem::path(kVosselExtensions) / "VosselAUv3",
                                              extensions / "VosselAUv3");
    const std::string command = "cd '" + folder.path() + "' && HOME='" + folder.path() + "' '" +
                                ::sorvik::build_paths::inBuild("host/sorvik-host") + "' demo --extensions '" +
                                extensions.string() + "' >'" + folder.file("log.txt") + "' 2>&1";
    // Its status also answers for the frameworks' part, which this test does not build.
    const int raw = std::system(command.c_str());
    std::ifstream log(folder.file("log.txt"));
    const std::string said{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(WIFEXITED(raw)) << said;
    EXPECT_EQ(said.find("extension 'Vossel'"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::exists(folder / "out/demo/Vossel.wav")) << said;
    std::ifstream picture(folder / "out/demo/Vossel.png", std::ios::binary);
    char signature[4] = {};
    picture.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << said;
    EXPECT_NE(said.find("drew out/demo/Vossel.png"), std::string::npos) << said;
}

} // namespace
