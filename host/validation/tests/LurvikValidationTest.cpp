/*
 * Runs the shared ExtensionValidation suite on the built Lurvik extension, then loads it through
 * the host's loader to pin chosen parameter positions and the reach of program bank 0.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kLurvikExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Lurvik, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Lurvik", kLurvikExtensions}),
                         validation::extensionName);

// The host finds the built extension with the panel's macro parameters in their places
// and its factory bank.
TEST(LurvikExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kLurvikExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Lurvik", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // Index 18 is the highest read below, so at least 19 parameters must exist; ASSERT leaves the
    // test here instead of indexing past the end.
    ASSERT_GT(parameters.size(), 18u);
    EXPECT_EQ(parameters[0]->name(), "Waveform");
    EXPECT_EQ(parameters[5]->name(), "Filter Type");
    EXPECT_EQ(parameters[12]->name(), "Mod Pitch");
    EXPECT_EQ(parameters[13]->name(), "X-Mod Depth");
    EXPECT_EQ(parameters[16]->name(), "Volume");
    EXPECT_EQ(parameters[17]->name(), "Pitch Bend");
    EXPECT_EQ(parameters[18]->name(), "Damper");
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    // With Init at 0, a full set of 128 factory programs would end at 128, which makes 129 the
    // first number past it.
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
