// Checks of what a fresh process has (a process-wide flag not yet set, a library not yet
// loaded), for programs whose cases also run together in one process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

// Runs `checks` (GoogleTest assertions) in a fresh run of this test program: GoogleTest's
// death-test machinery in its "threadsafe" style starts the program again for the current case
// alone, which reaches this call again and runs `checks` there (the leak checker too, as the
// process ends). A failure there fails the case. What comes before the call in the case runs
// in both processes; several calls in one case each run in a process of their own.
inline void checkInFreshProcess(const std::function<void()>& checks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            checks();
            std::fflush(nullptr);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the checks failed in a fresh process";
}
