#include "FactoryFileListing.h"
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kBrenikExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Brenik, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Brenik", kBrenikExtensions}),
                         validation::extensionName);

// The host finds the built wave-sequence instrument with its macro parameters (the editor's
// 0..22 first), Init alone in bank 0 and the factory programs in bank 1 (the factory file).
TEST(BrenikExtension, IsListedByTheHostWithItsParametersAndFactoryBank) {
    host::ExtensionLoader loader(kBrenikExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Brenik", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_EQ(parameters.size(), 76u);
    EXPECT_EQ(parameters[0]->name(), "RTM Pattern");
    EXPECT_EQ(parameters[5]->name(), "Amp Type");
    EXPECT_EQ(parameters[18]->name(), "RTM Ratio");
    expectInitThenFactoryFile(*extension, "Clean Glass", 34);
    EXPECT_EQ(extension->programs().size(), 35u);
}

} // namespace
