// The search order of bank files: the keyboard's own bank in its factory folders first,
// then the bundle, then the sibling app's shared content.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "pcm/KrevisPCMPath.h"
#include "TempDir.h"
#include "bastel/BastelAppGroupContainer.h"
#include "bastel/BastelBankNames.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"

namespace {

namespace fs = std::filesystem;
using velmar::pellux::PCM::bankFileNames;
using velmar::pellux::PCM::resolvePCMPath;

// GoogleTest builds a new fixture object for each test, so each has its own root_. The container
// root and the main bundle are static settings, which is why SetUp points them at that root_
// before anything is resolved.
class BankSearch : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Containers::setRoot(root_ / "root");
        fnd::Bundle::setMain(root_ / "bundle");
        fs::create_directories(root_ / "bundle/Resources");
        group_ = fnd::Containers::appGroupContainer(BastelAppGroupContainer::kBastelGroupIdentifier);
    }
    // Creates the parent folders first, since an ofstream does not make them, and returns the path
    // so a test can compare it with the resolved one.
    std::string put(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "data";
        return path;
    }

    TempDir root_;
    std::string group_;
};

// Copies are added from the lowest rank to the highest and none is removed, so each expectation
// shows the newest copy winning over those already there.
TEST_F(BankSearch, OwnBankLooksInItsFactoryFoldersFirst) {
    const std::string name = bankFileNames(8)[2];
    EXPECT_EQ(resolvePCMPath(8, name), "");
    const std::string bundled = put(root_ / ("bundle/Resources/" + name));
    EXPECT_EQ(resolvePCMPath(8, name), bundled);
    const std::string library = put(fnd::Containers::library() + "/factory samples/Krevis/PCM/" + name);
    EXPECT_EQ(resolvePCMPath(8, name), library);
    const std::string shared = put(group_ + "/Sorvik3/factory samples/Krevis/PCM/" + name);
    EXPECT_EQ(resolvePCMPath(8, name), shared);
    // Three copies exist by now, so the empty results come from the name alone: none given, or one
    // that climbs out of the folder.
    EXPECT_EQ(resolvePCMPath(8, std::nullopt), "");
    EXPECT_EQ(resolvePCMPath(8, std::string("../") + name), "");
}

TEST_F(BankSearch, OtherBanksTakeTheBundleBeforeTheSharedContent) {
    const auto files = bankFileNames(3);
    for (const auto& file : files)
        put(group_ + "/Expansion/Library 03/" + file);
    EXPECT_EQ(resolvePCMPath(3, files[0]), group_ + "/Expansion/Library 03/" + files[0]);
    // files[1] now lies in both places, so the result shows which one ranks higher.
    const std::string bundled = put(root_ / ("bundle/Resources/" + files[1]));
    EXPECT_EQ(resolvePCMPath(3, files[1]), bundled);
    // The factory folders belong to bank 8 only.
    put(fnd::Containers::library() + "/factory samples/Krevis/PCM/" + bankFileNames(4)[0]);
    EXPECT_EQ(resolvePCMPath(4, bankFileNames(4)[0]), "");
}

} // namespace
