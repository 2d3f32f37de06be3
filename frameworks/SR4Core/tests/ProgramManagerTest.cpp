/*
 * Exercises the program library on a real temporary directory: list and program files are written,
 * damaged, reloaded and compared. The fixture creates the global wrapper first and then a manager
 * rooted in that directory. Tests change the sound through the wrapper and store or recall it
 * through the manager, so the two share the current program. With SR4CORE_FACTORY_DIR defined, a
 * further test loads the supplied effect bank, program library and instrument bank and checks that
 * the last two agree.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "TempDir.h"
#include "programs/SR4ProgramManager.h"
#include "wrapper/SR4VstWrapper.h"

using SR4::ProgramManager::SR4Program;
using SR4::ProgramManager::SR4ProgramManager;

namespace {

class ProgramLibraryTest : public ::testing::Test {
protected:
    // The wrapper has to exist before tests fetch it with getInstance(), and the manager is built
    // after it. TearDown goes the other way round.
    void SetUp() override {
        CSR4VstWrapper::createInstance(44100.0f);
        manager_ = std::make_unique<SR4ProgramManager>();
        manager_->setRootDirectory(dir_.path().c_str());
    }
    void TearDown() override {
        manager_.reset();
        CSR4VstWrapper::deleteInstance();
    }
    // A file that cannot be opened comes back as an empty vector, so a missing program file shows
    // up as a mismatch and not as an exception.
    std::vector<uint8_t> read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<int> ids(int bank = -1) {
        std::vector<SR4Program> list;
        manager_->getProgramList(list, bank, -1);
        std::vector<int> out;
        for (const auto& e : list)
            out.push_back(e.id);
        return out;
    }

    TempDir dir_;
    std::unique_ptr<SR4ProgramManager> manager_;
};

} // namespace

TEST_F(ProgramLibraryTest, ListFileRoundTripAndRefusals) {
    for (const char* bank : {"Factory A", "Factory B", "Template", "User"})
        EXPECT_TRUE(std::filesystem::is_directory(dir_ / bank)) << bank;
    const std::string list = dir_ / "ProgramList.isr4proglist";

    // 27 bytes with count 0: an empty list.
    std::vector<uint8_t> empty(27, 0);
    // Seven bytes are copied: the six characters of the signature and their terminator. The rest
    // of the 27-byte header stays zero.
    std::memcpy(empty.data(), "SR4PM5", 7);
    write(list, empty);
    // With an entry already in memory, an empty list after the load shows that loading replaces
    // the list.
    manager_->addProgramToList(3, 1, "Before", true);
    EXPECT_TRUE(manager_->loadProgramList(true));
    EXPECT_TRUE(manager_->programList().empty());

    for (int bank : {3, 3, 3, 2, 3})
        manager_->addProgramToList(bank, 0, "P", false);
    // Numbers count up separately per bank in list order: the fourth entry is in bank 2 and gets
    // T000, and the fifth continues bank 3 at U003.
    manager_->setProgramNumberAll();
    std::vector<std::string> numbers;
    for (const auto& e : manager_->programList())
        numbers.emplace_back(e.number);
    EXPECT_EQ(numbers, (std::vector<std::string>{"U000", "U001", "U002", "T000", "U003"}));

    // The id and both list states are saved, then changed in memory. Loading with false brings
    // back the entries but leaves id 1 and state 1 alone; loading with true also restores 4 and 8.
    manager_->setCurrentProgramId(4);
    manager_->setListState(7, 8);
    ASSERT_TRUE(manager_->saveProgramList());
    // A 27-byte header and five 52-byte entries make 287 bytes.
    EXPECT_EQ(read(list).size(), 27u + 5u * 52u);
    manager_->setCurrentProgramId(1);
    manager_->setListState(1, 2);
    ASSERT_TRUE(manager_->loadProgramList(false));
    EXPECT_EQ(manager_->programList().size(), 5u);
    EXPECT_EQ(manager_->currentProgramId(), 1);
    EXPECT_EQ(manager_->listState1(), 1);
    ASSERT_TRUE(manager_->loadProgramList(true));
    EXPECT_EQ(manager_->currentProgramId(), 4);
    EXPECT_EQ(manager_->listState2(), 8);

    // An absurd count, a bank outside 0..3 or a wrong signature is refused with the list kept.
    auto bytes = read(list);
    auto absurd = bytes;
    absurd[14] = 0x10;
    write(list, absurd);
    EXPECT_FALSE(manager_->loadProgramList(true));
    auto badBank = bytes;
    // Entries start at byte 27 and hold their bank at offset 12, so byte 39 is the bank of the
    // first entry.
    badBank[27 + 12] = 9;
    write(list, badBank);
    EXPECT_FALSE(manager_->loadProgramList(true));
    write(list, bytes);
    ASSERT_TRUE(manager_->loadProgramList(true));
    auto badSignature = bytes;
    badSignature[5] = 'X';
    write(list, badSignature);
    EXPECT_FALSE(manager_->loadProgramList(true));
    EXPECT_EQ(manager_->programList().size(), 5u);
}

TEST_F(ProgramLibraryTest, DamagedOrOddListsNeverCostAUserProgram) {
    CSR4VstWrapper* vst = CSR4VstWrapper::getInstance();
    for (int i = 0; i < 3; ++i) {
        char name[] = "Mine";
        // Different values (100, 200, 300) make the three program files differ, so an overwritten
        // file is noticed later.
        vst->SetProgParameter(0, 24, 100 + 100 * i, false);
        ASSERT_TRUE(manager_->writeProgramAs(3, 0, name));
    }
    ASSERT_TRUE(manager_->saveProgramList());
    std::vector<std::vector<uint8_t>> originals;
    for (int id = 0; id < 3; ++id)
        originals.push_back(read(dir_ / ("User/" + std::to_string(id) + ".sr4prog")));
    const std::string list = dir_ / "ProgramList.isr4proglist";
    const auto good = read(list);
    auto setId = [](std::vector<uint8_t>& bytes, int entry, int32_t id) {
        std::memcpy(&bytes[27 + 52 * size_t(entry)], &id, 4);
    };

    // Damage edits a copy of the good three-entry file (27 + 156 = 183 bytes), and loads is the
    // result expected from loadProgramList. Cutting to 100 bytes ends the file inside the second
    // entry. Descending ids are still unique, so they load; so does the largest 32-bit id, where
    // last id plus one would overflow.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool loads;
    } cases[] = {
        {"signature", [](auto& b) { b[2] = 'X'; }, false},
        {"truncated", [](auto& b) { b.resize(100); }, false},
        {"absurd count", [](auto& b) { b[13] = 0x7F; }, false},
        {"bank", [](auto& b) { b[27 + 52 + 12] = 7; }, false},
        {"duplicate id", [&](auto& b) { setId(b, 2, 0); }, false},
        {"negative id", [&](auto& b) { setId(b, 1, -4); }, false},
        {"descending ids", [&](auto& b) { setId(b, 0, 2), setId(b, 2, 0); }, true},
        {"last id at the top", [&](auto& b) { setId(b, 2, 2147483647); }, true},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        write(list, bytes);
        // A program that starts with this list: nothing in memory yet.
        SR4ProgramManager fresh;
        fresh.setRootDirectory(dir_.path().c_str());
        EXPECT_EQ(fresh.loadProgramList(true), c.loads) << c.name;
        char name[] = "New";
        vst->SetProgParameter(0, 24, 1000, false);
        // After a refused load the list is empty, and with ids 2, 1, 0 the last id plus one is 1,
        // so an id derived from the list alone would overwrite a program of the user. The new id
        // has to avoid the existing files too.
        ASSERT_TRUE(fresh.writeProgramAs(3, 0, name)) << c.name;
        const int id = fresh.currentProgramId();
        EXPECT_GE(id, 3) << c.name;
        EXPECT_TRUE(std::filesystem::exists(dir_ / ("User/" + std::to_string(id) + ".sr4prog"))) << c.name;
        for (int old = 0; old < 3; ++old)
            EXPECT_EQ(read(dir_ / ("User/" + std::to_string(old) + ".sr4prog")), originals[size_t(old)])
                << c.name << " " << old;
        // A program that already had the list keeps it when the file turns out damaged.
        write(list, good);
        ASSERT_TRUE(manager_->loadProgramList(true));
        write(list, bytes);
        EXPECT_EQ(manager_->loadProgramList(true), c.loads) << c.name;
        EXPECT_EQ(manager_->programList().size(), 3u) << c.name;
    }

    // A deleted entry leaves its file, whose id is then not given again.
    write(list, good);
    ASSERT_TRUE(manager_->loadProgramList(true));
    ASSERT_TRUE(manager_->deleteProgramFromList(2));
    EXPECT_GT(manager_->addProgramToList(3, 0, "After", true), 2);
    EXPECT_EQ(read(dir_ / "User/2.sr4prog"), originals[2]);
}

TEST_F(ProgramLibraryTest, IdsStepsAndFilters) {
    EXPECT_EQ(manager_->addProgramToList(3, 0, "a", true), 0);
    manager_->addProgramToList(3, 0, "b", true);
    manager_->addProgramToList(3, 0, "c", true);
    // Id 2 becomes free again here, unlike in the previous test, where the file User/2.sr4prog was
    // still there after the deletion.
    EXPECT_TRUE(manager_->deleteProgramFromList(2));
    EXPECT_EQ(manager_->addProgramToList(3, 0, "d", true), 2);
    EXPECT_FALSE(manager_->deleteProgramFromList(42));

    SR4ProgramManager steps;
    for (int i = 0; i < 10; ++i)
        steps.addProgramToList(i == 3 || i == 5 || i == 9 ? 3 : 2, 0, "x", true);
    steps.addProgramToList(1, 0, "hidden", true);
    // Bank 3 holds ids 3, 5 and 9. Stepping within it wraps: next from 9 is 3, previous from 3 is
    // 9. Id 4 lies in bank 2, and the step goes to its neighbour in bank 3, 5 or 3.
    struct Case {
        int current;
        bool next;
        int expected;
    } cases[] = {{9, true, 3}, {3, false, 9}, {4, true, 5}, {4, false, 3}};
    for (const auto& c : cases) {
        steps.setCurrentProgramId(c.current);
        if (c.next)
            steps.loadNextProgram(3, -1);
        else
            steps.loadPrevProgram(3, -1);
        EXPECT_EQ(steps.currentProgramId(), c.expected) << c.current << c.next;
    }
    std::vector<SR4Program> all;
    steps.getProgramList(all, -1, -1);
    EXPECT_EQ(all.size(), 10u);
    // Until this switch the bank 1 entry is left out even with no bank filter. The second result
    // is 11 and not 21, so getProgramList replaces the contents of the vector.
    steps.setShowHiddenBanks(true);
    steps.getProgramList(all, -1, -1);
    EXPECT_EQ(all.size(), 11u);
}

TEST_F(ProgramLibraryTest, WritingAndImporting) {
    CSR4VstWrapper* vst = CSR4VstWrapper::getInstance();
    char name[] = "Warm Pad";
    ASSERT_TRUE(manager_->writeProgramAs(0, 4, name));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Factory A/0.sr4prog"));
    // The current program is now in bank 0, where writing in place is refused; the same call
    // succeeds below for bank 3.
    EXPECT_FALSE(manager_->writeProgram());

    char userName[] = "Mine";
    ASSERT_TRUE(manager_->writeProgramAs(3, 2, userName));
    vst->SetProgParameter(0, 24, 33, false);
    ASSERT_TRUE(manager_->writeProgram());
    // This 99 exists in the live sound alone. Loading program 1 has to bring back the 33 that
    // writeProgram stored.
    vst->SetProgParameter(0, 24, 99, false);
    ASSERT_TRUE(manager_->loadProgram(1));
    EXPECT_EQ(vst->GetProgParameter(0, 24, true), 33.0f);
    char number[5];
    manager_->getSelectedProgramNumber(number);
    EXPECT_STREQ(number, "U000");

    const auto record = read(dir_ / "User/1.sr4prog");
    ASSERT_EQ(record.size(), 1440u);
    EXPECT_EQ(std::memcmp(&record[32], "Mine", 5), 0);
    write(dir_ / "short.sr4prog", std::vector<uint8_t>(record.begin(), record.end() - 1));
    const size_t before = manager_->programList().size();
    EXPECT_FALSE(manager_->importSr4prog((dir_ / "short.sr4prog").c_str(), 3));
    EXPECT_EQ(manager_->programList().size(), before);
    ASSERT_TRUE(manager_->importSr4prog((dir_ / "User/1.sr4prog").c_str(), 2));
    EXPECT_EQ(read(dir_ / "Template/2.sr4prog"), record);

    char bankPath[] = "/b.sr4bank";
    const std::string bankFile = dir_.path() + bankPath;
    ASSERT_TRUE(vst->SaveBankDataToFile(const_cast<char*>(bankFile.c_str())));
    EXPECT_TRUE(manager_->importSr4bank(bankFile.c_str(), 2));
    // The bank file adds 128 entries in one call, the first with id 3. Further down, a bank one
    // byte short is refused as a whole and adds none.
    EXPECT_EQ(manager_->programList().size(), before + 1 + 128);
    const auto imported = read(dir_ / "Template/3.sr4prog");
    ASSERT_EQ(imported.size(), 1440u);
    EXPECT_EQ(std::memcmp(imported.data(), "p4rs", 4), 0);
    EXPECT_EQ(std::memcmp(&imported[16], "RSQV", 4), 0);
    auto shortBank = read(bankFile);
    shortBank.pop_back();
    write(bankFile, shortBank);
    EXPECT_FALSE(manager_->importSr4bank(bankFile.c_str(), 2));
    EXPECT_EQ(manager_->programList().size(), before + 1 + 128);
}

#ifdef SR4CORE_FACTORY_DIR
#include "effects/Q7240FxVst.h"

namespace {

long long factoryTestHost(AEffect*, int opcode, int, long long, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

} // namespace

TEST(SR4FactoryContent, EffectBankAndProgramLibraryLoad) {
    const std::string root = SR4CORE_FACTORY_DIR;
    AEffect* record = Q7240CreateEffectInstance(&factoryTestHost, 0);
    ASSERT_NE(record, nullptr);
    // The object field is a void*, so it is cast back to AudioEffect* first and then down to the
    // derived class, which keeps any base-class pointer adjustment correct.
    auto* effect = static_cast<CQ7240FxVst*>(static_cast<AudioEffect*>(record->object));
    ASSERT_TRUE(effect->LoadChunk((root + "/RVL-Z.fxb").c_str(), false));
    char name[24];
    ASSERT_TRUE(effect->GetProgramNameIndexed(22, name, sizeof name, false));
    EXPECT_STREQ(name, "Large Hall");
    EXPECT_EQ(effect->GetStoredProgram(22).type, Q7240FourCC("rvh1"));
    delete effect;

    CSR4VstWrapper::createInstance(44100.0f);
    {
        // The inner scope destroys the manager and the bank instance before the global wrapper is
        // deleted below.
        SR4ProgramManager manager;
        manager.setRootDirectory((root + "/Programs").c_str());
        ASSERT_TRUE(manager.loadProgramList(true));
        EXPECT_GE(manager.programList().size(), 32u);
        int perBank[4] = {};
        // perBank has four slots; loadProgramList refuses banks outside 0..3, so the index stays
        // within it.
        for (const auto& e : manager.programList())
            ++perBank[e.bank];
        EXPECT_GT(perBank[0], 0);
        EXPECT_GT(perBank[1], 0);
        EXPECT_GT(perBank[2], 0);
        ASSERT_TRUE(manager.loadProgram(0));
        char programName[18];
        CSR4VstWrapper::getInstance()->GetProgramName(programName, true);
        EXPECT_STREQ(programName, "Saw Lead");
        const float sawCutoff = CSR4VstWrapper::getInstance()->GetProgParameter(0, 24, false);
        // Authored values are stored values: "Saw Lead" has its cutoff at 0.7 and level 0.9.
        EXPECT_NEAR(sawCutoff, 0.7f, 0.001f);
        EXPECT_NEAR(CSR4VstWrapper::getInstance()->GetProgParameter(0, 3, false), 0.9f, 0.001f);
        ASSERT_TRUE(manager.loadProgram(5));
        EXPECT_NE(CSR4VstWrapper::getInstance()->GetProgParameter(0, 24, false), sawCutoff);

        // The instrument bank holds the same programs in list order, each with velocity on the VCA gain.
        CSR4VstWrapper_Saltrim bank(44100.0f);
        std::string bankPath = root + "/Brasko.fxb";
        ASSERT_TRUE(bank.LoadChunkFromFile(bankPath.data(), false));
        int program = 0;
        for (const auto& entry : manager.programList()) {
            char stored[18];
            ASSERT_TRUE(bank.GetProgramNameIndexed(0, program, stored, false));
            EXPECT_EQ(std::string(stored), std::string(entry.name, strnlen(entry.name, 32))) << program;
            const auto& record = bank.engine()->AllParam().banks[0].programs[program];
            // Index 72 is the destination and index 80 the intensity of the first modulation
            // route.
            EXPECT_EQ(SR4::CSR4Params::ConvertFloatToIntValue(0, 72, record.params[72]), 20) << program;
            EXPECT_NEAR(record.params[80], 0.75f, 0.001f) << program;
            ++program;
        }
        EXPECT_EQ(bank.GetProgram(), 0);
        char current[18];
        bank.GetProgramName(current, true);
        EXPECT_STREQ(current, "Saw Lead");
    }
    CSR4VstWrapper::deleteInstance();
}
#endif
