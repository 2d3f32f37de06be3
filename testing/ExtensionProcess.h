// Checks of one extension run in a process of their own: a test that loads several
// extensions loads each there, since a process holds one extension in the sanitizer build.
// The process's failures are printed as it reports them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "host/ExtensionLoader.h"

// Runs `checks` (GoogleTest assertions) in a fresh process; a failure there fails the test.
// Not a fork: a process that has loaded extensions before holds their threads, which a forked
// child would lack when it ends.
inline void checkInProcessOfItsOwn(const std::string& what, const std::function<void()>& checks) {
    SCOPED_TRACE(what);
    checkInFreshProcess(checks);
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
