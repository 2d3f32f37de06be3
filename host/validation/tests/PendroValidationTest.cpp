/*
 * Applies the shared validation suite to the built Pendro extension; a separate test loads it
 * directly and compares parameter names by index, then probes bank 0 on both sides of its limit.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kPendroExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Pendro, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Pendro", kPendroExtensions}),
                         validation::extensionName);

// The host finds the built extension with the panel's macro parameters in their places
// and its factory bank.
TEST(PendroExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kPendroExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Pendro", error);
    // A failed load gives a null pointer, so the test must stop here before dereferencing it; the
    // loader's error text becomes the failure message.
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // Guards the lookups below, whose highest index is 11: a list of 11 entries would end at index
    // 10 and fail here.
    ASSERT_GT(parameters.size(), 11u);
    EXPECT_EQ(parameters[0]->name(), "Spread");
    EXPECT_EQ(parameters[3]->name(), "Glide");
    EXPECT_EQ(parameters[6]->name(), "Filter EG Int");
    EXPECT_EQ(parameters[7]->name(), "Volume");
    EXPECT_EQ(parameters[8]->name(), "Cutoff");
    EXPECT_EQ(parameters[10]->name(), "Pitch Bend");
    EXPECT_EQ(parameters[11]->name(), "Damper");
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
