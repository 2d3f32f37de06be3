// How the host lists an extension whose factory programs are its factory file: Init alone
// in bank 0, the factory programs in bank 1 in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Extension.h"

// At least `minimum` factory programs, the first named `first`; bank 1 selects each of
// them and nothing past them, bank 0 nothing past Init.
inline void expectInitThenFactoryFile(const host::Extension& extension, const std::string& first,
                                      size_t minimum) {
    const std::vector<host::Extension::Program> programs = extension.programs();
    ASSERT_GE(programs.size(), minimum + 1);
    EXPECT_EQ(programs.front().bank, 0u);
    EXPECT_EQ(programs.front().name, "Init Program");
    for (size_t i = 1; i < programs.size(); ++i) {
        EXPECT_EQ(programs[i].bank, 1u) << programs[i].name;
        EXPECT_EQ(programs[i].index, i - 1) << programs[i].name;
    }
    EXPECT_EQ(programs[1].name, first);
    EXPECT_FALSE(extension.selectProgram(0, 1));
    const size_t factory = programs.size() - 1;
    EXPECT_TRUE(extension.selectProgram(1, factory - 1));
    EXPECT_FALSE(extension.selectProgram(1, factory));
}
