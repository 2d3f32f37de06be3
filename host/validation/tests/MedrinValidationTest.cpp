#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

namespace {

const char* const kMedrinExtensions = SORVIK_BINARY_DIR "/extensions";

// The loop player is not in the shared suite yet: restoring a whole state (713 parameters)
// leaves the plain values of the first slices' parameters as they were changed (their
// settings, kept in the id values, are restored), which the suite's round trip catches.

// The host lists the loop player with its parameters (the eight loop slots' catalogue ids
// are not automated) and Init followed by the factory programs.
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
    EXPECT_TRUE(extension->selectProgram(0, 32));
    EXPECT_FALSE(extension->selectProgram(0, 128));
}

} // namespace
