#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kFornelExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Fornel, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Fornel", kFornelExtensions}),
                         validation::extensionName);

// The host finds the built extension with its 55 macro parameters (the panel's at their
// controls' indices, the wheel, bend and damper where the panel leaves room) and its
// factory bank.
TEST(FornelExtension, IsListedByTheHostWithItsParametersAndFactoryBank) {
    host::ExtensionLoader loader(kFornelExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Fornel", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_EQ(parameters.size(), 55u);
    EXPECT_EQ(parameters[0]->name(), "OSC PCM");
    EXPECT_EQ(parameters[10]->name(), "MODULATION");
    EXPECT_EQ(parameters[23]->name(), "AMP VELOCITY IN");
    EXPECT_EQ(parameters[41]->name(), "PITCH BEND");
    EXPECT_EQ(parameters[43]->name(), "EFFECT1 TYPE");
    EXPECT_EQ(parameters[44]->name(), "EFFECT1 EDIT 1");
    EXPECT_EQ(parameters[46]->name(), "VOICE MODE");
    EXPECT_EQ(parameters[52]->name(), "DAMPER");
    EXPECT_EQ(parameters[54]->name(), "LEGATO");
    EXPECT_TRUE(extension->selectProgram(0, 35)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
