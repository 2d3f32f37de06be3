#include "ExtensionProcess.h"
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kPadExtensions = ::sorvik::build_paths::inBuild("extensions");

// The pads answer notes 36 to 51 only (Xandel's ten 36 to 45, Tolvar's six 36 to 41); the
// suite's chord (60, 67) is rightly silent, and its phrases play the pads.
INSTANTIATE_TEST_SUITE_P(
    PadInstruments, ExtensionValidation,
    testing::Values(validation::ExtensionUnderTest{"Norrow", kPadExtensions, false, 36, 51},
                    validation::ExtensionUnderTest{"Obrim", kPadExtensions, false, 36, 51},
                    validation::ExtensionUnderTest{"Zentor", kPadExtensions, false, 36, 51},
                    validation::ExtensionUnderTest{"Xandel", kPadExtensions, false, 36, 45},
                    validation::ExtensionUnderTest{"Tolvar", kPadExtensions, false, 36, 41}),
    validation::extensionName);

struct PadExtensionCase {
    const char* name;
    size_t hostParameters; // macro parameters without the sample identifiers
    const char* first;
    const char* last;
};

// Each pad extension is listed by the host with its macro parameters and a factory bank of
// at least 32 programs.
TEST(PadInstrumentsExtension, AreListedByTheHostWithTheirParametersAndFactoryBanks) {
    const PadExtensionCase cases[] = {
        {"Norrow", 149 - 16, "Pad1 Start", "Pitch Bend"},
        {"Obrim", 213 - 16, "Part1 Start", "Pitch Bend"},
        {"Zentor", 149 - 12, "Pad1 Start", "Pitch Bend"},
        {"Xandel", 369 - 20, "Pad 1 Tune", "Pitch Bend"},
        {"Tolvar", 114 - 6, "Pad1 BPM", "Output Level"},
    };
    for (const PadExtensionCase& c : cases) {
        checkExtensionInProcessOfItsOwn(kPadExtensions, c.name, [&](host::Extension& extension) {
            const auto tree = extension.audioUnit()->parameterTree();
            ASSERT_TRUE(tree);
            const auto& parameters = tree->allParameters();
            ASSERT_EQ(parameters.size(), c.hostParameters);
            EXPECT_EQ(parameters.front()->name(), c.first);
            EXPECT_EQ(parameters.back()->name(), c.last);
            // Init, then at least 32 factory programs, in the first bank.
            EXPECT_TRUE(extension.selectProgram(0, 32));
            EXPECT_FALSE(extension.selectProgram(0, 128));
        });
    }
}

} // namespace
