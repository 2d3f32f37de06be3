#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kYorvinExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Yorvin, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Yorvin", kYorvinExtensions}),
                         validation::extensionName);

// The host finds the built extension with its macro parameters (the panel's waveform
// selector first) and its factory bank.
TEST(YorvinExtension, IsListedByTheHostWithItsParametersAndFactoryBank) {
    host::ExtensionLoader loader(kYorvinExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Yorvin", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_GT(parameters.size(), 16u);
    EXPECT_EQ(parameters[0]->name(), "Waveform");
    EXPECT_EQ(parameters[7]->name(), "Attack");
    EXPECT_EQ(parameters[11]->name(), "FX1 Type");
    EXPECT_EQ(parameters[16]->name(), "Damper");
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
