#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kExtensions = ::sorvik::build_paths::inBuild("extensions");

// The pads answer notes 36 to 51 only; the suite's chord (60, 67) is rightly silent, and
// its phrases play the pads.
INSTANTIATE_TEST_SUITE_P(Fiskel, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Fiskel", kExtensions, false, 36,
                                                                        51}),
                         validation::extensionName);

// The host finds the built extension with its macro parameters and factory bank.
TEST(FiskelExtension, IsListedByTheHostWithItsPadParametersAndFactoryBank) {
    host::ExtensionLoader loader(kExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Fiskel", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // 185 macro parameters, the sample identifier kept off the host's list.
    ASSERT_EQ(parameters.size(), 184u);
    EXPECT_EQ(parameters[0]->name(), "Pad1 Start");
    EXPECT_EQ(parameters[3]->name(), "Pad1 Attack");
    EXPECT_EQ(parameters[176]->name(), "FX Type");
    EXPECT_EQ(parameters[183]->name(), "Pitch Bend");
    // Init, then at least 32 factory programs, in the first bank.
    EXPECT_TRUE(extension->selectProgram(0, 32));
    EXPECT_FALSE(extension->selectProgram(0, 128));
}

} // namespace
