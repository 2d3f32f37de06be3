/*
 * Checks that UserDefaults keeps typed values on disk, with each test working under its own
 * temporary container root. Values are written through one instance and read back through another,
 * so a passing read shows that the file, not just memory, holds them. The tests also cover how a
 * suite name selects the file, how the shared standard instance follows the root and other
 * writers, and how registered defaults and unparsable files behave.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "foundation/Containers.h"
#include "foundation/Data.h"
#include "foundation/UserDefaults.h"

using fnd::UserDefaults;
using fnd::Value;

namespace {

// The root must be set before a test touches UserDefaults, because file paths are derived from it.
// GoogleTest builds a new fixture for each test, so no suite file carries over to the next one.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::Containers::setRoot(dir.path()); }
    TempDir dir;
};

} // namespace

TEST_F(UserDefaultsTest, ValuesSurviveANewInstance) {
    const fnd::Data blob(std::vector<uint8_t>{0, 255, 7});
    {
        // The inner scope destroys this writer before the reader is created.
        UserDefaults defaults("com.example.settings");
        defaults.set("knob", 2);
        defaults.set("gain", 0.75);
        defaults.set("flag", true);
        defaults.set("name", "Init");
        defaults.set("blob", blob);
        defaults.set("list", Value::Array{1, "two"});
        defaults.set("gone", 1);
        defaults.removeObjectForKey("gone");
    }
    UserDefaults reread("com.example.settings");
    EXPECT_EQ(reread.integerForKey("knob"), 2);
    EXPECT_FLOAT_EQ(reread.floatForKey("gain"), 0.75f);
    EXPECT_TRUE(reread.boolForKey("flag"));
    EXPECT_EQ(reread.stringForKey("name"), "Init");
    EXPECT_EQ(reread.valueForKey("blob"), Value(blob));
    EXPECT_EQ(reread.valueForKey("list"), Value(Value::Array{1, "two"}));
    EXPECT_TRUE(reread.valueForKey("gone").isNull());
    EXPECT_EQ(reread.integerForKey("missing"), 0);
    EXPECT_EQ(reread.stringForKey("missing"), "");
    // rfind with position 0 can only match at the start, so a result of 0 means the path begins
    // with this prefix.
    EXPECT_EQ(reread.filePath().rfind(fnd::Containers::library() + "/Preferences/", 0), 0u);
}

TEST_F(UserDefaultsTest, SuitesAreSeparateAndGroupSuitesLiveInTheGroupContainer) {
    UserDefaults a("suite.a");
    UserDefaults group("group.com.example.suite");
    a.set("k", 1);
    group.set("k", 2);
    // Both writers are still alive here, so set must already have reached the file without waiting
    // for destruction.
    EXPECT_EQ(UserDefaults("suite.a").integerForKey("k"), 1);
    EXPECT_EQ(UserDefaults("group.com.example.suite").integerForKey("k"), 2);
    EXPECT_EQ(group.filePath().rfind(fnd::Containers::appGroupContainer("group.com.example.suite"), 0), 0u);

    // A suite name cannot steer the file out of the preferences folder.
    UserDefaults sneaky("../../escape");
    EXPECT_EQ(sneaky.filePath().rfind(fnd::Containers::library() + "/Preferences/", 0), 0u);
}

TEST_F(UserDefaultsTest, StandardFollowsTheRootAndSynchronizePicksUpOtherWriters) {
    UserDefaults::standard().set("volume", 0.5);
    UserDefaults other("standard");
    // A suite named "standard" shares its file with the shared instance, which makes it a second
    // writer.
    EXPECT_EQ(other.filePath(), UserDefaults::standard().filePath());
    EXPECT_EQ(other.doubleForKey("volume"), 0.5);
    other.set("volume", 0.9);
    // The shared instance read 0.5 earlier; synchronize makes it take up the 0.9 written by the
    // other instance.
    EXPECT_TRUE(UserDefaults::standard().synchronize());
    EXPECT_EQ(UserDefaults::standard().doubleForKey("volume"), 0.9);

    TempDir second;
    fnd::Containers::setRoot(second.path());
    EXPECT_FALSE(UserDefaults::standard().hasKey("volume"));
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAndCorruptFiles) {
    // The damaged file has to exist before the suite is opened, since the suite "broken" reads
    // broken.json.
    ASSERT_TRUE(
        fnd::Data::fromString("{not json").writeToFile(fnd::Containers::preferences() + "/broken.json"));
    UserDefaults defaults("broken");
    EXPECT_TRUE(defaults.valueForKey("anything").isNull());
    defaults.registerDefaults({{"rate", 44100}});
    // A registered default answers while no value is set; the stored 48000 then takes precedence
    // over 44100.
    EXPECT_EQ(defaults.integerForKey("rate"), 44100);
    defaults.set("rate", 48000);
    EXPECT_EQ(defaults.integerForKey("rate"), 48000);
    EXPECT_EQ(UserDefaults("broken").integerForKey("rate"), 48000); // the file is whole again
}
