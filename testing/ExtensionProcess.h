// Checks of one extension run in a child process of their own: a test that loads several
// extensions loads each there, since a process holds one extension in the sanitizer build
// (see host/ChildProcess.h). The child's failures are printed as it reports them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/ChildProcess.h"
#include "host/ExtensionLoader.h"

// Runs `checks` (GoogleTest assertions) in a child process; a failure there fails the test.
inline void checkInProcessOfItsOwn(const std::string& what, const std::function<void()>& checks) {
    std::string error;
    const int status = host::runInChildProcess(
        [&] {
            checks();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        &error);
    EXPECT_EQ(status, 0) << what << ": the checks failed in their process (status " << status << ")" << error;
}

// Loads the extension `name` from `directory` in a child process of its own and runs `checks`
// on it there.
inline void checkExtensionInProcessOfItsOwn(const std::string& directory, const std::string& name,
                                            const std::function<void(host::Extension&)>& checks) {
    checkInProcessOfItsOwn(name, [&] {
        SCOPED_TRACE(name);
        std::string error;
        const std::unique_ptr<host::Extension> extension = host::ExtensionLoader(directory).load(name, error);
        ASSERT_TRUE(extension) << error;
        checks(*extension);
    });
}
