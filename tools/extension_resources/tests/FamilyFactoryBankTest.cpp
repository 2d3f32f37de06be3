// What a musician meets in a fresh instance of every family instrument: the program
// browser opens on the current program's bank, so that bank ("Factory", bank 0) holds
// Init, the current program, and every factory program after it; no second factory bank
// repeats them under another tab.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "host/Extension.h"
#include "host/ExtensionLoader.h"

namespace {

class FamilyFactoryBank : public ::testing::TestWithParam<const char*> {};

TEST_P(FamilyFactoryBank, FreshInstanceIsInitAtTheTopOfTheBankWithEveryFactoryProgram) {
    const host::ExtensionLoader loader(FAMILY_EXTENSIONS_DIR);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load(GetParam(), error);
    ASSERT_TRUE(extension) << error;

    std::vector<std::string> factory;
    size_t second = 0;
    for (const host::Extension::Program& program : extension->programs()) {
        if (program.bank == 0) {
            EXPECT_EQ(program.index, factory.size());
            factory.push_back(program.name);
        } else if (program.bank == 1) {
            ++second;
        }
    }
    ASSERT_FALSE(factory.empty());
    EXPECT_EQ(factory.front(), "Init Program");
    EXPECT_GE(factory.size(), 33u) << "Init and at least 32 factory programs";
    EXPECT_EQ(second, 0u);

    // The current program of the fresh instance, as its saved state names it.
    const fnd::Value state = extension->audioUnit()->fullState();
    ASSERT_TRUE(state["kernelData"].isData());
    const nlohmann::json kernel = nlohmann::json::parse(state["kernelData"].asData().toString());
    const nlohmann::json& current = kernel.at("program_param");
    EXPECT_EQ(current.at("bank"), 0);
    EXPECT_EQ(current.at("number"), 0);
    EXPECT_EQ(current.at("name"), "Init Program");
}

INSTANTIATE_TEST_SUITE_P(Family, FamilyFactoryBank,
                         ::testing::Values("Hespa", "Varnel", "Soltra", "Wenlo", "Lurvik", "Pendro", "Rillet",
                                           "Jaspin", "Dallow", "Yorvin", "Glenth"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
