/*
 * Puts the built Palvio extension through the shared validation suite and checks by direct loading
 * that two parameters sit at fixed indices and that bank 1 ends where expected.
 */
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kPalvioExtensions = ::sorvik::build_paths::inBuild("extensions");

INSTANTIATE_TEST_SUITE_P(Palvio, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Palvio", kPalvioExtensions}),
                         validation::extensionName);

// The host finds the built extension with its macro parameters and factory bank.
TEST(PalvioExtension, IsListedByTheHostWithItsPanelParametersAndFactoryBank) {
    host::ExtensionLoader loader(kPalvioExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Palvio", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    // Asks for at least 52 parameters, more than the lookups need: the highest index read below is
    // 44.
    ASSERT_GT(parameters.size(), 51u);
    EXPECT_EQ(parameters[13]->name(), "Cutoff");
    EXPECT_EQ(parameters[44]->name(), "FX1 Type");
    EXPECT_TRUE(extension->selectProgram(1, 7));
    // Programs count from 0, so 128 is the first number past a bank of 128 (0 to 127).
    EXPECT_FALSE(extension->selectProgram(1, 128));
}

} // namespace
