// The data bridge on a temporary container: the hidden data folder, the shared container,
// the user-program listing and the sound information.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "bridge/BeldonAppGroupContainer.h"
#include "bridge/BeldonURLScheme.h"
#include "bridge/IVQ40SoundInfo.h"
#include "bridge/Utilities.h"
#include "coredata/PersistentStore.h"
#include "foundation/Containers.h"

namespace {

namespace fs = std::filesystem;

// Points the containers at a temporary folder held by the fixture, so tests do not work on the
// user's real files.
class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Containers::setRoot(root_.path());
        // Utilities keeps its paths for the whole process; without this, a path found under an
        // earlier root would be returned.
        Utilities::forgetPaths();
    }
    // Runs before root_ is destroyed, so no kept path outlives the folder it names.
    void TearDown() override { Utilities::forgetPaths(); }

    TempDir root_;
};

TEST_F(BridgeFixture, HiddenFolderIsMadeOnceAndItsPathKept) {
    const auto documents = Utilities::applicationDocumentsDirectory();
    ASSERT_TRUE(documents);
    // Asking for a store path is what creates the hidden folder; the documents lookup before it
    // does not.
    const auto program = Utilities::applicationProgramSQLitePath();
    ASSERT_TRUE(program);
    EXPECT_EQ(*program, *documents + "/.ivq-40.d/program_v2.sqlite");
    EXPECT_EQ(*Utilities::applicationSessionSQLitePath(), *documents + "/.ivq-40.d/session.sqlite");
    EXPECT_TRUE(fs::is_directory(*documents + "/.ivq-40.d"));
    EXPECT_EQ(Utilities::applicationAudioFileDirectory(), documents);
    EXPECT_EQ(Utilities::applicationSessionDirectory(), Utilities::applicationSecretDataDirectory());

    // Once found, the path is returned without looking at the disk again.
    fs::remove_all(*documents + "/.ivq-40.d");
    // The call must return the earlier path and also leave the folder missing, which shows that
    // the creation step was skipped.
    EXPECT_EQ(Utilities::applicationProgramSQLitePath(), program);
    EXPECT_FALSE(fs::exists(*documents + "/.ivq-40.d"));
}

TEST_F(BridgeFixture, UserProgramsAreListedFromTheSharedContainer) {
    // The folder does not exist yet, so the result is absent; once it is made below, the result is
    // an empty list.
    EXPECT_FALSE(BeldonURLScheme::userProgramsForSorvik());
    const auto container = BeldonAppGroupContainer::bastelContainer();
    const auto folder = container->directoryPath(BeldonSubgroupID + "/User Programs");
    ASSERT_TRUE(folder);
    fs::create_directories(*folder);
    const auto empty = BeldonURLScheme::userProgramsForSorvik();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    ASSERT_TRUE(container->writeDataToPath(fnd::Data::fromString("a"), BeldonSubgroupID + "/User Programs",
                                           "Lead.ivq40"));
    const auto listed = BeldonURLScheme::userProgramsForSorvik();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0], fnd::URL::fileURL(*folder + "/Lead.ivq40"));
    EXPECT_FALSE(BeldonURLScheme::placeUserProgramForSorvik(std::string("x")));
}

// Covers how directory and file names turn into paths, then writing, copying, removing and
// marking, and last containers without a usable group.
TEST_F(BridgeFixture, ContainerPathsStayInside) {
    BeldonAppGroupContainer container(std::string("group.test"));
    const auto root = container.rootdir();
    ASSERT_TRUE(root);
    EXPECT_EQ(container.group(), std::optional<std::string>("group.test"));
    // The name's own folders are dropped: "some/folder/File.bin" adds just File.bin to Banks.
    EXPECT_EQ(*container.filePath("Banks", "some/folder/File.bin"), *root + "/Banks/File.bin");
    EXPECT_EQ(*container.directoryPath("a/b"), *root + "/a/b");
    // A ".." is refused wherever it stands, even in "a/..", which would end at the root itself.
    for (const char* directory : {"..", "../x", "a/../../b", "a/.."})
        EXPECT_FALSE(container.directoryPath(directory)) << directory;
    EXPECT_FALSE(container.filePath("Banks", ".."));
    EXPECT_FALSE(container.writeDataToPath(fnd::Data::fromString("x"), "../escape", "f"));
    // The refused path would have landed beside the root, so that is where a stray folder would
    // show.
    EXPECT_FALSE(fs::exists(fs::path(*root).parent_path() / "escape"));

    // A file name with a folder part is written under its last component.
    ASSERT_TRUE(container.writeDataToPath(fnd::Data::fromString("data"), "Banks/Deep", "x/y/Bank.bin"));
    EXPECT_TRUE(container.hasItem("Banks/Deep", "Bank.bin"));
    EXPECT_EQ(fnd::Data::fromFile(*root + "/Banks/Deep/Bank.bin")->toString(), "data");

    // Copies fail onto an existing file; removal reports what it did.
    TempDir outside;
    ASSERT_TRUE(fnd::Data::fromString("p").writeToFile(outside / "Program.bin"));
    EXPECT_TRUE(container.copyItem("Copies", outside / "Program.bin"));
    EXPECT_FALSE(container.copyItem("Copies", outside / "Program.bin"));
    EXPECT_TRUE(container.removeItem("Copies", "Program.bin"));
    EXPECT_FALSE(container.removeItem("Copies", "Program.bin"));
    EXPECT_FALSE(container.excludeFromBackup("Copies", "Program.bin"));

    // Without a group name rooturl() stops at once, and the paths built on it are absent too.
    BeldonAppGroupContainer none(std::nullopt);
    EXPECT_FALSE(none.rooturl());
    EXPECT_FALSE(none.directoryPath("x"));
    // A group name that leads upwards gets no container: the lookup gives an empty root, which
    // rooturl() turns into an absent one.
    container.setGroupName(std::string("../up"));
    EXPECT_FALSE(container.rooturl());
}

TEST_F(BridgeFixture, SoundInfoKeysFollowThePartRule) {
    std::string error;
    auto store = cd::PersistentStore::open(root_ / "program_v2.sqlite", error);
    ASSERT_TRUE(store) << error;
    auto record = store->insertNewObject("Program");
    // The record is given no "desc", and its "tags" is an integer, so the checks below cover both
    // a missing attribute and the change to a double.
    record->setValueForKey("program_name", "Bass");
    record->setValueForKey("author", "Ann");
    record->setValueForKey("tags", 12);

    IVQ40SoundInfo info;
    // Part 2 with index 7 must land under drum number 2, and the synth part with the same index
    // under 7, without disturbing the drum entries.
    info.setAllInfo(ESynthPartId(2), 7, *record);
    info.setAllInfo(kSynthPartId, 7, *record);
    EXPECT_EQ(info.getDrumInfo(2, IVQ40SoundInfo::kSoundInfoKeyAuthor),
              IVQ40SoundInfo::Object(std::string("Ann")));
    EXPECT_FALSE(info.getDrumInfo(7, IVQ40SoundInfo::kSoundInfoKeyAuthor));
    EXPECT_EQ(info.getSynthInfo(7, IVQ40SoundInfo::kSoundInfoKeyAuthor),
              IVQ40SoundInfo::Object(std::string("Ann")));
    EXPECT_EQ(info.getInfo(kSynthPartId, 7, "tags"), IVQ40SoundInfo::Object(12.0));
    EXPECT_EQ(info.getInfo(kSynthPartId, 7, "uri_representation"),
              IVQ40SoundInfo::Object(record->objectID().URIRepresentation()));
    EXPECT_FALSE(info.getInfo(kSynthPartId, 7, "desc"));
    EXPECT_FALSE(info.getInfo(kSynthPartId, 1, "never_stored"));
    info.setInfo(kSynthPartId, 7, "author", std::nullopt);
    EXPECT_FALSE(info.getSynthInfo(7, "author"));

    // The archive carries the same keys: "Synthauthor7", "Drumauthor2".
    IVQ40SoundInfo::Dictionary archived = {{"Synthauthor7", std::string("Bo")},
                                           {"Drumauthor2", std::string("Cy")},
                                           {"Drumuri_representation2", fnd::URL("x-coredata://S/Program/p4")},
                                           {"Drumtags2", 5.0}};
    IVQ40SoundInfo fromArchive;
    const fnd::Data data = IVQ40SoundInfo::archivedData(archived);
    // One archive serves both parts: each call takes the keys of its own part and number, and the
    // 9 is ignored for drum part 2.
    ASSERT_TRUE(fromArchive.setAllInfoFromArchivedData(kSynthPartId, 7, data));
    ASSERT_TRUE(fromArchive.setAllInfoFromArchivedData(ESynthPartId(2), 9, data));
    EXPECT_EQ(fromArchive.getSynthInfo(7, "author"), IVQ40SoundInfo::Object(std::string("Bo")));
    EXPECT_EQ(fromArchive.getDrumInfo(2, "author"), IVQ40SoundInfo::Object(std::string("Cy")));
    EXPECT_EQ(fromArchive.getDrumInfo(2, "uri_representation"),
              IVQ40SoundInfo::Object(fnd::URL("x-coredata://S/Program/p4")));
    EXPECT_EQ(fromArchive.getDrumInfo(2, "tags"), IVQ40SoundInfo::Object(5.0));
    // The archive holds tags for drum part 2 alone, so the synth entry stays absent.
    EXPECT_FALSE(fromArchive.getSynthInfo(7, "tags"));
}

TEST_F(BridgeFixture, ArchivesOtherThanAPlainDictionaryAreRefused) {
    IVQ40SoundInfo info;
    // Stored under the very key the bad archives use, so a partial change would show.
    info.setSynthInfo(1, "author", std::string("Keep"));
    // In order: no text, text that is not JSON, an array, then the right key with a list, a
    // boolean, null, a "$url" that is not text and an object without "$url".
    for (const char* text : {"", "garbage", "[1,2]", R"({"Synthauthor1": [1]})", R"({"Synthauthor1": true})",
                             R"({"Synthauthor1": null})", R"({"Synthauthor1": {"$url": 3}})",
                             R"({"Synthauthor1": {"nested": "x"}})"}) {
        EXPECT_FALSE(info.setAllInfoFromArchivedData(kSynthPartId, 1, fnd::Data::fromString(text))) << text;
        EXPECT_EQ(info.getSynthInfo(1, "author"), IVQ40SoundInfo::Object(std::string("Keep"))) << text;
    }
}

// Values its archive could not carry back are refused where they are set, so an archive of
// the stored values always reads back.
TEST_F(BridgeFixture, SoundInfoRefusesWhatItsArchiveCannotHold) {
    IVQ40SoundInfo info;
    ASSERT_TRUE(info.setSynthInfo(1, "tags", 3.0));
    ASSERT_TRUE(info.setSynthInfo(1, "author", std::string("Keep")));
    for (const double number : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_FALSE(info.setSynthInfo(1, "tags", number));
        // Drum part 3 never had tags, so this refusal must also leave no new entry behind.
        EXPECT_FALSE(info.setInfo(ESynthPartId(3), 1, "tags", number));
    }
    // The byte C3 opens a two-byte UTF-8 sequence and "(" cannot continue it; FF occurs in no
    // UTF-8 text. Text, URL and key name are each tried.
    EXPECT_FALSE(info.setSynthInfo(1, "author", std::string("\xC3(")));
    EXPECT_FALSE(info.setSynthInfo(1, "author", fnd::URL("file:///\xFF")));
    EXPECT_FALSE(info.setSynthInfo(1, "\xFF", std::string("x")));
    EXPECT_EQ(info.getSynthInfo(1, "tags"), IVQ40SoundInfo::Object(3.0));
    EXPECT_EQ(info.getSynthInfo(1, "author"), IVQ40SoundInfo::Object(std::string("Keep")));
    EXPECT_FALSE(info.getDrumInfo(3, "tags"));

    // The archive's keys are written out by hand, as key() is private, giving "Synthtags1" and
    // "Synthauthor1".
    IVQ40SoundInfo::Dictionary stored;
    for (const char* name : {"tags", "author"})
        stored[std::string("Synth") + name + "1"] = *info.getSynthInfo(1, name);
    IVQ40SoundInfo restored;
    ASSERT_TRUE(restored.setAllInfoFromArchivedData(kSynthPartId, 1, IVQ40SoundInfo::archivedData(stored)));
    EXPECT_EQ(restored.getSynthInfo(1, "tags"), IVQ40SoundInfo::Object(3.0));
}

TEST_F(BridgeFixture, CopiesShareOneDictionary) {
    auto original = std::make_unique<IVQ40SoundInfo>();
    original->setSynthInfo(3, "program_name", std::string("Pad"));
    IVQ40SoundInfo copy(*original);
    // One copy is constructed and one assigned, the latter giving up the dictionary it was made
    // with.
    IVQ40SoundInfo assigned;
    assigned = *original;
    EXPECT_TRUE(copy.sharesDictionaryWith(*original));
    EXPECT_TRUE(assigned.sharesDictionaryWith(*original));
    copy.setSynthInfo(3, "author", std::string("Di"));
    // Dropping the original releases one of three references, so the dictionary and the entry
    // added through copy are still there.
    original.reset();
    EXPECT_EQ(assigned.getSynthInfo(3, "author"), IVQ40SoundInfo::Object(std::string("Di")));
    EXPECT_EQ(assigned.getSynthInfo(3, "program_name"), IVQ40SoundInfo::Object(std::string("Pad")));
}

} // namespace
