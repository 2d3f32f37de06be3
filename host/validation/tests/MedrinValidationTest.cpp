// The validation suite on the built Medrin extension, and what the host lists of it.

#include "FactoryFileListing.h"
#include "foundation/Bundle.h"
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kMedrinExtensions = ::sorvik::build_paths::inBuild("extensions");

// Notes 36 and up play the slices of the note slot's loop (Init's has 32); the suite's
// phrases play those.
INSTANTIATE_TEST_SUITE_P(Medrin, ExtensionValidation,
                         testing::Values(validation::ExtensionUnderTest{"Medrin", kMedrinExtensions, true, 36, 51}),
                         validation::extensionName);

// The host lists the loop player with its parameters (the eight loop slots' catalogue ids
// are not automated), Init alone in bank 0 and the factory programs in bank 1 (the
// bundle's factory file).
TEST(MedrinExtension, IsListedByTheHostWithItsParametersAndFactoryBank) {
    host::ExtensionLoader loader(kMedrinExtensions);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load("Medrin", error);
    ASSERT_TRUE(extension) << error;
    const auto tree = extension->audioUnit()->parameterTree();
    ASSERT_TRUE(tree);
    const auto& parameters = tree->allParameters();
    ASSERT_EQ(parameters.size(), 713u - 8u);
    EXPECT_EQ(parameters.front()->name(), "Loop Level 1");
    EXPECT_EQ(parameters.back()->name(), "Loop Latch");
    expectInitThenFactoryFile(*extension, "Road Break", 32);
}

// The loop browser's loading overlay reads its text from the bundle's English strings.
TEST(MedrinExtension, ItsStringsGiveTheLoopBrowsersLoadingText) {
    const fnd::Bundle english(std::string(kMedrinExtensions) + "/MedrinAUv3/Resources/en.lproj");
    EXPECT_EQ(english.localizedString("RexFileLoading"), "Loading loop...");
}

} // namespace
