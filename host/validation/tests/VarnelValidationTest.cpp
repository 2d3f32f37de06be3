/*
 * Submits the built Varnel extension to the shared validation suite and separately loads it to
 * confirm four parameter names at their indices and the range of programs that bank 0 takes.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kVarnelExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Varnel, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Varnel", kVarnelExtensions}),
                         validation::extensionName);

// The host finds the built extension with the panel's macro parameters and its factory bank.
TEST(VarnelExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    // Declared before the extension it loads, the loader is destroyed after it when the test ends,
    // including on an early ASSERT exit.
    host::ExtensionLoader loader(kVarnelExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Varnel", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // Index 28 is read below, so 29 entries are the least that keeps that lookup in range.
    ASSERT_GT(parameters.size(), 28u);
    EXPECT_EQ(parameters[0]->name(), "Portamento");
    EXPECT_EQ(parameters[3]->name(), "Osc2 Pitch");
    EXPECT_EQ(parameters[15]->name(), "Cutoff");
    EXPECT_EQ(parameters[28]->name(), "Master Volume");
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
