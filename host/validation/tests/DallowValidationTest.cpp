#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kDallowExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Dallow, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Dallow", kDallowExtensions}),
                         validation::extensionName);

// The host finds the built extension with its oscillators first, each oscillator's wave
// naming the bundle's multisounds and then the analog waveforms, and its factory bank.
TEST(DallowExtension, IsListedByTheHostWithNamedMultisoundsAndFactoryBank) {
    host::ExtensionLoader loader(kDallowExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Dallow", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_GT(parameters.size(), 90u);
    EXPECT_EQ(parameters[0]->name(), "Osc1 Wave");
    const au::AUValue first = 0.0f, kit = 18.0f / 23.0f, noise = 19.0f / 23.0f, last = 1.0f;
    EXPECT_EQ(parameters[0]->stringFromValue(&first), "Piano");
    EXPECT_EQ(parameters[0]->stringFromValue(&kit), "DrumKit");
    EXPECT_EQ(parameters[0]->stringFromValue(&noise), "Noise");
    EXPECT_EQ(parameters[0]->stringFromValue(&last), "Pulse");
    EXPECT_TRUE(extension->selectProgram(0, 32)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
