/*
 * Registers the built Rillet extension with the shared validation suite and, in a test of its own,
 * loads it to check that named parameters keep their indices and that bank 0 accepts and refuses
 * the right program numbers.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kRilletExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Rillet, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Rillet", kRilletExtensions}),
                         validation::extensionName);

// The host finds the built extension with the panel's macro parameters in their places
// and its factory bank.
TEST(RilletExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kRilletExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Rillet", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // At least 18 entries are needed because index 17 is read below. The name checks use EXPECT,
    // so one moved parameter does not hide the others that moved.
    ASSERT_GT(parameters.size(), 17u);
    EXPECT_EQ(parameters[0]->name(), "Wave A");
    EXPECT_EQ(parameters[7]->name(), "Tune B");
    EXPECT_EQ(parameters[10]->name(), "Crush");
    EXPECT_EQ(parameters[12]->name(), "Wobble");
    EXPECT_EQ(parameters[13]->name(), "Wobble Rate");
    EXPECT_EQ(parameters[15]->name(), "Stereo");
    EXPECT_EQ(parameters[16]->name(), "Pitch Bend");
    EXPECT_EQ(parameters[17]->name(), "Damper");
    // Program 32 is the 32nd after Init at 0, so accepting it takes a bank that reaches at least
    // that far.
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
