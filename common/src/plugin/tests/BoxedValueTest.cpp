/*
 * Checks a value box that remembers the exact type put into it: is<T>() asks for that type,
 * get<T>() reads it, and empty() tells whether there is a value. The tests go from storing and
 * reading to type checks, then to reads that must end the process, and last to copying, moving and
 * self-assignment.
 */
#include "plugin/BoxedValue.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using velmar::ostin::core::boxed;

TEST(BoxedValue, HoldsEachKindTheRuntimeBoxes) {
    const std::vector<float> curve{0.0f, 0.5f, 1.0f};
    boxed i(-7), u(7u), f(0.25f), s(std::string("track")), pair(std::tuple<int, int>(3, 5)), v(curve),
        n(nullptr), literal("key");

    EXPECT_EQ(i.get<int>(), -7);
    EXPECT_EQ(u.get<unsigned int>(), 7u);
    EXPECT_EQ(f.get<float>(), 0.25f);
    EXPECT_EQ(s.get<std::string>(), "track");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((pair.get<std::tuple<int, int>>()), std::make_tuple(3, 5));
    EXPECT_EQ(v.get<std::vector<float>>(), curve);
    EXPECT_TRUE(n.is<std::nullptr_t>());
    // A string literal is stored as std::string, not as a pointer.
    EXPECT_EQ(literal.get<std::string>(), "key");
    EXPECT_TRUE(boxed().empty());
}

TEST(BoxedValue, KindTestIsExactWithoutConversion) {
    const boxed u(7u);
    EXPECT_TRUE(u.is<unsigned int>());
    EXPECT_FALSE(u.is<int>());
    EXPECT_FALSE(u.is<float>());
    EXPECT_FALSE(boxed().is<int>());
}

TEST(BoxedValueDeathTest, ReadingAnotherKindOrAnEmptyBoxFailsTheInvariant) {
    // EXPECT_DEATH runs the read in a child process and matches the text against its stderr.
    EXPECT_DEATH(boxed(7u).get<int>(), "typed_holder");
    EXPECT_DEATH(boxed().get<int>(), "typed_holder");
}

TEST(BoxedValue, CopiesAreDeepAndMovesEmptyTheSource) {
    for (const boxed& original :
         {boxed(42), boxed(std::string("a long enough string to live on the heap"))}) {
        boxed copy(original);
        boxed assigned;
        assigned = original;
        EXPECT_EQ(copy.is<int>(), original.is<int>());
        EXPECT_FALSE(assigned.empty());

        boxed moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        EXPECT_FALSE(moved.empty());
        boxed moveAssigned(1.5f);
        moveAssigned = std::move(moved);
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(moveAssigned.is<int>(), original.is<int>());
    }

    boxed text(std::string("before"));
    boxed copy = text;
    text = boxed(std::string("after"));
    EXPECT_EQ(copy.get<std::string>(), "before");

    boxed empty;
    boxed fromEmpty(empty);
    EXPECT_TRUE(fromEmpty.empty());
    boxed self(5);
    self = *&self;
    EXPECT_EQ(self.get<int>(), 5);
}
