/*
 * Covers the built Wenlo extension with the shared validation suite, plus a test that loads it and
 * checks selected parameter names by index and the extent of program bank 0.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kWenloExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Wenlo, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Wenlo", kWenloExtensions}),
                         validation::extensionName);

// The host finds the built extension with the panel's macro parameters and its factory bank.
TEST(WenloExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kWenloExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Wenlo", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // Requires 31 parameters although the lookups stop at index 28, so the list must run at least
    // two entries beyond "Master Volume".
    ASSERT_GT(parameters.size(), 30u);
    EXPECT_EQ(parameters[0]->name(), "Mod1 Depth");
    EXPECT_EQ(parameters[3]->name(), "Mod1 Harmonic");
    EXPECT_EQ(parameters[12]->name(), "Cutoff");
    EXPECT_EQ(parameters[28]->name(), "Master Volume");
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    // Init takes number 0, so 128 factory programs could fill 1 to 128; 129 lies beyond even that.
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
