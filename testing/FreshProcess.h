// Checks of what a fresh process has (a process-wide flag not yet set, a library not yet
// loaded), for programs whose cases also run together in one process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

// Runs `checks` (GoogleTest assertions) in a fresh run of this test program: GoogleTest's
// death-test machinery in its "threadsafe" style starts the program again for the current case
// alone, which reaches this call again and runs `checks` there. A failure there fails the case.
// Call it first in the case: what comes before runs in both processes.
inline void checkInFreshProcess(const std::function<void()>& checks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            checks();
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the checks failed in a fresh process";
}
