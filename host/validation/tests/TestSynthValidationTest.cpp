/*
 * Validates the built TestSynth extension with the shared suite, then looks it up and loads it in
 * two separate steps to compare its complete parameter list and the end of bank 1.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kTestSynthExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(TestSynth, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"TestSynth", kTestSynthExtensions}),
                         validation::extensionName);

// The host finds the built extension where it looks for extensions.
TEST(TestSynthExtension, IsListedByTheHostWithItsParameters) {
    host::ExtensionLoader loader(kTestSynthExtensions);
    std::string error;
    const std::optional<host::ExtensionInfo> info = loader.find("TestSynth", error);
    // Looking the extension up before loading it tells a failure to find it from a failure to load
    // it.
    ASSERT_TRUE(info) << error;
    std::unique_ptr<host::Extension> extension = loader.load("TestSynth", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    std::vector<std::string> names;
    for (const auto& parameter : tree->allParameters())
        names.push_back(parameter->name());
    // Comparing whole vectors checks count, order and spelling together, so an added, dropped or
    // moved parameter fails the test.
    EXPECT_EQ(names, (std::vector<std::string>{"Volume", "Attack", "Release", "Detune", "Octave"}));
    EXPECT_TRUE(extension->selectProgram(1, 3));
    // Together with the line above, this puts the end of bank 1 between programs 3 and 4.
    EXPECT_FALSE(extension->selectProgram(1, 4));
}

} // namespace
