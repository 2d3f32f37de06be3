// The host base: listener list, notice order, mode and page changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CQHSHost.h"

namespace {

// Several logs can share one vector, so their entries interleave in the order the notices arrive.
// The vector is held by reference and must outlive the log. A change from mode 0 to 2 seen by "B"
// is recorded as "B:mode 2,0", new value first.
struct Log : CQHSHostListener {
    Log(std::vector<std::string>& out, std::string name) : out_(out), name_(std::move(name)) {}
    void OnModeChanged(int n, int o) override { out_.push_back(name_ + ":mode " + std::to_string(n) + "," + std::to_string(o)); }
    void OnPageChanged(int n, int o) override { out_.push_back(name_ + ":page " + std::to_string(n) + "," + std::to_string(o)); }
    std::vector<std::string>& out_;
    std::string name_;
};

// BeginEdit and EndEdit answer differently so that the test can tell that the host passes back the
// owner's own result for both calls.
struct Owner : CQHSHostOwner {
    int automated = 0;
    void QHSHostOwnerSetParameterAutomated(int, float, int) override { ++automated; }
    bool QHSHostOwnerBeginEdit(int) override { return true; }
    bool QHSHostOwnerEndEdit(int) override { return false; }
};

// The base alone: no mode or page is valid.
struct BareHost : CQHSHost {
    using CQHSHost::CQHSHost;
    void VstProcess(float**, float**, int) override {}
    void VstProcessReplacing(float**, float**, int) override {}
    void MidiInFromGUI(unsigned char, unsigned char, unsigned char, int) override {}
    void GetVendorName(char*, int) override {}
    void GetPluginName(char*, int) override {}
    int GetVersion() override { return 0; }
};

// A host whose modes 0..3 and pages 0..9 are valid.
struct BaseTestHost : BareHost {
    using BareHost::BareHost;
    bool IsModeValid(PMode m) override { return m >= 0 && m <= 3; }
    bool IsPageValid(PPage p) override { return p >= 0 && p <= 9; }
};

} // namespace

TEST(ZoltryHostBase, NoticesReachTheLastRegisteredListenerFirst) {
    std::vector<std::string> out;
    Log a(out, "A"), b(out, "B");
    BaseTestHost host(nullptr);
    ASSERT_TRUE(host.AddListener(&a));
    ASSERT_TRUE(host.AddListener(&b));
    host.SetMode(2, false);
    host.SetPage(4, false);
    EXPECT_EQ(out, (std::vector<std::string>{"B:mode 2,0", "A:mode 2,0", "B:page 4,0", "A:page 4,0"}));
}

TEST(ZoltryHostBase, ListenerRemovalAndForcedModeNotices) {
    std::vector<std::string> out;
    Log a(out, "A"), b(out, "B");
    BaseTestHost host(nullptr);
    host.AddListener(&a);
    // A listener added twice is held twice. RemoveListener takes out one entry, so the count goes
    // from 2 to 1 and the forced change below gives one notice, not two.
    host.AddListener(&a);
    EXPECT_FALSE(host.RemoveListener(&b));
    EXPECT_EQ(host.GetListenerCount(), 2);
    EXPECT_TRUE(host.RemoveListener(&a));
    EXPECT_EQ(host.GetListenerCount(), 1);
    host.SetMode(0, false);
    EXPECT_TRUE(out.empty());
    // Force sends the notice although old and new mode are both 0.
    host.SetMode(0, true);
    EXPECT_EQ(out, (std::vector<std::string>{"A:mode 0,0"}));
    // Force does not override IsModeValid: mode 7 is dropped without a notice, and the log keeps
    // its single entry.
    host.SetMode(7, true); // invalid mode
    EXPECT_EQ(out.size(), 1u);
}

TEST(ZoltryHostBase, BaseAloneValidatesNoModeAndForwardsToTheOwner) {
    Owner owner;
    BareHost host(&owner);
    // The counter is static, so other hosts alive in the process may add to it; hence the lower
    // bound instead of an exact number.
    const int living = CQHSHost::sm_iRefCount;
    EXPECT_GE(living, 1);
    host.SetMode(1, true);
    host.SetPage(1, true);
    EXPECT_EQ(host.GetMode(), 0);
    EXPECT_EQ(host.GetPage(), 0);
    EXPECT_EQ(host.GetSampleRate(), 48000.0f);
    EXPECT_EQ(host.GetBlockSize(), 1024);
    host.SetParameterAutomated(3, 0.5f, 0);
    EXPECT_EQ(owner.automated, 1);
    EXPECT_TRUE(host.BeginEdit(0));
    EXPECT_FALSE(host.EndEdit(0));
    // The buffer starts as "x" so that an empty label proves the call wrote to it.
    char label[8] = "x";
    host.GetParameterLabel(0, label, 8);
    EXPECT_STREQ(label, "");
}
