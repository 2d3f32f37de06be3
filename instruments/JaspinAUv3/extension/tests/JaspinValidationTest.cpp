// The validation suite on the built Jaspin extension, and what the host lists of it.

#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Jaspin, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Jaspin", kExtensions}),
                         validation::extensionName);

// The host finds the built extension with the panel's macro parameters first and its
// factory bank.
TEST(JaspinExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Jaspin", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_GT(parameters.size(), 100u);
    EXPECT_EQ(parameters[0]->name(), "Sync Pitch");
    EXPECT_EQ(parameters[2]->name(), "Cutoff");
    EXPECT_EQ(parameters[5]->name(), "Bite");
    EXPECT_EQ(parameters[17]->name(), "FX1 Type");
    EXPECT_EQ(parameters[21]->name(), "Arp Latch");
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
