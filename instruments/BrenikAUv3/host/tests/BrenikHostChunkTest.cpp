/*
 * Checks the binary images that a BrenikHost exports and takes back: the 75,336-byte edit buffer
 * and the 12,378,480-byte all-data image, which ends in a body laid out like the edit buffer. The
 * tests copy an exported image into a vector, change bytes at known offsets and feed it to the
 * same host or a fresh one. What was accepted is then read through the host's accessors or
 * compared with a second export. Older layouts are built by the fixtures and enter through the
 * same SetAllData call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BrenikHostChunkFixtures.h"
#include "host/BrenikHost.h"

using namespace brenik_chunk_fixtures;

TEST(BrenikHostChunks, SizesAndTheBodyOfTheAllDataChunk) {
    BrenikHost host(nullptr, 16);
    void* edit = nullptr;
    void* all = nullptr;
    EXPECT_EQ(0, host.GetBrenikEditBufferData(nullptr));
    EXPECT_EQ(0, host.GetAllData(nullptr));
    ASSERT_EQ(75336, host.GetBrenikEditBufferData(&edit));
    ASSERT_EQ(12378480, host.GetAllData(&all));
    const auto* e = static_cast<const uint8_t*>(edit);
    const auto* a = static_cast<const uint8_t*>(all);
    // Bytes 4 to 7 hold the size of the whole image, high byte first: 0x00012648 is 75,336 and, in
    // the next line, 0x00BCE170 is 12,378,480.
    EXPECT_EQ(0, std::memcmp(e, "MVAL\x00\x01\x26\x48\x01\x06\x00\x00", 12));
    EXPECT_EQ(0, std::memcmp(a, "MVAL\x00\xBC\xE1\x70\x01\x06\x00\x00", 12));
    // The body at 12,303,160 is the edit buffer's bytes 16.. (channel and omni written 0).
    EXPECT_EQ(0, std::memcmp(e + 16, a + 12303160, 75308 - 16));
    EXPECT_EQ(1u, e[75312]); // omni on in the edit buffer
    // 12,303,144 is 12,378,480 - 75,336, so adding it to an edit buffer offset gives the same
    // field in the all-data image.
    EXPECT_EQ(0u, a[12303144 + 75312]);
    // 16 voices are stored as -1.
    int32_t code;
    std::memcpy(&code, e + 75288, 4);
    EXPECT_EQ(-1, code);
}

TEST(BrenikHostChunks, AllDataRoundTripsByteForByte) {
    auto first = std::make_unique<BrenikHost>(nullptr, 16);
    ASSERT_TRUE(first->StorePerformance(1, 7, *NamedPerformance("Round Trip")));
    tagPATCH_BRENIK patch = velmar::brenik::PlaceholderPatch();
    patch.MixRate[0] = 42;
    ASSERT_TRUE(first->StorePatch(2, 3, patch));
    // Stores are only staged until Commit. Selecting performance 7 of bank 1 before this call
    // would load its old contents instead of "Round Trip".
    first->Commit();
    first->SetMasterVolume(0.5f);
    ASSERT_TRUE(first->setCurPerformance(1, 7));
    void* all = nullptr;
    ASSERT_EQ(BrenikHost::kAllDataSize, first->GetAllData(&all));
    std::vector<uint8_t> image(static_cast<uint8_t*>(all), static_cast<uint8_t*>(all) + BrenikHost::kAllDataSize);

    auto second = std::make_unique<BrenikHost>(nullptr, 16);
    ASSERT_TRUE(second->SetAllData(image.data(), int(image.size())));
    EXPECT_TRUE(second->AllDataLoaded());
    void* again = nullptr;
    ASSERT_EQ(BrenikHost::kAllDataSize, second->GetAllData(&again));
    EXPECT_EQ(0, std::memcmp(image.data(), again, image.size()));
    EXPECT_EQ(1, second->CurrentBank());
    EXPECT_EQ(7, second->CurrentPerformance());
    EXPECT_FLOAT_EQ(0.5f, second->GetMasterVolume());
    EXPECT_EQ(0, std::memcmp(second->EditPerformance().Name, "Round Trip", 10));

    void* edit = nullptr;
    first->GetBrenikEditBufferData(&edit);
    std::vector<uint8_t> editImage(static_cast<uint8_t*>(edit), static_cast<uint8_t*>(edit) + BrenikHost::kEditBufferSize);
    auto third = std::make_unique<BrenikHost>(nullptr, 16);
    // This host gets only the edit buffer and none of the changed banks, so the equal export below
    // shows that the edit buffer stands on its own.
    ASSERT_EQ(1, third->SetBrenikEditBufferData(editImage.data(), int(editImage.size())));
    void* editAgain = nullptr;
    third->GetBrenikEditBufferData(&editAgain);
    EXPECT_EQ(0, std::memcmp(editImage.data(), editAgain, editImage.size()));
}

TEST(BrenikHostChunks, WrongSizesAndTagsAreRefused) {
    BrenikHost host(nullptr, 16);
    void* all = nullptr;
    host.GetAllData(&all);
    std::vector<uint8_t> image(static_cast<uint8_t*>(all), static_cast<uint8_t*>(all) + BrenikHost::kAllDataSize);
    ASSERT_TRUE(host.SetAllData(image.data(), int(image.size())));
    EXPECT_FALSE(host.SetAllData(image.data(), 12378479));
    EXPECT_FALSE(host.AllDataLoaded());
    // A wrong size has just cleared the loaded flag. A good load sets it again, so that the effect
    // of the wrong tag on it can be seen: that refusal leaves the flag set.
    ASSERT_TRUE(host.SetAllData(image.data(), int(image.size())));
    image[0] = 'X';
    EXPECT_FALSE(host.SetAllData(image.data(), int(image.size())));
    EXPECT_TRUE(host.AllDataLoaded());
    std::vector<uint8_t> edit(75336, 0);
    std::memcpy(edit.data(), "MVAL", 4);
    // The buffer really holds 75,336 bytes; only the size passed in is one short, so nothing can
    // be read past its end.
    EXPECT_EQ(0, host.SetBrenikEditBufferData(edit.data(), 75335));
    edit[0] = 'X';
    EXPECT_EQ(0, host.SetBrenikEditBufferData(edit.data(), 75336));
}

TEST(BrenikHostChunks, GlobalSettingsAreRangeCheckedAndTheOutputGainStaysTwo) {
    BrenikHost host(nullptr, 16);
    void* edit = nullptr;
    host.GetBrenikEditBufferData(&edit);
    std::vector<uint8_t> image(static_cast<uint8_t*>(edit), static_cast<uint8_t*>(edit) + BrenikHost::kEditBufferSize);
    // Offset 20 is the master tuning and offset 652 the output gain. Out-of-range values do not
    // make the call fail: it returns 1, the tuning reads 440 and the gain stays 2.
    PutFloat(image.data() + 20, 419.9f);
    PutFloat(image.data() + 652, 3.0f);
    ASSERT_EQ(1, host.SetBrenikEditBufferData(image.data(), int(image.size())));
    EXPECT_FLOAT_EQ(440.0f, host.TG().MasterTuning());
    EXPECT_FLOAT_EQ(2.0f, host.Globals().outputGain);
    EXPECT_FLOAT_EQ(2.0f, host.Fx().GetOutputGain());
    PutFloat(image.data() + 20, 460.0f);
    ASSERT_EQ(1, host.SetBrenikEditBufferData(image.data(), int(image.size())));
    EXPECT_FLOAT_EQ(460.0f, host.TG().MasterTuning());
    // A chunk naming a performance outside the banks is refused whole.
    image[656] = 9;
    // 450 would be a valid tuning, as the older layout test shows. Finding 460 afterwards proves
    // that no setting was applied before the bad performance number was noticed.
    PutFloat(image.data() + 20, 450.0f);
    EXPECT_EQ(0, host.SetBrenikEditBufferData(image.data(), int(image.size())));
    EXPECT_FLOAT_EQ(460.0f, host.TG().MasterTuning());
}

TEST(BrenikHostChunks, OlderLayoutsAreConverted) {
    {
        BrenikHost host(nullptr, 16);
        auto old = OldGlobalsLayout(450.0f);
        ASSERT_TRUE(host.SetAllData(old.data(), int(old.size())));
        EXPECT_FLOAT_EQ(450.0f, host.TG().MasterTuning());
        EXPECT_EQ(0, host.CurrentBank());
    }
    {
        BrenikHost host(nullptr, 16);
        auto old = OldPatchLayout("Old Patch");
        ASSERT_TRUE(host.SetAllData(old.data(), int(old.size())));
        EXPECT_EQ(0, std::memcmp(host.BankPatch(1, 4).Name, "Old Patch", 9));
        // The oscillators' wave sequences stay.
        EXPECT_EQ(0, std::memcmp(&host.BankPatch(1, 4).Osc[0].WaveSeq, &velmar::brenik::PlaceholderPatch().Osc[0].WaveSeq,
                                 sizeof(tagmvblockbrenik)));
    }
    {
        BrenikHost host(nullptr, 16);
        // The joystick and its destination are moved off the values expected below, so the test
        // can tell a reset by the load from a state left alone.
        host.SetJoyStickValue(true, 10, 0);
        host.setXAxisModDestination(5);
        auto old = OldPerformanceLayout();
        ASSERT_TRUE(host.SetAllData(old.data(), int(old.size())));
        EXPECT_EQ(64, host.GetJoyStickValue(true));
        EXPECT_EQ(64, host.GetJoyStickValue(false));
        EXPECT_EQ(1, host.getXAxisModDestination());
        EXPECT_EQ(2, host.getYAxisModDestination());
        // Bank 2 wave sequence 6 used slots from 128 up: compacted in chain order.
        const tagmvblockbrenik& seq = host.BankWaveSeq(2, 6);
        // The old chain runs 130, 200, end. Slot 130 becomes step 1 and slot 200 becomes step 2,
        // the links are rewritten to match, and link 0 still ends the chain.
        EXPECT_EQ(1, seq.Header.FirstLink.get());
        EXPECT_EQ(2, seq.Steps[1].NextLink.get());
        EXPECT_EQ(0, seq.Steps[2].NextLink.get());
        EXPECT_EQ(200, seq.Steps[1].WaveDuration.get());
        EXPECT_EQ(300, seq.Steps[2].WaveDuration.get());
        EXPECT_EQ(0, std::memcmp(seq.Name, "LongSeq\0\0\0\0", 11));
        // Wave sequence 7 chains 200 steps: cut at 127.
        int count = 0;
        // The assertion inside the loop also stops the walk if the links ever form a cycle, which
        // would otherwise hang the test.
        for (int link = host.BankWaveSeq(2, 7).Header.FirstLink.get(); link; link = host.BankWaveSeq(2, 7).Steps[link].NextLink.get())
            ASSERT_LE(++count, 127);
        EXPECT_EQ(127, count);
        // The old performance copies its patch and keeps its parts' bytes.
        auto perf = std::make_unique<progbrenik>();
        ASSERT_TRUE(host.ReadPerformance(0, 3, *perf));
        EXPECT_EQ(0, std::memcmp(perf->Name, "Old Perf", 8));
        EXPECT_EQ(1, perf->Part[0].Activity);
        // The fixture gives part 1 the patch number 255, which stands for no patch, so the part
        // comes out inactive.
        EXPECT_EQ(0, perf->Part[1].Activity);
        EXPECT_EQ(0, std::memcmp(perf->Patch[0].Name, "Old Patch", 9));
    }
}
