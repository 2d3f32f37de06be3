// The validation suite on the built Ismer extension, and what the host lists of it.

#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kExtensions = ::sorvik::build_paths::inBuild("extensions");

// The voices answer notes 36 to 39 only: the suite's phrases play those.
INSTANTIATE_TEST_SUITE_P(Ismer, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Ismer", kExtensions, false, 36, 39}),
                         validation::extensionName);

// The host finds the built extension with the panel's macro parameters first, the 92
// engine parameters and two controller levels behind macro parameters, and its factory bank.
TEST(IsmerExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Ismer", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_EQ(parameters.size(), 94u);
    EXPECT_EQ(parameters[0]->name(), "P1 Wave");
    EXPECT_EQ(parameters[11]->name(), "P2 Punch");
    EXPECT_EQ(parameters[22]->name(), "P4 Mod Type");
    EXPECT_EQ(parameters[27]->name(), "P1 FX Send");
    EXPECT_EQ(parameters[31]->name(), "FX Type");
    EXPECT_EQ(parameters[33]->name(), "FX Edit 2");
    EXPECT_EQ(parameters[91]->name(), "FX Switch");
    EXPECT_EQ(parameters[92]->name(), "Volume");
    EXPECT_EQ(parameters[93]->name(), "Expression");
    // Init, then at least 32 factory kits, in the first bank.
    EXPECT_TRUE(extension->selectProgram(0, 32));
    EXPECT_FALSE(extension->selectProgram(0, 128));
}

} // namespace
