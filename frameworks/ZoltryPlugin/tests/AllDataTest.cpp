// The all-data image and the compressed state blob: header words, where each part of the
// state lies, older versions, the round trip between hosts, and blobs that are refused
// without changing anything.

#include <cstring>
#include <thread>

#include <zlib.h>

#include "app/CQ9InitRecords.h"
#include "app/Q9AllData.h"
#include "tests/ZoltryHostFixture.h"

namespace {

using namespace velmar::q9app;
using namespace velmar::q9app::q9data;
using zoltry_test::ZoltryHostTest;

using AllData = ZoltryHostTest;

// Builds the image and returns the host's pointer to it. Several tests call this twice to get the
// two ends of one range, which works because repeated calls on a host give the same buffer.
const uint8_t* Image(CQ9Host& host) {
    void* image = nullptr;
    EXPECT_EQ(host.GetAllData(&image, false), 3507068);
    return static_cast<const uint8_t*>(image);
}

// Packs a body as the state blob is packed: the 32 header bytes as they are, then one zlib stream.
// The header is the caller's, so a test can spoil one field of it and keep the rest valid.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& body, const uint8_t* header) {
    uLongf length = compressBound(uLong(body.size()));
    std::vector<uint8_t> blob(32 + length);
    std::memcpy(blob.data(), header, 32);
    EXPECT_EQ(compress2(blob.data() + 32, &length, body.data(), uLong(body.size()), 6), Z_OK);
    // compressBound gave an upper limit; compress2 has put the real length in its place, and the
    // spare bytes must go because bytes past the stream get a blob refused.
    blob.resize(32 + length);
    // The size field gives the blob's length past it, as the writer's does.
    PutBE32(blob.data() + 4, uint32_t(length + 24));
    return blob;
}

TEST_F(AllData, HeaderWordsAreBigEndian) {
    const uint8_t* image = Image(host());
    EXPECT_EQ(std::memcmp(image, "q9a ", 4), 0);
    // The size counts what follows the first two words: 3,507,068 - 8 = 3,507,060.
    EXPECT_EQ(GetBE32(image + 4), 3507060u);
    EXPECT_EQ(GetBE32(image + 8), 0x01070000u);
    // The flag word is 0 for a plain image; the compressed blob has bit 0 set in it.
    EXPECT_EQ(GetBE32(image + 12), 0u);
    EXPECT_EQ(std::memcmp(image + 16, "VQQ9", 4), 0);
    EXPECT_EQ(GetBE32(image + 20), 0x01070000u);
    for (int i = 24; i < 32; ++i)
        EXPECT_EQ(image[i], 0) << i;
}

TEST_F(AllData, EachPartOfTheStateLiesAtItsOffset) {
    host().SetCurCombiNameString("Offsets");
    host().SetTrackParameter(2, 20, 0, -7, nullptr);
    // Page 6 is set while mode 1 is current and so lands in the multi page word. Going on to mode
    // 3 leaves 3 as the mode and 1 as the old mode, two different values to look for below.
    host().SetMode(1, false);
    host().SetPage(6, false);
    host().SetMode(3, false);
    const uint8_t* image = Image(host());
    EXPECT_EQ(std::memcmp(image + 3472992, &host().GetCombiEdit(), sizeof(COMBI)), 0);
    EXPECT_EQ(std::memcmp(image + 3488150, &host().GetMultiEdit(), sizeof(MULTI)), 0);
    EXPECT_EQ(std::memcmp(image + 3503283, &host().GetProgModeEdit(), sizeof(PROG_MODE)), 0);
    EXPECT_EQ(std::memcmp(image + 3505171, &host().GetCurCombiParam(), 95), 0);
    EXPECT_EQ(std::memcmp(image + 3505274, &host().GetCurMultiParam(), 93), 0);
    EXPECT_EQ(std::memcmp(image + 3505375, &host().GetCurProgModeParam(), 19), 0);
    // A page is kept as two words whose XOR is the page: 0 and 4 here give combination page 4.
    EXPECT_EQ(GetLE32(image + 3505266), 0u);
    EXPECT_EQ(GetLE32(image + 3505270), 4u);
    EXPECT_EQ(GetLE32(image + 3505371), 6u);
    // The part records are 25 bytes long, so the third part's starts 50 bytes in and its third
    // byte is at 3,505,454.
    EXPECT_EQ(int8_t(image[3505402 + 2 * 25 + 2]), -7); // combination part 3, resonance offset
    EXPECT_EQ(image[3505827 + 16 * 40], 99);            // program-mode base VDA 1 level
    // 3,506,507 + 495 = 3,507,002, so the global block ends right where the mode bytes begin.
    EXPECT_EQ(std::memcmp(image + 3506507, &host().GetGlobalParam(), 495), 0);
    // The first and third of these bytes held the mode and old mode in older versions. They stay 0
    // here although the modes are 3 and 1, which are now in the words that follow.
    EXPECT_EQ(image[3507002], 0x00);
    EXPECT_EQ(image[3507003], 0x63);
    EXPECT_EQ(image[3507004], 0x00);
    EXPECT_EQ(GetLE32(image + 3507005), 0u);
    EXPECT_EQ(GetLE32(image + 3507009), 3u);
    EXPECT_EQ(GetLE32(image + 3507013), 1u);
    for (int i = 3507017; i < 3507068; ++i)
        ASSERT_EQ(image[i], 0) << i;
    EXPECT_EQ(std::memcmp(image + 32, &CQ9InitRecords::sm_mInitCombiParam, sizeof(COMBI)), 0);
}

TEST_F(AllData, APageOutsideOneToTenKeepsTheWordItHad) {
    host().SetPage(5, false);
    // Puts page 5 into the image. The buffer keeps its contents between calls, so the second build
    // can leave that word alone when the page is 42.
    Image(host());
    host().SetPage(42, false);
    const uint8_t* image = Image(host());
    EXPECT_EQ(GetLE32(image + 3505270), 5u);
}

TEST_F(AllData, TheBlobRestoresEverythingInAnotherHost) {
    host().SetMode(1, false);
    host().SetPage(8, false);
    host().SetTrackParameter(3, 0, 0, 42, nullptr);
    host().SetTrackParameter(1, 19, 0, -30, nullptr);
    host().SetProgramParameter(1, 77, 0, 120, nullptr);
    host().SetGlobalParameter(9, 0, 5, nullptr);
    host().SetMode(3, false);
    std::vector<uint8_t> blob;
    ASSERT_TRUE(host().GetQ9AllData(blob));
    EXPECT_EQ(GetBE32(blob.data() + 12) & 1, 1u);
    // The same rule as in the plain image: the size leaves out the identifier and the size word
    // itself.
    EXPECT_EQ(GetBE32(blob.data() + 4), blob.size() - 8);
    std::vector<uint8_t> first(Image(host()), Image(host()) + 3507068);

    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    zoltry_test::NoticeLog log2;
    other.GetHost()->AddListener(&log2);
    ASSERT_TRUE(other.GetHost()->SetQ9AllData(blob));
    CQ9Host& h2 = *other.GetHost();
    EXPECT_EQ(h2.GetMode(), 3);
    EXPECT_EQ(h2.GetDspMode(), 1);
    EXPECT_EQ(h2.GetPage(), 8);
    EXPECT_EQ(h2.GetTrackParameter(3, 0), 42);
    // The 120 written before the save comes back as 99, the top of the parameter's range.
    EXPECT_EQ(h2.GetProgramParameter(1, 77, 0, nullptr), 99);
    // The tone generator gets the sum of the two edits: 99 from the program and the part's offset
    // of -30 make 69.
    EXPECT_EQ(h2.GetTgData().prog[1].osc[0].vdf.cutoff, 69);
    EXPECT_EQ(h2.GetTgData().timbre[3].level, 42);
    EXPECT_EQ(std::memcmp(Image(h2), first.data(), first.size()), 0);
    EXPECT_EQ(log2.Count("allData"), 1);
    // log2 is declared after the other host and so is destroyed before it; taking it off the list
    // first leaves the host no dangling listener.
    other.GetHost()->RemoveListener(&log2);
}

// The user banks (slots 22..25 and the kits of 22 and 23) are the host's own and travel
// with the blob; the image holds them at their offsets.
TEST_F(AllData, TheUserBanksTravelWithTheBlob) {
    CQ9Host& h = host();
    ASSERT_NE(h.GetBankProgram(25, 49), nullptr);
    // Names are 12 characters padded with spaces, and copying exactly 12 bytes writes no NUL.
    std::memcpy(h.GetBankProgram(25, 49)->name, "Blob Prog   ", 12);
    std::memcpy(h.GetBankCombination(22, 7)->name, "Blob Combi  ", 12);
    h.GetBankDrumKit(23, 19)->keys[60].level = 77;
    const uint8_t* image = Image(h);
    const auto& data = *reinterpret_cast<const tagQ9AllData*>(image);
    // The image counts user banks from slot 22, so slot 25 is index 3. Kits form one row of 20 to
    // a bank: kit 19 of slot 23 is 1 * 20 + 19 = 39.
    EXPECT_EQ(std::memcmp(data.prog[3][49].name, "Blob Prog   ", 12), 0);
    EXPECT_EQ(std::memcmp(data.combi[0][7].name, "Blob Combi  ", 12), 0);
    EXPECT_EQ(data.drumKit[39].keys[60].level, 77);
    std::vector<uint8_t> blob;
    ASSERT_TRUE(h.GetQ9AllData(blob));

    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    CQ9Host& h2 = *other.GetHost();
    ASSERT_TRUE(h2.SetQ9AllData(blob));
    EXPECT_EQ(std::memcmp(h2.GetBankProgram(25, 49)->name, "Blob Prog   ", 12), 0);
    EXPECT_EQ(std::memcmp(h2.GetBankCombination(22, 7)->name, "Blob Combi  ", 12), 0);
    EXPECT_EQ(h2.GetBankDrumKit(23, 19)->keys[60].level, 77);
}

TEST_F(AllData, OlderVersionsKeepModesAndPagesInSingleBytes) {
    std::vector<uint8_t> bytes(Image(host()), Image(host()) + 3507068);
    auto& image = *reinterpret_cast<tagQ9AllData*>(bytes.data());
    PutBE32(image.header.version, 0x00060100);
    bytes[3507002] = 2; // program mode
    bytes[3507004] = 1;
    // The masked word says mode 0, so the 2 read back below can have come just from the single
    // byte.
    PutMasked(image.mode, 0);
    bytes[3505174] = 9; // single page bytes
    // In program mode this page byte counts, which is why GetPage gives 7 and not the
    // combination's 9.
    bytes[3505375] = 7;
    host().SetAllData(&image, 3507068, true);
    EXPECT_EQ(host().GetMode(), 2);
    EXPECT_EQ(host().GetOldMode(), 1);
    EXPECT_EQ(host().GetPage(), 7);

    // A version in between: the mode now comes from the masked word, 0, although the byte still
    // holds 2, while the page is still read from its byte.
    PutBE32(image.header.version, 0x000700FF);
    PutMasked(image.mode, 0);
    bytes[3505174] = 3;
    host().SetAllData(&image, 3507068, true);
    EXPECT_EQ(host().GetMode(), 0);
    EXPECT_EQ(host().GetPage(), 3);

    // From this version on the page comes from the masked words as well: the result is 9 although
    // the page byte still holds 3.
    PutBE32(image.header.version, 0x00070100);
    PutMasked(image.edit.combiPage, 0);
    PutLE32(image.edit.combiPage.mask, 9); // masked: 0 XOR 9
    host().SetAllData(&image, 3507068, true);
    EXPECT_EQ(host().GetPage(), 9);
}

TEST_F(AllData, RestoreGlobalTakesOnlyTheTuningBytes) {
    std::vector<uint8_t> bytes(Image(host()), Image(host()) + 3507068);
    auto& image = *reinterpret_cast<tagQ9AllData*>(bytes.data());
    std::memset(&image.global, 0x05, sizeof image.global);
    const tagQ9GlobalParam before = host().GetGlobalParam();
    // With the last argument false the global block stays as it was, whatever the image holds.
    host().SetAllData(&image, 3507068, false);
    EXPECT_EQ(std::memcmp(&before, &host().GetGlobalParam(), sizeof before), 0);
    host().SetAllData(&image, 3507068, true);
    const auto* now = reinterpret_cast<const uint8_t*>(&host().GetGlobalParam());
    const auto* was = reinterpret_cast<const uint8_t*>(&before);
    for (int i = 0; i < 495; ++i) {
        // Taken are bytes 0..9, 15..206 and 465..494, 232 of the 495; bytes 10..14 and 207..464
        // must keep the host's values.
        const bool taken = i < 10 || (i >= 15 && i < 207) || i >= 465;
        EXPECT_EQ(now[i], taken ? 0x05 : was[i]) << i;
    }
}

TEST_F(AllData, RefusedBlobsChangeNothingAndSendNoNotice) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(host().GetQ9AllData(good));
    // Set after the good blob was saved, so a damaged copy of it that got through would bring the
    // earlier level back. The body below already contains the 12; for blobs made from it the
    // return value and the missing notice are what tell.
    host().SetTrackParameter(0, 0, 0, 12, nullptr);
    std::vector<uint8_t> body(Image(host()) + 32, Image(host()) + 3507068);
    const std::vector<uint8_t> header(good.begin(), good.begin() + 32);

    std::vector<std::vector<uint8_t>> refused;
    refused.push_back({});
    refused.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 31));
    refused.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 32));
    refused.push_back(std::vector<uint8_t>(good.begin(), good.end() - 10)); // cut short
    std::vector<uint8_t> longer = body;
    longer.push_back(0);
    refused.push_back(Deflated(longer, header.data())); // 3,507,037 bytes
    refused.push_back(Deflated(std::vector<uint8_t>(body.begin(), body.end() - 1), header.data()));
    std::vector<uint8_t> code = body, fx = body;
    uint8_t h2[32];
    std::memcpy(h2, header.data(), 32);
    std::memcpy(h2, "q9c ", 4);
    refused.push_back(Deflated(code, h2));
    std::memcpy(h2, header.data(), 32);
    std::memcpy(h2 + 16, "XXQ9", 4);
    refused.push_back(Deflated(fx, h2));
    std::vector<uint8_t> garbage = good;
    // Starting at byte 40 leaves the header and the first bytes of the stream whole, so the
    // refusal has to come from the damaged stream.
    for (size_t i = 40; i < garbage.size(); i += 7)
        garbage[i] ^= 0x5A;
    refused.push_back(garbage);
    // A later version; a size field that is not the blob's; bytes past the stream.
    std::vector<uint8_t> later = good, huge = good, junk = good;
    PutBE32(later.data() + 8, 0x01080000);
    PutBE32(huge.data() + 4, 0xFFFFFFFF);
    junk.insert(junk.end(), {'j', 'u', 'n', 'k'});
    refused.push_back(later);
    refused.push_back(huge);
    refused.push_back(junk);
    // Bodies of the right length that no writer makes: all 0xFF, all zeros, random.
    std::vector<uint8_t> random(body.size());
    // A fixed seed gives the same bytes in every run; the unsigned arithmetic wraps at 32 bits by
    // definition.
    uint32_t seed = 12345;
    for (uint8_t& b : random)
        b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    // These three unpack without error to the right length under a valid header, so nothing but a
    // check of the contents can refuse them.
    refused.push_back(Deflated(std::vector<uint8_t>(body.size(), 0xFF), header.data()));
    refused.push_back(Deflated(std::vector<uint8_t>(body.size(), 0), header.data()));
    refused.push_back(Deflated(random, header.data()));

    // Drops the notices of the setup above, so that the list shows just what the refused blobs
    // send.
    log.notices.clear();
    for (size_t i = 0; i < refused.size(); ++i) {
        EXPECT_FALSE(host().SetQ9AllData(refused[i])) << i;
        EXPECT_EQ(host().GetTrackParameter(0, 0), 12) << i;
    }
    EXPECT_TRUE(log.notices.empty());
    // The legacy identifier is accepted.
    uint8_t legacy[32];
    std::memcpy(legacy, header.data(), 32);
    std::memcpy(legacy + 16, "VQQL", 4);
    // Also the counterpart to the refusals: a blob from Deflated with a sound body is accepted, so
    // its packing was not what got the others refused.
    EXPECT_TRUE(host().SetQ9AllData(Deflated(body, legacy)));
}

// Hosts restoring at the same time each get their own state back whole, and both
// restores succeed.
TEST_F(AllData, TwoHostsRestoreAtOnce) {
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    CQ9Host* hosts[2] = {&host(), other.GetHost()};
    std::vector<uint8_t> blobs[2];
    for (int h = 0; h < 2; ++h) {
        // Different names in the same slot would show one host's state ending up in the other.
        std::memcpy(hosts[h]->GetBankProgram(24, 10)->name, h == 0 ? "First       " : "Second      ", 12);
        ASSERT_TRUE(hosts[h]->GetQ9AllData(blobs[h]));
        // The banks change after the save; each restore must bring its save back.
        std::memcpy(hosts[h]->GetBankProgram(24, 10)->name, "Changed     ", 12);
    }
    bool restored[2] = {true, true};
    std::thread threads[2];
    for (int h = 0; h < 2; ++h)
        threads[h] = std::thread([&, h] {
            // The restore stands before the && so that all four rounds run even after a failure.
            // Each thread writes its own element of restored, which needs no lock.
            for (int i = 0; i < 4; ++i)
                restored[h] = hosts[h]->SetQ9AllData(blobs[h]) && restored[h];
        });
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(restored[0]);
    EXPECT_TRUE(restored[1]);
    // Read after both joins, when no restore is running any more.
    EXPECT_EQ(std::memcmp(hosts[0]->ReadBankProgram(24, 10)->name, "First       ", 12), 0);
    EXPECT_EQ(std::memcmp(hosts[1]->ReadBankProgram(24, 10)->name, "Second      ", 12), 0);
}

TEST_F(AllData, TwoHostsSaveAtOnce) {
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    bool a = true, b = true;
    std::thread t1([&] {
        std::vector<uint8_t> blob;
        // Here the flag stands first, so a failed save ends that thread's further attempts. The
        // test asks for success alone and does not compare the blobs.
        for (int i = 0; i < 4; ++i)
            a = a && host().GetQ9AllData(blob);
    });
    std::thread t2([&] {
        std::vector<uint8_t> blob;
        for (int i = 0; i < 4; ++i)
            b = b && other.GetHost()->GetQ9AllData(blob);
    });
    t1.join();
    t2.join();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

} // namespace
