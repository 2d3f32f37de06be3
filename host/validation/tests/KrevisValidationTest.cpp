#include "FactoryFileListing.h"
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kKrevisExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Krevis, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Krevis", kKrevisExtensions}),
                         validation::extensionName);

// The host finds the built keyboard with its macro parameters, Init alone in bank 0 and the
// factory programs in bank 1 (the bundle's factory file).
TEST(KrevisExtension, IsListedByTheHostWithItsParametersAndFactoryBank) {
    host::ExtensionLoader loader(kKrevisExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Krevis", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_EQ(parameters.size(), 199u);
    EXPECT_EQ(parameters[0]->name(), "Voice Assign");
    EXPECT_EQ(parameters[9]->name(), "Fx1 Type");
    expectInitThenFactoryFile(*extension, "EP Tine Classic", 56);
    EXPECT_EQ(extension->programs().size(), 57u);
}

} // namespace
