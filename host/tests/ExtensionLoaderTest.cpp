#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <sys/wait.h>
#include <sndfile.h>

#include "TemporaryFolder.h"
#include "host/ChildProcess.h"
#include "host/ExtensionLoader.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Makes <folder>/<Name>AUv3/ with Resources/ and, when given, the library copied in.
void makeBundle(const std::string& folder, const std::string& name, const std::string& library = "") {
    const fs::path bundle = fs::path(folder) / (name + "AUv3");
    fs::create_directories(bundle / "Resources");
    if (!library.empty())
        fs::copy_file(library, bundle / ("lib" + name + "AUv3.so"));
}

TEST(ExtensionLoader, ExplainsWhyAnExtensionCannotBeLoaded) {
    test::TemporaryFolder folder;
    makeBundle(folder.path(), "NoLibrary");
    makeBundle(folder.path(), "Garbage");
    std::ofstream(folder.file("GarbageAUv3/libGarbageAUv3.so")) << "not a library";
    // A real library that lacks the entry point.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&sf_version_string), &info), 0);
    makeBundle(folder.path(), "NoEntry", info.dli_fname);

    struct Case {
        std::string directory;
        std::string name;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {folder.file("missing"), "Palvio", "extension folder"},
        {folder.path(), "Palvio", "unknown extension 'Palvio'"},
        {folder.path(), "../NoLibrary", "invalid extension name"},
        {folder.path(), "NoLibrary", "has no library"},
        {folder.path(), "Garbage", "cannot load"},
        {folder.path(), "NoEntry", "does not export SorvikExtensionEntry"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ExtensionLoader(c.directory).load(c.name, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << "expected '" << c.reason << "', got '" << error << "'";
    }
    // Only folders with a library count as extensions.
    const auto found = ExtensionLoader(folder.path()).available();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "Garbage");
    EXPECT_EQ(found[1].name, "NoEntry");
}

TEST(ExtensionLoader, CreatesTheAudioUnitThroughTheExtensionsFactory) {
    test::TemporaryFolder folder;
    makeBundle(folder.path(), "Probe", PROBE_EXTENSION_LIBRARY);
    std::ofstream(folder.file("ProbeAUv3/Info.json"))
        << R"({"AudioComponents":[{"type":"aumu","subtype":"Prob","manufacturer":"Test","name":"Test: Probe"}]})";

    std::string error;
    const ExtensionLoader loader(folder.path());
    auto extension = loader.load("ProbeAUv3", error);
    ASSERT_TRUE(extension) << error;
    EXPECT_EQ(extension->name(), "Probe");
    ASSERT_TRUE(extension->viewController());
    ASSERT_TRUE(extension->audioUnit());
    EXPECT_EQ(extension->viewController()->audioUnit(), extension->audioUnit());
    const auto& description = extension->audioUnit()->componentDescription();
    EXPECT_EQ(description.componentSubType, au::fourCharCode("Prob"));
    EXPECT_EQ(description.componentManufacturer, au::fourCharCode("Test"));
    EXPECT_EQ(extension->audioUnit()->audioUnitName(), "Probe");

    EXPECT_TRUE(extension->selectProgram(1, 3));
    EXPECT_FALSE(extension->selectProgram(1, 4));
    const fnd::Value state = extension->audioUnit()->fullState();
    EXPECT_EQ(state["bundle"].asString(), folder.file("ProbeAUv3"));
    EXPECT_EQ(state["program"].asString(), "1:3");
}

// Runs this program again on the one case `test` with `variable` set (the case then does its
// work in a process that has loaded nothing before); true when it passed there.
::testing::AssertionResult passesInAFreshProcess(const char* variable, const std::string& test) {
    const std::string command = std::string(variable) + "=1 '" + fs::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=ExtensionLoader." + test + " 2>&1";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return ::testing::AssertionFailure() << "cannot run " << command;
    std::string output;
    char buffer[4096];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, child))
        output.append(buffer, n);
    const int status = pclose(child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << output;
}

// A process holds one extension where extensions share the host's code: a second library
// is refused before it is opened (it would take the first one's main bundle, descriptor and
// run loop), the same library through a link is the one held, and another process loads the
// second. Elsewhere every extension has its own copy and all load in one process.
TEST(ExtensionLoader, HoldsOneExtensionPerProcessWhereExtensionsShareTheHostsCode) {
    if (!std::getenv("SORVIK_LOADER_FRESH_PROCESS")) {
        EXPECT_TRUE(passesInAFreshProcess("SORVIK_LOADER_FRESH_PROCESS",
                                          "HoldsOneExtensionPerProcessWhereExtensionsShareTheHostsCode"));
        return;
    }
    test::TemporaryFolder folder;
    makeBundle(folder.path(), "First", PROBE_EXTENSION_LIBRARY);
    makeBundle(folder.path(), "Second", PROBE_EXTENSION_LIBRARY);
    fs::create_directories(folder.file("LinkAUv3/Resources"));
    fs::create_symlink(folder.file("FirstAUv3/libFirstAUv3.so"), folder.file("LinkAUv3/libLinkAUv3.so"));
    const ExtensionLoader loader(folder.path());

    const int both = runInChildProcess([&] {
        std::string error;
        if (!loader.load("First", error) || !loader.load("Link", error))
            return 10;
        const bool second = bool(loader.load("Second", error));
#if defined(SORVIK_ONE_EXTENSION_PER_PROCESS)
        const std::string held = "holds the extension '" + folder.file("FirstAUv3/libFirstAUv3.so") + "'";
        return !second && error.find(held) != std::string::npos ? 0 : 11;
#else
        return second ? 0 : 11;
#endif
    });
    EXPECT_EQ(both, 0);
    const int second = runInChildProcess([&] {
        std::string error;
        return loader.load("Second", error) ? 0 : 12;
    });
    EXPECT_EQ(second, 0);
}

// Loads the thread-local module and, on a thread that stays alive, touches its thread-local
// once the allocator is primed so that the thread's block lands 16 bytes past a page
// boundary, where the leak checker's TLS tracking misreads it. True once placed.
bool placeModuleThreadLocalBlock(std::string& error) {
    void* module = dlopen(THREAD_LOCAL_MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        error = dlerror();
        return false;
    }
    using Touch = long* (*)();
    const auto touch = reinterpret_cast<Touch>(dlsym(module, "moduleThreadLocal"));
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::promise<bool> placed;
        std::future<bool> result = placed.get_future();
        std::thread([&placed, touch] {
            // Blocks of the module block's size come one stride apart; stop when the next would land there.
            std::vector<void*> primer;
            uintptr_t previous = 0, last = 0;
            for (int i = 0; i < 4096; ++i) {
                primer.push_back(std::malloc(sizeof(long)));
                previous = last;
                last = uintptr_t(primer.back());
                if (previous && (2 * last - previous) % 4096 == 16)
                    break;
            }
            const bool there = uintptr_t(touch()) % 4096 == 16;
            for (void* block : primer)
                std::free(block);
            placed.set_value(there);
            // The thread with the placed block lives on until the process ends.
            while (there)
                std::this_thread::sleep_for(std::chrono::hours(1));
        }).detach();
        if (result.get())
            return true;
    }
    error = "the module's thread-local block never landed 16 bytes past a page boundary";
    return false;
}

// Such a block on a thread alive at exit still lets the program end cleanly: the test runs
// itself again in a child process that places the block and then exits.
TEST(ExtensionLoader, ModuleThreadLocalsLetTheProgramExitCleanly) {
    if (std::getenv("SORVIK_PLACE_MODULE_TLS")) {
        std::string error;
        EXPECT_TRUE(placeModuleThreadLocalBlock(error)) << error;
        return;
    }
    EXPECT_TRUE(passesInAFreshProcess("SORVIK_PLACE_MODULE_TLS", "ModuleThreadLocalsLetTheProgramExitCleanly"));
}

} // namespace
} // namespace host
