// The persistent store keeps objects, their identity URIs and attributes across a save and reopen.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "coredata/PersistentStore.h"
#include "foundation/Data.h"

namespace {

TEST(PersistentStore, ObjectsSurviveSaveAndReopen) {
    TempDir dir;
    std::string error;
    auto store = cd::PersistentStore::open(dir / "program_v2.sqlite", error);
    ASSERT_TRUE(store) << error;
    auto first = store->insertNewObject("Program");
    first->setValueForKey("program_name", "Bass");
    first->setValueForKey("tags", 3);
    auto second = store->insertNewObject("Program");
    second->setValueForKey("author", "Ann");
    EXPECT_NE(first->objectID().URIRepresentation(), second->objectID().URIRepresentation());
    EXPECT_EQ(first->objectID().URIRepresentation().absoluteString(),
              "x-coredata://" + store->identifier() + "/Program/p1");
    ASSERT_TRUE(store->save(error)) << error;

    auto reopened = cd::PersistentStore::open(dir / "program_v2.sqlite", error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->identifier(), store->identifier());
    const auto programs = reopened->objects("Program");
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0]->valueForKey("program_name").asString(), "Bass");
    EXPECT_EQ(programs[0]->valueForKey("tags").asInt(), 3);
    EXPECT_TRUE(programs[0]->valueForKey("desc").isNull());
    EXPECT_EQ(
        reopened->objectWithURI(second->objectID().URIRepresentation())->valueForKey("author").asString(),
        "Ann");
    // New objects never reuse a key.
    EXPECT_EQ(reopened->insertNewObject("Program")->objectID().primaryKey(), 3);
}

TEST(PersistentStore, MalformedFilesAreRefused) {
    TempDir dir;
    std::string error;
    for (const char* text :
         {"not json", "[]",
          R"({"identifier":"A","next":1,"objects":[{"entity":"P","key":5,"attributes":{}}]})",
          R"({"identifier":"A","next":9,"objects":[{"entity":"P","key":1,"attributes":{"x":[1]}}]})"}) {
        ASSERT_TRUE(fnd::Data::fromString(text).writeToFile(dir / "bad.sqlite"));
        error.clear();
        EXPECT_FALSE(cd::PersistentStore::open(dir / "bad.sqlite", error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
