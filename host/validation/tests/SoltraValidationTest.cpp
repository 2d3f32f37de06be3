/*
 * Runs the shared validation suite on the built Soltra extension and loads it once more by hand to
 * check four parameter positions and the limits of program bank 0.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kSoltraExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Soltra, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Soltra", kSoltraExtensions}),
                         validation::extensionName);

// The host finds the built extension with the panel's macro parameters and its factory bank.
TEST(SoltraExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kSoltraExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Soltra", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // Stricter than the lookups require: 38 parameters must be present, while the highest index
    // read below is 33, so losing entries from the tail can fail here even when the four names
    // still match.
    ASSERT_GT(parameters.size(), 37u);
    EXPECT_EQ(parameters[0]->name(), "Osc1 Wave");
    EXPECT_EQ(parameters[8]->name(), "Cutoff");
    EXPECT_EQ(parameters[22]->name(), "Pitch Bend");
    EXPECT_EQ(parameters[33]->name(), "Unison Spread");
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
