#include "ExtensionProcess.h"
#include "host/ExtensionLoader.h"
#include "host/validation/ExtensionValidation.h"

using validation::ExtensionValidation;

namespace {

const char* const kDrumExtensions = ::sorvik::build_paths::inBuild("extensions");

// Lane n plays on note 36 + n: the suite's phrases play the lanes.
INSTANTIATE_TEST_SUITE_P(
    LaneDrums, ExtensionValidation,
    testing::Values(validation::ExtensionUnderTest{"Cadrix", kDrumExtensions, false, 36, 43},
                    validation::ExtensionUnderTest{"Eltrum", kDrumExtensions, false, 36, 39}),
    validation::extensionName);

struct DrumExtensionCase {
    const char* name;
    size_t parameters;
    size_t effectType;           // where the editor finds the effect section
    const char* laneControls[3]; // the second lane's first three offsets
};

// The host lists each drum machine with its macro parameters in the editor's index layout
// and a factory bank of at least 32 kits.
TEST(LaneDrumExtensions, AreListedInTheEditorsLayoutWithTheirFactoryKits) {
    const DrumExtensionCase cases[] = {
        {"Cadrix", 96 + 4 + 8 * 4 + 1, 96, {"2 Wave", "2 Level", "2 Pan"}},
        {"Eltrum", 32 + 4 + 4 * 8 + 1, 32, {"2 Wave", "2 Level", "2 Pan"}},
    };
    for (const DrumExtensionCase& c : cases) {
        checkExtensionInProcessOfItsOwn(kDrumExtensions, c.name, [&](host::Extension& extension) {
            const auto tree = extension.audioUnit()->parameterTree();
            ASSERT_TRUE(tree);
            const auto& parameters = tree->allParameters();
            ASSERT_EQ(parameters.size(), c.parameters);
            const size_t stride = c.effectType / (c.effectType == 96 ? 8 : 4);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(parameters[stride + i]->name(), c.laneControls[i]);
            EXPECT_EQ(parameters[c.effectType]->name(), "FX Type");
            EXPECT_EQ(parameters[c.effectType + 1]->name(), "FX Edit 1");
            EXPECT_EQ(parameters[c.effectType + 3]->name(), "Master OUT");
            EXPECT_EQ(parameters.back()->name(), "FX Switch");
            EXPECT_TRUE(extension.selectProgram(0, 32));
            EXPECT_FALSE(extension.selectProgram(0, 128));
        });
    }
}

} // namespace
