// The persistent store keeps objects, their identity URIs and attributes across a save and reopen.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "coredata/PersistentStore.h"
#include "foundation/Data.h"

namespace {

// Takes two objects through a full round trip and checks identity, order, attributes and the key
// counter in the second store.
TEST(PersistentStore, ObjectsSurviveSaveAndReopen) {
    TempDir dir;
    std::string error;
    // The folder is fresh, so open finds no file and starts an empty store.
    auto store = cd::PersistentStore::open(dir / "program_v2.sqlite", error);
    ASSERT_TRUE(store) << error;
    auto first = store->insertNewObject("Program");
    first->setValueForKey("program_name", "Bass");
    first->setValueForKey("tags", 3);
    auto second = store->insertNewObject("Program");
    second->setValueForKey("author", "Ann");
    EXPECT_NE(first->objectID().URIRepresentation(), second->objectID().URIRepresentation());
    // The counter starts at 1, so the first object's URI ends in p1.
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
    // An attribute that was never set reads as null, not as an error.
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
    // Each text breaks a different rule: no JSON, not an object, key 5 not below next 1, an array
    // as an attribute, then next as zero, negative, 2^63 and a fraction.
    for (const char* text :
         {"not json", "[]",
          R"({"identifier":"A","next":1,"objects":[{"entity":"P","key":5,"attributes":{}}]})",
          R"({"identifier":"A","next":9,"objects":[{"entity":"P","key":1,"attributes":{"x":[1]}}]})",
          R"({"identifier":"A","next":0,"objects":[]})", R"({"identifier":"A","next":-3,"objects":[]})",
          R"({"identifier":"A","next":9223372036854775808,"objects":[]})",
          R"({"identifier":"A","next":1.5,"objects":[]})"}) {
        ASSERT_TRUE(fnd::Data::fromString(text).writeToFile(dir / "bad.sqlite"));
        // Without this, the message of the previous case would satisfy the check that a reason was
        // given.
        error.clear();
        EXPECT_FALSE(cd::PersistentStore::open(dir / "bad.sqlite", error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// What the setters take is exactly what the file reads back; everything else is refused
// there, so a save never writes a store that open calls malformed.
TEST(PersistentStore, SettersRefuseWhatTheFileCannotHold) {
    TempDir dir;
    std::string error;
    auto store = cd::PersistentStore::open(dir / "store.sqlite", error);
    ASSERT_TRUE(store) << error;
    auto object = store->insertNewObject("Program");
    // A value that is in place before the refusals, so the loop below can tell a refused set from
    // one that removed or replaced it.
    ASSERT_TRUE(object->setValueForKey("x", "kept"));
    // In the first entry the literal is split after \x80 because a hex escape takes in as many hex
    // digits as follow, and the b would count as one.
    const struct {
        const char* what;
        fnd::Value value;
    } refused[] = {
        {"stray continuation byte", "a\x80"
                                    "b"},
        {"truncated sequence", "\xC3"},
        {"overlong slash", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"minus infinity", -std::numeric_limits<double>::infinity()},
        {"data", fnd::Data::fromString("ab")},
        {"array", fnd::Value::Array{1, 2}},
        {"dictionary", fnd::Value::Dictionary{{"a", 1}}},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(object->setValueForKey("x", c.value)) << c.what;
        // Each refusal has to leave the earlier value alone, not just return false.
        EXPECT_EQ(object->valueForKey("x").asString(), "kept") << c.what;
    }
    // Keys and entity names obey the same UTF-8 rule as values: FF occurs in no valid sequence,
    // and C3 needs a second byte.
    EXPECT_FALSE(object->setValueForKey("bad\xFFkey", 1));
    EXPECT_FALSE(store->insertNewObject("Bad\xC3"));

    // Edge values the file must carry unchanged: multi-byte text, control characters, the empty
    // string, the sign of zero, doubles near both ends of their range and both limits of int64_t.
    // The control string is built with its length of 5, since it contains a zero byte that would
    // otherwise end it.
    const struct {
        const char* key;
        fnd::Value value;
    } kept[] = {
        {"accent", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB9"},
        {"controls", std::string("a\0b\x01\x1f", 5)},
        {"empty", ""},
        {"flag", true},
        {"minus zero", -0.0},
        {"one", 1.0},
        {"huge", 1e300},
        {"tiny", 5e-324},
        {"third", 1.0 / 3.0},
        {"lowest", std::numeric_limits<int64_t>::min()},
        {"highest", std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : kept)
        EXPECT_TRUE(object->setValueForKey(c.key, c.value)) << c.key;
    ASSERT_TRUE(store->save(error)) << error;

    auto reopened = cd::PersistentStore::open(dir / "store.sqlite", error);
    ASSERT_TRUE(reopened) << error;
    const auto again = reopened->objects("Program");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->valueForKey("x").asString(), "kept");
    // Runs against the reopened store, so each value has been through both the JSON writer and the
    // reader.
    for (const auto& c : kept)
        EXPECT_TRUE(again[0]->valueForKey(c.key).isEqualByValue(c.value)) << c.key;
}

// Starts from a handwritten file whose counter is one step short of its limit, as reaching that
// point by inserts is not practical.
TEST(PersistentStore, KeysNeverPassTheLastNextKey) {
    TempDir dir;
    std::string error;
    constexpr int64_t last = std::numeric_limits<int64_t>::max();
    // With next at 2^63-2 there is exactly one key left to give out.
    ASSERT_TRUE(fnd::Data::fromString(R"({"identifier":"A","next":)" + std::to_string(last - 1) +
                                      R"(,"objects":[{"entity":"P","key":7,"attributes":{}}]})")
                    .writeToFile(dir / "store.sqlite"));
    auto store = cd::PersistentStore::open(dir / "store.sqlite", error);
    ASSERT_TRUE(store) << error;
    const auto lastObject = store->insertNewObject("P");
    ASSERT_TRUE(lastObject);
    EXPECT_EQ(lastObject->objectID().primaryKey(), last - 1);
    // The next key is now 2^63-1: one more insert would overflow it.
    EXPECT_FALSE(store->insertNewObject("P"));
    // A used-up store can still be saved: 2^63-1 is a valid next key, though no object may carry
    // it.
    ASSERT_TRUE(store->save(error)) << error;

    auto reopened = cd::PersistentStore::open(dir / "store.sqlite", error);
    ASSERT_TRUE(reopened) << error;
    // The object with key 7 from the file and the one inserted above.
    EXPECT_EQ(reopened->objects("P").size(), 2u);
    EXPECT_TRUE(reopened->objectWithURI(lastObject->objectID().URIRepresentation()));
    // The counter came back at its limit, so a reopened store refuses inserts as well.
    EXPECT_FALSE(reopened->insertNewObject("P"));
}

} // namespace
