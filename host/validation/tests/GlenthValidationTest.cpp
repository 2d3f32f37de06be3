/*
 * Puts the built Glenth extension through the shared validation suite, then loads it by name in a
 * test of its own that checks its leading parameters and the program range of bank 0.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kGlenthExtensions = ::sorvik::build_paths::inBuild("extensions");

// The remaining fields keep their defaults, so a note must sound and the phrases play keys 48 to
// 72.
INSTANTIATE_TEST_SUITE_P(Glenth, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Glenth", kGlenthExtensions}),
                         validation::extensionName);

// The host finds the built extension with the macro parameters the panel's places fix
// and its factory bank.
TEST(GlenthExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kGlenthExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Glenth", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // Stops the test before the loop below, which reads indices 0 to 13, could run past the list.
    ASSERT_GT(parameters.size(), 14u);
    const char* const panel[] = {"Multisound", "Attack",    "Release",   "Drive",    "LFO1 Speed",
                                 "Volume",     "FX1 Type",  "FX1 Edit1", "FX1 Edit2", "FX2 Type",
                                 "FX2 Edit1",  "FX2 Edit2", "Pitch Bend", "Damper"};
    for (size_t i = 0; i < std::size(panel); ++i)
        EXPECT_EQ(parameters[i]->name(), panel[i]) << i;
    // Index 0 is Init, so index 32 needs at least 32 programs after it.
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
