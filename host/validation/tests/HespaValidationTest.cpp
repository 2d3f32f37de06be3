/*
 * Puts the built Hespa extension through the shared validation suite, then loads it by name and
 * spot-checks parameter positions and the program range of bank 0.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kHespaExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Hespa, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Hespa", kHespaExtensions}),
                         validation::extensionName);

// The host finds the built extension with the panel's macro parameters and its factory bank.
TEST(HespaExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kHespaExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Hespa", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // An assertion rather than an expectation, since the lookups below reach index 33 and must not
    // run on a shorter list.
    ASSERT_GT(parameters.size(), 40u);
    EXPECT_EQ(parameters[11]->name(), "Cutoff");
    EXPECT_EQ(parameters[21]->name(), "MG1 Patch");
    EXPECT_EQ(parameters[33]->name(), "Env Patch");
    // Selecting index 32 takes 33 programs, Init included; index 129 must be refused.
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
