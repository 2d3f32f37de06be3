// The validation suite on the built Vossel extension, and what the host lists of it.

#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kVosselExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Vossel, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Vossel", kVosselExtensions}),
                         validation::extensionName);

// The host finds the built extension with the processor's 65 parameters in their order,
// the sustain pedal after them, and its factory bank.
TEST(VosselExtension, IsListedByTheHostWithItsParametersAndFactoryBank) {
    host::ExtensionLoader loader(kVosselExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Vossel", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_EQ(parameters.size(), 66u);
    EXPECT_EQ(parameters[0]->name(), "Detune Type");
    EXPECT_EQ(parameters[10]->name(), "Pitch SustainLv");
    EXPECT_EQ(parameters[31]->name(), "Mod Wheel");
    EXPECT_EQ(parameters[32]->name(), "Pitch Bend");
    EXPECT_EQ(parameters[64]->name(), "Wave Amp 32");
    EXPECT_EQ(parameters[65]->name(), "Sustain");
    EXPECT_TRUE(extension->selectProgram(0, 35)); // Init, then the factory programs
    EXPECT_FALSE(extension->selectProgram(0, 129));
}

} // namespace
