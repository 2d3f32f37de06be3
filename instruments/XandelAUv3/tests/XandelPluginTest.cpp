// The processor adapter: its fixed answers, the chunk size and the external files.

#include <gtest/gtest.h>

#include "XandelAUv3/XandelPlugin.h"

using velmar::sorvik::plugin::xandel::Xandel;
using velmar::sorvik::plugin::xandel::XandelPlugin;

TEST(XandelPlugin, AnswersAsTheRuntimeExpects) {
    XandelPlugin plugin("Xandel", Xandel::EGTimeSettings{}, 20.0f);
    EXPECT_EQ(plugin.numOutputs(), 2);
    EXPECT_EQ(plugin.numInputs(), 0);
    EXPECT_EQ(plugin.numPrograms(), 0);
    EXPECT_EQ(plugin.getProgramName(), "");
    EXPECT_EQ(plugin.numParameters(), 409);
    EXPECT_TRUE(plugin.isThreadSafe());
    EXPECT_EQ(plugin.getSampleLibrary(), &plugin.library());
    void* data = nullptr;
    unsigned long size = 0;
    plugin.getChunk(&data, size);
    EXPECT_EQ(size, 5240u);
    ASSERT_NE(data, nullptr);
    // Identifier 0 resolves to no path and never counts as external.
    std::vector<std::string> files = {"kept"};
    plugin.getListOfExternalFiles(&files);
    EXPECT_EQ(files, std::vector<std::string>{"kept"});
    EXPECT_FALSE(plugin.existsExternalDependencies());
    plugin.setParameter(20 * Xandel::kPartFields + Xandel::kMasterLevel, 0.5f);
    EXPECT_EQ(plugin.getParameterDisplay(20 * Xandel::kPartFields + Xandel::kMasterLevel), "64");
}
