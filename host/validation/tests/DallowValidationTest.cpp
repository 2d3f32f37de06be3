#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kDallowExtensions = SORVIK_BINARY_DIR "/extensions";

INSTANTIATE_TEST_SUITE_P(Dallow, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Dallow", kDallowExtensions}),
                         validation::extensionName);

// The host finds the built extension with its oscillators first, the multisound selectors
// naming the bundle's multisounds, and its factory bank.
TEST(DallowExtension, IsListedByTheHostWithNamedMultisoundsAndFactoryBank) {
    host::ExtensionLoader loader(kDallowExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Dallow", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_GT(parameters.size(), 100u);
    EXPECT_EQ(parameters[0]->name(), "Osc1 Wave");
    EXPECT_EQ(parameters[1]->name(), "Osc1 PCM");
    const au::AUValue first = 0.0f, kit = 18.0f / 19.0f, last = 1.0f;
    EXPECT_EQ(parameters[1]->stringFromValue(&first), "Piano");
    EXPECT_EQ(parameters[1]->stringFromValue(&kit), "DrumKit");
    EXPECT_EQ(parameters[1]->stringFromValue(&last), "Noise");
    EXPECT_TRUE(extension->selectProgram(1, 31));
    EXPECT_FALSE(extension->selectProgram(1, 128));
}

} // namespace
