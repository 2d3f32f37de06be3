#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <dlfcn.h>
#include <sndfile.h>

#include "TemporaryFolder.h"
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

} // namespace
} // namespace host
